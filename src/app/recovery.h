// Copies of unsaved work, so that a crash of the program or the machine loses
// at most the last half minute of typing. Every modified document's text is
// written to "recovery/" under the data directory (through the atomic
// writer, in the document's own encoding and line breaks) when it changed
// and its last copy is old enough; the copy goes when the document is saved,
// reverted or closed without saving. A program that ends normally leaves no
// copies; copies left behind are offered at the next start.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class TParaList;
class TfHTML;

class TRecovery {
public:
  TRecovery();

  // The folder of the copies.
  static QString Folder();
  // Minimum time between two copies of one document.
  qint64 IntervalMs = 30000;

  // Writes the copies that are due and removes those of documents that are
  // no longer modified. Returns the messages of copies that could not be written.
  QStringList Tick(const QList<TfHTML *> &docs);
  // Removes the copy of a document (saved, reverted, closed without saving).
  void Forget(TfHTML *doc);
  // The program ends normally: every copy of this run goes.
  void End();

  // A copy left by a run that did not end normally.
  struct Orphan {
    QString file;    // the copy
    QString path;    // the document's file; empty for a document never saved
    QString caption; // what its window showed
    QByteArray bytes; // the text as the document saves it
    QString error;   // why it could not be read (bytes then empty)
  };
  // Copies of runs that are not running any more, by name.
  static QList<Orphan> Orphans();

  // The header of a copy: the document's path and caption, and the run.
  static QByteArray Header(const QString &session, const QString &path, const QString &caption);

private:
  struct Entry {
    const TParaList *list = nullptr;
    quint64 version = 0;
    qint64 writtenAtMs = -1;
    QString file;
  };
  QString fileFor(TfHTML *doc);

  QString m_session; // this run: "<pid>-<start time>"
  int m_next = 0;
  QHash<TfHTML *, Entry> m_entries;
};
