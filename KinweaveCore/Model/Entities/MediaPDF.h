#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaPDF : public BaseMedia
{
public:
    KW_ENTITY(MediaPDF)
    QString pdfFilePath() const { return storedFilePath(); }
    // The document's bytes; empty when its file cannot be read.
    QByteArray pdfData() const;
    // The first page, for tiles and for the places that show a medium's picture; the kind's icon
    // while the page is being drawn (on the interface thread, which is told by "thumbnail" or
    // "picture" when it is there) and when the document cannot be read.
    QImage thumbnail() const override;
    QImage picture() const override;

    static void registerDerivedKeys();
};
