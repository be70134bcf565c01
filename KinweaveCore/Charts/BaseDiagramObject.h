#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTransform>

class DiagramObjectsContainer;
class QPainter;

// One object of a chart: a person box, a line, a text. Charts use coordinates in which y grows
// upwards, so the frame's y() is its lowest edge; an object draws itself in its own space, with
// (0, 0) at its top-left corner and y growing downwards, which its transform for view drawing places
// on the chart.
class BaseDiagramObject : public QObject
{
    Q_OBJECT
public:
    // What a drawing is for: a printed or exported page never shows marks of editing.
    enum DrawingMode : int {
        ScreenDrawingMode = 0,
        PrintingDrawingMode = 3,
    };

    explicit BaseDiagramObject(const QRectF &frame = QRectF(), QObject *parent = nullptr);
    ~BaseDiagramObject() override;

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    // Objects with a higher position are drawn later, over the others.
    double zPosition() const { return m_zPosition; }
    void setZPosition(double zPosition);

    // Maps the object's own space onto the chart: drawn through a view that flips the chart upright,
    // what the object draws stands upright as well.
    QTransform affineTransformForViewDrawing() const;
    // Draws the object in its own space; zoomFactor is how many device units one chart unit takes,
    // for the detail to draw (hairlines, text hinting).
    virtual void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) = 0;

    DiagramObjectsContainer *objectsContainer() const { return m_container; }

private:
    friend class DiagramObjectsContainer;
    QRectF m_frame;
    double m_zPosition = 0;
    QPointer<DiagramObjectsContainer> m_container;
};
