/*
 * Reads and writes settings through one of two back ends chosen by OpenStore. The INI back end
 * finds the file named by IniName in the settings directory again on every call. The registry back
 * end is a per-company-and-app INI file reached through m_ini. Every setter closes the store, so
 * OpenStore must follow any change. While closed, reads give the default and writes raise
 * ESettingsError. The registry back end rejects names or values over 255 characters and ignores
 * write failures, while INI writes report them.
 */
#include "registry.h"

#include "savefile.h"

#include "directories.h"

#include <QFileInfo>
#include <QSysInfo>

namespace {

// Longest section, key or value the registry back end accepts; anything longer reads as the
// default and is never written.
constexpr int kRegMaxLength = 255;

bool regNameOk(const QString &section, const QString &key) {
  return section.size() <= kRegMaxLength && key.size() <= kRegMaxLength;
}

// The file holding the registry back end of "<Company>\<App>".
QString registryFileName(const QString &company, const QString &app) {
  // Replacing '/', '\\' and control characters keeps the name one file name, e.g. "A/B" and "App"
  // give "A_B - App.ini".
  QString name = company + QStringLiteral(" - ") + app + QStringLiteral(".ini");
  for (QChar &c : name)
    if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
      c = u'_';
  return name;
}

} // namespace

TQvRegistry::TQvRegistry(QObject *parent) : QObject(parent) {}

TQvRegistry::~TQvRegistry() { CloseStore(); }

void TQvRegistry::SetApp(const QString &app) {
  CloseStore();
  m_app = app;
}

void TQvRegistry::SetCompany(const QString &company) {
  CloseStore();
  m_company = company;
}

void TQvRegistry::SetIniName(const QString &iniName) {
  CloseStore();
  m_iniName = iniName;
}

void TQvRegistry::SetPreference(TRegPreference preference) {
  CloseStore();
  m_preference = preference;
}

void TQvRegistry::PlatformVersion(int &major, int &minor) const {
  major = minor = 0;
  // A kernel version "5.15.0-91" gives major 5 and minor 15; text after the minor's leading digits
  // is dropped, and non-numeric parts give 0.
  const QStringList parts = QSysInfo::kernelVersion().split(u'.');
  if (!parts.isEmpty())
    major = parts[0].toInt();
  if (parts.size() > 1) {
    QString m = parts[1];
    qsizetype n = 0;
    while (n < m.size() && m[n].isDigit())
      ++n;
    minor = m.left(n).toInt();
  }
}

void TQvRegistry::OpenStore() {
  CloseStore();
  // Any empty name leaves the store closed, as CloseStore left it.
  if (m_app.isEmpty() || m_company.isEmpty() || m_iniName.isEmpty())
    return;
  BackEnd kind = m_preference == rpRegistry ? beRegistry : beIni;
  if (m_preference == rpAuto) {
    int major = 0, minor = 0;
    PlatformVersion(major, minor);
    // Automatic choice: kernel 3.21 or 4.0 gives the registry back end, 3.20 the INI one.
    kind = (major > 3 || (major == 3 && minor > 20)) ? beRegistry : beIni;
  }
  if (kind == beIni) {
    // The file is found again by name on every access, so a file created
    // later with a different letter case is still the one used.
    m_ini = qv::IniFile();
  } else {
    m_ini = qv::IniFile::inConfigDir(registryFileName(m_company, m_app));
    // Opening the key creates it when missing; an unusable location leaves
    // the store without a handle.
    const QFileInfo fi(m_ini.path());
    // The handle counts as open only for a regular file, or for one just created empty; a
    // directory at that path leaves it closed.
    m_regOpen = fi.isFile();
    if (!fi.exists()) {
      try {
        qv::SaveFile::writeFile(m_ini.path(), QByteArrayView());
        m_regOpen = true;
      } catch (const qv::EFileError &) {
        m_regOpen = false;
      }
    }
  }
  m_kind = kind;
}

void TQvRegistry::CloseStore() {
  m_kind = beClosed;
  m_regOpen = false;
  m_ini = qv::IniFile();
}

QString TQvRegistry::StorePath() const {
  switch (m_kind) {
  case beIni:
    return qv::IniFile::inConfigDir(m_iniName).path();
  case beRegistry:
    return m_regOpen ? m_ini.path() : QString();
  default:
    return QString();
  }
}

QString TQvRegistry::ReadString(const QString &section, const QString &key, const QString &def) {
  switch (m_kind) {
  case beIni:
    return qv::IniFile::inConfigDir(m_iniName).readString(section, key, def);
  case beRegistry: {
    if (!m_regOpen || !regNameOk(section, key))
      return def;
    bool found = false;
    const QString v = m_ini.value(section, key, &found);
    // An over-long value yields the default, not a cut value.
    return (found && v.size() <= kRegMaxLength) ? v : def;
  }
  default:
    return def;
  }
}

int TQvRegistry::ParseIniInteger(const QString &text, int def) {
  // Needs at least one digit after "0x"; a bare "0x" goes to StrToInt, fails and gives def.
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    const QStringView digits = QStringView(text).mid(2);
    quint32 v = 0;
    for (QChar c : digits) {
      const int d = (c >= u'0' && c <= u'9')   ? c.unicode() - u'0'
                    : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
                    : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10
                                               : -1;
      // Checked before shifting so a ninth significant digit is refused rather than losing bits.
      if (d < 0 || v > 0x0FFFFFFFu)
        return def; // not hexadecimal, or more than 32 bits
      v = (v << 4) | quint32(d);
    }
    return int(v); // 32 bits: 0xFFFFFFFF is -1
  }
  try {
    return StrToInt(text);
  } catch (const EConversionError &) {
    return def;
  }
}

int TQvRegistry::StrToInt(const QString &text) {
  qsizetype i = 0;
  // One optional sign, then decimal digits only; blanks, "+" alone or out-of-range text like
  // "2147483648" throw.
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
    ++i;
  if (i == text.size())
    throw EConversionError(text);
  for (qsizetype k = i; k < text.size(); ++k)
    if (text[k] < u'0' || text[k] > u'9')
      throw EConversionError(text);
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (!ok)
    throw EConversionError(text);
  return v;
}

int TQvRegistry::ReadInteger(const QString &section, const QString &key, int def) {
  switch (m_kind) {
  case beIni:
    // A missing key reads as "", which fails StrToInt and so gives def.
    return ParseIniInteger(ReadString(section, key, QString()), def);
  case beRegistry: {
    if (!m_regOpen || !regNameOk(section, key))
      return def;
    bool found = false;
    const QString v = m_ini.value(section, key, &found);
    if (!found || v.size() > kRegMaxLength)
      return def;
    // Strict here: text that is not decimal, hexadecimal included, raises EConversionError to the
    // caller.
    return StrToInt(v);
  }
  default:
    return def;
  }
}

bool TQvRegistry::ReadBool(const QString &section, const QString &key, bool def) {
  // Any nonzero number reads as true.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TQvRegistry::WriteString(const QString &section, const QString &key, const QString &value) {
  switch (m_kind) {
  case beIni: {
    qv::IniFile ini = qv::IniFile::inConfigDir(m_iniName);
    ini.writeString(section, key, value);
    return;
  }
  case beRegistry:
    if (!m_regOpen || !regNameOk(section, key))
      return;
    try {
      m_ini.writeString(section, key, value);
    } catch (const ESettingsError &) {
      // registry writes never report failure
    }
    return;
  default:
    // Unlike reads, writing to a closed store is an error.
    throw ESettingsError(QStringLiteral("The settings store is not open"));
  }
}

void TQvRegistry::WriteInteger(const QString &section, const QString &key, int value) {
  // Decimal text, which both read paths parse back.
  WriteString(section, key, QString::number(value));
}

void TQvRegistry::WriteBool(const QString &section, const QString &key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
