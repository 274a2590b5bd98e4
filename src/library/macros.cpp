#include "macros.h"

#include "busycursor.h"
#include "columnsdelegate.h"
#include "customeditor.h"
#include "directories.h"
#include "host.h"
#include "paralist.h"
#include "prompter.h"
#include "savefile.h"
#include "textfileeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kUserFile = QStringLiteral("user.mcr");
const QString kSystemFile = QStringLiteral("system.mcr");
const QString kTitle = QStringLiteral("Quorvane Macros");

QString withoutBreaks(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  s.replace(u'\r', u' ');
  s.replace(u'\n', u' ');
  return s;
}

// Keeps a field to one line of "user.mcr": a line break becomes a blank;
// the name field also takes upper case only and refuses TAB and "]", which
// would end the name early when the file is read back.
class TMacroFieldValidator : public QValidator {
public:
  TMacroFieldValidator(bool name, QObject *parent) : QValidator(parent), m_name(name) {}
  State validate(QString &input, int &) const override {
    input = withoutBreaks(input);
    if (!m_name)
      return Acceptable;
    if (input.contains(u'\t') || input.contains(u']'))
      return Invalid;
    input = input.toUpper();
    return Acceptable;
  }

private:
  bool m_name;
};

} // namespace

namespace qv {

QStringList BuiltInSystemMacros() {
  return {QStringLiteral("[HURL]\t<A HREF=\"index.html\"></A>"),
          QStringLiteral("[CREDIT]\t<!-- This page was created by Quorvane Pro-->"),
          QStringLiteral("[QUOR]\tQuorvane Pro for Windows")};
}

QString SampleUserMacro() { return QStringLiteral("[ORG]\tThe Hand-Written Web Company"); }

MacroTable::MacroTable(const QStringList &entries) {
  // An entry matches a bracketed text when it starts with it. The text runs
  // to its first "]", so that is the part of the entry to compare.
  for (const QString &entry : entries) {
    const qsizetype close = entry.indexOf(u']');
    if (close < 0)
      continue;
    const QString key = entry.left(close + 1).toCaseFolded();
    if (!m_map.contains(key))
      m_map.insert(key, entry.mid(close + 2)); // after the key and the one TAB
  }
}

bool MacroTable::Find(const QString &key, QString &expansion) const {
  if (m_map.isEmpty())
    return false;
  auto it = m_map.constFind(key.toCaseFolded());
  if (it == m_map.constEnd())
    return false;
  expansion = it.value();
  return true;
}

MacroRun ExpandMacros(TQvCustomEditor *editor, const MacroTable &table,
                      const std::function<void(const QString &)> &onSpan) {
  MacroRun run;
  TParaList &l = editor->List();
  const bool canEdit = !editor->ReadOnly();
  TUndoGroup group(l);
  bool changed = false;
  // The views hear of the changes once, at the end: an editor told of each
  // change looks up its caret's paragraph every time, which would make the
  // run quadratic in the number of paragraphs.
  std::optional<TNotifyPause> pause(std::in_place, l);
  int endPara = 1, endPos = 1; // the caret after the last span
  int p = 1;
  int from = 0; // where the search for "[" goes on in paragraph p
  std::u32string cps, out, expansion32;
  bool done = false;
  while (!done && p <= l.ParaCount()) {
    TParaNode *n = l.Para(p);
    n->codePoints(0, n->len, cps);
    out.clear();
    int firstHit = -1, copied = 0; // the rewritten part starts at firstHit; cps up to copied is in out
    int nextPara = p + 1, nextFrom = 0;
    for (size_t i = size_t(from);;) {
      const size_t open = cps.find(U'[', i);
      if (open == std::u32string::npos)
        break;
      const size_t close = cps.find(U']', open + 1);
      if (close != std::u32string::npos) {
        const QString key = QString::fromUcs4(cps.data() + open, qsizetype(close - open + 1));
        QString exp;
        ++run.spans;
        if (canEdit && table.Find(key, exp)) {
          if (firstHit < 0)
            firstHit = copied = int(open);
          out.append(cps, size_t(copied), open - size_t(copied));
          expansion32 = QvToCodePoints(exp);
          out.append(expansion32);
          copied = int(close + 1);
          ++run.expanded;
          run.last = exp;
          endPara = p;
          endPos = firstHit + int(out.size()) + 1;
        } else {
          run.last = key;
          endPara = p;
          endPos = (firstHit < 0 ? int(close + 1) : firstHit + int(out.size()) + int(close + 1) - copied) + 1;
        }
        if (onSpan)
          onSpan(run.last);
        i = close + 1;
        continue;
      }
      // No "]" in this paragraph: the span, if any, ends in a later one.
      int q = p + 1;
      int j = -1;
      for (TParaNode *m = n->next; m && q <= l.ParaCount(); m = m->next, ++q) {
        for (int k = 0; k < m->len; ++k)
          if (m->at(k) == U']') {
            j = k;
            break;
          }
        if (j >= 0)
          break;
      }
      if (j < 0) {
        done = true; // no "]" after this "[": nothing more can match
        break;
      }
      // A span across lines never matches an entry (entries are one line).
      QString text = QString::fromUcs4(cps.data() + open, qsizetype(cps.size() - open));
      int r = p + 1;
      for (TParaNode *m = n->next; r <= q; m = m->next, ++r)
        text += u'\n' + (r == q ? m->text(0, j + 1) : m->text());
      ++run.spans;
      run.last = text;
      if (onSpan)
        onSpan(run.last);
      endPara = q;
      endPos = j + 2;
      nextPara = q;
      nextFrom = j + 1;
      break;
    }
    if (firstHit >= 0) {
      // Rewrite the paragraph once: the new text from the first to the end
      // of the last replaced span goes in first, so a refused insertion
      // (a size limit) changes nothing; then the old text goes.
      const int oldSpan = copied - firstHit;
      if (int code = l.InsertChars(p, copied + 1, out.data(), int(out.size()))) {
        pause.reset();
        if (changed)
          l.RewrapAll();
        editor->ReportError(code);
        return run;
      }
      l.DeleteChars(p, firstHit + 1, oldSpan);
      changed = true;
      // Bookmarks after the rewritten part move with the text; one inside it
      // goes to its start.
      for (int b = 0; b <= 9; ++b) {
        const TBookmark mark = l.Bookmark(b);
        if (!mark.isSet() || mark.para != p || mark.pos <= firstHit + 1)
          continue;
        l.SetBookmark(b, p, mark.pos > copied + 1 ? mark.pos + int(out.size()) - oldSpan : firstHit + 1);
      }
    }
    p = nextPara;
    from = nextFrom;
  }
  pause.reset();
  if (changed)
    l.RewrapAll(); // tells the views, which bring their caret and scroll bars up to date
  if (run.spans > 0) {
    endPara = std::min(endPara, l.ParaCount());
    endPos = std::min(endPos, l.ParaLength(endPara) + 1);
    int line = 1, col = 1;
    l.ParaToLine(endPara, endPos, line, col);
    editor->SetCaretPosition(line, col);
  }
  return run;
}

QStringList ReadMacroFile(const QString &name) {
  const QString path = dataFile(name);
  if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
    return {};
  return LineFile::read(path).lines;
}

} // namespace qv

TfMacros::TfMacros(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fMacros"), QStringLiteral("Macro Edit")) {
  setWindowTitle(kTitle);
  setWindowModality(Qt::ApplicationModal);
  auto *layout = new QVBoxLayout(this);
  tabMacro = new QTabWidget(this);
  tabMacro->setObjectName(QStringLiteral("tabMacro"));
  layout->addWidget(tabMacro, 1);

  auto makeList = [this](const QString &name) {
    auto *list = new QListWidget;
    list->setObjectName(name);
    list->setItemDelegate(new TQvColumnsDelegate({0.0, 0.3}, list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
  };
  lstSystemMacros = makeList(QStringLiteral("lstSystemMacros"));
  tabMacro->addTab(lstSystemMacros, QStringLiteral("&System Defined"));

  auto *userPage = new QWidget;
  auto *userLayout = new QVBoxLayout(userPage);
  auto *form = new QFormLayout;
  txtMacro = new QLineEdit(userPage);
  txtMacro->setObjectName(QStringLiteral("txtMacro"));
  txtMacro->setToolTip(QStringLiteral("Enter your Macro Name without the square brackets"));
  txtMacro->setMaxLength(12);
  txtMacro->setValidator(new TMacroFieldValidator(true, txtMacro));
  txtExpandTo = new QLineEdit(userPage);
  txtExpandTo->setObjectName(QStringLiteral("txtExpandTo"));
  txtExpandTo->setToolTip(QStringLiteral("Enter the text that the Macro will expand to"));
  txtExpandTo->setMaxLength(32767);
  txtExpandTo->setValidator(new TMacroFieldValidator(false, txtExpandTo));
  form->addRow(QStringLiteral("Macro"), txtMacro);
  form->addRow(QStringLiteral("Expand to"), txtExpandTo);
  userLayout->addLayout(form);
  auto *addRow = new QHBoxLayout;
  cmdAdd = new QPushButton(QStringLiteral("&Add"), userPage);
  cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
  cmdRemove = new QPushButton(QStringLiteral("&Remove"), userPage);
  cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
  addRow->addWidget(cmdAdd);
  addRow->addWidget(cmdRemove);
  addRow->addStretch(1);
  userLayout->addLayout(addRow);
  lstUserMacros = makeList(QStringLiteral("lstUserMacros"));
  userLayout->addWidget(lstUserMacros, 1);
  tabMacro->addTab(userPage, QStringLiteral("&User Defined"));

  auto *buttons = new QHBoxLayout;
  cmdOK = new QPushButton(QStringLiteral("&Save"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdClose = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdClose);
  buttons->addWidget(cmdHelp);
  layout->addLayout(buttons);

  connect(cmdAdd, &QPushButton::clicked, this, [this] { Guarded([this] { cmdAddClick(); }); });
  connect(cmdRemove, &QPushButton::clicked, this, [this] { Guarded([this] { cmdRemoveClick(); }); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded([this] { cmdOKClick(); }); });
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { Host().ShowHelp(QStringLiteral("quorvane.html")); });

  setLines(lstSystemMacros, qv::BuiltInSystemMacros());
  setLines(lstUserMacros, {qv::SampleUserMacro()});
  resize(520, 380);
}

void TfMacros::setLines(QListWidget *list, const QStringList &lines) {
  list->setUpdatesEnabled(false);
  list->clear();
  for (const QString &line : lines) {
    auto *item = new QListWidgetItem(list);
    // The display text is cut; the whole line stays with the item.
    item->setText(QString(line.left(300)).replace(u'\t', u' '));
    item->setData(Qt::UserRole, line);
  }
  list->setUpdatesEnabled(true);
}

QStringList TfMacros::linesOf(const QListWidget *list) {
  QStringList lines;
  lines.reserve(list->count());
  for (int i = 0; i < list->count(); ++i)
    lines << list->item(i)->data(Qt::UserRole).toString();
  return lines;
}

QStringList TfMacros::SystemMacros() const { return linesOf(lstSystemMacros); }
QStringList TfMacros::UserMacros() const { return linesOf(lstUserMacros); }

void TfMacros::LoadLists() {
  auto load = [this](const QString &name, QListWidget *list) {
    const QString path = qv::dataFile(name);
    if (!QFileInfo(path).exists())
      return;
    try {
      setLines(list, qv::LineFile::read(path).lines);
    } catch (const EQvError &e) {
      qv::prompter().error(this, kTitle, e.message());
    }
  };
  load(kSystemFile, lstSystemMacros);
  load(kUserFile, lstUserMacros);
}

void TfMacros::showEvent(QShowEvent *e) {
  // The lists are read when the window opens, not on every activation, so
  // unsaved additions survive a visit to another window.
  if (!e->spontaneous())
    LoadLists();
  TQvToolWindow::showEvent(e);
}

void TfMacros::cmdAddClick() {
  QString name = withoutBreaks(txtMacro->text()).toUpper();
  name.remove(u'\t');
  name.remove(u']');
  const QString line = u'[' + name.left(12) + QStringLiteral("]\t") + withoutBreaks(txtExpandTo->text());
  auto *item = new QListWidgetItem(QString(line.left(300)).replace(u'\t', u' '), lstUserMacros);
  item->setData(Qt::UserRole, line);
}

void TfMacros::cmdRemoveClick() {
  QListWidgetItem *item = lstUserMacros->currentItem();
  if (!item || !item->isSelected())
    return;
  delete item;
}

void TfMacros::cmdOKClick() {
  const QString path = qv::dataFile(kUserFile);
  qv::LineFile file;
  file.format.lineBreak = qv::TextFormat::CRLF;
  // An existing file keeps its encoding and line breaks.
  try {
    if (QFileInfo(path).isFile())
      file.format = qv::LineFile::read(path).format;
  } catch (const EQvError &) {
  }
  file.format.finalBreak = true;
  file.lines = UserMacros();
  try {
    file.write(path);
  } catch (const EQvError &e) {
    qv::prompter().error(this, kTitle, e.message());
    return;
  }
  close();
}

void TfMacros::ExpandMacrosNow() {
  TQvCustomEditor *e = Host().ActiveEditor();
  if (!e)
    return;
  std::optional<qv::BusyCursor> busy(std::in_place);
  QStringList lookup;
  try {
    lookup = qv::ReadMacroFile(kUserFile);
  } catch (const EQvError &err) {
    busy.reset();
    qv::prompter().error(Host().MainWidget(), kTitle, err.message());
    return;
  }
  lookup += SystemMacros();
  Host().StatusMessage(QStringLiteral("Searching for Macros ..."));
  const qv::MacroRun run = qv::ExpandMacros(e, qv::MacroTable(lookup), [this](const QString &text) {
    // The status line shows one line: a long span is cut there, not laid out whole.
    Host().StatusMessage(QStringLiteral("Macro ") + QStringView(text).left(200).toString().replace(u'\n', u' '));
  });
  if (run.spans > 0)
    QApplication::clipboard()->setText(run.last);
  busy.reset();
  qv::prompter().info(Host().MainWidget(), kTitle,
                      run.spans == 0 ? QStringLiteral("No Macros found !")
                                     : QString::number(run.spans) + QStringLiteral(" Macros found !"));
  Host().StatusMessage(QStringLiteral("Ready ..."));
}

QStringList CurrentSystemMacros(TQvHost &host) {
  if (auto *w = host.MainWidget()->findChild<TfMacros *>())
    return w->SystemMacros();
  return qv::BuiltInSystemMacros();
}

void RegisterMacros(TQvHost &host) {
  auto *w = new TfMacros(host);
  host.Bind(QStringLiteral("DefineMacros1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
  host.Bind(QStringLiteral("ExpandMacrosNow1"), [w] { w->ExpandMacrosNow(); });
}
