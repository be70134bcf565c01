#pragma once

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AquaSelectionKeyboardDelegate.h"
#include "app/Lists/Scopes/ScopeSelectionSheet.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class AquaSelectionTableView;
class BaseObject;
class BookBaseReportGeneratorSection;

class BookSectionObjectsTableModel;
class QBoxLayout;
class QMimeData;

// What the sheets that choose the persons or families of a report section share: the section's
// title field, on the left the objects of the tree not chosen yet (with a search and sortable
// columns), on the right the chosen ones in their order in the book, Add and Remove between them,
// a pull-down of quick choices, drags from left to right and within the right, Cancel and Done.
// Nothing is written before Done, which is open only while something is chosen.
class BookObjectsChoiceSheet : public BaseSheet,
                               public ScopeSelectionSheetDelegateProtocol,
                               public AquaSelectionKeyboardDelegate
{
    Q_OBJECT
public:
    BookObjectsChoiceSheet(BookBaseReportGeneratorSection *section, BookController *controller);
    ~BookObjectsChoiceSheet() override;

    BookBaseReportGeneratorSection *reportGeneratorSection() const { return m_section; }
    BookController *bookController() const { return m_bookController; }
    ManagedObjectContext *managedObjectContext() const;

    // The entity the left table lists.
    virtual QString currentEntityName() const = 0;
    // Every object of that entity, in the order the fetch gives.
    const QList<BaseObject *> &allObjects() const { return m_allObjects; }
    // Those not chosen that the search keeps, in the left table's sort order.
    const QList<BaseObject *> &availableObjects() const { return m_availableObjects; }
    const QList<BaseObject *> &selectedObjects() const { return m_selectedObjects; }
    QString availableObjectsSearchString() const { return m_availableObjectsSearchString; }

    QLineEdit *sectionNameTextField() const { return m_sectionNameTextField; }
    QLabel *descriptionTextField() const { return m_descriptionTextField; }
    QLabel *availableObjectsLabel() const { return m_availableObjectsLabel; }
    QLabel *selectedObjectsLabel() const { return m_selectedObjectsLabel; }
    AquaSelectionTableView *availableObjectsTableView() const { return m_availableObjectsTableView; }
    AquaSelectionContextualTableView *selectedObjectsTableView() const { return m_selectedObjectsTableView; }
    BookSectionObjectsTableModel *availableObjectsModel() const { return m_availableModel; }
    BookSectionObjectsTableModel *selectedObjectsModel() const { return m_selectedModel; }
    QLineEdit *availableObjectsSearchField() const { return m_availableObjectsSearchField; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    QPushButton *doneButton() const { return m_doneButton; }
    QPushButton *actionsPopupButton() const { return m_actionsPopupButton; }
    QMenu *actionsMenu() const { return m_actionsMenu; }

    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(832, 560); }

    // Actions.
    void done();
    void addToSelectedObjects();
    void removeFromSelectedObjects();
    void availableObjectsSearchStringChanged(const QString &text);
    void addAllAction();
    void removeAllAction();
    void selectOnlyLivingPersons();
    void selectOnlyDeadPersons();
    void selectOnlyMarriedPersonsFamilies();
    void selectOnlyDivorcedPersonsFamilies();
    void selectObjectsFromScope();

    void scopeSelectionSheetDidSelectScope(ScopeSelectionSheet *sheet, Scope *scope) override;
    bool respondsToPerformDeleteAction() const override { return true; }
    bool aquaSelectionContextualTableViewPerformDeleteAction() override;

    // The left table's order: a column of BookSectionObjectsTableModel, ascending or not. A column
    // the entity cannot be sorted by changes nothing.
    void sortAvailableObjects(int column, Qt::SortOrder order);
    int availableSortColumn() const { return m_sortColumn; }

protected:
    QWidget *manuallyCreateContentView() override;
    void sheetWillAppear() override;

    // The section's chosen objects as it holds them now, in order.
    virtual QList<BaseObject *> chosenObjectsOfSection() const = 0;
    // Writes the name (when rename) and the chosen objects into the section.
    virtual void saveChosenObjects(bool rename, const QString &name, const QList<BaseObject *> &objects) = 0;
    virtual QString dragFromAvailableType() const = 0;
    virtual QString dragFromSelectedType() const = 0;
    // Whether a dropped object may join the chosen list.
    virtual bool acceptsObject(const BaseObject *object) const = 0;
    // Room for the twin's own control above the tables.
    virtual void addOwnControls(QBoxLayout *availableHeader, QBoxLayout *selectedHeader) = 0;

    // The texts of CoreBooks.
    static QString text(const QString &key);
    // A row of a pull-down, named as its action.
    QAction *addMenuAction(
        QMenu *menu, const QString &titleKey, const char *name, void (BookObjectsChoiceSheet::*action)());

    // The left table lists the objects of the entity again, sorted by its first column for it.
    void fetchAllObjectsOfCurrentEntity();
    void updateAvailableObjects();
    void updateSelectedObjects();
    void setSelectedObjects(const QList<BaseObject *> &objects);
    void updateDoneButton();
    void updateAddAndRemoveButtons();
    // The sort the left table starts with for the entity.
    void resetAvailableSortForCurrentEntity();

private:
    void replaceSelectedObjectsKeeping(const std::function<bool(BaseObject *)> &keep);
    bool dropOnSelectedObjects(const QMimeData *data, int row, bool onRow, bool perform);
    void sortAll();
    static bool isSortable(const QString &entityName, int column);

    BookBaseReportGeneratorSection *m_section = nullptr;
    QPointer<BookController> m_bookController;
    QList<BaseObject *> m_allObjects;
    // The entity's objects in the left table's order, each with the text the search looks in.
    QList<std::pair<BaseObject *, QString>> m_sortedObjects;
    QList<BaseObject *> m_availableObjects;
    QList<BaseObject *> m_selectedObjects;
    QString m_availableObjectsSearchString;
    int m_sortColumn = 1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    QPointer<QLineEdit> m_sectionNameTextField;
    QPointer<QLabel> m_descriptionTextField;
    QPointer<QLabel> m_availableObjectsLabel;
    QPointer<QLabel> m_selectedObjectsLabel;
    QPointer<AquaSelectionTableView> m_availableObjectsTableView;
    QPointer<AquaSelectionContextualTableView> m_selectedObjectsTableView;
    BookSectionObjectsTableModel *m_availableModel = nullptr;
    BookSectionObjectsTableModel *m_selectedModel = nullptr;
    QPointer<QLineEdit> m_availableObjectsSearchField;
    QPointer<QPushButton> m_addButton;
    QPointer<QPushButton> m_removeButton;
    QPointer<QPushButton> m_doneButton;
    QPointer<QPushButton> m_actionsPopupButton;
    QPointer<QMenu> m_actionsMenu;
    QPointer<ScopeSelectionSheet> m_scopeSheet;
};
