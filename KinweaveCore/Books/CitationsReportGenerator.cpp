/*
 * Builds the source list of a book in three steps. The book's item tree is walked for the objects
 * its items are about, each person or family is widened to a list of records, and the citations of
 * those records go to a ReportElementsBuilder, which numbers them and writes the list. Order
 * carries through all three steps, so rearranging the book's items can renumber the sources.
 */
#include "KinweaveCore/Books/CitationsReportGenerator.h"

#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"

#include <QSet>

KW_REGISTER_REPORT_GENERATOR(CitationsReportGenerator)

namespace {
using R = ReportTextRole;

// Walks depth first: an item adds its own objects before those of its children. The set is shared
// by the whole walk, so an object met again deeper down or in a later section keeps its first
// place. For example, sections about A, B and A again give A, B.
void collectObjects(BookBaseItem *item, QList<BaseObject *> &objects, QSet<BaseObject *> &seen)
{
    // Returning here leaves out the children of a dead item too, not just the item itself.
    if (!item || !item->isAlive())
        return;
    QList<BaseObject *> found;
    if (auto *section = dynamic_cast<BookBaseObjectSection *>(item))
        found << section->sectionBaseObject();
    else if (auto *entry = dynamic_cast<BookBaseObjectReportGenerator *>(item))
        found << entry->reportedBaseObject();
    else if (auto *objectsSection = dynamic_cast<BookBaseObjectsBasedReportGeneratorSection *>(item))
        found << objectsSection->orderedObjects();
    // An item may have no object, or one that has been deleted; both are dropped here so that
    // later steps get live objects.
    for (BaseObject *object : std::as_const(found)) {
        if (object && object->isAlive() && !seen.contains(object)) {
            seen.insert(object);
            objects << object;
        }
    }
    for (BookBaseItem *child : item->orderedChildren())
        collectObjects(child, objects, seen);
}
} // namespace

CitationsReportGenerator::CitationsReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BookPageReportGenerator(context, parent)
{
}

QString CitationsReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

QList<BaseObject *> CitationsReportGenerator::objectsOfBook() const
{
    QList<BaseObject *> objects;
    QSet<BaseObject *> seen;
    if (Book *book = this->book()) {
        for (BookBaseItem *item : book->orderedChildren())
            collectObjects(item, objects, seen);
    }
    return objects;
}

// Family events are reached through the family alone: a person's own records are the person, their
// events and their facts. Objects that are neither a person nor a family add nothing.
QList<const SourceContainer *> CitationsReportGenerator::citingRecords() const
{
    QList<const SourceContainer *> records;
    for (BaseObject *object : objectsOfBook()) {
        if (auto *person = dynamic_cast<Person *>(object)) {
            records << person;
            for (const PersonEvent *event : person->events())
                records << event;
            for (const PersonFact *fact : person->facts())
                records << fact;
        } else if (auto *family = dynamic_cast<Family *>(object)) {
            records << family;
            for (const FamilyEvent *event : family->events())
                records << event;
        }
    }
    return records;
}

ReportElementList CitationsReportGenerator::buildReportElements(Message *)
{
    ReportElementsBuilder builder(style(), localizationManager());
    for (const SourceContainer *record : citingRecords()) {
        if (!record->isAlive())
            continue;
        // The returned number is not needed here. The call is made to register the citation with
        // the builder, and the order of these calls sets the order of the numbers.
        for (const SourceRelation *citation : record->sourceRelations()) {
            if (citation->isAlive())
                builder.numberOfCitation(citation);
        }
    }
    // Without a book, or when no record has a living citation, the report is a single paragraph
    // saying so and not an error.
    if (!builder.hasCitations()) {
        builder.addParagraph(builder.text(localizedText("_Output_CitationsReport_Empty"), R::Body));
        return builder.takeElements();
    }
    // The section's own heading names the list.
    builder.addCitationsList(QString());
    return builder.takeElements();
}
