/*
 * Hands the screen to the slideshow window and sets the object name.
 */
#include "app/FunctionPanes/View/Globe/GLEngineFullScreenWindow.h"

GLEngineFullScreenWindow::GLEngineFullScreenWindow(QScreen *screen)
    : SlideshowViewFullscreenWindow(screen)
{
    setObjectName(QStringLiteral("GLEngineFullScreenWindow"));
}
