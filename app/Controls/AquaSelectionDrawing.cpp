/*
 * Computes the colours, stripe rectangles and empty-list text that the selection lists paint.
 * Nothing is remembered between calls: colours start from a tint and have fallbacks for a missing
 * one, and the stripe functions only return rectangles, which the caller fills. Drawing the
 * empty-list text first chooses a font, then measures the wrapped text, gives up if it is too
 * tall, and only then paints the box and the text.
 */
#include "app/Controls/AquaSelectionDrawing.h"

#include "app/Controls/TintColorAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

namespace {
QColor grey(qreal white, qreal alpha = 1)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}
} // namespace

QColor AquaSelectionDrawing::alternateBackgroundColor(const QWidget *view)
{
    QColor tint = TintColorAdditions::tintColorIfAvailableOrNull(view);
    if (!tint.isValid()) {
        // The application's palette is read, not the view's, because neutralizeStylePalette makes
        // a list's own AlternateBase transparent. If the two system colours are equal the stripes
        // would not show, so blue is blended instead.
        const QPalette system = QApplication::palette();
        if (system.color(QPalette::AlternateBase) != system.color(QPalette::Base))
            return system.color(QPalette::AlternateBase);
        tint = QColor(Qt::blue);
    }
    QColor blended = BRDrawing_ColorsHelper::blendedColorWithFraction(tint, 0.96, grey(0.97));
    blended.setAlphaF(1);
    return blended;
}

QColor AquaSelectionDrawing::selectionColor(const QColor &baseColor, bool keyView)
{
    const QColor base = baseColor.isValid() ? baseColor : QColor(Qt::blue);
    return keyView ? BRDrawing_ColorsHelper::blendedColorWithFraction(base, 0.7, grey(0.5))
                   : BRDrawing_ColorsHelper::blendedColorWithFraction(base, 0.8, grey(0.9));
}

void AquaSelectionDrawing::drawSelectionInRect(
    QPainter *painter, const QRectF &rect, const QColor &baseColor, bool keyView)
{
    painter->fillRect(rect, selectionColor(baseColor, keyView));
}

QList<QRect> AquaSelectionDrawing::stripesBelowLastRow(
    int rowCount, int lastRowBottom, const QRect &clip, int stripeHeight)
{
    QList<QRect> stripes;
    if (stripeHeight <= 0)
        return stripes;
    int p = lastRowBottom;
    int n = rowCount;
    const int end = clip.y() + clip.height();
    // Skip whole stripes above the clip without drawing them (a tall empty area scrolled far).
    if (p < clip.y()) {
        // Rounding down keeps the stripe that straddles the clip's top edge. With p 30, a clip top
        // of 100 and height 20, three stripes are skipped: p becomes 90 and n grows by 3, so the
        // odd-even pattern stays in step.
        const int skipped = (clip.y() - p) / stripeHeight;
        p += skipped * stripeHeight;
        n += skipped;
    }
    for (; p < end; p += stripeHeight, ++n) {
        if (n % 2 != 0)
            stripes.append(QRect(clip.x(), p, clip.width(), stripeHeight));
    }
    return stripes;
}

QList<QRect> AquaSelectionDrawing::stripesAboveFirstRow(int firstRowTop, const QRect &clip, int stripeHeight)
{
    QList<QRect> stripes;
    // Past this check there is a gap above the first row, so the loop below may run once before
    // testing its condition.
    if (stripeHeight <= 0 || clip.y() >= firstRowTop)
        return stripes;
    int p = firstRowTop - stripeHeight;
    int n = -1;
    do {
        // The test is against 0 because -1 % 2 is -1 in C++. With firstRowTop 50, height 20 and
        // clip top 0, the stripes at 30 (n -1) and -10 (n -3) are filled, the one at 10 (n -2) is
        // not.
        if (n % 2 != 0)
            stripes.append(QRect(clip.x(), p, clip.width(), stripeHeight));
        p -= stripeHeight;
        --n;
    } while (p + stripeHeight > clip.y());
    return stripes;
}

bool AquaSelectionDrawing::isKeyView(const QWidget *list, bool useAlternateColorIfNotFirstResponder)
{
    // Without the alternate colour the selection keeps the focused look wherever the focus is.
    if (!useAlternateColorIfNotFirstResponder)
        return true;
    return list && list->hasFocus() && list->window() && list->window()->isActiveWindow();
}

void AquaSelectionDrawing::neutralizeStylePalette(QWidget *list)
{
    QPalette palette = list->palette();
    // Each group holds its own colours; one left out would bring the style's selection back, for
    // instance when the window turns inactive.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, Qt::transparent);
        palette.setColor(group, QPalette::AlternateBase, Qt::transparent);
        palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
    list->setPalette(palette);
}

QFont AquaSelectionDrawing::emptyListFont(const QRect &bounds, int fontSize)
{
    if (fontSize != -1)
        return BRDrawing_FontsHelper::defaultPlattformFontOfSize(fontSize);
    if (bounds.width() > 500 && bounds.height() > 500)
        return BRDrawing_FontsHelper::defaultUltraLightPlattformFontOfSize(22);
    return BRDrawing_FontsHelper::defaultPlattformFontOfSize(BRDrawing_FontsHelper::standardSystemFontSize);
}

QRect AquaSelectionDrawing::emptyListTextRect(const QString &string, const QRect &bounds, const QFont &font)
{
    // At least 50 stays free on either side: bounds 400 wide give 300, 800 give the cap of 600,
    // and 100 or less leave no room for text.
    const int width = std::min(600, bounds.width() - 100);
    if (width <= 0)
        return QRect();
    const QRect measured = QFontMetrics(font).boundingRect(
        QRect(0, 0, width, bounds.height()), Qt::AlignHCenter | Qt::TextWordWrap, string);
    const qreal x = bounds.x() + bounds.width() / 2.0 - measured.width() / 2.0;
    const qreal y = bounds.y() + bounds.height() / 2.0 - measured.height() / 2.0;
    // Whole pixels, rounded outward.
    const int left = int(std::floor(x));
    const int top = int(std::floor(y));
    const int right = int(std::ceil(x + measured.width()));
    const int bottom = int(std::ceil(y + measured.height()));
    return QRect(left, top, right - left, bottom - top);
}

QRect AquaSelectionDrawing::drawEmptyListInformationString(QPainter *painter, const QString &string,
    const QRect &bounds, int fontSize, const QColor &tintColor, bool border)
{
    const QFont font = emptyListFont(bounds, fontSize);
    const QRect textRect = emptyListTextRect(string, bounds, font);
    if (textRect.isEmpty() || textRect.height() >= bounds.height() - 30)
        return QRect();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (border) {
        // The half pixel centres the 1 wide outline on a pixel, which keeps it sharp under
        // antialiasing.
        const QRectF box = QRectF(textRect).adjusted(-26.5, -26.5, 26.5, 26.5);
        // A soft shadow below the box: rings of growing size and falling opacity stand in for a blur.
        painter->setPen(Qt::NoPen);
        for (int ring = 10; ring >= 1; --ring) {
            const qreal spread = ring * 2.0;
            QPainterPath shadow;
            shadow.addRoundedRect(
                box.adjusted(-spread, -spread, spread, spread).translated(0, 2), 6 + spread, 6 + spread);
            // Opacity rises inward, from 0.0025 at ring 10 to 0.025 at ring 1, and the overlapping
            // rings add up toward the box.
            painter->setBrush(QColor::fromRgbF(0, 0, 0, float(0.05 / 10 * (11 - ring) / 2)));
            painter->drawPath(shadow);
        }
        const QColor tint = tintColor.isValid() ? tintColor : QColor(Qt::blue);
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        painter->setBrush(BRDrawing_ColorsHelper::blendedColorWithFraction(tint, 0.985, Qt::white));
        painter->setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.15f), 1));
        painter->drawPath(path);
    }
    painter->setFont(font);
    painter->setPen(QColor::fromRgbF(0, 0, 0, 0.8f));
    // Wraps as in the measurement; the outward rounding there keeps a line from breaking earlier
    // here.
    painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, string);
    painter->restore();
    return textRect;
}
