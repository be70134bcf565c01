#include "app/Application/SingleInstance.h"

#include "app/Application/ApplicationLogging.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace {
constexpr quint32 kMagic = 0x4B575631; // "KWV1"
constexpr int kMaximumFiles = 1000;
} // namespace

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::standardServerName()
{
    // One program per login session and display: the session's private runtime folder (Qt makes a
    // private one when the session has none), named after the display, so that a second login or
    // display of the same user runs its own program on its own screen.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    QString key;
    for (QChar c : std::as_const(display))
        key.append(c.isLetterOrNumber() || c == u'.' || c == u'-' ? c : QChar(u'_'));
    if (key.isEmpty())
        key = QStringLiteral("none");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/kinweave-%1").arg(::getuid());
    return folder + QStringLiteral("/kinweave-") + key;
}

bool SingleInstance::sendToRunningInstance(const QStringList &files, int timeoutMilliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << kMagic << files;
    QDataStream frame(&socket);
    frame << quint32(message.size());
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return false;
    // The running program answers once it has the files.
    if (!socket.waitForReadyRead(timeoutMilliseconds))
        return false;
    return socket.read(1) == "1";
}

bool SingleInstance::listen(Handler handler)
{
    m_handler = std::move(handler);
    // Listening would take the name over from a program that runs: only a name nobody answers on
    // (left by a program that ended without closing it) is taken.
    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(500))
            return false;
    }
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        QLocalServer::removeServer(m_serverName);
        if (!server->listen(m_serverName)) {
            qCWarning(lcApplication).noquote()
                << "The program cannot listen for later starts:" << server->errorString();
            delete server;
            return false;
        }
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        }
    });
    m_server = server;
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    QDataStream in(socket);
    if (socket->bytesAvailable() < qint64(sizeof(quint32)))
        return;
    quint32 size = 0;
    if (socket->property("expected").isValid()) {
        size = socket->property("expected").toUInt();
    } else {
        in >> size;
        socket->setProperty("expected", size);
    }
    // Whatever arrives is only a list of paths to open; anything else is dropped.
    if (size == 0 || size > quint32(maximumMessageBytes)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(size))
        return;
    QDataStream message(socket->read(size));
    quint32 magic = 0;
    QStringList files;
    message >> magic >> files;
    if (message.status() != QDataStream::Ok || magic != kMagic || files.size() > kMaximumFiles) {
        socket->abort();
        return;
    }
    QStringList paths;
    for (const QString &file : std::as_const(files)) {
        if (QFileInfo(file).isAbsolute())
            paths.append(QDir::cleanPath(file));
    }
    socket->write("1");
    socket->flush();
    // The files are acted on from the event loop, never inside the socket's signal: the handler
    // may ask questions in windows of their own while the socket it came from goes away.
    QTimer::singleShot(0, this, [this, paths] {
        if (m_handler)
            m_handler(paths);
    });
}
