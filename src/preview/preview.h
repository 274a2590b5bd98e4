// The web preview window: shows the active document as a browser shows it
// (unsaved edits included), opens, searches and prints other HTML files, and
// holds the view's default font and colours.
#pragma once
#include "toolwindow.h"

#include <QColor>
#include <QDialog>
#include <QWebEnginePage>

#include <memory>

class QCheckBox;
class QLineEdit;
class QMenuBar;
class QPrinter;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWebEngineView;
class TQvPreviewSchemeHandler;
class TQvTextFileEditor;

// The view's page: script dialogs go through the program's prompter, a page
// cannot open windows, and only web and local schemes are followed, so no
// link ever starts another program.
class TPreviewPage : public QWebEnginePage {
  Q_OBJECT
public:
  explicit TPreviewPage(QWebEngineProfile *profile, QObject *parent = nullptr);

signals:
  // The main frame's document is parsed (DOMContentLoaded); its images and
  // other parts may still be loading.
  void documentParsed();

protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                const QString &source) override;
  void javaScriptAlert(const QUrl &origin, const QString &msg) override;
  bool javaScriptConfirm(const QUrl &origin, const QString &msg) override;
  bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &defaultValue, QString *result) override;
  QWebEnginePage *createWindow(WebWindowType type) override;
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

// The preview's find box: not modal, one "Find Next" press per match.
class TPreviewFindDialog : public QDialog {
  Q_OBJECT
public:
  explicit TPreviewFindDialog(QWidget *parent = nullptr);
  QLineEdit *FindText;
  QCheckBox *cbMatchCase;
  QPushButton *btnFind;
signals:
  void find(const QString &text, bool matchCase);
};

// The defaults a page's own BODY attributes and style sheets override.
struct TPreviewDefaults {
  QString FontName = QStringLiteral("Times New Roman");
  QColor FontColor = QColor(Qt::black);
  int FontSize = 12; // points
  QColor LinkColor = QColor(Qt::blue);
  QColor BackColor = QColor(Qt::white);
};

class TfPreview : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfPreview(TQvHost &host);
  ~TfPreview() override;

  static const QString kCaption; // "Quorvane Preview"

  // Created at the first preview or Open, so the browser engine only starts
  // for a user who previews.
  QWebEngineView *Viewer = nullptr;
  QMenuBar *MainMenu;
  QPushButton *Reload, *btnClose;
  QAction *Open1, *Print1, *Exit1, *Find1, *ShowImages1, *DefaultFont1, *About1;
  TPreviewFindDialog *FindDialog1;

  // File > Web Preview: the active document as a page.
  void PreviewActive();
  // Shows a file as HTML whatever its extension, as File > Open does.
  void OpenFile(const QString &path);
  void Open1Click();
  void ReloadClick();
  void Print1Click();
  // One search in the view; the next call with the same text finds the next match.
  void Find(const QString &text, bool matchCase);
  void SetShowImages(bool on);
  void DefaultFont1Click();

  const TPreviewDefaults &Defaults() const { return m_defaults; }
  void SetDefaults(const TPreviewDefaults &d);
  // The file the view shows: the preview file after a preview, the opened file after Open.
  QString CurrentFile() const { return m_currentFile; }
  // How long a page being loaded may stay out of view when its document is
  // not parsed by then (see load()); 5 seconds unless set.
  void SetHoldPaintLimit(int ms);

  // "temp.quo" in `folder`.
  static QString TemporaryPreviewFile(const QString &folder);
  // Writes the editor's text to `path` in the document's encoding and line
  // breaks without a backup and without touching the editor; never through
  // a link or over anything but a regular file. Returns "" or the reason it
  // was not written (naming the file). `html` receives the text as UTF-8.
  static QString WriteTemporary(TQvTextFileEditor *editor, const QString &path, QByteArray &html);

signals:
  // A page finished loading and the caption shows its title.
  void pageShown(bool ok);
  // A search ended: the number of matches (0: not found) and which one is
  // now shown (1-based).
  void findDone(int matches, int activeMatch);
  // A print job ended.
  void printDone(bool ok);

private:
  void ensureViewer();
  void newPage();
  void load(const QUrl &url);
  void showHeldPage();
  void applyDefaults();
  void printPages(int from, int to);
  void printFinished(bool ok);

  QVBoxLayout *m_layout;
  TQvPreviewSchemeHandler *m_handler = nullptr;
  QString m_currentFile;
  QString m_prefix;
  TPreviewDefaults m_defaults;
  bool m_showImages = true;
  bool m_loading = false; // between the view's load signals
  // While a page the window loads is parsed, the view keeps showing the
  // previous one: the page is hidden from the compositor until its document
  // is parsed (see load()).
  bool m_holdPaint = false;
  QTimer *m_holdLimit;
  int m_lastFindFlags = -1;
  std::unique_ptr<QPrinter> m_printer; // alive until the view's print ends
};

// Creates the window and binds File > Web Preview.
void RegisterPreview(TQvHost &host);
