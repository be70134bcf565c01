/*
 * Ties one report row to the person or family it covers and to a generator configured with the
 * row's stored options. The stored class name drives the title, icon, availability warning and
 * generator alike, while the subject is looked up separately through the parent section.
 * configureSubjects then passes that subject on to the generator.
 */
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"

KW_MANAGED_OBJECT_CLASS(BookBaseObjectReportGenerator)

BaseObject *BookBaseObjectReportGenerator::baseObject() const
{
    return static_cast<BaseObject *>(toOne(KW_RELATIONSHIP_INDEX("baseObject")));
}

void BookBaseObjectReportGenerator::setBaseObject(BaseObject *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("baseObject"), value);
}

BaseObject *BookBaseObjectReportGenerator::reportedBaseObject() const
{
    // A parent section takes precedence even when it has no subject: the result is then null, not
    // this item's own baseObject. The own object counts only without a parent or under another
    // kind of item.
    if (const auto *section = dynamic_cast<const BookBaseObjectSection *>(parentItem()))
        return section->sectionBaseObject();
    return baseObject();
}

QString BookBaseObjectReportGenerator::defaultTitle() const
{
    return BookGeneratorClasses::reportName(reportGeneratorClass());
}

QImage BookBaseObjectReportGenerator::bookContentsListIconForSize(const QSize &) const
{
    return BookGeneratorClasses::reportMaskIcon(reportGeneratorClass());
}

QList<BookItemWarning> BookBaseObjectReportGenerator::warnings() const
{
    // Only the class is checked here; a missing person or family is reported by the section's own
    // warnings.
    if (!BookGeneratorClasses::isReportClassAvailable(reportGeneratorClass()))
        return {{QStringLiteral("_BookBaseItemWarning_Report_Not_Available"), BookItemResolveAction::None}};
    return {};
}

BaseReportGenerator *BookBaseObjectReportGenerator::configuredReportGenerator() const
{
    const QByteArray data = generatorOptionsData();
    return cachedGenerator(reportGeneratorClass(), generatorOptions(), data);
}

void BookBaseObjectReportGenerator::configureSubjects(BaseReportGenerator *generator) const
{
    BaseObject *subject = reportedBaseObject();
    // A failed cast gives null, so for a family this passes null to setPerson and the family to
    // setFamily. Without a subject both receive null.
    generator->setPerson(dynamic_cast<Person *>(subject));
    generator->setFamily(dynamic_cast<Family *>(subject));
}

void BookBaseObjectReportGenerator::registerDerivedKeys() { }
