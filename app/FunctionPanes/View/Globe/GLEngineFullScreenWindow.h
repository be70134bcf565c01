#pragma once

#include "app/FunctionPanes/View/SlideshowViewFullscreenWindow.h"

// The window of an OpenGL view in full screen: frameless over its screen, above the other windows,
// black where nothing is drawn, taking the keyboard. It goes when it is closed.
class GLEngineFullScreenWindow : public SlideshowViewFullscreenWindow
{
    Q_OBJECT
public:
    explicit GLEngineFullScreenWindow(QScreen *screen);
};
