#pragma once

#include "KinweaveCore/Drawing/DrawingLayer.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// A dark rounded panel listing objects, one line each (an icon and a name), for a pointer that rests
// on something that stands for several objects. It places itself near a point inside a rectangle:
// to the right of and below the point where it fits, otherwise mirrored, and never out of the
// rectangle. A list taller than the maximum height ends with a line that counts the rest.
class ObjectInfoLayer : public DrawingLayer
{
    Q_OBJECT
public:
    struct Row
    {
        QImage icon;
        QString title;
    };
    static constexpr qreal rowHeight = 18;
    static constexpr qreal border = 8;
    static constexpr qreal maximumWidth = 320;
    // The panel keeps this far from the point it belongs to.
    static constexpr qreal distanceToPosition = 12;

    explicit ObjectInfoLayer(const QList<Row> &rows, QObject *parent = nullptr);

    const QList<Row> &rows() const { return m_rows; }
    int maximumHeight() const { return m_maximumHeight; }
    void setMaximumHeight(int points);
    // The rows shown (the last of them may be the counting line).
    QStringList shownTitles() const;
    // Adds the panel to superlayer, sized for its rows, near position and inside rect.
    void presentInfoLayerInSuperlayer(DrawingLayer *superlayer, const QRectF &rect, const QPointF &position);
    // The frame the panel takes for those.
    QRectF frameInRect(const QRectF &rect, const QPointF &position) const;

protected:
    void drawInContext(QPainter *context) override;

private:
    QSizeF panelSize() const;
    int shownRowCount() const;

    QList<Row> m_rows;
    int m_maximumHeight = 400;
};
