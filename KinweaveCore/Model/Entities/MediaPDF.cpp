#include "KinweaveCore/Model/Entities/MediaPDF.h"

#include "KinweaveCore/Media/MediaPDFPages.h"

#include <QFile>

KW_MANAGED_OBJECT_CLASS(MediaPDF)

QByteArray MediaPDF::pdfData() const
{
    QFile file(pdfFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage MediaPDF::thumbnail() const
{
    const QImage page = MediaPDFPages::firstPageImage(pdfFilePath(), QSize(256, 256));
    return page.isNull() ? icon() : page;
}

QImage MediaPDF::picture() const
{
    const QImage page = MediaPDFPages::firstPageImage(pdfFilePath(), QSize(1024, 1024));
    return page.isNull() ? icon() : page;
}

void MediaPDF::registerDerivedKeys() { }
