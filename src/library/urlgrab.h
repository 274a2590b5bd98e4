// The URL grabber: newly collected links on the left, the URL library
// ("library.fil") on the right; lines move between them and Save writes the
// library. Grab URLs fills the left list from the active document.
#pragma once
#include "textcodec.h"
#include "toolwindow.h"

class QLabel;
class QPushButton;
class TQvHost;
class TQvURLList;

namespace qv {
// The file of the URL library, in the data directory.
QString LibraryFile();

// One anchor found by CollectAnchors: its text as an entry (line breaks made
// blanks) and where it lies in the document (paragraphs and positions from 1,
// end just past "</A>").
struct FoundAnchor {
  QString entry;
  QString text; // as the document holds it, paragraphs joined by "\n"
  int para1, pos1, para2, pos2;
};
} // namespace qv

class TParaList;

class TfURLGrab : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfURLGrab(TQvHost &host);

  QLabel *lblNew, *lblLibrary;
  TQvURLList *srcList, *dstList;
  QPushButton *IncludeBtn, *IncAllBtn, *ExcludeBtn, *ExAllBtn, *OKBtn, *CancelBtn, *HelpBtn;

  // The left list, as the link collection fills it.
  void Clear();
  void Add(const QString &anchor);
  QStringList Items() const;

  // Grab URLs: empties the left list, adds every "<A HREF=" ... "</A>" of the
  // active document (letter case ignored), leaves the last one selected in
  // the document and on the clipboard, and shows the grabber; tells the user
  // when there is none.
  void GrabDocumentURLs();
  // Every anchor of a text, in order.
  static QList<qv::FoundAnchor> CollectAnchors(TParaList &list);

  void IncludeBtnClick();
  void IncAllBtnClick();
  void ExcludeBtnClick();
  void ExAllBtnClick();
  // Writes the right list to the library file and closes; false (the window
  // stays open with its lists) when the file was not written.
  bool OKBtnClick();
  void UpdateButtons();
  // Replaces the right list by the library file's lines.
  void LoadList();

protected:
  void LoadPreferences() override { LoadList(); }

private:
  qv::TextFormat m_format; // the library file's encoding as read
  bool m_unreadable = false; // the file exists but could not be read
};

// Creates the window and binds Tools > Grab URLs.
void RegisterURLGrab(TQvHost &host);
