#include "singleinstance.h"

#include "directories.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <unistd.h>

namespace qv {

namespace {
const QByteArray kAck = QByteArrayLiteral("OK\n");
constexpr quint32 kMagic = 0x51564f31; // "QVO1"
} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent), m_server(new QLocalServer(this)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName() {
  QString folder = QFileInfo(configDir()).canonicalFilePath();
  if (folder.isEmpty())
    folder = configDir();
  const QByteArray key = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
    runtime = QDir::tempPath();
  return runtime + QStringLiteral("/quorvane-%1-%2.sock").arg(::getuid()).arg(QString::fromLatin1(key));
}

bool SingleInstance::HandOver(const QStringList &files, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(ServerName());
  if (!socket.waitForConnected(timeoutMs))
    return false;
  QByteArray message;
  QDataStream out(&message, QIODevice::WriteOnly);
  out << kMagic << files;
  QByteArray framed;
  QDataStream(&framed, QIODevice::WriteOnly) << quint32(message.size());
  socket.write(framed + message);
  if (!socket.waitForBytesWritten(timeoutMs))
    return false;
  // Taken only when the running program says so; otherwise this start opens them itself.
  while (socket.bytesAvailable() < kAck.size())
    if (!socket.waitForReadyRead(timeoutMs))
      return false;
  return socket.read(kAck.size()) == kAck;
}

bool SingleInstance::Listen() {
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = ServerName();
  // Listening with access options replaces any socket file in place, so ask
  // first whether a running program answers there.
  {
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500))
      return false;
  }
  // A socket nobody answers is left by a program that is gone.
  QLocalServer::removeServer(name);
  if (!m_server->listen(name))
    return false;
  connect(m_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *s = m_server->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      QPointer<QLocalSocket> p(s);
      auto read = [this, p] {
        if (!p || p->property("qvDone").toBool())
          return;
        if (p->bytesAvailable() < 4)
          return;
        quint32 size = 0;
        QDataStream(p->peek(4)) >> size;
        if (size > 64 * 1024 * 1024) { // not ours
          p->abort();
          return;
        }
        if (p->bytesAvailable() < 4 + qint64(size))
          return;
        p->read(4);
        const QByteArray message = p->read(size);
        QDataStream in(message);
        quint32 magic = 0;
        QStringList files;
        in >> magic >> files;
        p->setProperty("qvDone", true);
        if (magic != kMagic || in.status() != QDataStream::Ok) {
          p->abort();
          return;
        }
        p->write(kAck);
        p->flush();
        emit filesReceived(files);
      };
      connect(s, &QLocalSocket::readyRead, this, read);
      read();
    }
  });
  return true;
}

} // namespace qv
