/*
 * Turns the choices made in a scope's filters into tests on records. One table, offersForEntity,
 * says what each entity may use: availableFiltersForEntity lists it and makeFilter refuses what it
 * lacks. A filter's constructor declares its components with default values, and makeTest reads
 * the chosen values back under the same keys. The tests capture copies, so editing a filter does
 * not change a test already made. Labels, relatives and places are resolved once in makeTest,
 * which leaves one set lookup per object.
 */
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/LabelRelation.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/ModelDates.h"
#include "KinweaveCore/Model/StringFolding.h"

#include <QDateTime>
#include <QSet>

namespace {

using K = ScopeFilterComponent::Kind;
// The typed text is folded with these options before it reaches the comparison functions, which
// must be given the same ones, or the two sides would be folded differently.
constexpr StringFolding::Options folding =
    StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive;

// Makes a QString of the char constants for classes and keys. They must be Latin-1, since each
// byte becomes one character.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// The object as one of the records; scopes only ever list records.
const BaseObject *record(const ManagedObject *object)
{
    return dynamic_cast<const BaseObject *>(object);
}

// Compares the typed text with a person's name for the type "name", and with the object's
// description otherwise.
class TextFilter : public ScopeBaseFilter
{
public:
    explicit TextFilter(const QString &type)
        : ScopeBaseFilter(S(ScopeFilterClass::Text), type)
    {
        addComponent(std::make_shared<ScopeFilterSelectionComponent>(S(ScopeFilterKey::Match),
                         QStringList {S("contains"), S("beginsWith"), S("is"), S("doesNotContain")}),
            S("contains"));
        addComponent(std::make_shared<ScopeFilterTextComponent>(
                         S(ScopeFilterKey::Text), S("_Scopes_Placeholder_Text")),
            QString());
    }

    ScopeObjectTest makeTest(ManagedObjectContext *) const override
    {
        const QString folded =
            StringFolding::fold(selectedString(S(ScopeFilterKey::Text)).trimmed(), folding);
        // Tested after trimming, so a text of nothing but spaces makes no test either.
        if (folded.isEmpty())
            return {};
        const QString match = selectedString(S(ScopeFilterKey::Match));
        // Copied into a local so that the tests need no pointer back to this filter.
        const bool byName = type() == QLatin1String("name");
        const auto subject = [byName](const ManagedObject *object) -> QString {
            if (byName) {
                if (const auto *person = dynamic_cast<const Person *>(object)) {
                    // The cached name saves building the full name for each person. It may be
                    // empty, and then the name is built after all.
                    const QString cached = person->cached_fullName();
                    return cached.isEmpty() ? person->fullName() : cached;
                }
            }
            // Also reached under the type "name" by an object that is not a person. An object that
            // is no record has an empty subject.
            const BaseObject *base = record(object);
            return base ? base->objectDescription() : QString();
        };
        if (match == QLatin1String("beginsWith"))
            return [=](const ManagedObject *o) {
                return StringFolding::startsWithFolded(subject(o), folded, folding);
            };
        if (match == QLatin1String("is"))
            return [=](const ManagedObject *o) {
                return StringFolding::equalsFolded(subject(o), folded, folding);
            };
        // An object with an empty subject passes here, as it cannot contain the text.
        if (match == QLatin1String("doesNotContain"))
            return [=](const ManagedObject *o) {
                return !StringFolding::containsFolded(subject(o), folded, folding);
            };
        // Serves "contains" and also a match value that is none of those tested above.
        return [=](const ManagedObject *o) {
            return StringFolding::containsFolded(subject(o), folded, folding);
        };
    }
};

// Keeps the persons of one gender. An object that is not a person fails for each choice, "unknown"
// included.
class GenderFilter : public ScopeBaseFilter
{
public:
    GenderFilter()
        : ScopeBaseFilter(S(ScopeFilterClass::Gender), S("gender"))
    {
        addComponent(std::make_shared<ScopeFilterSelectionComponent>(
                         S(ScopeFilterKey::Gender), QStringList {S("male"), S("female"), S("unknown")}),
            S("female"));
    }

    ScopeObjectTest makeTest(ManagedObjectContext *) const override
    {
        const QString chosen = selectedString(S(ScopeFilterKey::Gender));
        // A value other than "male" and "female", even an empty one, is taken as Unknown.
        const int gender = chosen == QLatin1String("male") ? int(Gender::Male)
            : chosen == QLatin1String("female")            ? int(Gender::Female)
                                                           : int(Gender::Unknown);
        return [gender](const ManagedObject *o) {
            const auto *person = dynamic_cast<const Person *>(o);
            return person && person->gender() == gender;
        };
    }
};

// Objects among a set, or not among it.
ScopeObjectTest membershipTest(QSet<const ManagedObject *> members, bool wanted)
{
    // The set is moved in and lives as long as the test. Objects are found by address and not by
    // content, so the members must be the same instances as those tested. With wanted false, an
    // object outside the set gives false == false and passes.
    return [members = std::move(members), wanted](const ManagedObject *o) {
        return members.contains(o) == wanted;
    };
}

// Works from the label's side: the labelled objects are collected once, instead of searching the
// labels of each object tested.
class LabelFilter : public ScopeBaseFilter
{
public:
    LabelFilter()
        : ScopeBaseFilter(S(ScopeFilterClass::Label), S("label"))
    {
        addComponent(std::make_shared<ScopeFilterSelectionComponent>(
                         S(ScopeFilterKey::Match), QStringList {S("hasLabel"), S("hasNotLabel")}),
            S("hasLabel"));
        addComponent(std::make_shared<ScopeFilterLabelComponent>(S(ScopeFilterKey::Label)), QString());
    }

    ScopeObjectTest makeTest(ManagedObjectContext *context) const override
    {
        const QString uniqueID = selectedString(S(ScopeFilterKey::Label));
        if (uniqueID.isEmpty() || !context)
            return {};
        QSet<const ManagedObject *> labelled;
        // A deleted label labels nothing.
        if (auto *label =
                dynamic_cast<Label *>(context->objectForUniqueID(uniqueID, Label::entityNameOfClass()))) {
            // Relations without an object are skipped, which keeps null out of the set.
            for (const LabelRelation *relation : label->labelRelations())
                if (relation->baseObject())
                    labelled.insert(relation->baseObject());
        }
        // When the label was not found the set is empty, so "hasLabel" passes nothing and
        // "hasNotLabel" passes everything. Only the exact value "hasNotLabel" inverts the test.
        return membershipTest(
            std::move(labelled), selectedString(S(ScopeFilterKey::Match)) != QLatin1String("hasNotLabel"));
    }
};

// Passes a person or family with at least one event that meets the type and both bounds by itself;
// two events that each meet a part do not add up. With nothing chosen there is still a test, and
// it passes just the objects that have an event.
class EventFilter : public ScopeBaseFilter
{
public:
    explicit EventFilter(const QString &type)
        : ScopeBaseFilter(S(ScopeFilterClass::Event), type)
    {
        // The filter's type decides only which entity of event types is offered. makeTest does not
        // read it and goes by the class of the object tested.
        addComponent(std::make_shared<ScopeFilterConclusionTypeComponent>(S(ScopeFilterKey::EventType),
                         type == QLatin1String("familyEvent") ? S("ConclusionFamilyEventType")
                                                              : S("ConclusionPersonEventType")),
            QString());
        addComponent(std::make_shared<ScopeFilterDateComponent>(S(ScopeFilterKey::FromDate)), QString());
        addComponent(std::make_shared<ScopeFilterDateComponent>(S(ScopeFilterKey::ToDate)), QString());
    }

    ScopeObjectTest makeTest(ManagedObjectContext *context) const override
    {
        const QString typeID = selectedString(S(ScopeFilterKey::EventType));
        ManagedObject *wantedType = nullptr;
        if (!typeID.isEmpty()) {
            // Resolved once, so that each event costs only a pointer comparison. Without a context
            // nothing can be found, and a chosen type then fails every object.
            wantedType = context ? context->objectForUniqueID(typeID, QString()) : nullptr;
            if (!wantedType) // the type was deleted: no event has it
                return [](const ManagedObject *) {
                    return false;
                };
        }
        const QString fromText = selectedString(S(ScopeFilterKey::FromDate)).trimmed();
        const QString toText = selectedString(S(ScopeFilterKey::ToDate)).trimmed();
        // An invalid date stands for no bound. The texts are still needed below to tell an empty
        // bound from one that could not be read.
        const QDateTime from = fromText.isEmpty() ? QDateTime() : modelDateFromText(fromText);
        const QDateTime to = toText.isEmpty() ? QDateTime() : modelDateFromText(toText);
        // A bound that is no date selects nothing rather than everything.
        const bool unreadableBound =
            (!fromText.isEmpty() && !from.isValid()) || (!toText.isEmpty() && !to.isValid());
        // Captures by value because the returned test outlives this call and its locals.
        const auto eventMatches = [=](const Event *event) {
            if (unreadableBound)
                return false;
            if (wantedType && static_cast<const ManagedObject *>(event->conclusionType()) != wantedType)
                return false;
            // Comes before the event's date is read, so that undated events match while no bound
            // is set.
            if (!from.isValid() && !to.isValid())
                return true;
            const QDateTime date = event->dateAsDate();
            // The bounds are inclusive, and an event without a valid date fails once either is
            // set. With a lower bound of 1 January 1900 and no upper one, 31 December 1899 fails
            // and 2 January 1900 passes.
            return date.isValid() && (!from.isValid() || date >= from) && (!to.isValid() || date <= to);
        };
        return [eventMatches](const ManagedObject *o) {
            if (const auto *person = dynamic_cast<const Person *>(o)) {
                for (const PersonEvent *event : person->events())
                    if (eventMatches(event))
                        return true;
            } else if (const auto *family = dynamic_cast<const Family *>(o)) {
                for (const FamilyEvent *event : family->events())
                    if (eventMatches(event))
                        return true;
            }
            // Reached when no event matched, and for objects that are neither persons nor
            // families.
            return false;
        };
    }
};

// Walks the tree once from the chosen person and collects all ancestors or all descendants. The
// chosen person is not counted among them.
class RelativeFilter : public ScopeBaseFilter
{
public:
    RelativeFilter()
        : ScopeBaseFilter(S(ScopeFilterClass::Relative), S("relative"))
    {
        addComponent(std::make_shared<ScopeFilterSelectionComponent>(
                         S(ScopeFilterKey::Relation), QStringList {S("ancestorOf"), S("descendantOf")}),
            S("ancestorOf"));
        addComponent(
            std::make_shared<ScopeFilterBaseObjectSelectionComponent>(S(ScopeFilterKey::Person), S("Person")),
            QString());
    }

    ScopeObjectTest makeTest(ManagedObjectContext *context) const override
    {
        const QString uniqueID = selectedString(S(ScopeFilterKey::Person));
        if (uniqueID.isEmpty() || !context)
            return {};
        // Any relation other than "descendantOf" is treated as "ancestorOf".
        const bool ancestors = selectedString(S(ScopeFilterKey::Relation)) != QLatin1String("descendantOf");
        QSet<const ManagedObject *> relatives;
        auto *start =
            dynamic_cast<Person *>(context->objectForUniqueID(uniqueID, Person::entityNameOfClass()));
        // Persons whose parents or children have yet to be visited. They are taken from the end,
        // so the walk goes depth first; the order has no effect, since only the resulting set is
        // used.
        QList<Person *> pending;
        if (start)
            pending.append(start);
        // The set guards against loops in damaged trees (a person who is their own ancestor).
        while (!pending.isEmpty()) {
            Person *person = pending.takeLast();
            for (Person *next : ancestors ? person->allParents() : person->allChildren()) {
                // A person is queued only when first seen and so is expanded at most once. If both
                // parents of the start share a parent, that grandparent is reached twice but
                // inserted and queued once. The comparison with start keeps the chosen person out
                // even when a loop leads back.
                if (next != start && !relatives.contains(next)) {
                    relatives.insert(next);
                    pending.append(next);
                }
            }
        }
        // If the chosen person no longer exists the set is empty and nothing passes, whereas an
        // empty choice above makes no test at all.
        return membershipTest(std::move(relatives), true);
    }
};

// Passes the owners of events at the chosen place, found from the place's own events instead of
// from each object's.
class EventPlaceFilter : public ScopeBaseFilter
{
public:
    EventPlaceFilter()
        : ScopeBaseFilter(S(ScopeFilterClass::EventPlace), S("eventPlace"))
    {
        addComponent(
            std::make_shared<ScopeFilterBaseObjectSelectionComponent>(S(ScopeFilterKey::Place), S("Place")),
            QString());
    }

    ScopeObjectTest makeTest(ManagedObjectContext *context) const override
    {
        const QString uniqueID = selectedString(S(ScopeFilterKey::Place));
        if (uniqueID.isEmpty() || !context)
            return {};
        QSet<const ManagedObject *> owners;
        if (auto *place =
                dynamic_cast<Place *>(context->objectForUniqueID(uniqueID, Place::entityNameOfClass()))) {
            // Persons and families share one set. A family event adds the family and not its
            // members, so it does not select anyone in a scope of persons. An owner with several
            // events here is held once, and an event without an owner adds nothing.
            for (Event *event : place->events()) {
                if (auto *personEvent = dynamic_cast<PersonEvent *>(event);
                    personEvent && personEvent->person())
                    owners.insert(personEvent->person());
                else if (auto *familyEvent = dynamic_cast<FamilyEvent *>(event);
                         familyEvent && familyEvent->family())
                    owners.insert(familyEvent->family());
            }
        }
        return membershipTest(std::move(owners), true);
    }
};

// Serves two flags of a record, with the filter's type saying which. An object that is no record
// fails both "isSet" and "isNotSet".
class FlagFilter : public ScopeBaseFilter
{
public:
    explicit FlagFilter(const QString &type)
        : ScopeBaseFilter(S(ScopeFilterClass::Flag), type)
    {
        addComponent(std::make_shared<ScopeFilterSelectionComponent>(
                         S(ScopeFilterKey::Match), QStringList {S("isSet"), S("isNotSet")}),
            S("isSet"));
    }

    ScopeObjectTest makeTest(ManagedObjectContext *) const override
    {
        const bool wanted = selectedString(S(ScopeFilterKey::Match)) != QLatin1String("isNotSet");
        if (type() == QLatin1String("private"))
            return [wanted](const ManagedObject *o) {
                const BaseObject *base = record(o);
                return base && base->isPrivate() == wanted;
            };
        // Every type except "private" ends here; the table lets makeFilter pass only "bookmarked"
        // besides it.
        return [wanted](const ManagedObject *o) {
            const BaseObject *base = record(o);
            return base && base->isBookmarked() == wanted;
        };
    }
};

// One row of the table of offered filters. Its pointers refer to constants and literals that last
// for the whole run, so rows can be copied freely.
struct Offer
{
    const char *filterClass;
    const char *type;
    bool separator;
};

// Both the listing and makeFilter rely on these rows, so a new filter class needs a row here and a
// branch there. An entity other than Person and Family is not rejected but gets the general list
// at the end.
QList<Offer> offersForEntity(const QString &entityName)
{
    namespace C = ScopeFilterClass;
    if (entityName == QLatin1String("Person"))
        return {{C::Text, "name", false}, {C::Gender, "gender", false}, {C::Label, "label", false},
            {C::Event, "personEvent", true}, {C::EventPlace, "eventPlace", false},
            {C::Relative, "relative", true}, {C::Flag, "bookmarked", true}, {C::Flag, "private", false}};
    if (entityName == QLatin1String("Family"))
        return {{C::Text, "description", false}, {C::Label, "label", false}, {C::Event, "familyEvent", true},
            {C::EventPlace, "eventPlace", false}, {C::Flag, "bookmarked", true}, {C::Flag, "private", false}};
    return {{C::Text, "description", false}, {C::Label, "label", false}, {C::Flag, "bookmarked", true},
        {C::Flag, "private", false}};
}

} // namespace

QList<ScopeAvailableFilter> ScopeFilters::availableFiltersForEntity(const QString &entityName)
{
    QList<ScopeAvailableFilter> result;
    // The title key has the same prefix as in ScopeBaseFilter::filterDescription, so the menu and
    // the description share one text. The type "name" gives "_Scopes_Filter_name".
    for (const Offer &offer : offersForEntity(entityName))
        result.append({offer.separator, QStringLiteral("_Scopes_Filter_") + S(offer.type),
            S(offer.filterClass), S(offer.type)});
    return result;
}

ScopeFilterPointer ScopeFilters::makeFilter(
    const QString &entityName, const QString &filterClass, const QString &type)
{
    // Class and type must match within the same row. For "Family", the class "ScopeGenderFilter"
    // with type "gender" is in no row and gives null. Classes that have a single type can
    // therefore be made below without passing it on.
    bool offered = false;
    for (const Offer &offer : offersForEntity(entityName))
        offered =
            offered || (filterClass == QLatin1String(offer.filterClass) && type == QLatin1String(offer.type));
    if (!offered)
        return {};
    namespace C = ScopeFilterClass;
    if (filterClass == QLatin1String(C::Text))
        return std::make_shared<TextFilter>(type);
    if (filterClass == QLatin1String(C::Gender))
        return std::make_shared<GenderFilter>();
    if (filterClass == QLatin1String(C::Label))
        return std::make_shared<LabelFilter>();
    if (filterClass == QLatin1String(C::Event))
        return std::make_shared<EventFilter>(type);
    if (filterClass == QLatin1String(C::Relative))
        return std::make_shared<RelativeFilter>();
    if (filterClass == QLatin1String(C::EventPlace))
        return std::make_shared<EventPlaceFilter>();
    if (filterClass == QLatin1String(C::Flag))
        return std::make_shared<FlagFilter>(type);
    // Reached only by a class that has a row in the table but no branch above.
    return {};
}
