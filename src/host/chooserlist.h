// The list that the chooser windows share (symbols, tags, macros, plug-ins,
// URL library): each entry stands for a start and end text. A double-click
// inserts the pair through the host's InsertTag; pressing a mouse button on
// an entry stores its pair as the last tag; moving the mouse the start-drag
// distance with the button held starts a drag, which a document window
// accepts and answers by inserting the last tag. Double-clicks still arrive,
// because a press alone never starts a drag.
#pragma once
#include <QListWidget>
#include <functional>
#include <utility>

class QMimeData;
class TQvHost;

class TQvChooserList : public QListWidget {
  Q_OBJECT
public:
  using Pair = std::pair<QString, QString>;
  // Maps an entry's line to its (start, end) pair.
  using PairOf = std::function<Pair(const QString &line)>;

  TQvChooserList(TQvHost &host, QWidget *parent = nullptr);

  // How entries become pairs; SplitAtTab unless set.
  void SetPairOf(PairOf f) { m_pairOf = std::move(f); }
  // Start text before the first TAB, end text after it; a line without a TAB
  // is all end text.
  static Pair SplitAtTab(const QString &line);
  // The whole line as start text, no end text.
  static Pair WholeLine(const QString &line);
  // The text before the first TAB (the whole line without one) as start text.
  static Pair BeforeTab(const QString &line);

  // The line an item stands for: its Qt::UserRole data when set, else its text.
  static QString LineOf(const QListWidgetItem *item);
  // The pair of an item (of the current item when null); empty without one.
  Pair PairFor(const QListWidgetItem *item) const;

  // The format a chooser drag carries (this process's id), so a document
  // knows a chooser drag even where the platform reports no drag source.
  static QString DragFormat();
  // The data a drag of the last tag carries.
  QMimeData *NewDragData() const;
  // Whether `mime` comes from a chooser list of this process.
  static bool IsOwnDrag(const QMimeData *mime);

  // Inserts the current entry as a double-click does: stores the pair as the
  // last tag and hands it to InsertTag. Nothing happens without a current entry.
  void InsertCurrent();

signals:
  // After an entry was inserted.
  void inserted(const QString &start, const QString &end);

protected:
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
  TQvHost &m_host;
  PairOf m_pairOf;
  QPoint m_pressPos;
  bool m_pressed = false;
};
