// One program per user and settings folder: a second start hands its file
// names to the running program and ends. The meeting point is a local socket
// private to the user, named after the settings folder, so programs started
// with different settings folders (as tests are) never meet.
#pragma once
#include <QObject>
#include <QStringList>

class QLocalServer;

namespace qv {

class SingleInstance : public QObject {
  Q_OBJECT
public:
  explicit SingleInstance(QObject *parent = nullptr);
  ~SingleInstance() override;

  // The socket's full path for the current settings folder.
  static QString ServerName();
  // Hands `files` to a running program; true when one took them.
  static bool HandOver(const QStringList &files, int timeoutMs = 3000);
  // Becomes the running program: listens, replacing a socket left by a
  // program that is gone. False when it cannot listen (then nobody can hand
  // files over, and this program runs on its own).
  bool Listen();

signals:
  // Another start handed over these files (possibly none: just come forward).
  void filesReceived(const QStringList &files);

private:
  QLocalServer *m_server;
};

} // namespace qv
