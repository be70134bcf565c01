/*
 * Keeps a list cell in step with one record and draws it. A subclass passes its record to
 * setObservedObject, whose observers call the subclass's updateProperties; that in turn pushes
 * text and picture back through the setters here, which store them and ask for a repaint. The
 * rectangles for drawing and hit tests are worked out anew from rectForContent on each use, so
 * they follow the cell's size. A click on the jump button is claimed on the press, decided on the
 * release and passed through list and sheet to the sheet's delegate.
 */
#include "app/EditSheets/EditSheetListObjectControl.h"

#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/ManagedObject.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int jumpButtonWidth = 8;
// The jump button is narrow; a click a little to its left still counts.
constexpr int jumpButtonHitSlack = 6;
constexpr int jumpFadeMs = 150;

// Rounds outward, so the result covers the whole of rect: edges at 1.2 and 3.5 become 1 and 4, a
// width of 3.
QRect integralRect(const QRectF &rect)
{
    const int left = int(std::floor(rect.left()));
    const int top = int(std::floor(rect.top()));
    return QRect(left, top, int(std::ceil(rect.right())) - left, int(std::ceil(rect.bottom())) - top);
}
} // namespace

EditSheetListObjectControl::EditSheetListObjectControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
    , m_jumpImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditSheetListJumpIcon")))
{
}

EditSheetListObjectControl::~EditSheetListObjectControl()
{
    // The observers' callbacks use this cell, so they are removed before it goes.
    stopObserving();
}

// Leaves the cell without a record but does not refresh what it shows; setObservedObject does that
// afterwards.
void EditSheetListObjectControl::stopObserving()
{
    for (int id : std::as_const(m_observations))
        KeyValueCoding::removeObserver(id);
    m_observations.clear();
    m_object = nullptr;
}

void EditSheetListObjectControl::setObservedObject(ManagedObject *object, const QStringList &keyPaths)
{
    // Setting the same record again keeps the observers it has, and keyPaths is then not looked
    // at; only the properties are read again below.
    if (object != m_object) {
        stopObserving();
        m_object = object;
        if (object) {
            for (const QString &keyPath : keyPaths)
                m_observations.append(object->addObserver(keyPath, this, [this] { updateProperties(); }));
            // A record deleted for good (its deletion saved) goes; the cell forgets it.
            m_observations.append(object->observeDestruction(this, [this] {
                // Both members are reset before updateProperties, which reads the record through
                // observedObject and must find none. With the ids gone, a later stopObserving has
                // nothing left to remove.
                m_observations.clear();
                m_object = nullptr;
                updateProperties();
            }));
        }
    }
    // Runs for a null record too, so that the subclass can put its empty state in place.
    updateProperties();
}

void EditSheetListObjectControl::setLabelString(const QString &text)
{
    m_text = text;
    update();
}

void EditSheetListObjectControl::setIcon(const QImage &icon)
{
    m_icon = icon;
    update();
}

void EditSheetListObjectControl::setHasPlaceholderColoring(bool placeholder)
{
    m_textColor = placeholder ? QColor(Qt::lightGray) : QColor(Qt::black);
    m_iconOpacity = placeholder ? 0.3 : 1.0;
    update();
}

void EditSheetListObjectControl::setLabelFontSize(qreal points)
{
    QFont sized = font();
    sized.setPointSizeF(points);
    setFont(sized);
    update();
}

QRect EditSheetListObjectControl::textRect() const
{
    // Room for the jump button at the right, and for the picture at the left when there is one.
    QRect text = rectForContent();
    // Content 200 wide leaves 180 for the text, or 160 with a picture, whose 20 come off the left
    // edge.
    text.setWidth(text.width() - 20);
    if (!m_icon.isNull())
        text.adjust(20, 0, 0, 0);
    return text;
}

QRect EditSheetListObjectControl::iconRect() const
{
    if (m_icon.isNull())
        return QRect();
    // The picture is scaled up or down to the largest size that keeps its proportions inside the
    // subclass's box, then centred: 32 by 32 in a box 16 wide and 20 high becomes 16 by 16, 2
    // below the top.
    const QRectF box = iconBox(rectForContent());
    QRectF fitted(QPointF(), QSizeF(m_icon.size()).scaled(box.size(), Qt::KeepAspectRatio));
    fitted.moveCenter(box.center());
    return integralRect(fitted);
}

QRect EditSheetListObjectControl::jumpButtonRect() const
{
    const QRect content = rectForContent();
    return QRect(
        content.x() + content.width() - jumpButtonWidth, content.y(), jumpButtonWidth, content.height());
}

void EditSheetListObjectControl::paint(QPainter &painter) const
{
    const QRect text = textRect();
    painter.setFont(font());
    painter.setPen(m_textColor);
    // Wrapped text is drawn whole; a single line is cut in the middle to the text width, which
    // keeps its start and end readable.
    if (m_wraps)
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
    else
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            QFontMetrics(font()).elidedText(m_text, Qt::ElideMiddle, text.width()));
    if (!m_icon.isNull()) {
        // The saved state keeps the picture's opacity from leaking into the jump image drawn
        // below.
        painter.save();
        painter.setOpacity(m_iconOpacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(iconRect(), m_icon);
        painter.restore();
    }
    // Comes after text and picture, so that only the jump image is left out when there is no
    // record or the fade is at zero.
    if (isJumpButtonHidden() || m_jumpAlpha <= 0.0 || m_jumpImage.isNull())
        return;
    // Scaled down to the button when too large, never up; at the top, as the first line of text.
    const QRect button = jumpButtonRect();
    QSizeF size = m_jumpImage.deviceIndependentSize();
    if (size.width() > button.width() || size.height() > button.height())
        size = size.scaled(QSizeF(button.size()), Qt::KeepAspectRatio);
    const qreal lineHeight = QFontMetricsF(font()).height();
    // Centred across the button and within the first line of text: 8 high in a line of 14 starts 3
    // below the top. An image taller than the line starts at the top instead of above it.
    const QRectF image(button.x() + (button.width() - size.width()) / 2,
        button.y() + std::max(0.0, (lineHeight - size.height()) / 2), size.width(), size.height());
    painter.save();
    painter.setOpacity(m_jumpAlpha);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(image, m_jumpImage);
    painter.restore();
}

bool EditSheetListObjectControl::mousePress(QMouseEvent *event)
{
    // With content from 0 to 200 the button starts at 192 and a press counts from 186 through 203.
    // A press that is not claimed here leaves m_jumpPressed unset, so its release is not claimed
    // either.
    if (event->button() != Qt::LeftButton || isJumpButtonHidden()
        || !jumpButtonRect().adjusted(-jumpButtonHitSlack, 0, 4, 0).contains(event->position().toPoint()))
        return false;
    m_jumpPressed = true;
    return true;
}

bool EditSheetListObjectControl::mouseRelease(QMouseEvent *event)
{
    if (!m_jumpPressed)
        return false;
    // Reset before the jump, so that the host's reaction finds no press pending; a release outside
    // the button ends the press without a jump.
    m_jumpPressed = false;
    // A momentary button: the jump happens on the release inside it.
    if (jumpButtonRect().adjusted(-jumpButtonHitSlack, 0, 4, 0).contains(event->position().toPoint()))
        jumpToObject();
    return true;
}

void EditSheetListObjectControl::jumpToObject()
{
    // The pointer is held until the record is destroyed, so being alive is tested on its own.
    if (!m_object || !m_object->isAlive())
        return;
    BaseEditSheetListContentSubView *list = listContentSubView();
    EditSheetView *sheet = list ? list->editSheetView() : nullptr;
    // List, sheet or delegate may each be absent; the request is then dropped silently.
    if (EditSheetViewDelegate *delegate = sheet ? sheet->editSheetViewDelegate() : nullptr)
        delegate->editSheetViewRequestsEditForObject(sheet, m_object);
}

void EditSheetListObjectControl::setHovered(bool hovered)
{
    BaseEditSheetListControl::setHovered(hovered);
    fadeJumpButton(hovered ? 1.0 : 0.0);
}

void EditSheetListObjectControl::fadeJumpButton(qreal alpha)
{
    // Stopping leaves m_jumpAlpha where the fade had got to. A pointer that returns at 0.4
    // therefore fades on from 0.4 to 1 without a jump in brightness, again over the full duration.
    if (m_jumpAnimation)
        m_jumpAnimation->stop();
    if (qFuzzyCompare(m_jumpAlpha, alpha))
        return;
    // Hover buttons fade whatever the animation setting says.
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(jumpFadeMs);
    animation->setStartValue(m_jumpAlpha);
    animation->setEndValue(alpha);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_jumpAlpha = value.toReal();
        update();
    });
    m_jumpAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Empty text is measured as one letter, so an empty cell keeps the height of a line. The width is
// held to at least 1 because callers subtract their margins from it first.
qint64 EditSheetListObjectControl::textHeightForWidth(qint64 width) const
{
    return m_measure.height(
        font(), m_text.isEmpty() ? QStringLiteral("X") : m_text, int(std::max<qint64>(1, width)), m_wraps);
}
