#pragma once

#include <QFont>
#include <QString>

// The program's standard fonts and their stored text form.
//
// Sizes are in drawing units (the logical pixels a QPainter draws in, which the layouts of the
// program treat as points), so every font here is sized with QFont::setPixelSize: a 12-unit font
// is 12 units tall on screen, in an image and in a PDF page laid out in points alike.
class BRDrawing_FontsHelper
{
public:
    BRDrawing_FontsHelper() = delete;

    // Sizes of the system font the interface uses where no size is given.
    static constexpr qreal standardSystemFontSize = 13;
    static constexpr qreal smallSystemFontSize = 11;
    static constexpr qreal miniSystemFontSize = 9;

    static QFont defaultPlattformFontOfSize(qreal size);
    static QFont defaultLightPlattformFontOfSize(qreal size);
    static QFont defaultUltraLightPlattformFontOfSize(qreal size);
    static QFont defaultSemiBoldPlattformFontOfSize(qreal size);
    static QFont defaultBoldPlattformFontOfSize(qreal size);
    // A family whose glyphs all take the same advance, as measured on this system.
    static QFont defaultMonospacedPlattformFontOfSize(qreal size);

    // A font named like "Helvetica", "HelveticaNeue-Light" or "Helvetica Bold": the family with
    // the weight and slant the name's style part says; families missing on this system fall back
    // through the font configuration's substitutes to the default family.
    static QFont plattformFontWithName(const QString &name, qreal size);

    // The size of font in drawing units (its pixel size, or its point size converted at 96 dpi).
    static qreal sizeOfPlattformFont(const QFont &font);
    // The font with its size in drawing units (a pixel size), so that it draws alike on every
    // device: a point size would grow with a printer's resolution.
    static QFont fontWithSizeInDrawingUnits(const QFont &font, qreal scale = 1);

    // Stored text form: QFont::toString. A string that is no font gives the default font of
    // standardSystemFontSize and sets *ok to false.
    static QFont plattformFontFromString(const QString &string, bool *ok = nullptr);
    static QString stringFromPlattformFont(const QFont &font);
};
