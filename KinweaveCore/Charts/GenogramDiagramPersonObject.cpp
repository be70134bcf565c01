/*
 * Draws a person as a symbol with the name and a detail text beneath, and archives it. Name,
 * gender and deceased state are copied from the person at construction, so drawing reads these
 * fields and not the person, and a symbol read from an archive can be drawn without one. The
 * setters and a successful read end in objectPropertiesDidChange. In chart coordinates y grows
 * upwards, while the painter works from the top left of the object with y growing downwards.
 */
#include "KinweaveCore/Charts/GenogramDiagramPersonObject.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

GenogramDiagramPersonObject::GenogramDiagramPersonObject(Person *person, QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
    , m_person(person)
{
    if (person) {
        m_name = person->fullName();
        m_gender = person->gender();
        m_deceased = !person->isLiving();
    }
}

Person *GenogramDiagramPersonObject::person() const
{
    // isAlive is a different test from the isLiving that sets the cross. It is called through the
    // stored pointer, so the Person object must still exist in memory.
    return m_person && m_person->isAlive() ? m_person : nullptr;
}

void GenogramDiagramPersonObject::setName(const QString &name)
{
    m_name = name;
    objectPropertiesDidChange();
}

void GenogramDiagramPersonObject::setDetail(const QString &detail)
{
    m_detail = detail;
    objectPropertiesDidChange();
}

void GenogramDiagramPersonObject::setDeceased(bool deceased)
{
    m_deceased = deceased;
    objectPropertiesDidChange();
}

void GenogramDiagramPersonObject::setRoot(bool root)
{
    m_root = root;
    objectPropertiesDidChange();
}

QRectF GenogramDiagramPersonObject::symbolFrame() const
{
    const QRectF frame = this->frame();
    // The symbol sits at the upper edge, which is frame.bottom() as y grows upwards: a frame at
    // (0, 0) of 120 by 80 gives a square at (40, 40) with side 40.
    return QRectF(frame.center().x() - symbolSize / 2, frame.bottom() - symbolSize, symbolSize, symbolSize);
}

void GenogramDiagramPersonObject::drawObjectWithMode(int, float, QPainter *context)
{
    const QSizeF size = frame().size();
    // The pen of 1.6 reaches 0.8 beyond the shape, so the top margin of 1 keeps the outline inside
    // the frame.
    const QRectF symbol((size.width() - symbolSize) / 2, 1, symbolSize - 2, symbolSize - 2);
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    context->setPen(QPen(QColor(40, 40, 40), 1.6));
    context->setBrush(Qt::white);
    auto drawShape = [&](const QRectF &rect) {
        if (m_gender == 0) {
            context->drawRect(rect);
        } else if (m_gender == 1) {
            context->drawEllipse(rect);
        } else {
            const QPointF c = rect.center();
            context->drawPolygon(QPolygonF({QPointF(c.x(), rect.top()), QPointF(rect.right(), c.y()),
                QPointF(c.x(), rect.bottom()), QPointF(rect.left(), c.y())}));
        }
    };
    drawShape(symbol);
    if (m_root) {
        context->setBrush(Qt::NoBrush);
        // Taking 5 off each side puts a second outline of 28 by 28 inside the one of 38 by 38.
        drawShape(symbol.adjusted(5, 5, -5, -5));
    }
    if (m_deceased) {
        // The cross stays inside a circle or a diamond as it does in a square.
        const double inset = m_gender == 0 ? 0
            : m_gender == 1                ? symbol.width() * (1 - M_SQRT1_2) / 2
                                           : symbol.width() / 4;
        // With the symbol 38 wide, a circle has an inset of about 5.6, which puts the corners on
        // the circle; a diamond has 9.5, which puts them on the middles of its edges. The cross
        // comes after the shape, whose white fill would cover it.
        const QRectF cross = symbol.adjusted(inset, inset, -inset, -inset);
        context->drawLine(cross.topLeft(), cross.bottomRight());
        context->drawLine(cross.topRight(), cross.bottomLeft());
    }
    QFont nameFont = BRDrawing_FontsHelper::defaultSemiBoldPlattformFontOfSize(9);
    QFont detailFont = BRDrawing_FontsHelper::defaultPlattformFontOfSize(8);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF detailMetrics(detailFont);
    context->setPen(QColor(20, 20, 20));
    context->setFont(nameFont);
    const QRectF nameRect(0, symbolSize + 3, size.width(), nameMetrics.height());
    context->drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop,
        nameMetrics.elidedText(m_name, Qt::ElideRight, size.width()));
    if (!m_detail.isEmpty()) {
        context->setFont(detailFont);
        context->setPen(QColor(80, 80, 80));
        context->drawText(QRectF(0, nameRect.bottom(), size.width(), detailMetrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, m_detail);
    }
    context->restore();
}

KW_REGISTER_DIAGRAM_OBJECT_KIND("genogramPerson", GenogramDiagramPersonObject)

namespace A = DiagramObjectsContainerArchive;

void GenogramDiagramPersonObject::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    record.insert(QStringLiteral("name"), m_name);
    record.insert(QStringLiteral("detail"), m_detail);
    record.insert(QStringLiteral("gender"), m_gender);
    record.insert(QStringLiteral("deceased"), m_deceased);
    record.insert(QStringLiteral("root"), m_root);
    if (Person *person = this->person())
        record.insert(QStringLiteral("person"), person->uniqueID());
}

bool GenogramDiagramPersonObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *context)
{
    // Values go into locals first, so a failed read, here or in the base class, leaves the fields
    // of this class as they were.
    bool ok = true;
    const QString name = A::stringOfValue(record.value(QStringLiteral("name")), m_name, &ok);
    const QString detail = A::stringOfValue(record.value(QStringLiteral("detail")), m_detail, &ok);
    const qint64 gender = A::integerOfValue(record.value(QStringLiteral("gender")), m_gender, &ok);
    const bool deceased = A::boolOfValue(record.value(QStringLiteral("deceased")), m_deceased, &ok);
    const bool root = A::boolOfValue(record.value(QStringLiteral("root")), m_root, &ok);
    const QString person = A::stringOfValue(record.value(QStringLiteral("person")), QString(), &ok);
    if (!ok || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    m_name = name;
    m_detail = detail;
    // The range is checked on the 64-bit value, before narrowing: 4294967296 cast to int would
    // become 0 and be drawn as a square, whereas here it becomes 2, the diamond.
    m_gender = gender >= 0 && gender <= 2 ? int(gender) : 2;
    m_deceased = deceased;
    m_root = root;
    // The person, when the chart is read back into the person's database.
    if (!person.isEmpty() && context)
        m_person = dynamic_cast<Person *>(context->objectForUniqueID(person, QStringLiteral("Person")));
    objectPropertiesDidChange();
    return true;
}
