#pragma once

#include "app/FunctionPanes/View/Globe/OSMOverlayLayers.h"

#include <QDateTime>
#include <QPointer>

#include <memory>

class OSMCoreDataObject;
class OSMOpenGLView;
class OSMPinController;
class OSMTimelineDiagramLayer;
class TextLayer;

// A date as a fractional year: the year plus the months gone before and the share of its own
// month's days, so the last day of December gives the next year exactly.
double OSMFractionalYear(const QDateTime &date);
// The position of a date between the start of first and the start of last (0 … 1).
double OSMNormalizedYearPosition(const QDateTime &date, int first, int last);
// The event nearest in time to normalised position t among the dated events of the pin controller's
// records (the first met wins a tie); false without any.
bool OSMNearestDatedEvent(const OSMPinController *controller, int first, int last, double t,
    std::shared_ptr<OSMCoreDataObject> *event, std::shared_ptr<OSMCoreDataObject> *person, double *position);

// The translucent panel at the lower right of the globe: the span of the events' years as a scale
// running up from the first year to the year after the last, one mark per dated event and a pointer
// at the selected event. Dragging shows the year under the pointer; releasing selects the nearest
// event in the person list. Hidden while all events share one year.
class OSMTimelineLayer : public DrawingLayer
{
    Q_OBJECT
public:
    static constexpr qreal border = 10;

    OSMTimelineLayer(int firstEventYear, int lastEventYear, OSMOpenGLView *view, QObject *parent = nullptr);

    // The pins whose years and events it shows; the view's unless set.
    void setPinController(OSMPinController *controller) { m_pinController = controller; }
    OSMPinController *pinController() const;
    OSMOpenGLView *openGLView() const { return m_openGLView; }

    QRectF frameForViewBounds(const QRectF &bounds);
    void setFirstAndLastEventYear(int first, int last);
    // Takes the years of the pin controller.
    void updateLayer();
    void layoutSublayers();
    double floatYearDateForDate(const QDateTime &date, bool normalized) const;
    int firstEventYear() const { return m_firstEventYear; }
    int lastEventYear() const { return m_lastEventYear; }
    bool timelineHidden() const { return m_timelineHidden; }
    OSMTimelineDiagramLayer *diagramLayer() const { return m_diagramLayer; }
    // The view's bounds to lay out in (the view's rectangle, or what a test gives).
    void setViewBounds(const QRectF &bounds) { m_viewBounds = bounds; }
    QRectF viewBounds() const;

private:
    void placeDiagram();

    int m_firstEventYear;
    int m_lastEventYear;
    OSMTimelineDiagramLayer *m_diagramLayer;
    QPointer<OSMOpenGLView> m_openGLView;
    OSMPinController *m_pinController = nullptr;
    bool m_timelineHidden = false;
    QRectF m_viewBounds;
};

// The colour column: a press and a drag move the pointer, the release snaps it to an event.
class OSMGradientLayer : public OSMResponderLayer
{
    Q_OBJECT
public:
    explicit OSMGradientLayer(OSMTimelineDiagramLayer *diagram);
    void selectionDownAtPoint(const QPointF &point) override;
    void selectionDraggedToPoint(const QPointF &point) override;
    void selectionUpAtPoint(const QPointF &point) override;
    bool containsPoint(const QPointF &point) const override;

protected:
    void drawInContext(QPainter *context) override;
    // The point's height above the diagram's bottom.
    virtual qreal heightInDiagram(const QPointF &point) const;
    OSMTimelineDiagramLayer *m_timelineDiagramLayer;
};

// The pointer across the column: the same as the column, from the pointer's own space.
class OSMPointerLayer : public OSMGradientLayer
{
    Q_OBJECT
public:
    using OSMGradientLayer::OSMGradientLayer;

protected:
    void drawInContext(QPainter *) override { }
    qreal heightInDiagram(const QPointF &point) const override;
};

// The panel's content: the first and last year, the colour column with its marks, the pointer and
// the year beside it. Positions are normalised, 0 at the bottom (the start of the first year) and 1
// at the top; layer points run downward, so y = height × (1 − position).
class OSMTimelineDiagramLayer : public DrawingLayer
{
    Q_OBJECT
public:
    explicit OSMTimelineDiagramLayer(OSMTimelineLayer *timelineLayer);

    void updateSizes();
    void layoutSublayers();
    void animateSublayersToNewState();
    void updatePointerPosition(double position, bool animated);
    // y upward from the diagram's bottom, as the column and the pointer hand it on.
    void dragPointerToPosition(qreal y);
    void snapPointerToNearestEventForPosition(qreal y);
    QRectF pointerLayerFrameForPosition(double position) const;
    QRectF currentYearTextLayerFrameForPosition(double position) const;
    double pointerPosition() const { return m_pointerPosition; }

    OSMTimelineLayer *timelineLayer() const { return m_timelineLayer; }
    TextLayer *firstYearTextLayer() const { return m_firstYearTextLayer; }
    TextLayer *currentYearTextLayer() const { return m_currentYearTextLayer; }
    TextLayer *lastYearTextLayer() const { return m_lastYearTextLayer; }
    DrawingLayer *gradientLayer() const { return m_gradientLayer; }
    DrawingLayer *pointerLayer() const { return m_pointerLayer; }
    // Draws the column: blue at the bottom to red at the top, a white line per dated event.
    void drawColumn(QPainter *painter, const QRectF &bounds) const;
    void setDragging(bool dragging);

private:
    void placeFixedLayers();
    OSMPinController *pinController() const { return m_timelineLayer->pinController(); }

    OSMTimelineLayer *m_timelineLayer;
    TextLayer *m_firstYearTextLayer;
    TextLayer *m_currentYearTextLayer;
    TextLayer *m_lastYearTextLayer;
    OSMGradientLayer *m_gradientLayer;
    OSMPointerLayer *m_pointerLayer;
    qreal m_textHeight = 15, m_columnWidth = 0, m_pointerLayerHeight = 5;
    double m_pointerPosition = 0.5;
};
