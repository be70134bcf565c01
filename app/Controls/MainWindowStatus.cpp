/*
 * Finds the answer by walking up from the active window through its parent windows until the
 * widget's own window turns up.
 */
#include "app/Controls/MainWindowStatus.h"

#include "app/Controls/TintColorAdditions.h"

#include <QApplication>
#include <QWidget>

bool MainWindowStatus::isMainWindow(const QWidget *widget)
{
    if (!widget)
        return false;
    const QWidget *window = widget->window();
    if (window->isActiveWindow())
        return true;
    // The cap ends the walk even if the parent links form a loop.
    int steps = 0;
    for (const QWidget *current = QApplication::activeWindow(); current && steps < 64;
         current = TintColorAdditions::parentWindow(current), ++steps) {
        if (current == window)
            return true;
    }
    return false;
}
