/*
 * Encodes an edited image as PNG and stores it in a picture entity as one undo step. Encoding
 * comes before the first change to the entity, so a null or unencodable image leaves it untouched.
 */
#include "KinweaveCore/Media/MediaPictureEditing.h"

#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QBuffer>
#include <QUuid>

QByteArray MediaPictureEditing::pngData(const QImage &image)
{
    if (image.isNull())
        return QByteArray();
    QByteArray data;
    QBuffer buffer(&data);
    // A failed save may leave part of the data in the buffer, so an empty array is returned
    // instead.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return QByteArray();
    return data;
}

bool MediaPictureEditing::storeEditedPicture(
    MediaPicture *picture, const QImage &image, const QString &actionName)
{
    if (!picture)
        return false;
    const QByteArray png = pngData(image);
    if (png.isEmpty())
        return false;
    ManagedObjectContext *context = picture->managedObjectContext();
    UndoManager *undo = context ? context->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    // The bytes go first: the new identifier names no file, and the bytes come before a file.
    picture->setPictureData(png);
    picture->setPictureFileIdentifier(
        QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png"));
    // Done while the group is still open, so that changes registered with the undo manager here
    // belong to the same step.
    if (context)
        context->processPendingChanges();
    if (undo) {
        if (!actionName.isEmpty())
            undo->setActionName(actionName);
        undo->endUndoGrouping();
    }
    return true;
}
