#include "colorchooser.h"

#include "colorgrid.h"
#include "host.h"
#include "prompter.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfColorChooser::TfColorChooser(TQvHost &host)
    : TQvToolWindow(host, QStringLiteral("fColorChooser"), QStringLiteral("Color Chooser")) {
  setWindowTitle(QStringLiteral("Color Chooser"));
  auto *layout = new QVBoxLayout(this);
  ColorGrid = new TQvColorGrid(false, this);
  ColorGrid->setObjectName(QStringLiteral("ColorGrid"));
  layout->addWidget(ColorGrid, 1);
  auto *row = new QHBoxLayout;
  txtCl = new QLineEdit(QStringLiteral("#FFFFFF"), this);
  txtCl->setObjectName(QStringLiteral("txtCl"));
  txtCl->setMaxLength(7);
  txtCl->setToolTip(QStringLiteral("RGB Value : You can also type one in here."));
  row->addWidget(txtCl);
  btnMore = new QPushButton(QStringLiteral("&More Colors ..."), this);
  row->addWidget(btnMore);
  layout->addLayout(row);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKBtn = new QPushButton(QStringLiteral("Insert"), this);
  OKBtn->setToolTip(QStringLiteral("Insert the Color Code at the current cursor position"));
  CancelBtn = new QPushButton(QStringLiteral("&Close"), this);
  CancelBtn->setDefault(true);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);

  connect(ColorGrid, &TQvColorGrid::changed, this, [this] { ColorGridChange(); });
  connect(btnMore, &QPushButton::clicked, this, [this] { Guarded([this] { btnMoreClick(); }); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OKBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, &QWidget::close);
  SetKeepOnTop(true);
  resize(300, 160);
}

void TfColorChooser::ColorGridChange() {
  txtCl->setText(TQvColorGrid::HtmlCode(TQvColorGrid::StandardColor(ColorGrid->ForegroundIndex())));
}

void TfColorChooser::btnMoreClick() {
  QColor c(txtCl->text());
  if (!c.isValid())
    c = Qt::white;
  if (qv::prompter().color(this, QStringLiteral("Color"), c))
    txtCl->setText(TQvColorGrid::HtmlCode(c));
}

void TfColorChooser::OKBtnClick() { Host().InsertTag(txtCl->text(), QString()); }

void RegisterColorChooser(TQvHost &host) {
  auto *w = new TfColorChooser(host);
  host.Bind(QStringLiteral("ColorChooser1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
}
