/*
 * Shows a small panel of rows, each a title with an optional icon, near a given position. The
 * height limit decides how many lines fit, and when rows are left over the last line tells how
 * many. Measuring and drawing both go through shownTitles and rowFont, so the panel's size matches
 * what is painted in it.
 */
#include "KinweaveCore/Drawing/ObjectInfoLayer.h"

#include "platform/Localization.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace {
QFont rowFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(11);
    return font;
}
} // namespace

ObjectInfoLayer::ObjectInfoLayer(const QList<Row> &rows, QObject *parent)
    : DrawingLayer(parent)
    , m_rows(rows)
{
    setObjectName(QStringLiteral("ObjectInfoLayer"));
    setBackgroundColor(QColor(20, 20, 24, 220));
    setCornerRadius(6);
    setBorder(QColor(255, 255, 255, 90), 1);
}

void ObjectInfoLayer::setMaximumHeight(int points)
{
    // At least one row always fits. The frame is not recomputed here, so a new limit changes the
    // panel's size only at the next presentInfoLayerInSuperlayer.
    m_maximumHeight = std::max(int(rowHeight + 2 * border), points);
    setNeedsDisplay();
}

int ObjectInfoLayer::shownRowCount() const
{
    const int fitting = std::max(1, int((m_maximumHeight - 2 * border) / rowHeight));
    return std::min(int(m_rows.size()), fitting);
}

QStringList ObjectInfoLayer::shownTitles() const
{
    QStringList titles;
    const int shown = shownRowCount();
    // The counting line takes the place of the last row that would fit, so that row is counted
    // too: with 10 rows and room for 4, three titles appear and the line says 10 - 4 + 1 = 7.
    const bool counts = shown < m_rows.size();
    for (int i = 0; i < shown - (counts ? 1 : 0); ++i)
        titles << m_rows.at(i).title;
    if (counts)
        titles << L("Localizable", "_ObjectInfoLayer_MoreObjects").arg(m_rows.size() - shown + 1);
    return titles;
}

QSizeF ObjectInfoLayer::panelSize() const
{
    const QFontMetricsF metrics(rowFont());
    qreal width = 0;
    for (const QString &title : shownTitles())
        width = std::max(width, metrics.horizontalAdvance(title));
    // The rowHeight + 4 is the icon column that drawInContext leaves before a title. Titles too
    // long for maximumWidth are elided there.
    width = std::min(maximumWidth, width + rowHeight + 4 + 2 * border);
    return {width, shownRowCount() * rowHeight + 2 * border};
}

QRectF ObjectInfoLayer::frameInRect(const QRectF &rect, const QPointF &position) const
{
    const QSizeF size = panelSize();
    // The panel goes to the right of and below the position, and flips to the other side on an
    // axis where it would pass the edge.
    qreal x = position.x() + distanceToPosition;
    if (x + size.width() > rect.right())
        x = position.x() - distanceToPosition - size.width();
    qreal y = position.y() + distanceToPosition;
    if (y + size.height() > rect.bottom())
        y = position.y() - distanceToPosition - size.height();
    // If neither side has room, the panel is pushed inside. The inner max keeps the upper limit
    // from falling below the lower one, which std::clamp does not allow; a panel larger than rect
    // starts at its left or top edge.
    x = std::clamp(x, rect.left(), std::max(rect.left(), rect.right() - size.width()));
    y = std::clamp(y, rect.top(), std::max(rect.top(), rect.bottom() - size.height()));
    return QRectF(QPointF(x, y), size);
}

void ObjectInfoLayer::presentInfoLayerInSuperlayer(
    DrawingLayer *superlayer, const QRectF &rect, const QPointF &position)
{
    setFrame(frameInRect(rect, position));
    if (superlayer)
        superlayer->addSublayer(this);
    setNeedsDisplay();
}

void ObjectInfoLayer::drawInContext(QPainter *context)
{
    context->setRenderHint(QPainter::Antialiasing);
    context->setFont(rowFont());
    context->setPen(Qt::white);
    const QStringList titles = shownTitles();
    const QFontMetricsF metrics(rowFont());
    const bool counts = shownRowCount() < m_rows.size();
    for (int i = 0; i < titles.size(); ++i) {
        const QRectF line(border, border + i * rowHeight, bounds().width() - 2 * border, rowHeight);
        qreal textLeft = line.left();
        // The counting line has no icon.
        const bool countingLine = counts && i == titles.size() - 1;
        if (!countingLine) {
            if (!m_rows.at(i).icon.isNull())
                context->drawImage(
                    QRectF(line.left(), line.top() + 1, rowHeight - 2, rowHeight - 2), m_rows.at(i).icon);
            // Rows without an icon are indented as well, so the titles line up.
            textLeft += rowHeight + 4;
        }
        const QRectF text(textLeft, line.top(), line.right() - textLeft, line.height());
        context->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(titles.at(i), Qt::ElideRight, text.width()));
    }
}
