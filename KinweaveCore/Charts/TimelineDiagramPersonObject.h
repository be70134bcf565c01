#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QColor>
#include <QFont>
#include <QString>

// A life on a timeline: a bar from the year of birth to the year of death, the name in it. An end
// that is only guessed fades out.
class TimelineDiagramPersonObject : public BaseDiagramObject
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QFont font READ font WRITE setFont)
public:
    static constexpr double barHeight = 16;

    explicit TimelineDiagramPersonObject(Person *person = nullptr, QObject *parent = nullptr);

    Person *person() const override;
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    int firstYear() const { return m_firstYear; }
    int lastYear() const { return m_lastYear; }
    bool startIsEstimated() const { return m_startEstimated; }
    bool endIsEstimated() const { return m_endEstimated; }
    void setYears(int first, int last, bool startEstimated, bool endEstimated);
    // The bar's width in chart units; the frame may reach further for the name.
    double barWidth() const { return m_barWidth; }
    void setBarWidth(double width) { m_barWidth = width; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QString classForInspectorView() const override
    {
        return QStringLiteral("DiagramEditViewInspectorTimelinePersonObject");
    }

    QMarginsF drawingMargins() const override { return QMarginsF(1, 1, 1, 1); }
    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;

private:
    Person *m_person = nullptr;
    QString m_name;
    int m_firstYear = 0;
    int m_lastYear = 0;
    bool m_startEstimated = false;
    bool m_endEstimated = false;
    double m_barWidth = 0;
    QColor m_color = QColor(160, 160, 160);
    QFont m_font;
};
