/*
 * Lists the events of one place in the place editor and opens the person or family behind a row.
 * updateRows() copies the place's events into m_events and watches them; representedObjectForRow()
 * wraps one of them for a row, and the sort, cell and menu code unwraps it through eventOf(). The
 * column numbers in configureControl() and valueForRow() are positions in the array of
 * listColumns(), so the three have to change together. The row menu and the double click both end
 * in editObjectOfEvent(), and teardown() lets go of the place and its events.
 */
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane_EventsContentView.h"
#include "app/MainWindow/ObjectEditDescriptions.h"

#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/ColumnDisplayKeys.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMenu>
#include <QPointer>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPlaceSheetPane_EventsContentView)

namespace {
// Turns a row's object back into its event. An event that is no longer alive comes back as null,
// so callers need a single null test before they read from it.
Event *eventOf(const QVariant &object)
{
    auto *event = kvcObjectAs<Event>(object);
    return event && event->isAlive() ? event : nullptr;
}
} // namespace

EditPlaceSheetPane_EventsContentView::EditPlaceSheetPane_EventsContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_place(contentView ? dynamic_cast<Place *>(contentView->rootObject()) : nullptr)
{
    watchRootObject(m_place, {QStringLiteral("events")});
    // The call is virtual, but during construction it runs the version of this class; an override
    // in a subclass would not be reached from here.
    updateRows();
}

EditPlaceSheetPane_EventsContentView::~EditPlaceSheetPane_EventsContentView() = default;

QString EditPlaceSheetPane_EventsContentView::title() const
{
    return L(EditPlaceKeys::TextTable, "_EventsContentView_Title");
}

QString EditPlaceSheetPane_EventsContentView::countDisplayString() const
{
    return countString(m_events.size());
}

void EditPlaceSheetPane_EventsContentView::updateRows()
{
    // The list and the set of watched objects are replaced in the same callback, so that the watch
    // covers exactly the events now shown.
    reloadRowsAnnouncingCount([this] {
        // A missing or dead place gives an empty list, and the watch below is then set to no
        // objects as well.
        m_events = m_place && m_place->isAlive() ? m_place->events() : QList<Event *>();
        // The keys are those the cells are built from: the date, the type's icon, and the label,
        // note and media images. A new column that shows another property needs its key here, or
        // its cell goes stale.
        watchRows(QList<ManagedObject *>(m_events.cbegin(), m_events.cend()),
            {QStringLiteral("date"), QStringLiteral("conclusionType"), QStringLiteral("labelRelations"),
                QStringLiteral("notes"), QStringLiteral("mediaRelations")});
    });
}

QVariant EditPlaceSheetPane_EventsContentView::representedObjectForRow(qint64 row)
{
    // An index outside the list gives an empty QVariant. With three events, rows 0 to 2 are valid
    // and row 3 is not.
    return row >= 0 && row < m_events.size() ? kvcVariant(m_events.at(row)) : QVariant();
}

const QList<EditSheetListColumn> &EditPlaceSheetPane_EventsContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // Built once and shared by all instances, which works because the lambdas capture nothing. The
    // positions are labels 0, note 1, media 2, type 3 and date 4; initialSortingColumn() names the
    // date by its 4.
    static const QList<EditSheetListColumn> columns = {
        Column::imageColumn("labels", "LabelTableHeader",
            [](const QVariant &object) -> QVariant {
                Event *event = eventOf(object);
                if (!event)
                    return QVariant();
                // Events with the same labels together, as the lists group them; unlabelled ones first.
                const QVariant number = ColumnDisplayKeys::labelsSortingNumber(event);
                // The zero keeps an unlabelled event apart from a dead one, for which the sort
                // value is an empty QVariant.
                return number.isValid() ? number : QVariant(qint64(0));
            }),
        Column::imageColumn("note", "HasNoteTableHeader",
            [](const QVariant &object) -> QVariant {
                Event *event = eventOf(object);
                // As an int the flag sorts as 0 or 1, so ascending order puts the events without a
                // note first.
                return event ? QVariant(int(event->hasNote())) : QVariant();
            }),
        Column::imageColumn("media", "HasMediaTableHeader",
            [](const QVariant &object) -> QVariant {
                Event *event = eventOf(object);
                return event ? QVariant(int(event->hasMedia())) : QVariant();
            }),
        {.key = "type",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Type",
            .width = Column::shareLessFixedColumns(0.8f),
            .cell = Cell::Label,
            .sortValue = [](const QVariant &object) -> QVariant {
                Event *event = eventOf(object);
                return event ? QVariant(event->objectDescription()) : QVariant();
            }},
        {.key = "date",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Date",
            .width = Column::share(0.2f),
            .cell = Cell::Label,
            // By the date itself, not by how it reads.
            .sortValue = [](const QVariant &object) -> QVariant {
                Event *event = eventOf(object);
                return event ? QVariant(event->dateAsDate()) : QVariant();
            }},
    };
    return columns;
}

void EditPlaceSheetPane_EventsContentView::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    SharedEditSheetObjectListContentSubView::configureControl(control, object, column);
    // Column 3 shows the event's description, which can be longer than the column, so its label
    // may break over several lines. The cast leaves any other kind of control as the base class
    // set it up.
    if (column == 3)
        if (auto *label = qobject_cast<EditSheetListLabelControl *>(control))
            label->setWraps(true);
}

QVariant EditPlaceSheetPane_EventsContentView::valueForRow(const QVariant &object, qint64 column)
{
    Event *event = eventOf(object);
    // A row whose event has died shows empty cells until the rows are reloaded.
    if (!event)
        return QVariant();
    switch (column) {
    case 0:
        return imageValue(ListDisplayKeys::labelImage(event));
    case 1:
        return event->hasNote()
            ? imageValue(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("HasNoteTableHeader")))
            : QVariant();
    case 2:
        return imageValue(ListDisplayKeys::hasMediaIcon(event));
    case 3: {
        // The type cell takes a map, so that text and icon travel as one value. Each key is left
        // out when there is nothing for it; an event without a conclusion type has only its label.
        QVariantMap value;
        if (const QString description = event->objectDescription(); !description.isNull())
            value.insert(QStringLiteral("label"), description);
        if (ConclusionType *type = event->conclusionType())
            if (const QImage icon = type->platformIcon(); !icon.isNull())
                value.insert(QStringLiteral("icon"), icon);
        return value;
    }
    case 4:
        // This is the date as shown. Sorting uses dateAsDate() instead, so the two can differ in
        // form.
        return event->date();
    default:
        return QVariant();
    }
}

// A null event passes through both casts as null and ends at the last return, so callers may hand
// in the result of eventOf() untested.
ManagedObject *EditPlaceSheetPane_EventsContentView::objectToEditForEvent(Event *event)
{
    if (auto *personEvent = dynamic_cast<PersonEvent *>(event))
        return personEvent->person();
    if (auto *familyEvent = dynamic_cast<FamilyEvent *>(event))
        return familyEvent->family();
    return nullptr;
}

QList<QWidget *> EditPlaceSheetPane_EventsContentView::buttonsForRow(const QVariant &object)
{
    // Only a row that can open something gets a menu.
    if (!objectToEditForEvent(eventOf(object)))
        return {};
    return {optionsButtonForRow(object)};
}

QMenu *EditPlaceSheetPane_EventsContentView::menuForImagePopUpButton(ImagePopUpButton *button)
{
    auto *menu = new QMenu(button);
    // A menu is built for one opening and deletes itself when it closes, so nothing may keep a
    // pointer to it beyond that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Event *event = eventOf(button->userData());
    // The result is an empty menu rather than null when the row has nothing to open.
    if (!objectToEditForEvent(event))
        return menu;
    QPointer<EditPlaceSheetPane_EventsContentView> self(this);
    // Testing for a person event is enough to pick the title: the return above has let through
    // only person events and family events with an object to open.
    const char *title = dynamic_cast<PersonEvent *>(event) ? "_EditPersonButton" : "_EditFamilyButton";
    // The action holds the event from the time the menu was built; editObjectOfEvent() looks at
    // isAlive() again when the entry is chosen.
    QAction *edit = menu->addAction(L(EditPlaceKeys::TextTable, title), this, [self, event] {
        if (self)
            self->editObjectOfEvent(event);
    });
    // An object of a kind without an editor keeps its entry, but greyed out.
    edit->setEnabled(ObjectEditDescriptions::hasEditorForObject(objectToEditForEvent(event)));
    return menu;
}

void EditPlaceSheetPane_EventsContentView::rowHasBeenDoubleClicked(const QVariant &object)
{
    editObjectOfEvent(eventOf(object));
}

void EditPlaceSheetPane_EventsContentView::editObjectOfEvent(Event *event)
{
    if (ManagedObject *object = event && event->isAlive() ? objectToEditForEvent(event) : nullptr)
        requestEditOfObject(object);
}

void EditPlaceSheetPane_EventsContentView::teardown()
{
    // Cleared before the base class tears down, so an updateRows() from there on finds no place
    // and yields an empty list.
    m_place = nullptr;
    m_events.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
