/*
 * Turns model changes into row refreshes for a list block of an edit sheet and supplies the pieces
 * its rows are built from. A subclass names the objects and keys to observe through
 * watchRootObject() and watchRows(); a change in either set reaches the same callback, which calls
 * the subclass's updateRows(). That method can wrap its refill in reloadRowsAnnouncingCount().
 * teardown() cuts both observers off before the base class tears down.
 */
#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/KeyValueCoding.h"

SharedEditSheetObjectListContentSubView::SharedEditSheetObjectListContentSubView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetListContentSubView(sheet, contentView)
{
    // The callback ignores which object and key changed, so each change refreshes the whole list.
    // updateRows() is pure virtual here and must not be reached before the subclass is
    // constructed.
    auto update = [this](ManagedObject *, const QString &) {
        updateRows();
    };
    m_rootWatch = new ObjectsChangeObserver(this, update, this);
    m_rowsWatch = new ObjectsChangeObserver(this, update, this);
}

SharedEditSheetObjectListContentSubView::~SharedEditSheetObjectListContentSubView() = default;

void SharedEditSheetObjectListContentSubView::watchRootObject(ManagedObject *root, const QStringList &keys)
{
    // A null root leaves the current watch as it is.
    if (root)
        m_rootWatch->setObjectsToObserve({root}, keys);
}

void SharedEditSheetObjectListContentSubView::watchRows(
    const QList<ManagedObject *> &rows, const QStringList &keys)
{
    // Flushing first drops the objects of the former list, so a record that has left the rows no
    // longer triggers a refresh.
    m_rowsWatch->flushObservedObjects();
    m_rowsWatch->setObjectsToObserve(rows, keys);
}

bool SharedEditSheetObjectListContentSubView::isReadOnly()
{
    EditSheetViewContentView *content = editSheetViewContentView();
    // Without a content view the answer is false, that is, editable.
    return content && content->isInReadOnlyMode();
}

ImagePopUpButton *SharedEditSheetObjectListContentSubView::optionsButtonForRow(const QVariant &object)
{
    auto *button = new ImagePopUpButton(
        QRect(0, 0, 16, 16), BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditSheetOptionsButton")));
    button->setImagePopUpButtonDelegate(this);
    // The button carries its row's object, which lets one menu delegate serve the buttons of all
    // rows.
    button->setUserData(object);
    return button;
}

void SharedEditSheetObjectListContentSubView::requestEditOfObject(ManagedObject *object)
{
    EditSheetView *sheet = editSheetView();
    EditSheetViewDelegate *delegate = sheet ? sheet->editSheetViewDelegate() : nullptr;
    // A record can be deleted while its row is still on screen, hence the isAlive() test; without
    // a sheet or delegate the request is dropped.
    if (delegate && object && object->isAlive())
        delegate->editSheetViewRequestsEditForObject(sheet, object);
}

BaseFloatingWidget *SharedEditSheetObjectListContentSubView::openObjectSelectionWidget(
    const QString &entityName, QWidget *attachTo, const std::function<void(BaseFloatingWidget *)> &action)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    // Comes after the context check, so a call that cannot open a picker leaves the current
    // popover open.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new ObjectSelectionWidget(context);
    widget->setEntityNameToFetch(entityName);
    widget->setCommitTargetAndAction(this, action);
    widget->showAttachedToView(attachTo ? attachTo : this, QSizeF(), BaseFloatingWidget::MinYEdge);
    return widget;
}

void SharedEditSheetObjectListContentSubView::configureCitationCell(
    BaseEditSheetListControl *control, CitationCell cell)
{
    auto *label = qobject_cast<EditSheetListLabelControl *>(control);
    if (!label)
        return;
    label->setTarget(this);
    // The action is given by name, so renaming either invokable in a subclass means changing the
    // string here too.
    label->setAction(
        cell == CitationCell::Notes ? "openSourceRelationNotesWidget" : "openSourceQualitySettingsWidget");
    if (cell == CitationCell::Quality)
        label->setWraps(true);
}

void SharedEditSheetObjectListContentSubView::reconfigureCitationCell(
    BaseEditSheetListControl *control, const QVariant &citation, CitationCell cell)
{
    auto *relation = kvcObjectAs<SourceRelation>(citation);
    auto *label = qobject_cast<EditSheetListLabelControl *>(control);
    if (!relation || !label || !relation->isAlive())
        return;
    // A certainty of 0 or below counts as no quality: 0 gives placeholder colouring, 1 normal
    // colouring.
    label->setHasPlaceholderColoring(
        cell == CitationCell::Notes ? !relation->hasNote() : relation->valueToSortByCertainty() <= 0);
}

BaseFloatingWidget *SharedEditSheetObjectListContentSubView::showWidgetAtControl(
    BaseFloatingWidget *widget, BaseEditSheetListControl *control)
{
    // geometry() is relative to the control's parent, so the rectangle is passed together with the
    // row view. If the control is null, the widget is returned without being shown.
    if (widget && control)
        widget->showWithRect(QRectF(control->geometry()), control->rowView(), BaseFloatingWidget::MinYEdge);
    return widget;
}

QString SharedEditSheetObjectListContentSubView::countString(qsizetype count)
{
    return count > 0 ? QString::number(count) : QString();
}

void SharedEditSheetObjectListContentSubView::reloadRowsAnnouncingCount(const std::function<void()> &refill)
{
    // The order matters: the first signal goes out while the old count still stands, refill() must
    // replace the rows before reloadData() reads them, and the last signal follows once the new
    // count can be read.
    emit countDisplayStringWillChange();
    refill();
    reloadData();
    noteCountDisplayStringHasChanged();
    emit countDisplayStringDidChange();
}

void SharedEditSheetObjectListContentSubView::teardown()
{
    for (ObjectsChangeObserver *watch : {m_rootWatch, m_rowsWatch}) {
        // The target is cleared before the flush, so nothing that happens from here on can lead
        // back into updateRows().
        watch->setTarget(nullptr);
        watch->flushObservedObjects();
    }
    BaseEditSheetListContentSubView::teardown();
}
