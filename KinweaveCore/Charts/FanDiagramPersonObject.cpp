/*
 * Draws one person's segment of a fan chart, tells whether a point lies on it, and writes it to
 * and reads it from an archive. The geometry is held in chart coordinates as a centre, two radii
 * and two angles, and segmentPath() turns it into the outline. setSegment() takes the frame from
 * that outline, while drawing and hit testing map the same outline through toOwnSpace(), so what
 * is seen and what can be clicked agree. Name and gender are copied from the person when the
 * object is made, so drawing never asks the person.
 */
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
// Blends linearly from a (share 0) to b (share 1); a red of 0.5 mixed with white at 0.8 becomes
// 0.5 * 0.2 + 1 * 0.8 = 0.9. Alpha is not carried over, so the result is opaque.
QColor mixed(const QColor &a, const QColor &b, double share)
{
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
        float(a.greenF() * (1 - share) + b.greenF() * share),
        float(a.blueF() * (1 - share) + b.blueF() * share));
}
} // namespace

// The frame stays empty until setSegment() is called. Without a person the name is empty and the
// gender keeps its default of 2, which fillColor() shows as unknown.
FanDiagramPersonObject::FanDiagramPersonObject(Person *person, QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
    , m_person(person)
    , m_baseFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(10))
{
    if (person) {
        m_name = person->fullName();
        m_gender = person->gender();
    }
}

// The person is not owned. Callers get null once it is no longer alive, while the copied name and
// gender go on being drawn.
Person *FanDiagramPersonObject::person() const
{
    return m_person && m_person->isAlive() ? m_person : nullptr;
}

void FanDiagramPersonObject::setName(const QString &name)
{
    m_name = name;
    objectPropertiesDidChange();
}

void FanDiagramPersonObject::setDetail(const QString &detail)
{
    m_detail = detail;
    objectPropertiesDidChange();
}

// Takes the values as given, with no range check. The fields must be stored before setFrame(),
// because segmentPath() reads them.
void FanDiagramPersonObject::setSegment(
    const QPointF &centre, double innerRadius, double outerRadius, double startAngle, double spanAngle)
{
    m_centre = centre;
    m_innerRadius = innerRadius;
    m_outerRadius = outerRadius;
    m_startAngle = startAngle;
    m_spanAngle = spanAngle;
    setFrame(segmentPath().boundingRect());
    objectPropertiesDidChange();
}

QPainterPath FanDiagramPersonObject::segmentPath() const
{
    QPainterPath path;
    const QRectF outer(
        m_centre.x() - m_outerRadius, m_centre.y() - m_outerRadius, 2 * m_outerRadius, 2 * m_outerRadius);
    // A full disc needs its own case: the general route below would add a straight line to the
    // centre and back.
    if (m_innerRadius <= 0 && m_spanAngle >= 360) {
        path.addEllipse(outer);
        return path;
    }
    // QPainterPath's angles run counter-clockwise in a y-down space; chart space is y up, so the sign
    // turns.
    const QRectF inner(
        m_centre.x() - m_innerRadius, m_centre.y() - m_innerRadius, 2 * m_innerRadius, 2 * m_innerRadius);
    // A path angle a lands at (cos a, -sin a) from the centre, so a chart angle of 90 passed as
    // -90 gives y = +radius, which is the top when y points up.
    path.arcMoveTo(outer, -m_startAngle);
    path.arcTo(outer, -m_startAngle, -m_spanAngle);
    // The inner arc runs backwards, from the end angle to the start. With start 30 and span 60 the
    // outer arc goes from -30 to -90 and the inner one from -90 back to -30; arcTo() itself draws
    // the straight side that joins them.
    if (m_innerRadius > 0)
        path.arcTo(inner, -(m_startAngle + m_spanAngle), m_spanAngle);
    else
        path.lineTo(m_centre);
    // Closing draws the remaining straight side, back to where the outer arc began.
    path.closeSubpath();
    return path;
}

void FanDiagramPersonObject::setColoring(int coloring)
{
    m_coloring = coloring;
    objectPropertiesDidChange();
}

void FanDiagramPersonObject::setBackgroundMode(int mode)
{
    m_backgroundMode = mode;
    objectPropertiesDidChange();
}

// The size is converted before it is stored, so baseFont() may return another size than the one
// passed in.
void FanDiagramPersonObject::setBaseFont(const QFont &font)
{
    m_baseFont = BRDrawing_FontsHelper::fontWithSizeInDrawingUnits(font);
    objectPropertiesDidChange();
}

void FanDiagramPersonObject::setGeneration(int generation)
{
    m_generation = generation;
    objectPropertiesDidChange();
}

// Gives the full tint; drawObjectWithMode() mixes it with white for the background and with black
// for the outline. Colourings other than gender and generation come out grey.
QColor FanDiagramPersonObject::fillColor() const
{
    switch (m_coloring) {
    case DiagramPersonBoxObject::GenderColoring:
        return m_gender == 0 ? CommonColorsHelper::manColor()
            : m_gender == 1  ? CommonColorsHelper::womanColor()
                             : CommonColorsHelper::unknownGenderColor();
    case DiagramPersonBoxObject::GenerationColoring:
        return CommonColorsHelper::colorForHierarchicalLevel(m_generation);
    default:
        return QColor(200, 200, 200);
    }
}

// The centre has to travel with the frame: the outline is built around the centre and then shifted
// by the frame, so moving just one would draw the segment out of place.
void FanDiagramPersonObject::moveBy(const QPointF &offset)
{
    m_centre += offset;
    BaseDiagramObject::moveBy(offset);
}

// Shifts the frame's left edge to x = 0 and flips y, so that the frame's upper edge becomes 0. For
// a frame with y 100 and height 50, chart y 150 maps to 0 and chart y 100 to 50.
QTransform FanDiagramPersonObject::toOwnSpace() const
{
    const QRectF frame = this->frame();
    return QTransform(1, 0, 0, -1, -frame.x(), frame.y() + frame.height());
}

// Tests the real outline and not the frame, since the frame of a curved segment also covers
// corners that belong to its neighbours.
bool FanDiagramPersonObject::containsPointInObjectSpace(const QPointF &point) const
{
    return toOwnSpace().map(segmentPath()).contains(point);
}

void FanDiagramPersonObject::drawObjectWithMode(int, float, QPainter *context)
{
    const QTransform transform = toOwnSpace();
    const QPainterPath path = transform.map(segmentPath());
    const QColor tint = fillColor();
    // The text below moves and turns the painter, so its state is saved here and restored at the
    // end.
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    QBrush brush;
    switch (m_backgroundMode) {
    case PlainBackground:
        brush = QBrush(mixed(tint, Qt::white, 0.8));
        break;
    case GenerationRingsBackground:
        // Even generations get the stronger tint and odd ones the paler, so neighbouring rings
        // stand apart.
        brush = QBrush(mixed(tint, Qt::white, m_generation % 2 == 0 ? 0.62 : 0.84));
        break;
    default: {
        // The gradient is centred on the chart and not on the segment, so segments with the same
        // radii shade alike around the ring.
        QRadialGradient gradient(transform.map(m_centre), m_outerRadius);
        gradient.setColorAt(0, Qt::white);
        // The stop sits where the ring begins: radii 64 and 128 put it at 0.5. The lower bound of
        // 1 avoids dividing by zero. For the disc in the middle the stop falls on 0 and replaces
        // the white set there.
        gradient.setColorAt(
            std::clamp(m_innerRadius / std::max(1.0, m_outerRadius), 0.0, 1.0), mixed(tint, Qt::white, 0.85));
        gradient.setColorAt(1, mixed(tint, Qt::white, 0.55));
        brush = QBrush(gradient);
        break;
    }
    }
    context->setBrush(brush);
    context->setPen(QPen(mixed(tint, Qt::black, 0.45), 0.8));
    context->drawPath(path);

    // The text stands across the ring where the ring is wider than the segment's arc, along the
    // arc otherwise; either way it reads from the centre outwards or left to right.
    const double middleRadius = m_innerRadius <= 0 ? 0 : (m_innerRadius + m_outerRadius) / 2;
    const double middleAngle = m_startAngle + m_spanAngle / 2;
    const double radians = qDegreesToRadians(middleAngle);
    // The middle is worked out with y up and mapped afterwards; it becomes the painter's origin
    // for the text.
    const QPointF middle =
        transform.map(m_centre + QPointF(middleRadius * std::cos(radians), middleRadius * std::sin(radians)));
    const double ring = m_outerRadius - m_innerRadius;
    // For the middle disc the diameter stands in for the arc. With radii 128 and 238 and a span of
    // 15 degrees the arc is about 0.262 * 183 = 48, less than the ring's 110, so the text runs
    // along the radius.
    const double arc = m_innerRadius <= 0 ? 2 * m_outerRadius : qDegreesToRadians(m_spanAngle) * middleRadius;
    const bool radial = m_innerRadius > 0 && ring > arc;
    // Length is the room in reading direction and across the room for stacked lines, both less a
    // tenth as margin. In the example above they are 99 and about 43.
    const double length = (radial ? ring : arc) * 0.9;
    const double across = (radial ? arc : ring) * 0.9;
    context->translate(middle);
    if (m_innerRadius > 0) {
        // In own space (y down) the angle turns the other way.
        double rotation = radial ? -middleAngle : 90 - middleAngle;
        // On the left half the text would stand on its head, so it gets a half turn more: at 180
        // degrees the rotation is -180 + 180 = 0.
        if (radial && (middleAngle > 90 && middleAngle < 270))
            rotation += 180;
        context->rotate(rotation);
    }
    QFont nameFont = m_baseFont;
    nameFont.setBold(true);
    QFont detailFont = m_baseFont;
    const double lineHeight = QFontMetricsF(nameFont).height();
    // Shrink the text where the segment is small, down to a size that still prints.
    const double fit = std::min(1.0, across / (lineHeight * (m_detail.isEmpty() ? 1.1 : 2.1)));
    // One line needs 1.1 line heights and two need 2.1. With a line height of 15 and a detail line
    // that is 31.5, so 12.6 units of room give a fit of 0.4.
    if (fit < 1) {
        // In drawing units, as everything the object draws: a point size would grow on a printer.
        const qreal size = BRDrawing_FontsHelper::sizeOfPlattformFont(m_baseFont);
        // This is the ratio of the new size to the old. A size of 10 with a fit of 0.4 gives 0.4;
        // a fit of 0.2 would mean size 2, so the floor of 3 makes it 0.3.
        const qreal shrink = std::max(3.0, size * fit) / size;
        nameFont = BRDrawing_FontsHelper::fontWithSizeInDrawingUnits(nameFont, shrink);
        detailFont = BRDrawing_FontsHelper::fontWithSizeInDrawingUnits(detailFont, shrink);
    }
    // Measured after shrinking, because the line positions and the cutting of long text depend on
    // the final fonts.
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF detailMetrics(detailFont);
    const double total = nameMetrics.height() + (m_detail.isEmpty() ? 0 : detailMetrics.height());
    context->setPen(QColor(30, 30, 30));
    context->setFont(nameFont);
    // The origin is the middle of the segment, so the block of one or two lines is centred around
    // zero.
    const QRectF nameRect(-length / 2, -total / 2, length, nameMetrics.height());
    context->drawText(nameRect, Qt::AlignCenter, nameMetrics.elidedText(m_name, Qt::ElideRight, length));
    if (!m_detail.isEmpty()) {
        context->setFont(detailFont);
        context->setPen(QColor(70, 70, 70));
        const QRectF detailRect(-length / 2, nameRect.bottom(), length, detailMetrics.height());
        context->drawText(
            detailRect, Qt::AlignCenter, detailMetrics.elidedText(m_detail, Qt::ElideRight, length));
    }
    context->restore();
}

KW_REGISTER_DIAGRAM_OBJECT_KIND("fanPerson", FanDiagramPersonObject)

namespace A = DiagramObjectsContainerArchive;

// The keys and value types must match those in readArchiveFields(). A person no longer alive is
// left out, and the copied name and gender still describe the segment.
void FanDiagramPersonObject::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    record.insert(QStringLiteral("name"), m_name);
    record.insert(QStringLiteral("detail"), m_detail);
    record.insert(QStringLiteral("centre"), A::valueOfPoint(m_centre));
    record.insert(QStringLiteral("innerRadius"), m_innerRadius);
    record.insert(QStringLiteral("outerRadius"), m_outerRadius);
    record.insert(QStringLiteral("startAngle"), m_startAngle);
    record.insert(QStringLiteral("spanAngle"), m_spanAngle);
    record.insert(QStringLiteral("coloring"), m_coloring);
    record.insert(QStringLiteral("backgroundMode"), m_backgroundMode);
    record.insert(QStringLiteral("baseFont"), A::valueOfFont(m_baseFont));
    record.insert(QStringLiteral("gender"), m_gender);
    record.insert(QStringLiteral("generation"), m_generation);
    if (Person *person = this->person())
        record.insert(QStringLiteral("person"), person->uniqueID());
}

// Reads into locals first and assigns after the checks, so a rejected record leaves this class's
// own fields as they were.
bool FanDiagramPersonObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *context)
{
    bool ok = true;
    const QString name = A::stringOfValue(record.value(QStringLiteral("name")), m_name, &ok);
    const QString detail = A::stringOfValue(record.value(QStringLiteral("detail")), m_detail, &ok);
    const QPointF centre = A::pointOfValue(record.value(QStringLiteral("centre")), m_centre, &ok);
    const double inner = A::numberOfValue(record.value(QStringLiteral("innerRadius")), m_innerRadius, &ok);
    const double outer = A::numberOfValue(record.value(QStringLiteral("outerRadius")), m_outerRadius, &ok);
    const double start = A::numberOfValue(record.value(QStringLiteral("startAngle")), m_startAngle, &ok);
    const double span = A::numberOfValue(record.value(QStringLiteral("spanAngle")), m_spanAngle, &ok);
    const qint64 coloring = A::integerOfValue(record.value(QStringLiteral("coloring")), m_coloring, &ok);
    const qint64 background =
        A::integerOfValue(record.value(QStringLiteral("backgroundMode")), m_backgroundMode, &ok);
    const QFont font = A::fontOfValue(record.value(QStringLiteral("baseFont")), m_baseFont, &ok);
    const qint64 gender = A::integerOfValue(record.value(QStringLiteral("gender")), m_gender, &ok);
    const qint64 generation =
        A::integerOfValue(record.value(QStringLiteral("generation")), m_generation, &ok);
    // Here person is the stored ID and hides the method of that name. It is looked up after the
    // checks and just when a context is given.
    const QString person = A::stringOfValue(record.value(QStringLiteral("person")), QString(), &ok);
    // The base class reads last, and not at all when a value failed or the radii break 0 <= inner
    // <= outer.
    if (!ok || inner < 0 || outer < inner || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    m_name = name;
    m_detail = detail;
    m_centre = centre;
    m_innerRadius = inner;
    m_outerRadius = outer;
    m_startAngle = start;
    m_spanAngle = std::clamp(span, 0.0, 360.0);
    // Numbers outside the known colourings and background modes fall back to the defaults instead
    // of rejecting the record.
    m_coloring = allColoringEnumsAsNumbers().contains(int(coloring)) ? int(coloring)
                                                                     : DiagramPersonBoxObject::GenderColoring;
    m_backgroundMode =
        allBackgroundModeEnumsAsNumbers().contains(int(background)) ? int(background) : GradientBackground;
    m_baseFont = BRDrawing_FontsHelper::fontWithSizeInDrawingUnits(font);
    m_gender = gender >= 0 && gender <= 2 ? int(gender) : 2;
    // Clamped while still 64 bits wide, so a huge number cannot wrap around when narrowed to int.
    m_generation = int(std::clamp<qint64>(generation, 0, 10000));
    // The person, when the chart is read back into the person's database.
    if (!person.isEmpty() && context)
        m_person = dynamic_cast<Person *>(context->objectForUniqueID(person, QStringLiteral("Person")));
    objectPropertiesDidChange();
    return true;
}
