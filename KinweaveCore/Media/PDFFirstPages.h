#pragma once

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

class MediaPDF;

// The first pages of documents, for their tiles and pictures: drawn by the helper program (see
// MediaPDFPages.h) from the shared workers, kept while the file keeps its size and time, so the
// interface never waits for a document. Until a page is there (and for files that cannot be read or
// ran past the time limit) the answer is a null image; when it arrives the document announces a new
// "thumbnail" (tile size) or "picture" (any larger size). A page drawn from a file that has changed
// since is never answered: the next question draws the file anew. Main thread only.
class PDFFirstPages : public QObject
{
    Q_OBJECT
public:
    // The longest side of a tile's page, in pixels: tiles of 128 points on screens of twice the density.
    static constexpr int edge = 256;
    // The longest side of a document's picture (popovers, previews).
    static constexpr int pictureEdge = 1024;

    static PDFFirstPages &shared();

    QImage pageFor(MediaPDF *pdf, int longestSide = edge);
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
        int longestSide = edge;
        QList<Waiting> waiting;
    };

    static QString keyOf(const QString &path, int longestSide);
    void deliver(const QString &key, quint64 generation, const QImage &image);

    // Costs in bytes: a gallery's worth of tiles and a few pictures.
    QCache<QString, Page> m_pages {96 * 1024 * 1024};
    QHash<QString, Job> m_jobs;
    quint64 m_generation = 0;
    int m_pending = 0;
};
