#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QString>

class QPainter;

// Paths from text, and gradient fills of paths.
class BezierPathAdditions
{
public:
    BezierPathAdditions() = delete;

    // The outline of the text's glyphs, one line per paragraph, moved so that the outline's left edge
    // is at x = 0 and its top edge at y = 0 (y grows downward). Empty for a text without glyphs.
    static QPainterPath bezierPathForString(const QString &string, const QFont &font);

    // Fills path with a two-colour gradient over its bounds: vertical from fromColor at the bottom to
    // toColor at the top, or with horizontal set, from fromColor at the left to toColor at the right.
    static void fillPath(QPainter *painter, const QPainterPath &path, const QColor &fromColor,
        const QColor &toColor, bool horizontal);
    static void fillPath(
        QPainter *painter, const QPainterPath &path, const QColor &fromColor, const QColor &toColor)
    {
        fillPath(painter, path, fromColor, toColor, false);
    }
};
