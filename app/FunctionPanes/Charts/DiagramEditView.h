#pragma once

#include "app/FunctionPanes/Charts/DiagramView.h"

#include "platform/Widgets/Responder.h"

#include <QList>
#include <QPointF>
#include <QPointer>

class DiagramEditViewPageBackgroundLayer;
class DiagramEditViewPageLayer;
class DiagramEditViewRectSelectionLayer;
class DiagramObjectEditHandleLayer;
class QKeyEvent;

// What the chart editor's view asks of its owner besides a chart view's questions.
class DiagramEditViewDelegateProtocol
{
public:
    virtual ~DiagramEditViewDelegateProtocol() = default;
    // Every key pressed in the chart; answers whether it was used.
    virtual bool handleKeyDownEvent(QKeyEvent *) { return false; }
};

// The chart view of the chart editor: the chart over the printed pages it will be cut into, the
// selection of objects with their handles, moving and resizing by mouse, the rubber band, the
// stacking order and deleting. Edit-menu Delete and Select All reach it through the responder chain.
//
// Objects stay strictly between the stacking sentinels ±10000; the pages lie behind them and the
// handles above everything.
class DiagramEditView : public DiagramView, public Responder
{
    Q_OBJECT
public:
    static constexpr float stackingSentinel = 10000;
    static constexpr double scrollAreaPagesMargin = 100;
    // Posted with the view as object when the font panel's font reaches the chart.
    static constexpr char FontDidChangeNotification[] = "fontDidChange";

    Q_INVOKABLE explicit DiagramEditView(QWidget *parent = nullptr);
    ~DiagramEditView() override;

    DiagramEditViewDelegateProtocol *editDelegate() const { return m_editDelegate; }
    void setEditDelegate(DiagramEditViewDelegateProtocol *delegate) { m_editDelegate = delegate; }

    void setObjectsContainer(DiagramObjectsContainer *container) override;
    void setZoomFactor(float zoomFactor, bool animated) override;
    QRectF smallestScrollAreaRect() const override;
    bool animationsEnabled() const override { return false; }

    // The selection, in the order of selecting.
    QList<BaseDiagramObject *> selectedObjects() const { return m_selectedObjects; }
    void addToSelectedObjects(BaseDiagramObject *object);
    void removeFromSelectedObjects(BaseDiagramObject *object);
    void flushSelectedObjects();
    void setSelectedObjects(const QList<BaseDiagramObject *> &objects);
    QList<DiagramObjectEditHandleLayer *> handleLayers() const { return m_handleLayers; }

    void bringObjectsToFront(const QList<BaseDiagramObject *> &objects);
    void sendObjectsToBack(const QList<BaseDiagramObject *> &objects);
    void deleteDiagramObjects(const QList<BaseDiagramObject *> &objects);
    void selectAll();
    void changeFont();

    // The page layers, in page order, and the sheet under them (none without pages).
    void updatePages();
    QList<DiagramEditViewPageLayer *> pageLayers() const { return m_pagesLayer; }
    DiagramEditViewPageBackgroundLayer *pageBackgroundLayer() const { return m_pageBackgroundLayer; }
    DiagramEditViewRectSelectionLayer *selectionRectLayer() const { return m_selectionRectLayer; }
    // The number page layer i of count pages in columns columns shows (none, -1, for a single page).
    static int pageNumberForLayerIndex(int index, int count, int columns);

    // DiagramObjectsContainerDelegateProtocol.
    void objectsPropertiesDidChange(const QSet<BaseDiagramObject *> &objects) override;
    void objectHasBeenDeleted(BaseDiagramObject *object) override;
    void pagesDidChange() override;
    void printInfoDidChange() override;

    // BaseCALayerNSView.
    bool mouseDown(const QPointF &point, CALayerResponder *inLayer) override;
    bool mouseDraggedInLayer(CALayerResponder *layer, const QPointF &toPoint, const QPointF &delta) override;
    bool mouseUp(
        const QPointF &point, CALayerResponder *inLayer, bool inside, bool mouseDraggedAfterDown) override;
    bool mouseEnteredInLayer(CALayerResponder *layer) override;
    bool mouseExitedInLayer(CALayerResponder *layer) override;
    bool mouseDownWithoutResponderHit(const QPointF &point) override;
    bool mouseDraggedWithoutResponderHit(const QPointF &point, const QPointF &delta) override;
    bool mouseUpWithoutResponderHit(const QPointF &point) override;

    // Responder: "delete:" and "selectAll:".
    bool respondsToAction(const QString &action) const override;
    void performAction(const QString &action, QObject *sender) override;
    bool validateAction(const QString &action) const override;

signals:
    void selectedObjectsChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void addToSelection(BaseDiagramObject *object);
    void addHandlesForDiagramObject(BaseDiagramObject *object);
    void removeHandlesForDiagramObject(BaseDiagramObject *object);
    void setHandlePositionForHandle(DiagramObjectEditHandleLayer *handle);
    void updateAllHandlesForNewZoomFactor();
    bool isShiftHeld() const;
    QPointF chartPointOfLayerPoint(const QPointF &point) const;
    void removeSelectionRectLayer();

    DiagramEditViewDelegateProtocol *m_editDelegate = nullptr;
    QList<BaseDiagramObject *> m_selectedObjects;
    QList<DiagramObjectEditHandleLayer *> m_handleLayers;
    QPointF m_mouseDownPoint;
    bool m_beginDraggingCalled = false;
    QList<DiagramEditViewPageLayer *> m_pagesLayer;
    DiagramEditViewPageBackgroundLayer *m_pageBackgroundLayer = nullptr;
    QPointF m_selectionRectStartPoint;
    DiagramEditViewRectSelectionLayer *m_selectionRectLayer = nullptr;
    bool m_undoGroupHasBeenOpened = false;
    // The object whose handle is being dragged.
    QPointer<DiagramObjectEditHandleLayer> m_draggedHandle;
};
