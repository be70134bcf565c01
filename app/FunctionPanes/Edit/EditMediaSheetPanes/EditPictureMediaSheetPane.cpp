/*
 * Fills the button bar and the touch bar of a picture's pane and sends their presses on to the
 * picture side, which does the zooming, editing, deleting and saving. The pane keeps no pointer to
 * that side: it looks it up by name for a press, and a press does nothing when it is not there.
 * Buttons are made once and kept by name in m_barButtons, while the touch bar is kept until the
 * read-only state differs from the one it was made for. The map popover is opened by the pane
 * itself. teardown() deletes what no bar has taken over.
 */
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPanes.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureMediaSheetPane_PictureSubView.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

namespace {
const char *const touchBarEditItem = "editPicture";
const char *const touchBarDeleteItem = "deletePicture";
} // namespace

// Null as long as there is no content view, or when the container holds no picture side under
// viewerName; qobject_cast passes a null through, so callers need just the one check on the
// result.
EditPictureMediaSheetPane_PictureSubView *EditPictureMediaSheetPane::pictureSubView() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container ? qobject_cast<EditPictureMediaSheetPane_PictureSubView *>(
               container->functionPaneSubViewControllerWithName(QString::fromLatin1(viewerName)))
                     : nullptr;
}

// Takes the name given to add() in populateBottomButtonBar, such as "deleteButton". A name not
// added yet gives null and leaves the map unchanged, since value() inserts nothing.
ButtonBarButton *EditPictureMediaSheetPane::barButton(const QString &name) const
{
    return m_barButtons.value(name);
}

void EditPictureMediaSheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    // Null when the medium is missing or no picture; then no picture button is added and only the
    // base class fills the bar.
    auto *picture = dynamic_cast<MediaPicture *>(mediaObject());
    if (bar && picture && pictureSubView()) {
        const bool writable = !isInReadOnlyMode();
        // The actions outlive this call, so they hold a guarded pointer: a click after the pane
        // has gone finds null and does nothing.
        QPointer<EditPictureMediaSheetPane> self(this);
        // The picture side is found anew at each click: the pane may have rebuilt it.
        const auto onPicture = [self](void (EditPictureMediaSheetPane_PictureSubView::*action)()) {
            return [self, action](QWidget *) {
                if (EditPictureMediaSheetPane_PictureSubView *view = self ? self->pictureSubView() : nullptr)
                    (view->*action)();
            };
        };
        const auto add = [&](const char *field, const char *image, const QString &label, int position,
                             ButtonBarButton::Action action) {
            // A reference into the map, so the assignment below stores the new button there. A
            // button destroyed meanwhile reads as null and is made again; one still alive is
            // reused, and the image, label and action passed this time are then ignored.
            QPointer<ButtonBarButton> &button = m_barButtons[QLatin1String(field)];
            if (!button) {
                button = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QLatin1String(image)), label,
                    QString(), this, std::move(action));
                button->setObjectName(QLatin1String(field));
            }
            bar->addView(button, true, position);
        };
        const auto text = [](const char *key) {
            return L(EditMediaPaneKeys::TextTable, key);
        };
        add("magnifyPlusButton", "LoupePlus", text("_MagnifyPlusButton"), ButtonBar::PositionCenter,
            onPicture(&EditPictureMediaSheetPane_PictureSubView::magnifyPlus));
        add("magnifyMinusButton", "LoupeMinus", text("_MagnifyMinusButton"), ButtonBar::PositionCenter,
            onPicture(&EditPictureMediaSheetPane_PictureSubView::magnifyMinus));
        add("sizeToFitButton", "SizeToFitButton", text("_SizeToFitButton"), ButtonBar::PositionCenter,
            onPicture(&EditPictureMediaSheetPane_PictureSubView::scaleToFit));
        // Deleting and editing are left out for a read-only database; zooming, saving a copy and
        // previewing stay, as they change nothing in it.
        if (writable)
            add("deleteButton", "TrashCanButton", text("_DeleteButton"), ButtonBar::PositionCenter,
                [self](QWidget *) {
                    if (EditPictureMediaSheetPane_PictureSubView *view =
                            self ? self->pictureSubView() : nullptr)
                        view->deletePicture();
                });
        add("openInPreviewButton", "OpenInPreview", text("_OpenInPreviewButton"), ButtonBar::PositionLeft,
            [self](QWidget *) {
                if (EditPictureMediaSheetPane_PictureSubView *view = self ? self->pictureSubView() : nullptr)
                    view->openInPreview();
            });
        // The one map rule: no button while the maps or their popover are missing.
        if (picture->hasCoordinateFromExif() && MapKitWidgetKeys::isMapWidgetAvailable())
            add("showMapWidgetButton", "OpenMapWidget", L("EditPersonSheetPane", "_OpenMapWidget"),
                ButtonBar::PositionCenter, [self](QWidget *sender) {
                    // The pressed button is passed along because the popover is attached to it.
                    if (self)
                        self->openMapWidget(sender);
                });
        add("saveAsFileButton", "SaveAsFileButton", text("_SaveAsFileButton"), ButtonBar::PositionLeft,
            [self](QWidget *) {
                if (EditPictureMediaSheetPane_PictureSubView *view = self ? self->pictureSubView() : nullptr)
                    view->saveAsFile();
            });
        if (writable)
            add("editPictureButton", "EditObjectButton", text("_EditPictureButton"), ButtonBar::PositionRight,
                [self](QWidget *) {
                    if (EditPictureMediaSheetPane_PictureSubView *view =
                            self ? self->pictureSubView() : nullptr)
                        view->editPicture();
                });
    }
    // Runs in every case, also without a picture, and after the picture's own buttons have been
    // added.
    BaseEditMediaSheetPane::populateBottomButtonBar(bar);
}

QObject *EditPictureMediaSheetPane::touchBar() const
{
    // Made again when the database's read-only state changed since.
    if (m_touchBar && m_touchBarReadOnly == isInReadOnlyMode())
        return m_touchBar;
    // Reached with no bar yet, where deleting null does nothing, or with one made for the other
    // read-only state.
    delete m_touchBar;
    m_touchBarReadOnly = isInReadOnlyMode();
    auto *bar = new TouchBar(const_cast<EditPictureMediaSheetPane *>(this));
    // Both identifiers are named even when read-only; the items themselves are added only below,
    // when writing is allowed.
    bar->setDefaultItemIdentifiers({QLatin1String(touchBarEditItem), QLatin1String(touchBarDeleteItem)});
    // A read-only database offers nothing to press.
    if (!isInReadOnlyMode()) {
        QPointer<EditPictureMediaSheetPane> self(const_cast<EditPictureMediaSheetPane *>(this));
        bar->addItem(TouchBar::buttonItem(QLatin1String(touchBarEditItem),
            L(EditMediaPaneKeys::TextTable, "_EditPictureButton"), QColor(), [self] {
                if (EditPictureMediaSheetPane_PictureSubView *view = self ? self->pictureSubView() : nullptr)
                    view->editPicture();
            }));
        bar->addItem(TouchBar::buttonItem(QLatin1String(touchBarDeleteItem),
            L(EditMediaPaneKeys::TextTable, "_DeleteButton"),
            CommonColorsHelper::deleteTouchBarButtonBezelColor(), [self] {
                if (EditPictureMediaSheetPane_PictureSubView *view = self ? self->pictureSubView() : nullptr)
                    view->deletePicture();
            }));
    }
    m_touchBar = bar;
    return bar;
}

// Opens the map popover for this one picture, with the pane as its delegate and sender as the view
// it is attached to.
void EditPictureMediaSheetPane::openMapWidget(QWidget *sender)
{
    auto *picture = dynamic_cast<MediaPicture *>(mediaObject());
    if (!picture)
        return;
    // An already open popover is closed before the new one is made, so the two do not stand on top
    // of each other.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // Made by class name through the registry, so this code needs no definition of the concrete
    // map widget. Null means none could be made, and nothing is shown.
    BaseFloatingWidget *widget = ClassRegistry::create<BaseFloatingWidget, QList<ManagedObject *>,
        ManagedObjectContext *, MapKitWidgetDelegate *>(QString::fromLatin1(MapKitWidgetKeys::ClassName),
        QList<ManagedObject *> {picture}, picture->managedObjectContext(),
        static_cast<MapKitWidgetDelegate *>(this));
    if (!widget)
        return;
    // The open widget keeps itself and goes once closed.
    widget->showAttachedToView(sender, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void EditPictureMediaSheetPane::teardown()
{
    BaseEditMediaSheetPane::teardown();
    // Buttons that stand in a bar are the bar's; those never added are ours.
    for (const QPointer<ButtonBarButton> &button : std::as_const(m_barButtons)) {
        // The parent is looked at after the base class's teardown. A button already destroyed
        // reads as null through its QPointer and is skipped.
        if (button && !button->parentWidget())
            delete button;
    }
    m_barButtons.clear();
    delete m_touchBar;
}
