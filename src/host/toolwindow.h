// The base of every tool window: created once at start-up, hidden, owned by
// the main window, and only shown and hidden afterwards, so its fields keep
// their values while the program runs. Its preference bag (section named by
// the window, in "quoropt.ini") restores the placement when the window is
// shown and saves it on every way of closing. "Keep on Top" keeps the window
// above the main window (a tool window of it), not above other programs.
#pragma once
#include <QWidget>

class QAction;
class QMenu;
class TBag;
class TQvHost;

class TQvToolWindow : public QWidget {
  Q_OBJECT
public:
  // `section` is the window's section in "quoropt.ini".
  TQvToolWindow(TQvHost &host, const QString &objectName, const QString &section);
  ~TQvToolWindow() override;

  TQvHost &Host() const { return m_host; }
  TBag *Prefs;

  bool KeepOnTop() const { return m_keepOnTop; }
  // Switches Keep on Top; a visible window stays where it is and visible.
  void SetKeepOnTop(bool on);
  // The checkable "&Keep on Top" item, for the window's own menu.
  QAction *KeepOnTopAction() const { return m_keepOnTopAction; }
  // Adds the usual "&File" menu ("&Close", "&Keep on Top") to a menu bar or
  // menu the window owns, and returns it.
  QMenu *AddFileMenu(QWidget *menuBarOrMenu);

  // The program is ending (File > Exit or the main window's close box):
  // closes a visible window so it stores its placement. Windows that must
  // write their data at the end do it here, where failures can be shown.
  virtual void ProgramClosing();

  // Runs a handler of the window, sending an error it throws to the program's
  // error handler (the status line) instead of out of the event.
  static void Guarded(const std::function<void()> &f);

protected:
  // Hooks for the window's own preferences: read after the placement is
  // restored, written before the bag is saved. A malformed preference is
  // skipped by the caller: each hook runs guarded.
  virtual void LoadPreferences() {}
  virtual void SavePreferences() {}

  void showEvent(QShowEvent *e) override;
  void hideEvent(QHideEvent *e) override;

private:
  void restore();
  void store();
  Qt::WindowFlags flagsFor(bool onTop) const;

  TQvHost &m_host;
  QAction *m_keepOnTopAction;
  bool m_keepOnTop = false;
  bool m_restored = false;
  bool m_switching = false;
};
