/*
 * Keeps the persons or families a report covers as a list of object IDs in the item's properties,
 * not as relationships. Reading resolves the IDs again in the item's context, and the subtitle,
 * the warnings and the generator's subjects all go through that one lookup, so they agree on which
 * objects still exist.
 */
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"

#include <QSet>

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(BookBaseObjectsBasedReportGeneratorSection)

namespace {
constexpr char BaseObjectIDsProperty[] = "baseObjectIDs";
}

QStringList BookBaseObjectsBasedReportGeneratorSection::availableReportGeneratorClasses()
{
    return BookGeneratorClasses::baseObjectsReportClasses();
}

QList<BaseObject *> BookBaseObjectsBasedReportGeneratorSection::orderedObjects() const
{
    QList<BaseObject *> objects;
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return objects;
    // A property that was never set reads as an empty list.
    const QStringList ids = itemProperties().value(QString::fromLatin1(BaseObjectIDsProperty)).toStringList();
    for (const QString &id : ids) {
        // An ID that no longer leads to a live object is passed over, but stays in the stored
        // list. With three IDs stored and one object deleted, the subtitle counts two.
        if (auto *object = dynamic_cast<BaseObject *>(context->objectForID(id)); object && object->isAlive())
            objects.append(object);
    }
    return objects;
}

void BookBaseObjectsBasedReportGeneratorSection::replaceCurrentBaseObjectsWithBaseObjects(
    const QList<BaseObject *> &objects)
{
    // A set keeps this linear: a period or a whole database holds many thousands.
    QStringList ids;
    QSet<QString> seen;
    ids.reserve(objects.size());
    for (const BaseObject *object : objects) {
        if (!object)
            continue;
        const QString id = object->objectIDString();
        // The first occurrence fixes an object's place: P1, P2, null, P1 is stored as P1, P2.
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    // An empty selection is passed on as an invalid QVariant instead of an empty list;
    // orderedObjects gets no IDs from either.
    setItemProperty(QString::fromLatin1(BaseObjectIDsProperty), ids.isEmpty() ? QVariant() : QVariant(ids));
}

QString BookBaseObjectsBasedReportGeneratorSection::bookContentsListSubTitle() const
{
    const int count = int(orderedObjects().size());
    // No subtitle is shown for zero objects; the warning below covers that case.
    return count ? LF(BookTexts::Table, "_BookBaseObjectsBasedSection_SubTitle_ObjectsCount", count)
                 : QString();
}

QList<BookItemWarning> BookBaseObjectsBasedReportGeneratorSection::warnings() const
{
    // The inherited warnings are gathered first so that the missing objects can be put ahead of
    // them.
    QList<BookItemWarning> found = BookBaseReportGeneratorSection::warnings();
    if (orderedObjects().isEmpty())
        found.prepend(
            {QStringLiteral("_BookBaseItemWarning_No_Objects"), BookItemResolveAction::OpenConfiguration});
    return found;
}

void BookBaseObjectsBasedReportGeneratorSection::configureSubjects(BaseReportGenerator *generator) const
{
    generator->setBaseObjects(orderedObjects());
}

void BookBaseObjectsBasedReportGeneratorSection::registerDerivedKeys() { }
