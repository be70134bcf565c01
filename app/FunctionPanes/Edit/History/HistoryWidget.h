#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Edit/History/HistoryDatabaseCategorySelectorView.h"
#include <QPushButton>

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/TableViewDataSource.h"
#include "app/FunctionPanes/Edit/History/HistoryWidgetEventWrappers.h"

#include <QDateTime>
#include <QPointer>

#include <memory>
#include <vector>

class BaseFunctionPaneController;
class ManagedObject;

// The popover that sets one person's or family's life against world history: the world events
// between the two reference dates, of the categories chosen, interleaved by date with a person's
// own dated events, each with the person's age then. The choice of categories is kept by the pane
// that opened it under "enabledHistoryCategories". A double click on an event with an article opens
// it in the web-browser popover.
class HistoryWidget : public BaseFloatingWidget, public TableViewDataSource
{
    Q_OBJECT
public:
    static constexpr char enabledHistoryCategoriesKey[] = "enabledHistoryCategories";

    HistoryWidget(ManagedObject *objectForHistory, const QDateTime &referenceStartDateForAge,
        const QDateTime &referenceEndDateForAge, BaseFunctionPaneController *functionPane,
        QObject *parent = nullptr);
    ~HistoryWidget() override;

    ManagedObject *objectForHistory() const { return m_object; }
    AquaSelectionInfoTableView *tableView() const { return m_tableView; }
    HistoryDatabaseCategorySelectorView *historyDatabaseCategorySelectorView() const { return m_selector; }
    QPushButton *optionsButton() const { return m_optionsButton; }
    ExternalViewWidget *chartOptionWidget() const { return m_chartOptionWidget; }
    bool isAgeColumnShown() const;
    // The rows in the order shown.
    const std::vector<std::unique_ptr<BaseHistoryWidgetEventWrapper>> &rows() const { return m_rows; }

    void refresh();
    void categoriesChanged();
    void openInBrowser();
    void openOptionsWidget(QWidget *sender);

    void widgetDidOpen() override;

    int numberOfRowsInTableView() const override { return int(m_rows.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;

private:
    ManagedObject *m_object;
    QDateTime m_referenceStartDateForAge;
    QDateTime m_referenceEndDateForAge;
    QPointer<BaseFunctionPaneController> m_functionPane;
    QPointer<AquaSelectionInfoTableView> m_tableView;
    QPointer<HistoryDatabaseCategorySelectorView> m_selector;
    QPointer<ExternalViewWidget> m_chartOptionWidget;
    QPointer<QPushButton> m_optionsButton;
    TableViewDataSourceModel *m_model = nullptr;
    std::vector<std::unique_ptr<BaseHistoryWidgetEventWrapper>> m_rows;
};
