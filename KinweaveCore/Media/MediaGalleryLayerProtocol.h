#pragma once

#include <QList>
#include <QRectF>

class BaseMedia;
class MediaContainer;
class MediaGalleryLayer;
class MediaGalleryPreviewContainerLayer;

// What the media gallery tells its owner and asks of it. "Media in scope" are the media shown with
// the holder that was clicked, in the order the gallery shows them. Every operation is optional: a
// missing one does nothing (the visible rectangle is then the whole gallery).
class MediaGalleryLayerProtocol
{
public:
    virtual ~MediaGalleryLayerProtocol() = default;

    // The holder's label, or the holder's button of a preview, was clicked.
    virtual void mediaGalleryLayerDidClickOnMediaContainer(
        MediaGalleryLayer *, MediaContainer *, const QList<BaseMedia *> &)
    {
    }
    // A medium of the gallery was clicked.
    virtual void mediaGalleryLayerDidClickOnMedia(
        MediaGalleryLayer *, BaseMedia *, MediaContainer *, const QList<BaseMedia *> &)
    {
    }
    // The edit button of a preview was clicked.
    virtual void mediaGalleryLayerDidClickOnEditForMedia(
        MediaGalleryLayer *, BaseMedia *, MediaContainer *, const QList<BaseMedia *> &)
    {
    }
    // The preview is about to go (closed by its button, a key, or by its owner).
    virtual void mediaGalleryLayerWillDismissPreviewLayer(
        MediaGalleryLayer *, MediaGalleryPreviewContainerLayer *)
    {
    }
    // The part of the gallery on screen, in the gallery layer's own space; an empty rectangle means
    // the whole gallery.
    virtual QRectF visibleRectOfMediaGalleryLayer(MediaGalleryLayer *) { return QRectF(); }
    // The number of media the gallery shows changed (also after the first fetch).
    virtual void mediaGalleryLayerDidChangeGalleryLayerCount(MediaGalleryLayer *) { }
};
