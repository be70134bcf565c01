#include "KinweaveCore/Charts/TreeDiagramBranchLinkNumberBadge.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include <QPainter>

TreeDiagramBranchLinkNumberBadge::TreeDiagramBranchLinkNumberBadge(int number, QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
    , m_number(number)
{
    setZPosition(standardZPosition);
}

void TreeDiagramBranchLinkNumberBadge::setNumber(int number)
{
    if (number == m_number)
        return;
    m_number = number;
    objectPropertiesDidChange();
}

void TreeDiagramBranchLinkNumberBadge::drawObjectWithMode(int, float, QPainter *context)
{
    const QRectF area(QPointF(), frame().size());
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    context->setPen(QPen(QColor(150, 90, 20), 1));
    context->setBrush(QColor(255, 226, 160));
    const double radius = std::min(area.width(), area.height()) / 2;
    context->drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QFont font = BRDrawing_FontsHelper::defaultSemiBoldPlattformFontOfSize(std::max(8.0, radius * 0.95));
    context->setFont(font);
    context->setPen(QColor(90, 50, 0));
    // A stand-in points onwards; a corner badge only counts.
    const QString text = m_person ? QStringLiteral("→ %1").arg(m_number) : QString::number(m_number);
    context->drawText(area, Qt::AlignCenter, text);
    context->restore();
}

KW_REGISTER_DIAGRAM_OBJECT_KIND("branchLinkBadge", TreeDiagramBranchLinkNumberBadge)

namespace A = DiagramObjectsContainerArchive;

// The number only: where a badge leads is the chart pane's, which an edited chart no longer has.
void TreeDiagramBranchLinkNumberBadge::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    record.insert(QStringLiteral("number"), m_number);
}

bool TreeDiagramBranchLinkNumberBadge::readArchiveFields(
    const QCborMap &record, ManagedObjectContext *context)
{
    bool ok = true;
    const qint64 number = A::integerOfValue(record.value(QStringLiteral("number")), m_number, &ok);
    if (!ok || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    m_number = int(std::clamp<qint64>(number, 0, 1000000));
    objectPropertiesDidChange();
    return true;
}
