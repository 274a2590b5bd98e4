#include "helpviewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Quorvane Help"));
  setObjectName(QStringLiteral("HelpViewer"));
  auto *layout = new QVBoxLayout(this);
  auto *bar = new QHBoxLayout;
  auto *back = new QPushButton(QStringLiteral("&Back"), this);
  auto *home = new QPushButton(QStringLiteral("&Contents"), this);
  m_search = new QLineEdit(this);
  m_search->setPlaceholderText(QStringLiteral("Search this page"));
  auto *find = new QPushButton(QStringLiteral("&Find"), this);
  bar->addWidget(back);
  bar->addWidget(home);
  bar->addWidget(new QLabel(QStringLiteral("Search:"), this));
  bar->addWidget(m_search, 1);
  bar->addWidget(find);
  layout->addLayout(bar);
  m_browser = new QTextBrowser(this);
  m_browser->setOpenExternalLinks(true);
  layout->addWidget(m_browser, 1);
  connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
  connect(home, &QPushButton::clicked, m_browser, &QTextBrowser::home);
  connect(find, &QPushButton::clicked, this, &HelpViewer::findNext);
  connect(m_search, &QLineEdit::returnPressed, this, &HelpViewer::findNext);
  resize(720, 560);
}

void HelpViewer::showFile(const QString &file) {
  m_browser->setSource(QUrl::fromLocalFile(file));
  show();
  raise();
  activateWindow();
}

void HelpViewer::showSearch(const QString &file, const QString &keyword) {
  showFile(file);
  m_search->setText(keyword);
  m_search->setFocus();
}

QString HelpViewer::currentFile() const { return m_browser->source().toLocalFile(); }

void HelpViewer::findNext() {
  const QString text = m_search->text();
  if (text.isEmpty())
    return;
  if (!m_browser->find(text)) {
    // Wrap around to the top once.
    m_browser->moveCursor(QTextCursor::Start);
    m_browser->find(text);
  }
}

} // namespace qv
