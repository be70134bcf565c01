#pragma once

#include <QList>
#include <QRect>

class QScreen;
class QWidget;

// Where a window opens: a frame kept from before, moved back onto the screen when the screen has
// gone or shrunk since; otherwise the middle of the screen; and a step down and right of another
// window of its kind that already stands there, so that the second does not hide the first.
class WindowPlacement
{
public:
    WindowPlacement() = delete;

    static constexpr int cascadeStep = 26;

    // The frame moved (and if need be shrunk) into available.
    static QRect keptWithin(const QRect &frame, const QRect &available);
    // The frame centred in available.
    static QRect centred(const QRect &frame, const QRect &available);
    // The frame moved down and right while another of occupied starts at (about) the same corner,
    // starting again at the top of available when it would leave it.
    static QRect cascaded(const QRect &frame, const QList<QRect> &occupied, const QRect &available);

    // The available area of the screen the window is on (the primary screen when it has none).
    static QRect availableGeometry(const QWidget *window);
};
