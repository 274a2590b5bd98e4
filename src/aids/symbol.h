// The symbol chooser: character entities and small snippets, inserted at the
// caret of the active document by a double-click or a drag onto a document.
// The list is the built-in table until the user's own "symbols.web" in the
// data directory replaces it.
#pragma once
#include "toolwindow.h"

#include <QDateTime>

class QMenuBar;
class TQvChooserList;

class TfSymbol : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfSymbol(TQvHost &host);

  QMenuBar *MainMenu1;
  TQvChooserList *lSym;

  // The built-in table, in its sorted order.
  static QStringList BuiltInSymbols();
  // Sorts lines as the list shows them: whole lines compared without regard
  // to case, equal lines kept in their order.
  static void SortSymbols(QStringList &lines);
  // The lines the list shows, top to bottom.
  QStringList Lines() const;

  // Replaces the list by "symbols.web" when that file exists and changed
  // (size or modification time) since it was last read; otherwise the list,
  // its selection and its scroll position stay.
  void FormActivate();

protected:
  bool event(QEvent *e) override;

private:
  void setLines(QStringList lines);
  bool m_haveStamp = false;
  qint64 m_size = -1;
  QDateTime m_modified;
};

// Creates the window and binds Insert > Symbol.
void RegisterSymbol(TQvHost &host);
