/*
 * Prints one report for several families, each held by a child entry. orderedFamilies() turns the
 * children into families, and both the warning and the generator setup build on it, so what is
 * checked is what gets reported.
 */
#include "KinweaveCore/Model/Entities/Books/BookFamilyBasedReportGeneratorSection.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorFamily.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"

KW_MANAGED_OBJECT_CLASS(BookFamilyBasedReportGeneratorSection)

QStringList BookFamilyBasedReportGeneratorSection::availableReportGeneratorClasses()
{
    return BookGeneratorClasses::familyReportClasses();
}

// Keeps the order of the children and skips entries without a family, so the result can be shorter
// than the child list. A family entered twice appears twice.
QList<Family *> BookFamilyBasedReportGeneratorSection::orderedFamilies() const
{
    QList<Family *> families;
    for (BookBaseItem *child : orderedChildren()) {
        if (auto *entry = dynamic_cast<BookReportGeneratorFamily *>(child)) {
            if (Family *family = entry->family())
                families.append(family);
        }
    }
    return families;
}

bool BookFamilyBasedReportGeneratorSection::isValidDropTargetForItems(
    const QList<BookBaseItem *> &items, int childIndex) const
{
    // -1 and the position just past the last child are both allowed.
    if (items.isEmpty() || childIndex < -1 || childIndex > int(orderedChildren().size()))
        return false;
    for (const BookBaseItem *item : items) {
        if (!item || item->type() != QLatin1String(BookItemType::ReportGeneratorFamily))
            return false;
    }
    return true;
}

QList<BookItemWarning> BookFamilyBasedReportGeneratorSection::warnings() const
{
    QList<BookItemWarning> found = BookBaseReportGeneratorSection::warnings();
    // Tests the families, not the children: entries that have lost their families still bring the
    // warning. It is put ahead of the base class's findings.
    if (orderedFamilies().isEmpty())
        found.prepend(
            {QStringLiteral("_BookBaseItemWarning_No_Families"), BookItemResolveAction::OpenConfiguration});
    return found;
}

void BookFamilyBasedReportGeneratorSection::configureSubjects(BaseReportGenerator *generator) const
{
    const QList<Family *> families = orderedFamilies();
    // value(0) gives null for an empty list, where at(0) would fail. The list is then copied
    // element by element because QList<Family *> does not convert to QList<BaseObject *>.
    generator->setFamily(families.value(0));
    generator->setBaseObjects(QList<BaseObject *>(families.cbegin(), families.cend()));
}

void BookFamilyBasedReportGeneratorSection::registerDerivedKeys() { }
