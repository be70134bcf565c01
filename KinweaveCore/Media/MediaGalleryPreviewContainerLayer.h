#pragma once

#include "KinweaveCore/Drawing/CALayerResponder.h"

#include <QImage>
#include <QList>

class BaseMedia;
class ButtonLayer;
class MediaContainer;
class MediaGalleryLayer;
class TextButtonLayer;
class TextLayer;

// One medium shown large over the visible part of the gallery: the picture on a white mount with its
// title, the holder's name under it, buttons to step to the previous and next medium of the holder,
// to close, and to edit the medium and the holder. The dimmed room around the picture closes the
// preview when clicked. Each button does what its operation below does.
class MediaGalleryPreviewContainerLayer : public CALayerResponder
{
    Q_OBJECT
public:
    MediaGalleryPreviewContainerLayer(MediaGalleryLayer *gallery, MediaContainer *holder, BaseMedia *media,
        const QList<BaseMedia *> &mediaInScope);
    ~MediaGalleryPreviewContainerLayer() override;

    MediaGalleryLayer *gallery() const { return m_gallery; }
    MediaContainer *mediaContainer() const { return m_holder; }
    BaseMedia *currentMedia() const;
    const QList<BaseMedia *> &mediaInScope() const { return m_mediaInScope; }
    int currentIndex() const { return m_index; }
    bool canShowPrevious() const { return m_index > 0; }
    bool canShowNext() const { return m_index + 1 < m_mediaInScope.size(); }

    // The buttons' operations.
    void previous();
    void next();
    void close();
    void edit();
    void editObjectEditObjectButton();
    QString editButtonName() const;
    QString editObjectButtonName() const;

    // The picture shown: the medium's tile picture at first, the decoded one once it is there.
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    // Where the mount with the picture stands, in the preview's space.
    QRectF mountRect() const { return m_mountRect; }
    // Lays the preview out over rect (the visible part, in the gallery's space).
    void layoutInRect(const QRectF &rect);
    // A medium gone from the database leaves the scope; the preview then shows its neighbour. False
    // when nothing is left to show.
    bool removeMediaNoLongerAlive();

    ButtonLayer *previousButton() const { return m_previousButton; }
    ButtonLayer *nextButton() const { return m_nextButton; }
    ButtonLayer *closeButton() const { return m_closeButton; }
    TextButtonLayer *editButton() const { return m_editButton; }
    TextButtonLayer *editObjectButton() const { return m_editObjectButton; }
    TextLayer *holderTextLayer() const { return m_holderText; }

    bool mouseDown(const QPointF &point) override;
    bool mouseUp(const QPointF &point, bool inside, bool mouseDraggedAfterDown) override;

protected:
    void drawInContext(QPainter *context) override;

private:
    void showCurrentMedia();
    void updateButtons();
    QSize pictureRoomInPixels() const;

    MediaGalleryLayer *m_gallery;
    MediaContainer *m_holder;
    QList<BaseMedia *> m_mediaInScope;
    int m_index = 0;
    QImage m_picture;
    QRectF m_mountRect;
    bool m_pressedOutsideMount = false;
    ButtonLayer *m_previousButton;
    ButtonLayer *m_nextButton;
    ButtonLayer *m_closeButton;
    TextButtonLayer *m_editButton;
    TextButtonLayer *m_editObjectButton;
    TextLayer *m_holderText;
};
