#pragma once

#include "app/Controls/TableViewDataSource.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Merge/PlaceDuplicateSearch.h"

#include <QPointer>

#include <memory>

class AquaSelectionInfoTableView;
class BaseFloatingWidget;
class Place;
class QLabel;
class QPushButton;

// The places that may be the same as a given place, best first; the user ticks the ones to merge
// into it, may add any other place by hand, and merges. It searches once it is on screen.
class EditPlaceSheetPane_DuplicateSearchSheet : public BaseSheet, public TableViewDataSource
{
    Q_OBJECT
public:
    explicit EditPlaceSheetPane_DuplicateSearchSheet(Place *placeToFindDuplicates, QObject *parent = nullptr);
    ~EditPlaceSheetPane_DuplicateSearchSheet() override;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(400, 300); }
    QSize maxSheetSize() const override { return QSize(1200, 1200); }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void sheetDidAppear() override;

    PlaceDuplicateSearch *placeDuplicateSearch() const { return m_search.get(); }
    AquaSelectionInfoTableView *tableView() const { return m_tableView; }

    void addPlaceToMerge();
    void addPlaceToMergeWidgetDidCommit(BaseFloatingWidget *widget);
    void merge();

    int numberOfRowsInTableView() const override;
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    void tableViewSetObjectValue(const QVariant &value, const QString &column, int row) override;
    bool tableViewIsCellEditable(const QString &column, int) const override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    Place *m_place;
    std::unique_ptr<PlaceDuplicateSearch> m_search;
    TableViewDataSourceModel *m_model = nullptr;
    // The widgets live in the sheet window, which can go before this object.
    QPointer<AquaSelectionInfoTableView> m_tableView;
    QPointer<QLabel> m_nameLabel;
    QPointer<QPushButton> m_addButton;
};
