#pragma once

#include <QByteArray>
#include <QImage>

class MediaPicture;

// Keeping a picture the user changed (cropped, turned, filtered).
namespace MediaPictureEditing {

// The picture as PNG, without further properties; empty when it cannot be encoded.
QByteArray pngData(const QImage &image);

// Stores image as the picture's new bytes, in PNG whatever the picture was before, under a fresh
// file identifier, so that every cache of the old picture lets it go and tiles get a new thumbnail.
// One undoable step named actionName. False, and nothing changed, for an image that cannot be encoded.
bool storeEditedPicture(MediaPicture *picture, const QImage &image, const QString &actionName = QString());

} // namespace MediaPictureEditing
