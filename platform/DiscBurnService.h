#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

// Burns a folder tree to a disc, or writes it as a disc image file, through the xorriso program
// (started with an argument list, never through a shell). The disc carries the folder's contents
// at its top, under the disc name, readable with long names on every system (Rock Ridge and
// Joliet).
class DiscBurnService : public QObject
{
    Q_OBJECT
public:
    enum class Target { Drive, ImageFile };

    explicit DiscBurnService(QObject *parent = nullptr);
    ~DiscBurnService() override;

    // The xorriso program found on the path; empty when it is not installed.
    static QString program();
    // The drives that can write discs, as their device paths ("/dev/sr0"); waits for xorriso.
    static QStringList drives();
    // The disc name as the disc keeps it: "Kinweave" for an empty name, at most 32 bytes.
    static QString volumeName(const QString &discName);

    // Starts writing; false (with the reason) when xorriso cannot be started. An image file that
    // exists is replaced. progressChanged and finished follow on this thread.
    bool start(const QString &folder, const QString &discName, Target target, const QString &where,
        QString *error = nullptr);
    bool isRunning() const;
    // Stops the writing; finished follows with ok false and cancelled true.
    void cancel();
    // The arguments start() gives xorriso (for the log and the tests).
    static QStringList arguments(
        const QString &folder, const QString &discName, Target target, const QString &where);

signals:
    void progressChanged(double percent);
    void finished(bool ok, bool cancelled, const QString &message);

private:
    void readOutput();
    QPointer<QProcess> m_process;
    QByteArray m_output;
    QString m_lastMessage;
    bool m_cancelled = false;
};
