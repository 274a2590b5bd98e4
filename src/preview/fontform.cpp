#include "fontform.h"

#include "bag.h"
#include "host.h"
#include "prompter.h"

#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {
const QString kPlace = QStringLiteral("FORM_PLACE");
}

TFontForm::TFontForm(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FontForm"));
  setWindowTitle(QStringLiteral("Edit Default Font and Colors"));
  Prefs = new TBag(this);
  Prefs->SetIniFile(QStringLiteral("quoropt.ini"));
  Prefs->SetIniSect(QStringLiteral("Def Font and Color"));
  auto *layout = new QFormLayout(this);
  cbFontName = new QFontComboBox(this);
  seFontSize = new QSpinBox(this);
  seFontSize->setRange(6, 72);
  btnFontColor = new QPushButton(QStringLiteral("&Text..."), this);
  btnLinkColor = new QPushButton(QStringLiteral("&Links..."), this);
  btnBackColor = new QPushButton(QStringLiteral("&Background..."), this);
  layout->addRow(QStringLiteral("&Font:"), cbFontName);
  layout->addRow(QStringLiteral("&Size:"), seFontSize);
  layout->addRow(QStringLiteral("Text colour:"), btnFontColor);
  layout->addRow(QStringLiteral("Link colour:"), btnLinkColor);
  layout->addRow(QStringLiteral("Background colour:"), btnBackColor);
  auto *buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btnFontColor, &QPushButton::clicked, this, [this] { chooseColor(btnFontColor, m_fontColor); });
  connect(btnLinkColor, &QPushButton::clicked, this, [this] { chooseColor(btnLinkColor, m_linkColor); });
  connect(btnBackColor, &QPushButton::clicked, this, [this] { chooseColor(btnBackColor, m_backColor); });
  hide();
}

void TFontForm::SetValues(const QString &fontName, const QColor &fontColor, int fontSize, const QColor &linkColor,
                          const QColor &backColor) {
  cbFontName->setCurrentFont(QFont(fontName));
  // The combo box shows the family the name maps to; keep the name itself.
  cbFontName->setEditText(fontName);
  seFontSize->setValue(fontSize);
  SetFontColor(fontColor);
  SetLinkColor(linkColor);
  SetBackColor(backColor);
}

QString TFontForm::FontName() const { return cbFontName->currentText(); }
int TFontForm::FontSize() const { return seFontSize->value(); }

void TFontForm::SetFontColor(const QColor &c) { paintButton(btnFontColor, m_fontColor = c); }
void TFontForm::SetLinkColor(const QColor &c) { paintButton(btnLinkColor, m_linkColor = c); }
void TFontForm::SetBackColor(const QColor &c) { paintButton(btnBackColor, m_backColor = c); }

void TFontForm::chooseColor(QPushButton *button, QColor &color) {
  QColor c = color;
  if (qv::prompter().color(this, windowTitle(), c) && c.isValid())
    paintButton(button, color = c);
}

void TFontForm::paintButton(QPushButton *button, const QColor &color) {
  button->setStyleSheet(
      QStringLiteral("QPushButton { border: 1px solid gray; background: %1; color: %2 }")
          .arg(color.name(), color.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

void TFontForm::showEvent(QShowEvent *e) {
  try {
    Prefs->LoadFromIni();
    Prefs->RestorePlacement(kPlace, this);
  } catch (const std::exception &) {
    // A malformed placement never stops the dialog from showing.
  }
  QDialog::showEvent(e);
}

void TFontForm::hideEvent(QHideEvent *e) {
  try {
    Prefs->SavePlacement(kPlace, this);
    Prefs->SaveToIni();
  } catch (const std::exception &) {
    // Placement is a convenience; failing to store it is not worth a message.
  }
  QDialog::hideEvent(e);
}

void RegisterFontForm(TQvHost &host) { new TFontForm(host.MainWidget()); }
