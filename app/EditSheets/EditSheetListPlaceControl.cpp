/*
 * Shows the location text of a place and lets the user choose another one in a popover. A click, a
 * key or keyboard focus leads to openWidget, which builds a controller with this cell as its
 * delegate; the controller answers through the two editEventPlaceController methods, and a chosen
 * place is stored before it is handed on. m_widgetIsAboutToBeOpened links the delayed opening on
 * focus with the direct ones, so that one move into the cell opens one popover. The key view lies
 * over the cell and paints it, so changes have to repaint both.
 */
#include "app/EditSheets/EditSheetListPlaceControl.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/EditEventPlaceWidget.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"

#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Place.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

// The cell's stop in the keyboard loop: it draws the cell while it has the keyboard, and getting the
// keyboard from the user opens the popover.
class EditSheetListPlaceControl_KeyView : public QWidget
{
public:
    EditSheetListPlaceControl_KeyView(EditSheetListPlaceControl *cell, QWidget *parent)
        : QWidget(parent)
        , m_cell(cell)
    {
        // Strong focus takes both the Tab key and clicks, so a click also arrives as a focus
        // change, just before the press.
        setFocusPolicy(Qt::StrongFocus);
        setObjectName(QStringLiteral("placeCellKeyView"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // m_cell turns null by itself when the cell is deleted, so a key view that is still around
        // draws nothing and passes its events on.
        if (!m_cell)
            return;
        QPainter painter(this);
        m_cell->paint(painter);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        // The reason goes along because keyViewGotFocus opens the popover for some reasons and not
        // for others.
        if (m_cell)
            m_cell->keyViewGotFocus(event->reason());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_cell
            && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                || event->key() == Qt::Key_Space)) {
            m_cell->openWidget();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // While a popover is open the press gets the default handling, so it does not open a
        // second one.
        if (m_cell && event->button() == Qt::LeftButton && !BaseFloatingWidget::isAnyWidgetVisible()) {
            m_cell->openWidget();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    QPointer<EditSheetListPlaceControl> m_cell;
};

namespace {
// A value that is no place, or a record of another kind, gives null and so clears the cell.
Place *placeIn(const QVariant &value)
{
    if (kvcIsObject(value))
        return kvcObjectAs<Place>(value);
    if (value.metaType() == QMetaType::fromType<Place *>())
        return value.value<Place *>();
    if (value.metaType() == QMetaType::fromType<ManagedObject *>())
        return dynamic_cast<Place *>(value.value<ManagedObject *>());
    return nullptr;
}
} // namespace

EditSheetListPlaceControl::EditSheetListPlaceControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
{
}

EditSheetListPlaceControl::~EditSheetListPlaceControl()
{
    // Works from the ids alone and does not touch the place.
    for (int id : std::as_const(m_observations))
        KeyValueCoding::removeObserver(id);
}

QVariant EditSheetListPlaceControl::value() const
{
    Place *place = assignedPlace();
    return place ? QVariant::fromValue(place) : QVariant();
}

void EditSheetListPlaceControl::setValue(const QVariant &value)
{
    setAssignedPlace(placeIn(value));
}

// A place that is held but no longer alive counts as none. Value, text and popover read it through
// here; setAssignedPlace compares the raw pointer instead.
Place *EditSheetListPlaceControl::assignedPlace() const
{
    return m_assignedPlace && m_assignedPlace->isAlive() ? m_assignedPlace : nullptr;
}

void EditSheetListPlaceControl::setAssignedPlace(Place *place)
{
    // Assigning the same place again keeps its observers and only repaints.
    if (place != m_assignedPlace) {
        for (int id : std::as_const(m_observations))
            KeyValueCoding::removeObserver(id);
        m_observations.clear();
        m_assignedPlace = place;
        if (place) {
            // A renamed place shows its new name at once; its text may need another height.
            m_observations.append(place->addObserver(QStringLiteral("locationString"), this, [this] {
                update();
                if (BaseEditSheetListContentSubView *list = listContentSubView())
                    list->requiredHeightDidChange();
            }));
            m_observations.append(place->observeDestruction(this, [this] {
                m_observations.clear();
                m_assignedPlace = nullptr;
            }));
        }
    }
    update();
    // The key view paints the cell's content on its own surface, so it needs its own repaint.
    if (QWidget *view = keyView())
        view->update();
}

QString EditSheetListPlaceControl::locationString() const
{
    Place *place = assignedPlace();
    return place ? place->locationString() : QString();
}

void EditSheetListPlaceControl::paint(QPainter &painter) const
{
    const QString text = locationString();
    if (text.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(
        rectForContent().adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
}

qint64 EditSheetListPlaceControl::minimumRequiredHeightForWidth(qint64 width) const
{
    const QString text = locationString();
    // Without text the base class decides the height. Otherwise a width of 200 is measured at 188,
    // never below 1, and 8 is added to the result.
    if (text.isEmpty())
        return BaseEditSheetListControl::minimumRequiredHeightForWidth(width);
    return m_measure.height(font(), text, int(std::max<qint64>(1, width - 12)), true) + 8;
}

bool EditSheetListPlaceControl::mousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // A press is claimed even when nothing opens, because a popover is showing or the delayed
    // opening is on its way; only other buttons are refused.
    if (!BaseFloatingWidget::isAnyWidgetVisible() && !m_widgetIsAboutToBeOpened)
        openWidget();
    return true;
}

bool EditSheetListPlaceControl::mouseRelease(QMouseEvent *)
{
    return true;
}

QWidget *EditSheetListPlaceControl::createEditor(QWidget *host)
{
    return new EditSheetListPlaceControl_KeyView(this, host);
}

void EditSheetListPlaceControl::keyViewGotFocus(Qt::FocusReason reason)
{
    // Only the user's move into the cell opens it: not the window getting the keyboard back after
    // the popover closed, nor a menu giving it back.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (BaseFloatingWidget::isAnyWidgetVisible() || m_widgetIsAboutToBeOpened)
        return;
    // The delay leaves room for a direct opening to come first. On a click, focus sets this flag,
    // the press then calls openWidget at once, which clears it, and the timer finds nothing left
    // to do.
    m_widgetIsAboutToBeOpened = true;
    QTimer::singleShot(10, this, [this] {
        if (m_widgetIsAboutToBeOpened)
            openWidget();
    });
}

void EditSheetListPlaceControl::openWidget()
{
    // Cleared before the early returns: a refused opening, as in a read-only list, would otherwise
    // leave the flag set and block later clicks and focus changes.
    m_widgetIsAboutToBeOpened = false;
    BaseEditSheetListContentSubView *list = listContentSubView();
    BaseEditSheetListContentSubViewRowView *row = rowView();
    if (isReadOnly() || !list || !row)
        return;
    // The list's context, else the one of the event or of the sheet's root object.
    ManagedObjectContext *context = list->managedObjectContext();
    if (!context && m_associatedEvent && m_associatedEvent->isAlive())
        context = m_associatedEvent->managedObjectContext();
    if (!context && list->editSheetViewContentView() && list->editSheetViewContentView()->rootObject())
        context = list->editSheetViewContentView()->rootObject()->managedObjectContext();
    // The popover needs a context to work in; without one the cell stays as it is.
    if (!context)
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // An event that is no longer alive is passed as none. The last argument makes this cell the
    // one that the controller tells about the choice.
    auto *controller = new EditEventPlaceController(assignedPlace(),
        m_associatedEvent && m_associatedEvent->isAlive() ? m_associatedEvent : nullptr, context, this);
    auto *widget = new EditEventPlaceWidget(controller);
    // To the right of the cell, so the row stays in view; the popover flips where there is no room.
    widget->showWithRect(QRectF(geometry()), row, BaseFloatingWidget::MaxXEdge);
}

void EditSheetListPlaceControl::editEventPlaceControllerWantsToAssignPlace(
    EditEventPlaceController *, Place *place)
{
    // The new place is stored first, so that value already returns it when handOn runs.
    setAssignedPlace(place);
    handOn();
}

// Returns true only when the request has reached a delegate; with no place, list, sheet or
// delegate it returns false and nothing happens.
bool EditSheetListPlaceControl::editEventPlaceControllerWantsToEditPlace(
    EditEventPlaceController *, Place *place)
{
    if (!place)
        return false;
    BaseEditSheetListContentSubView *list = listContentSubView();
    EditSheetView *sheet = list ? list->editSheetView() : nullptr;
    EditSheetViewDelegate *delegate = sheet ? sheet->editSheetViewDelegate() : nullptr;
    if (!delegate)
        return false;
    delegate->editSheetViewRequestsEditForObject(sheet, place);
    return true;
}
