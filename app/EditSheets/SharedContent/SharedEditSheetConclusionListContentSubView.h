#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/BaseFloatingWidgetDelegate.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/SharedContent/EditSheetPlaceholderRows.h"
#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

#include <QPointer>
#include <QVariantList>

class CheckBoxSelectionView;
class ConclusionType;
class EditSheetListPopUpMenuControl;
class Place;
class QPushButton;

// What the lists of events and facts share: the label, note, media and citation cells (columns 0 to
// 3) with their popovers, the type cell (column 4), a ready row for every type the database flags as
// a placeholder, the options that choose those types, the add button and the row menu.
//
// A placeholder row's object is made by the first value written into it (or by opening its notes)
// and removed again by a write that leaves it empty, while the row stays. While a popover opened on
// a row is open, emptied objects stay; when it closes, every emptied object of the list goes.
//
// A subclass names its objects, their types and how they are made and removed; the placeholder key
// of a row is a type identifier, or a text naming the type and the owner (a family's events).
class SharedEditSheetConclusionListContentSubView : public SharedEditSheetObjectListContentSubView,
                                                    public BaseFloatingWidgetDelegate
{
    Q_OBJECT
public:
    SharedEditSheetConclusionListContentSubView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~SharedEditSheetConclusionListContentSubView() override;

    static constexpr qint64 labelsColumn = 0;
    static constexpr qint64 noteColumn = 1;
    static constexpr qint64 mediaColumn = 2;
    static constexpr qint64 sourcesColumn = 3;
    static constexpr qint64 typeColumn = 4;
    // The tag of the add button.
    static constexpr int addButtonTag = 100;

    // Hooks of the list.
    qint64 initialSortingColumn() const override { return typeColumn; }
    qint64 numberOfRows() override { return m_rows.size(); }
    QVariant representedObjectForRow(qint64 row) override;
    EditSheetListControlFactory controlClassForRow(const QVariant &object, qint64 column) override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    void reconfigureControl(
        BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void rowHasBeenDoubleClicked(const QVariant &object) override;
    QList<QWidget *> buttonsForRow(const QVariant &object) override;
    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;
    void buildButtons() override;
    bool showOptionsButton() const override;
    // The edited record's database.
    ManagedObjectContext *managedObjectContext() const override;
    QWidget *viewForOptions() override;
    void teardown() override;

    // The popovers of the cells (a click on the label, note and citation cells).
    Q_INVOKABLE void selectLabels(BaseEditSheetListControl *control);
    Q_INVOKABLE void openNotesWidget(BaseEditSheetListControl *control);
    Q_INVOKABLE void openSourceRelationsWidget(BaseEditSheetListControl *control);
    void widgetWillClose(BaseFloatingWidget *widget) override;

    // Row actions.
    void editRow(const QVariant &row);
    void removeObject(ManagedObject *object);
    void togglePrivate(ManagedObject *object);
    void pasteSourceRelation(const QVariant &row);
    void editConclusionTypes();
    // The types the options view ticks (their identifiers) become the placeholder types.
    void typeSelectorChanged(CheckBoxSelectionView *view);
    // Reads the placeholder types anew, forgets every adoption and refreshes.
    void updatePlaceholders();

    // The rows as shown (objects and placeholder keys).
    const QVariantList &rows() const { return m_rows; }
    EditSheetPlaceholderRows &placeholderRows() { return m_placeholders; }
    // The object a row shows: its own, or a placeholder row's adopted one; none for an empty row.
    ManagedObject *objectOfRow(const QVariant &row) const;
    bool isPlaceholderRow(const QVariant &row) const { return m_placeholders.isPlaceholderRow(row); }
    // Makes a placeholder row's object when it has none (not in a read-only editor).
    ManagedObject *forceCreateObjectForRow(const QVariant &row);
    // Removes the emptied objects of the placeholder rows.
    void forceRemoveAllEmptyPlaceholderObjects() { m_placeholders.removeAllEmptyPlaceholderObjects(); }
    QPushButton *addConclusionButton() const { return m_addButton; }
    // The menu the add button shows now: its title item, then what can be added.
    QMenu *menuForAddButton(QWidget *parent);
    BaseFloatingWidget *openWidget() const { return m_openWidget; }

protected:
    // What a subclass says about its objects.
    virtual QString conclusionTypeEntityName() const = 0;
    // The table and key of the options text.
    virtual QString presetTypesTextTable() const = 0;
    virtual const char *presetTypesTextKey() const = 0;
    // The label of the type menus' management item (empty: the standard one).
    virtual QString editTypesLabel() const { return QString(); }
    virtual QList<ManagedObject *> allObjects() const = 0;
    // The keys of an object's row besides those of the first four columns and the type.
    virtual QStringList watchedKeys() const = 0;
    // The placeholder key an object of the list would sit in (its type, perhaps with its owner).
    virtual QVariant placeholderKeyOfObject(ManagedObject *object) const;
    // The type identifier of a placeholder key.
    virtual QString typeIdentifierOfKey(const QVariant &key) const { return key.toString(); }
    // The placeholder keys for the flagged type identifiers (in their order).
    virtual QVariantList placeholderKeysForIdentifiers(const QStringList &identifiers) const;
    virtual QStringList flaggedTypeIdentifiers() const = 0;
    virtual ManagedObject *createObjectForKey(const QVariant &key) = 0;
    virtual void removeListObject(ManagedObject *object) = 0;
    // The rows of the objects: the placeholder machinery's by default.
    virtual QVariantList rowsForObjects(const QList<ManagedObject *> &objects);
    // Adds the items that add an object (each with its action) to the add menu.
    virtual void fillAddMenu(QMenu *menu);
    // The menu items of a row between the edit item and the private item.
    virtual void addRowMenuItems(QMenu *menu, const QVariant &row);
    virtual QString editItemText() const = 0;
    virtual QString removeItemText(bool placeholder) const = 0;
    virtual bool offersPaste() const { return true; }
    virtual bool offersAddButton() const { return true; }
    // The sort value of the type cell.
    virtual QVariant typeSortingValue(const QVariant &row) const = 0;
    virtual QString addButtonTitle() const = 0;
    // Another owner's change may change the rows (a family's events): it refreshes too.
    void watchMoreObjects(const QList<ManagedObject *> &objects, const QStringList &keys);

    void updateRows() override;
    // Gives a new object the type its placeholder key names; answers the object.
    ManagedObject *withTypeOfKey(ManagedObject *object, const QVariant &key) const;
    // Fills the add menu with the types, each adding an object that make creates (the type's ready
    // row, by its identifier, takes it while empty).
    void appendAddItems(QMenu *menu, const std::function<ManagedObject *()> &make);
    // Adds an object of the type and focuses the row that will show it.
    void addObjectOfType(
        ConclusionType *type, const std::function<ManagedObject *()> &create, const QVariant &placeholderKey);
    // The type shown for a placeholder key: its name and icon.
    QVariant typeCellValueForKey(const QVariant &key) const;
    ConclusionType *typeOfObject(ManagedObject *object) const;
    // The type menu of the kind: with the management item when editable.
    QMenu *typeMenu(bool withEditItem, QWidget *parent);
    // Appends the enabled types to menu, each running chosen, then the management item.
    void appendTypeItems(QMenu *menu, const std::function<void(ConclusionType *)> &chosen);
    // The label, note, media and citation columns, then the type column of that width: the first
    // columns of every list of events and facts.
    static QList<EditSheetListColumn> leadingColumns(EditSheetListColumn::Width typeWidth);
    // The type cell's sort value in the event lists: the natural order of the row's object's type,
    // or for an empty ready row that of its type identifier.
    QVariant naturalOrderSortingValue(
        const QVariant &row, double (*baseOrderForIdentifier)(const QString &identifier)) const;
    // The value at key of a row's object; none for an empty placeholder row.
    QVariant valueOfRowObject(const QVariant &row, const QString &key) const;
    // Writes into a row's object: an empty placeholder row gets its object first when the value is
    // not empty, an emptied placeholder object goes (unless a popover holds it).
    void writeToRow(
        const QVariant &row, bool valueIsEmpty, const std::function<void(ManagedObject *)> &write);
    void writeValue(const QVariant &value, const QVariant &row, const QString &key);
    // The date, description and place cells every event list has: their sort values and their
    // writing (a place cell's value is the chosen place, or none to clear it).
    enum class EventCell { Date, Description, Place };
    QVariant eventSortingValue(const QVariant &row, EventCell cell) const;
    void setEventValue(const QVariant &value, const QVariant &row, EventCell cell);
    static Place *placeOfCellValue(const QVariant &value);
    bool isReadOnlyView() const;

private:
    BaseFloatingWidget *showRowPopover(BaseFloatingWidget *widget, BaseEditSheetListControl *control);
    void releasePopover(BaseFloatingWidget *widget);
    void detachPopovers();
    QList<EditSheetListMenuItem> typeMenuItemsFor(ManagedObject *object);

    ManagedObject *m_rootObject = nullptr;
    QVariantList m_rows;
    EditSheetPlaceholderRows m_placeholders;
    QPointer<QPushButton> m_addButton;
    QPointer<QWidget> m_optionsView;
    QPointer<BaseFloatingWidget> m_openWidget;
    // The open popovers that hold emptied objects (each holds once, until it closes or goes).
    QList<BaseFloatingWidget *> m_holdingWidgets;
    class ObjectsChangeObserver *m_moreWatch = nullptr;
    bool m_updatingFlags = false;
};
