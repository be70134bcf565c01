#include "KinweaveCore/Charts/TimelineDiagramPersonObject.h"

#include "KinweaveCore/Model/Entities/Person.h"

#include <QLinearGradient>
#include <QPainter>

TimelineDiagramPersonObject::TimelineDiagramPersonObject(Person *person, QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
    , m_person(person)
{
    setZPosition(10);
}

Person *TimelineDiagramPersonObject::person() const
{
    return m_person && m_person->isAlive() ? m_person : nullptr;
}

void TimelineDiagramPersonObject::setYears(int first, int last, bool startEstimated, bool endEstimated)
{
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
    const QColor fill = QColor::fromRgbF(float(m_color.redF() * 0.35 + 0.65),
        float(m_color.greenF() * 0.35 + 0.65), float(m_color.blueF() * 0.35 + 0.65));
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    QColor clear = fill;
    clear.setAlphaF(0.15f);
    gradient.setColorAt(0, m_startEstimated ? clear : fill);
    gradient.setColorAt(m_startEstimated ? 0.25 : 0, fill);
    gradient.setColorAt(m_endEstimated ? 0.75 : 1, fill);
    gradient.setColorAt(1, m_endEstimated ? clear : fill);
    context->setBrush(gradient);
    context->setPen(QPen(m_color.darker(130), 0.7));
    context->drawRoundedRect(bar, 3, 3);
    context->setFont(m_font);
    context->setPen(QColor(25, 25, 25));
    context->drawText(
        QRectF(4, 0, frame().width() - 4, frame().height()), Qt::AlignLeft | Qt::AlignVCenter, m_name);
    context->restore();
}
