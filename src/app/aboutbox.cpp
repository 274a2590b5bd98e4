#include "aboutbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About Quorvane"));
  auto *layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize); // the size its wrapped text needs
  ProductName = new QLabel(QApplication::applicationDisplayName(), this);
  QFont f = ProductName->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  ProductName->setFont(f);
  Version = new QLabel(QStringLiteral("Version 3.0.0"), this);
  Copyright = new QLabel(QStringLiteral("An editor for people who write their web pages by hand."), this);
  Comments = new QLabel(QStringLiteral("Write the markup yourself; the menus, toolbars and shortcuts "
                                       "type the tags for you."),
                        this);
  // Every line wraps, so a large font makes the window taller, not wider than the screen.
  for (QLabel *l : {ProductName, Version, Copyright, Comments}) {
    l->setWordWrap(true);
    layout->addWidget(l);
  }
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

TfrmTitle::TfrmTitle(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmTitle"));
  setWindowTitle(QStringLiteral("Quorvane HTML Editor"));
  auto *layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize); // the size its wrapped text needs
  auto *name = new QLabel(QStringLiteral("Quorvane Pro HTML Editor"), this);
  QFont f = name->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 6);
  name->setFont(f);
  // Every line wraps, so a large font makes the window taller, not wider than the screen.
  for (QLabel *l : {name, new QLabel(QStringLiteral("Version 3.0.0"), this),
                    new QLabel(QStringLiteral("Hand-written HTML, made quicker."), this)}) {
    l->setWordWrap(true);
    layout->addWidget(l);
  }
  auto *ok = new QPushButton(QStringLiteral("Let Loose the &Quorvane ..."), this);
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
