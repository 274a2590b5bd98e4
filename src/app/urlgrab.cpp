#include "urlgrab.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfURLGrab::TfURLGrab(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("fURLGrab"));
  setWindowTitle(QStringLiteral("URLs Found"));
  auto *layout = new QVBoxLayout(this);
  lstURLs = new QListWidget(this);
  layout->addWidget(lstURLs, 1);
  auto *close = new QPushButton(QStringLiteral("&Close"), this);
  layout->addWidget(close, 0, Qt::AlignRight);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  resize(520, 360);
}

void TfURLGrab::Clear() { lstURLs->clear(); }

void TfURLGrab::Add(const QString &anchor) { lstURLs->addItem(anchor); }

QStringList TfURLGrab::Items() const {
  QStringList items;
  for (int i = 0; i < lstURLs->count(); ++i)
    items << lstURLs->item(i)->text();
  return items;
}
