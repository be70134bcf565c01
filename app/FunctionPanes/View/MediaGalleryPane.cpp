/*
 * Shows a board of media with a scroller beside it, an options popover and a Touch Bar for the
 * open preview. Option values reach the gallery layer together in nibDidLoad(), and later one by
 * one through preferenceValueForKeyHasBeenChanged(). The view is built hidden;
 * pathPaneContainerControllerDidFinishAddingPane() then rebuilds the board, shows it and restores
 * the scroll position, and from then on the position is saved. Clicks, count changes and
 * visible-rect requests come back from the layer through its delegate, which is cleared on removal
 * and teardown. Badge checks and Touch Bar updates are deferred and gathered under a name per
 * call.
 */
#include "app/FunctionPanes/View/MediaGalleryPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/OverlayScroller.h"
#include "app/FunctionPanes/View/MediaGalleryView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/OptionsPresenter.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Media/MediaGalleryLayer.h"
#include "KinweaveCore/Media/MediaGalleryPreviewContainerLayer.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"

#include <QEvent>

KW_REGISTER_FUNCTION_PANE(MediaGalleryPane)

namespace K = MediaGalleryPaneKeys;

namespace {
const QString checkErrorBadgeCall = QStringLiteral("checkErrorBadgeNecessary");
// teardownTouchBar() cancels the pending call by this same name, so scheduling and cancelling must
// share the constant.
const QString touchBarCall = QStringLiteral("delayedUpdateTouchBar");

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

// Scrolled to the top: the position clamps to the gallery's height.
constexpr double topScrollYOffset = 1000000;
// The scroller's line step, as a share of the whole.
constexpr double scrollerLineStep = 0.005;

// The options that choose whose media are fetched. They share one branch in
// preferenceValueForKeyHasBeenChanged(), which ends in a rebuild; a new one belongs here, in
// applyFetchOptions() and in the defaults.
const char *const useKeys[] = {K::UsePersonsKey, K::UsePersonEventsKey, K::UseFamiliesKey,
    K::UseFamilyEventsKey, K::UseSourcesKey, K::UsePlacesKey};
} // namespace

MediaGalleryPane::MediaGalleryPane(const FunctionPaneDescription &description)
    : BaseOptionsFunctionPaneController(description)
{
    // The scroll bars' style is read from the desktop's style (there is no system-wide switch to
    // follow); a change of style reaches the content view as a style change.
}

MediaGalleryPane::~MediaGalleryPane()
{
    // Inside a destructor the virtual call resolves to this class's teardown(). It may already
    // have run, so what it deletes is left null and a second run finds nothing to delete.
    teardown();
}

QString MediaGalleryPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L(K::TextTable, "_MediaGalleryPaneName");
}

QImage MediaGalleryPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GalleryMaskIcon"));
}

QString MediaGalleryPane::nameForSavingPreferences() const
{
    return QStringLiteral("MediaGalleryPane_V3");
}

QVariant MediaGalleryPane::defaultValueForKey(const QString &k) const
{
    // Built at the first call and shared by all panes of this class. An option without an entry
    // gets whatever the base class answers.
    static const QHash<QString, QVariant> defaults = {
        {key(K::ImagesWidthKey), 200},
        {key(K::ImagesHeightKey), 200},
        {key(K::SpacingKey), 30},
        {key(K::ColoringModeKey), 1},
        {key(K::PinModeKey), 1},
        {key(K::IrregularlyRotateImageLayersKey), false},
        {key(K::UsePersonsKey), true},
        {key(K::UsePersonEventsKey), true},
        {key(K::UseFamiliesKey), true},
        {key(K::UseFamilyEventsKey), true},
        {key(K::UseSourcesKey), true},
        {key(K::UsePlacesKey), true},
        {key(K::ShowPicturesKey), true},
        {key(K::ShowPDFsKey), true},
        {key(K::ShowAudioKey), false},
        {key(K::ShowVideosKey), false},
        {key(K::ShowURLsKey), false},
    };
    // "sortingMode" has no default of its own: unset reads as 0.
    if (const auto it = defaults.constFind(k); it != defaults.cend())
        return *it;
    return BaseOptionsFunctionPaneController::defaultValueForKey(k);
}

bool MediaGalleryPane::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("MediaGalleryPaneContentView"));
    // A provisional size: nibDidLoad() takes it for the gallery view's first frame, and later
    // resizes are followed through the event filter.
    content->setGeometry(0, 0, 200, 200);
    setContentView(content);
    return true;
}

MediaGalleryLayer *MediaGalleryPane::mediaGalleryLayer() const
{
    // Null until nibDidLoad() has built the view, and again once the view is destroyed, as the
    // QPointer clears itself. Callers that can run at such times check for it.
    return m_mediaGalleryView ? m_mediaGalleryView->mediaGalleryLayer() : nullptr;
}

void MediaGalleryPane::nibDidLoad()
{
    BaseOptionsFunctionPaneController::nibDidLoad();
    QWidget *content = contentView();
    if (!content)
        return;
    m_galleryContentView = content;
    // Brings the content view's resizes and style changes to eventFilter(). An event arriving
    // before the view and scroller below exist is harmless, because updateFramesOfSubViews()
    // returns while one is missing.
    content->installEventFilter(this);
    m_mediaGalleryView = new MediaGalleryView(content->rect(), managedObjectContext(), content);
    // Stays hidden until the pane has been added and the board rebuilt, so an unfilled gallery
    // isn't seen.
    m_mediaGalleryView->hide();
    m_mediaGalleryView->mediaGalleryLayer()->setMediaGalleryDelegate(this);
    m_scroller = new OverlayScroller(Qt::Vertical, content);
    m_scroller->setObjectName(QStringLiteral("MediaGalleryScroller"));
    m_scroller->setGeometry(200, 0, scrollerWidth, 200);
    // actionTriggered reports scroller actions, not a plain setValue(), so a value set from code
    // doesn't come back as a scroll request.
    connect(m_scroller, &QAbstractSlider::actionTriggered, this, &MediaGalleryPane::scrollerChanged);
    m_mediaGalleryView->setScroller(m_scroller);
    updateFramesOfSubViews();

    MediaGalleryLayer *gallery = mediaGalleryLayer();
    // Every option up to endConfiguration() is set within one configuration of the layer.
    gallery->beginConfiguration();
    // The height needs no turn of its own, since the branch for the width reads both dimensions.
    for (const char *k :
        {K::ImagesWidthKey, K::SpacingKey, K::ColoringModeKey, K::SortingModeKey, K::PinModeKey})
        preferenceValueForKeyHasBeenChanged(key(k));
    gallery->setImagesSize(
        QSizeF(valueForKey(key(K::ImagesWidthKey)).toInt(), valueForKey(key(K::ImagesHeightKey)).toInt()));
    // The conversion to int drops the fraction: a stored 30.7 gives a spacing of 30.
    gallery->setSpacing(int(valueForKey(key(K::SpacingKey)).toFloat()));
    gallery->setColoringMode(valueForKey(key(K::ColoringModeKey)).toInt());
    gallery->setSortingMode(valueForKey(key(K::SortingModeKey)).toInt());
    gallery->setPinMode(valueForKey(key(K::PinModeKey)).toInt());
    gallery->setIrregularlyRotateImageLayers(
        kvcBoolValue(valueForKey(key(K::IrregularlyRotateImageLayersKey))));
    // This sets the fetch flags without fetching; the rebuild comes when the pane has finished
    // being added.
    applyFetchOptions();
    gallery->setShowPictures(kvcBoolValue(valueForKey(key(K::ShowPicturesKey))));
    gallery->setShowPDFs(kvcBoolValue(valueForKey(key(K::ShowPDFsKey))));
    gallery->setShowAudio(kvcBoolValue(valueForKey(key(K::ShowAudioKey))));
    gallery->setShowVideos(kvcBoolValue(valueForKey(key(K::ShowVideosKey))));
    gallery->setShowURLs(kvcBoolValue(valueForKey(key(K::ShowURLsKey))));
    gallery->endConfiguration();
}

// Sets all six flags whichever one changed, so callers needn't tell them apart. It does not
// rebuild: a caller that changes a board already filled must do that afterwards, as
// preferenceValueForKeyHasBeenChanged() does.
void MediaGalleryPane::applyFetchOptions()
{
    MediaGalleryLayer *gallery = mediaGalleryLayer();
    if (!gallery)
        return;
    gallery->setFetchPersons(kvcBoolValue(valueForKey(key(K::UsePersonsKey))));
    gallery->setFetchPersonEventsfromPersons(kvcBoolValue(valueForKey(key(K::UsePersonEventsKey))));
    gallery->setFetchFamilies(kvcBoolValue(valueForKey(key(K::UseFamiliesKey))));
    gallery->setFetchFamilyEventsfromPersons(kvcBoolValue(valueForKey(key(K::UseFamilyEventsKey))));
    gallery->setFetchSources(kvcBoolValue(valueForKey(key(K::UseSourcesKey))));
    gallery->setFetchPlaces(kvcBoolValue(valueForKey(key(K::UsePlacesKey))));
}

void MediaGalleryPane::relayout()
{
    if (m_mediaGalleryView)
        m_mediaGalleryView->frameChanged();
}

// Passes one changed option on to the gallery and then lays it out again. Before the view exists,
// just the base class hears of the change, and nibDidLoad() reads the values later.
void MediaGalleryPane::preferenceValueForKeyHasBeenChanged(const QString &k)
{
    BaseOptionsFunctionPaneController::preferenceValueForKeyHasBeenChanged(k);
    MediaGalleryLayer *gallery = mediaGalleryLayer();
    if (!gallery)
        return;
    const QVariant value = valueForKey(k);
    if (k == key(K::ImagesWidthKey) || k == key(K::ImagesHeightKey)) {
        // The layer takes the size as a whole, so a change of one dimension sends the other along
        // with its current value.
        gallery->setImagesSize(QSizeF(
            valueForKey(key(K::ImagesWidthKey)).toInt(), valueForKey(key(K::ImagesHeightKey)).toInt()));
    } else if (k == key(K::SpacingKey)) {
        gallery->setSpacing(int(value.toFloat()));
    } else if (k == key(K::ColoringModeKey)) {
        gallery->setColoringMode(value.toInt());
    } else if (k == key(K::SortingModeKey)) {
        gallery->setSortingMode(value.toInt());
    } else if (k == key(K::PinModeKey)) {
        // The pins are drawn on the images as they stand: nothing moves.
        gallery->setPinMode(value.toInt());
        return;
    } else if (k == key(K::IrregularlyRotateImageLayersKey)) {
        gallery->setIrregularlyRotateImageLayers(kvcBoolValue(value));
    } else if (std::find_if(
                   std::begin(useKeys), std::end(useKeys), [&k](const char *u) { return k == key(u); })
        != std::end(useKeys)) {
        // These options change which holders are fetched, so a new layout alone wouldn't do: the
        // flags are set first, then the board is rebuilt from them.
        applyFetchOptions();
        gallery->rebuild();
    } else if (k == key(K::ShowPicturesKey)) {
        gallery->setShowPictures(kvcBoolValue(value));
    } else if (k == key(K::ShowPDFsKey)) {
        gallery->setShowPDFs(kvcBoolValue(value));
    } else if (k == key(K::ShowAudioKey)) {
        gallery->setShowAudio(kvcBoolValue(value));
    } else if (k == key(K::ShowVideosKey)) {
        gallery->setShowVideos(kvcBoolValue(value));
    } else if (k == key(K::ShowURLsKey)) {
        gallery->setShowURLs(kvcBoolValue(value));
    } else {
        // The key is none of the gallery's options, so the layout is left alone.
        return;
    }
    relayout();
}

void MediaGalleryPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseOptionsFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    if (!m_mediaGalleryView)
        return;
    // The order matters: the frames are settled before the rebuild, and the board is laid out
    // before the scroll position is set, because that position is limited by the gallery's height.
    updateFramesOfSubViews();
    mediaGalleryLayer()->rebuild();
    m_mediaGalleryView->frameChanged();
    m_mediaGalleryView->show();
    // Back in history brings the position the gallery had; a new gallery starts at the top.
    const QVariant stored = functionPaneDescription().localFunctionPaneAttribute(key(K::ScrollYOffsetKey));
    // Offsets count upwards from the bottom of the gallery, which is why a very large one means
    // the top.
    m_mediaGalleryView->setScrollYOffset(stored.isValid() ? stored.toDouble() : topScrollYOffset);
    // Set after the position is restored. visibleRectOfMediaGalleryLayer() saves the offset once
    // this is true, so an earlier value would overwrite the stored position with the one held
    // during setup.
    m_didFinishAddingPanes = true;
    m_mediaGalleryView->setFocus(Qt::OtherFocusReason);
    countPaneUsage();
}

void MediaGalleryPane::paneWillBeRemoved()
{
    // Stops the layer's callbacks before the base class takes the pane out. teardown() repeats
    // this for the case where it runs without this step.
    if (MediaGalleryLayer *gallery = mediaGalleryLayer())
        gallery->setMediaGalleryDelegate(nullptr);
    BaseOptionsFunctionPaneController::paneWillBeRemoved();
}

void MediaGalleryPane::teardown()
{
    BaseOptionsFunctionPaneController::teardown();
    // The content view may have been destroyed by now; the QPointer is null then and there is no
    // filter to remove.
    if (m_galleryContentView)
        m_galleryContentView->removeEventFilter(this);
    if (MediaGalleryLayer *gallery = mediaGalleryLayer())
        gallery->setMediaGalleryDelegate(nullptr);
    teardownTouchBar();
    // Drops the calls still waiting, such as a badge check, so that none of them recreates the
    // badge deleted below.
    Deferred::cancelAll(this);
    delete m_errorBadgeLayer;
    m_errorBadgeLayer = nullptr;
}

bool MediaGalleryPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_galleryContentView) {
        if (event->type() == QEvent::Resize)
            updateFramesOfSubViews();
        else if (event->type() == QEvent::StyleChange)
            scrollerStyleDidChange();
    }
    // The event is not consumed here: the base class decides, so the content view still handles
    // its own resize.
    return BaseOptionsFunctionPaneController::eventFilter(watched, event);
}

void MediaGalleryPane::prepareOptionPresenterForPresentation(OptionsPresenter *presenter)
{
    // A missing presenter, or one without a view, leaves nothing to localize.
    if (QWidget *view = presenter ? presenter->optionsView() : nullptr)
        ApplicationTexts::localizeInterfaceTexts(view, key(K::TextTable));
}

void MediaGalleryPane::openOptionsWidget(QWidget *sender)
{
    BaseOptionsFunctionPaneController::openOptionsWidget(sender);
    if (MediaGalleryLayer *gallery = mediaGalleryLayer())
        gallery->removeCurrentPreviewLayer();
}

// MARK: scrolling

void MediaGalleryPane::scrollerStyleDidChange()
{
    updateFramesOfSubViews();
}

void MediaGalleryPane::updateFramesOfSubViews()
{
    if (!m_galleryContentView || !m_mediaGalleryView || !m_scroller)
        return;
    const QSize bounds = m_galleryContentView->size();
    const bool overlay = OverlayScroller::systemPrefersOverlayScrollers();
    m_scroller->setIsOverlayScroller(overlay);
    // With overlay scroll bars the view takes the full width and the scroller floats over its
    // right edge. Otherwise it gives up 11 pixels: content 800 wide leaves a view of 789, with the
    // scroller starting at 789. The max keeps the width from going negative in content narrower
    // than the scroller.
    const QRect viewFrame(0, 0, std::max(0, bounds.width() - (overlay ? 0 : scrollerWidth)), bounds.height());
    if (m_mediaGalleryView->geometry() != viewFrame)
        m_mediaGalleryView->setGeometry(viewFrame);
    m_scroller->setGeometry(bounds.width() - scrollerWidth, 0, scrollerWidth, bounds.height());
    // The overlay scroller covers part of the view, so it has to be above it to be seen and
    // reached.
    m_scroller->raise();
}

// Turns a scroller action into a gallery offset. The scroller's share runs from 0 at the top to 1
// at the bottom, the offset the other way. Page steps move by the knob's share, line steps by a
// fixed share, and other actions use the position the scroller reports.
void MediaGalleryPane::scrollerChanged(int action)
{
    if (!m_mediaGalleryView || !m_scroller)
        return;
    const double knob = m_scroller->knobProportion();
    // The value before this step; the knob and the slot keep the position the scroller has.
    const double before = double(m_scroller->value()) / OverlayScroller::proportionalResolution;
    double value = m_scroller->proportionalValue();
    switch (action) {
    case QAbstractSlider::SliderPageStepSub:
        value = before - knob;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        value = before + knob;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        value = before - scrollerLineStep;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        value = before + scrollerLineStep;
        break;
    default:
        break;
    }
    // A step near an end can overshoot: from 0.1, a page up with a knob of 0.2 gives -0.1, which
    // becomes 0, the top.
    value = std::clamp(value, 0.0, 1.0);
    const double layerHeight = std::round(mediaGalleryLayer()->frame().height());
    const double range = layerHeight - m_mediaGalleryView->height();
    // For a gallery 3000 high in a view of 600 the range is 2400. A value of 0.25 gives 0.75 *
    // 2400 = 1800, 0 gives 2400 and 1 gives 0. One line step of 0.005 moves 12.
    m_mediaGalleryView->setScrollYOffset((1 - value) * range);
}

void MediaGalleryPane::checkErrorBadgeNecessary()
{
    MediaGalleryLayer *gallery = mediaGalleryLayer();
    if (!gallery || !m_mediaGalleryView)
        return;
    // Acts when the board turns empty or stops being empty. Testing for the badge as well keeps
    // repeated checks from stacking a second one.
    if (gallery->mediaLayersCount() == 0 && !m_errorBadgeLayer) {
        m_errorBadgeLayer = ErrorBadgeLayer::showErrorBadgeWithString(
            L(K::TextTable, "_NoMediaErrorString"), Qt::black, m_mediaGalleryView);
    } else if (gallery->mediaLayersCount() > 0 && m_errorBadgeLayer) {
        delete m_errorBadgeLayer;
        m_errorBadgeLayer = nullptr;
    }
    updateTouchBar();
}

// MARK: gallery delegate

void MediaGalleryPane::presentEditorOfObject(ManagedObject *object)
{
    PathPaneContainerController *path = pathPaneContainerController();
    const FunctionPaneDescription description =
        ObjectEditDescriptions::objectEditFunctionPaneDescription(object);
    // Without a path controller, a description or an editor for this kind of object, the click
    // does nothing.
    if (path && description && ObjectEditDescriptions::hasEditorForObject(object))
        path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
}

void MediaGalleryPane::mediaGalleryLayerDidClickOnMediaContainer(
    MediaGalleryLayer *, MediaContainer *holder, const QList<BaseMedia *> &)
{
    presentEditorOfObject(holder);
    updateTouchBar();
}

void MediaGalleryPane::mediaGalleryLayerDidClickOnMedia(MediaGalleryLayer *layer, BaseMedia *media,
    MediaContainer *holder, const QList<BaseMedia *> &mediaInScope)
{
    layer->presentPreviewLayerForMediaContainer(holder, media, mediaInScope);
    // The board must not scroll beneath the preview. mediaGalleryLayerWillDismissPreviewLayer()
    // enables the scroller again.
    if (m_scroller)
        m_scroller->setEnabled(false);
    updateTouchBar();
}

void MediaGalleryPane::mediaGalleryLayerDidClickOnEditForMedia(
    MediaGalleryLayer *, BaseMedia *media, MediaContainer *, const QList<BaseMedia *> &)
{
    presentEditorOfObject(media);
}

void MediaGalleryPane::mediaGalleryLayerWillDismissPreviewLayer(
    MediaGalleryLayer *, MediaGalleryPreviewContainerLayer *)
{
    if (m_scroller)
        m_scroller->setEnabled(true);
    // The preview is only about to go at this point. The update is deferred, so the bar isn't
    // rebuilt in the middle of the dismissal.
    updateTouchBar();
}

QRectF MediaGalleryPane::visibleRectOfMediaGalleryLayer(MediaGalleryLayer *)
{
    if (!m_mediaGalleryView)
        return QRectF();
    // The layer's request for its visible rect doubles as the moment to save the scroll position
    // for a return through history.
    if (m_didFinishAddingPanes)
        functionPaneDescription().setLocalFunctionPaneAttribute(
            key(K::ScrollYOffsetKey), float(m_mediaGalleryView->scrollYOffset()));
    return m_mediaGalleryView->visibleRectOfGallery();
}

void MediaGalleryPane::mediaGalleryLayerDidChangeGalleryLayerCount(MediaGalleryLayer *)
{
    QPointer<MediaGalleryPane> self(this);
    // The check reads the count when it runs, so the badge follows the count after the delay, not
    // the one at this call.
    Deferred::call(this, checkErrorBadgeCall, coalescingDelayMs, [self] {
        if (self)
            self->checkErrorBadgeNecessary();
    });
}

// MARK: Touch Bar

QObject *MediaGalleryPane::touchBar() const
{
    // The bar is kept until delayedUpdateTouchBar() or teardownTouchBar() drops it. Its items are
    // fixed when it is made, so a change of preview needs a new bar.
    if (m_touchBar)
        return m_touchBar;
    auto *bar = new TouchBar(const_cast<MediaGalleryPane *>(this));
    const QStringList identifiers {key(K::TouchBarClosePreview), key(K::TouchBarPreviousPicture),
        key(K::TouchBarNextPicture), key(K::TouchBarEditPicture), key(K::TouchBarOpenReferencedEntry)};
    bar->setDefaultItemIdentifiers(identifiers);
    for (const QString &identifier : identifiers) {
        // Without a preview each identifier yields no item, and the bar stays empty.
        if (std::optional<TouchBar::Item> item = touchBarMakeItemForIdentifier(identifier))
            bar->addItem(*item);
    }
    m_touchBar = bar;
    return bar;
}

std::optional<TouchBar::Item> MediaGalleryPane::touchBarMakeItemForIdentifier(const QString &identifier) const
{
    MediaGalleryLayer *gallery = mediaGalleryLayer();
    MediaGalleryPreviewContainerLayer *preview = gallery ? gallery->currentPreviewContainerLayer() : nullptr;
    if (!preview)
        return std::nullopt;
    // The bar can outlive the preview until the deferred update runs. The guarded pointer makes a
    // button pressed in that time do nothing.
    QPointer<MediaGalleryPreviewContainerLayer> target(preview);
    // The identifier is captured by reference because this lambda is used within the call; the
    // button's own handler copies the target and the action, as it runs later.
    const auto item = [&identifier, target](
                          const QString &title, void (MediaGalleryPreviewContainerLayer::*action)()) {
        return TouchBar::buttonItem(identifier, title, QColor(), [target, action] {
            if (target)
                (target.data()->*action)();
        });
    };
    if (identifier == key(K::TouchBarClosePreview))
        return item(L("CoreCommon", "_Common_CloseButton"), &MediaGalleryPreviewContainerLayer::close);
    if (identifier == key(K::TouchBarPreviousPicture))
        return item(L("CoreCommon", "_Common_PreviousButton"), &MediaGalleryPreviewContainerLayer::previous);
    if (identifier == key(K::TouchBarNextPicture))
        return item(L("CoreCommon", "_Common_NextButton"), &MediaGalleryPreviewContainerLayer::next);
    if (identifier == key(K::TouchBarEditPicture))
        return item(preview->editButtonName(), &MediaGalleryPreviewContainerLayer::edit);
    if (identifier == key(K::TouchBarOpenReferencedEntry))
        return item(
            preview->editObjectButtonName(), &MediaGalleryPreviewContainerLayer::editObjectEditObjectButton);
    return std::nullopt;
}

void MediaGalleryPane::updateTouchBar()
{
    QPointer<MediaGalleryPane> self(this);
    Deferred::call(this, touchBarCall, coalescingDelayMs, [self] {
        if (self)
            self->delayedUpdateTouchBar();
    });
}

void MediaGalleryPane::delayedUpdateTouchBar()
{
    // Deleted later because the update may be reached while the old bar is still handling an
    // event.
    if (m_touchBar)
        m_touchBar->deleteLater();
    // Cleared by hand, since the old bar lives on until the event loop deletes it. Otherwise a
    // listener asking for touchBar() on the signal would get the old one back.
    m_touchBar = nullptr;
    emit touchBarDidChange();
}

void MediaGalleryPane::teardownTouchBar()
{
    // Cancelled first, so that no waiting update announces a new bar after this one is gone.
    // Unlike an update, this deletes the bar at once.
    Deferred::cancel(this, touchBarCall);
    delete m_touchBar;
    m_touchBar = nullptr;
}
