#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaPDF : public BaseMedia
{
public:
    KW_ENTITY(MediaPDF)
    QString pdfFilePath() const { return storedFilePath(); }
    // The document's bytes; empty when its file cannot be read.
    QByteArray pdfData() const;

    static void registerDerivedKeys();
};
