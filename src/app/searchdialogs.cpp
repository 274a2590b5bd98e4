#include "searchdialogs.h"

#include "customeditor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindDialog1"));
  setWindowTitle(QStringLiteral("Find"));
  auto *layout = new QFormLayout(this);
  FindText = new QLineEdit(this);
  layout->addRow(QStringLiteral("Fi&nd what:"), FindText);
  btnFind = new QPushButton(QStringLiteral("&Find Next"), this);
  btnFind->setDefault(true);
  auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnFind);
  buttons->addWidget(cancel);
  layout->addRow(buttons);
  connect(btnFind, &QPushButton::clicked, this, [this] { emit find(FindText->text()); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

TReplaceDialog::TReplaceDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReplaceDialog1"));
  setWindowTitle(QStringLiteral("Replace"));
  auto *layout = new QFormLayout(this);
  FindText = new QLineEdit(this);
  ReplaceText = new QLineEdit(this);
  cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
  cbWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  layout->addRow(QStringLiteral("Fi&nd what:"), FindText);
  layout->addRow(QStringLiteral("Re&place with:"), ReplaceText);
  layout->addRow(cbWholeWord);
  layout->addRow(cbMatchCase);
  btnReplace = new QPushButton(QStringLiteral("&Replace"), this);
  btnReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
  auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnReplace);
  buttons->addWidget(btnReplaceAll);
  buttons->addWidget(cancel);
  layout->addRow(buttons);
  connect(btnReplace, &QPushButton::clicked, this,
          [this] { emit replace(FindText->text(), ReplaceText->text(), Options(false)); });
  connect(btnReplaceAll, &QPushButton::clicked, this,
          [this] { emit replace(FindText->text(), ReplaceText->text(), Options(true)); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

int TReplaceDialog::Options(bool replaceAll) const {
  int options = sfFromEnd + (replaceAll ? sfReplaceAll : sfReplaceOne);
  if (cbMatchCase->isChecked())
    options += sfMatchCase;
  if (cbWholeWord->isChecked())
    options += sfWholeWord;
  return options;
}
