#pragma once

#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"

#include <QPainterPath>

// The person segment of fan charts: a piece of a ring between two radii and two angles around the
// chart's centre, with the person's name and years. It is coloured like a person box, with the
// colourings that make sense on a ring (the titles are the person box's), over a background mode.
// Angles are in degrees, counter-clockwise from the right, in chart coordinates (y up).
class FanDiagramPersonObject : public BaseDiagramObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(int coloring READ coloring WRITE setColoring)
    Q_PROPERTY(int backgroundMode READ backgroundMode WRITE setBackgroundMode)
    Q_PROPERTY(QFont baseFont READ baseFont WRITE setBaseFont)
public:
    enum BackgroundMode : int {
        PlainBackground = 0,
        GradientBackground = 1,
        GenerationRingsBackground = 2,
    };

    static QList<int> allColoringEnumsAsNumbers();
    static QList<int> allBackgroundModeEnumsAsNumbers();
    static QString localizedTitleOfBackgroundMode(int mode);
    // A sample half fan of three rings in the mode on white, scalingFactor pixels per chart unit.
    static QImage platformPreviewImageOfBackgroundMode(int mode, double scalingFactor);

    explicit FanDiagramPersonObject(Person *person = nullptr, QObject *parent = nullptr);

    Person *person() const override;
    QString name() const { return m_name; }
    void setName(const QString &name);
    // The years line under the name.
    QString detail() const { return m_detail; }
    void setDetail(const QString &detail);

    QPointF centre() const { return m_centre; }
    double innerRadius() const { return m_innerRadius; }
    double outerRadius() const { return m_outerRadius; }
    double startAngle() const { return m_startAngle; }
    double spanAngle() const { return m_spanAngle; }
    // Places the segment; the frame becomes the segment's bounds.
    void setSegment(
        const QPointF &centre, double innerRadius, double outerRadius, double startAngle, double spanAngle);
    // The segment's outline in chart coordinates.
    QPainterPath segmentPath() const;

    int coloring() const { return m_coloring; }
    void setColoring(int coloring);
    int backgroundMode() const { return m_backgroundMode; }
    void setBackgroundMode(int mode);
    QFont baseFont() const { return m_baseFont; }
    void setBaseFont(const QFont &font);
    int gender() const { return m_gender; }
    int generation() const { return m_generation; }
    void setGeneration(int generation);
    QColor fillColor() const;
    QString classForInspectorView() const override
    {
        return QStringLiteral("DiagramEditViewInspectorFanPersonObjectView");
    }

    void moveBy(const QPointF &offset) override;
    QMarginsF drawingMargins() const override { return QMarginsF(1, 1, 1, 1); }
    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;
    bool containsPointInObjectSpace(const QPointF &point) const override;

private:
    QTransform toOwnSpace() const;

    Person *m_person = nullptr;
    QString m_name;
    QString m_detail;
    QPointF m_centre;
    double m_innerRadius = 0;
    double m_outerRadius = 50;
    double m_startAngle = 0;
    double m_spanAngle = 360;
    int m_coloring = DiagramPersonBoxObject::GenderColoring;
    int m_backgroundMode = GradientBackground;
    QFont m_baseFont;
    int m_gender = 2;
    int m_generation = 0;
};
