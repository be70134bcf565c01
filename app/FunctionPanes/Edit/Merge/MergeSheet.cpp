/*
 * Runs the merge wizard's window: it creates the merge controller when the sheet appears and turns
 * the controller's requests into pages, moved in and out of a host widget, with their buttons lent
 * to a bar below. Page changes go through replaceCurrentContentViewWithContentView(), which waits
 * in a nested event loop while pages move; most requests arriving then are queued and run
 * afterwards. Because that loop can run other code, the sheet and its pages are held by guarded
 * pointers. Ending the wizard detaches the controller's delegate first, so that no request reaches
 * a closing sheet.
 */
#include "app/FunctionPanes/Edit/Merge/MergeSheet.h"

#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/Merge/MergeContentView.h"
#include "app/FunctionPanes/Edit/Merge/MergeFailedView.h"
#include "app/FunctionPanes/Edit/Merge/MergeFinishedView.h"
#include "app/FunctionPanes/Edit/Merge/MergeImportGedcomProgressView.h"
#include "app/FunctionPanes/Edit/Merge/MergeProgressView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectFileURLView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectGedcomMediaFolderURLView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectMergeModeView.h"

#include "KinweaveCore/CloudKit/ConflictResolutionController.h"
#include "KinweaveCore/Merge/MergeController.h"
#include "KinweaveCore/Merge/MergeLogging.h"
#include "KinweaveCore/Merge/MergeUserQuery.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

KW_REGISTER_CLASS(MergeSheet, BaseSheet, ManagedObjectContext *)

// The bar under the pages: the page's buttons from the left and from the right edge, 8 apart,
// centred in its height, kept in place as the sheet is resized.
class MergeSheetBottomBar : public QWidget
{
public:
    using QWidget::QWidget;
    // Both lists run from their own edge inwards, so the first entry of each is the outermost
    // button. The pointers are guarded because buttons can be deleted while they are still listed.
    QList<QPointer<QAbstractButton>> left;
    QList<QPointer<QAbstractButton>> right;

    // With a bar 1024 wide and buttons of 100 and 80 in each list, the left ones start at 15 and
    // 123, and the right ones at 909 and 821. Deleted buttons are skipped and leave no gap.
    void layoutButtons()
    {
        constexpr int margin = 15;
        constexpr int spacing = 8;
        int x = margin;
        for (QAbstractButton *button : std::as_const(left)) {
            if (!button)
                continue;
            const QSize size = button->size();
            // Rounding goes down for negative values too: a button 25 high in a bar of 44 sits at
            // 9, one of 47 at -2, where integer division would give -1.
            button->move(x, int(std::floor(float(height() - size.height()) / 2.0f)));
            x += size.width() + spacing;
        }
        x = width() - margin;
        for (QAbstractButton *button : std::as_const(right)) {
            if (!button)
                continue;
            const QSize size = button->size();
            x -= size.width();
            button->move(x, int(std::floor(float(height() - size.height()) / 2.0f)));
            x -= spacing;
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        layoutButtons();
    }
};

namespace {
constexpr char table[] = "CoreMerge";

// The host of the pages keeps the page on screen as large as itself.
class MergeSheetHost : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Looks at direct children only, so widgets nested inside a page stay under that page's
        // own layout.
        for (QWidget *page : findChildren<MergeContentView *>(Qt::FindDirectChildrenOnly))
            page->setGeometry(rect());
    }
};
} // namespace

MergeSheet::MergeSheet(ManagedObjectContext *context, QObject *parent)
    : BaseSheet(parent)
    , m_context(context)
{
    init();
}

MergeSheet::~MergeSheet()
{
    // teardown() may already have run; the guarded pointers are null by then and the second call
    // finds nothing to delete.
    teardown();
}

QString MergeSheet::titleForHeader() const
{
    return L(table, "_Merge_SheetTitle");
}

QWidget *MergeSheet::manuallyCreateContentView()
{
    auto *host = new MergeSheetHost;
    host->setObjectName(QStringLiteral("contentView"));
    host->resize(1024, 556);
    m_host = host;
    auto *bar = new MergeSheetBottomBar;
    bar->setObjectName(QStringLiteral("bottomBarContentView"));
    bar->resize(1024, 44);
    m_bottomBar = bar;
    setBottomBarContentView(bar);
    return host;
}

void MergeSheet::sheetDidAppear()
{
    // The controller doubles as the mark that the merge has begun, so a sheet that appears again
    // doesn't start a second one.
    if (m_mergeController)
        return;
    m_mergeController = new MergeController(this);
    // The context and the delegate have to be in place before beginMerge(), since the first
    // request can come from within that call.
    m_mergeController->setPrimaryContext(m_context);
    m_mergeController->setDelegate(this);
    m_mergeController->beginMerge();
}

void MergeSheet::cancelMerge()
{
    // Only passes the wish on. The page and the sheet stay until the controller answers through
    // the delegate methods for cancelling.
    if (m_mergeController)
        m_mergeController->cancelMerge();
}

QRect MergeSheet::hostBounds() const
{
    return m_host ? m_host->rect() : QRect();
}

// The class has to match exactly: the media-folder page derives from the file page but doesn't
// count as one, so a request for the file page still replaces it. The factory runs only when a
// page is needed, so a repeated request builds nothing.
void MergeSheet::presentContentViewWithClass(const QMetaObject *viewClass,
    const std::function<MergeContentView *(const QRect &)> &factory, int animation)
{
    // The same page asked again (a repeated request) stays as it is, buttons and all.
    if (m_currentContentView && m_currentContentView->metaObject() == viewClass)
        return;
    replaceCurrentContentViewWithContentView(factory(hostBounds()), animation);
}

// Takes the old page out and puts the new one in, then settles the buttons, discards the old page
// and runs the requests that waited. With an animation it returns only after the move, so callers
// must expect other events to have been handled in between. A null view leaves the host without a
// page.
void MergeSheet::replaceCurrentContentViewWithContentView(MergeContentView *view, int animation)
{
    // Without animation the group below stays empty, and so the nested loop is skipped as well.
    if (!GUIAnimations::animateGUIElements())
        animation = NoAnimation;
    QPointer<MergeContentView> old = m_currentContentView;
    if (old)
        old->willBeRemoved();
    // Both pages move in one parallel group, so a single finished signal marks the end for the
    // two.
    auto *group = new QParallelAnimationGroup;
    const QRect bounds = hostBounds();
    // Sliding left with a host 1024 wide takes the old page from x 0 to -1024 while the new one
    // comes from 1024 to 0; sliding right mirrors this.
    auto slide = [group](QWidget *widget, const QRect &from, const QRect &to) {
        auto *move = new QPropertyAnimation(widget, "geometry", group);
        move->setStartValue(from);
        move->setEndValue(to);
        move->setDuration(transitionMilliseconds);
        move->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(move);
    };
    // The widget takes ownership of its effect, so the old page's effect goes with the page, while
    // the new page's is removed after the move.
    auto fade = [group](QWidget *widget, double from, double to) {
        auto *effect = new QGraphicsOpacityEffect(widget);
        effect->setOpacity(from);
        widget->setGraphicsEffect(effect);
        auto *change = new QPropertyAnimation(effect, "opacity", group);
        change->setStartValue(from);
        change->setEndValue(to);
        change->setDuration(transitionMilliseconds);
        change->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(change);
    };
    if (old) {
        const QRect frame = old->geometry();
        if (animation == Fade)
            fade(old, 1, 0);
        else if (animation == SlideLeft)
            slide(old, frame, frame.translated(-frame.width(), 0));
        else if (animation == SlideRight)
            slide(old, frame, frame.translated(frame.width(), 0));
    }
    if (view) {
        view->setParent(m_host);
        view->setGeometry(bounds);
        if (animation == Fade)
            fade(view, 0, 1);
        else if (animation == SlideLeft)
            slide(view, bounds.translated(bounds.width(), 0), bounds);
        else if (animation == SlideRight)
            slide(view, bounds.translated(-bounds.width(), 0), bounds);
        // Needed even for a page that was visible before, because setParent() hides a widget.
        view->show();
        view->raise();
        view->wasAdded();
    }
    // The move blocks the wizard for its length, in a loop of its own that takes no clicks; requests
    // arriving meanwhile wait for its end. Nothing to move costs no time.
    if (group->animationCount() > 0) {
        // The sheet can be deleted while the loop runs. In that case no member may be touched
        // afterwards, not even to reset the flag.
        const QPointer<MergeSheet> self(this);
        m_moving = true;
        QEventLoop loop;
        QObject::connect(group, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
        group->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!self)
            return;
        m_moving = false;
    }
    delete group;
    // Clearing the effect also deletes it; otherwise the page would go on being drawn through it
    // after the fade.
    if (view)
        view->setGraphicsEffect(nullptr);
    // Up to here the old page counted as the current one. The order below matters: the bar lets go
    // of the old buttons before discardPage() schedules them for deletion.
    m_currentContentView = view;
    updateBottomButtons();
    if (old && old != view)
        discardPage(old);
    // Comes last because a waiting request may replace the page again, which needs this change to
    // be complete.
    runDeferred();
}

// Collects the current page's buttons, hides those the bar showed before and no longer needs, adds
// a fresh Cancel if the page wants one, and lays out the result. With no current page the bar ends
// up empty.
void MergeSheet::updateBottomButtons()
{
    if (!m_bottomBar)
        return;
    QList<QPointer<QAbstractButton>> left, right;
    if (m_currentContentView) {
        for (QAbstractButton *button : m_currentContentView->leftAlignedBottomButtons())
            left.append(button);
        for (QAbstractButton *button : m_currentContentView->rightAlignedBottomButtons())
            right.append(button);
    }
    // The page keeps its buttons: the bar only borrows them while the page is on screen.
    for (QAbstractButton *button : std::as_const(m_leftAlignedBottomButtons)) {
        if (button && !left.contains(button))
            button->hide();
    }
    for (QAbstractButton *button : std::as_const(m_rightAlignedBottomButtons)) {
        if (button && !right.contains(button) && button != m_cancelButton)
            button->hide();
    }
    // Cancel belongs to the sheet and is made anew for each update. The old one is deleted later
    // and not at once, because this can run inside its own click.
    if (m_cancelButton) {
        m_cancelButton->hide();
        m_cancelButton->deleteLater();
    }
    if (m_currentContentView && m_currentContentView->shouldAddCancelButton()) {
        QPushButton *cancel = MergeContentView::bottomButtonWithTitle(
            L("CoreCommon", "_Common_CancelButton"), [this]() { cancelMerge(); }, m_bottomBar);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        m_cancelButton = cancel;
        // Appended last, and the right list is laid out from the edge inwards, so Cancel stands to
        // the left of the page's own right-hand buttons.
        right.append(cancel);
    }
    // Moving a button into the bar hides it, so each one has to be shown after setParent().
    for (QAbstractButton *button : std::as_const(left)) {
        button->setParent(m_bottomBar);
        button->show();
    }
    for (QAbstractButton *button : std::as_const(right)) {
        button->setParent(m_bottomBar);
        button->show();
    }
    m_leftAlignedBottomButtons = left;
    m_rightAlignedBottomButtons = right;
    m_bottomBar->left = left;
    m_bottomBar->right = right;
    // Called directly because the bar's size hasn't changed, so no resize event would place the
    // new buttons.
    m_bottomBar->layoutButtons();
}

// Leaves out buttons deleted since the last update. The plain pointers returned are good only
// until the page changes.
QList<QAbstractButton *> MergeSheet::rightAlignedBottomButtons() const
{
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *button : m_rightAlignedBottomButtons) {
        if (button)
            buttons.append(button);
    }
    return buttons;
}

QList<QAbstractButton *> MergeSheet::leftAlignedBottomButtons() const
{
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *button : m_leftAlignedBottomButtons) {
        if (button)
            buttons.append(button);
    }
    return buttons;
}

void MergeSheet::removeCurrentContentView()
{
    QPointer<MergeContentView> view = m_currentContentView;
    // Cleared before the update, so that the bar sees no page and gives up the old buttons and
    // Cancel. The page vanishes without a move.
    m_currentContentView = nullptr;
    updateBottomButtons();
    if (view)
        discardPage(view);
}

void MergeSheet::discardPage(MergeContentView *page)
{
    // The page's buttons lived in the bar while it was on screen; they go with it.
    QList<QAbstractButton *> buttons = page->leftAlignedBottomButtons() + page->rightAlignedBottomButtons();
    // The buttons were collected above, before teardown() can change what the page reports.
    page->teardown();
    page->hide();
    // Deletion waits for the event loop, since the call that led here may have started in this
    // page or one of its buttons.
    page->deleteLater();
    for (QAbstractButton *button : std::as_const(buttons)) {
        if (button) {
            button->hide();
            // Buttons that were shown have the bar as their parent, so deleting the page alone
            // would leave them behind.
            button->deleteLater();
        }
    }
}

// Deletes at once, unlike discardPage(), as the sheet itself may be going away. The order is
// waiting requests, controller, buttons, page; the guarded pointers become null as their objects
// go, which makes a second call harmless.
void MergeSheet::teardown()
{
    m_deferred.clear();
    if (m_mergeController) {
        // Detached first, so that the controller can't call back into the sheet while it is taken
        // down.
        m_mergeController->setDelegate(nullptr);
        m_mergeController->teardown();
        delete m_mergeController;
    }
    if (m_currentContentView) {
        // The buttons are asked for while the page still exists, and deleted separately because
        // the bar may be their parent.
        for (QAbstractButton *button : m_currentContentView->leftAlignedBottomButtons()
                + m_currentContentView->rightAlignedBottomButtons())
            delete button;
        m_currentContentView->teardown();
        delete m_currentContentView;
    }
    if (m_cancelButton)
        delete m_cancelButton;
    m_leftAlignedBottomButtons.clear();
    m_rightAlignedBottomButtons.clear();
}

// Returns true when the request was queued, and the caller must then return without doing
// anything. The queued functions hold plain pointers, which is why teardown() empties the queue
// before it deletes the controller.
bool MergeSheet::deferWhileMoving(std::function<void()> request)
{
    if (!m_moving)
        return false;
    m_deferred.push_back(std::move(request));
    return true;
}

void MergeSheet::runDeferred()
{
    const QPointer<MergeSheet> self(this);
    // A request can delete the sheet or empty the queue, so everything is checked again before
    // each one. If A and B wait and A moves a page, the end of that move runs B from a nested
    // call, and this loop then finds nothing left.
    while (self && !m_moving && !m_deferred.empty()) {
        // Taken out of the queue before it runs, because the request may itself add to the queue
        // or clear it.
        std::function<void()> request = std::move(m_deferred.front());
        m_deferred.erase(m_deferred.begin());
        request();
    }
}

void MergeSheet::closeWizard()
{
    // The controller lives on until teardown(), but from here on it has no delegate to send
    // requests to.
    if (m_mergeController)
        m_mergeController->setDelegate(nullptr);
    m_deferred.clear();
    close();
}

// MARK: the controller's requests

CoreDataPackageController *MergeSheet::currentCoreDataPackageController()
{
    return m_context ? m_context->coreDataPackageController() : nullptr;
}

void MergeSheet::askDelegateForMergeModeForMergeController(MergeController *controller)
{
    if (deferWhileMoving([this, controller]() { askDelegateForMergeModeForMergeController(controller); }))
        return;
    presentContentViewWithClass(
        &MergeSelectMergeModeView::staticMetaObject,
        [controller](const QRect &frame) { return new MergeSelectMergeModeView(frame, controller); },
        NoAnimation);
}

void MergeSheet::askDelegateForFileURLForMergeMode(int mode, MergeController *controller)
{
    if (deferWhileMoving([this, mode, controller]() { askDelegateForFileURLForMergeMode(mode, controller); }))
        return;
    presentContentViewWithClass(
        &MergeSelectFileURLView::staticMetaObject,
        [controller](const QRect &frame) { return new MergeSelectFileURLView(frame, controller); },
        SlideLeft);
}

void MergeSheet::askDelegateForGedcomMediaFolderURLForMergeController(
    MergeController *controller, MergeControllerDatabase *database)
{
    // The lambda calls this same method again once the move is over; by then m_moving is false and
    // the request goes through.
    if (deferWhileMoving([this, controller, database]() {
            askDelegateForGedcomMediaFolderURLForMergeController(controller, database);
        }))
        return;
    // Always a new page, even if a folder page is on screen: a page answers with the database it
    // was made for, so keeping the old one would pair the folder with the wrong database.
    replaceCurrentContentViewWithContentView(
        new MergeSelectGedcomMediaFolderURLView(hostBounds(), controller, database), SlideLeft);
}

// The caller needs the page as its return value, so this request isn't queued like the others. It
// returns after the slide, and gives null if the page was deleted meanwhile.
ProgressWindowProtocol *MergeSheet::showAndReturnProgressForGedcomImportForMergeController(
    MergeController *controller)
{
    auto *view = new MergeImportGedcomProgressView(hostBounds(), controller);
    const QPointer<MergeImportGedcomProgressView> guard(view);
    replaceCurrentContentViewWithContentView(view, SlideLeft);
    return guard.data();
}

void MergeSheet::mergeControllerStartedMerging(MergeController *controller)
{
    if (deferWhileMoving([this, controller]() { mergeControllerStartedMerging(controller); }))
        return;
    presentContentViewWithClass(
        &MergeProgressView::staticMetaObject,
        [controller](const QRect &frame) { return new MergeProgressView(frame, controller); }, SlideLeft);
}

void MergeSheet::mergeControllerWillCancelMerging(MergeController *)
{
    // Requests still waiting are dropped, so none of them can bring up a page after this one is
    // removed. The sheet stays open until mergeControllerCanceledMerging().
    m_deferred.clear();
    removeCurrentContentView();
}

void MergeSheet::mergeControllerCanceledMerging(MergeController *)
{
    closeWizard();
}

void MergeSheet::mergeControllerFailedMerging(MergeController *controller, const Message &error)
{
    // The error is captured by value, since the caller's object may be gone when the queued
    // request runs.
    if (deferWhileMoving([this, controller, error]() { mergeControllerFailedMerging(controller, error); }))
        return;
    replaceCurrentContentViewWithContentView(new MergeFailedView(hostBounds(), controller, error), SlideLeft);
}

void MergeSheet::mergeControllerFinishedMerging(MergeController *controller)
{
    if (deferWhileMoving([this, controller]() { mergeControllerFinishedMerging(controller); }))
        return;
    replaceCurrentContentViewWithContentView(new MergeFinishedView(hostBounds(), controller), SlideLeft);
}

void MergeSheet::mergeControllerDidMerge(MergeController *controller, int merged, int total,
    const QString &primaryObjectID, const QString &secondaryObjectID, bool wasAdded)
{
    auto *progress = qobject_cast<MergeProgressView *>(m_currentContentView.data());
    // A report that comes during a move or without a progress page is dropped, not queued; the
    // next one carries its own counts, so the display catches up.
    if (!progress || m_moving || !controller)
        return;
    // 50 of 200 gives 0.25; a total of zero gives 0 and avoids the division.
    progress->setProgress(total > 0 ? double(merged) / double(total) : 0);
    // The secondary ID stands for the incoming object and the primary ID for the existing one;
    // each has its own lookup, so they can't be swapped.
    ManagedObject *incoming =
        controller->managedObjectInMainContextForManagedObjectInSecondaryDatabaseID(secondaryObjectID);
    ManagedObject *existing =
        controller->managedObjectInMainContextForManagedObjectInPrimaryDatabaseID(primaryObjectID);
    const QString typeName = incoming ? incoming->entityName() : QString();
    const QString incomingText = controller->objectDescriptionForManagedObject(incoming);
    const QString existingText = controller->objectDescriptionForManagedObject(existing);
    progress->setMergeStatus(wasAdded
            ? LF(table, "_Merge_ProgressView_Merged_Added_Object", incomingText)
            : LF(table, "_Merge_ProgressView_Merged_Object_With_Object", incomingText, existingText));
    progress->setMergeProgress(LF(table,
        "_Merge_ProgressView_Merged_ObjectCount_Of_TotalObjectCount_ObjectType", merged, total, typeName));
}

void MergeSheet::mergeControllerRequestsClose(MergeController *)
{
    // Detached before the page is removed, so that taking the page down can't lead to another
    // request.
    if (m_mergeController)
        m_mergeController->setDelegate(nullptr);
    removeCurrentContentView();
    closeWizard();
}

// Picks a page by the kind of question: matching questions only for the three entities listed,
// correct-object questions for any entity. Whatever ends without a page gets the default answer,
// so each non-null question is either shown or answered.
void MergeSheet::presentUserQuery(MergeUserQuery *query, MergeController *controller)
{
    if (deferWhileMoving([this, query, controller]() { presentUserQuery(query, controller); }))
        return;
    if (!query)
        return;
    const QString entity = query->entityName();
    MergeContentView *view = nullptr;
    if (dynamic_cast<MergeMatchingObjectUserQuery *>(query)) {
        const bool known = entity == QLatin1String("Person") || entity == QLatin1String("Family")
            || entity == QLatin1String("Source");
        const QString name = QLatin1String(matchingQueryViewClassName);
        // When the page on screen already asks about the same entity and accepts the new question,
        // it is reused without a slide. If setUserQuery() returns false, a new page is made below.
        if (known && m_currentContentView && m_currentContentView->userQuery()
            && m_currentContentView->userQuery()->entityName() == entity
            && m_currentContentView->setUserQuery(query))
            return;
        if (known
            && ClassRegistry::canCreate<MergeContentView, QRect, MergeController *, MergeUserQuery *>(name))
            view = ClassRegistry::create<MergeContentView, QRect, MergeController *, MergeUserQuery *>(
                name, hostBounds(), controller, query);
    } else if (dynamic_cast<MergeSelectCorrectObjectUserQuery *>(query)) {
        const QString name = QLatin1String(selectCorrectObjectViewClassName);
        // The size given here is only a start: the page gets the host's bounds when it is put on
        // screen.
        if (ClassRegistry::canCreate<MergeContentView, QRect, MergeController *, MergeUserQuery *>(name))
            view = ClassRegistry::create<MergeContentView, QRect, MergeController *, MergeUserQuery *>(
                name, QRect(0, 0, 100, 100), controller, query);
    }
    if (!view) {
        // No page for the question: it takes its default answer rather than leaving the wizard stuck.
        qCInfo(lcMerge).noquote() << "No page for a question about" << entity
                                  << "- answered with its default";
        query->answerWithoutAsking();
        return;
    }
    replaceCurrentContentViewWithContentView(view, SlideLeft);
}

void MergeSheet::presentConflict(ConflictResolutionControllerConflict *conflict, MergeController *controller)
{
    if (deferWhileMoving([this, conflict, controller]() { presentConflict(conflict, controller); }))
        return;
    if (!conflict)
        return;
    const QString name = QLatin1String(conflictViewClassName);
    // The types and their order select the constructor: here the conflict comes before the
    // controller, unlike the question pages. The check and the creation have to name the same
    // list.
    if (ClassRegistry::canCreate<MergeContentView, QRect, ConflictResolutionControllerConflict *,
            MergeController *>(name)) {
        replaceCurrentContentViewWithContentView(
            ClassRegistry::create<MergeContentView, QRect, ConflictResolutionControllerConflict *,
                MergeController *>(name, hostBounds(), conflict, controller),
            SlideLeft);
        return;
    }
    // No page for conflicts: the open database's values stay.
    qCInfo(lcMerge).noquote() << "No page for a conflict of" << conflict->entityName
                              << "- the open values stay";
    // Noted before the conflict is marked as resolved, because the completion block may carry the
    // merge onwards.
    if (controller)
        controller->noteConflictAnsweredWithoutAsking(conflict);
    for (const auto &property : conflict->conflictPropertiesToPresent())
        conflict->setResolution(property.key, ConflictResolutionControllerConflict::Property::Left);
    // Has to follow the loop, so that every property to present has its resolution when the
    // completion block runs.
    conflict->markAsResolvedAndCallCompletionBlock();
}

void MergeSheet::showProgressForMergeController(MergeController *controller)
{
    if (deferWhileMoving([this, controller]() { showProgressForMergeController(controller); }))
        return;
    // A question answered without a page leaves the progress on screen: it stays.
    presentContentViewWithClass(
        &MergeProgressView::staticMetaObject,
        [controller](const QRect &frame) { return new MergeProgressView(frame, controller); }, SlideLeft);
}
