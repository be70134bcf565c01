#include "KinweaveCore/Model/Entities/MediaPDF.h"

#include "KinweaveCore/Media/MediaPDFPages.h"
#include "KinweaveCore/Media/PDFFirstPages.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

KW_MANAGED_OBJECT_CLASS(MediaPDF)

QByteArray MediaPDF::pdfData() const
{
    QFile file(pdfFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {
// The interface asks for the page and is told when it is there; a worker (a report, an export)
// waits for the helper itself.
QImage firstPage(const MediaPDF *pdf, int longestSide)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        return PDFFirstPages::shared().pageFor(const_cast<MediaPDF *>(pdf), longestSide);
    return MediaPDFPages::renderFirstPage(pdf->pdfFilePath(), QSize(longestSide, longestSide));
}
} // namespace

QImage MediaPDF::thumbnail() const
{
    const QImage page = firstPage(this, PDFFirstPages::edge);
    return page.isNull() ? icon() : page;
}

QImage MediaPDF::picture() const
{
    const QImage page = firstPage(this, PDFFirstPages::pictureEdge);
    return page.isNull() ? icon() : page;
}

void MediaPDF::registerDerivedKeys() { }
