#include "KinweaveCore/Media/PDFFirstPages.h"

#include "KinweaveCore/Media/MediaPDFPages.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Support/Parallel.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

PDFFirstPages::PDFFirstPages() = default;

PDFFirstPages &PDFFirstPages::shared()
{
    // Never destroyed: workers may still hand a page over while the program ends.
    static PDFFirstPages *pages = new PDFFirstPages;
    return *pages;
}

QString PDFFirstPages::keyOf(const QString &path, int longestSide)
{
    return QString::number(longestSide) + QLatin1Char('\n') + path;
}

QImage PDFFirstPages::pageFor(MediaPDF *pdf, int longestSide)
{
    const QString path = pdf ? pdf->pdfFilePath() : QString();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || longestSide < 1)
        return QImage();
    const Stamp now {info.size(), info.lastModified()};
    const QString key = keyOf(path, longestSide);
    if (const Page *kept = m_pages.object(key); kept && kept->stamp == now)
        return kept->image;

    // A file that failed as it is now is not tried again until it changes.
    if (MediaPDFPages::hasFailed(path))
        return QImage();

    auto job = m_jobs.find(key);
    if (job == m_jobs.end() || !(job->stamp == now)) {
        // A job for the file as it was is left to run; its page will not be answered.
        if (job == m_jobs.end())
            job = m_jobs.insert(key, Job());
        job->stamp = now;
        job->generation = ++m_generation;
        job->longestSide = longestSide;
        ++m_pending; // one for every job, handed back or not
        const quint64 generation = job->generation;
        Parallel::submit([this, key, path, longestSide, generation] {
            QImage image = MediaPDFPages::renderFirstPage(path, QSize(longestSide, longestSide));
            QMetaObject::invokeMethod(
                this, [this, key, generation, image] { deliver(key, generation, image); },
                Qt::QueuedConnection);
        });
    }
    const bool waits = std::any_of(job->waiting.cbegin(), job->waiting.cend(),
        [pdf](const Waiting &waiting) { return waiting.pdf == pdf; });
    if (!waits) {
        Waiting waiting {pdf, 0};
        // A document deleted while it waits is forgotten.
        waiting.destruction = pdf->observeDestruction(this, [this, key, pdf] {
            const auto found = m_jobs.find(key);
            if (found == m_jobs.end())
                return;
            found->waiting.removeIf([pdf](const Waiting &w) { return w.pdf == pdf; });
        });
        job->waiting.append(waiting);
    }
    return QImage();
}

void PDFFirstPages::deliver(const QString &key, quint64 generation, const QImage &image)
{
    --m_pending;
    const auto job = m_jobs.find(key);
    // A later job for the file as it is now supersedes this one.
    if (job == m_jobs.end() || job->generation != generation)
        return;
    m_pages.insert(key, new Page {job->stamp, image}, qMax<qsizetype>(1024, image.sizeInBytes()));
    const QString announced =
        job->longestSide == edge ? QStringLiteral("thumbnail") : QStringLiteral("picture");
    const QList<Waiting> waiting = job->waiting;
    m_jobs.erase(job);
    for (const Waiting &w : waiting)
        KeyValueCoding::removeObserver(w.destruction);
    // The tiles ask again and get the page (or, for a file changed meanwhile, start a new one); a
    // failure is told too, so a view waiting for the page can say why none comes.
    for (const Waiting &w : waiting)
        w.pdf->didChangeValueForKey(announced);
}

void PDFFirstPages::waitForPendingPages()
{
    while (m_pending > 0) {
        Parallel::waitForSubmittedWork();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}
