/*
 * Maintains the child reports of a section about one person or family. The children are the only
 * record of which reports are chosen: updating the selection reuses, creates and deletes child
 * items, and the warnings read the same list back. Drops merely reorder children that already
 * belong here.
 */
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BookBaseObjectSection)

QList<BookBaseObjectReportGenerator *> BookBaseObjectSection::orderedBaseObjectReportGenerators() const
{
    QList<BookBaseObjectReportGenerator *> reports;
    for (BookBaseItem *child : orderedChildren()) {
        // Children of other kinds are skipped, and the rest keep their order.
        if (auto *report = dynamic_cast<BookBaseObjectReportGenerator *>(child))
            reports.append(report);
    }
    return reports;
}

void BookBaseObjectSection::updateSectionToContainReportsForClasses(const QStringList &classNames)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    // Holds the reports not yet claimed by a class name; whatever is left at the end is deleted.
    // With reports A and C and the names B, A, a new B is made, A is reused with its options, and
    // C goes.
    QList<BookBaseObjectReportGenerator *> current = orderedBaseObjectReportGenerators();
    QList<ManagedObject *> wanted;
    for (const QString &className : classNames) {
        BookBaseObjectReportGenerator *report = nullptr;
        for (BookBaseObjectReportGenerator *candidate : std::as_const(current)) {
            if (candidate->reportGeneratorClass() == className) {
                report = candidate;
                break;
            }
        }
        if (report) {
            // Taking a match out of the pool stops a repeated name from claiming the same report
            // twice; the repeat gets another item.
            current.removeOne(report);
        } else {
            report = context->insertNew<BookBaseObjectReportGenerator>();
            report->setReportGeneratorClassName(className);
        }
        wanted.append(report);
    }
    // The new list is set before the leftovers are deleted, so it never refers to a deleted
    // report.
    setToMany(QStringLiteral("orderedChildren"), wanted);
    for (BookBaseObjectReportGenerator *dropped : std::as_const(current))
        context->deleteObject(dropped);
}

bool BookBaseObjectSection::isValidDropTargetForItems(
    const QList<BookBaseItem *> &items, int childIndex) const
{
    // The reports of the section are put in another order here, and go nowhere else.
    if (items.isEmpty() || childIndex < -1 || childIndex > int(orderedChildren().size()))
        return false;
    for (const BookBaseItem *item : items) {
        // One null, foreign or differently typed item refuses the whole drop, even if the others
        // would fit.
        if (!item || item->parentItem() != this
            || item->type() != QLatin1String(BookItemType::BaseObjectReportGenerator))
            return false;
    }
    return true;
}

QList<BookItemWarning> BookBaseObjectSection::warnings() const
{
    // Both problems can be listed together, the missing subject first.
    QList<BookItemWarning> found;
    if (!sectionBaseObject())
        found.append({missingSubjectWarningKey(), BookItemResolveAction::OpenConfiguration});
    if (orderedBaseObjectReportGenerators().isEmpty())
        found.append(
            {QStringLiteral("_BookBaseItemWarning_No_Reports"), BookItemResolveAction::OpenConfiguration});
    return found;
}

void BookBaseObjectSection::registerDerivedKeys() { }
