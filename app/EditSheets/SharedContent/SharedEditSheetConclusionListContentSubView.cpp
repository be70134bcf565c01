/*
 * Runs an editable list whose rows are either objects with a conclusion type or ready rows that
 * stand for a flagged type and may not have an object yet. A row travels as a QVariant:
 * m_placeholders turns the objects into rows, and objectOfRow finds a row's object again each time
 * a cell, menu or popover needs it. Edits that may fill a ready row go through writeToRow, which
 * also learns whether the new value is empty. Changed objects lead to updateRows, and changed type
 * flags to updatePlaceholders, which sets the ready types before rebuilding the rows. Open
 * popovers hold empty objects in place until they close. teardown cuts the observers and popovers
 * loose and then drops the root object, after which the list has no context.
 */
#include "app/EditSheets/SharedContent/SharedEditSheetConclusionListContentSubView.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/CheckBoxSelectionView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/SharedContent/CitationWidgets.h"
#include "app/EditSheets/SharedContent/SourceRelationPasteboard.h"
#include "app/Lists/SelectLabelsWidget.h"
#include "app/ManagementSheets/ConclusionTypeMenus.h"
#include "app/ManagementSheets/EditConclusionTypesSheet.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace {
QString sharedText(const char *key)
{
    return L("SharedEditSheetContentSubViews", key);
}

// Answers null for a null object, for one that is not a BaseObject and for one that is no longer
// alive, so callers need a single check before they use the result.
BaseObject *baseObject(ManagedObject *object)
{
    auto *base = dynamic_cast<BaseObject *>(object);
    return base && base->isAlive() ? base : nullptr;
}

// The keys the first four columns and the type cell show.
const QStringList &cellKeys()
{
    // Built on the first call and shared by all lists of this class, so the returned reference
    // stays valid.
    static const QStringList keys = {QStringLiteral("conclusionType"), QStringLiteral("labelRelations"),
        QStringLiteral("notes"), QStringLiteral("mediaRelations"), QStringLiteral("sourceRelations"),
        QStringLiteral("isPrivate")};
    return keys;
}
} // namespace

// A null contentView leaves m_rootObject null; the list then has no context, and methods that need
// one return early. No rows are built here: m_rows is first filled by updateRows or
// updatePlaceholders.
SharedEditSheetConclusionListContentSubView::SharedEditSheetConclusionListContentSubView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_rootObject(contentView ? contentView->rootObject() : nullptr)
    , m_placeholders({
          [this](ManagedObject *object) { return placeholderKeyOfObject(object); },
          [this](const QVariant &key) -> ManagedObject * {
              // This is the only way m_placeholders gets a new object, so a read-only list cannot
              // fill a ready row, whatever asks for it.
              return isReadOnly() ? nullptr : createObjectForKey(key);
          },
          [this](ManagedObject *object) { removeListObject(object); },
          [](ManagedObject *object) {
              // An object that is gone or is not a BaseObject counts as empty too, so nothing is
              // kept on its account.
              BaseObject *base = baseObject(object);
              return !base || base->isEmpty();
          },
          {},
          // An empty ready row takes the first object of its type that comes (one added through the
          // add menu, or the second of two once the first is gone).
          true,
      })
{
    // Watches the objects handed to watchMoreObjects, beyond the rows' own. Neither the object nor
    // the key is looked at: a reported change rebuilds all rows.
    m_moreWatch = new ObjectsChangeObserver(
        this, [this](ManagedObject *, const QString &) { updateRows(); }, this);
    // The callback uses this list directly, without a guard, so the observer has to come off while
    // the list still exists; teardown does that.
    NotificationCenter::defaultCenter()->addObserver(this,
        QString::fromLatin1(ModelKeys::ConclusionTypePlaceholderFlagDidChangeNotificationName),
        [this](const Notification &notification) {
            // A flag of this list's kind of types in this database only (another window's database
            // has its own types).
            auto *type = notification.objectAs<ConclusionType>();
            ManagedObjectContext *context = managedObjectContext();
            // m_updatingFlags is set while typeSelectorChanged writes its flags, so notifications
            // arriving during that loop are dropped instead of rebuilding the rows once per type.
            if (m_updatingFlags || !type || !context || type->managedObjectContext() != context
                || type->entityName() != conclusionTypeEntityName())
                return;
            updatePlaceholders();
        });
}

SharedEditSheetConclusionListContentSubView::~SharedEditSheetConclusionListContentSubView()
{
    detachPopovers();
}

void SharedEditSheetConclusionListContentSubView::detachPopovers()
{
    // A popover still open must not report to a list that has gone.
    for (BaseFloatingWidget *widget : std::as_const(m_holdingWidgets)) {
        // Cuts the destroyed connection made in showRowPopover, so a widget dying later does not
        // call releasePopover on this list.
        disconnect(widget, nullptr, this, nullptr);
        widget->setWidgetWillCloseAction({});
        widget->setDelegate(nullptr);
    }
    // Leaves nothing to detach a second time: after teardown has run, the destructor's own call
    // finds an empty list.
    m_holdingWidgets.clear();
}

// Asked anew at each use rather than stored, because the root object may die or be dropped by
// teardown. Callers must expect null.
ManagedObjectContext *SharedEditSheetConclusionListContentSubView::managedObjectContext() const
{
    return m_rootObject && m_rootObject->isAlive() ? m_rootObject->managedObjectContext() : nullptr;
}

// Without a content view the list counts as not read-only.
bool SharedEditSheetConclusionListContentSubView::isReadOnlyView() const
{
    EditSheetViewContentView *content = editSheetViewContentView();
    return content && content->isInReadOnlyMode();
}

// Rows

QVariant SharedEditSheetConclusionListContentSubView::placeholderKeyOfObject(ManagedObject *object) const
{
    // The key is the type's identifier, as in placeholderKeysForIdentifiers; the two must stay
    // alike, or an object would not be matched with its type's ready row. An object without a
    // living type gets an invalid key.
    ConclusionType *type = typeOfObject(object);
    return type ? QVariant(type->identifier()) : QVariant();
}

QVariantList SharedEditSheetConclusionListContentSubView::placeholderKeysForIdentifiers(
    const QStringList &identifiers) const
{
    // Order and duplicates are passed on as they come; nothing is sorted or filtered here.
    QVariantList keys;
    for (const QString &identifier : identifiers)
        keys.append(identifier);
    return keys;
}

ConclusionType *SharedEditSheetConclusionListContentSubView::typeOfObject(ManagedObject *object) const
{
    if (!object || !object->isAlive())
        return nullptr;
    // Read by key instead of through a class, so it works for whichever entity of the list has a
    // conclusionType.
    auto *type = kvcObjectAs<ConclusionType>(object->valueForKey(QStringLiteral("conclusionType")));
    return type && type->isAlive() ? type : nullptr;
}

QVariantList SharedEditSheetConclusionListContentSubView::rowsForObjects(
    const QList<ManagedObject *> &objects)
{
    return m_placeholders.rowsForObjects(objects);
}

// Watching and rebuilding use the same object list, so an object that has just joined is observed
// from the pass that first shows it. The observed keys are the shared ones plus those of
// watchedKeys.
void SharedEditSheetConclusionListContentSubView::updateRows()
{
    reloadRowsAnnouncingCount([this] {
        const QList<ManagedObject *> objects = allObjects();
        watchRows(objects, cellKeys() + watchedKeys());
        m_rows = rowsForObjects(objects);
    });
}

// Each call replaces the set given before: the old objects are flushed first, then the new ones
// are observed.
void SharedEditSheetConclusionListContentSubView::watchMoreObjects(
    const QList<ManagedObject *> &objects, const QStringList &keys)
{
    m_moreWatch->flushObservedObjects();
    m_moreWatch->setObjectsToObserve(objects, keys);
}

void SharedEditSheetConclusionListContentSubView::updatePlaceholders()
{
    // The types go in before the rebuild because updateRows builds its rows through
    // m_placeholders; the other way round the list would show the former ready rows until its next
    // update.
    m_placeholders.setPlaceholderTypes(placeholderKeysForIdentifiers(flaggedTypeIdentifiers()));
    updateRows();
}

QVariant SharedEditSheetConclusionListContentSubView::representedObjectForRow(qint64 row)
{
    // A row index outside the list, such as -1 or m_rows.size(), gives an invalid QVariant.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariant();
}

// Null for a ready row that has no object yet. Callers combine this with isPlaceholderRow to tell
// an empty ready row from a filled one.
ManagedObject *SharedEditSheetConclusionListContentSubView::objectOfRow(const QVariant &row) const
{
    return m_placeholders.objectOfRow(row);
}

// An existing object is returned even in a read-only list; only creating one needs an editable
// list and a ready row. Creation runs through m_placeholders into createObjectForKey and may still
// give null.
ManagedObject *SharedEditSheetConclusionListContentSubView::forceCreateObjectForRow(const QVariant &row)
{
    if (ManagedObject *object = objectOfRow(row))
        return object;
    if (isReadOnly() || !isPlaceholderRow(row))
        return nullptr;
    return m_placeholders.forceCreateObjectForType(row);
}

QVariant SharedEditSheetConclusionListContentSubView::valueOfRowObject(
    const QVariant &row, const QString &key) const
{
    ManagedObject *object = objectOfRow(row);
    return object ? object->valueForKey(key) : QVariant();
}

// For a ready row, m_placeholders gets the write together with valueIsEmpty, since the row may
// have no object to write to. For an ordinary row valueIsEmpty is ignored: clearing a place there
// still runs write, which has to store the null.
void SharedEditSheetConclusionListContentSubView::writeToRow(
    const QVariant &row, bool valueIsEmpty, const std::function<void(ManagedObject *)> &write)
{
    if (isReadOnly())
        return;
    if (isPlaceholderRow(row)) {
        m_placeholders.writeForPlaceholderType(row, valueIsEmpty, write);
        return;
    }
    if (ManagedObject *object = objectOfRow(row))
        write(object);
}

void SharedEditSheetConclusionListContentSubView::writeValue(
    const QVariant &value, const QVariant &row, const QString &key)
{
    // value and key are captured by reference, so this write is meant to run before writeValue
    // returns. The comparison keeps an unchanged value from being set again and reported as a
    // change.
    writeToRow(row, EditSheetPlaceholderRows::isEmptyValue(value), [&value, &key](ManagedObject *object) {
        if (object->valueForKey(key) != value)
            object->setValueForKey(value, key);
    });
}

QVariant SharedEditSheetConclusionListContentSubView::eventSortingValue(
    const QVariant &row, EventCell cell) const
{
    // An object that is not an Event, or is no longer alive, sorts like an empty row: an invalid
    // value for the date, an empty string for description and place.
    auto *event = dynamic_cast<Event *>(objectOfRow(row));
    if (event && !event->isAlive())
        event = nullptr;
    switch (cell) {
    case EventCell::Date:
        return event ? QVariant(event->dateAsDate()) : QVariant();
    case EventCell::Description:
        return event ? event->userDescription() : QString();
    case EventCell::Place:
        return event ? event->locationString() : QString();
    }
    return QVariant();
}

void SharedEditSheetConclusionListContentSubView::setEventValue(
    const QVariant &value, const QVariant &row, EventCell cell)
{
    switch (cell) {
    case EventCell::Date:
        // The date is written as text under the key date, whereas sorting reads dateAsDate; the
        // two cells' values are therefore not interchangeable.
        writeValue(value.toString(), row, QStringLiteral("date"));
        break;
    case EventCell::Description:
        writeValue(value.toString(), row, QStringLiteral("userDescription"));
        break;
    case EventCell::Place: {
        Place *place = placeOfCellValue(value);
        // A null place marks the value as empty and, on an event that has a place, clears it:
        // assignedPlace() differs from null, so setAssignedPlace(nullptr) runs. An event already
        // at the chosen place is left alone.
        writeToRow(row, !place, [place](ManagedObject *target) {
            if (auto *event = dynamic_cast<Event *>(target);
                event && event->isAlive() && event->assignedPlace() != place)
                event->setAssignedPlace(place);
        });
        break;
    }
    }
}

Place *SharedEditSheetConclusionListContentSubView::placeOfCellValue(const QVariant &value)
{
    // A cell may deliver the place as a plain Place pointer or as a key-value object. The exact
    // pointer type is tested first, and a null pointer in it is returned as null, meaning no
    // place.
    if (value.metaType() == QMetaType::fromType<Place *>())
        return value.value<Place *>();
    return kvcObjectAs<Place>(value);
}

QVariant SharedEditSheetConclusionListContentSubView::typeCellValueForKey(const QVariant &key) const
{
    ManagedObjectContext *context = managedObjectContext();
    ConclusionType *type =
        context ? context->findConclusionTypeForIdentifier(typeIdentifierOfKey(key)) : nullptr;
    // The result is a map with label and icon, each left out when the type has none. An unknown
    // identifier gives a valid but empty map, not an invalid QVariant.
    QVariantMap value;
    if (!type)
        return value;
    if (const QString name = type->localizedTypeNameStringForDisplay(); !name.isEmpty())
        value.insert(QStringLiteral("label"), name);
    if (const QImage icon = type->platformIcon(); !icon.isNull())
        value.insert(QStringLiteral("icon"), icon);
    return value;
}

// Cells

QList<EditSheetListColumn> SharedEditSheetConclusionListContentSubView::leadingColumns(
    EditSheetListColumn::Width typeWidth)
{
    using Column = EditSheetListColumn;
    // The order counts: cells are addressed by column index elsewhere, and configureControl uses
    // that index to pick a click action. A column inserted among these needs the column constants
    // and that table changed with it.
    return {Column::imageColumn("labels", "LabelTableHeader"),
        Column::imageColumn("note", "HasNoteTableHeader"),
        Column::imageColumn("media", "HasMediaTableHeader"),
        Column::imageColumn("sources", "HasSourceTableHeader"),
        {.key = "type", .titleTable = "CoreCommon", .titleKey = "_Common_Type", .width = typeWidth}};
}

// The choice depends on the kind of row, not on whether it has an object: a ready row that has
// been filled keeps its label.
EditSheetListControlFactory SharedEditSheetConclusionListContentSubView::controlClassForRow(
    const QVariant &object, qint64 column)
{
    if (column == typeColumn) {
        // A ready row's type is its own: it shows, it is not chosen.
        if (isPlaceholderRow(object))
            return [](BaseEditSheetListContentSubViewRowView *row) {
                return new EditSheetListLabelControl(row);
            };
        return [](BaseEditSheetListContentSubViewRowView *row) {
            return new EditSheetListPopUpMenuControl(row);
        };
    }
    return SharedEditSheetObjectListContentSubView::controlClassForRow(object, column);
}

// With a null parent the caller owns the menu, as the unique_ptr holders in this class do. edit
// stays an empty function when no edit item is wanted or the list is read-only.
QMenu *SharedEditSheetConclusionListContentSubView::typeMenu(bool withEditItem, QWidget *parent)
{
    std::function<void()> edit;
    if (withEditItem && !isReadOnly()) {
        // The callback can outlive the list. The QPointer turns null when the list is destroyed,
        // hence the test before each use; the other menu and popover callbacks here follow the
        // same pattern.
        QPointer<SharedEditSheetConclusionListContentSubView> self(this);
        edit = [self] {
            if (self)
                self->editConclusionTypes();
        };
    }
    return ConclusionTypeMenus::conclusionMenuInManageObjectContext(
        conclusionTypeEntityName(), managedObjectContext(), edit, editTypesLabel(), parent);
}

QList<EditSheetListMenuItem> SharedEditSheetConclusionListContentSubView::typeMenuItemsFor(
    ManagedObject *object)
{
    // The menu serves only as a source: its entries are turned into list items and the menu itself
    // is deleted on return.
    std::unique_ptr<QMenu> menu(typeMenu(false, nullptr));
    QList<EditSheetListMenuItem> items = EditSheetListPopUpMenuControl::menuItemsOfMenu(menu.get());
    // A type that is switched off is not offered, but an object of it still shows it.
    if (ConclusionType *current = typeOfObject(object)) {
        const QVariant value = kvcVariant(current);
        bool offered = false;
        for (const EditSheetListMenuItem &item : std::as_const(items))
            offered = offered || BaseEditSheetListContentSubView::isSameObject(item.representedObject, value);
        // With five types on offer and an object whose type is not among them, the result has six
        // items, the last being the object's own type. Without it the pop-up would have no item
        // for the value the cell holds.
        if (!offered)
            items.append({current->localizedTypeNameStringForDisplay(), 0, value, current->platformIcon()});
    }
    return items;
}

void SharedEditSheetConclusionListContentSubView::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    SharedEditSheetObjectListContentSubView::configureControl(control, object, column);
    // Indexed by column in the order of leadingColumns, so the note column gets openNotesWidget.
    // The null entry leaves the media image without an action from here. The methods are named as
    // text, so the compiler will not notice if one is renamed without this table.
    static const char *const actions[] = {
        "selectLabels", "openNotesWidget", nullptr, "openSourceRelationsWidget"};
    if (column >= labelsColumn && column <= sourcesColumn) {
        auto *image = qobject_cast<EditSheetListImageControl *>(control);
        if (image && actions[column]) {
            image->setTarget(this);
            image->setAction(actions[column]);
        }
        return;
    }
    if (column != typeColumn)
        return;
    if (auto *popUp = qobject_cast<EditSheetListPopUpMenuControl *>(control)) {
        // The cell's value is the type object itself: valueForRow delivers it and setValueOfRow
        // takes it back in the same form.
        popUp->setValueMode(EditSheetListPopUpMenuControl::RepresentedObjectMode);
        ManagedObject *owner = objectOfRow(object);
        popUp->setMenu(typeMenuItemsFor(owner));
        // Types added or renamed meanwhile are offered the next time it opens.
        QPointer<SharedEditSheetConclusionListContentSubView> self(this);
        // The row is kept, not its object, so the object is looked up afresh on each opening and
        // the menu fits whichever one the row has by then.
        const QVariant row = object;
        popUp->setUpdateMenuBeforeOpenAction([self, row]() -> std::optional<QList<EditSheetListMenuItem>> {
            if (!self)
                return std::nullopt;
            return self->typeMenuItemsFor(self->objectOfRow(row));
        });
    }
}

// Coloring is set on every pass because a ready row can gain or lose its object while its control
// stays: without an object it is greyed, with one it is not.
void SharedEditSheetConclusionListContentSubView::reconfigureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    SharedEditSheetObjectListContentSubView::reconfigureControl(control, object, column);
    // An empty ready row shows its type greyed.
    if (column == typeColumn && isPlaceholderRow(object))
        if (auto *label = qobject_cast<EditSheetListLabelControl *>(control))
            label->setHasPlaceholderColoring(!objectOfRow(object));
}

QVariant SharedEditSheetConclusionListContentSubView::valueForRow(const QVariant &object, qint64 column)
{
    // Handled before the object check, since an empty ready row has no object but still shows its
    // type. The value's form follows the control: a label and icon map for the ready row's label,
    // the type object for the pop-up.
    if (column == typeColumn) {
        if (isPlaceholderRow(object))
            return typeCellValueForKey(object);
        ConclusionType *type = typeOfObject(objectOfRow(object));
        return type ? kvcVariant(type) : QVariant();
    }
    BaseObject *base = baseObject(objectOfRow(object));
    // An empty ready row ends here, so its image cells stay blank.
    if (!base)
        return QVariant();
    switch (column) {
    case labelsColumn:
        return imageValue(ListDisplayKeys::labelImage(base, true));
    case noteColumn:
        return base->valueForKey(QStringLiteral("hasNoteIcon"));
    case mediaColumn:
        return base->valueForKey(QStringLiteral("hasMediaIcon"));
    case sourcesColumn:
        return base->valueForKey(QStringLiteral("hasSourcesIcon"));
    default:
        return QVariant();
    }
}

// Rows without an object sort as 0 in the image columns, level with objects that have no note,
// media or sources; an object that has them sorts as 1.
QVariant SharedEditSheetConclusionListContentSubView::sortingValueForRow(
    const QVariant &object, qint64 column)
{
    BaseObject *base = baseObject(objectOfRow(object));
    switch (column) {
    case labelsColumn:
        return base ? base->valueForKey(QStringLiteral("labelsSorting")).toLongLong() : qint64(0);
    case noteColumn:
        return base && base->hasNote() ? 1 : 0;
    case mediaColumn:
        return base && base->hasMedia() ? 1 : 0;
    case sourcesColumn:
        return base && base->hasSources() ? 1 : 0;
    case typeColumn:
        return typeSortingValue(object);
    default:
        return SharedEditSheetObjectListContentSubView::sortingValueForRow(object, column);
    }
}

void SharedEditSheetConclusionListContentSubView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    if (isReadOnly() || column != typeColumn || isPlaceholderRow(object))
        return;
    // An object's type is chosen in its pop-up; the management item chooses none.
    auto *type = kvcObjectAs<ConclusionType>(value);
    ManagedObject *owner = objectOfRow(object);
    // Choosing the type the object already has writes nothing, so no change is reported for it.
    if (type && owner && type->isAlive() && typeOfObject(owner) != type)
        owner->setValueForKey(kvcVariant(type), QStringLiteral("conclusionType"));
}

void SharedEditSheetConclusionListContentSubView::rowHasBeenDoubleClicked(const QVariant &object)
{
    editRow(object);
}

// Row menu

QList<QWidget *> SharedEditSheetConclusionListContentSubView::buttonsForRow(const QVariant &object)
{
    return {optionsButtonForRow(object)};
}

// Adds nothing by default. menuForImagePopUpButton calls it only in an editable list, after the
// remove item and before the paste item.
void SharedEditSheetConclusionListContentSubView::addRowMenuItems(QMenu *, const QVariant &) { }

// A read-only list offers at most the edit item, and only for a row that has an object. In an
// editable list an empty ready row gets edit and whatever addRowMenuItems adds, while remove,
// paste and the private switch need an object.
QMenu *SharedEditSheetConclusionListContentSubView::menuForImagePopUpButton(ImagePopUpButton *button)
{
    auto *menu = new QMenu(button);
    // The menu deletes itself once closed, so its actions must not rely on it afterwards; they
    // capture the row or an id instead.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!button)
        return menu;
    const QVariant row = button->userData();
    const bool readOnly = isReadOnly();
    ManagedObject *object = objectOfRow(row);
    QPointer<SharedEditSheetConclusionListContentSubView> self(this);
    // The object is found again when the item runs: it may have gone while the menu was open.
    QPointer<ManagedObjectContext> context = managedObjectContext();
    const QString id = object && context ? context->idForObject(object) : QString();
    // Goes by id because a kept pointer would dangle once the object is deleted. It answers null
    // when the context, the id or the object is gone, which removeObject and togglePrivate accept.
    auto objectNow = [context, id]() -> ManagedObject * {
        ManagedObject *found = context && !id.isEmpty() ? context->objectForID(id) : nullptr;
        return found && found->isAlive() ? found : nullptr;
    };
    if (!readOnly || object) {
        QAction *edit = menu->addAction(editItemText(), this, [self, row] {
            if (self)
                self->editRow(row);
        });
        edit->setObjectName(QStringLiteral("editItem"));
    }
    if (readOnly)
        return menu;
    if (object) {
        menu->addSeparator();
        QAction *remove = menu->addAction(removeItemText(isPlaceholderRow(row)), this, [self, objectNow] {
            if (self)
                self->removeObject(objectNow());
        });
        remove->setObjectName(QStringLiteral("removeItem"));
    }
    addRowMenuItems(menu, row);
    // The object is required because a pasted source relation is attached to it; an empty ready
    // row therefore offers no paste.
    if (object && offersPaste() && context
        && SourceRelationPasteboard::canPasteSourceRelationFromPasteboard(
            QGuiApplication::clipboard(), context)) {
        menu->addSeparator();
        QAction *paste = menu->addAction(sharedText("_PasteSourceRelationMenuItem"), this, [self, row] {
            if (self)
                self->pasteSourceRelation(row);
        });
        paste->setObjectName(QStringLiteral("pasteItem"));
    }
    // The text follows the state at the time the menu opens; togglePrivate reads the state again
    // when the item runs.
    if (BaseObject *base = baseObject(object)) {
        menu->addSeparator();
        QAction *toggle = menu->addAction(
            sharedText(base->isPrivate() ? "_MarkAsNotPrivateMenuItem" : "_MarkAsPrivateMenuItem"), this,
            [self, objectNow] {
                if (self)
                    self->togglePrivate(objectNow());
            });
        toggle->setObjectName(QStringLiteral("privateItem"));
    }
    return menu;
}

void SharedEditSheetConclusionListContentSubView::editRow(const QVariant &row)
{
    // Editing an empty ready row creates its object first, for instance on a double click. In a
    // read-only list such a row has nothing to open, so nothing happens.
    ManagedObject *object = isReadOnly() ? objectOfRow(row) : forceCreateObjectForRow(row);
    if (object)
        requestEditOfObject(object);
}

void SharedEditSheetConclusionListContentSubView::removeObject(ManagedObject *object)
{
    if (!object || !object->isAlive() || isReadOnly())
        return;
    // No cell keeps editing the object that goes.
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
    // Comes after the focus is cleared, so an editor that commits on losing focus still finds its
    // object there.
    removeListObject(object);
}

void SharedEditSheetConclusionListContentSubView::togglePrivate(ManagedObject *object)
{
    if (BaseObject *base = baseObject(object); base && !isReadOnly())
        base->setIsPrivate(!base->isPrivate());
}

void SharedEditSheetConclusionListContentSubView::pasteSourceRelation(const QVariant &row)
{
    // The row is resolved again when the item runs; if it has no object by then, or one that
    // cannot carry sources, nothing is pasted.
    auto *container = dynamic_cast<SourceContainer *>(objectOfRow(row));
    ManagedObjectContext *context = managedObjectContext();
    if (!container || !context || isReadOnly())
        return;
    SourceRelationPasteboard::createNewSourceRelationFromPasteboard(
        QGuiApplication::clipboard(), context, nullptr, container);
}

void SharedEditSheetConclusionListContentSubView::editConclusionTypes()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || isReadOnly())
        return;
    auto *sheet = new EditConclusionTypesSheet(context, conclusionTypeEntityName());
    sheet->openAsSheetModalForWindow(window());
    // The open sheet holds itself; it goes once it has closed.
    sheet->release();
}

// Popovers

BaseFloatingWidget *SharedEditSheetConclusionListContentSubView::showRowPopover(
    BaseFloatingWidget *widget, BaseEditSheetListControl *control)
{
    // While it is open, an object it edits stays even when emptied; closing it sweeps.
    m_placeholders.holdEmptyObjects();
    // Each entry stands for one holdEmptyObjects() call, which releasePopover undoes when it
    // removes the entry. The two must stay paired, or empty objects would be held for good or let
    // go too early.
    m_holdingWidgets.append(widget);
    // A popover that goes without reporting its closing lets go too.
    connect(widget, &QObject::destroyed, this, [this, widget] { releasePopover(widget); });
    widget->setDelegate(this);
    QPointer<SharedEditSheetConclusionListContentSubView> self(this);
    widget->setWidgetWillCloseAction([self](BaseFloatingWidget *closing) {
        if (self)
            self->widgetWillClose(closing);
    });
    // Shown last, when the hold and the close handling are already in place, so even a popover
    // that closes at once is accounted for.
    m_openWidget = showWidgetAtControl(widget, control);
    return widget;
}

// The pointer is only compared, not followed, because this also runs from destroyed, when the
// widget is already being taken apart. Of two open popovers, closing one removes one entry and one
// hold; a second call for the same widget finds index -1 and does nothing.
void SharedEditSheetConclusionListContentSubView::releasePopover(BaseFloatingWidget *widget)
{
    const qsizetype index = m_holdingWidgets.indexOf(widget);
    if (index < 0)
        return;
    m_holdingWidgets.removeAt(index);
    m_placeholders.releaseEmptyObjects();
}

// Reached through the close action, and the list is the widget's delegate as well. held is read
// before the release, which removes the entry it looks for.
void SharedEditSheetConclusionListContentSubView::widgetWillClose(BaseFloatingWidget *widget)
{
    // Each popover releases its hold once, however often it reports closing; it reports nothing more
    // (the list may be gone before its closing ends).
    const bool held = m_holdingWidgets.contains(widget);
    releasePopover(widget);
    if (!held)
        return;
    disconnect(widget, nullptr, this, nullptr);
    widget->setDelegate(nullptr);
    // Has to follow the release: while this popover's hold stands, empty objects are meant to
    // stay.
    forceRemoveAllEmptyPlaceholderObjects();
}

// Unlike openNotesWidget, this creates no object for an empty ready row: the popover starts with
// no labels and not private, and writeToRow deals with the row once something is chosen.
void SharedEditSheetConclusionListContentSubView::selectLabels(BaseEditSheetListControl *control)
{
    ManagedObjectContext *context = managedObjectContext();
    if (isReadOnly() || !control || !context)
        return;
    const QVariant row = control->rowView()->representedObject();
    BaseObject *base = baseObject(objectOfRow(row));
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new SelectLabelsWidget(
        base ? base->assignedLabels() : QList<Label *>(), base && base->isPrivate(), context, window());
    widget->setUserData(row);
    QPointer<SharedEditSheetConclusionListContentSubView> self(this);
    widget->setChangesTarget(this);
    widget->setChangesAction([self, row](const QSet<Label *> &labels, SelectLabelsWidget *) {
        if (!self)
            return;
        const QList<Label *> chosen(labels.cbegin(), labels.cend());
        // Unticking the last label gives an empty list, which is passed on as an empty value; on
        // an ordinary row it still clears the labels.
        self->writeToRow(row, chosen.isEmpty(), [&chosen](ManagedObject *object) {
            if (BaseObject *target = baseObject(object))
                target->setAssignedLabels(chosen);
        });
    });
    widget->setIsPrivateChangesTarget(this);
    widget->setIsPrivateChangesAction([self, row](bool isPrivate, SelectLabelsWidget *) {
        if (!self)
            return;
        // Not private counts as the empty value: clearing the box passes true for valueIsEmpty,
        // ticking it passes false.
        self->writeToRow(row, !isPrivate, [isPrivate](ManagedObject *object) {
            if (BaseObject *target = baseObject(object))
                target->setIsPrivate(isPrivate);
        });
    });
    showRowPopover(widget, control);
}

void SharedEditSheetConclusionListContentSubView::openNotesWidget(BaseEditSheetListControl *control)
{
    if (isReadOnly() || !control)
        return;
    // Notes need their object: an empty ready row gets it now (and loses it again when the popover
    // closes without a note).
    auto *container =
        dynamic_cast<NoteContainer *>(forceCreateObjectForRow(control->rowView()->representedObject()));
    if (!container)
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    showRowPopover(new NotesWidget(container), control);
}

void SharedEditSheetConclusionListContentSubView::openSourceRelationsWidget(BaseEditSheetListControl *control)
{
    if (isReadOnly() || !control)
        return;
    // No object is created here, so an empty ready row opens no popover: it has no source
    // relations to show.
    auto *container = dynamic_cast<SourceContainer *>(objectOfRow(control->rowView()->representedObject()));
    if (!container)
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new SourceRelationsWidget(container);
    QPointer<SharedEditSheetConclusionListContentSubView> self(this);
    widget->setCommitTargetAndAction(this, [self](BaseFloatingWidget *committed) {
        auto *relations = qobject_cast<SourceRelationsWidget *>(committed);
        SourceRelation *relation = relations ? relations->selectedSourceRelation() : nullptr;
        // Committing opens the source behind the chosen relation, not the relation itself. With
        // nothing selected relation is null and the commit has no effect.
        if (self && relation && relation->isAlive())
            self->requestEditOfObject(relation->source());
    });
    showRowPopover(widget, control);
}

// Buttons and options

QMenu *SharedEditSheetConclusionListContentSubView::menuForAddButton(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // The disabled first item serves as the menu's heading.
    menu->addAction(addButtonTitle())->setEnabled(false);
    fillAddMenu(menu);
    return menu;
}

void SharedEditSheetConclusionListContentSubView::addObjectOfType(
    ConclusionType *type, const std::function<ManagedObject *()> &create, const QVariant &placeholderKey)
{
    if (isReadOnly() || !type || !type->isAlive())
        return;
    // The type's empty ready row takes the new object; otherwise it gets a row of its own.
    const bool intoReadyRow = isPlaceholderRow(placeholderKey) && !objectOfRow(placeholderKey);
    // The ready row was examined before this call because the new object may fill it; asked
    // afterwards, the row could look taken by the very object it should receive.
    ManagedObject *object = create();
    if (!object)
        return;
    object->setValueForKey(kvcVariant(type), QStringLiteral("conclusionType"));
    // The row to focus is named by the key it will have after the rebuild: the type's identifier
    // if the object goes into its empty ready row, else the object itself.
    setRowWithRepresentedObjectToMakeFirstResponderOnNextRebuild(
        intoReadyRow ? placeholderKey : kvcVariant(object));
}

// Adds nothing by default. The add button's menu is cleared before each call, so an implementation
// only has to append its items.
void SharedEditSheetConclusionListContentSubView::fillAddMenu(QMenu *) { }

// Returns the object it was given, so creating and typing can be chained. A null object stays
// null, and an unknown identifier leaves the object's type as it was.
ManagedObject *SharedEditSheetConclusionListContentSubView::withTypeOfKey(
    ManagedObject *object, const QVariant &key) const
{
    ManagedObjectContext *context = object ? object->managedObjectContext() : nullptr;
    if (ConclusionType *type =
            context ? context->findConclusionTypeForIdentifier(typeIdentifierOfKey(key)) : nullptr)
        object->setValueForKey(kvcVariant(type), QStringLiteral("conclusionType"));
    return object;
}

void SharedEditSheetConclusionListContentSubView::appendAddItems(
    QMenu *menu, const std::function<ManagedObject *()> &make)
{
    QPointer<SharedEditSheetConclusionListContentSubView> self(this);
    appendTypeItems(menu, [self, make](ConclusionType *type) {
        // The type's identifier doubles as the ready row's key; if the type has no ready row,
        // addObjectOfType treats the object as a row of its own.
        if (self)
            self->addObjectOfType(type, make, type->identifier());
    });
}

void SharedEditSheetConclusionListContentSubView::appendTypeItems(
    QMenu *menu, const std::function<void(ConclusionType *)> &chosen)
{
    // The actions belong to this temporary menu and die with it, so each one is copied into the
    // caller's menu and connected anew.
    std::unique_ptr<QMenu> types(typeMenu(true, nullptr));
    QPointer<SharedEditSheetConclusionListContentSubView> self(this);
    for (QAction *item : types->actions()) {
        if (item->isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction *copy = menu->addAction(item->icon(), item->text());
        if (auto *type = ModelMenuItem::representedObjectAs<ConclusionType>(item)) {
            ModelMenuItem::setRepresentedObject(copy, type);
            // Found again by identifier: the type may have gone while the menu was open.
            const QString identifier = type->identifier();
            connect(copy, &QAction::triggered, this, [self, identifier, chosen] {
                ManagedObjectContext *context = self ? self->managedObjectContext() : nullptr;
                if (ConclusionType *now =
                        context ? context->findConclusionTypeForIdentifier(identifier) : nullptr)
                    chosen(now);
            });
        } else {
            // An item without a type is taken for the management item and opens the types sheet,
            // so another kind of item in typeMenu would need its own branch here.
            copy->setObjectName(QStringLiteral("editTypesItem"));
            connect(copy, &QAction::triggered, this, [self] {
                if (self)
                    self->editConclusionTypes();
            });
        }
    }
}

// A filled row sorts by its object's own order, an empty ready row by the base order of its type,
// so both are compared on one numeric scale. baseOrderForIdentifier is called without a check and
// must not be null.
QVariant SharedEditSheetConclusionListContentSubView::naturalOrderSortingValue(
    const QVariant &row, double (*baseOrderForIdentifier)(const QString &identifier)) const
{
    if (ManagedObject *object = objectOfRow(row))
        return object->valueForKey(QStringLiteral("naturalSortingOrder")).toDouble();
    if (isPlaceholderRow(row))
        return baseOrderForIdentifier(typeIdentifierOfKey(row));
    return 0.0;
}

void SharedEditSheetConclusionListContentSubView::buildButtons()
{
    SharedEditSheetObjectListContentSubView::buildButtons();
    if (isReadOnly() || !offersAddButton())
        return;
    m_addButton = standardPopUpButton();
    m_addButton->setObjectName(QStringLiteral("addConclusionButton"));
    m_addButton->setProperty("tag", addButtonTag);
    m_addButton->setText(addButtonTitle());
    QMenu *menu = m_addButton->menu();
    // Filled each time it opens, so it offers the types as they are now.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Without clearing, each opening would append the items again: six entries would be twelve
        // the second time.
        menu->clear();
        fillAddMenu(menu);
    });
    addButton(m_addButton);
}

bool SharedEditSheetConclusionListContentSubView::showOptionsButton() const
{
    return !isReadOnlyView();
}

QWidget *SharedEditSheetConclusionListContentSubView::viewForOptions()
{
    ManagedObjectContext *context = managedObjectContext();
    // The view is the block's: the one made for the opening before goes now (unless a popover still
    // shows it), and the last goes with the block even when a popover outlives it.
    if (m_optionsView && m_optionsView->parentWidget() == this)
        delete m_optionsView.data();
    auto *view = new QWidget(this);
    // The view is a child of the list only for ownership; hidden, it does not appear among the
    // rows.
    view->hide();
    m_optionsView = view;
    view->setObjectName(QStringLiteral("presetTypesView"));
    view->resize(300, 400);
    auto *explanation =
        new QLabel(L(presetTypesTextTable(), QString::fromLatin1(presetTypesTextKey())), view);
    explanation->setWordWrap(true);
    explanation->setGeometry(0, 0, 300, 50);
    auto *types = new CheckBoxSelectionView(view);
    // The explanation takes the upper 50 and the boxes the remaining 350 of the view's height of
    // 400; change one and the others have to follow.
    types->setGeometry(0, 50, 300, 350);
    const QStringList flagged = flaggedTypeIdentifiers();
    // Without a context the boxes stay empty. Types that are switched off get no box, and a ticked
    // box means the type has a ready row.
    if (context)
        for (ConclusionType *type : context->allConclusionTypesWithEntityName(conclusionTypeEntityName()))
            if (type->isAlive() && type->isEnabled())
                types->addRow(type->identifier(), type->localizedTypeNameStringForDisplay(),
                    QIcon(QPixmap::fromImage(type->platformIcon())), flagged.contains(type->identifier()));
    types->sortRowsByLabel();
    types->finishedAdding();
    QPointer<SharedEditSheetConclusionListContentSubView> self(this);
    types->setChangesAction([self](CheckBoxSelectionView *changed) {
        if (self)
            self->typeSelectorChanged(changed);
    });
    return view;
}

void SharedEditSheetConclusionListContentSubView::typeSelectorChanged(CheckBoxSelectionView *view)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!view || !context || isReadOnly())
        return;
    QSet<QString> checked;
    for (const QVariant &identifier : view->checkedIdentifiers())
        checked.insert(identifier.toString());
    // The flags are the database's: every person's list follows them. This list refreshes once, after
    // all of them.
    m_updatingFlags = true;
    // Types that are switched off are visited too and lose their flag: they have no box, and
    // isEnabled() being false makes the result false. A living, enabled type is flagged exactly
    // when its box is checked.
    for (ConclusionType *type : context->allConclusionTypesWithEntityName(conclusionTypeEntityName()))
        if (type->isAlive())
            type->setShowAsPlaceholder(type->isEnabled() && checked.contains(type->identifier()));
    m_updatingFlags = false;
    updatePlaceholders();
}

void SharedEditSheetConclusionListContentSubView::teardown()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    detachPopovers();
    delete m_optionsView.data();
    m_moreWatch->setTarget(nullptr);
    m_moreWatch->flushObservedObjects();
    m_rows.clear();
    // From here managedObjectContext() answers null, so a late callback that needs the context
    // returns early. The base class's teardown follows once this class has let go of its own
    // parts.
    m_rootObject = nullptr;
    SharedEditSheetObjectListContentSubView::teardown();
}
