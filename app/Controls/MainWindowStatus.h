#pragma once

class QWidget;

// Whether a window is the one the user works in (the "main" window): the active window, or the
// window that the active one was opened from (a popover, sheet or panel of it is active). Views
// drawn brighter in the main window use this, so opening a popover does not dim the window under it.
class MainWindowStatus
{
public:
    MainWindowStatus() = delete;

    static bool isMainWindow(const QWidget *widget);
};
