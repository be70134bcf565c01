#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QColor>

// A plain box the user draws on a chart in the chart editor: a filled rectangle with a border, to
// frame a branch or to stand behind a text.
//
// Archive fields (kind "box"): "background", "border", "borderWidth", "cornerRadius".
class DiagramBoxObject : public BaseDiagramObject
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    explicit DiagramBoxObject(const QRectF &frame = QRectF(), QObject *parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QString classForInspectorView() const override
    {
        return QStringLiteral("DiagramEditViewInspectorBoxObjectView");
    }

    QMarginsF drawingMargins() const override;
    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;

private:
    QColor m_backgroundColor = Qt::white;
    QColor m_borderColor = Qt::black;
    double m_borderWidth = 1;
    double m_cornerRadius = 0;
};
