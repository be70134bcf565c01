#include "KinweaveCore/Model/Entities/MediaPDF.h"

#include <QFile>

KW_MANAGED_OBJECT_CLASS(MediaPDF)

QByteArray MediaPDF::pdfData() const
{
    QFile file(pdfFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void MediaPDF::registerDerivedKeys() { }
