/*
 * Lets a section print one chart by handing the chart's class name to a general report generator
 * as a fixed option. The chart's subjects are kept as object IDs in the item properties and turned
 * back into objects on each request. Subtitle, warnings and generator setup all use that same
 * lookup, so they agree on who the chart is about.
 */
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"

KW_MANAGED_OBJECT_CLASS(BookDiagramReportGeneratorSection)

namespace {
// Type 0 gives "diagramBaseObject0" and type 1 "diagramBaseObject1". These are storage keys:
// changing the text or the type numbers would lose the subjects already chosen.
QString subjectProperty(int type)
{
    return QStringLiteral("diagramBaseObject%1").arg(type);
}
} // namespace

QStringList BookDiagramReportGeneratorSection::availableDiagramGeneratorClasses()
{
    return BookGeneratorClasses::diagramClasses();
}

// A class not listed here counts as needing a person, so a new chart over the whole database has
// to be added, or it will warn about a missing person.
bool BookDiagramReportGeneratorSection::diagramClassNeedsPerson(const QString &className)
{
    // Charts over the whole database.
    return className != QLatin1String("NameDistributionDiagramGenerator")
        && className != QLatin1String("StatisticsDiagramGenerator")
        && className != QLatin1String("TimelineDiagramGenerator");
}

bool BookDiagramReportGeneratorSection::diagramClassNeedsTargetPerson(const QString &className)
{
    return className == QLatin1String("RelationshipDiagramGenerator");
}

BaseObject *BookDiagramReportGeneratorSection::diagramBaseObjectForType(int type) const
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || (type != PersonBaseObjectType && type != TargetPersonBaseObjectType))
        return nullptr;
    // A missing entry and a dead one differ. Without an entry the person falls back to the start
    // person; an entry whose object is gone gives null, so the chart does not silently switch to
    // somebody else.
    const QVariant chosen = itemProperties().value(subjectProperty(type));
    if (chosen.isValid()) {
        auto *object = dynamic_cast<BaseObject *>(context->objectForID(chosen.toString()));
        return object && object->isAlive() ? object : nullptr;
    }
    return type == PersonBaseObjectType ? context->startPerson() : nullptr;
}

void BookDiagramReportGeneratorSection::setDiagramBaseObjectWithBaseObject(BaseObject *object, int type)
{
    if (type != PersonBaseObjectType && type != TargetPersonBaseObjectType)
        return;
    // A null object is passed on as an invalid QVariant, which the getter reads as nothing chosen:
    // the person then falls back to the start person and the target to null.
    setItemProperty(subjectProperty(type), object ? QVariant(object->objectIDString()) : QVariant());
}

QString BookDiagramReportGeneratorSection::defaultTitle() const
{
    return BookGeneratorClasses::diagramName(diagramGeneratorClassName());
}

QString BookDiagramReportGeneratorSection::bookContentsListSubTitle() const
{
    if (!diagramClassNeedsPerson(diagramGeneratorClassName()))
        return QString();
    const auto *person = dynamic_cast<const Person *>(diagramBaseObjectForType(PersonBaseObjectType));
    return person ? person->fullName() : QString();
}

QImage BookDiagramReportGeneratorSection::bookContentsListIconForSize(const QSize &) const
{
    return BookGeneratorClasses::diagramMaskIcon(diagramGeneratorClassName());
}

// Does not call the base version, because two classes must be registered here: the chart's and the
// report generator's that places it. If either is missing, the subject checks are skipped;
// otherwise a relationship chart can report both subjects at once.
QList<BookItemWarning> BookDiagramReportGeneratorSection::warnings() const
{
    const QString chart = diagramGeneratorClassName();
    if (!BookGeneratorClasses::isDiagramClassAvailable(chart)
        || !BookGeneratorClasses::isReportClassAvailable(QString::fromLatin1(ReportGeneratorClass)))
        return {{QStringLiteral("_BookBaseItemWarning_Report_Not_Available"), BookItemResolveAction::None}};
    QList<BookItemWarning> found;
    // The cast matters: a chosen object that is not a Person counts as missing, just as
    // configureSubjects would pass null for it.
    if (diagramClassNeedsPerson(chart)
        && !dynamic_cast<Person *>(diagramBaseObjectForType(PersonBaseObjectType)))
        found.append(
            {QStringLiteral("_BookBaseItemWarning_No_Person"), BookItemResolveAction::OpenConfiguration});
    if (diagramClassNeedsTargetPerson(chart)
        && !dynamic_cast<Person *>(diagramBaseObjectForType(TargetPersonBaseObjectType)))
        found.append({QStringLiteral("_BookBaseItemWarning_No_Target_Person"),
            BookItemResolveAction::OpenConfiguration});
    return found;
}

// The base class lays this over the stored options and, as the map is never empty, adds the class
// name to the cache key.
QVariantMap BookDiagramReportGeneratorSection::fixedGeneratorOptions() const
{
    return {{QString::fromLatin1(DiagramGeneratorClassOption), diagramGeneratorClassName()}};
}

void BookDiagramReportGeneratorSection::configureSubjects(BaseReportGenerator *generator) const
{
    // Both subjects are set on each call, null included, so a generator used before does not keep
    // an earlier person.
    generator->setPerson(dynamic_cast<Person *>(diagramBaseObjectForType(PersonBaseObjectType)));
    generator->setTargetPerson(dynamic_cast<Person *>(diagramBaseObjectForType(TargetPersonBaseObjectType)));
}

void BookDiagramReportGeneratorSection::registerDerivedKeys() { }
