/*
 * Draws word-wrapped text in the object's frame and keeps its font, colour and alignment, both
 * live and in the archive. Each setter drops an equal value; otherwise it makes a PropertyChange,
 * assigns the member and then calls objectPropertiesDidChange(). Measuring and drawing both go
 * through BRDrawing_StringDrawingHelper with the same text and font.
 */
#include "KinweaveCore/Charts/DiagramTextObject.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include <QPainter>

KW_REGISTER_DIAGRAM_OBJECT_KIND("text", DiagramTextObject)

namespace {
namespace A = DiagramObjectsContainerArchive;
constexpr char TextField[] = "text";
constexpr char FontField[] = "font";
constexpr char ColorField[] = "color";
constexpr char AlignmentField[] = "alignment";
} // namespace

DiagramTextObject::DiagramTextObject(const QString &text, QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
    , m_text(text)
    , m_font(BRDrawing_FontsHelper::defaultPlattformFontOfSize(12))
{
}

void DiagramTextObject::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Made before m_text changes and alive until the setter returns, so it spans both the
    // assignment and the notification.
    const PropertyChange change(this);
    m_text = text;
    objectPropertiesDidChange();
}

void DiagramTextObject::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    const PropertyChange change(this);
    m_font = font;
    objectPropertiesDidChange();
}

void DiagramTextObject::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    const PropertyChange change(this);
    m_color = color;
    objectPropertiesDidChange();
}

void DiagramTextObject::setAlignment(int alignment)
{
    if (alignment == m_alignment)
        return;
    const PropertyChange change(this);
    m_alignment = alignment;
    objectPropertiesDidChange();
}

QSizeF DiagramTextObject::sizeForWidth(double width) const
{
    return BRDrawing_StringDrawingHelper::sizeOfString(m_text, m_font, QSizeF(width, 0));
}

void DiagramTextObject::sizeToFitWidth(double width)
{
    const QSizeF size = sizeForWidth(width);
    // The bottom edge moves and the top stays: a frame at y 10 with height 40 has its top at 50,
    // and text needing 25 gives y 25, top still 50. The width stored is the one passed in, not the
    // measured one.
    const QRectF old = frame();
    // y grows upwards: the top edge is y + height.
    setFrame(QRectF(old.x(), old.y() + old.height() - size.height(), width, size.height()));
}

void DiagramTextObject::drawObjectWithMode(int, float, QPainter *context)
{
    // The rectangle starts at the origin, not at the frame's position, so the painter must already
    // be in the object's own space.
    BRDrawing_StringDrawingHelper::drawString(context, m_text, QRectF(QPointF(), frame().size()), m_font,
        m_color, m_alignment, BRDrawing_StringDrawingHelper::LineBreakByWordWrapping);
}

void DiagramTextObject::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    record.insert(QLatin1String(TextField), m_text);
    record.insert(QLatin1String(FontField), A::valueOfFont(m_font));
    record.insert(QLatin1String(ColorField), A::valueOfColor(m_color));
    record.insert(QLatin1String(AlignmentField), m_alignment);
}

bool DiagramTextObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *context)
{
    bool ok = true;
    // The fields go into locals first, with the present values as fallbacks, so a failed read
    // leaves these four members as they were.
    const QString text = A::stringOfValue(record.value(QLatin1String(TextField)), m_text, &ok);
    const QFont font = A::fontOfValue(record.value(QLatin1String(FontField)), m_font, &ok);
    const QColor color = A::colorOfValue(record.value(QLatin1String(ColorField)), m_color, &ok);
    const qint64 alignment = A::integerOfValue(record.value(QLatin1String(AlignmentField)), m_alignment, &ok);
    if (!ok || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    m_text = text;
    m_font = font;
    m_color = color;
    // The range is checked on the 64-bit value before it is narrowed; a code outside 0 to 2, such
    // as 7, becomes 1, centred.
    m_alignment = alignment >= 0 && alignment <= 2 ? int(alignment) : 1;
    objectPropertiesDidChange();
    return true;
}
