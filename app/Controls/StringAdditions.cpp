/*
 * Measures text through the string drawing helper, either wrapped to a width or unbounded.
 */
#include "app/Controls/StringAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

float StringAdditions::heightOfStringWhenDrawingWithWidth(
    const QString &string, float width, const QFont &font)
{
    // Empty text or a width of zero or less has no height.
    if (string.isEmpty() || width <= 0)
        return 0;
    return float(BRDrawing_StringDrawingHelper::sizeOfString(string, font, QSizeF(width, 100000)).height());
}

float StringAdditions::widthOfStringWithAttributes(const QString &string, const QFont &font)
{
    return float(BRDrawing_StringDrawingHelper::sizeOfString(string, font).width() + 1);
}
