// The configuration dialog TDictSetupDialog ("Dictionary Setup"): the main
// and user dictionary lists, the user dictionary that receives added words,
// the six switches and the resets of the check run's lists.
#pragma once
#include "configuration.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class TSpellEngine;

class TDictSetupDialog : public QDialog {
  Q_OBJECT
public:
  // `engine` (may be null) has the lists the reset buttons empty; `help`
  // shows the help page.
  TDictSetupDialog(QWidget *parent, const TConfiguration &config, const QString &dataDir, TSpellEngine *engine,
                   std::function<void()> help);

  // The configuration as the dialog shows it.
  TConfiguration Result() const;
  bool Changed() const { return !(Result() == m_original); }

  QTabWidget *Pages;
  QListWidget *lstMain;
  QPushButton *btnMainAdd, *btnMainRemove, *btnMainUp, *btnMainDown;
  QListWidget *lstUser;
  QPushButton *btnUserAdd, *btnUserRemove, *btnUserNew, *btnUserUp, *btnUserDown;
  QComboBox *cboAddTo;
  QCheckBox *chkUpcase, *chkNumbers, *chkAutoSuggest, *chkPrimaryOnly, *chkRecheck, *chkRepeated;
  QPushButton *btnResetIgnoreAll, *btnResetChangeAll;
  QPushButton *btnOK, *btnCancel, *btnHelp;

  void done(int r) override;

private:
  void addMainFiles();
  void addUserFiles();
  void newUserFile();
  void move(QListWidget *list, int delta);
  void removeSelected(QListWidget *list);
  void mainItemChanged(QListWidgetItem *item);
  void addEntry(QListWidget *list, const TDictEntry &e);
  void refillAddTo(int select);

  TConfiguration m_original;
  QString m_dir;
  TSpellEngine *m_engine;
  bool m_filling = false;
};
