// Checks that a shown window shows all of its text: every visible label,
// text view and button lies inside the window and has the room its text
// needs at its width, and the window fits on its screen.
#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

// A font of `points` points for the whole application while it lives.
struct AppFontSize {
  QFont before = QApplication::font();
  explicit AppFontSize(int points) {
    QFont f = before;
    f.setPointSize(points);
    QApplication::setFont(f);
  }
  ~AppFontSize() { QApplication::setFont(before); }
};

// What is cut off, one entry per widget; empty when everything fits. A text
// view may scroll only when `scrollingAllowed`.
inline QStringList clippedText(QWidget *window, bool scrollingAllowed = false) {
  QStringList out;
  auto name = [](QWidget *w) { return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName(); };
  auto inside = [&](QWidget *w) {
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!window->rect().contains(r))
      out << name(w) + QStringLiteral(" lies outside the window");
  };
  for (QLabel *l : window->findChildren<QLabel *>()) {
    if (!l->isVisibleTo(window) || l->text().isEmpty())
      continue;
    inside(l);
    const int needH = l->hasHeightForWidth() ? l->heightForWidth(l->width()) : l->sizeHint().height();
    const int needW = l->wordWrap() ? l->minimumSizeHint().width() : l->sizeHint().width();
    if (l->height() < needH || l->width() < needW)
      out << name(l) + QStringLiteral(" \"%1\": %2x%3, needs %4x%5")
                           .arg(l->text())
                           .arg(l->width())
                           .arg(l->height())
                           .arg(needW)
                           .arg(needH);
  }
  for (QTextEdit *t : window->findChildren<QTextEdit *>()) {
    if (!t->isVisibleTo(window))
      continue;
    inside(t);
    if (!scrollingAllowed && t->verticalScrollBar()->maximum() > 0)
      out << name(t) + QStringLiteral(" scrolls");
    if (t->document()->size().width() > t->viewport()->width() + 1)
      out << name(t) + QStringLiteral(" is wider than its view");
  }
  for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
    if (!b->isVisibleTo(window) || b->text().isEmpty())
      continue;
    inside(b);
    const QSize hint = b->minimumSizeHint().expandedTo(QSize(0, b->sizeHint().height()));
    if (b->width() < hint.width() || b->height() < hint.height())
      out << name(b) + QStringLiteral(" \"%1\" is cut").arg(b->text());
  }
  if (QScreen *s = window->screen()) {
    const QSize room = s->availableGeometry().size();
    if (window->frameGeometry().width() > room.width() || window->frameGeometry().height() > room.height())
      out << QStringLiteral("the window is larger than the screen");
  }
  return out;
}
