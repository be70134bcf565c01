#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QAbstractItemView;
class QPainter;
class QWidget;

// The look shared by the selection tables and outlines: white ground with tinted stripes that go on
// past the last row, selection filled with the window's tint, and the informative text of an empty
// list. Positions are in the viewport's coordinates (y grows downward).
class AquaSelectionDrawing
{
public:
    AquaSelectionDrawing() = delete;

    // The colour of the odd stripes: the tint of view (or of its window) blended 0.96 toward a light
    // grey; without a tint the system's second alternating colour.
    static QColor alternateBackgroundColor(const QWidget *view);

    // Fills rect with the selection colour: baseColor (blue when invalid) blended toward grey while
    // the list has the keyboard focus of the active window (keyView), toward white otherwise.
    static void drawSelectionInRect(
        QPainter *painter, const QRectF &rect, const QColor &baseColor, bool keyView);
    static QColor selectionColor(const QColor &baseColor, bool keyView);

    // The stripes of the rows that follow the last one (index rowCount on, starting at lastRowBottom)
    // and of the rows above the first one (indices -1, -2, … ending at firstRowTop), each
    // stripeHeight high, that fill clip: only the odd indices are filled.
    static QList<QRect> stripesBelowLastRow(
        int rowCount, int lastRowBottom, const QRect &clip, int stripeHeight);
    static QList<QRect> stripesAboveFirstRow(int firstRowTop, const QRect &clip, int stripeHeight);

    // Whether the list's selection is drawn in the focused colour.
    static bool isKeyView(const QWidget *list, bool useAlternateColorIfNotFirstResponder);

    // Makes the standard selection and stripes of the style invisible, so that only the list's own
    // drawing shows them; selected text keeps the normal text colour.
    static void neutralizeStylePalette(QWidget *list);

    // The informative text of an empty list centred in bounds, in a rounded box tinted with tintColor
    // when border is set. fontSize -1 chooses it: a large light font in bounds wider and higher than
    // 500, the standard size otherwise. Nothing is drawn when the text would not fit in the height
    // less 30. Answers the text's rectangle (empty when nothing was drawn).
    static QRect drawEmptyListInformationString(QPainter *painter, const QString &string, const QRect &bounds,
        int fontSize, const QColor &tintColor, bool border);
    // The font and text rectangle that drawing would use.
    static QFont emptyListFont(const QRect &bounds, int fontSize);
    static QRect emptyListTextRect(const QString &string, const QRect &bounds, const QFont &font);
};
