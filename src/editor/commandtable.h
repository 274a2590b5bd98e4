// Command tables: named lists of key bindings, and the processor that
// translates key presses into editor command codes through its active tables.
#pragma once
#include "keymap.h"
#include "editorerrors.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

class QKeyEvent;

// Editor command codes.
enum : quint16 {
  ccNone = 0,
  ccBack, ccBotOfPage, ccBotRightCell, ccCompleteDate, ccCompleteTime, ccCopy,
  ccCtrlChar, ccCut, ccDec, ccDel, ccDelBol, ccDelEol, ccDelLine, ccDelWord,
  ccDown, ccEnd, ccExtendDown, ccExtendEnd, ccExtendHome, ccExtendLeft,
  ccExtendPgDn, ccExtendPgUp, ccExtendRight, ccExtendUp, ccExtBotOfPage,
  ccExtFirstPage, ccExtLastPage, ccExtTopOfPage, ccExtWordLeft, ccExtWordRight,
  ccFirstPage,
  ccGotoMarker0, ccGotoMarker1, ccGotoMarker2, ccGotoMarker3, ccGotoMarker4,
  ccGotoMarker5, ccGotoMarker6, ccGotoMarker7, ccGotoMarker8, ccGotoMarker9,
  ccHome, ccInc, ccIns, ccLastPage, ccLeft, ccNewLine, ccNextPage, ccPageLeft,
  ccPageRight, ccPaste, ccPrevPage, ccRedo, ccRestore, ccRight, ccScrollDown,
  ccScrollUp,
  ccSetMarker0, ccSetMarker1, ccSetMarker2, ccSetMarker3, ccSetMarker4,
  ccSetMarker5, ccSetMarker6, ccSetMarker7, ccSetMarker8, ccSetMarker9,
  ccTab, ccTableEdit, ccTopLeftCell, ccTopOfPage, ccUndo, ccUp, ccWordLeft,
  ccWordRight, // 75
  ccLastNamed = ccWordRight,

  ccChar = 249,      // the editor's code for a typed character
  ccNotFound = 252,  // no command for this key
  ccSeqFailed = 254, // the second key did not complete a two-key sequence
  ccPartial = 255,   // the key began a two-key sequence; the next key completes it
  ccUserFirst = 256, // codes from here on are user commands
};

// The name of a command code ("ccLeft", "ccUser0" for 256, ...); an empty
// string for codes without a name.
QString QvCommandName(int code);

// One key binding: first key and shift state, an optional second key and
// shift state (key 0 = single-key command), and the command.
struct TQvCommandEntry {
  quint8 Key1 = 0;
  quint8 Shift1 = 0;
  quint8 Key2 = 0;
  quint8 Shift2 = 0;
  quint16 Cmd = ccNone;

  // The four key bytes read as one little-endian 32-bit integer.
  qint32 Sequence() const {
    return qint32(quint32(Key1) | quint32(Shift1) << 8 | quint32(Key2) << 16 | quint32(Shift2) << 24);
  }
  static TQvCommandEntry FromSequence(qint32 sequence, quint16 cmd);
  friend bool operator==(const TQvCommandEntry &, const TQvCommandEntry &) = default;
};

class ECmdProcessorError : public EQvException {
public:
  using EQvException::EQvException;
};

class ETableNotFound : public ECmdProcessorError {
public:
  ETableNotFound()
      : ECmdProcessorError(QStringLiteral("Command table not found or command table index out of range")) {}
};

class EDuplicateCommand : public ECmdProcessorError {
public:
  EDuplicateCommand()
      : ECmdProcessorError(QStringLiteral("Duplicate command found while adding a new command to the table")) {}
};

class TQvCommandTable {
public:
  explicit TQvCommandTable(const QString &name = QStringLiteral("(Unknown)"), bool active = false)
      : m_name(name), m_active(active) {}

  const QString &TableName() const { return m_name; }
  void SetTableName(const QString &name) { m_name = name; }
  bool IsActive() const { return m_active; }
  void SetActive(bool active) { m_active = active; }

  const QList<TQvCommandEntry> &Commands() const { return m_entries; }
  QList<TQvCommandEntry> &Commands() { return m_entries; }
  int Count() const { return int(m_entries.size()); }
  // Index of the entry with this key sequence, or -1.
  int IndexOfSequence(qint32 sequence) const;
  // Appends without checking for duplicates.
  void Append(const TQvCommandEntry &entry) { m_entries.append(entry); }

private:
  QString m_name;
  bool m_active;
  QList<TQvCommandEntry> m_entries;
};

// The built-in tables by name ('Default', 'WordStar', 'Grid'); nullptr for
// other names (the comparison is exact).
const QList<TQvCommandEntry> *QvBuiltInCommands(const QString &name);
const QList<TQvCommandEntry> &QvDefaultCommands();
const QList<TQvCommandEntry> &QvWordStarCommands();
const QList<TQvCommandEntry> &QvGridCommands();

class TQvCommandProcessor {
public:
  enum State { Idle = 0, WaitingSecondKey = 1, PassThrough = 2 };

  // Holds 'Default' (active), 'WordStar' and 'Grid' (inactive).
  TQvCommandProcessor();
  ~TQvCommandProcessor();
  TQvCommandProcessor(const TQvCommandProcessor &) = delete;
  TQvCommandProcessor &operator=(const TQvCommandProcessor &) = delete;

  int TableCount() const { return int(m_tables.size()); }
  // The table at an index; ETableNotFound when out of range.
  TQvCommandTable *Table(int index) const;
  // Case-insensitive; the first match or nullptr.
  TQvCommandTable *FindTable(const QString &name) const;

  // Appends the table, first numbering its name when another table has it.
  TQvCommandTable *AddTable(std::unique_ptr<TQvCommandTable> table);
  TQvCommandTable *CreateTable(const QString &name, bool active);
  // Removes every table.
  void Clear();
  // ETableNotFound for an unknown table, EDuplicateCommand when the table
  // already binds the entry's key sequence.
  void AddCommand(const QString &tableName, const TQvCommandEntry &entry);

  // Translates one key press into a command code or one of ccNotFound,
  // ccSeqFailed, ccPartial. `key` is taken as one byte.
  quint16 Translate(int key, quint8 shift);
  quint16 Translate(const QKeyEvent &event);
  State TranslateState() const { return m_state; }
  void ResetState() { m_state = Idle; }

  // Text form: the name line, then per entry the five numbers right-aligned
  // in fields of 4, 4, 4, 4 and 6 characters. LoadTable adds the table
  // (inactive) as AddTable does and returns it; EInOutError when the file
  // cannot be read, ECmdProcessorError for a line that is not five numbers in
  // range.
  TQvCommandTable *LoadTable(const QString &fileName);
  void SaveTable(const QString &tableName, const QString &fileName) const;

private:
  // The answer of one table, 0 when it has none.
  quint16 TranslateInTable(const TQvCommandTable &table, quint8 key, quint8 shift);

  std::vector<std::unique_ptr<TQvCommandTable>> m_tables;
  State m_state = Idle;
  quint8 m_firstKey = 0;
  quint8 m_firstShift = 0;
};

// The stored form of a processor's tables, one item per table. For the
// built-in names the pairs are differences from the built-in table.
struct TQvStoredTable {
  QString Name;
  bool Active = false;
  QList<QPair<qint32, int>> Pairs; // (key sequence, command)
  friend bool operator==(const TQvStoredTable &, const TQvStoredTable &) = default;
};

QList<TQvStoredTable> QvWriteTableList(const TQvCommandProcessor &processor);
// Replaces the processor's tables with the stored ones; the pairs are applied
// without checks.
void QvReadTableList(TQvCommandProcessor &processor, const QList<TQvStoredTable> &list);
