/*
 * Builds the modal application-options dialog with three tabs and maps its controls to keys of the
 * registry object from the host's IniControl, in the sections named by the constants below.
 * RegisterOptions creates the dialog once. Each time its command runs, LoadIniSettings refreshes
 * the controls from storage before the dialog runs modally through qv::execModal. OKBtnClick
 * writes every field in one try block and accepts only when no write threw. Cancel rejects without
 * writing, while the tips box writes its own key on each click through ResetTips. User details are
 * read through the host's UserSetting but written to the "Application Header" section.
 */
#include "options.h"

#include "directories.h"
#include "error.h"
#include "host.h"
#include "modal.h"
#include "prompter.h"
#include "registry.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Section names shared by reading and writing. The tips key lives in "Start Options", apart from
// the other misc boxes, which are in "System".
const QString kTags = QStringLiteral("Tags");
const QString kEditor = QStringLiteral("Editor");
const QString kHeader = QStringLiteral("Application Header");
const QString kAppOptions = QStringLiteral("Application Options");
const QString kSystem = QStringLiteral("System");
const QString kStart = QStringLiteral("Start Options");
} // namespace

// The dialog keeps a reference to host, so the host must outlive it.
TfOptions::TfOptions(TQvHost &host) : QDialog(host.MainWidget()), m_host(host) {
  setObjectName(QStringLiteral("fOptions"));
  setWindowTitle(QStringLiteral("Quorvane Application Options"));
  auto *layout = new QVBoxLayout(this);
  tabApp = new QTabWidget(this);
  layout->addWidget(tabApp, 1);

  // Editing
  auto *editing = new QWidget;
  auto *ev = new QVBoxLayout(editing);
  auto *caseBox = new QGroupBox(QStringLiteral(" Insert Tags in "), editing);
  auto *cv = new QVBoxLayout(caseBox);
  // The three buttons share a group box, so they exclude each other. None is checked here;
  // LoadIniSettings checks exactly one of each group.
  optLowerCase = new QRadioButton(QStringLiteral("lower case"), caseBox);
  optUpperCase = new QRadioButton(QStringLiteral("UPPER CASE"), caseBox);
  optPagora = new QRadioButton(QStringLiteral("Let Quorvane Decide"), caseBox);
  cv->addWidget(optLowerCase);
  cv->addWidget(optUpperCase);
  cv->addWidget(optPagora);
  ev->addWidget(caseBox);
  auto *selBox = new QGroupBox(QStringLiteral("'Insert Tag' Behaviour"), editing);
  auto *sv = new QVBoxLayout(selBox);
  optLeaveSel = new QRadioButton(QStringLiteral("Leave text selected after Insert"), selBox);
  optStaySel = new QRadioButton(QStringLiteral("Move cursor to end of inserted text"), selBox);
  sv->addWidget(optLeaveSel);
  sv->addWidget(optStaySel);
  ev->addWidget(selBox);
  auto *edBox = new QGroupBox(QStringLiteral("Editor Behaviour "), editing);
  auto *edl = new QFormLayout(edBox);
  optST = new QCheckBox(QStringLiteral("Use Smart Tabs"), edBox);
  optWW = new QCheckBox(QStringLiteral("Word Wrap"), edBox);
  nTabs = new QSpinBox(edBox);
  // LoadIniSettings clamps the stored value to this same range before showing it.
  nTabs->setRange(1, 99);
  edl->addRow(optST);
  edl->addRow(optWW);
  edl->addRow(QStringLiteral("Tab Width"), nTabs);
  ev->addWidget(edBox);
  ev->addStretch(1);
  tabApp->addTab(editing, QStringLiteral("&Editing"));

  // User Defaults
  auto *user = new QWidget;
  auto *ul = new QFormLayout(user);
  txtUser = new QLineEdit(user);
  txtEMail = new QLineEdit(user);
  txtHP = new QLineEdit(user);
  txtOrg = new QLineEdit(user);
  ul->addRow(QStringLiteral("User Name"), txtUser);
  ul->addRow(QStringLiteral("E-Mail Address"), txtEMail);
  ul->addRow(QStringLiteral("Home Page"), txtHP);
  ul->addRow(QStringLiteral("Company"), txtOrg);
  tabApp->addTab(user, QStringLiteral("&User Defaults"));

  // System Settings
  auto *system = new QWidget;
  auto *syv = new QVBoxLayout(system);
  auto *dirRow = new QFormLayout;
  txtStartup = new QLineEdit(system);
  txtStartup->setToolTip(QStringLiteral("The Default Startup Directory for HTML Documents"));
  dirRow->addRow(QStringLiteral("Default Startup Directory"), txtStartup);
  syv->addLayout(dirRow);
  auto *misc = new QGroupBox(QStringLiteral("Misc Options"), system);
  auto *mv = new QVBoxLayout(misc);
  chkTPL = new QCheckBox(QStringLiteral("Load Template on Start Up"), misc);
  chkBKUP = new QCheckBox(QStringLiteral("Create Backup Files"), misc);
  chkTips = new QCheckBox(QStringLiteral("Show Tips on Start Up"), misc);
  mv->addWidget(chkTPL);
  mv->addWidget(chkBKUP);
  mv->addWidget(chkTips);
  syv->addWidget(misc);
  syv->addStretch(1);
  tabApp->addTab(system, QStringLiteral("&System Settings"));

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKBtn = new QPushButton(QStringLiteral("Save"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  layout->addLayout(buttons);

  // clicked fires only on a user click, not on the setChecked in LoadIniSettings, so opening the
  // dialog writes nothing.
  connect(chkTips, &QCheckBox::clicked, this, [this] { ResetTips(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { m_host.ShowHelp(QStringLiteral("quorvane.html")); });
  resize(460, 360);
}

void TfOptions::LoadIniSettings() {
  m_host.StatusMessage(QStringLiteral("Loading Application Options ..."));
  TQvRegistry &ini = m_host.IniControl();
  // Defaults for missing keys: smart tabs off, word wrap on, template on and backups on.
  optST->setChecked(ini.ReadBool(kEditor, QStringLiteral("Smart Tabs"), false));
  optWW->setChecked(ini.ReadBool(kEditor, QStringLiteral("Word Wrap"), true));
  chkTPL->setChecked(ini.ReadBool(kSystem, QStringLiteral("Open Template"), true));
  chkBKUP->setChecked(ini.ReadBool(kSystem, QStringLiteral("Create Backup"), true));
  // Showing the stored value writes nothing: it would only write the same
  // value back (or fail on a read-only file just by opening the dialog).
  chkTips->setChecked(ini.ReadBool(kStart, QStringLiteral("Tips"), true));
  // For example a stored 0 shows as 1, 150 as 99, and a missing key as 8.
  nTabs->setValue(qBound(1, ini.ReadInteger(kEditor, QStringLiteral("Tab Size"), 8), 99));
  // With no stored directory, the data directory is shown.
  txtStartup->setText(ini.ReadString(kAppOptions, QStringLiteral("Startup Directory"), qv::dataDir()));
  txtUser->setText(m_host.UserSetting(QStringLiteral("User Name")));
  txtHP->setText(m_host.UserSetting(QStringLiteral("Home Page")));
  txtEMail->setText(m_host.UserSetting(QStringLiteral("EMail")));
  txtOrg->setText(m_host.UserSetting(QStringLiteral("Organisation")));
  // Only the first letter counts: "L" or "Lower" selects lower case, "U" upper case. Anything
  // else, including empty or the "W" that OKBtnClick writes, selects the third choice.
  const QString tagCase = ini.ReadString(kTags, QStringLiteral("Case"), QString());
  if (tagCase.startsWith(u'L'))
    optLowerCase->setChecked(true);
  else if (tagCase.startsWith(u'U'))
    optUpperCase->setChecked(true);
  else
    optPagora->setChecked(true);
  // Only an exact "Y" leaves text selected; "y", "N" or a missing key selects moving the cursor.
  if (ini.ReadString(kTags, QStringLiteral("Stay Selected"), QString()) == QLatin1String("Y"))
    optLeaveSel->setChecked(true);
  else
    optStaySel->setChecked(true);
}

void TfOptions::ResetTips() {
  // On failure the box keeps its new state even though nothing was stored.
  try {
    m_host.IniControl().WriteBool(kStart, QStringLiteral("Tips"), chkTips->isChecked());
  } catch (const std::exception &e) {
    qv::prompter().error(this, windowTitle(), qv::errorMessage(e));
  }
}

QString TfOptions::StartupDirectoryFor(const QString &typed) {
  // For example "docs/" becomes "docs" and then an absolute path under the current directory,
  // "~/web/" becomes the home path plus "/web", and "/" stays "/" because of the size check.
  // "~user" is not expanded and is taken as a relative name.
  QString dir = typed;
  if (dir.size() > 1 && dir.endsWith(u'/'))
    dir.chop(1);
  if (dir == QLatin1String("~"))
    dir = QDir::homePath();
  else if (dir.startsWith(QLatin1String("~/")))
    dir = QDir::homePath() + dir.mid(1);
  // An empty entry falls back to the data directory without touching the file system.
  if (dir.isEmpty())
    return qv::dataDir();
  // absoluteFilePath resolves a relative path against the current working directory; cleanPath
  // removes "." and ".." parts and doubled separators.
  dir = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
  return QFileInfo(dir).isDir() ? dir : qv::dataDir();
}

void TfOptions::OKBtnClick() {
  QString typed = txtStartup->text();
  // The field shows the trimmed text as typed, not the resolved path that is stored.
  if (typed.size() > 1 && typed.endsWith(u'/')) {
    typed.chop(1);
    txtStartup->setText(typed);
  }
  TQvRegistry &ini = m_host.IniControl();
  try {
    ini.WriteString(kAppOptions, QStringLiteral("Startup Directory"), StartupDirectoryFor(typed));
    ini.WriteString(kTags, QStringLiteral("Case"),
                    optLowerCase->isChecked()   ? QStringLiteral("L")
                    : optUpperCase->isChecked() ? QStringLiteral("U")
                                                : QStringLiteral("W"));
    ini.WriteString(kTags, QStringLiteral("Stay Selected"),
                    optLeaveSel->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    ini.WriteString(kHeader, QStringLiteral("User Name"), txtUser->text());
    // Announced right after the name is written, so if a later write throws, the new name is
    // already stored and passed on.
    m_host.SettingsChanged(); // the main window's copy of the user name
    ini.WriteString(kHeader, QStringLiteral("Home Page"), txtHP->text());
    ini.WriteString(kHeader, QStringLiteral("Organisation"), txtOrg->text());
    ini.WriteString(kHeader, QStringLiteral("Email"), txtEMail->text());
    ini.WriteBool(kEditor, QStringLiteral("Word Wrap"), optWW->isChecked());
    ini.WriteBool(kEditor, QStringLiteral("Smart Tabs"), optST->isChecked());
    ini.WriteBool(kSystem, QStringLiteral("Open Template"), chkTPL->isChecked());
    ini.WriteBool(kSystem, QStringLiteral("Create Backup"), chkBKUP->isChecked());
    ini.WriteInteger(kEditor, QStringLiteral("Tab Size"), nTabs->value());
  } catch (const std::exception &e) {
    qv::prompter().error(this, windowTitle(), qv::errorMessage(e));
    return;
  }
  accept();
}

void RegisterOptions(TQvHost &host) {
  auto *w = new TfOptions(host);
  // host is captured by reference, so it must outlive the binding. Reloading on every run discards
  // edits from a cancelled session.
  host.Bind(QStringLiteral("ApplicationOptions1"), [w, &host] {
    w->LoadIniSettings();
    qv::execModal(w);
    // Resets the status line once the modal run returns, whether it was saved or cancelled.
    host.StatusMessage(QStringLiteral("Ready ..."));
  });
}
