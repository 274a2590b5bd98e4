// The help window: shows the HTML help pages shipped in the data
// directory's "help" folder, with a contents link and a search field.
#pragma once
#include <QWidget>

class QTextBrowser;
class QLineEdit;

namespace qv {

class HelpViewer : public QWidget {
  Q_OBJECT
public:
  explicit HelpViewer(QWidget *parent = nullptr);

  // Shows `file` (a path) and raises the window.
  void showFile(const QString &file);
  // Shows `file` and puts the focus in the search field with `keyword`.
  void showSearch(const QString &file, const QString &keyword);
  QString currentFile() const;
  QTextBrowser *browser() const { return m_browser; }

private:
  void findNext();

  QTextBrowser *m_browser;
  QLineEdit *m_search;
};

} // namespace qv
