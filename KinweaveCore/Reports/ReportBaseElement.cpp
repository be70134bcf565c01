/*
 * Carries what report elements of every kind share: their place in the tree, the link from a copy
 * to its original, change notices and the archive form. Containers own their children, while the
 * pointers up to the container and the controller are plain and must be kept in step through
 * adoptElement and releaseElement. A change notice climbs to the topmost element and uses the
 * controller found there. Edits made through a copy are first led to its original. writeElement
 * and readElement must keep the same field order.
 */
#include "KinweaveCore/Reports/ReportBaseElement.h"

#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportDrawingElement.h"
#include "KinweaveCore/Reports/ReportImageElement.h"
#include "KinweaveCore/Reports/ReportSectionElement.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "KinweaveCore/Support/UntrustedStream.h"

#include <QDataStream>

ReportBaseElement::~ReportBaseElement() = default;

// The container, controller and original are left at their defaults, and linkCopy sets the
// original afterwards. A new value member has to be added to this list by hand, or copies lose it
// silently.
ReportBaseElement::ReportBaseElement(const ReportBaseElement &other)
    : std::enable_shared_from_this<ReportBaseElement>(other)
    , m_attributes(other.m_attributes)
    , m_spacingBefore(other.m_spacingBefore)
    , m_spacingAfter(other.m_spacingAfter)
    , m_keepWithNext(other.m_keepWithNext)
    , m_startsNewPage(other.m_startsNewPage)
{
}

QVariantMap ReportBaseElement::objectIDAttribute(const QString &objectIDString)
{
    return {{QString::fromLatin1(ReportElementKeys::ObjectIDAttribute), objectIDString}};
}

void ReportBaseElement::addObjectIDAttribute(const QString &objectIDString)
{
    if (!objectIDString.isEmpty())
        addAttribute(objectIDAttribute(objectIDString));
}

std::shared_ptr<ReportBaseElement> ReportBaseElement::deepCopyElementAndSetOriginalElement(
    bool setOriginalElement) const
{
    return copyElement(setOriginalElement);
}

// If B is copied from A and C from B, C leads to A; once A is gone, C leads to B. The links are
// weak, so a copy does not keep its original alive. An element not owned by a shared_ptr has no
// weak pointer to give, and its copy then edits itself.
void ReportBaseElement::linkCopy(ReportBaseElement *copy, bool setOriginalElement) const
{
    if (!copy)
        return;
    copy->m_container = nullptr;
    copy->m_controller = nullptr;
    copy->m_original.reset();
    if (!setOriginalElement)
        return;
    // A copy of a copy leads to the first original while that one lives.
    if (std::shared_ptr<ReportBaseElement> original = m_original.lock())
        copy->m_original = original;
    else
        copy->m_original = std::const_pointer_cast<ReportBaseElement>(weak_from_this().lock());
}

ReportBaseElement *ReportBaseElement::originalElementForEditing()
{
    if (std::shared_ptr<ReportBaseElement> original = m_original.lock())
        return original.get();
    return this;
}

ReportBaseElement *ReportBaseElement::originalContainingElement()
{
    return originalElementForEditing()->containingElement();
}

// Only the controller of the topmost element counts. The answer is null while the tree belongs to
// no report, so callers test it.
ReportController *ReportBaseElement::reportController() const
{
    const ReportBaseElement *element = this;
    while (element->m_container)
        element = element->m_container;
    return element->m_controller;
}

void ReportBaseElement::deleteElementForEditing()
{
    // The target must be owned by a shared_ptr, as shared_from_this throws otherwise.
    ReportBaseElement *target = originalElementForEditing();
    // Kept alive until it has left its container.
    const std::shared_ptr<ReportBaseElement> keep = target->shared_from_this();
    if (ReportBaseElement *container = target->m_container) {
        ReportController *controller = container->reportController();
        container->removeChildElement(target);
        // The container is reported, not the target, because the target no longer belongs to the
        // report.
        if (controller)
            controller->elementDidChange(container);
    } else if (ReportController *controller = target->m_controller) {
        controller->removeReportElement(target);
    }
}

void ReportBaseElement::elementChanged()
{
    if (ReportController *controller = reportController())
        controller->elementDidChange(this);
}

void ReportBaseElement::setNeedsLayout()
{
    if (ReportController *controller = reportController())
        controller->setNeedsLayout();
}

// Sets only the pointer upwards. The caller must hold the shared_ptr in its own list and call
// releaseElement when the child leaves, or the child keeps a pointer to a container that may be
// gone.
void ReportBaseElement::adoptElement(ReportBaseElement *element)
{
    if (element)
        element->m_container = this;
}

void ReportBaseElement::releaseElement(ReportBaseElement *element)
{
    if (element)
        element->m_container = nullptr;
}

void ReportBaseElement::writeElement(QDataStream &stream, const ReportBaseElement &element)
{
    // The kind goes first because the reader needs it to choose the class before anything else can
    // be read. The spacings are written as double so that the format does not depend on the width
    // of qreal.
    stream << qint32(element.kind()) << qint32(element.m_attributes.size());
    for (const QVariantMap &attribute : element.m_attributes)
        stream << attribute;
    stream << double(element.m_spacingBefore) << double(element.m_spacingAfter) << element.m_keepWithNext
           << element.m_startsNewPage;
    element.writeContent(stream);
}

std::shared_ptr<ReportBaseElement> ReportBaseElement::readElement(QDataStream &stream, int depth)
{
    // Depth 64 is still read and 65 is refused, which bounds the recursion for nested data.
    if (depth > maximumNestingDepth) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return nullptr;
    }
    qint32 kind = 0;
    qint32 attributeCount = 0;
    stream >> kind >> attributeCount;
    // The count is checked before the loop, so a corrupt number cannot make it collect attributes
    // without limit.
    if (stream.status() != QDataStream::Ok || attributeCount < 0 || attributeCount > 10000) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return nullptr;
    }
    std::shared_ptr<ReportBaseElement> element;
    // There is no default case: a number outside the enum, such as 7, leaves element null and is
    // refused below.
    switch (Kind(kind)) {
    case Kind::Text:
        element = std::make_shared<ReportTextElement>();
        break;
    case Kind::Image:
        element = std::make_shared<ReportImageElement>();
        break;
    case Kind::Section:
        element = std::make_shared<ReportSectionElement>();
        break;
    case Kind::Table:
        element = std::make_shared<ReportTableElement>();
        break;
    case Kind::TableCell:
        element = std::make_shared<ReportTableCellElement>();
        break;
    case Kind::Drawing:
        element = std::make_shared<ReportDrawingElement>();
        break;
    }
    if (!element) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return nullptr;
    }
    for (qint32 i = 0; i < attributeCount && stream.status() == QDataStream::Ok; ++i) {
        QVariantMap attribute;
        if (!UntrustedStream::readVariantMap(stream, attribute))
            return nullptr;
        element->m_attributes << attribute;
    }
    double before = 0;
    double after = 0;
    stream >> before >> after >> element->m_keepWithNext >> element->m_startsNewPage;
    if (!UntrustedStream::isWithin(before, -1e6, 1e6) || !UntrustedStream::isWithin(after, -1e6, 1e6)) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return nullptr;
    }
    element->m_spacingBefore = before;
    element->m_spacingAfter = after;
    // Data that ends early leaves the spacings at 0, which passes the range check, so the status
    // is tested as well before the content is read.
    if (stream.status() != QDataStream::Ok || !element->readContent(stream, depth))
        return nullptr;
    return element;
}
