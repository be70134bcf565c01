#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class MediaPicture;
class MediaRelation;
class MediaRelationAssignmentPicture;
class QScrollArea;
class UndoManager;

// A picture in its pane, zoomable, with the regions of the records it belongs to: each region is a
// dashed rounded rectangle with the record's name above it, selected by a click (within a margin),
// moved, resized by its corner handles and taken away with Delete (the link to the record stays).
// The view is the scroll area's widget and never smaller than it; in fit mode the zoom follows the
// scroll area's size. Regions are kept in fractions of the picture; geometry is PictureEditingGeometry's.
class EditPictureMediaSheetPane_PictureSubView_ImageView : public QWidget
{
    Q_OBJECT
public:
    EditPictureMediaSheetPane_PictureSubView_ImageView(MediaPicture *picture, QScrollArea *scrollView);
    ~EditPictureMediaSheetPane_PictureSubView_ImageView() override;

    MediaPicture *mediaPicture() const { return m_mediaPicture; }
    void setMediaPicture(MediaPicture *picture);
    // The picture as shown: decoded at no more than shownPictureEdge pixels a side, so that a
    // photograph of many megapixels opens at once and the file is never read whole for the screen.
    QImage image() const { return m_image; }
    // The size of the picture itself, which places the regions and the zoom.
    QSize pictureSize() const { return m_pictureSize; }
    static constexpr int shownPictureEdge = 4096;

    // A read-only database shows its regions but keeps them as they are.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    float scaling() const { return m_scaling; }
    // Within 0.05 and 10, keeping the middle of what is visible; ends the fit mode.
    void setScaling(double scaling);
    bool isScaledToFit() const { return m_scaleToFit; }
    void scaleToFit();
    void scrollViewChanged();
    void updateFrameSize();

    // The relations whose regions are drawn, in the order they are drawn and hit.
    QList<MediaRelation *> mediaRelationsRegisteredForObserving() const { return m_relations; }
    MediaRelationAssignmentPicture *selectedAssignment() const;
    int clickedSector() const { return m_clickedSector; }

    // In widget coordinates (y downwards), for a pointer to aim at.
    QRectF shownPictureRectInWidget() const;
    QRectF rectForMediaRelationAssignment(MediaRelationAssignmentPicture *assignment) const;
    // The name a region carries: the person's full name, or the record's description.
    static QString labelOfAssignment(MediaRelationAssignmentPicture *assignment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addMediaRelationsObserving();
    void removeMediaRelationObserving();
    void observePicture();
    void regionsChanged();
    void endDrag();
    // y upwards, as the geometry counts.
    QRectF shownPictureRect() const;
    QRectF regionRect(MediaRelationAssignmentPicture *assignment) const;
    void updateRegion(MediaRelationAssignmentPicture *assignment);
    const QPixmap &shownPixmap(const QSize &size);
    void readPicture();

    MediaPicture *m_mediaPicture = nullptr;
    QPointer<QScrollArea> m_scrollView;
    QImage m_image;
    QSize m_pictureSize;
    float m_scaling = 1;
    bool m_scaleToFit = false;
    QList<MediaRelation *> m_relations;
    QList<int> m_relationObservations;
    QList<int> m_pictureObservations;
    MediaRelation *m_selectedRelation = nullptr;
    QPointF m_clickDelta;
    int m_clickedSector = -1;
    bool m_editable = true;
    bool m_dragging = false;
    bool m_changingRegion = false;
    QPointer<UndoManager> m_dragUndo;
    QPixmap m_shownPixmap;
};
