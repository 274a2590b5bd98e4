// Every message box, confirmation, input box and file dialog of the program
// goes through the current prompter. The real one shows Qt dialogs; tests
// install a scripted one (see tests/common) that answers and records prompts.
#pragma once
#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace qv {

class Prompter {
public:
  virtual ~Prompter() = default;

  // A message box with the given buttons; returns the button pressed.
  virtual QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                              const QString &text, QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) = 0;
  // An input box; false when cancelled.
  virtual bool input(QWidget *parent, const QString &title, const QString &label, QString &value) = 0;
  // File dialogs; an empty result (or list) means cancelled. `filter` uses
  // Qt's "desc (pattern);;desc (pattern)" form.
  virtual QStringList openFiles(QWidget *parent, const QString &title, const QString &dir, const QString &filter,
                                bool multiple) = 0;
  virtual QString saveFile(QWidget *parent, const QString &title, const QString &path, const QString &filter) = 0;
  // A folder; empty when cancelled.
  virtual QString folder(QWidget *parent, const QString &title, const QString &dir) = 0;
  // A colour dialog starting at `initial`; false when cancelled.
  virtual bool color(QWidget *parent, const QString &title, QColor &value) = 0;
  // A font dialog starting at `value` (fixed-pitch fonts only when asked); false when cancelled.
  virtual bool font(QWidget *parent, const QString &title, QFont &value, bool fixedPitchOnly) = 0;

  // Conveniences over message().
  void info(QWidget *parent, const QString &title, const QString &text);
  void error(QWidget *parent, const QString &title, const QString &text);
  QMessageBox::StandardButton ask(QWidget *parent, const QString &title, const QString &text,
                                  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
};

// Shows real Qt dialogs.
class QtPrompter : public Prompter {
public:
  QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                      const QString &text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override;
  bool input(QWidget *parent, const QString &title, const QString &label, QString &value) override;
  QStringList openFiles(QWidget *parent, const QString &title, const QString &dir, const QString &filter,
                        bool multiple) override;
  QString saveFile(QWidget *parent, const QString &title, const QString &path, const QString &filter) override;
  QString folder(QWidget *parent, const QString &title, const QString &dir) override;
  bool color(QWidget *parent, const QString &title, QColor &value) override;
  bool font(QWidget *parent, const QString &title, QFont &value, bool fixedPitchOnly) override;
};

// The prompter in use (a QtPrompter unless one was installed).
Prompter &prompter();
// Installs `p` (not owned) as the prompter; nullptr restores the real one.
void setPrompter(Prompter *p);

} // namespace qv
