// The lists of the URL library and the grabber: one anchor per line, kept in
// order without regard to letter case (ties broken by case, so the order is
// the same every time), duplicates kept, several lines selectable.
#pragma once
#include "chooserlist.h"

#include <QStringList>

namespace qv {
// The order of the URL lists.
bool UrlLess(const QString &a, const QString &b);
} // namespace qv

class TQvURLList : public TQvChooserList {
  Q_OBJECT
public:
  // `inserts`: a double-click inserts the entry and a press stores it as the
  // last tag (the library window); the grabber's lists only select.
  TQvURLList(TQvHost &host, bool inserts, QWidget *parent = nullptr);

  QStringList Lines() const;
  QStringList SelectedLines() const;
  // Replaces every line.
  void SetLines(QStringList lines);
  // Sorts the lines in among those already there.
  void AddLines(QStringList lines);
  // Takes the selected lines out and returns them in list order.
  QStringList TakeSelected();

protected:
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
  bool m_inserts;
};
