#pragma once

#include "app/Controls/BaseCALayerNSView.h"
#include "app/FunctionPanes/View/SlideshowPictureLayer.h"
#include "app/FunctionPanes/View/SlideshowViewFullscreenWindow.h"

#include <QList>
#include <QPointer>

#include <memory>

class BaseObject;
class SlideshowBackgroundLayer;
class SlideshowController;
class SlideshowControllerLayer;
class SlideshowInformationLayer;

// A full-screen show of pictures, one after another: each on a white mount with a small random tilt,
// flying in over the one before, which fades out (or, without animation, replacing it at once); a
// panel in the top left naming the picture and what it belongs to; a control panel at the bottom
// that hides itself five seconds after the mouse last moved. The arrow keys step, the space bar
// plays and pauses, Escape ends the show.
//
// Pictures are decoded on worker threads at the size of the screen, the next one ahead of time, so
// the main thread never decodes a large photograph; a picture comes on screen once it is decoded.
class SlideshowView : public BaseCALayerNSView
{
    Q_OBJECT
public:
    explicit SlideshowView(const QRect &frame, QWidget *parent = nullptr);
    ~SlideshowView() override;

    // The settings, copied from the user's before the objects are set.
    double secondsToNextObject() const;
    void setSecondsToNextObject(double seconds);
    bool animateSlideshow() const { return m_animateSlideshow; }
    void setAnimateSlideshow(bool animate) { m_animateSlideshow = animate; }
    int sortingOrder() const;
    void setSortingOrder(int order);
    bool upscaleImages() const { return m_upscaleImages; }
    void setUpscaleImages(bool upscale);
    bool showNarrativeReportInDescription() const { return m_showNarrativeReportInDescription; }
    void setShowNarrativeReportInDescription(bool show) { m_showNarrativeReportInDescription = show; }
    int background() const { return m_background; }
    void setBackground(int background);

    // Sorts the objects, shows the first and starts the show.
    void setObjects(const QList<BaseObject *> &objects);
    SlideshowController *slideshowController() const { return m_controller; }

    // Shows the view in a window of its own over the whole screen that reference (a window or a
    // widget in one) stands on; the window keeps the view until the show ends.
    void openInFullscreenWindow(QWidget *reference = nullptr);
    // Ends the show: the screen fades to black, the window closes, the screen fades back. Nothing
    // happens when it is not open or already ending.
    void closeFullscreenWindow();
    SlideshowViewFullscreenWindow *fullscreenWindow() const { return m_windowForFullScreen; }
    bool isClosing() const { return m_closing; }

    bool showNextObject();
    bool showPreviousObject();
    bool showFirstObject();
    void playPause();

    // What is on screen.
    SlideshowPictureLayer *currentLayer() const { return m_currentLayer; }
    // The picture layers, the current one last; those fading out come before it.
    QList<SlideshowPictureLayer *> pictureLayers() const;
    SlideshowControllerLayer *controllerLayer() const { return m_controllerLayer; }
    SlideshowInformationLayer *informationLayer() const { return m_informationLayer; }
    // Whether a transition or a fade is running.
    bool isAnimating() const;

    void resetTimeToHideControllerLayerTimer();
    void stopTimeToHideControllerLayerTimer();
    void hideControllerTimerFired();

    void viewFrameDidChange() override;

    // How far a picture layer reaches past the space its picture stands in, so that its tilted
    // corners stay inside what it draws.
    static qreal pictureLayerMarginForSize(const QSizeF &layerSize);

signals:
    // The show ended and its window closed.
    void slideshowDidClose();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct Private;

    void showObject(BaseObject *object);
    // The size pictures are decoded at: the screen's, in device pixels.
    QSize decodeSize() const;
    void requestPicture(BaseObject *object);
    void pictureDecoded(BaseObject *object, const QImage &picture);
    void presentPicture(BaseObject *object, const QImage &picture);
    void removeAllPictureLayersBut(SlideshowPictureLayer *keep);
    void layoutLayers();
    void finishClosing();

    SlideshowController *m_controller;
    bool m_animateSlideshow = true;
    bool m_upscaleImages = true;
    bool m_showNarrativeReportInDescription = false;
    int m_background = 0;
    bool m_closing = false;

    SlideshowBackgroundLayer *m_backgroundLayer;
    DrawingLayer *m_slideshowLayerContainer;
    SlideshowControllerLayer *m_controllerLayer;
    SlideshowInformationLayer *m_informationLayer;
    DrawingLayer *m_fadeLayer;
    QPointer<SlideshowPictureLayer> m_currentLayer;
    QList<QPointer<SlideshowPictureLayer>> m_layersCurrentlyRemoving;
    QPointer<SlideshowViewFullscreenWindow> m_windowForFullScreen;
    std::unique_ptr<Private> d;
};
