#pragma once

#include "app/Controls/AquaSelectionContextualMenuDelegate.h"
#include "app/Controls/AquaSelectionKeyboardDelegate.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListTableViewConnector.h"

#include "KinweaveCore/Lists/SectionedListControllerDelegates.h"
#include "KinweaveCore/Lists/SectionedMultiColumnListInformation.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>

class AquaSelectionContextualTableView;
class ManagedObjectContext;
class SectionedListController;
class SectionedMultiColumnListBaseCellView;
class SectionedMultiColumnListSectionCellView;
class SectionedMultiColumnListViewDelegateProtocol;

// The objects of one entity as a table of several columns, optionally in sections (rows across
// every column), sorted by the column whose header the user clicks (a second click reverses) and
// searched and filtered through its list controller. The columns come from a column model; cells
// are painted, one cell object per column. The user may reorder, resize and hide columns; the
// layout (order, widths, hidden columns and the sort column with its direction) is kept in the
// settings under the model's autosave name, by column identifier, so a column added later leaves
// the rest as they were.
class SectionedMultiColumnListView : public QWidget,
                                     public SectionedMultiColumnListTableViewConnectorDelegateProtocol,
                                     public SectionedListControllerSelectionDelegateProtocol,
                                     public SectionedListControllerDelegateProtocol,
                                     public AquaSelectionKeyboardDelegate,
                                     public AquaSelectionContextualMenuDelegate
{
    Q_OBJECT
public:
    // None without a column model. The list is computed when the owner, having set its flags, calls
    // finishSetUp (a view made for itself alone calls it at once).
    static SectionedMultiColumnListView *create(const QRect &frame,
        const SectionedMultiColumnListInformationPointer &multiColumnListInformation,
        const QString &entityName, ManagedObjectContext *context, QWidget *parent = nullptr);
    ~SectionedMultiColumnListView() override;
    void teardown();
    void finishSetUp();

    SectionedListController *sectionedListController() const { return m_controller; }
    AquaSelectionContextualTableView *tableView() const { return m_tableView; }
    SectionedMultiColumnListTableViewConnector *tableViewConnector() const { return m_connector; }
    const SectionedMultiColumnListInformationPointer &multiColumnListInformation() const { return m_columns; }

    void setSectionedMultiColumnListViewDelegate(SectionedMultiColumnListViewDelegateProtocol *delegate)
    {
        m_delegate = delegate;
    }
    SectionedMultiColumnListViewDelegateProtocol *sectionedMultiColumnListViewDelegate() const
    {
        return m_delegate;
    }

    bool allowsSectionSelection() const { return m_allowsSectionSelection; }
    void setAllowsSectionSelection(bool allows) { m_allowsSectionSelection = allows; }
    bool allowsDeletion() const { return m_allowsDeletion; }
    void setAllowsDeletion(bool allows) { m_allowsDeletion = allows; }
    // The table's; the controller never lets the selection become empty.
    bool allowsEmptySelection() const { return m_allowsEmptySelection; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmptySelection = allows; }
    bool allowsMultipleSelection() const;
    void setAllowsMultipleSelection(bool allows);
    bool shouldUseSections() const;
    void setShouldUseSections(bool use);
    SectionedListObjectAttributeInformationPointer currentObjectAttributeInformation() const;
    QVariantList selectedObjects() const;
    void setSelectedObjects(const QVariantList &objects);
    // The items of the selected rows, sections included.
    QVariantList objectsSelectedInTableView() const;
    void setEmptyListInformativeString(const QString &string);
    SectionedListObjectAttributeInformationPointer objectAttributeInformationForColumnIdentifier(
        const QString &identifier) const;

    // Hides or shows a column; an unknown or empty identifier changes nothing.
    void setColumnWithIdentifier(const QString &identifier, bool hidden);
    QSet<QString> getHiddenColumns() const;
    // The column identifiers in their order on screen.
    QStringList visibleColumnOrder() const;
    QString sortColumnIdentifier() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }

    // Connector delegate.
    SectionedListBaseCellView *tableViewSectionTableCellViewForSection(
        QTableView *, SectionedListSection *section) override;
    SectionedListBaseCellView *tableViewTableCellViewForObject(QTableView *, KeyValueCoding *) override
    {
        return nullptr;
    }
    SectionedMultiColumnListBaseCellView *tableViewViewForObjectInColumn(
        QTableView *, KeyValueCoding *object, int column) override;
    void tableViewSortAfterColumnWithIdentifier(
        QTableView *, const QString &identifier, bool ascending) override;
    int heightOfSectionRow() const override;
    int heightOfRow() const override { return 24; }

    // Controller delegates.
    void sectionedListControllerDidSelectObjects(
        SectionedListController *, const QVariantList &objects) override;
    bool sectionedListControllerShouldAllowEmptySelection(SectionedListController *) override
    {
        return false;
    }
    bool sectionedListControllerShouldAllowMultiSelection(SectionedListController *) override;
    bool sectionedListControllerShouldAllowSectionSelection(SectionedListController *) override
    {
        return m_allowsSectionSelection;
    }
    bool sectionedListControllerAllowsDeletion(SectionedListController *) override
    {
        return m_allowsDeletion;
    }
    bool sectionedListControllerIsAllowedToDeleteObject(
        SectionedListController *, ManagedObject *object) override;
    void sectionedListControllerChangeEmptyListInformativeStringTo(
        SectionedListController *, const QString &text) override
    {
        setEmptyListInformativeString(text);
    }

    // Keys, double clicks and the context menu.
    bool respondsToPerformDeleteAction() const override { return true; }
    // Never handles the key: it goes on to the table.
    bool aquaSelectionContextualTableViewPerformDeleteAction() override;
    bool keyPressed(const QString &characters) override;
    std::optional<QVariantList> selectedObjectsForContextualMenu() override;
    QMenu *menuForSelectedObjects(const QVariantList &objects) override;
    void selectObjectAfterDoubleClick(int clickedRow);

    // The stored layout under the autosave name (public for tests and the widgets).
    void saveColumnLayout() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SectionedMultiColumnListView(const QRect &frame,
        const SectionedMultiColumnListInformationPointer &columns, const QString &entityName,
        ManagedObjectContext *context, QWidget *parent);
    void addColumnsToTableView();
    void restoreColumnLayout();
    void headerSortIndicatorChanged(int logicalIndex, Qt::SortOrder order);
    void columnResized(int logicalIndex, int oldSize, int newSize);

    SectionedMultiColumnListInformationPointer m_columns;
    SectionedListController *m_controller = nullptr;
    AquaSelectionContextualTableView *m_tableView = nullptr;
    SectionedMultiColumnListTableViewConnector *m_connector = nullptr;
    SectionedMultiColumnListViewDelegateProtocol *m_delegate = nullptr;
    QHash<QString, std::shared_ptr<SectionedMultiColumnListBaseCellView>> m_cells;
    std::unique_ptr<SectionedMultiColumnListSectionCellView> m_sectionCell;
    QString m_sortColumn;
    bool m_sortAscending = true;
    bool m_allowsSectionSelection = false;
    bool m_allowsDeletion = false;
    bool m_allowsEmptySelection = true;
    bool m_restoringLayout = false;
    bool m_tornDown = false;
};
