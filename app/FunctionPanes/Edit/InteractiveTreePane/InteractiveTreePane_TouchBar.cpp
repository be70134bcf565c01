// The interactive tree's Touch Bar: the actions the tree offers for the selected item (with their
// sub-actions in scrubbers), the zoom slider beside the bottom bar's, or the first person's button.

#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"

namespace {
constexpr char zoomSliderIdentifier[] = "zoomSlider";
constexpr char addFirstPersonButtonIdentifier[] = "addFirstPersonButton";
// The text after "###" is the identifier of the action whose sub-actions the scrubber shows.
// touchBarMakeItemForIdentifier splits the two again, so both places must agree on this form.
constexpr char scrubberPrefix[] = "scrubber###";
// The delayed rebuild is scheduled and cancelled under this one name; with two different names
// teardownTouchBar would miss a pending update.
constexpr char delayedUpdateName[] = "delayedUpdateTouchBar";

// Answers the first match, or null. The pointer leads into the given list, so it must not be kept
// longer than that list.
const InteractiveTreeViewInfoAction *findAction(
    const QList<InteractiveTreeViewInfoAction> &actions, const QString &identifier)
{
    for (const InteractiveTreeViewInfoAction &action : actions)
        if (action.identifier() == identifier)
            return &action;
    return nullptr;
}
} // namespace

// Builds the bar on the first request and keeps it. A change of selection shows only after
// delayedUpdateTouchBar has dropped the kept bar and this is asked again.
QObject *InteractiveTreePane::touchBar() const
{
    if (!m_touchBar) {
        auto *self = const_cast<InteractiveTreePane *>(this);
        m_touchBar = self->rootTouchBarForActions(m_currentInfoForTouchBar
                ? m_currentInfoForTouchBar->availableActions()
                : QList<InteractiveTreeViewInfoAction>());
    }
    return m_touchBar;
}

// The given actions decide only which identifiers the bar lists and in what order. The items
// themselves are looked up again in m_currentInfoForTouchBar, so an action that is not offered
// there gets no item.
TouchBar *InteractiveTreePane::rootTouchBarForActions(const QList<InteractiveTreeViewInfoAction> &actions)
{
    auto *bar = new TouchBar(this);
    InteractiveTreeView *tree = interactiveTreeView();
    ManagedObjectContext *context = managedObjectContext();
    QStringList identifiers;
    if (!tree || !tree->rootObjectInfo()) {
        // Without a root the bar has content only while the database holds no person and may be
        // edited; otherwise it stays empty, without even the zoom slider.
        if (context && context->personCountInContext() == 0 && !isInReadOnlyMode()) {
            identifiers << QString::fromLatin1(addFirstPersonButtonIdentifier)
                        << QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier);
            bar->setPrincipalItemIdentifier(identifiers.first());
        }
    } else if (!actions.isEmpty()) {
        // An item is found by its identifier, so an action without one cannot be shown.
        for (const InteractiveTreeViewInfoAction &action : actions)
            if (!action.identifier().isEmpty())
                identifiers << action.identifier();
        identifiers << QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier);
    } else {
        identifiers << QString::fromLatin1(zoomSliderIdentifier)
                    << QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier);
    }
    bar->setDefaultItemIdentifiers(identifiers);
    // The result is ignored on purpose: the proxy identifier names no action of the tree, and for
    // it no item is made here.
    for (const QString &identifier : std::as_const(identifiers))
        touchBarMakeItemForIdentifier(bar, identifier);
    return bar;
}

TouchBar *InteractiveTreePane::touchBarWithScrubberForSubActions(const InteractiveTreeViewInfoAction &action)
{
    auto *bar = new TouchBar;
    const QString identifier = QString::fromLatin1(scrubberPrefix) + action.identifier();
    bar->setDefaultItemIdentifiers({identifier});
    touchBarMakeItemForIdentifier(bar, identifier);
    return bar;
}

// Flattens the tree of actions depth first, each parent before its children: A with A1 and A2,
// followed by B, gives A, A1, A2, B.
QList<InteractiveTreeViewInfoAction> InteractiveTreePane::collectActionsAndSubActionsFromActions(
    const QList<InteractiveTreeViewInfoAction> &actions)
{
    QList<InteractiveTreeViewInfoAction> collected;
    for (const InteractiveTreeViewInfoAction &action : actions) {
        collected.append(action);
        collected += collectActionsAndSubActionsFromActions(action.subActions());
    }
    return collected;
}

// Adds the item for the identifier to the bar and answers whether it did. The fixed identifiers
// and the scrubber prefix are tested before the actions, so an action must not use one of them as
// its own identifier.
bool InteractiveTreePane::touchBarMakeItemForIdentifier(TouchBar *bar, const QString &identifier)
{
    if (!bar)
        return false;
    // The callbacks below are kept by the bar's items and may run later, so they check that the
    // pane still exists.
    QPointer<InteractiveTreePane> self(this);
    if (identifier == QLatin1String(zoomSliderIdentifier)) {
        NSBeginEndSlider *bottom = zoomSlider();
        // Range and value are taken from the bottom bar's slider when the item is made; without
        // that slider the range is 0 to 1 at 0.
        TouchBar::Item slider = TouchBar::sliderItem(identifier, QString(), bottom ? bottom->minimum() : 0,
            bottom ? bottom->maximum() : 1, bottom ? bottom->value() : 0, [self](double value) {
                if (self)
                    self->zoomSliderForTouchBarChanged(value);
            });
        slider.minimumValueAccessory = TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ZoomSmallerIcon")), true);
        slider.maximumValueAccessory = TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ZoomLargerIcon")), true);
        bar->addItem(slider);
        return true;
    }
    if (identifier == QLatin1String(addFirstPersonButtonIdentifier)) {
        bar->addItem(TouchBar::buttonItem(identifier,
            L("CoreInteractiveTreeView",
                "_InteractiveTreeView3DViewer_CreateFirstPersonOverlayView_CreateFirstPersonButton"),
            CommonColorsHelper::addTouchBarButtonBezelColor(), [self] {
                if (self)
                    self->createFirstPersonFromTouchBar();
            }));
        return true;
    }
    // The search covers sub-actions of every depth. The list is local, and what findAction answers
    // points into it.
    const QList<InteractiveTreeViewInfoAction> collected = collectActionsAndSubActionsFromActions(
        m_currentInfoForTouchBar ? m_currentInfoForTouchBar->availableActions()
                                 : QList<InteractiveTreeViewInfoAction>());
    if (identifier.startsWith(QLatin1String("scrubber"))) {
        const qsizetype at = identifier.indexOf(QLatin1String("###"));
        // For "scrubber###delete" the separator is at 8, so the action identifier starts at 11 and
        // is "delete".
        const QString actionIdentifier = at >= 0 ? identifier.mid(at + 3) : QString();
        auto scrubber = std::make_shared<TouchBarButtonScrubber>(identifier);
        // An action that is no longer offered gives an empty scrubber.
        if (const InteractiveTreeViewInfoAction *found = findAction(collected, actionIdentifier)) {
            for (const InteractiveTreeViewInfoAction &sub :
                collectActionsAndSubActionsFromActions(found->subActions())) {
                // Only the entry itself is skipped. The list is already flat, so the children of a
                // hidden action still get their buttons.
                if (sub.hideInfoActionInOverlayMenu() || sub.isSeparator())
                    continue;
                // The button holds its own copy of the sub-action, because the list being walked
                // ends with the loop.
                scrubber->addButtonWithTitle(
                    sub.title(), QImage(), QColor(), sub.target() ? sub.target() : this, sub.identifier(),
                    [sub](const TouchBarButtonScrubber::Entry &) { sub.perform(); }, sub.userInfo());
            }
        }
        bar->addItem(TouchBar::scrubberItem(identifier, scrubber));
        return true;
    }
    const InteractiveTreeViewInfoAction *found = findAction(collected, identifier);
    if (!found)
        return false;
    // An action with sub-actions opens a popover instead of being performed. Its scrubber shows
    // all deeper levels in one row, so popovers do not nest.
    if (!found->subActions().isEmpty()) {
        const QColor bezel = identifier == QLatin1String("addRelative")
            ? CommonColorsHelper::addTouchBarButtonBezelColor()
            : QColor();
        bar->addItem(TouchBar::popoverItem(
            identifier, found->title(), bezel, touchBarWithScrubberForSubActions(*found)));
        return true;
    }
    // Copied for the callback, since found points into a list that is gone when the button is
    // pressed.
    const InteractiveTreeViewInfoAction action = *found;
    TouchBar::Item item = TouchBar::buttonItem(identifier, action.title(),
        identifier == QLatin1String("delete") ? CommonColorsHelper::deleteTouchBarButtonBezelColor()
                                              : QColor(),
        [action] { action.perform(); });
    if (identifier == QLatin1String("setAsRoot"))
        item.visibilityPriority = -1000;
    bar->addItem(item);
    return true;
}

void InteractiveTreePane::updateTouchBarForChangedSelection()
{
    InteractiveTreeView *tree = interactiveTreeView();
    const QList<InteractiveTreeViewBaseInfo *> infos =
        tree ? tree->selectedInfos() : QList<InteractiveTreeViewBaseInfo *>();
    // With several items selected only the first one's actions are offered. With none the pointer
    // is null, which leads to the zoom slider if the tree has a root.
    m_currentInfoForTouchBar = infos.isEmpty() ? nullptr : infos.first();
    updateTouchBar();
}

void InteractiveTreePane::updateTouchBar()
{
    QPointer<InteractiveTreePane> self(this);
    Deferred::call(this, QString::fromLatin1(delayedUpdateName), touchBarUpdateDelay, [self] {
        if (self)
            self->delayedUpdateTouchBar();
    });
}

void InteractiveTreePane::delayedUpdateTouchBar()
{
    // Deleted later rather than at once, as the update may come while one of the bar's own items
    // is still handling an event.
    if (m_touchBar)
        m_touchBar->deleteLater();
    // Must be cleared before the signal, so that a listener calling touchBar() gets a newly built
    // bar.
    m_touchBar = nullptr;
    emit touchBarDidChange();
}

// The position is rounded, not cut off, to the whole steps of the bottom slider: 2.6 becomes 3.
void InteractiveTreePane::zoomSliderForTouchBarChanged(double value)
{
    // The bottom bar's slider moves with it, and the zoom with that.
    if (NSBeginEndSlider *bottom = zoomSlider())
        bottom->setValue(int(std::round(value)));
}

void InteractiveTreePane::createFirstPersonFromTouchBar()
{
    ManagedObjectContext *context = managedObjectContext();
    InteractiveTreeView *tree = interactiveTreeView();
    // Checked again on pressing, because a person may have been added since the button was made.
    if (!context || !tree || context->personCountInContext() != 0)
        return;
    tree->createFirstPerson();
}

void InteractiveTreePane::teardownTouchBar()
{
    // Cancelled first, so that no late update announces a changed bar for a pane that is being
    // torn down.
    Deferred::cancel(this, QString::fromLatin1(delayedUpdateName));
    m_currentInfoForTouchBar = nullptr;
    delete m_touchBar;
}
