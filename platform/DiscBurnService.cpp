/*
 * Writes a folder to a disc or an image file by running xorriso as a child process, one burn at a
 * time. start() builds the command line and returns once the process has started; the rest happens
 * in signals. readOutput() cuts the output into lines, reports progress and keeps the latest error
 * line, and the handler for the process's end clears m_process and emits finished(). The output
 * buffer, the message and the cancel flag belong to the current run and are reset by start().
 */
#include "platform/DiscBurnService.h"

#include "platform/Logging.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

DiscBurnService::DiscBurnService(QObject *parent)
    : QObject(parent)
{
}

DiscBurnService::~DiscBurnService()
{
    if (m_process) {
        // Disconnected first, so that the kill does not run the finished handler on an object
        // being destroyed.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(5000);
        delete m_process;
    }
}

QString DiscBurnService::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("xorriso"));
}

// Blocks for up to 30 seconds while xorriso looks for drives. A missing program, a failed start or
// a timeout gives an empty list.
QStringList DiscBurnService::drives()
{
    const QString xorriso = program();
    if (xorriso.isEmpty())
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(xorriso, {QStringLiteral("-devices")});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(2000);
        return {};
    }
    QStringList found;
    // Takes the quoted path after -dev: a line with -dev '/dev/sr0' gives /dev/sr0. Lines without
    // it are passed over.
    static const QRegularExpression device(QStringLiteral("-dev '([^']+)'"));
    for (const QString &line : QString::fromLocal8Bit(process.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = device.match(line);
        if (match.hasMatch())
            found.append(match.captured(1));
    }
    return found;
}

QString DiscBurnService::volumeName(const QString &discName)
{
    // Trims the ends and folds inner white space, so a name of blanks alone falls back to the
    // default too.
    QString name = discName.simplified();
    if (name.isEmpty())
        name = QStringLiteral("Kinweave");
    // The limit counts UTF-8 bytes, not letters: 40 plain letters are cut to 32, but 20 letters
    // "é" (40 bytes) to 16.
    while (name.toUtf8().size() > 32)
        name.chop(1);
    return name;
}

QStringList DiscBurnService::arguments(
    const QString &folder, const QString &discName, Target target, const QString &where)
{
    // xorriso carries out its commands in the order given, so the error threshold and the output
    // come first, then the content, then the commit. They go as a list without a shell, so paths
    // with spaces need no quoting.
    QStringList arguments {QStringLiteral("-report_about"), QStringLiteral("NOTE"),
        QStringLiteral("-abort_on"), QStringLiteral("FAILURE"), QStringLiteral("-outdev")};
    // "stdio:" makes any path a file to write, never a drive xorriso guesses from the name.
    arguments.append(target == Target::ImageFile ? QStringLiteral("stdio:") + where : where);
    // Just for drives, where a used rewritable disc may need it; start() has already removed an
    // old image file.
    if (target == Target::Drive)
        arguments << QStringLiteral("-blank") << QStringLiteral("as_needed");
    // Mapping the folder to "/" puts its contents at the top of the disc. Nothing is written
    // before -commit.
    arguments << QStringLiteral("-volid") << volumeName(discName) << QStringLiteral("-joliet")
              << QStringLiteral("on") << QStringLiteral("-rockridge") << QStringLiteral("on")
              << QStringLiteral("-map") << folder << QStringLiteral("/") << QStringLiteral("-commit");
    if (target == Target::Drive)
        arguments << QStringLiteral("-eject") << QStringLiteral("all");
    return arguments;
}

bool DiscBurnService::start(
    const QString &folder, const QString &discName, Target target, const QString &where, QString *error)
{
    const QString xorriso = program();
    // Refused while a burn runs, since m_process and the output buffer serve a single run. The
    // error pointer may be null.
    if (xorriso.isEmpty() || isRunning()) {
        if (error)
            *error = xorriso.isEmpty() ? QStringLiteral("xorriso is not installed") : QStringLiteral("busy");
        return false;
    }
    // xorriso would read an existing file as a disc to add to.
    if (target == Target::ImageFile && QFile::exists(where) && !QFile::remove(where)) {
        if (error)
            *error = QStringLiteral("%1 cannot be replaced").arg(where);
        return false;
    }
    m_cancelled = false;
    m_output.clear();
    m_lastMessage.clear();
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Connected before the start, so no output or early end is missed.
    connect(m_process, &QProcess::readyRead, this, &DiscBurnService::readOutput);
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        // Picks up output still unread, so that a closing error line reaches m_lastMessage before
        // it is reported.
        readOutput();
        QProcess *process = m_process;
        // Cleared before finished() is emitted, so a receiver may start the next burn at once. The
        // process is deleted later because this runs inside its own signal.
        m_process = nullptr;
        if (process)
            process->deleteLater();
        // A cancelled run is not a success, even if xorriso ended with code 0.
        const bool ok = !m_cancelled && status == QProcess::NormalExit && code == 0;
        if (!ok && !m_cancelled)
            qCWarning(lcPlatform).noquote() << "disc burn failed:" << m_lastMessage;
        emit finished(ok, m_cancelled, m_lastMessage);
    });
    m_process->start(xorriso, arguments(folder, discName, target, where));
    if (!m_process->waitForStarted(10000)) {
        if (error)
            *error = m_process->errorString();
        delete m_process;
        return false;
    }
    return true;
}

bool DiscBurnService::isRunning() const
{
    // A process that is still starting counts as running too.
    return m_process && m_process->state() != QProcess::NotRunning;
}

void DiscBurnService::cancel()
{
    if (!isRunning())
        return;
    // Set before terminate(), because the finished handler can run inside waitForFinished() and
    // reads it there.
    m_cancelled = true;
    m_process->terminate();
    // After three seconds the process is killed; finished() then follows from the event loop.
    if (!m_process->waitForFinished(3000))
        m_process->kill();
}

void DiscBurnService::readOutput()
{
    if (!m_process)
        return;
    m_output += m_process->readAll();
    // Reads the number before "% done": "37.5% done" gives 37.5.
    static const QRegularExpression percent(QStringLiteral("(\\d+(?:\\.\\d+)?)% done"));
    qsizetype end = 0;
    // Output arrives in arbitrary pieces, so whole lines are taken and an unfinished one stays in
    // m_output for the next call.
    while ((end = m_output.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(m_output.left(end)).trimmed();
        // Removed before the signal below: a receiver that calls cancel() can bring about a nested
        // read, which must not meet this line again.
        m_output.remove(0, end + 1);
        const QRegularExpressionMatch match = percent.match(line);
        if (match.hasMatch())
            emit progressChanged(match.captured(1).toDouble());
        else if (line.contains(QLatin1String("FAILURE")) || line.contains(QLatin1String("SORRY")))
            m_lastMessage = line;
    }
}
