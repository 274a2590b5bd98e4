// Shared set-up of the shell tests: a fresh settings directory, a scripted
// prompter, modal windows answered at once, and the real main window.
#pragma once
#include "directories.h"
#include "html.h"
#include "mdimain.h"
#include "modal.h"
#include "registry.h"
#include "scriptedprompter.h"
#include "textfileeditor.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QTest>

#include <memory>

inline void wipeDir(const QString &dir) {
  QDir d(dir);
  d.removeRecursively();
  QDir().mkpath(dir);
}

// The text of an editor, paragraphs joined by "\n".
inline QString docText(TQvCustomEditor *e) {
  QStringList paras;
  for (int p = 1; p <= e->ParaCount(); ++p)
    paras << e->List().ParaText(p);
  return paras.join(u'\n');
}

// The caret as (paragraph, position).
inline QPair<int, int> caretPara(TQvCustomEditor *e) {
  int col = 0;
  const int line = e->GetCaretPosition(col);
  int para = 0, pos = 0;
  e->List().LineToParaPos(line, col, para, pos);
  return {para, pos};
}

struct Shell {
  ScriptedPrompter prompter;
  std::unique_ptr<TmdiMain> w;
  int modalRuns = 0;

  // Empties the settings and data directories (optionally keeping the
  // shipped template), so each test starts like a first run.
  static void freshDirs(bool withTemplate = true) {
    wipeDir(qv::configDir());
    wipeDir(qv::dataDir());
    if (withTemplate)
      qv::installShippedDefaults(QStringLiteral(QV_SHIPPED_DATA_DIR));
  }

  // Writes a setting before the window starts.
  static void setting(const QString &section, const QString &key, const QString &value) {
    TQvRegistry r;
    r.SetApp(QStringLiteral("Quorvane HTML Editor Version 2"));
    r.SetCompany(QStringLiteral("Quorvane"));
    r.SetIniName(QStringLiteral("QUORVANE.INI"));
    r.SetPreference(rpIni);
    r.OpenStore();
    r.WriteString(section, key, value);
  }

  // `startAnswers` answer the prompts of start-up, in order.
  explicit Shell(const QStringList &commandLine = {}, const QList<QVariant> &startAnswers = {}) {
    for (const QVariant &a : startAnswers)
      prompter.answers << a;
    qv::setModalRunner([this](QDialog *) {
      ++modalRuns;
      return int(QDialog::Accepted);
    });
    w = std::make_unique<TmdiMain>();
    w->SetCommandLine(commandLine);
    w->resize(1100, 800);
    w->show();
  }
  ~Shell() {
    w.reset();
    qv::setModalRunner({});
  }

  // A started window with no documents and no prompts recorded.
  static void quietStart(Shell &s) {
    for (TfHTML *d : s.w->DocumentWindows())
      d->Discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.prompter.shown.clear();
  }

  TfHTML *active() const { return w->ActiveDocument(); }
  TQvTextFileEditor *editor() const { return w->ActiveDocument() ? w->ActiveDocument()->txtHTML : nullptr; }

  // A new empty document with word wrap off, so display lines are paragraphs.
  TQvTextFileEditor *emptyDoc(const QString &text = QString()) {
    w->FileNew();
    TQvTextFileEditor *e = editor();
    e->ClearText();
    e->SetWordWrap(false);
    if (!text.isEmpty() && e->InsertText(text) != 0)
      QTest::qFail("the editor refused the text", __FILE__, __LINE__);
    e->SetModified(false);
    return e;
  }

  QString status() const { return w->StatusLine->text(); }
  QStringList prompts() const {
    QStringList out;
    for (const Prompt &p : prompter.shown)
      out << p.text;
    return out;
  }
  void trigger(const QString &action) {
    QAction *a = w->Action(action);
    QVERIFY2(a, qPrintable(action));
    a->trigger();
  }
};

inline void writeFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

inline QByteArray readFile(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  return f.readAll();
}
