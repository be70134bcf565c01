/*
 * Keeps a row of buttons as data: addButtonWithTitle appends an entry with its icon redrawn to a
 * fixed square, and the position in that list is the index by which a button is later measured and
 * chosen. Sizes are worked out from the entry on each request, so nothing needs refreshing when
 * entries are added. Whether an image is a template is stored inside the image as a text entry, so
 * copies of the QImage keep it.
 */
#include "app/MainWindow/TouchBarButtonScrubber.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
const char templateKey[] = "isTemplate";
} // namespace

TouchBarButtonScrubber::TouchBarButtonScrubber(const QString &identifier)
    : m_identifier(identifier)
{
}

void TouchBarButtonScrubber::addButtonWithTitle(const QString &title, const QImage &icon, const QColor &color,
    QObject *target, const QString &actionString, std::function<void(const Entry &)> action,
    const QVariant &contextInfo)
{
    if (!target || (title.isEmpty() && icon.isNull()) || actionString.isEmpty())
        return;
    Entry entry;
    entry.title = title;
    // An absent icon stays null: the drawing function returns a 19 × 19 image even for a null
    // source, and the width would then count an icon.
    if (!icon.isNull())
        entry.icon = makeIconSuiteableForTouchBarButtonFromImage(icon);
    entry.color = color;
    entry.target = target;
    entry.actionString = actionString;
    entry.contextInfo = contextInfo;
    entry.action = std::move(action);
    m_buttonDictionaries.append(entry);
}

double TouchBarButtonScrubber::titleWidth(const QString &title)
{
    QFont font;
    font.setPixelSize(14);
    return QFontMetricsF(font).horizontalAdvance(title);
}

int TouchBarButtonScrubber::widthForTitleWidth(double width, bool hasTitle, bool hasIcon)
{
    if (!hasTitle)
        return hasIcon ? 50 : 0;
    // A title 40.3 wide gives 41 + 16 = 57, or 89 with an icon.
    return int(std::ceil(width) + 16) + (hasIcon ? 32 : 0);
}

QSize TouchBarButtonScrubber::sizeForItemAtIndex(int index) const
{
    if (index < 0 || index >= m_buttonDictionaries.size())
        return QSize();
    const Entry &entry = m_buttonDictionaries.at(index);
    const bool hasTitle = !entry.title.isEmpty();
    return QSize(widthForTitleWidth(hasTitle ? titleWidth(entry.title) : 0, hasTitle, !entry.icon.isNull()),
        itemHeight);
}

void TouchBarButtonScrubber::didSelectItemAtIndex(int index)
{
    if (index < 0 || index >= m_buttonDictionaries.size())
        return;
    m_selectedIndex = index;
    // A copy: the handler may add entries or drop the row.
    const Entry entry = m_buttonDictionaries.at(index);
    m_selectedIndex = -1;
    // The target is held weakly: once it is destroyed the entry keeps its place and size, but
    // choosing it does nothing.
    if (entry.target && entry.action)
        entry.action(entry);
}

bool TouchBarButtonScrubber::isTemplateImage(const QImage &image)
{
    return image.text(QLatin1String(templateKey)) == QLatin1String("1");
}

void TouchBarButtonScrubber::setTemplateImage(QImage &image, bool isTemplate)
{
    image.setText(QLatin1String(templateKey), isTemplate ? QStringLiteral("1") : QString());
}

QImage TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(
    const QImage &image, bool forceTemplate)
{
    QImage icon(iconSide, iconSide, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    if (!image.isNull()) {
        const QRectF target = BRDrawing_GeometryHelper::scaledRectInBounds(
            QRectF(0, 0, iconSide, iconSide), QSizeF(image.size()));
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target, image);
    }
    // The new icon carries none of its source's text, so the mark has to be set again here.
    setTemplateImage(icon, forceTemplate || isTemplateImage(image));
    return icon;
}
