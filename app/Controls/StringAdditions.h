#pragma once

#include <QFont>
#include <QString>

// Measuring plain text, the way the program's string drawing lays it out.
class StringAdditions
{
public:
    StringAdditions() = delete;

    // Height of the text wrapped at words to width (no height limit worth speaking of: 100000).
    static float heightOfStringWhenDrawingWithWidth(const QString &string, float width, const QFont &font);
    // Width of the text on one line per paragraph, plus one unit of room.
    static float widthOfStringWithAttributes(const QString &string, const QFont &font);
};
