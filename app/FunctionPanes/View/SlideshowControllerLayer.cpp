/*
 * Draws the control panel of a slideshow and passes its clicks to the view. The constructor sets
 * only the frame and the look; buildButtonLayers() has to run before the panel has any buttons.
 * The button actions call the view, not the controller, while update() reads the controller's
 * state to set the counter, the enabled buttons and the play or pause image. update() does nothing
 * until the buttons are built or once the view is gone.
 */
#include "app/FunctionPanes/View/SlideshowControllerLayer.h"

#include "app/FunctionPanes/View/SlideshowConfigurationSheet.h"
#include "app/FunctionPanes/View/SlideshowController.h"
#include "app/FunctionPanes/View/SlideshowView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/TextButtonLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"

#include "platform/Localization.h"

namespace {
constexpr qreal panelWidth = 300;
constexpr qreal panelHeight = 100;

QImage image(const char *name)
{
    return BRDrawing_ImagesHelper::imageNamed(QLatin1String(name));
}
} // namespace

SlideshowControllerLayer::SlideshowControllerLayer(SlideshowView *slideshowView)
    : CALayerResponder(slideshowView)
    , m_slideshowView(slideshowView)
{
    setFrame(QRectF(0, 0, panelWidth, panelHeight));
    setBackgroundColor(QColor(0, 0, 0, 128));
    setCornerRadius(10);
    setBorder(QColor(255, 255, 255, 191), 2);
}

void SlideshowControllerLayer::buildButtonLayers()
{
    // The close button is the first layer made, so its presence marks the panel as built and a
    // second call adds nothing.
    if (m_closeButtonLayer)
        return;
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    m_closeButtonLayer = new TextButtonLayer(this);
    m_closeButtonLayer->setObjectName(QStringLiteral("closeButton"));
    m_closeButtonLayer->setTitle(L(SlideshowKeys::TextTable, "_SlideshowControllerLayer_QuitFullscreen"));
    m_closeButtonLayer->setTitleFontSize(11);
    // On the panel of 300 by 100 this spans 50 to 250 across and 74 to 92 down, below the step
    // buttons, which end at 58.
    m_closeButtonLayer->setFrame(QRectF(w / 2 - 100, h - 26, 200, 18));
    m_closeButtonLayer->setAction([this] { closeButtonPressed(); });
    addSublayer(m_closeButtonLayer);

    // The three step buttons stand on one line across the middle, with the counter above them.
    m_previousButtonLayer = new ButtonLayer(this);
    m_previousButtonLayer->setObjectName(QStringLiteral("previousButton"));
    m_previousButtonLayer->setImage(image("SlideshowPreviousButton"));
    m_previousButtonLayer->setFrame(QRectF(16, h / 2 - 24, 32, 32));
    m_previousButtonLayer->setAction([this] { previousButtonPressed(); });
    addSublayer(m_previousButtonLayer);

    m_nextButtonLayer = new ButtonLayer(this);
    m_nextButtonLayer->setObjectName(QStringLiteral("nextButton"));
    m_nextButtonLayer->setImage(image("SlideshowNextButton"));
    // The distance of 48 is the button's 32 plus a margin of 16, the same margin the previous
    // button has on the left.
    m_nextButtonLayer->setFrame(QRectF(w - 48, h / 2 - 24, 32, 32));
    m_nextButtonLayer->setAction([this] { nextButtonPressed(); });
    addSublayer(m_nextButtonLayer);

    m_playPauseButtonLayer = new ButtonLayer(this);
    m_playPauseButtonLayer->setObjectName(QStringLiteral("playPauseButton"));
    // The pause image matches the initial false of m_showsPlayButton. The two have to agree,
    // because update() changes the image only when that flag changes.
    m_playPauseButtonLayer->setImage(image("SlideshowPauseButton"));
    m_playPauseButtonLayer->setFrame(QRectF(w / 2 - 16, h / 2 - 24, 32, 32));
    m_playPauseButtonLayer->setAction([this] { playPauseButtonPressed(); });
    addSublayer(m_playPauseButtonLayer);

    // Made last on purpose of order: update() tests this pointer alone before it uses the other
    // buttons, so they must exist by then.
    m_countLayer = new TextLayer(this);
    m_countLayer->setFrame(QRectF(w / 2 - 100, 4, 200, 14));
    m_countLayer->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(12));
    m_countLayer->setForegroundColor(Qt::white);
    addSublayer(m_countLayer);
    // Brings the new layers in line with a show that may already be running, paused or at an end.
    update();
}

void SlideshowControllerLayer::update()
{
    if (!m_countLayer || !m_slideshowView)
        return;
    SlideshowController *controller = m_slideshowView->slideshowController();
    const qsizetype count = controller->objects().size();
    // The index counts from 0 and the display from 1, so index 2 of ten objects is given as 3 and
    // 10. Without objects the text is empty.
    m_countLayer->setString(count > 0 ? LF(SlideshowKeys::TextTable, "_SlideshowControllerLayer_CountString",
                                controller->currentObjectIndex() + 1, count)
                                      : QString());
    m_nextButtonLayer->setEnabled(controller->canShowNextObject());
    m_previousButtonLayer->setEnabled(controller->canShowPreviousObject());
    // The image is looked up and set only when the paused state has changed, as update() may run
    // often without such a change.
    if (m_showsPlayButton != controller->isPaused()) {
        m_showsPlayButton = controller->isPaused();
        m_playPauseButtonLayer->setImage(
            image(m_showsPlayButton ? "SlideshowPlayButton" : "SlideshowPauseButton"));
    }
}

void SlideshowControllerLayer::closeButtonPressed()
{
    if (m_slideshowView)
        m_slideshowView->closeFullscreenWindow();
}

void SlideshowControllerLayer::nextButtonPressed()
{
    if (m_slideshowView)
        m_slideshowView->showNextObject();
}

void SlideshowControllerLayer::previousButtonPressed()
{
    if (m_slideshowView)
        m_slideshowView->showPreviousObject();
}

void SlideshowControllerLayer::playPauseButtonPressed()
{
    // The view is held by a QPointer, so a click after it is gone has no effect; the same holds
    // for the other three actions.
    if (m_slideshowView)
        m_slideshowView->playPause();
}
