#pragma once

#include <QImage>

class QWidget;

// Pictures of views.
class ViewAdditions
{
public:
    ViewAdditions() = delete;

    // The view with all its subviews as they are drawn now, at the screen's pixel ratio.
    static QImage imageWithSubviews(QWidget *view);
};
