#pragma once

#include "KinweaveCore/Drawing/CALayerResponder.h"
#include "KinweaveCore/Drawing/DrawingLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include <limits>

class BaseDiagramObject;
class QTimer;

// The layers the chart editor's view lays around a chart's own: the printed pages behind it, the
// handles of the selected objects over it and the rubber band.

// A line of text in a layer, sized to what it shows: left-aligned, in the chart editor's small font.
class DiagramEditViewTextLayer : public TextLayer
{
    Q_OBJECT
public:
    explicit DiagramEditViewTextLayer(QObject *parent = nullptr);

    // The size the text takes in its font.
    QSizeF preferredFrameSize() const;
};

// One printed page: a white sheet with a light border and, when the chart has several pages, its
// number large and faint in its bottom-left corner.
class DiagramEditViewPageLayer : public DrawingLayer
{
    Q_OBJECT
public:
    static constexpr double pageZPosition = -1000;
    static constexpr double largestNumberFontSize = 50;

    explicit DiagramEditViewPageLayer(QObject *parent = nullptr);

    DiagramEditViewTextLayer *pageNumberTextLayer() const { return m_pageNumberTextLayer; }
    // A negative number hides the number.
    void setPageNumber(int pageNumber);
    // The number shown; 0 while none shows.
    int pageNumber() const;
    void setFrame(const QRectF &frame);
    void updatePageNumberFrame();

private:
    DiagramEditViewTextLayer *m_pageNumberTextLayer;
};

// The sheet under all pages, whose shadow lifts them off the grey around them.
class DiagramEditViewPageBackgroundLayer : public DrawingLayer
{
    Q_OBJECT
public:
    static constexpr double backgroundZPosition = -1500;
    static constexpr double shadowRadius = 3;

    explicit DiagramEditViewPageBackgroundLayer(QObject *parent = nullptr);

protected:
    void drawInContext(QPainter *context) override;
};

// The rubber band: a rounded dashed outline whose dashes crawl while it is shown.
class DiagramEditViewRectSelectionLayer : public DrawingLayer
{
    Q_OBJECT
public:
    static constexpr int redrawIntervalMilliseconds = 50;
    static constexpr double inset = 3;
    static constexpr double lineWidth = 3;
    static constexpr double dashLength = 6;
    static constexpr double gapLength = 4;

    explicit DiagramEditViewRectSelectionLayer(QObject *parent = nullptr);
    ~DiagramEditViewRectSelectionLayer() override;

    int currentPhase() const { return m_currentPhase; }
    bool isRedrawing() const;
    // Stops the crawl; the band is about to go.
    void stopRedrawTimer();

protected:
    void drawInContext(QPainter *context) override;

private:
    void redrawTimerFired();

    QPointer<QTimer> m_redrawTimer;
    int m_currentPhase = 0;
};

// A handle of a selected object: the press on it reshapes the object.
class DiagramObjectEditHandleLayer : public CALayerResponder
{
    Q_OBJECT
public:
    static constexpr double handleSize = 20;
    static constexpr double handleZPosition = std::numeric_limits<float>::max();

    explicit DiagramObjectEditHandleLayer(BaseDiagramObject *diagramObject, QObject *parent = nullptr);

    BaseDiagramObject *diagramObject() const { return m_diagramObject; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

protected:
    void drawInContext(QPainter *context) override;

private:
    BaseDiagramObject *m_diagramObject;
    int m_index = 0;
};
