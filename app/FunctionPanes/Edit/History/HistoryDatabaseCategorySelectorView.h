#pragma once

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/TableViewDataSource.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class HistoryCategory;
class QPushButton;

// One row of the chooser: a category and whether its events are shown.
struct HistoryDatabaseCategorySelectorViewCategoryWrapper
{
    HistoryCategory *historyCategory = nullptr;
    QString name;
    QString localizedName;
    QImage icon;
    bool enabled = true;
};

// The chooser of the history categories: a check box per category and buttons that switch all of
// them on or off. Every change is told to the changes action and to a binding of
// "enabledHistoryCategories" (the names of the categories switched on).
class HistoryDatabaseCategorySelectorView : public QWidget, public TableViewDataSource
{
    Q_OBJECT
    Q_PROPERTY(QStringList enabledHistoryCategories READ enabledHistoryCategories WRITE
            setEnabledHistoryCategories NOTIFY enabledHistoryCategoriesDidChange USER true)
public:
    explicit HistoryDatabaseCategorySelectorView(QWidget *parent = nullptr);
    ~HistoryDatabaseCategorySelectorView() override;

    // Reads the categories of the history database again, every one enabled.
    void rebuildCategories();
    QStringList enabledHistoryCategories() const;
    // Each row is enabled exactly when its name is listed (an empty list switches all off); the
    // change is told in any case.
    void setEnabledHistoryCategories(const QStringList &names);
    void setEnabledStateForAllEvents(bool enabled);
    void activateAll();
    void deactivateAll();
    void enabledHistoryCategoriesChanged();

    void setChangesAction(std::function<void(HistoryDatabaseCategorySelectorView *)> action)
    {
        m_changesAction = std::move(action);
    }
    const QList<HistoryDatabaseCategorySelectorViewCategoryWrapper> &rows() const { return m_rows; }
    AquaSelectionContextualTableView *tableView() const { return m_tableView; }

    int numberOfRowsInTableView() const override { return int(m_rows.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    void tableViewSetObjectValue(const QVariant &value, const QString &column, int row) override;
    bool tableViewIsCellEditable(const QString &column, int row) const override;

signals:
    void enabledHistoryCategoriesDidChange();

private:
    QList<HistoryDatabaseCategorySelectorViewCategoryWrapper> m_rows;
    QPointer<AquaSelectionContextualTableView> m_tableView;
    TableViewDataSourceModel *m_model = nullptr;
    std::function<void(HistoryDatabaseCategorySelectorView *)> m_changesAction;
};
