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
    reloadRowsAnnouncingCount([this] {
        m_events = m_place && m_place->isAlive() ? m_place->events() : QList<Event *>();
        watchRows(QList<ManagedObject *>(m_events.cbegin(), m_events.cend()),
            {QStringLiteral("date"), QStringLiteral("conclusionType"), QStringLiteral("labelRelations"),
                QStringLiteral("notes"), QStringLiteral("mediaRelations")});
    });
}

QVariant EditPlaceSheetPane_EventsContentView::representedObjectForRow(qint64 row)
{
    return row >= 0 && row < m_events.size() ? kvcVariant(m_events.at(row)) : QVariant();
}

float EditPlaceSheetPane_EventsContentView::columnWidthPercentageOfColumn(qint64 column, qint64 tableWidth)
{
    const float image = tableWidth > 0 ? 24.0f / float(tableWidth) : 0.0f;
    switch (column) {
    case 0:
    case 1:
    case 2:
        return image;
    case 3:
        return 0.8f - 3 * image;
    case 4:
        return 0.2f;
    default:
        return 0.0f;
    }
}

QImage EditPlaceSheetPane_EventsContentView::headerImageForColumn(qint64 column)
{
    static const char *const images[] = {"LabelTableHeader", "HasNoteTableHeader", "HasMediaTableHeader"};
    if (column >= 0 && column < 3)
        return BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(images[column]));
    return SharedEditSheetObjectListContentSubView::headerImageForColumn(column);
}

QString EditPlaceSheetPane_EventsContentView::headerTitleForColumn(qint64 column)
{
    if (column == 3)
        return L("CoreCommon", "_Common_Type");
    if (column == 4)
        return L("CoreCommon", "_Common_Date");
    return SharedEditSheetObjectListContentSubView::headerTitleForColumn(column);
}

EditSheetListControlFactory EditPlaceSheetPane_EventsContentView::controlClassForRow(
    const QVariant &object, qint64 column)
{
    if (column >= 0 && column < 3)
        return [](BaseEditSheetListContentSubViewRowView *row) {
            return new EditSheetListImageControl(row);
        };
    if (column == 3 || column == 4)
        return [](BaseEditSheetListContentSubViewRowView *row) {
            return new EditSheetListLabelControl(row);
        };
    return SharedEditSheetObjectListContentSubView::controlClassForRow(object, column);
}

void EditPlaceSheetPane_EventsContentView::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    SharedEditSheetObjectListContentSubView::configureControl(control, object, column);
    if (column == 3)
        if (auto *label = qobject_cast<EditSheetListLabelControl *>(control))
            label->setWraps(true);
}

QVariant EditPlaceSheetPane_EventsContentView::valueForRow(const QVariant &object, qint64 column)
{
    Event *event = eventOf(object);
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
        QVariantMap value;
        if (const QString description = event->objectDescription(); !description.isNull())
            value.insert(QStringLiteral("label"), description);
        if (ConclusionType *type = event->conclusionType())
            if (const QImage icon = type->platformIcon(); !icon.isNull())
                value.insert(QStringLiteral("icon"), icon);
        return value;
    }
    case 4:
        return event->date();
    default:
        return QVariant();
    }
}

QVariant EditPlaceSheetPane_EventsContentView::sortingValueForRow(const QVariant &object, qint64 column)
{
    Event *event = eventOf(object);
    if (!event)
        return QVariant();
    switch (column) {
    case 0: {
        // Events with the same labels together, as the lists group them; unlabelled ones first.
        const QVariant number = ColumnDisplayKeys::labelsSortingNumber(event);
        return number.isValid() ? number : QVariant(qint64(0));
    }
    case 1:
        return int(event->hasNote());
    case 2:
        return int(event->hasMedia());
    case 3:
        return event->objectDescription();
    case 4:
        // By the date itself, not by how it reads.
        return event->dateAsDate();
    default:
        return SharedEditSheetObjectListContentSubView::sortingValueForRow(object, column);
    }
}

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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Event *event = eventOf(button->userData());
    if (!objectToEditForEvent(event))
        return menu;
    QPointer<EditPlaceSheetPane_EventsContentView> self(this);
    const char *title = dynamic_cast<PersonEvent *>(event) ? "_EditPersonButton" : "_EditFamilyButton";
    QAction *edit = menu->addAction(L(EditPlaceKeys::TextTable, title), this, [self, event] {
        if (self)
            self->editObjectOfEvent(event);
    });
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
    m_place = nullptr;
    m_events.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
