#pragma once

class QWidget;

// The opacity of a control drawn over others (the hover buttons of bars and tiles), faded in and
// out as the pointer comes and goes. A control at alpha 0 is hidden: it costs nothing and takes no
// clicks. Fades last a fifth of a second, and are skipped while "AnimateGUIElements" is NO.
class ViewAlpha
{
public:
    ViewAlpha() = delete;

    // 1 for a control never given an alpha.
    static double alphaValue(const QWidget *view);
    static void setAlphaValue(QWidget *view, double alpha);
    // Fades from the present alpha to alpha (the animator's setAlphaValue).
    static void animateAlphaValue(QWidget *view, double alpha);
};
