#pragma once

#include <QColor>
#include <QString>

// Colour conversions and the stored text forms of colours.
//
// Stored form (settings, databases, pane preferences): the red, green, blue and alpha components
// as decimal fractions from 0 to 1, separated by single spaces, e.g. "1 0.5 0 1" or
// "0.25098 0.501961 0.752941 0.5". Each component is written with six significant digits, which
// brings back QColor's 16-bit channels exactly, so a stored colour reads back equal to the colour
// that was stored. Reading also accepts the hexadecimal and CSS forms below, so a hand-edited
// setting still works; text that is none of these gives an invalid QColor.
class BRDrawing_ColorsHelper
{
public:
    BRDrawing_ColorsHelper() = delete;

    static QString stringFromPlattformColor(const QColor &color); // empty for an invalid colour
    static QColor plattformColorFromString(const QString &string);

    // The drawing colour is a QColor as well; these give the colour in RGB components.
    static QColor plattformColorFromCGColorRef(const QColor &color);
    static QColor createCGColorRefFromPlattformColor(const QColor &color);

    // A grey of the given brightness (0 black, 1 white).
    static QColor plattformColorBrightness(qreal brightness, qreal alpha);
    // Red, green, blue and alpha from 0 to 1.
    static void getRGBAComponents(qreal (&components)[4], const QColor &color);
    // Components from 0 to 255; alpha from 0 to 1.
    static QColor plattformColorWithByteRed(int byteRed, int byteGreen, int byteBlue, qreal alpha);
    // Components from 0 to 1.
    static QColor plattformColorWithRed(qreal red, qreal green, qreal blue, qreal alpha);

    // "#rrggbb" (lower case, no alpha). Reading accepts an optional "#" with 3, 4, 6 or 8 digits
    // (RGB, RGBA, RRGGBB, RRGGBBAA).
    static QColor plattformColorFromHexString(const QString &string);
    static QString hexStringFromPlattformColor(const QColor &color);

    // "rgba(255, 128, 0, 0.5)". Reading accepts rgb() and rgba(), components as numbers from 0 to 255
    // or percentages, alpha as a number from 0 to 1 or a percentage, separated by commas or spaces
    // (with "/" before alpha), and hexadecimal colours.
    static QColor plattformColorFromCSSRGBAString(const QString &string);
    static QString CSSRGBAStringFromPlattformColor(const QColor &color);

    // color moved by fraction (0 to 1) towards ofColor in every component, alpha included.
    static QColor blendedColorWithFraction(const QColor &color, qreal fraction, const QColor &ofColor);
};
