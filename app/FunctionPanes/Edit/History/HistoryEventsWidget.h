#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include <QLabel>

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/TableViewDataSource.h"

#include <QList>
#include <QPointer>

class HistoryEvent;

// The world events of a span of whole years, of every category, as the timeline opens them around
// a clicked year. A double click on an event with an article opens it in the web-browser popover.
class HistoryEventsWidget : public BaseFloatingWidget, public TableViewDataSource
{
    Q_OBJECT
public:
    HistoryEventsWidget(qint64 startYear, qint64 endYear, QObject *parent = nullptr);
    ~HistoryEventsWidget() override;

    qint64 startYear() const { return m_startYear; }
    qint64 endYear() const { return m_endYear; }
    QLabel *topLabel() const { return m_topLabel; }
    AquaSelectionInfoTableView *eventsTableView() const { return m_eventsTableView; }
    const QList<HistoryEvent *> &events() const { return m_events; }
    // The middle year the label names: the two years' sum halved towards zero.
    static qint64 middleYear(qint64 startYear, qint64 endYear) { return (startYear + endYear) / 2; }

    void reloadEvents();
    void openInBrowser();
    void widgetDidOpen() override;

    int numberOfRowsInTableView() const override { return int(m_events.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;

private:
    qint64 m_startYear;
    qint64 m_endYear;
    QList<HistoryEvent *> m_events;
    QPointer<QLabel> m_topLabel;
    QPointer<AquaSelectionInfoTableView> m_eventsTableView;
    TableViewDataSourceModel *m_model = nullptr;
};
