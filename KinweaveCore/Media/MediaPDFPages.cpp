/*
 * Draws the first page of a PDF file in a separate helper process and turns the bytes it prints
 * into an image. renderFirstPage() checks the path and the remembered failures, runs the helper
 * under the time limit, and validates its answer before copying any pixels. Failures are kept by
 * path together with the file's size and time, so a changed file gets a new attempt. The failures
 * and the helper's path each have a mutex, and the limit is atomic, as callers may be on different
 * threads.
 */
#include "KinweaveCore/Media/MediaPDFPages.h"

#include "platform/Localization.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>

#include <atomic>
#include <cstring>

Q_LOGGING_CATEGORY(lcPDFPages, "kinweave.media.pdf")

namespace {

constexpr int MaximumEdge = 4096;
std::atomic<int> limitMilliseconds {10000};

struct Stamp
{
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const Stamp &other) const = default;
};

Stamp stampOf(const QFileInfo &info)
{
    return {info.size(), info.lastModified()};
}

struct Failure
{
    Stamp stamp;
    MediaPDFPages::Outcome outcome = MediaPDFPages::Outcome::Failed;
};

// Files that failed, as they were when they did.
QMutex failuresMutex;
// Hold failuresMutex for as long as the returned reference is in use.
QHash<QString, Failure> &failures()
{
    static QHash<QString, Failure> failed;
    return failed;
}

QMutex helperMutex;
// Guarded by helperMutex, which is why helperPath() hands out a copy rather than this reference.
QString &helperOverride()
{
    static QString path;
    return path;
}

// The answer is a 10-byte mark, width and height as 32-bit numbers in the machine's own byte
// order, then rows of 4 bytes a pixel without padding. A page of 2 by 3 takes 18 + 8 * 3 = 42
// bytes.
QImage readAnswer(const QByteArray &answer, const QSize &bound)
{
    constexpr qsizetype headerSize = 10 + 2 * sizeof(quint32);
    if (answer.size() < headerSize || !answer.startsWith("KWPDFPAGE1"))
        return QImage();
    // Copied rather than read in place, because offset 10 is not aligned for 32-bit numbers.
    quint32 size[2];
    std::memcpy(size, answer.constData() + 10, sizeof size);
    // The helper answers within the bound it was given; anything else is not trusted.
    if (size[0] < 1 || size[1] < 1 || int(size[0]) > bound.width() || int(size[1]) > bound.height())
        return QImage();
    const qsizetype row = qsizetype(size[0]) * 4;
    // The exact length is required, so the row copies below cannot run past the end of the answer.
    if (answer.size() != headerSize + row * qsizetype(size[1]))
        return QImage();
    QImage page(static_cast<int>(size[0]), static_cast<int>(size[1]), QImage::Format_RGB32);
    if (page.isNull())
        return QImage();
    for (int y = 0; y < page.height(); ++y)
        std::memcpy(page.scanLine(y), answer.constData() + headerSize + row * y, size_t(row));
    return page;
}

} // namespace

int MediaPDFPages::timeLimit()
{
    return limitMilliseconds.load();
}

void MediaPDFPages::setTimeLimit(int milliseconds)
{
    // A negative limit would make waitForFinished() wait without end, so the least is 1 ms.
    limitMilliseconds.store(qMax(1, milliseconds));
}

QString MediaPDFPages::helperPath()
{
    {
        QMutexLocker lock(&helperMutex);
        if (!helperOverride().isEmpty())
            return helperOverride();
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kinweave-pdf-pages"));
}

void MediaPDFPages::setHelperPath(const QString &path)
{
    QMutexLocker lock(&helperMutex);
    helperOverride() = path;
}

MediaPDFPages::Outcome MediaPDFPages::failureOf(const QString &path)
{
    const QFileInfo info(path);
    QMutexLocker lock(&failuresMutex);
    const auto failed = failures().constFind(path);
    // Drawn here means only that no failure is known for the file as it is now; it may never have
    // been tried. An entry with an outdated stamp is ignored and stays until a new failure
    // replaces it.
    return failed != failures().cend() && failed->stamp == stampOf(info) ? failed->outcome : Outcome::Drawn;
}

bool MediaPDFPages::hasFailed(const QString &path)
{
    return failureOf(path) != Outcome::Drawn;
}

QString MediaPDFPages::failureMessage(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Drawn:
        return QString();
    case Outcome::TimedOut:
        return L("CoreMediaGallery", "_PDFDocumentTookTooLong");
    case Outcome::Unreadable:
    case Outcome::Failed:
        break;
    }
    return L("CoreMediaGallery", "_PDFDocumentUnreadable");
}

QImage MediaPDFPages::renderFirstPage(const QString &path, const QSize &bound, Outcome *outcome)
{
    Outcome result = Outcome::Failed;
    const auto answer = [&](Outcome given, const QImage &image = QImage()) {
        if (outcome)
            *outcome = given;
        return image;
    };
    const QFileInfo info(path);
    if (path.isEmpty() || bound.isEmpty() || !info.isFile())
        return answer(Outcome::Unreadable);
    if (const Outcome failed = failureOf(path); failed != Outcome::Drawn)
        return answer(failed);
    // Each side is cut separately: 6000 by 3000 becomes 4096 by 3000. readAnswer() checks the page
    // against this same bound.
    const QSize fitted = bound.boundedTo(QSize(MaximumEdge, MaximumEdge));
    // Taken before the helper starts, so a file that changes during the drawing no longer matches
    // a failure recorded for it.
    const Stamp stamp = stampOf(info);

    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.setStandardInputFile(QProcess::nullDevice());
    // Standard output carries the picture, so messages of the helper are discarded instead of
    // being mixed in.
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start(helperPath(),
        {info.absoluteFilePath(), QString::number(fitted.width()), QString::number(fitted.height())});
    QImage page;
    if (!helper.waitForStarted(5000)) {
        qCWarning(lcPDFPages) << "PDF pages: the helper program cannot be started:" << helper.errorString();
        // Not the file's fault: it is tried again.
        return answer(Outcome::Failed);
    }
    if (!helper.waitForFinished(timeLimit())) {
        helper.kill();
        // Gives the killed process up to 2 s to end before the QProcess object is destroyed.
        helper.waitForFinished(2000);
        result = Outcome::TimedOut;
    } else if (helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0) {
        page = readAnswer(helper.readAllStandardOutput(), fitted);
        result = page.isNull() ? Outcome::Failed : Outcome::Drawn;
    } else {
        // Exit code 2 is the helper's way of saying that the document is unreadable; a crash or
        // another code counts as Failed.
        result = helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 2 ? Outcome::Unreadable
                                                                                       : Outcome::Failed;
    }
    if (result != Outcome::Drawn) {
        qCWarning(lcPDFPages).noquote()
            << QStringLiteral("PDF pages: no page drawn from %1 (%2)")
                   .arg(info.fileName(),
                       result == Outcome::TimedOut ? QStringLiteral("time limit") : QStringLiteral("failed"));
        QMutexLocker lock(&failuresMutex);
        failures().insert(path, Failure {stamp, result});
    }
    return answer(result, page);
}
