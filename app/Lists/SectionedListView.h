#pragma once

#include "app/Controls/AquaSelectionContextualMenuDelegate.h"
#include "app/Controls/AquaSelectionKeyboardDelegate.h"
#include "app/Lists/SectionedListTableViewConnectorDelegateProtocol.h"

#include "KinweaveCore/Lists/SectionedListControllerDelegates.h"
#include "KinweaveCore/Lists/SectionedListObjectAttributeInformation.h"

#include <QWidget>

#include <functional>
#include <memory>

class AquaSelectionContextualTableView;
class ManagedObjectContext;
class SectionedListController;
class SectionedListSectionCellView;
class SectionedListTableViewConnector;
class SectionedListViewDelegateProtocol;

// The cell class of a list's object rows: how to make one, its row height and its sectionings.
struct SectionedListCellViewClass
{
    QString identifier; // the class name
    std::function<SectionedListBaseCellView *()> create;
    std::function<SectionedListObjectAttributeInformations()> defaultObjectAttributeInformations;
    int cellHeight = 0;
    explicit operator bool() const { return bool(create); }
};

// The single-column list of the objects of one entity in sections. Owns the controller that decides
// what is listed, the selection table that shows it and the connector between them; draws the rows
// with the cells of its entity, answers the controller's questions from its flags and reports
// selection, double click, Return, the delete keys and the contextual menu to its delegate.
class SectionedListView : public QWidget,
                          public SectionedListTableViewConnectorDelegateProtocol,
                          public SectionedListControllerSelectionDelegateProtocol,
                          public SectionedListControllerDelegateProtocol,
                          public AquaSelectionKeyboardDelegate,
                          public AquaSelectionContextualMenuDelegate
{
    Q_OBJECT
public:
    // None for an entity without a cell class. Informations may be empty: the cell class's serve.
    static SectionedListView *create(const SectionedListObjectAttributeInformations &informations,
        const QString &entityName, ManagedObjectContext *context, QWidget *parent = nullptr);
    static SectionedListView *create(const SectionedListObjectAttributeInformations &informations,
        const QString &entityName, const SectionedListCellViewClass &cellClass, ManagedObjectContext *context,
        QWidget *parent = nullptr);
    ~SectionedListView() override;
    void teardown();

    // "Person", "Family", "Place", "Source", "ToDo", "BaseMedia", and "BaseObject", "MediaContainer",
    // "SourceContainer" (the record cell); none for other names.
    static SectionedListCellViewClass sectionedListCellViewClassForEntityName(const QString &entityName);

    SectionedListController *sectionedListController() const { return m_controller; }
    AquaSelectionContextualTableView *tableView() const { return m_tableView; }
    SectionedListTableViewConnector *tableViewConnector() const { return m_connector; }
    const SectionedListCellViewClass &sectionedListCellViewClass() const { return m_cellClass; }

    void setSectionedListViewDelegate(SectionedListViewDelegateProtocol *delegate) { m_delegate = delegate; }
    SectionedListViewDelegateProtocol *sectionedListViewDelegate() const { return m_delegate; }

    QVariantList selectedObjects() const;
    void setSelectedObjects(const QVariantList &objects);
    QVariantList objectsSelectedInTableView() const;
    bool shouldUseSections() const;
    void setShouldUseSections(bool use);
    SectionedListObjectAttributeInformationPointer currentObjectAttributeInformation() const;
    void setCurrentObjectAttributeInformation(
        const SectionedListObjectAttributeInformationPointer &information);

    bool allowsMultipleSelection() const;
    void setAllowsMultipleSelection(bool allows);
    bool allowsEmptySelection() const { return m_allowsEmptySelection; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmptySelection = allows; }
    bool allowsSectionSelection() const { return m_allowsSectionSelection; }
    void setAllowsSectionSelection(bool allows) { m_allowsSectionSelection = allows; }
    bool allowsDeletion() const { return m_allowsDeletion; }
    void setAllowsDeletion(bool allows) { m_allowsDeletion = allows; }
    bool showFamilySearchInformation() const { return m_showFamilySearchInformation; }
    // Redraws the rows when the value changes.
    void setShowFamilySearchInformation(bool show);
    bool runInReadOnlyMode() const { return m_runInReadOnlyMode; }
    void setRunInReadOnlyMode(bool readOnly) { m_runInReadOnlyMode = readOnly; }
    void setEmptyListInformativeString(const QString &string);

    // Connector delegate: the cells that draw the rows.
    SectionedListBaseCellView *tableViewSectionTableCellViewForSection(
        QTableView *, SectionedListSection *section) override;
    SectionedListBaseCellView *tableViewTableCellViewForObject(QTableView *, KeyValueCoding *object) override;
    int heightOfSectionRow() const override;
    int heightOfRow() const override;

    // Controller delegates.
    bool sectionedListControllerShouldAllowEmptySelection(SectionedListController *) override;
    bool sectionedListControllerShouldAllowMultiSelection(SectionedListController *) override;
    bool sectionedListControllerShouldAllowSectionSelection(SectionedListController *) override;
    bool sectionedListControllerAllowsDeletion(SectionedListController *) override;
    bool sectionedListControllerIsAllowedToDeleteObject(
        SectionedListController *, ManagedObject *object) override;
    void sectionedListControllerChangeEmptyListInformativeStringTo(
        SectionedListController *, const QString &text) override;
    void sectionedListControllerDidSelectObjects(
        SectionedListController *, const QVariantList &objects) override;

    // Table delegates.
    bool respondsToPerformDeleteAction() const override { return true; }
    bool aquaSelectionContextualTableViewPerformDeleteAction() override;
    bool keyPressed(const QString &characters) override;
    QMenu *menuForSelectedObjects(const QVariantList &objects) override;
    std::optional<QVariantList> selectedObjectsForContextualMenu() override;
    void selectObjectAfterDoubleClick(int clickedRow);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SectionedListView(const SectionedListObjectAttributeInformations &informations, const QString &entityName,
        const SectionedListCellViewClass &cellClass, ManagedObjectContext *context, QWidget *parent);

    SectionedListController *m_controller = nullptr;
    AquaSelectionContextualTableView *m_tableView = nullptr;
    SectionedListTableViewConnector *m_connector = nullptr;
    SectionedListViewDelegateProtocol *m_delegate = nullptr;
    SectionedListCellViewClass m_cellClass;
    std::unique_ptr<SectionedListBaseCellView> m_objectCell;
    std::unique_ptr<SectionedListSectionCellView> m_sectionCell;
    bool m_allowsEmptySelection = false;
    bool m_allowsSectionSelection = false;
    bool m_allowsDeletion = false;
    bool m_showFamilySearchInformation = false;
    bool m_runInReadOnlyMode = false;
    bool m_tornDown = false;
};
