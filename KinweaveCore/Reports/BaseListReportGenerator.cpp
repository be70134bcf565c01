/*
 * Finds what a list report is to show and supplies the pieces its subclasses share: title, empty
 * report, owner and type names, counts and date sort keys. objectsToList() settles the candidates,
 * from handed-over objects first, then the chosen scope, then the whole context, and filters them
 * by life and privacy. eventsOfPersons() goes on from persons to their own and their families'
 * events. One privacy rule, isPrivateInReports(), serves both, so objects and events are hidden
 * alike.
 */
#include "KinweaveCore/Reports/BaseListReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"

#include <QSet>

namespace {
namespace L = ListReportKeys;
using R = ReportTextRole;

// A family is private when it is marked so, or when every partner it has is.
bool familyIsPrivate(const Family *family)
{
    if (!family)
        return false;
    if (family->isPrivate())
        return true;
    const Person *man = family->man();
    const Person *woman = family->woman();
    // Without this check a family with no partners would pass the test below and count as private.
    if (!man && !woman)
        return false;
    // A missing partner does not stand in the way: a private man with no woman recorded makes the
    // family private, while a private man with a woman who is not private does not.
    return (!man || man->isPrivate()) && (!woman || woman->isPrivate());
}
} // namespace

void BaseListReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseReportGenerator::configureWithOptionsController(controller);
    if (!controller)
        return;
    // An option cleared to nothing chooses no scope.
    const QVariant scope = controller->valueForKey(QString::fromLatin1(L::SelectedScopeUniqueIDOption));
    // An invalid value means the option is absent, and the scope set earlier stays. A valid but
    // empty one replaces it with an empty identifier, which selectedScope() takes as no scope.
    if (scope.isValid())
        m_selectedScopeUniqueID = scope.toString();
    readOptionProperties(controller, {L::HidePrivateInfoOption});
}

Scope *BaseListReportGenerator::selectedScope(const QString &entityName) const
{
    ManagedObjectContext *context = this->context();
    if (!context || m_selectedScopeUniqueID.isEmpty())
        return nullptr;
    auto *scope =
        dynamic_cast<Scope *>(context->objectForUniqueID(m_selectedScopeUniqueID, QStringLiteral("Scope")));
    // A scope over another entity is treated like a missing one: a scope of families has no effect
    // when "Person" is asked for, and objectsToList() then lists all persons.
    if (!scope || !scope->isAlive() || scope->scopeEntity() != entityName)
        return nullptr;
    return scope;
}

QList<ManagedObject *> BaseListReportGenerator::objectsToList(
    const QString &entityName, bool leavePrivateOut) const
{
    ManagedObjectContext *context = this->context();
    if (!context || !context->model().entity(entityName))
        return {};
    QList<ManagedObject *> candidates;
    // The handed-over objects are kept as plain pointers and asked here whether they are alive, so
    // they must still exist in memory when the report is built.
    for (BaseObject *object : m_baseObjects) {
        if (object && object->isAlive() && object->isKindOfEntity(entityName))
            candidates << object;
    }
    // The test is on the objects handed over, not on the candidates found among them. If places
    // were handed over and persons are asked for, the list stays empty rather than falling back to
    // the scope or the whole database.
    if (m_baseObjects.isEmpty()) {
        Scope *scope = selectedScope(entityName);
        candidates = scope ? scope->objectsInScope() : context->objectsOfEntity(entityName);
    }
    QList<ManagedObject *> objects;
    objects.reserve(candidates.size());
    for (ManagedObject *object : candidates) {
        // Objects from a scope or the context have not been checked for life yet, so the check is
        // made here for all candidates alike.
        if (object && object->isAlive() && !(leavePrivateOut && isPrivateInReports(object)))
            objects << object;
    }
    return objects;
}

bool BaseListReportGenerator::isPrivateInReports(const ManagedObject *object)
{
    if (!object)
        return false;
    // An object's own mark decides first; only an unmarked one is judged by its owner. An event or
    // fact without a person is not private.
    if (auto *base = dynamic_cast<const BaseObject *>(object); base && base->isPrivate())
        return true;
    if (auto *event = dynamic_cast<const PersonEvent *>(object))
        return event->person() && event->person()->isPrivate();
    if (auto *fact = dynamic_cast<const PersonFact *>(object))
        return fact->person() && fact->person()->isPrivate();
    if (auto *event = dynamic_cast<const FamilyEvent *>(object))
        return familyIsPrivate(event->family());
    if (auto *family = dynamic_cast<const Family *>(object))
        return familyIsPrivate(family);
    return false;
}

QList<Event *> BaseListReportGenerator::eventsOfPersons(const QList<Person *> &persons) const
{
    QList<Event *> events;
    QSet<const Family *> families;
    // Person and family events go through the same three checks, so type choice and privacy work
    // alike for both.
    const auto take = [&](Event *event) {
        if (event->isAlive() && isEventTypeEnabled(event->typeIdentifier()) && !isHiddenAsPrivate(event))
            events << event;
    };
    for (Person *person : persons) {
        for (PersonEvent *event : person->events())
            take(event);
        for (Family *family : person->familiesWithPersonAsParent()) {
            // When both partners are among the persons, the family is met twice; the set keeps its
            // marriage from being listed twice. Only families are guarded this way, so a person
            // given twice yields the personal events twice.
            if (!family->isAlive() || families.contains(family) || isHiddenAsPrivate(family))
                continue;
            families.insert(family);
            for (FamilyEvent *event : family->events())
                take(event);
        }
    }
    return events;
}

ReportRichText BaseListReportGenerator::ownerOfEvent(
    ReportElementsBuilder &builder, const Event *event, ReportTextRole role) const
{
    if (auto *personEvent = dynamic_cast<const PersonEvent *>(event)) {
        const Person *person = personEvent->person();
        // An event without an owner, or of neither kind, gives an empty text, so a table row still
        // gets its cell.
        return person ? builder.linkText(nameOf(person), person, role) : ReportRichText();
    }
    if (auto *familyEvent = dynamic_cast<const FamilyEvent *>(event)) {
        const Family *family = familyEvent->family();
        return family ? builder.linkText(namesOfPartners(family), family, role) : ReportRichText();
    }
    return ReportRichText();
}

QString BaseListReportGenerator::typeNameOfEvent(const Event *event, QHash<QString, QString> &names) const
{
    const QString identifier = event->typeIdentifier();
    // Events without an identifier must not share an entry: under the empty key the first one's
    // name would be shown for all the others.
    if (identifier.isEmpty())
        return typeNameOfEvent(event);
    auto found = names.constFind(identifier);
    if (found == names.cend())
        found = names.insert(identifier, typeNameOfEvent(event));
    return found.value();
}

QString BaseListReportGenerator::namesOfPartners(const Family *family) const
{
    QStringList names;
    // The man comes first and a missing partner is skipped, so a single partner stands without " &
    // " and a family with none gives an empty string.
    for (const Person *partner : {family->man(), family->woman()}) {
        if (partner)
            names << (isHiddenAsPrivate(partner) ? localizedText("_Output_ListReport_PrivatePerson")
                                                 : nameOf(partner));
    }
    return names.join(QStringLiteral(" & "));
}

const ManagedObject *BaseListReportGenerator::ownerObjectOfEvent(const Event *event)
{
    // The result is null when the event has no owner recorded or is neither a person's nor a
    // family's.
    if (auto *personEvent = dynamic_cast<const PersonEvent *>(event))
        return personEvent->person();
    if (auto *familyEvent = dynamic_cast<const FamilyEvent *>(event))
        return familyEvent->family();
    return nullptr;
}

void BaseListReportGenerator::addListTitle(
    ReportElementsBuilder &builder, const QString &summary, const QString &entityName) const
{
    // Each part is added only when there is one, so the separator appears only between a scope and
    // a summary and never stands alone.
    QStringList subtitle;
    if (const Scope *scope = selectedScope(entityName))
        subtitle << localizationManager()->localizedStringWithFormat(
            QStringLiteral("_Output_ListReport_Scope"), scope->scopeNameToDisplay());
    if (!summary.isEmpty())
        subtitle << summary;
    builder.addTitle(builder.text(reportName(), R::Title), subtitle.join(QStringLiteral(" · ")),
        titleFirstImage(), titleSecondImage());
}

void BaseListReportGenerator::addNothingToList(
    ReportElementsBuilder &builder, const QString &entityName) const
{
    const Scope *scope = selectedScope(entityName);
    const QString sentence = scope
        ? localizationManager()->localizedStringWithFormat(
            QStringLiteral("_Output_ListReport_NothingInScope"), scope->scopeNameToDisplay())
        : localizedText("_Output_ListReport_NothingToList");
    builder.addParagraph(builder.text(sentence, R::Body));
}

ReportElementList BaseListReportGenerator::nothingToListReport(const QString &entityName) const
{
    ReportElementsBuilder builder(style(), localizationManager());
    // The summary is empty because there is nothing to count; the subtitle then names the scope at
    // most.
    addListTitle(builder, QString(), entityName);
    addNothingToList(builder, entityName);
    return builder.takeElements();
}

QString BaseListReportGenerator::countText(qsizetype count, const char *oneKey, const char *manyKey) const
{
    // Only exactly 1 takes the singular key, so 0 uses the plural. The number is written without
    // group separators: 1234 stays "1234".
    return localizationManager()->localizedStringWithFormat(
        QString::fromLatin1(count == 1 ? oneKey : manyKey), QString::number(count));
}

qint64 BaseListReportGenerator::sortKeyOfDate(const QString &date)
{
    if (date.trimmed().isEmpty())
        return GenealogicalDate::noSortKey;
    const GenealogicalDate parsed = DateParser::genealogicalDateFromString(date);
    // Text that cannot be parsed gets the same key as a blank date, so both sort together as
    // undated.
    return parsed.isValid() ? parsed.sortKey() : GenealogicalDate::noSortKey;
}
