#include "preview.h"

#include "directories.h"
#include "fontform.h"
#include "host.h"
#include "modal.h"
#include "previewscheme.h"
#include "prompter.h"
#include "savefile.h"
#include "textfile.h"
#include "textfileeditor.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

const QString kDefaultsScript = QStringLiteral("quorvane-defaults");
// What the script added to every page says on the console once the document
// is parsed.
const QString kParsedMessage = QStringLiteral("quorvane:document-parsed");
// A held page is shown after this long even when its document is still not
// parsed (a script that never ends or waits on a slow server).
constexpr int kHoldPaintLimitMs = 5000;

QString promptTitle() { return TfPreview::kCaption; }

// The editor's text as one string, paragraphs joined by "\n".
QString editorText(TQvTextFileEditor *e) {
  TParaList &list = e->List();
  QString text;
  text.reserve(int(qMin<qint64>(list.ByteCount(), INT_MAX / 2)));
  const int n = list.ParaCount();
  for (int p = 1; p <= n; ++p) {
    if (p > 1)
      text += u'\n';
    text += list.ParaText(p);
  }
  return text;
}

} // namespace

// ---------------------------------------------------------------------------
// The page

TPreviewPage::TPreviewPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {
  // Reports the main frame's parsed document through the console, from the
  // program's own script world.
  QWebEngineScript parsed;
  parsed.setName(QStringLiteral("quorvane-parsed"));
  parsed.setInjectionPoint(QWebEngineScript::DocumentReady);
  parsed.setWorldId(QWebEngineScript::ApplicationWorld);
  parsed.setRunsOnSubFrames(false);
  parsed.setSourceCode(QStringLiteral("console.debug('%1');").arg(kParsedMessage));
  scripts().insert(parsed);
}

void TPreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                            const QString &source) {
  if (message == kParsedMessage) {
    emit documentParsed();
    return;
  }
  QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

void TPreviewPage::javaScriptAlert(const QUrl &, const QString &msg) {
  qv::prompter().info(QWebEngineView::forPage(this), promptTitle(), msg);
}

bool TPreviewPage::javaScriptConfirm(const QUrl &, const QString &msg) {
  return qv::prompter().ask(QWebEngineView::forPage(this), promptTitle(), msg, QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Ok) == QMessageBox::Ok;
}

bool TPreviewPage::javaScriptPrompt(const QUrl &, const QString &msg, const QString &defaultValue, QString *result) {
  QString value = defaultValue;
  if (!qv::prompter().input(QWebEngineView::forPage(this), msg, msg, value))
    return false;
  if (result)
    *result = value;
  return true;
}

QWebEnginePage *TPreviewPage::createWindow(WebWindowType) { return nullptr; }

bool TPreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool) {
  // Anything else (mailto:, custom handlers) would be handed to another program.
  static const QStringList followed = {QString::fromLatin1(qv::kPreviewScheme),
                                       QStringLiteral("http"),
                                       QStringLiteral("https"),
                                       QStringLiteral("file"),
                                       QStringLiteral("about"),
                                       QStringLiteral("data"),
                                       QStringLiteral("blob")};
  return followed.contains(url.scheme(), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------
// The find box

TPreviewFindDialog::TPreviewFindDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindDialog1"));
  setWindowTitle(QStringLiteral("Find"));
  auto *layout = new QFormLayout(this);
  FindText = new QLineEdit(this);
  layout->addRow(QStringLiteral("Fi&nd what:"), FindText);
  cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
  layout->addRow(cbMatchCase);
  btnFind = new QPushButton(QStringLiteral("&Find Next"), this);
  btnFind->setDefault(true);
  auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnFind);
  buttons->addWidget(cancel);
  layout->addRow(buttons);
  connect(btnFind, &QPushButton::clicked, this, [this] { emit find(FindText->text(), cbMatchCase->isChecked()); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

// ---------------------------------------------------------------------------
// The window

const QString TfPreview::kCaption = QStringLiteral("Quorvane Preview");

TfPreview::TfPreview(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fPreview"), QStringLiteral("Preview")) {
  setWindowTitle(kCaption);
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  MainMenu = new QMenuBar(this);
  MainMenu->setNativeMenuBar(false);
  m_layout->setMenuBar(MainMenu);

  QMenu *file = MainMenu->addMenu(QStringLiteral("&File"));
  Open1 = file->addAction(QStringLiteral("&Open"));
  Open1->setObjectName(QStringLiteral("Open1"));
  // F3 belongs to Open alone: Edit > Find would carry it too, and Qt fires
  // neither of two actions that share a key.
  Open1->setShortcut(QKeySequence(Qt::Key_F3));
  Print1 = file->addAction(QStringLiteral("&Print..."));
  Print1->setObjectName(QStringLiteral("Print1"));
  Print1->setEnabled(false);
  file->addSeparator();
  Exit1 = file->addAction(QStringLiteral("E&xit"));
  Exit1->setObjectName(QStringLiteral("Exit1"));
  QMenu *edit = MainMenu->addMenu(QStringLiteral("&Edit"));
  Find1 = edit->addAction(QStringLiteral("&Find"));
  Find1->setObjectName(QStringLiteral("Find1"));
  QMenu *options = MainMenu->addMenu(QStringLiteral("&Options"));
  ShowImages1 = options->addAction(QStringLiteral("&Show images"));
  ShowImages1->setObjectName(QStringLiteral("ShowImages1"));
  ShowImages1->setCheckable(true);
  ShowImages1->setChecked(true);
  DefaultFont1 = options->addAction(QStringLiteral("Default &Font/Colors..."));
  DefaultFont1->setObjectName(QStringLiteral("DefaultFont1"));
  About1 = MainMenu->addAction(QStringLiteral("&About"));
  About1->setObjectName(QStringLiteral("About1"));

  // The view goes at index 0 when it is first needed.
  auto *buttons = new QHBoxLayout;
  buttons->setContentsMargins(6, 6, 6, 6);
  buttons->addStretch();
  Reload = new QPushButton(QStringLiteral("&Reload"), this);
  Reload->setObjectName(QStringLiteral("Reload"));
  Reload->setEnabled(false);
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  buttons->addWidget(Reload);
  buttons->addWidget(btnClose);
  m_layout->addStretch(1);
  m_layout->addLayout(buttons);

  FindDialog1 = new TPreviewFindDialog(this);
  m_holdLimit = new QTimer(this);
  m_holdLimit->setSingleShot(true);
  m_holdLimit->setInterval(kHoldPaintLimitMs);
  connect(m_holdLimit, &QTimer::timeout, this, [this] { showHeldPage(); });

  connect(Open1, &QAction::triggered, this, [this] { Guarded([this] { Open1Click(); }); });
  connect(Print1, &QAction::triggered, this, [this] { Guarded([this] { Print1Click(); }); });
  connect(Exit1, &QAction::triggered, this, &QWidget::close);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(Reload, &QPushButton::clicked, this, [this] { Guarded([this] { ReloadClick(); }); });
  connect(Find1, &QAction::triggered, this, [this] {
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
  });
  connect(FindDialog1, &TPreviewFindDialog::find, this,
          [this](const QString &text, bool matchCase) { Guarded([&] { Find(text, matchCase); }); });
  connect(ShowImages1, &QAction::toggled, this, [this](bool on) { Guarded([&] { SetShowImages(on); }); });
  connect(DefaultFont1, &QAction::triggered, this, [this] { Guarded([this] { DefaultFont1Click(); }); });
  connect(About1, &QAction::triggered, this, [this] { Host().RunCommand(QStringLiteral("HelpAbout1")); });
  resize(720, 560);
}

TfPreview::~TfPreview() {
  // The page goes before the view and its profile's handler.
  if (Viewer)
    delete Viewer->page();
}

QString TfPreview::TemporaryPreviewFile(const QString &folder) { return folder + QStringLiteral("/temp.quo"); }

QString TfPreview::WriteTemporary(TQvTextFileEditor *editor, const QString &path, QByteArray &html) {
  QByteArray bytes;
  QString problem;
  bool encoded = false;
  try {
    bytes = TQvTextFile::Encode(editor->List(), path);
    encoded = true;
  } catch (const EQvError &e) {
    // A character the document's encoding cannot hold: the page still shows.
    problem = e.message();
  }
  const qv::TextFormat &format = editor->List().Format();
  if (encoded && format.encoding == qv::TextFormat::Utf8)
    html = bytes;
  else
    html = editorText(editor).toUtf8();
  if (!encoded)
    return problem;

  const QFileInfo info(path);
  if (info.isSymLink())
    return QStringLiteral("Cannot save \"%1\": it is a symbolic link").arg(path);
  if (info.exists() && !info.isFile())
    return QStringLiteral("Cannot save \"%1\": it is not a regular file").arg(path);
  try {
    // No backup: "temp.BAK" may well be the backup of the user's "temp.htm".
    qv::SaveFile::writeFile(path, bytes);
  } catch (const EQvError &e) {
    return e.message();
  }
  return QString();
}

void TfPreview::ensureViewer() {
  if (Viewer)
    return;
  QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
  // Nothing of the previews goes to disk.
  profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  m_handler = const_cast<TQvPreviewSchemeHandler *>(
      qobject_cast<const TQvPreviewSchemeHandler *>(profile->urlSchemeHandler(qv::kPreviewScheme)));
  if (!m_handler) {
    m_handler = new TQvPreviewSchemeHandler(profile);
    profile->installUrlSchemeHandler(qv::kPreviewScheme, m_handler);
  }
  Viewer = new QWebEngineView(this);
  Viewer->setObjectName(QStringLiteral("Viewer"));
  Viewer->setContextMenuPolicy(Qt::NoContextMenu);
  newPage();

  connect(Viewer, &QWebEngineView::loadStarted, this, [this] {
    m_loading = true;
    // A navigation may give the page a new widget, shown as the view is.
    if (m_holdPaint)
      Viewer->page()->setVisible(false);
  });
  connect(Viewer, &QWebEngineView::loadFinished, this, [this](bool ok) {
    m_loading = false;
    showHeldPage();
    // document.title: empty for a page without TITLE (the view's title()
    // would give the URL instead).
    Viewer->page()->runJavaScript(QStringLiteral("document.title"), QWebEngineScript::ApplicationWorld,
                                  [this, ok](const QVariant &title) {
                                    setWindowTitle(m_prefix + title.toString());
                                    emit pageShown(ok);
                                  });
  });
  connect(Viewer, &QWebEngineView::printFinished, this, [this](bool ok) { printFinished(ok); });
  m_layout->insertWidget(0, Viewer, 100);
  Print1->setEnabled(true);
}

void TfPreview::newPage() {
  // A page owned by the view: setPage deletes the one it replaces, and with
  // it a page process that no other page uses.
  auto *page = new TPreviewPage(QWebEngineProfile::defaultProfile(), Viewer);
  QWebEngineSettings *s = page->settings();
  s->setFontFamily(QWebEngineSettings::FixedFont, QStringLiteral("Courier New"));
  s->setAttribute(QWebEngineSettings::AutoLoadImages, m_showImages);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  connect(page, &TPreviewPage::documentParsed, this, [this] { showHeldPage(); });
  Viewer->setPage(page);
  m_loading = false;
  applyDefaults();
}

void TfPreview::applyDefaults() {
  if (!Viewer)
    return;
  QWebEngineSettings *s = Viewer->settings();
  s->setFontFamily(QWebEngineSettings::StandardFont, m_defaults.FontName);
  s->setFontFamily(QWebEngineSettings::SerifFont, m_defaults.FontName);
  // The view counts CSS pixels (96 to the inch).
  s->setFontSize(QWebEngineSettings::DefaultFontSize, qMax(1, qRound(m_defaults.FontSize * 96.0 / 72.0)));
  Viewer->page()->setBackgroundColor(m_defaults.BackColor);
  // One style sheet adopted as the document is created, before any of the
  // page is parsed (a sheet added when the page is ready would restyle a
  // large page once more): text cannot be selected, and the text and link
  // colours apply only where BODY has no TEXT or LINK attribute. The rules
  // weigh nothing (:where), so any rule of the page's own wins.
  QWebEngineScriptCollection &scripts = Viewer->page()->scripts();
  for (const QWebEngineScript &old : scripts.find(kDefaultsScript))
    scripts.remove(old);
  const QString css = QStringLiteral("*{-webkit-user-select:none !important;user-select:none !important}"
                                     ":where(body:not([text])){color:%1}"
                                     ":where(body:not([link]) a:link){color:%2}")
                          .arg(m_defaults.FontColor.name(), m_defaults.LinkColor.name());
  QWebEngineScript defaults;
  defaults.setName(kDefaultsScript);
  defaults.setInjectionPoint(QWebEngineScript::DocumentCreation);
  defaults.setWorldId(QWebEngineScript::ApplicationWorld);
  defaults.setRunsOnSubFrames(true);
  defaults.setSourceCode(QStringLiteral("(function(){var s=new CSSStyleSheet();s.replaceSync('%1');"
                                        "document.adoptedStyleSheets=[s];})();")
                             .arg(css));
  scripts.insert(defaults);
}

void TfPreview::SetDefaults(const TPreviewDefaults &d) {
  m_defaults = d;
  applyDefaults();
}

void TfPreview::load(const QUrl &url) {
  show();
  raise();
  // A page still loading may be stuck in a script that never ends; its
  // process would never take the next page. A new page gets a process of
  // its own.
  if (m_loading && !m_printer)
    newPage();
  // A visible page is drawn again and again while it is parsed, more often
  // the slower its bytes arrive (the URL scheme hands them over in small
  // pieces): for a large page that drawing costs more than the page itself.
  // Hidden, the page is parsed straight through and drawn once; meanwhile
  // the view keeps showing the previous page.
  m_holdPaint = true;
  Viewer->page()->setVisible(false);
  m_holdLimit->start();
  Viewer->load(url);
}

void TfPreview::SetHoldPaintLimit(int ms) { m_holdLimit->setInterval(qMax(0, ms)); }

void TfPreview::showHeldPage() {
  if (!m_holdPaint)
    return;
  m_holdPaint = false;
  m_holdLimit->stop();
  Viewer->page()->setVisible(Viewer->isVisible());
}

void TfPreview::PreviewActive() {
  TQvHost &host = Host();
  TQvTextFileEditor *editor = host.ActiveEditor();
  if (!editor) {
    qv::prompter().info(host.MainWidget(), QStringLiteral("Web Preview"), QStringLiteral("No current document."));
    host.StatusMessage(QStringLiteral("Ready ..."));
    return;
  }
  QString caption;
  for (const TQvHostDocument &d : host.Documents())
    if (d.editor == editor)
      caption = d.caption;
  const QString path = host.ActiveDocumentPath();
  const QString folder = path.isEmpty() ? qv::dataDir() : QFileInfo(path).absolutePath();
  const QString temp = TemporaryPreviewFile(folder);
  host.StatusMessage(QStringLiteral("Previewing ") + caption + QStringLiteral(" ..."));
  QByteArray html;
  const QString problem = WriteTemporary(editor, temp, html);
  ensureViewer();
  m_handler->SetPage(temp, html);
  m_currentFile = temp;
  m_prefix = kCaption + QStringLiteral(" : ");
  load(qv::PreviewUrl(temp));
  host.StatusMessage(problem.isEmpty() ? QStringLiteral("Ready ...")
                                       : QStringLiteral("Preview shown, but not saved: ") + problem);
}

void TfPreview::OpenFile(const QString &path) {
  const QString file = QFileInfo(path).absoluteFilePath();
  ensureViewer();
  m_handler->SetHtmlFile(file);
  m_currentFile = file;
  m_prefix.clear();
  load(qv::PreviewUrl(file));
  Reload->setEnabled(true);
  Print1->setEnabled(true);
}

void TfPreview::Open1Click() {
  const QString dir = m_currentFile.isEmpty() ? qv::dataDir() : QFileInfo(m_currentFile).absolutePath();
  const QStringList files = qv::prompter().openFiles(this, QStringLiteral("Open"), dir,
                                                     QStringLiteral("html files (*.htm *.html);;all files (*)"), false);
  if (files.isEmpty() || !QFileInfo(files.first()).isFile())
    return;
  OpenFile(files.first());
}

void TfPreview::ReloadClick() {
  if (Viewer)
    Viewer->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

void TfPreview::Find(const QString &text, bool matchCase) {
  if (!Viewer || text.isEmpty())
    return;
  const QWebEnginePage::FindFlags flags = matchCase ? QWebEnginePage::FindCaseSensitively : QWebEnginePage::FindFlags();
  // The same text again finds the next match with the options of the first
  // search; a changed match-case box starts a new search.
  if (m_lastFindFlags != int(flags))
    Viewer->page()->findText(QString());
  m_lastFindFlags = int(flags);
  Viewer->page()->findText(text, flags, [this, text](const QWebEngineFindTextResult &r) {
    const bool found = r.numberOfMatches() > 0;
    if (!found)
      qv::prompter().info(this, QStringLiteral("Find"),
                          QStringLiteral("Unable to find \"") + text + QStringLiteral("\""));
    emit findDone(r.numberOfMatches(), r.activeMatch());
  });
}

void TfPreview::SetShowImages(bool on) {
  m_showImages = on;
  if (ShowImages1->isChecked() != on)
    ShowImages1->setChecked(on);
  if (!Viewer)
    return;
  Viewer->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, on);
  // Reload so the change shows at once.
  Viewer->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

void TfPreview::DefaultFont1Click() {
  auto *form = Host().MainWidget()->findChild<TFontForm *>();
  if (!form)
    form = new TFontForm(Host().MainWidget());
  form->SetValues(m_defaults.FontName, m_defaults.FontColor, m_defaults.FontSize, m_defaults.LinkColor,
                  m_defaults.BackColor);
  if (qv::execModal(form) != QDialog::Accepted)
    return;
  TPreviewDefaults d;
  d.FontName = form->FontName();
  d.FontColor = form->FontColor();
  d.FontSize = form->FontSize();
  d.LinkColor = form->LinkColor();
  d.BackColor = form->BackColor();
  SetDefaults(d);
  ReloadClick();
}

void TfPreview::Print1Click() {
  if (!Viewer)
    return;
  if (m_printer) {
    Host().StatusMessage(QStringLiteral("The preview is still printing ..."));
    return;
  }
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  {
    QPrintDialog dialog(printer.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, 9999);
    if (qv::execModal(&dialog) != QDialog::Accepted)
      return;
  }
  m_printer = std::move(printer);
  // The view prints pages as images: 300 dots to the inch is sharp on paper,
  // while 1200 takes minutes and gigabytes for a few pages.
  if (m_printer->resolution() > 300)
    m_printer->setResolution(300);
  Host().StatusMessage(QStringLiteral("Printing ..."));
  if (m_printer->printRange() == QPrinter::PageRange && m_printer->fromPage() > 0) {
    printPages(m_printer->fromPage(), qMax(m_printer->fromPage(), m_printer->toPage()));
  } else {
    // The view prints asynchronously; the printer lives until it is done.
    Viewer->print(m_printer.get());
  }
}

void TfPreview::printPages(int from, int to) {
  // The view's own printing fails for any page range: lay the page out as
  // PDF with the printer's page layout and paint the chosen pages.
  Viewer->page()->printToPdf(
      [this, from, to](const QByteArray &pdf) {
        bool ok = false;
        if (m_printer && !pdf.isEmpty()) {
          QTemporaryFile file;
          QPdfDocument doc;
          if (file.open() && file.write(pdf) == pdf.size() && file.flush() &&
              doc.load(file.fileName()) == QPdfDocument::Error::None) {
            const int last = qMin(to, doc.pageCount());
            m_printer->setFullPage(true);
            QPainter painter;
            if (from <= last && painter.begin(m_printer.get())) {
              const double dpi = m_printer->resolution();
              const QRect paper = m_printer->paperRect(QPrinter::DevicePixel).toRect();
              for (int i = from - 1; i < last; ++i) {
                if (i > from - 1)
                  m_printer->newPage();
                const QSizeF points = doc.pagePointSize(i);
                const QSize pixels(qRound(points.width() / 72.0 * dpi), qRound(points.height() / 72.0 * dpi));
                const QImage image = doc.render(i, pixels);
                painter.drawImage(QRect(QPoint(0, 0), paper.size()), image);
              }
              ok = painter.end();
            }
          }
        }
        printFinished(ok);
      },
      m_printer->pageLayout());
}

void TfPreview::printFinished(bool ok) {
  m_printer.reset();
  Host().StatusMessage(ok ? QStringLiteral("Ready ...") : QStringLiteral("The page could not be printed."));
  emit printDone(ok);
}

void RegisterPreview(TQvHost &host) {
  auto *w = new TfPreview(host);
  host.Bind(QStringLiteral("WebPreview1"), [w] { w->PreviewActive(); });
}
