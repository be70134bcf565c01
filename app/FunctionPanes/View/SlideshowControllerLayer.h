#pragma once

#include "KinweaveCore/Drawing/CALayerResponder.h"

#include <QPointer>

class ButtonLayer;
class SlideshowView;
class TextButtonLayer;
class TextLayer;

// The control panel of a slideshow: previous, play or pause, next, the number of the picture shown
// out of all, and the button that ends the show.
class SlideshowControllerLayer : public CALayerResponder
{
    Q_OBJECT
public:
    explicit SlideshowControllerLayer(SlideshowView *slideshowView);

    void buildButtonLayers();
    // The counter and the buttons follow the show.
    void update();

    void closeButtonPressed();
    void nextButtonPressed();
    void previousButtonPressed();
    void playPauseButtonPressed();

    TextButtonLayer *closeButtonLayer() const { return m_closeButtonLayer; }
    ButtonLayer *nextButtonLayer() const { return m_nextButtonLayer; }
    ButtonLayer *previousButtonLayer() const { return m_previousButtonLayer; }
    ButtonLayer *playPauseButtonLayer() const { return m_playPauseButtonLayer; }
    TextLayer *countLayer() const { return m_countLayer; }
    // Whether the play/pause button shows play (the show is paused).
    bool showsPlayButton() const { return m_showsPlayButton; }

    // The panel takes the clicks that miss its buttons, so they do not fall through to the show.
    bool mouseDown(const QPointF &) override { return true; }

private:
    QPointer<SlideshowView> m_slideshowView;
    TextButtonLayer *m_closeButtonLayer = nullptr;
    ButtonLayer *m_nextButtonLayer = nullptr;
    ButtonLayer *m_previousButtonLayer = nullptr;
    ButtonLayer *m_playPauseButtonLayer = nullptr;
    TextLayer *m_countLayer = nullptr;
    bool m_showsPlayButton = false;
};
