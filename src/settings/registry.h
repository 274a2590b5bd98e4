// The application's settings store: section/key/value entries kept either in
// an INI file in the settings directory or in a registry-like store. On this
// platform the registry back end is an INI file of its own in the settings
// directory, named after the key "<Company>\<App>" ("<Company> - <App>.ini"),
// and keeps the registry's limits: a stored value of more than 255 characters
// reads as the default, and section or key names of more than 255 characters
// are neither read nor written.
#pragma once
#include "inifile.h"
#include "settingserrors.h"

#include <QObject>
#include <QString>

enum TRegPreference { rpAuto = 0, rpIni = 1, rpRegistry = 2 };

class TQvRegistry : public QObject {
  Q_OBJECT
public:
  // Back end actually in use.
  enum BackEnd { beClosed = 0, beIni = 1, beRegistry = 2 };

  explicit TQvRegistry(QObject *parent = nullptr);
  ~TQvRegistry() override;

  // Properties. Setting any of them closes the store first; only OpenStore
  // opens it again.
  QString App() const { return m_app; }
  void SetApp(const QString &app);
  QString Company() const { return m_company; }
  void SetCompany(const QString &company);
  QString IniName() const { return m_iniName; }
  void SetIniName(const QString &iniName);
  TRegPreference Preference() const { return m_preference; }
  void SetPreference(TRegPreference preference);

  // Opens the back end; stays closed when App, Company or IniName is empty.
  void OpenStore();
  void CloseStore();

  BackEnd Kind() const { return m_kind; }
  bool IsOpen() const { return m_kind != beClosed; }
  // The full path of the file holding the entries (empty while closed or
  // when the registry back end could not be opened).
  QString StorePath() const;

  // Reads return the default when the entry is missing (and while closed).
  QString ReadString(const QString &section, const QString &key, const QString &def);
  int ReadInteger(const QString &section, const QString &key, int def);
  bool ReadBool(const QString &section, const QString &key, bool def);

  // INI back end: a failed write raises ESettingsError "Unable to write to
  // <path>". Registry back end: failures are ignored. Writing to a closed
  // store raises ESettingsError.
  void WriteString(const QString &section, const QString &key, const QString &value);
  void WriteInteger(const QString &section, const QString &key, int value);
  void WriteBool(const QString &section, const QString &key, bool value);

  // Parses INI integer text: "0x"/"0X" and at least one more character means
  // hexadecimal (32 bits, "0xFFFFFFFF" is -1), otherwise decimal with an
  // optional sign; anything else (or out of range) gives `def`.
  static int ParseIniInteger(const QString &text, int def);
  // Strict decimal integer with optional sign; raises EConversionError.
  static int StrToInt(const QString &text);

protected:
  // The platform version consulted by rpAuto (major, minor).
  virtual void PlatformVersion(int &major, int &minor) const;

private:
  QString m_app, m_company, m_iniName;
  TRegPreference m_preference = rpAuto;
  BackEnd m_kind = beClosed;
  qv::IniFile m_ini;      // bound back end (INI file or registry file)
  bool m_regOpen = false; // registry file could be created/opened
};
