#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QList>
#include <QString>

// A chart of counted values: a title over horizontal bars with their labels and numbers, or a pie
// with a legend. The name distribution and the statistics draw with it.
class DiagramBarChartObject : public BaseDiagramObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(int chartStyle READ chartStyle WRITE setChartStyle)
public:
    enum ChartStyle : int {
        BarChartStyle = 0,
        PieChartStyle = 1,
    };
    struct Entry
    {
        QString label;
        double value = 0;
    };
    static constexpr double standardWidth = 460;
    static constexpr double rowHeight = 20;
    static constexpr double titleHeight = 30;
    static constexpr double pieSize = 240;

    explicit DiagramBarChartObject(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QList<Entry> entries() const { return m_entries; }
    void setEntries(const QList<Entry> &entries);
    int chartStyle() const { return m_style; }
    void setChartStyle(int style);
    // The number written after each entry, as the statistic writes it (a count, years).
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals) { m_decimals = decimals; }
    // The size the chart needs at the standard width.
    QSizeF preferredSize() const;
    QString classForInspectorView() const override
    {
        return QStringLiteral("DiagramEditViewInspectorNameFlowObject");
    }

    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;

private:
    QString m_title;
    QList<Entry> m_entries;
    int m_style = BarChartStyle;
    int m_decimals = 0;
};
