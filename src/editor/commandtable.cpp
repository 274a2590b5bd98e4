#include "commandtable.h"

#include "savefile.h"
#include "textcodec.h"

#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>

namespace {

const char *const kCommandNames[] = {
    "ccNone", "ccBack", "ccBotOfPage", "ccBotRightCell", "ccCompleteDate", "ccCompleteTime", "ccCopy",
    "ccCtrlChar", "ccCut", "ccDec", "ccDel", "ccDelBol", "ccDelEol", "ccDelLine", "ccDelWord", "ccDown",
    "ccEnd", "ccExtendDown", "ccExtendEnd", "ccExtendHome", "ccExtendLeft", "ccExtendPgDn", "ccExtendPgUp",
    "ccExtendRight", "ccExtendUp", "ccExtBotOfPage", "ccExtFirstPage", "ccExtLastPage", "ccExtTopOfPage",
    "ccExtWordLeft", "ccExtWordRight", "ccFirstPage", "ccGotoMarker0", "ccGotoMarker1", "ccGotoMarker2",
    "ccGotoMarker3", "ccGotoMarker4", "ccGotoMarker5", "ccGotoMarker6", "ccGotoMarker7", "ccGotoMarker8",
    "ccGotoMarker9", "ccHome", "ccInc", "ccIns", "ccLastPage", "ccLeft", "ccNewLine", "ccNextPage",
    "ccPageLeft", "ccPageRight", "ccPaste", "ccPrevPage", "ccRedo", "ccRestore", "ccRight", "ccScrollDown",
    "ccScrollUp", "ccSetMarker0", "ccSetMarker1", "ccSetMarker2", "ccSetMarker3", "ccSetMarker4",
    "ccSetMarker5", "ccSetMarker6", "ccSetMarker7", "ccSetMarker8", "ccSetMarker9", "ccTab", "ccTableEdit",
    "ccTopLeftCell", "ccTopOfPage", "ccUndo", "ccUp", "ccWordLeft", "ccWordRight",
};
static_assert(std::size(kCommandNames) == ccLastNamed + 1);

TQvCommandEntry key1(quint8 key, quint8 shift, quint16 cmd) { return {key, shift, 0, 0, cmd}; }
TQvCommandEntry key2(quint8 key, quint8 shift, quint8 second, quint16 cmd) {
  return {key, shift, second, ssNoneOrCtrl, cmd};
}
constexpr quint8 ssCtrlShift = ssCtrl | ssShift;

QList<TQvCommandEntry> buildDefault() {
  QList<TQvCommandEntry> t = {
      key1(vkLeft, ssNone, ccLeft),
      key1(vkRight, ssNone, ccRight),
      key1(vkLeft, ssCtrl, ccWordLeft),
      key1(vkRight, ssCtrl, ccWordRight),
      key1(vkHome, ssNone, ccHome),
      key1(vkEnd, ssNone, ccEnd),
      key1(vkDelete, ssNone, ccDel),
      key1(vkBack, ssNone, ccBack),
      key1(vkBack, ssShift, ccBack),
      key1(vkPageUp, ssCtrl, ccTopOfPage),
      key1(vkPageDown, ssCtrl, ccBotOfPage),
      key1(vkInsert, ssNone, ccIns),
      key1('Z', ssCtrl, ccUndo),
      key1(vkBack, ssAlt, ccRestore),
      key1(vkUp, ssNone, ccUp),
      key1(vkDown, ssNone, ccDown),
      key1(vkReturn, ssCtrl, ccNewLine),
      key1(vkLeft, ssShift, ccExtendLeft),
      key1(vkRight, ssShift, ccExtendRight),
      key1(vkHome, ssShift, ccExtendHome),
      key1(vkEnd, ssShift, ccExtendEnd),
      key1(vkLeft, ssCtrlShift, ccExtWordLeft),
      key1(vkRight, ssCtrlShift, ccExtWordRight),
      key1(vkPageUp, ssShift, ccExtendPgUp),
      key1(vkPageDown, ssShift, ccExtendPgDn),
      key1(vkUp, ssShift, ccExtendUp),
      key1(vkDown, ssShift, ccExtendDown),
      key1(vkHome, ssCtrlShift, ccExtFirstPage),
      key1(vkEnd, ssCtrlShift, ccExtLastPage),
      key1(vkPageUp, ssCtrlShift, ccExtTopOfPage),
      key1(vkPageDown, ssCtrlShift, ccExtBotOfPage),
      key1(vkDelete, ssShift, ccCut),
      key1('X', ssCtrl, ccCut),
      key1(vkInsert, ssCtrl, ccCopy),
      key1('C', ssCtrl, ccCopy),
      key1(vkInsert, ssShift, ccPaste),
      key1('V', ssCtrl, ccPaste),
      key1(vkPageUp, ssNone, ccPrevPage),
      key1(vkPageDown, ssNone, ccNextPage),
      key1(vkHome, ssCtrl, ccFirstPage),
      key1(vkEnd, ssCtrl, ccLastPage),
      key1(vkTab, ssNone, ccTab),
      key1(vkTab, ssCtrl, ccTab),
      key1('Z', ssCtrlShift, ccRedo),
  };
  for (int d = 0; d <= 9; ++d)
    t.append(key1(quint8('0' + d), ssCtrl, quint16(ccGotoMarker0 + d)));
  for (int d = 0; d <= 9; ++d)
    t.append(key1(quint8('0' + d), ssCtrlShift, quint16(ccSetMarker0 + d)));
  return t;
}

QList<TQvCommandEntry> buildWordStar() {
  QList<TQvCommandEntry> t = {
      key1('S', ssCtrl, ccLeft),
      key1('D', ssCtrl, ccRight),
      key1('E', ssCtrl, ccUp),
      key1('X', ssCtrl, ccDown),
      key1('R', ssCtrl, ccPrevPage),
      key1('C', ssCtrl, ccNextPage),
      key1('W', ssCtrl, ccScrollUp),
      key1('Z', ssCtrl, ccScrollDown),
      key1('A', ssCtrl, ccWordLeft),
      key1('F', ssCtrl, ccWordRight),
      key2('Q', ssCtrl, 'S', ccHome),
      key2('Q', ssCtrl, 'D', ccEnd),
      key1('G', ssCtrl, ccDel),
      key1('H', ssCtrl, ccBack),
      key1('Y', ssCtrl, ccDelLine),
      key2('Q', ssCtrl, 'Y', ccDelEol),
      key1('V', ssCtrl, ccIns),
      key1('T', ssCtrl, ccDelWord),
      key1('P', ssCtrl, ccCtrlChar),
      key2('Q', ssCtrl, 'L', ccRestore),
  };
  for (int d = 0; d <= 9; ++d)
    t.append(key2('Q', ssCtrl, quint8('0' + d), quint16(ccGotoMarker0 + d)));
  for (int d = 0; d <= 9; ++d)
    t.append(key2('K', ssCtrl, quint8('0' + d), quint16(ccSetMarker0 + d)));
  return t;
}

QList<TQvCommandEntry> buildGrid() {
  return {
      key1(vkLeft, ssNone, ccLeft),
      key1(vkRight, ssNone, ccRight),
      key1(vkLeft, ssCtrl, ccPageLeft),
      key1(vkRight, ssCtrl, ccPageRight),
      key1(vkHome, ssNone, ccHome),
      key1(vkEnd, ssNone, ccEnd),
      key1(vkDelete, ssNone, ccDel),
      key1(vkBack, ssNone, ccBack),
      key1(vkPageDown, ssCtrl, ccBotOfPage),
      key1(vkPageUp, ssCtrl, ccTopOfPage),
      key1(vkInsert, ssNone, ccIns),
      key1('Z', ssCtrl, ccRestore),
      key1(vkUp, ssNone, ccUp),
      key1(vkDown, ssNone, ccDown),
      key1(vkLeft, ssShift, ccExtendLeft),
      key1(vkRight, ssShift, ccExtendRight),
      key1(vkHome, ssShift, ccExtendHome),
      key1(vkEnd, ssShift, ccExtendEnd),
      key1(vkLeft, ssCtrlShift, ccExtWordLeft),
      key1(vkRight, ssCtrlShift, ccExtWordRight),
      key1(vkPageUp, ssShift, ccExtendPgUp),
      key1(vkPageDown, ssShift, ccExtendPgDn),
      key1(vkUp, ssShift, ccExtendUp),
      key1(vkDown, ssShift, ccExtendDown),
      key1(vkHome, ssCtrlShift, ccExtFirstPage),
      key1(vkEnd, ssCtrlShift, ccExtLastPage),
      key1(vkPageUp, ssCtrlShift, ccExtTopOfPage),
      key1(vkPageDown, ssCtrlShift, ccExtBotOfPage),
      key1('X', ssCtrl, ccCut),
      key1('C', ssCtrl, ccCopy),
      key1('V', ssCtrl, ccPaste),
      key1(vkPageUp, ssNone, ccPrevPage),
      key1(vkHome, ssCtrl, ccFirstPage),
      key1(vkPageDown, ssNone, ccNextPage),
      key1(vkEnd, ssCtrl, ccLastPage),
      key1(vkUp, ssCtrl, ccTopLeftCell),
      key1(vkDown, ssCtrl, ccBotRightCell),
      key1(quint8(vkF1 + 1), ssNone, ccTableEdit),
  };
}

bool isModifierKey(quint8 key) {
  return key == vkShift || key == vkControl || key == vkAlt || key == vkCapsLock || key == vkNumLock ||
         key == vkScrollLock;
}

} // namespace

QString QvCommandName(int code) {
  if (code >= 0 && code <= ccLastNamed)
    return QString::fromLatin1(kCommandNames[code]);
  if (code >= ccUserFirst)
    return QStringLiteral("ccUser%1").arg(code - ccUserFirst);
  return QString();
}

TQvCommandEntry TQvCommandEntry::FromSequence(qint32 sequence, quint16 cmd) {
  const quint32 s = quint32(sequence);
  return {quint8(s), quint8(s >> 8), quint8(s >> 16), quint8(s >> 24), cmd};
}

int TQvCommandTable::IndexOfSequence(qint32 sequence) const {
  for (int i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].Sequence() == sequence)
      return i;
  return -1;
}

const QList<TQvCommandEntry> &QvDefaultCommands() {
  static const QList<TQvCommandEntry> t = buildDefault();
  return t;
}
const QList<TQvCommandEntry> &QvWordStarCommands() {
  static const QList<TQvCommandEntry> t = buildWordStar();
  return t;
}
const QList<TQvCommandEntry> &QvGridCommands() {
  static const QList<TQvCommandEntry> t = buildGrid();
  return t;
}

const QList<TQvCommandEntry> *QvBuiltInCommands(const QString &name) {
  if (name == QLatin1String("Default"))
    return &QvDefaultCommands();
  if (name == QLatin1String("WordStar"))
    return &QvWordStarCommands();
  if (name == QLatin1String("Grid"))
    return &QvGridCommands();
  return nullptr;
}

// ---- processor -------------------------------------------------------------

TQvCommandProcessor::TQvCommandProcessor() {
  const struct {
    const char *name;
    bool active;
  } builtIns[] = {{"Default", true}, {"WordStar", false}, {"Grid", false}};
  for (const auto &b : builtIns) {
    TQvCommandTable *t = CreateTable(QString::fromLatin1(b.name), b.active);
    t->Commands() = *QvBuiltInCommands(t->TableName());
  }
  m_state = Idle;
}

TQvCommandProcessor::~TQvCommandProcessor() = default;

TQvCommandTable *TQvCommandProcessor::Table(int index) const {
  if (index < 0 || index >= TableCount())
    throw ETableNotFound();
  return m_tables[size_t(index)].get();
}

TQvCommandTable *TQvCommandProcessor::FindTable(const QString &name) const {
  for (const auto &t : m_tables)
    if (t->TableName().compare(name, Qt::CaseInsensitive) == 0)
      return t.get();
  return nullptr;
}

TQvCommandTable *TQvCommandProcessor::AddTable(std::unique_ptr<TQvCommandTable> table) {
  const QString name = table->TableName();
  QString base = name;
  while (base.size() >= 2 && base.back().isDigit())
    base.chop(1);
  // Number the base when it is taken. When the base is free the name stays
  // as it is, unless that exact name is taken ("Grid2" added twice without a
  // "Grid"): then it is numbered too, so names stay unique.
  if (FindTable(base) || FindTable(name)) {
    int n = 1;
    while (FindTable(base + QString::number(n)))
      ++n;
    table->SetTableName(base + QString::number(n));
  }
  m_tables.push_back(std::move(table));
  return m_tables.back().get();
}

TQvCommandTable *TQvCommandProcessor::CreateTable(const QString &name, bool active) {
  return AddTable(std::make_unique<TQvCommandTable>(name, active));
}

void TQvCommandProcessor::Clear() {
  m_tables.clear();
  m_state = Idle;
}

void TQvCommandProcessor::AddCommand(const QString &tableName, const TQvCommandEntry &entry) {
  TQvCommandTable *t = FindTable(tableName);
  if (!t)
    throw ETableNotFound();
  if (t->IndexOfSequence(entry.Sequence()) >= 0)
    throw EDuplicateCommand();
  t->Append(entry);
}

quint16 TQvCommandProcessor::TranslateInTable(const TQvCommandTable &table, quint8 key, quint8 shift) {
  for (const TQvCommandEntry &e : table.Commands()) {
    if (m_state == WaitingSecondKey) {
      if (e.Key1 != m_firstKey || e.Shift1 != m_firstShift || e.Key2 == 0 || e.Key2 != key)
        continue;
      if (e.Shift2 != shift && !(e.Shift2 == ssNoneOrCtrl && (shift == ssNone || shift == ssCtrl)))
        continue;
      if (e.Cmd != ccNone)
        m_state = e.Cmd == ccCtrlChar ? PassThrough : Idle;
      return e.Cmd;
    }
    if (e.Key1 != key || e.Shift1 != shift)
      continue;
    if (e.Key2 != 0) {
      m_firstKey = key;
      m_firstShift = shift;
      m_state = WaitingSecondKey;
      return ccPartial;
    }
    if (e.Cmd == ccCtrlChar)
      m_state = PassThrough;
    return e.Cmd;
  }
  return ccNone;
}

quint16 TQvCommandProcessor::Translate(int key, quint8 shift) {
  const quint8 k = quint8(key);
  if (isModifierKey(k))
    return m_state == WaitingSecondKey ? ccPartial : ccNotFound;
  if (m_state == PassThrough) {
    m_state = Idle;
    return ccNotFound;
  }
  const State before = m_state;
  for (const auto &t : m_tables) {
    if (!t->IsActive())
      continue;
    if (quint16 answer = TranslateInTable(*t, k, shift))
      return answer;
  }
  m_state = Idle;
  return before == WaitingSecondKey ? ccSeqFailed : ccNotFound;
}

quint16 TQvCommandProcessor::Translate(const QKeyEvent &event) {
  const TQvKey k = QvMapKeyEvent(event);
  return Translate(k.Key, k.Shift);
}

// ---- text files ------------------------------------------------------------

TQvCommandTable *TQvCommandProcessor::LoadTable(const QString &fileName) {
  qv::DecodedLines text;
  try {
    text = qv::decodeLines(qv::readFileBytes(fileName));
  } catch (const qv::EFileError &e) {
    throw EInOutError(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, e.reason()));
  }
  const QStringList &lines = text.lines;
  auto bad = [&](int lineNo) {
    return ECmdProcessorError(QStringLiteral("Invalid command table file \"%1\" (line %2)").arg(fileName).arg(lineNo));
  };
  if (lines.isEmpty())
    throw bad(1);

  auto table = std::make_unique<TQvCommandTable>(lines.first());
  for (int i = 1; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty())
      continue;
    const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
    if (fields.size() != 5)
      throw bad(i + 1);
    int v[5];
    for (int j = 0; j < 5; ++j) {
      bool ok = false;
      v[j] = fields[j].toInt(&ok);
      const int limit = j == 4 ? 0xFFFF : 0xFF;
      if (!ok || v[j] < 0 || v[j] > limit)
        throw bad(i + 1);
    }
    table->Append({quint8(v[0]), quint8(v[1]), quint8(v[2]), quint8(v[3]), quint16(v[4])});
  }
  return AddTable(std::move(table));
}

void TQvCommandProcessor::SaveTable(const QString &tableName, const QString &fileName) const {
  const TQvCommandTable *t = FindTable(tableName);
  if (!t)
    throw ETableNotFound();
  // The name is one line of UTF-8: a line break in it would end it early, and
  // a leading U+FEFF would read back as a byte-order mark, so it gets one.
  QString name = t->TableName();
  name.replace(u'\r', u' ').replace(u'\n', u' ');
  QByteArray out = name.startsWith(QChar(0xFEFF)) ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  out += name.toUtf8() + '\n';
  for (const TQvCommandEntry &e : t->Commands())
    out += QString::asprintf("%4d%4d%4d%4d%6d\n", e.Key1, e.Shift1, e.Key2, e.Shift2, e.Cmd).toLatin1();
  try {
    qv::SaveFile::writeFile(fileName, out);
  } catch (const qv::EFileError &e) {
    throw EInOutError(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, e.reason()));
  }
}

// ---- stored form -----------------------------------------------------------

QList<TQvStoredTable> QvWriteTableList(const TQvCommandProcessor &processor) {
  QList<TQvStoredTable> list;
  for (int i = 0; i < processor.TableCount(); ++i) {
    const TQvCommandTable *t = processor.Table(i);
    TQvStoredTable item{t->TableName(), t->IsActive(), {}};
    if (const QList<TQvCommandEntry> *builtIn = QvBuiltInCommands(t->TableName())) {
      for (const TQvCommandEntry &b : *builtIn)
        if (t->IndexOfSequence(b.Sequence()) < 0)
          item.Pairs.append({b.Sequence(), 0});
      for (const TQvCommandEntry &e : t->Commands())
        if (!builtIn->contains(e))
          item.Pairs.append({e.Sequence(), e.Cmd});
    } else {
      for (const TQvCommandEntry &e : t->Commands())
        item.Pairs.append({e.Sequence(), e.Cmd});
    }
    list.append(item);
  }
  return list;
}

void QvReadTableList(TQvCommandProcessor &processor, const QList<TQvStoredTable> &list) {
  processor.Clear();
  for (const TQvStoredTable &item : list) {
    auto t = std::make_unique<TQvCommandTable>(item.Name, item.Active);
    if (const QList<TQvCommandEntry> *builtIn = QvBuiltInCommands(item.Name)) {
      QList<TQvCommandEntry> &entries = t->Commands();
      entries = *builtIn;
      for (const auto &[sequence, cmd] : item.Pairs) {
        const int i = t->IndexOfSequence(sequence);
        if (i < 0)
          entries.append(TQvCommandEntry::FromSequence(sequence, quint16(cmd)));
        else if (cmd == 0)
          entries.removeAt(i);
        else
          entries[i].Cmd = quint16(cmd);
      }
    } else {
      for (const auto &[sequence, cmd] : item.Pairs)
        t->Append(TQvCommandEntry::FromSequence(sequence, quint16(cmd)));
    }
    processor.AddTable(std::move(t));
  }
}
