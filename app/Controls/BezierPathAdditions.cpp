/*
 * Turns text into an outline path and fills paths with gradients. For text, each paragraph is laid
 * out as a single unwrapped line, its outlines are gathered by a BezierNSLayoutManager, and the
 * finished path is moved to the origin.
 */
#include "app/Controls/BezierPathAdditions.h"

#include "app/Controls/BezierNSLayoutManager.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

QPainterPath BezierPathAdditions::bezierPathForString(const QString &string, const QFont &font)
{
    BezierNSLayoutManager manager;
    // Even an empty path has to be set first, or the manager would drop the glyphs.
    manager.setTheBezierPath(QPainterPath());
    const QFontMetricsF metrics(font);
    // The pair comes first in the pattern so that "\r\n" counts as one break, not two with an
    // empty paragraph between.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
    const QStringList paragraphs = string.split(breaks);
    qreal y = 0;
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setPosition(QPointF(0, y));
        layout.endLayout();
        manager.drawGlyphsForLayout(layout, QPointF(0, 0));
        // An empty paragraph adds no outline but still takes up a line's height.
        y += metrics.lineSpacing();
    }
    QPainterPath path = manager.theBezierPath();
    if (path.isEmpty())
        return path;
    const QRectF bounds = path.boundingRect();
    // Whole-unit moves keep the outline on the same pixel grid as text drawn at whole positions.
    return path.translated(-std::round(float(bounds.x())), -std::round(float(bounds.y())));
}

void BezierPathAdditions::fillPath(QPainter *painter, const QPainterPath &path, const QColor &fromColor,
    const QColor &toColor, bool horizontal)
{
    if (!painter || path.isEmpty())
        return;
    const QRectF bounds = path.boundingRect();
    QLinearGradient gradient = horizontal ? QLinearGradient(bounds.topLeft(), bounds.topRight())
                                          : QLinearGradient(bounds.bottomLeft(), bounds.topLeft());
    gradient.setColorAt(0, fromColor);
    gradient.setColorAt(1, toColor);
    painter->fillPath(path, gradient);
}
