#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

class MediaPDF;

// The first pages of documents, for their tiles: rendered on the shared workers, kept while the file
// keeps its size and time. Until a page is there (and for files that cannot be read) the answer is
// a null image; when it arrives the document announces a new "thumbnail". A page rendered from a
// file that has changed since is never answered: the next question renders the file anew. Main
// thread only.
class PDFFirstPages : public QObject
{
    Q_OBJECT
public:
    // The longest side of a kept page, in pixels: tiles of 128 points on screens of twice the density.
    static constexpr int edge = 256;

    static PDFFirstPages &shared();

    QImage pageFor(MediaPDF *pdf);
    // Blocks until every page asked for has been rendered and handed over (tests, benchmarks).
    void waitForPendingPages();

private:
    PDFFirstPages();

    // A file as it was when a page was rendered, or asked for, from it.
    struct Stamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp &other) const = default;
    };
    struct Page
    {
        Stamp stamp;
        QImage image;
    };
    struct Waiting
    {
        MediaPDF *pdf = nullptr;
        int destruction = 0;
    };
    struct Job
    {
        Stamp stamp;
        quint64 generation = 0;
        QList<Waiting> waiting;
    };

    void deliver(const QString &path, quint64 generation, const QImage &image);

    QHash<QString, Page> m_pages;
    QHash<QString, Job> m_jobs;
    quint64 m_generation = 0;
    int m_pending = 0;
};
