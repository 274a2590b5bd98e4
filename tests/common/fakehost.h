// A TQvHost for tool-window tests: one real editor as the active document
// (or none), a real settings store in the test's settings directory, and a
// record of what the window asked for (insertions, status texts, bound
// actions, help topics, opened files), so a window's tests need no main window.
#pragma once
#include "application.h"
#include "directories.h"
#include "host.h"
#include "registry.h"
#include "selectspan.h"
#include "taginsert.h"
#include "textfileeditor.h"

#include <QHash>
#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <utility>

class FakeHost : public TQvHost {
public:
  FakeHost() : main(std::make_unique<QWidget>()) {
    main->setObjectName(QStringLiteral("FakeMain"));
    ini.SetApp(QStringLiteral("Quorvane HTML Editor Version 2"));
    ini.SetCompany(QStringLiteral("Quorvane"));
    ini.SetIniName(QStringLiteral("QUORVANE.INI"));
    ini.SetPreference(rpIni);
    ini.OpenStore();
    net.SetApp(QStringLiteral("Netscape"));
    net.SetCompany(QStringLiteral("Netscape Corp"));
    net.SetIniName(QStringLiteral("netscape.ini"));
    net.SetPreference(rpIni);
    net.OpenStore();
    editor = newEditor();
  }
  // The editors are children of the main widget and go with it.

  // --- what a test sets up and reads back ---
  std::unique_ptr<QWidget> main;
  TQvTextFileEditor *editor = nullptr; // the active document; nullptr for none
  QString activePath;                  // the active document's file, "" when unsaved
  QList<std::pair<QString, QString>> insertions;
  QStringList statuses;
  QStringList helpTopics;
  QStringList opened;          // OpenDocument calls
  QStringList insertedFiles;   // InsertTextFile calls
  QList<TQvTextFileEditor *> extra; // documents made by NewDocument/OpenDocument
  QHash<QString, std::function<void()>> bound;
  QString lastStart, lastEnd;
  QStringList commands;        // RunCommand calls
  int settingsChanged = 0;     // SettingsChanged calls
  QHash<QString, QMenu *> menus;

  // Runs the handler bound to an action, as a menu click does (errors go to
  // the program's handler).
  bool Trigger(const QString &name) {
    auto it = bound.constFind(name);
    if (it == bound.constEnd())
      return false;
    try {
      it.value()();
    } catch (const std::exception &e) {
      qv::reportEscapedError(qv::errorMessage(e));
    }
    return true;
  }
  // The whole text of an editor, paragraphs joined by "\n".
  static QString Text(TQvCustomEditor *e) {
    QStringList paras;
    for (int p = 1; p <= e->List().ParaCount(); ++p)
      paras << e->List().ParaText(p);
    return paras.join(u'\n');
  }

  // --- TQvHost ---
  QWidget *MainWidget() override { return main.get(); }
  TQvTextFileEditor *ActiveEditor() override { return editor; }
  QString ActiveDocumentPath() override { return editor ? activePath : QString(); }
  QList<TQvHostDocument> Documents() override {
    QList<TQvHostDocument> docs;
    if (editor)
      docs << TQvHostDocument{activePath.isEmpty() ? QStringLiteral("New HTML Document 1") : activePath, activePath,
                              editor};
    for (TQvTextFileEditor *e : extra)
      if (e != editor)
        docs << TQvHostDocument{e->FileName(), e->FileName(), e};
    return docs;
  }
  void InsertTag(const QString &start, const QString &end) override {
    StatusMessage(QStringLiteral("Adding Command ..."));
    if (!editor)
      return;
    const QString tagCase = ini.ReadString(QStringLiteral("Tags"), QStringLiteral("Case"), QStringLiteral("W"));
    const QString s = qv::TagCase(start, tagCase), e = qv::TagCase(end, tagCase);
    lastStart = s;
    lastEnd = e;
    insertions << std::make_pair(s, e);
    qv::InsertTagInto(editor, s, e,
                      ini.ReadString(QStringLiteral("Tags"), QStringLiteral("Stay Selected"), QStringLiteral("Y")) ==
                          QLatin1String("Y"));
    StatusMessage(QStringLiteral("Ready ..."));
  }
  void StatusMessage(const QString &message) override { statuses << message; }
  QString LastStartTag() override { return lastStart; }
  QString LastEndTag() override { return lastEnd; }
  void SetLastTag(const QString &start, const QString &end) override {
    lastStart = start;
    lastEnd = end;
  }
  bool DocumentHasSelection() override { return editor && editor->HasSelection(); }
  void DeleteActiveSelection() override {
    if (editor)
      editor->DeleteSelection();
  }
  bool SelectElement(const QString &start, const QString &end, bool fromTop) override {
    return editor && qv::SelectSpan(editor, start, end, fromTop);
  }
  TQvTextFileEditor *OpenDocument(const QString &path) override {
    opened << path;
    TQvTextFileEditor *e = newEditor();
    e->LoadFromFile(path);
    extra << e;
    editor = e;
    activePath = path;
    return e;
  }
  TQvTextFileEditor *ActivateDocument(const QString &path) override {
    for (const TQvHostDocument &d : Documents())
      if (!d.path.isEmpty() && qv::SamePath(d.path, path)) {
        editor = d.editor;
        activePath = d.path;
        return editor;
      }
    return nullptr;
  }
  TQvTextFileEditor *NewDocument() override {
    TQvTextFileEditor *e = newEditor();
    extra << e;
    editor = e;
    activePath.clear();
    return e;
  }
  void InsertTextFile(const QString &path) override { insertedFiles << path; }
  TQvRegistry &IniControl() override { return ini; }
  TQvRegistry &NetINI() override { return net; }
  void ShowHelp(const QString &topic) override { helpTopics << topic; }
  QString UserSetting(const QString &key) override {
    QString def;
    if (key == QLatin1String("User Name"))
      def = QStringLiteral("webmaster");
    else if (key == QLatin1String("Home Page"))
      def = QStringLiteral("http://");
    return ini.ReadString(QStringLiteral("Application Header"), key, def);
  }
  void SettingsChanged() override { ++settingsChanged; }
  QMenu *Menu(const QString &name) override {
    QMenu *&m = menus[name];
    if (!m)
      m = new QMenu(name, main.get());
    return m;
  }
  bool RunCommand(const QString &actionName) override {
    commands << actionName;
    return Trigger(actionName);
  }
  void Bind(const QString &actionName, std::function<void()> handler) override {
    bound.insert(actionName, std::move(handler));
  }

  TQvRegistry ini;
  TQvRegistry net;

private:
  TQvTextFileEditor *newEditor() {
    auto *e = new TQvTextFileEditor(main.get());
    e->resize(600, 400);
    return e;
  }
};
