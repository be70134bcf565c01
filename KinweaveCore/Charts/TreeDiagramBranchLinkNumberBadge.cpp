/*
 * Draws the numbered badges of a tree chart, keeps their number in the archive and finds their
 * targets again after reading. Only the number is written, so relinkBadges, registered as an
 * archive read step, rebuilds the links from geometry. It groups the badges by number, takes the
 * one nearest a box's corner as the corner badge and points the others to that box.
 */
#include "KinweaveCore/Charts/TreeDiagramBranchLinkNumberBadge.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"
#include "KinweaveCore/Charts/TreeDiagramBox.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include <QMap>
#include <QPainter>

#include <cmath>
#include <limits>

TreeDiagramBranchLinkNumberBadge::TreeDiagramBranchLinkNumberBadge(int number, QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
    , m_number(number)
{
    setZPosition(standardZPosition);
}

void TreeDiagramBranchLinkNumberBadge::setNumber(int number)
{
    // An unchanged number returns early, so it causes no change notice.
    if (number == m_number)
        return;
    m_number = number;
    objectPropertiesDidChange();
}

void TreeDiagramBranchLinkNumberBadge::drawObjectWithMode(int, float, QPainter *context)
{
    // Drawing happens in the badge's own coordinates: the origin is its corner and only the size
    // of the frame counts.
    const QRectF area(QPointF(), frame().size());
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    context->setPen(QPen(QColor(150, 90, 20), 1));
    context->setBrush(QColor(255, 226, 160));
    const double radius = std::min(area.width(), area.height()) / 2;
    // Half the pen's width is taken off each side, so the outline stays inside the area.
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
KW_REGISTER_DIAGRAM_ARCHIVE_READ_STEP(TreeDiagramBranchLinkNumberBadge::relinkBadges)

void TreeDiagramBranchLinkNumberBadge::relinkBadges(DiagramObjectsContainer *container)
{
    if (!container)
        return;
    // The badges of each number in chart order, and the boxes they may sit on.
    QMap<int, QList<TreeDiagramBranchLinkNumberBadge *>> badgesOfNumber;
    QList<DiagramPersonBoxObject *> boxes;
    for (BaseDiagramObject *object : container->objects()) {
        if (auto *badge = qobject_cast<TreeDiagramBranchLinkNumberBadge *>(object))
            badgesOfNumber[badge->number()].append(badge);
        else if (auto *box = qobject_cast<DiagramPersonBoxObject *>(object))
            boxes.append(box);
    }
    if (badgesOfNumber.isEmpty())
        return;
    for (auto it = badgesOfNumber.cbegin(); it != badgesOfNumber.cend(); ++it) {
        const QList<TreeDiagramBranchLinkNumberBadge *> &badges = it.value();
        // The corner badge is the one sitting on a box's upper right corner (frames are y up, so
        // that corner is at right, bottom); the box under it carries the number.
        TreeDiagramBranchLinkNumberBadge *corner = nullptr;
        DiagramPersonBoxObject *carrier = nullptr;
        double nearest = std::numeric_limits<double>::max();
        for (TreeDiagramBranchLinkNumberBadge *badge : badges) {
            const QRectF frame = badge->frame();
            for (DiagramPersonBoxObject *box : std::as_const(boxes)) {
                const QRectF boxFrame = box->frame();
                if (!boxFrame.intersects(frame))
                    continue;
                // For a box at (0, 0) of 100 by 50 the corner is (100, 50), so a badge centred
                // there has distance 0 and wins.
                const QPointF offset = frame.center() - QPointF(boxFrame.right(), boxFrame.bottom());
                const double distance = std::hypot(offset.x(), offset.y());
                if (distance < nearest) {
                    nearest = distance;
                    corner = badge;
                    carrier = box;
                }
            }
        }
        // A number with a single badge, or with none on a box, has no other end and is left as it
        // is.
        if (!corner || badges.size() < 2)
            continue;
        TreeDiagramBranchLinkNumberBadge *firstStandIn = nullptr;
        for (TreeDiagramBranchLinkNumberBadge *badge : badges) {
            if (badge == corner)
                continue;
            if (!firstStandIn)
                firstStandIn = badge;
            badge->setNextBoxToFocus(carrier);
            if (!badge->person())
                badge->setPerson(carrier->person());
        }
        corner->setNextBoxToFocus(firstStandIn);
        // The check keeps a repeated run from listing the same badge twice on its box.
        if (auto *treeBox = qobject_cast<TreeDiagramBox *>(carrier);
            treeBox && !treeBox->separateBranchesLinkNumberBadges().contains(corner))
            treeBox->addSeparateBranchesLinkNumberBadge(corner);
    }
}

namespace A = DiagramObjectsContainerArchive;

// The number only: where a badge leads is found again from the numbers when the chart is read.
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
    // The number is taken over only once the base fields were read too. Clamping before the cast
    // keeps it within int: -3 becomes 0 and 5000000 becomes 1000000.
    m_number = int(std::clamp<qint64>(number, 0, 1000000));
    objectPropertiesDidChange();
    return true;
}
