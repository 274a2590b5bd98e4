#include "recovery.h"

#include "clock.h"
#include "directories.h"
#include "error.h"
#include "html.h"
#include "savefile.h"
#include "textfileeditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace {

const QByteArray kMagic = QByteArrayLiteral("QUORVANE RECOVERY 1\n");
const QString kSuffix = QStringLiteral(".qvr");

qint64 nowMs() { return qv::now().toMSecsSinceEpoch(); }

QByteArray field(const char *name, const QString &value) {
  return QByteArray(name) + '=' + QUrl::toPercentEncoding(value) + '\n';
}

// Whether the run that wrote a copy still runs: its process is alive and is
// this program (a process number can be reused), and it is not this process
// (an earlier main window of this process has ended).
bool sessionRunning(const QString &session) {
  const qint64 pid = session.section(u'-', 0, 0).toLongLong();
  if (pid <= 0)
    return false;
  if (pid == qint64(::getpid()))
    return false;
  if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
    return false;
  const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
  return exe.isEmpty() || exe == QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

} // namespace

TRecovery::TRecovery()
    : m_session(QStringLiteral("%1-%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch())) {}

QString TRecovery::Folder() { return qv::dataDir() + QStringLiteral("/recovery"); }

QByteArray TRecovery::Header(const QString &session, const QString &path, const QString &caption) {
  return kMagic + field("session", session) + field("path", path) + field("caption", caption) + '\n';
}

QString TRecovery::fileFor(TfHTML *doc) {
  Entry &e = m_entries[doc];
  if (e.file.isEmpty())
    e.file = Folder() + u'/' + m_session + u'-' + QString::number(++m_next) + kSuffix;
  return e.file;
}

QStringList TRecovery::Tick(const QList<TfHTML *> &docs) {
  QStringList problems;
  // Windows that went away without Forget (destroyed) leave their entries.
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (!docs.contains(it.key())) {
      if (!it->file.isEmpty())
        QFile::remove(it->file);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
  const qint64 now = nowMs();
  for (TfHTML *doc : docs) {
    TQvTextFileEditor *ed = doc->txtHTML;
    if (!ed->Modified()) {
      Forget(doc);
      continue;
    }
    Entry &e = m_entries[doc];
    const TParaList *list = &ed->List();
    const bool changed = e.list != list || e.version != list->Version();
    if (!changed || (e.writtenAtMs >= 0 && now - e.writtenAtMs < IntervalMs))
      continue;
    const QString file = fileFor(doc);
    try {
      QDir().mkpath(Folder());
      const QByteArray header = Header(m_session, doc->IsUnsaved() ? QString() : doc->Caption(), doc->Caption());
      // One pass: the text goes to the file in pieces as it is encoded.
      bool encoded = true;
      {
        qv::SaveFile out(file);
        out.open();
        out.write(header);
        try {
          TQvTextFile::EncodeTo(ed->List(), QString(), [&](const char *data, size_t n) { out.write(data, qint64(n)); });
          out.commit();
        } catch (const EEncodingError &) {
          out.cancel();
          encoded = false;
        }
      }
      if (!encoded) {
        // A character the document's encoding cannot hold: keep the text as
        // UTF-8 rather than no copy at all.
        QStringList paras;
        for (int p = 1; p <= ed->List().ParaCount(); ++p)
          paras << ed->List().ParaText(p);
        qv::SaveFile::writeFile(file, header + paras.join(u'\n').toUtf8());
      }
      e.list = list;
      e.version = list->Version();
      e.writtenAtMs = now;
    } catch (const std::exception &err) {
      problems << qv::errorMessage(err);
    }
  }
  return problems;
}

void TRecovery::Forget(TfHTML *doc) {
  auto it = m_entries.find(doc);
  if (it == m_entries.end())
    return;
  if (!it->file.isEmpty())
    QFile::remove(it->file);
  m_entries.erase(it);
}

void TRecovery::End() {
  for (const Entry &e : std::as_const(m_entries))
    if (!e.file.isEmpty())
      QFile::remove(e.file);
  m_entries.clear();
}

QList<TRecovery::Orphan> TRecovery::Orphans() {
  QList<Orphan> out;
  QDir dir(Folder());
  const QStringList names = dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
  for (const QString &name : names) {
    Orphan o;
    o.file = dir.filePath(name);
    QByteArray all;
    try {
      all = qv::readFileBytes(o.file);
    } catch (const std::exception &e) {
      o.error = qv::errorMessage(e);
      out << o;
      continue;
    }
    if (!all.startsWith(kMagic)) {
      o.error = QStringLiteral("not a recovery file");
      out << o;
      continue;
    }
    qsizetype pos = kMagic.size();
    QString session;
    bool ended = false;
    while (pos < all.size()) {
      const qsizetype nl = all.indexOf('\n', pos);
      if (nl < 0)
        break;
      const QByteArray line = all.mid(pos, nl - pos);
      pos = nl + 1;
      if (line.isEmpty()) {
        ended = true;
        break;
      }
      const qsizetype eq = line.indexOf('=');
      const QString value = QUrl::fromPercentEncoding(line.mid(eq + 1));
      const QByteArray key = line.left(eq);
      if (key == "session")
        session = value;
      else if (key == "path")
        o.path = value;
      else if (key == "caption")
        o.caption = value;
    }
    if (!ended) {
      o.error = QStringLiteral("the copy is cut short");
      out << o;
      continue;
    }
    if (sessionRunning(session))
      continue; // another program's work in progress
    o.bytes = all.mid(pos);
    out << o;
  }
  return out;
}
