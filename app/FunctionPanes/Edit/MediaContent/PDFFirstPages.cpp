#include "app/FunctionPanes/Edit/MediaContent/PDFFirstPages.h"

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

QImage PDFFirstPages::pageFor(MediaPDF *pdf)
{
    const QString path = pdf ? pdf->pdfFilePath() : QString();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QImage();
    const Stamp now {info.size(), info.lastModified()};
    const auto kept = m_pages.constFind(path);
    if (kept != m_pages.cend() && kept->stamp == now)
        return kept->image;

    auto job = m_jobs.find(path);
    if (job == m_jobs.end() || !(job->stamp == now)) {
        // A job for the file as it was is left to run; its page will not be answered.
        if (job == m_jobs.end())
            job = m_jobs.insert(path, Job());
        job->stamp = now;
        job->generation = ++m_generation;
        ++m_pending; // one for every job, handed back or not
        const quint64 generation = job->generation;
        Parallel::submit([this, path, generation] {
            QImage image = MediaPDFPages::renderFirstPage(path, QSize(edge, edge));
            QMetaObject::invokeMethod(
                this, [this, path, generation, image] { deliver(path, generation, image); },
                Qt::QueuedConnection);
        });
    }
    const bool waits = std::any_of(job->waiting.cbegin(), job->waiting.cend(),
        [pdf](const Waiting &waiting) { return waiting.pdf == pdf; });
    if (!waits) {
        Waiting waiting {pdf, 0};
        // A document deleted while it waits is forgotten.
        waiting.destruction = pdf->observeDestruction(this, [this, path, pdf] {
            const auto found = m_jobs.find(path);
            if (found == m_jobs.end())
                return;
            found->waiting.removeIf([pdf](const Waiting &w) { return w.pdf == pdf; });
        });
        job->waiting.append(waiting);
    }
    return QImage();
}

void PDFFirstPages::deliver(const QString &path, quint64 generation, const QImage &image)
{
    --m_pending;
    const auto job = m_jobs.find(path);
    // A later job for the file as it is now supersedes this one.
    if (job == m_jobs.end() || job->generation != generation)
        return;
    m_pages.insert(path, Page {job->stamp, image});
    const QList<Waiting> waiting = job->waiting;
    m_jobs.erase(job);
    for (const Waiting &w : waiting)
        KeyValueCoding::removeObserver(w.destruction);
    // The tiles ask again and get the page (or, for a file changed meanwhile, start a new one).
    if (!image.isNull())
        for (const Waiting &w : waiting)
            w.pdf->didChangeValueForKey(QStringLiteral("thumbnail"));
}

void PDFFirstPages::waitForPendingPages()
{
    while (m_pending > 0) {
        Parallel::waitForSubmittedWork();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}
