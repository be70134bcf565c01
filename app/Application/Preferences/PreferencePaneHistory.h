#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"

#include "app/Application/Preferences/BRPreferencePane.h"
#include "app/Controls/TableViewDataSource.h"

#include "KinweaveCore/History/HistoryEventsFile.h"

#include <QList>
#include <QPointer>

class QPushButton;

// The History page of the preferences: the user's own history events in an editable table (start
// date, end date, title and wiki article), kept in the user's events file. The list is read each
// time the page is shown and written, as one step, each time it is left, saved or closed; the
// history database then reads its files again. A failed write is told and the old file stays.
class PreferencePaneHistory : public BRPreferencePane, public TableViewDataSource
{
    Q_OBJECT
public:
    PreferencePaneHistory();
    ~PreferencePaneHistory() override;

    void update() override;
    void paneWillBeRemoved() override;

    void add();
    void remove();
    void save();

    const QList<HistoryEventsFile::Line> &events() const { return m_events; }
    AquaSelectionInfoTableView *tableView() const { return m_tableView; }

    int numberOfRowsInTableView() const override { return int(m_events.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    void tableViewSetObjectValue(const QVariant &value, const QString &column, int row) override;
    bool tableViewIsCellEditable(const QString &, int) const override { return true; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    // Answers whether the file was written (or there was nothing to write).
    bool writeEvents(bool reportFailure);
    void endEditing();

    QList<HistoryEventsFile::Line> m_events;
    bool m_eventsWereRead = false;
    QPointer<AquaSelectionInfoTableView> m_tableView;
    TableViewDataSourceModel *m_model = nullptr;
};
