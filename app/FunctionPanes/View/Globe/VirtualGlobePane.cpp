/*
 * Builds the globe pane: a container for the main view and the person list, zoom buttons in the
 * bottom bar, option defaults and the Touch Bar. The sub views are looked up by name in the
 * container at each use and checked for null, not kept as members. Zooming from either bar ends in
 * the globe view; a changed option wakes that view and, for the time frame, also lists the persons
 * again. The Touch Bar is built when asked for, dropped by a delayed update and built anew at the
 * next request.
 */
#include "app/FunctionPanes/View/Globe/VirtualGlobePane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"
#include "app/FunctionPanes/View/Globe/OSMPinController.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_MainView.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_TimelineTouchBarView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/OptionsPresenter.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"

#include <QDate>

KW_REGISTER_FUNCTION_PANE(VirtualGlobePane)

namespace K = VirtualGlobePaneKeys;

namespace {
// Names the waiting Touch Bar renewal; updateTouchBar() and teardownTouchBar() must use the same
// key, or the cancel would miss the call.
const QString touchBarCall = QStringLiteral("delayedUpdateTouchBar");

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

// Looks in the pane's own table, the one the options view is localized from too; the pane's
// display name comes from Localizable instead.
QString text(const char *k)
{
    return L(K::TextTable, k);
}

// Options the list reads when it builds: a change lists again. The globe reads the others each frame.
bool isTimeFrameOption(const QString &k)
{
    return k == QLatin1String("minYearString") || k == QLatin1String("maxYearString")
        || k == QLatin1String("onlyShowEventsInTimeFrame");
}
} // namespace

VirtualGlobePane::VirtualGlobePane(const FunctionPaneDescription &description)
    : BaseOptionsFunctionPaneController(description)
    , m_layout(this, key(K::MainViewName), key(K::PersonSelectionName), key(K::PersonSelectionSplitter))
{
}

VirtualGlobePane::~VirtualGlobePane()
{
    // After an earlier teardown the QPointer members are already null, so the deletes in it do
    // nothing the second time.
    teardown();
}

QString VirtualGlobePane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("Localizable", "_VitualGlobePaneName");
}

QImage VirtualGlobePane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("VirtualGlobeMaskIcon"));
}

QVariant VirtualGlobePane::defaultValueForKey(const QString &k) const
{
    if (k == QLatin1String("showLights"))
        return false;
    if (k == QLatin1String("showStars"))
        return true;
    if (k == QLatin1String("showConnectionLines"))
        return 1;
    if (k == QLatin1String("animateConnectionLines"))
        return true;
    if (k == QLatin1String("mapLanguage"))
        return 0;
    if (k == QLatin1String("minYearString"))
        return QStringLiteral("1500");
    // Worked out at each call and given as text like the lower year: during 2030 the default is
    // "2031".
    if (k == QLatin1String("maxYearString"))
        return QString::number(QDate::currentDate().year() + 1);
    if (k == QLatin1String("onlyShowEventsInTimeFrame"))
        return false;
    return BaseOptionsFunctionPaneController::defaultValueForKey(k);
}

void VirtualGlobePane::preferenceValueForKeyHasBeenChanged(const QString &k)
{
    // Three keys list the persons again; a change of "showStars", for example, only wakes the
    // globe.
    if (isTimeFrameOption(k))
        rebuild();
    // The globe draws no frames while still: the change shows in the next one.
    if (OSMOpenGLView *view = openGLView())
        view->wake();
    BaseOptionsFunctionPaneController::preferenceValueForKeyHasBeenChanged(k);
}

void VirtualGlobePane::prepareOptionPresenterForPresentation(OptionsPresenter *presenter)
{
    if (QWidget *view = presenter ? presenter->optionsView() : nullptr)
        ApplicationTexts::localizeInterfaceTexts(view, key(K::TextTable));
}

// MARK: layout

bool VirtualGlobePane::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(600, 400);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

FunctionPaneContainerView *VirtualGlobePane::containerView() const
{
    // Null while there is no content view of this type, so callers check the result before they
    // look for a sub view.
    return qobject_cast<FunctionPaneContainerView *>(contentView());
}

QStringList VirtualGlobePane::subViewControllerClassNames() const
{
    // These names are also the lookup keys in mainView() and rebuild(), so all three places must
    // agree.
    return {key(K::MainViewName), key(K::PersonSelectionName)};
}

QString VirtualGlobePane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return key(K::MainViewName);
}

QRectF VirtualGlobePane::rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
    const QRectF &forBounds, FunctionPaneContainerView *)
{
    return m_layout.rectOfSubViewController(controller, forBounds);
}

QList<FunctionPaneContainerViewSplitterView *> VirtualGlobePane::subViewControllerSplittersForBounds(
    const QRectF &bounds)
{
    return m_layout.subViewControllerSplittersForBounds(bounds);
}

// The two range pointers are left unwritten, so whatever limits the caller put there stay as they
// were.
qint64 VirtualGlobePane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *,
    qint64 *, const QRectF &inBounds, FunctionPaneContainerView *)
{
    return m_layout.positionOfSplitter(splitter, inBounds);
}

void VirtualGlobePane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    m_layout.splitterHasBeenDraggedByDelta(splitter, delta);
}

// Asks the container each time, so no pointer to the sub view can go stale here; the result is
// null without a container or when the object found is of another class.
VirtualGlobePane_MainView *VirtualGlobePane::mainView() const
{
    FunctionPaneContainerView *container = containerView();
    return container ? qobject_cast<VirtualGlobePane_MainView *>(
               container->functionPaneSubViewControllerWithName(key(K::MainViewName)))
                     : nullptr;
}

OSMOpenGLView *VirtualGlobePane::openGLView() const
{
    VirtualGlobePane_MainView *main = mainView();
    return main ? main->openGLView() : nullptr;
}

// MARK: actions

void VirtualGlobePane::zoomIn()
{
    if (OSMOpenGLView *view = openGLView())
        view->zoomIn();
}

void VirtualGlobePane::zoomOut()
{
    if (OSMOpenGLView *view = openGLView())
        view->zoomOut();
}

void VirtualGlobePane::rebuild()
{
    FunctionPaneContainerView *container = containerView();
    // The call goes by name through the meta-object, so the list's class needs no include here.
    // Its rebuild() must take no arguments and be a slot or Q_INVOKABLE; otherwise the list is
    // passed over and only the signal below goes out.
    if (QObject *list = container
            ? container->functionPaneSubViewControllerWithName(key(K::PersonSelectionName))
            : nullptr)
        if (list->metaObject()->indexOfMethod("rebuild()") >= 0)
            QMetaObject::invokeMethod(list, "rebuild");
    emit personSelectionRebuildRequested();
}

void VirtualGlobePane::personSelectionDoubleClickedPerson(Person *person)
{
    if (!person)
        return;
    const FunctionPaneDescription description =
        ObjectEditDescriptions::objectEditFunctionPaneDescription(person);
    // Without a path controller, or when the person yields a null description, the double click
    // has no effect.
    PathPaneContainerController *path = pathPaneContainerController();
    if (!description.isNull() && path)
        path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
}

// MARK: start and end

void VirtualGlobePane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseOptionsFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    updateTouchBar();
    // The counter is kept under the class name from the meta-object, so a subclass with its own
    // Q_OBJECT would be counted separately.
    if (BrelinStats *stats = BrelinStats::sharedStats())
        stats->incrementCounterForStatsKey(QString::fromLatin1(metaObject()->className()));
}

void VirtualGlobePane::teardown()
{
    // The buttons' actions hold a bare pointer to the pane, so the buttons must not outlive it.
    // One that has already been deleted elsewhere reads as null here.
    delete m_zoomInButton;
    delete m_zoomOutButton;
    teardownTouchBar();
    BaseOptionsFunctionPaneController::teardown();
}

void VirtualGlobePane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseOptionsFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // A button that still exists is put into the new bar again; only one that was deleted
    // meanwhile, which leaves its QPointer null, is made anew.
    if (!m_zoomInButton) {
        m_zoomInButton = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LoupePlus")),
            text("_VirtualGlobePane_ZoomIn"), text("_VirtualGlobePane_ZoomInTooltip"), this,
            [this](QWidget *) { zoomIn(); });
        m_zoomInButton->setObjectName(QStringLiteral("zoomInButton"));
    }
    if (!m_zoomOutButton) {
        m_zoomOutButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LoupeMinus")),
                text("_VirtualGlobePane_ZoomOut"), text("_VirtualGlobePane_ZoomOutTooltip"), this,
                [this](QWidget *) { zoomOut(); });
        m_zoomOutButton->setObjectName(QStringLiteral("zoomOutButton"));
    }
    bar->addView(m_zoomInButton, true, ButtonBar::PositionCenter);
    bar->addView(m_zoomOutButton, true, ButtonBar::PositionCenter);
}

// MARK: Touch Bar

QWidget *VirtualGlobePane::makeTimelineView() const
{
    // The strip shows the years of the pins on the globe as they are now; the bar is made again
    // after every change of the pins.
    OSMOpenGLView *globe = openGLView();
    OSMPinController *pins = globe ? globe->pinController() : nullptr;
    // Without a globe or its pin controller the strip spans the years 0 to 0.
    auto *view = new VirtualGlobePane_TimelineTouchBarView(
        QRect(0, 0, 100, 18), pins ? pins->firstEventYear() : 0, pins ? pins->lastEventYear() : 0, globe);
    view->setObjectName(key(K::TouchBarTimeline));
    return view;
}

QObject *VirtualGlobePane::touchBar() const
{
    // The same bar is handed out until delayedUpdateTouchBar() clears the pointer. As this hook is
    // const, the pointers it fills are mutable, and the bar's parent needs the const_cast below.
    if (m_touchBar)
        return m_touchBar;
    auto *self = const_cast<VirtualGlobePane *>(this);
    auto *bar = new TouchBar(self);
    bar->setDefaultItemIdentifiers(
        {key(K::TouchBarZoomIn), key(K::TouchBarZoomOut), key(K::TouchBarTimeline)});
    // The button actions hold this guard instead of the pane itself, so a press that arrives after
    // the pane is gone does nothing.
    QPointer<VirtualGlobePane> guard(self);
    const auto zoomItem = [&](const char *identifier, const char *image, void (VirtualGlobePane::*action)()) {
        TouchBar::Item item = TouchBar::buttonItem(key(identifier), QString(), QColor(), [guard, action] {
            if (guard)
                (guard.data()->*action)();
        });
        item.image = TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(
            BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(image)), true);
        bar->addItem(item);
    };
    zoomItem(K::TouchBarZoomIn, "LoupePlus", &VirtualGlobePane::zoomIn);
    zoomItem(K::TouchBarZoomOut, "LoupeMinus", &VirtualGlobePane::zoomOut);
    // The strip made for the bar before is removed first. The QPointer then reads null and stays
    // so without a main view, which redrawTouchBarAndUpdatePointerPosition() takes as nothing to
    // draw.
    delete m_timeline;
    if (mainView()) {
        m_timeline = makeTimelineView();
        bar->addItem(TouchBar::customViewItem(key(K::TouchBarTimeline), m_timeline));
    }
    m_touchBar = bar;
    return bar;
}

void VirtualGlobePane::updateTouchBar()
{
    QPointer<VirtualGlobePane> self(this);
    // With requests at 0, 40 and 80 ms the bar is renewed once, at about 180 ms.
    Deferred::call(this, touchBarCall, touchBarDelayMs, [self] {
        if (self)
            self->delayedUpdateTouchBar();
    });
}

void VirtualGlobePane::delayedUpdateTouchBar()
{
    // The old bar lives on until control returns to the event loop, so whoever still shows it can
    // let go of it when the signal arrives.
    if (m_touchBar)
        m_touchBar->deleteLater();
    // Cleared by hand because the QPointer stays set until the deletion really happens; touchBar()
    // would otherwise hand the old bar out again to a receiver of the signal.
    m_touchBar = nullptr;
    emit touchBarDidChange();
}

void VirtualGlobePane::redrawTouchBarAndUpdatePointerPosition(bool updatePointerPosition)
{
    if (!m_timeline)
        return;
    // The strip is held as a plain QWidget, so its method is found by name; a widget without it is
    // just repainted.
    if (updatePointerPosition && m_timeline->metaObject()->indexOfMethod("updatePointerPosition()") >= 0)
        QMetaObject::invokeMethod(m_timeline, "updatePointerPosition");
    m_timeline->update();
}

void VirtualGlobePane::teardownTouchBar()
{
    // The waiting renewal goes first: if it still ran, it would announce a change, and a listener
    // asking for touchBar() would have a new bar built for a pane that has ended.
    Deferred::cancel(this, touchBarCall);
    delete m_timeline;
    delete m_touchBar;
}
