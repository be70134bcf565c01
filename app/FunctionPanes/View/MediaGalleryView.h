#pragma once

#include "app/Controls/BaseCALayerNSView.h"

#include <QPointer>

class ManagedObjectContext;
class MediaGalleryLayer;
class OverlayScroller;

// The view of the media gallery: it shows the gallery layer, scrolls it with the wheel and with the
// scroller beside it (the pane's), and steps through or closes an open preview with the arrow keys
// and Escape.
//
// The scroll position is the distance of the visible part's lower edge from the gallery's lower
// edge, in whole points: the largest position shows the gallery's top, 0 its bottom. A gallery lower
// than the view keeps its top at the view's top (its position is then zero or below). The scroller
// shows 0 at the top and 1 at the bottom, its knob as large as the visible share.
class MediaGalleryView : public BaseCALayerNSView
{
    Q_OBJECT
public:
    // A wheel that clicks moves this many points per line; exact deltas (touchpads) move as given.
    static constexpr double wheelPointsPerLine = 10;

    MediaGalleryView(const QRect &frame, ManagedObjectContext *context, QWidget *parent = nullptr);
    ~MediaGalleryView() override;

    ManagedObjectContext *context() const;
    MediaGalleryLayer *mediaGalleryLayer() const { return m_mediaGalleryLayer; }
    double scrollYOffset() const { return double(m_scrollYOffset); }
    void setScrollYOffset(double offset);
    OverlayScroller *scroller() const;
    void setScroller(OverlayScroller *scroller);

    // Lays the gallery out for the view's width, then sets the position again (clamped anew).
    void frameChanged();
    void boundsDidChange();
    // How many times the gallery was laid out for the view.
    int relayoutCount() const { return m_relayoutCount; }
    // The part of the gallery on screen, in the gallery layer's space.
    QRectF visibleRectOfGallery() const;

    void viewFrameDidChange() override;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<ManagedObjectContext> m_context;
    MediaGalleryLayer *m_mediaGalleryLayer;
    qint64 m_scrollYOffset = 0;
    QPointer<OverlayScroller> m_scroller;
    int m_relayoutCount = 0;
};
