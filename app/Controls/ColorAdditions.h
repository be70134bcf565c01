#pragma once

#include <QColor>

// Colours for image filters.
class ColorAdditions
{
public:
    ColorAdditions() = delete;

    // The colour in red, green, blue and opacity; a grey (in any colour model) gives equal red,
    // green and blue of its white level.
    static QColor ciColor(const QColor &color);
};
