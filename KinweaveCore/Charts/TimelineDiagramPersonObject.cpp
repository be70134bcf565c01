/*
 * One bar of the timeline, with a name that may run on past its end. The generator fills in name,
 * years, font, colour and bar width; drawing uses them in the object's own coordinates, and the
 * archive methods store and restore them. The years do not place the bar: frame and bar width do
 * that, while the two estimated flags decide which ends fade.
 */
#include "KinweaveCore/Charts/TimelineDiagramPersonObject.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "KinweaveCore/Model/Entities/Person.h"

#include <QLinearGradient>
#include <QPainter>

TimelineDiagramPersonObject::TimelineDiagramPersonObject(Person *person, QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
    , m_person(person)
{
    // The generator adds the bars before the grid that lies under them, so their layer is set here
    // and not left to the order of adding.
    setZPosition(10);
}

Person *TimelineDiagramPersonObject::person() const
{
    // Callers must expect null, either because no person is set or because the entity is no longer
    // alive.
    return m_person && m_person->isAlive() ? m_person : nullptr;
}

void TimelineDiagramPersonObject::setYears(int first, int last, bool startEstimated, bool endEstimated)
{
    // Stored without announcing a change, unlike setColor(); the generator calls this before the
    // bar joins the container.
    m_firstYear = first;
    m_lastYear = last;
    m_startEstimated = startEstimated;
    m_endEstimated = endEstimated;
}

void TimelineDiagramPersonObject::drawObjectWithMode(int, float, QPainter *context)
{
    const QRectF bar(0, (frame().height() - barHeight) / 2, m_barWidth, barHeight);
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    // Mixes 35 % of the colour with 65 % white, so a channel of 0.2 becomes 0.72 and the dark name
    // stays readable on it.
    const QColor fill = QColor::fromRgbF(float(m_color.redF() * 0.35 + 0.65),
        float(m_color.greenF() * 0.35 + 0.65), float(m_color.blueF() * 0.35 + 0.65));
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    QColor clear = fill;
    clear.setAlphaF(0.15f);
    // An estimated end fades over a quarter of the bar: at a width of 536, from 0 to 134 or from
    // 402 to 536. For a known end both stops fall on the same position with the same colour, so it
    // stays solid.
    gradient.setColorAt(0, m_startEstimated ? clear : fill);
    gradient.setColorAt(m_startEstimated ? 0.25 : 0, fill);
    gradient.setColorAt(m_endEstimated ? 0.75 : 1, fill);
    gradient.setColorAt(1, m_endEstimated ? clear : fill);
    context->setBrush(gradient);
    context->setPen(QPen(m_color.darker(130), 0.7));
    context->drawRoundedRect(bar, 3, 3);
    context->setFont(m_font);
    context->setPen(QColor(25, 25, 25));
    // The text area follows the frame, not the bar, so a long name continues beyond a short life.
    context->drawText(
        QRectF(4, 0, frame().width() - 4, frame().height()), Qt::AlignLeft | Qt::AlignVCenter, m_name);
    context->restore();
}

KW_REGISTER_DIAGRAM_OBJECT_KIND("timelinePerson", TimelineDiagramPersonObject)

namespace A = DiagramObjectsContainerArchive;

void TimelineDiagramPersonObject::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    // Created before the assignment and alive until the function returns, so it spans both the
    // change and its announcement. An equal colour returns earlier and announces nothing.
    const PropertyChange change(this);
    m_color = color;
    objectPropertiesDidChange();
}

void TimelineDiagramPersonObject::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    const PropertyChange change(this);
    m_font = font;
    objectPropertiesDidChange();
}

// The keys must match those in readArchiveFields(). The person is stored by unique ID, and the key
// is left out when person() gives null.
void TimelineDiagramPersonObject::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    record.insert(QStringLiteral("name"), m_name);
    record.insert(QStringLiteral("firstYear"), m_firstYear);
    record.insert(QStringLiteral("lastYear"), m_lastYear);
    record.insert(QStringLiteral("startEstimated"), m_startEstimated);
    record.insert(QStringLiteral("endEstimated"), m_endEstimated);
    record.insert(QStringLiteral("barWidth"), m_barWidth);
    record.insert(QStringLiteral("color"), A::valueOfColor(m_color));
    record.insert(QStringLiteral("font"), A::valueOfFont(m_font));
    if (Person *person = this->person())
        record.insert(QStringLiteral("person"), person->uniqueID());
}

// Reads into locals first and assigns only when all fields are good, so a damaged record leaves
// this class's members untouched. The base class is read last in the test, and not at all if a
// field here has failed. An ID that leads to no Person leaves the bar without one, and reading
// still succeeds.
bool TimelineDiagramPersonObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *context)
{
    bool ok = true;
    const QString name = A::stringOfValue(record.value(QStringLiteral("name")), m_name, &ok);
    const qint64 first = A::integerOfValue(record.value(QStringLiteral("firstYear")), m_firstYear, &ok);
    const qint64 last = A::integerOfValue(record.value(QStringLiteral("lastYear")), m_lastYear, &ok);
    const bool startEstimated =
        A::boolOfValue(record.value(QStringLiteral("startEstimated")), m_startEstimated, &ok);
    const bool endEstimated =
        A::boolOfValue(record.value(QStringLiteral("endEstimated")), m_endEstimated, &ok);
    const double barWidth = A::numberOfValue(record.value(QStringLiteral("barWidth")), m_barWidth, &ok);
    const QColor color = A::colorOfValue(record.value(QStringLiteral("color")), m_color, &ok);
    const QFont font = A::fontOfValue(record.value(QStringLiteral("font")), m_font, &ok);
    const QString person = A::stringOfValue(record.value(QStringLiteral("person")), QString(), &ok);
    if (!ok || barWidth < 0 || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    m_name = name;
    // Clamped as 64-bit values before narrowing to int. The first year must be set before the
    // last, as it is the lower bound there: 1900 and 1850 are read as 1900 and 1900.
    m_firstYear = int(std::clamp<qint64>(first, -100000, 100000));
    m_lastYear = int(std::clamp<qint64>(last, m_firstYear, 100000));
    m_startEstimated = startEstimated;
    m_endEstimated = endEstimated;
    m_barWidth = barWidth;
    m_color = color;
    m_font = font;
    // The person, when the chart is read back into the person's database.
    if (!person.isEmpty() && context)
        m_person = dynamic_cast<Person *>(context->objectForUniqueID(person, QStringLiteral("Person")));
    objectPropertiesDidChange();
    return true;
}
