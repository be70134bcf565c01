#pragma once

#include "platform/KeyValueCoding.h"

#include <QCborMap>
#include <QMarginsF>
#include <QObject>
#include <QRectF>
#include <QTransform>

#include <memory>
#include <optional>

class BaseDiagramObjectLayer;
class DiagramObjectsContainer;
class ManagedObjectContext;
class Person;
class QPainter;

// One object of a chart: a person box, a line, a text. Charts use coordinates in which y grows
// upwards, so the frame's y() is its lowest edge; an object draws itself in its own space, with
// (0, 0) at its top-left corner and y growing downwards, which its transform for view drawing places
// on the chart.
//
// Screen, images, PDF files and printed pages all draw an object through drawObjectWithMode: on
// screen through the object's layer, which keeps the drawing as an image for the zoom it was placed
// for, elsewhere straight onto the page (drawInChartSpace).
//
// In the chart editor an object is moved, resized by its handles and hovered through the edit
// operations below; a whole move or resize is one step of the chart's undo. Every other change of
// an object on a chart that has an undo manager is undoable by itself: the setters of the kinds open
// a PropertyChange, which records the object's state before the change.
//
// The properties the chart editor's inspector edits are Qt properties, read and written by key; an
// observed object announces all of them after every change of its look (undo too), so that bound
// controls follow.
class BaseDiagramObject : public QObject, public KeyValueCoding
{
    Q_OBJECT
    // Shown only: frames change by dragging, with the edit view's own undo steps.
    Q_PROPERTY(QRectF frame READ frame)
public:
    // What a drawing is for: a printed or exported page never shows marks of editing.
    enum DrawingMode : int {
        ScreenDrawingMode = 0,
        PrintingDrawingMode = 3,
    };
    // Frames never shrink below this under a handle, in chart units.
    static constexpr double minimumEditSize = 8;

    explicit BaseDiagramObject(const QRectF &frame = QRectF(), QObject *parent = nullptr);
    ~BaseDiagramObject() override;

    // The object's number on its chart, given when it is added (0 before); archives and undo find
    // objects by it, and docking lines name the boxes they join with it.
    quint64 objectIdentifier() const { return m_objectIdentifier; }
    // Only for an object not on a chart (one read from an archive keeps its number).
    void setObjectIdentifier(quint64 identifier);

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    // Moves the object over the chart; objects with points of their own move them along.
    virtual void moveBy(const QPointF &offset);
    // Objects with a higher position are drawn later, over the others.
    double zPosition() const { return m_zPosition; }
    void setZPosition(double zPosition);
    // Room around the frame that the drawing takes as well (a shadow, the caps of a line), in chart
    // units.
    virtual QMarginsF drawingMargins() const { return QMarginsF(); }

    // Maps the object's own space onto the chart: drawn through a view that flips the chart upright,
    // what the object draws stands upright as well.
    QTransform affineTransformForViewDrawing() const;
    // Draws the object in its own space; zoomFactor is how many device units one chart unit takes,
    // for the detail to draw (hairlines, text hinting).
    virtual void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) = 0;
    // Draws the object where it lies on the chart, onto a painter in chart space (y up).
    void drawInChartSpace(int mode, float zoomFactor, QPainter *context);
    // Whether a point of the object's own space is on the object (the default: anywhere in the frame).
    virtual bool containsPointInObjectSpace(const QPointF &point) const;

    // What the drawing covers at a zoom, in the zoomed chart (chart units × zoom, y up).
    QRectF boundsForZoomFactor(double zoomFactor) const;
    // The object's layer, placed for the zoom; 0 means the zoom it was last placed for (1 before
    // any). Made on first use; a new zoom makes its drawing stale.
    BaseDiagramObjectLayer *layerForZoomFactor(double zoomFactor);
    BaseDiagramObjectLayer *existingLayer() const { return m_layer.get(); }
    double layerZoomFactor() const { return m_layerZoomFactor; }
    // Draws the layer's contents now when they are stale, or drops them.
    void displayLayer();
    void discardLayerContents();
    // The object's look changed: the layer draws again and the chart reports the change.
    void objectPropertiesDidChange();

    // The person the object stands for, if any.
    virtual Person *person() const { return nullptr; }

    // The class name of the chart editor's inspector view for objects of this kind; empty for a kind
    // that has nothing to edit there.
    virtual QString classForInspectorView() const { return QString(); }

    QObject *asQObject() override { return this; }

    DiagramObjectsContainer *objectsContainer() const { return m_container; }

    // The archive: the object's fields as a record of the chart's archive (see
    // DiagramObjectsContainerArchive), and back. The base writes and reads the frame and the z
    // position; each kind adds its own fields and calls the base. Reading answers false for a field
    // of the wrong form (the record is damaged); a missing field keeps the object's value. The
    // context resolves the persons that boxes stand for.
    virtual void writeArchiveFields(QCborMap &record) const;
    virtual bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context);

    // Editing, in chart coordinates. A drag moves the object by the way from the press point to the
    // current point (always measured from the press); a handle drag reshapes it.
    virtual void editBeginDraggingAtPoint(const QPointF &point);
    virtual void editObjectDraggedFromPoint(const QPointF &fromPoint, const QPointF &toPoint);
    virtual void editEndDragging();
    // Handles: the base offers eight on the frame, counted from the bottom-left corner round
    // anticlockwise (bottom-left, bottom, bottom-right, right, top-right, top, top-left, left).
    virtual int editHandlesCount() const { return 8; }
    virtual bool editIsHandleAtIndexEnabled(int index) const;
    virtual QPointF editPositionOfHandleAtIndex(int index) const;
    virtual void editBeginDragginHandleAtIndex(int index, const QPointF &point);
    virtual void editHandleDraggedWithIndex(int index, const QPointF &fromPoint, const QPointF &toPoint);
    virtual void editEndDraggingHandle();
    // Hover and selection; a hovered object shows a light outline on screen.
    virtual void editMouseEntered();
    virtual void editMouseExited();
    virtual void editObjectHasBeenSelected();
    virtual void editObjectHasBeenDeselected();
    bool isEditHovered() const { return m_editHovered; }
    bool isEditSelected() const { return m_editSelected; }
    // Draws the hover outline in the object's own space, over its drawing.
    virtual void drawEditHoverHighlight(QPainter *context, float zoomFactor);

    // Opened by a setter before it changes anything: on a chart with an undo manager the object's
    // state is recorded, once for nested changes, so that undo brings it back.
    class PropertyChange
    {
    public:
        explicit PropertyChange(BaseDiagramObject *object);
        ~PropertyChange();
        PropertyChange(const PropertyChange &) = delete;
        PropertyChange &operator=(const PropertyChange &) = delete;

    private:
        BaseDiagramObject *m_object;
    };

protected:
    // The frame a resize by handle index gives, from the frame at the press moved by offset.
    static QRectF resizedFrame(const QRectF &startFrame, int index, const QPointF &offset);
    bool isInEditGesture() const { return m_inGesture; }

private:
    friend class DiagramObjectsContainer;
    void placeLayer();
    void announcePropertiesChanged();
    void beginEditGesture();
    void endEditGesture();

    quint64 m_objectIdentifier = 0;
    QRectF m_frame;
    double m_zPosition = 0;
    // Set while the object is on a chart; the chart clears it when it lets the object go.
    DiagramObjectsContainer *m_container = nullptr;
    std::unique_ptr<BaseDiagramObjectLayer> m_layer;
    double m_layerZoomFactor = 1;
    int m_propertyChangeDepth = 0;
    bool m_editHovered = false;
    bool m_editSelected = false;
    // A move or resize in progress: the state before it (when undo records), the way moved so far,
    // the frame and the handle at the press.
    std::optional<QCborMap> m_gestureStartRecord;
    bool m_inGesture = false;
    QPointF m_dragOffset;
    QRectF m_gestureStartFrame;
    int m_gestureHandle = -1;
};
