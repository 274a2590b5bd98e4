// The check run over a document editor, its dialog TSpellCheckDialog
// ("Spell Check") and the component TSpellCheck that owns both, the engine
// and the configuration dialog. The run is modal: the document cannot be
// edited, closed or switched while it lasts.
#pragma once
#include "spellengine.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;
class TQvCustomEditor;
class TQvHost;
class TWordParser;

class TSpellCheckDialog : public QDialog {
  Q_OBJECT
public:
  explicit TSpellCheckDialog(QWidget *parent);

  QLineEdit *NotFound;
  QLineEdit *WordEdit;
  QListWidget *SuggestBox;
  QPushButton *btnChangeAll, *btnChange, *btnIgnoreAll, *btnIgnore, *btnAdd, *btnAutoCorrect, *btnSuggest,
      *btnStart, *btnUndoLast, *btnOptions, *btnHelp, *btnCancel;

  // The suggestions shown.
  QStringList Suggestions() const;
};

class TSpellCheck : public QObject {
  Q_OBJECT
public:
  static const QString DialogCaption;  // "Spell Check"
  static const QString BackgroundWork; // " (Working...)"
  static const QString EndMessage;     // "Spell Check Complete"
  static const QString HelpTopic;      // "spellchk.html"

  TSpellCheck(TQvHost &host, QObject *parent);
  ~TSpellCheck() override;

  // Edit > Check Spelling: checks the active document, if any.
  void CheckSpelling();
  // Checks an editor; returns when the run has ended, false when cancelled.
  bool Check(TQvCustomEditor *editor);
  // Options > Config Spell Check: the configuration dialog; true when saved.
  bool Configure();

  TSpellEngine &Engine() { return m_engine; }
  TSpellCheckDialog *Dialog() const { return m_dialog; }
  bool Running() const { return m_editor != nullptr; }
  bool BackgroundRunning() const { return m_bgTimer.isActive(); }
  // Runs the background pass to its end at once (tests).
  void FinishBackground();

  enum Command { ChangeAll, Change, IgnoreAll, Ignore, Add, AutoCorrect, Suggest, Start, UndoLast, Options, Help, Cancel };
  void RunCommand(Command c);

private:
  void findNext();
  void showWord(const QStringList *given = nullptr);
  void disableWordControls();
  void updateChangeButtons();
  void replaceText(int para, int pos, int len, const QString &text);
  void change(const QString &text, TSpellUndo::Kind kind, const TSpellUndo &extra);
  void finish(bool cancelled);
  void backgroundStep();
  void stopBackground();
  void loadDictionaries();
  bool canReceive();
  // The window prompts belong to: the spell dialog while it shows.
  QWidget *promptParent() const;

  TQvHost &m_host;
  TSpellEngine m_engine;
  TSpellCheckDialog *m_dialog;
  QTimer m_bgTimer;
  std::unique_ptr<TBackgroundSuggest> m_bg;

  // The run.
  TQvCustomEditor *m_editor = nullptr;
  std::unique_ptr<TWordParser> m_parser;
  QString m_word;
  bool m_repeated = false;
  bool m_waiting = false;
  bool m_cancelled = false;
  // Text put in by Change under "soRecheck": looked up, never replaced again automatically.
  int m_noAutoPara = 0, m_noAutoFrom = 0, m_noAutoTo = 0;
};

// Creates the component and binds Edit > Check Spelling and Options >
// Config Spell Check.
void RegisterSpellCheck(TQvHost &host);
