// The kinds of questions the research assistant asks, in the order its list shows them.
#include "KinweaveCore/Research/ResearchAssistant.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

namespace {

using namespace ResearchAssistantKeys;
using Question = ResearchAssistantBaseQuestion;
using Subject = ResearchAssistantQuestionClass::Subject;

// Looks the key up in the assistant's own text table, so callers pass table keys and get back text
// that can be shown.
QString text(const char *key)
{
    return L(TextTable, key);
}

template<class... Args>
QString textWith(const char *key, const Args &...args)
{
    return LF(TextTable, key, args...);
}

// A null person and a name made only of spaces both end as an empty string after trimming, so
// either one gets the placeholder and a question never shows a gap where the name belongs.
QString nameOf(const Person *person)
{
    const QString name = person ? person->fullName().trimmed() : QString();
    return name.isEmpty() ? text("_ResearchAssistant_UnnamedPerson") : name;
}

// The same rule for families. The overload is picked from the static type of the pointer, so a
// caller holding a plain BaseObject has to cast before calling.
QString nameOf(const Family *family)
{
    const QString name = family ? family->familyName().trimmed() : QString();
    return name.isEmpty() ? text("_ResearchAssistant_UnnamedFamily") : name;
}

// A tag missing from the states gives an invalid QVariant, whose toString() is empty. A control
// that is absent and one holding only blanks therefore look the same to the callers.
QString trimmedValue(const QVariantList &states, int tag)
{
    return Question::valueForTag(states, tag).toString().trimmed();
}

// A burial counts as proof of death even without a death event. DeathDateQuestion requires this to
// be true and StillLivingQuestion requires it to be false, so the two kinds never ask about the
// same person at the same moment.
bool hasDeathOrBurial(const Person *person)
{
    return person->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventDeathIdentifier))
        || person->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBurialIdentifier));
}

// A kind named after its class, with the question class it makes.
template<class QuestionType>
class Kind : public ResearchAssistantQuestionClass
{
public:
    // Only the pointers are stored, not the characters, so the strings must outlive the kind. The
    // string literals passed in allQuestionClasses() do.
    Kind(const char *className, const char *nameKey, const char *icon, Subject subject)
        : m_className(className)
        , m_nameKey(nameKey)
        , m_icon(icon)
        , m_subject(subject)
    {
    }
    QString className() const override { return QString::fromLatin1(m_className); }
    // The text is looked up on every call instead of being kept, since a kind is built once and
    // lives on.
    QString questionName() const override { return text(m_nameKey); }
    Subject subject() const override { return m_subject; }
    // Bridges the virtual interface to the static collect() of the question type, which is bound
    // at compile time. Each QuestionType must offer a collect() taking these four arguments;
    // passing "this" lets every question made there point back to its kind.
    void collectQuestions(
        ResearchAssistant *assistant, BaseObject *object, ResearchAssistantQuestionList &into) const override
    {
        QuestionType::collect(assistant, this, object, into);
    }

protected:
    QString iconName() const override { return QString::fromLatin1(m_icon); }

private:
    const char *m_className;
    const char *m_nameKey;
    const char *m_icon;
    Subject m_subject;
};

// A question about one person.
class PersonQuestion : public Question
{
public:
    using Question::Question;
    // The cast is unchecked and relies on the kinds built on this class being registered with
    // Subject::Person. A null object stays null through the cast, and nameOf() copes with that.
    Person *person() const { return static_cast<Person *>(object()); }
};

// Gender unknown: a pop-up with the three genders.
class GenderQuestion : public PersonQuestion
{
public:
    using PersonQuestion::PersonQuestion;
    static void collect(ResearchAssistant *a, const ResearchAssistantQuestionClass *c, BaseObject *o,
        ResearchAssistantQuestionList &into)
    {
        // The value 2 stands for an unknown gender here; 0 and 1 are the values canAnswer()
        // accepts as an answer.
        if (static_cast<Person *>(o)->gender() == 2)
            into.append(std::make_shared<GenderQuestion>(a, c, o));
    }
    QString questionText() const override
    {
        return textWith("_ResearchAssistant_GenderQuestion", nameOf(person()));
    }
    QVariantList controlDescriptions() const override
    {
        // The pop-up starts on 2, the unknown value, so answering without choosing anything is
        // refused by canAnswer() and leaves the record unchanged.
        return {control(ControlsTypeGenderPopUp, 0, text("_ResearchAssistant_GenderLabel"), 2)};
    }

protected:
    bool canAnswer(int, const QVariantList &states, QString *reason) const override
    {
        const QVariant gender = valueForTag(states, 0);
        // The isValid() test matters because toInt() of an invalid QVariant is 0, and a missing
        // control would otherwise pass as a chosen gender.
        if (gender.isValid() && (gender.toInt() == 0 || gender.toInt() == 1))
            return true;
        // The reason is optional: callers that only want a yes or no may pass null, so each
        // canAnswer() here tests the pointer before writing.
        if (reason)
            *reason = text("_ResearchAssistant_ChooseGenderReason");
        return false;
    }
    void applyAnswer(int, const QVariantList &states) override
    {
        person()->setGender(valueForTag(states, 0).toInt());
    }
};

// A missing date of a person, asked with one date field.
class PersonDateQuestion : public PersonQuestion
{
public:
    using PersonQuestion::PersonQuestion;

protected:
    // Subclasses supply only the table key of the label. The field, its tag 0 and the check of the
    // typed date are shared, and the subclass's applyAnswer() must read that same tag.
    virtual const char *labelKey() const = 0;
    QVariantList controlDescriptions() const override
    {
        return {control(ControlsTypeDatePicker, 0, text(labelKey()))};
    }
    bool canAnswer(int, const QVariantList &states, QString *reason) const override
    {
        // Empty and unreadable dates are both refused here, so applyAnswer() in the subclasses can
        // store the text without checking it again.
        return checkDate(valueForTag(states, 0), reason);
    }
};

// Asks for the birth date of a person who has none. The answer is stored as the trimmed text the
// user typed, not as a parsed date, so the wording is kept.
class BirthDateQuestion : public PersonDateQuestion
{
public:
    using PersonDateQuestion::PersonDateQuestion;
    static void collect(ResearchAssistant *a, const ResearchAssistantQuestionClass *c, BaseObject *o,
        ResearchAssistantQuestionList &into)
    {
        // Both the cached and the record's own date must be empty. The second is read only when
        // the cached one is empty, and it keeps a person from being asked about when only the
        // cache lacks the date.
        if (static_cast<Person *>(o)->cached_birthDate().isEmpty()
            && static_cast<Person *>(o)->birthDate().isEmpty())
            into.append(std::make_shared<BirthDateQuestion>(a, c, o));
    }
    QString questionText() const override
    {
        return textWith("_ResearchAssistant_BirthDateQuestion", nameOf(person()));
    }

protected:
    const char *labelKey() const override { return "_ResearchAssistant_BirthDateLabel"; }
    void applyAnswer(int, const QVariantList &states) override
    {
        person()->setBirthDate(trimmedValue(states, 0));
    }
};

// Asks for a death date only where a death or burial event already shows that the person died.
// Someone with neither event is left to StillLivingQuestion, which looks at the age instead.
class DeathDateQuestion : public PersonDateQuestion
{
public:
    using PersonDateQuestion::PersonDateQuestion;
    static void collect(ResearchAssistant *a, const ResearchAssistantQuestionClass *c, BaseObject *o,
        ResearchAssistantQuestionList &into)
    {
        auto *person = static_cast<Person *>(o);
        // The tests run from left to right: a cached date ends the check at once, and the events
        // are looked at only without one. A person with just a burial event and no death date is
        // asked about too.
        if (person->cached_deathDate().isEmpty() && hasDeathOrBurial(person) && person->deathDate().isEmpty())
            into.append(std::make_shared<DeathDateQuestion>(a, c, o));
    }
    QString questionText() const override
    {
        return textWith("_ResearchAssistant_DeathDateQuestion", nameOf(person()));
    }

protected:
    const char *labelKey() const override { return "_ResearchAssistant_DeathDateLabel"; }
    void applyAnswer(int, const QVariantList &states) override
    {
        person()->setDeathDate(trimmedValue(states, 0));
    }
};

// Birth place missing: the four name parts, filled by hand or from a place of the database.
class BirthPlaceQuestion : public PersonQuestion
{
public:
    using PersonQuestion::PersonQuestion;
    // Follows directly after tags 0 to 3 of the text fields, so the loop in canAnswer() does not
    // reach it. Neither canAnswer() nor applyAnswer() reads the picker's own value; only the four
    // text fields count.
    static constexpr int PlacePickerTag = 4;
    static void collect(ResearchAssistant *a, const ResearchAssistantQuestionClass *c, BaseObject *o,
        ResearchAssistantQuestionList &into)
    {
        if (static_cast<Person *>(o)->birthPlace().isEmpty())
            into.append(std::make_shared<BirthPlaceQuestion>(a, c, o));
    }
    QString questionText() const override
    {
        return textWith("_ResearchAssistant_BirthPlaceQuestion", nameOf(person()));
    }
    QVariantList controlDescriptions() const override
    {
        return {control(ControlsTypePlaceSelection, PlacePickerTag, QString()),
            control(ControlsTypeTextField, 0, text("_ResearchAssistant_PlaceLabel")),
            control(ControlsTypeTextField, 1, text("_ResearchAssistant_CountyLabel")),
            control(ControlsTypeTextField, 2, text("_ResearchAssistant_StateLabel")),
            control(ControlsTypeTextField, 3, text("_ResearchAssistant_CountryLabel"))};
    }

protected:
    bool canAnswer(int, const QVariantList &states, QString *reason) const override
    {
        // One filled part is enough. With only the country typed, tags 0 to 2 are empty and tag 3
        // makes the answer acceptable.
        for (int tag = 0; tag < 4; ++tag) {
            if (!trimmedValue(states, tag).isEmpty())
                return true;
        }
        if (reason)
            *reason = text("_ResearchAssistant_NoPlaceReason");
        return false;
    }
    void applyAnswer(int, const QVariantList &states) override
    {
        // The index of each part equals the tag of its text field: 0 place, 1 county, 2 state, 3
        // country. Changing the order in controlDescriptions() means changing it here as well.
        const QString parts[4] = {trimmedValue(states, 0), trimmedValue(states, 1), trimmedValue(states, 2),
            trimmedValue(states, 3)};
        ManagedObjectContext *context = person()->managedObjectContext();
        Place *found = nullptr;
        // A place of the database with the same four parts is the one meant.
        for (Place *place : context->objectsOfEntityAs<Place>(QStringLiteral("Place"))) {
            // All four parts must be equal, letter case and empty parts included. Typing only
            // "Ulm" does not match a stored Ulm that also has a country, so a new place is made
            // for it.
            if (place->place() == parts[0] && place->county() == parts[1] && place->state() == parts[2]
                && place->country() == parts[3]) {
                found = place;
                break;
            }
        }
        // Reached with null only when no place matched. Reusing a match keeps the same four parts
        // from being entered in the database a second time.
        if (!found) {
            found = context->createNewPlace();
            found->setPlace(parts[0]);
            found->setCounty(parts[1]);
            found->setState(parts[2]);
            found->setCountry(parts[3]);
        }
        // A person without a birth event gets one here, since the place is kept on the event and
        // not on the person.
        if (PersonEvent *birth = person()->eventWithIdentifierCreatingIfNeeded(
                QLatin1String(ModelKeys::PersonEventBirthIdentifier)))
            birth->setAssignedPlace(found);
    }
};

// Born more than 110 years ago and nothing says the person died.
class StillLivingQuestion : public PersonQuestion
{
public:
    using PersonQuestion::PersonQuestion;
    // The tags of the kind's own buttons start at 10, clear of the shared tags 1 to 3 for answer,
    // "don't know" and "later".
    static constexpr int StillLivingTag = 10;
    static constexpr int DeceasedTag = 11;
    static constexpr int ageLimit = 110;
    static void collect(ResearchAssistant *a, const ResearchAssistantQuestionClass *c, BaseObject *o,
        ResearchAssistantQuestionList &into)
    {
        auto *person = static_cast<Person *>(o);
        const QDateTime birth = person->cached_birthDateAsDate();
        // A person born on 1 May 1900 reaches the limit on 1 May 2010 and is asked about from that
        // very day, because the comparison only skips dates still in the future. An unknown birth
        // date gives no question.
        if (!birth.isValid() || birth.date().addYears(ageLimit) > QDate::currentDate()
            || hasDeathOrBurial(person))
            return;
        into.append(std::make_shared<StillLivingQuestion>(a, c, o));
    }
    QString questionText() const override
    {
        return textWith("_ResearchAssistant_StillLivingQuestion", nameOf(person()), person()->birthDate());
    }

protected:
    QVariantList ownButtons() const override
    {
        // Replaces the default answer button, so AnswerTag is not offered by this kind. Return
        // stands for "deceased".
        return {button(text("_ResearchAssistant_DeceasedButton"), DeceasedTag, QStringLiteral("\r")),
            button(text("_ResearchAssistant_StillLivingButton"), StillLivingTag)};
    }
    // "Still living" changes nothing on the person and only closes the question; "deceased" is the
    // button that needs applyAnswer().
    bool tagMarksAsCompleted(int tag) const override { return tag == StillLivingTag; }
    void applyAnswer(int, const QVariantList &) override
    {
        // Adds a death event without a date. That makes hasDeathOrBurial() true, so this question
        // no longer arises, and DeathDateQuestion can ask for the date if it is still empty.
        person()->eventWithIdentifierCreatingIfNeeded(QLatin1String(ModelKeys::PersonEventDeathIdentifier));
    }
};

// An event or a fact that no source backs.
class MissingSourceQuestion : public Question
{
public:
    static constexpr int TitleTag = 0;
    static constexpr int DateTag = 1;
    static constexpr int SourcePickerTag = 100;
    // The question's object is the event or fact itself, and the person or family is kept beside
    // it as the owner. Since objectToUseForMarkAsCompleted() is not overridden, it names the
    // single event or fact, so closing one question leaves the owner's others open.
    MissingSourceQuestion(
        ResearchAssistant *a, const ResearchAssistantQuestionClass *c, BaseObject *record, BaseObject *owner)
        : Question(a, c, record)
        , m_owner(owner)
    {
    }
    static void collect(ResearchAssistant *a, const ResearchAssistantQuestionClass *c, BaseObject *o,
        ResearchAssistantQuestionList &into)
    {
        // This kind is registered for persons and families alike, so the type is found at run
        // time. Each record without a source gives its own question: a person with two unsourced
        // events and one unsourced fact gives three.
        if (auto *person = dynamic_cast<Person *>(o)) {
            for (PersonEvent *event : person->events()) {
                if (!event->hasSources())
                    into.append(std::make_shared<MissingSourceQuestion>(a, c, event, o));
            }
            for (PersonFact *fact : person->facts()) {
                if (!fact->hasSources())
                    into.append(std::make_shared<MissingSourceQuestion>(a, c, fact, o));
            }
        } else if (auto *family = dynamic_cast<Family *>(o)) {
            for (FamilyEvent *event : family->events()) {
                if (!event->hasSources())
                    into.append(std::make_shared<MissingSourceQuestion>(a, c, event, o));
            }
        }
    }
    BaseObject *objectToUseForVisualization() const override
    {
        // Shows the person or family instead of the bare event or fact, and nothing once that
        // owner is no longer alive.
        return m_owner && m_owner->isAlive() ? m_owner : nullptr;
    }
    QString questionText() const override
    {
        BaseObject *record = object();
        const QString what = record ? record->objectDescription() : QString();
        // The cast selects the nameOf() overload, because the owner is held as a plain BaseObject
        // and is either a Person or a Family.
        const QString whose = dynamic_cast<Person *>(m_owner) ? nameOf(static_cast<Person *>(m_owner))
                                                              : nameOf(static_cast<Family *>(m_owner));
        return textWith("_ResearchAssistant_MissingSourceQuestion", what, whose);
    }
    QVariantList controlDescriptions() const override
    {
        return {control(ControlsTypeSourceSelection, SourcePickerTag, QString()),
            control(ControlsTypeTextField, TitleTag, text("_ResearchAssistant_SourceTitleLabel")),
            control(ControlsTypeTextField, DateTag, text("_ResearchAssistant_SourceDateLabel"))};
    }

protected:
    bool canAnswer(int, const QVariantList &states, QString *reason) const override
    {
        // Either a picked source or a title is enough. A date alone is refused, as it would make a
        // source without a title.
        if (kvcObjectAs<Source>(valueForTag(states, SourcePickerTag))
            || !trimmedValue(states, TitleTag).isEmpty())
            return true;
        if (reason)
            *reason = text("_ResearchAssistant_NoSourceReason");
        return false;
    }
    void applyAnswer(int, const QVariantList &states) override
    {
        // The unchecked cast holds because collect() creates these questions only for person
        // events, person facts and family events, the records it asks for their sources.
        auto *container = static_cast<SourceContainer *>(object());
        // A picked source wins: the typed title and date are then ignored and the source is linked
        // as it is. Only without one is a new source made from the text fields.
        Source *source = kvcObjectAs<Source>(valueForTag(states, SourcePickerTag));
        if (!source) {
            source = container->managedObjectContext()->createNewSource();
            source->setTitle(trimmedValue(states, TitleTag));
            source->setDate(trimmedValue(states, DateTag));
        }
        source->addObjectToSource(container);
    }

private:
    // Not owned; the owner is only looked at.
    BaseObject *m_owner;
};

// A family without a marriage date.
class MarriageDateQuestion : public Question
{
public:
    using Question::Question;
    static void collect(ResearchAssistant *a, const ResearchAssistantQuestionClass *c, BaseObject *o,
        ResearchAssistantQuestionList &into)
    {
        auto *family = static_cast<Family *>(o);
        // Both partners must be set, so a family with a single parent is not asked for a marriage
        // date. As with the birth date, the cached and the record's own value must both be empty.
        if (family->cached_marriageDate().isEmpty() && family->man() && family->woman()
            && family->marriageDate().isEmpty())
            into.append(std::make_shared<MarriageDateQuestion>(a, c, o));
    }
    // Unchecked, relying on this kind being registered with Subject::Family.
    Family *family() const { return static_cast<Family *>(object()); }
    QString questionText() const override
    {
        return textWith("_ResearchAssistant_MarriageDateQuestion", nameOf(family()));
    }
    QVariantList controlDescriptions() const override
    {
        return {control(ControlsTypeDatePicker, 0, text("_ResearchAssistant_MarriageDateLabel"))};
    }

protected:
    bool canAnswer(int, const QVariantList &states, QString *reason) const override
    {
        return checkDate(valueForTag(states, 0), reason);
    }
    void applyAnswer(int, const QVariantList &states) override
    {
        const QString identifier = QString::fromLatin1(ModelKeys::FamilyEventMarriageIdentifier);
        // A marriage event may already exist without a date. It is reused, so that answering does
        // not give the family a second marriage.
        FamilyEvent *event = family()->firstEventWithIdentifier(identifier);
        if (!event) {
            ManagedObjectContext *context = family()->managedObjectContext();
            ConclusionType *type = context->findConclusionTypeForIdentifier(identifier);
            // The marriage type can be absent from the database. The standard family event types
            // are then added and the lookup is repeated, so that the new event can be given its
            // type.
            if (!type) {
                ConclusionType::addOrUpdateStandardConclusionTypes(
                    context, false, QStringLiteral("ConclusionFamilyEventType"));
                type = context->findConclusionTypeForIdentifier(identifier);
            }
            event = family()->createNewFamilyEvent();
            event->setConclusionType(type);
        }
        // Runs for the found and the new event alike.
        event->setDate(trimmedValue(states, 0));
    }
};

// Dates that cannot all be right: a death before the birth, or a mother younger than 12 or older
// than 60 at the birth of a child. The two dates are offered for correction.
class ContradictingDatesQuestion : public PersonQuestion
{
public:
    static constexpr int DatesAreRightTag = 12;
    static constexpr int youngestMother = 12;
    static constexpr int oldestMother = 60;
    // The info value tells apart the several questions one person can have. Whether the question
    // concerns a child is kept in a flag of its own, because child() also returns null once the
    // child is gone and could not be told from a death question.
    ContradictingDatesQuestion(ResearchAssistant *a, const ResearchAssistantQuestionClass *c, BaseObject *o,
        const QVariant &info, Person *child)
        : PersonQuestion(a, c, o, info)
        , m_aboutChild(child != nullptr)
        , m_child(child)
    {
    }
    // The child of a mother's question while it exists.
    Person *child() const { return m_child && m_child->isAlive() ? m_child : nullptr; }
    // Counts completed years, like an age. From 15 June 1850 to 14 June 1862 the years differ by
    // 12, but the birthday is still to come, so the result is 11; one day later it is 12. It is
    // negative when "to" lies well before "from".
    static int yearsBetween(const QDate &from, const QDate &to)
    {
        int years = to.year() - from.year();
        if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
            --years;
        return years;
    }
    static bool motherAgeContradicts(const QDate &mother, const QDate &child)
    {
        const int age = yearsBetween(mother, child);
        // Both limits are allowed: ages 12 and 60 pass, 11 and 61 contradict. A child born before
        // its mother gives a negative age and so falls under the lower limit.
        return age < youngestMother || age > oldestMother;
    }
    static void collect(ResearchAssistant *a, const ResearchAssistantQuestionClass *c, BaseObject *o,
        ResearchAssistantQuestionList &into)
    {
        auto *person = static_cast<Person *>(o);
        const QDateTime birth = person->cached_birthDateAsDate();
        const QDateTime death = person->cached_deathDateAsDate();
        // Death on the day of birth is no contradiction, as the comparison is strict.
        if (birth.isValid() && death.isValid() && death < birth)
            into.append(
                std::make_shared<ContradictingDatesQuestion>(a, c, o, QStringLiteral("death"), nullptr));
        // The mother's age cannot be worked out without her birth date. The death check above
        // needs that date too, so nothing is lost by leaving here.
        if (!birth.isValid())
            return;
        for (Family *family : person->familiesAsWoman()) {
            for (Person *child : family->allChildsInFamily()) {
                const QDateTime childBirth = child->cached_birthDateAsDate();
                // The child's unique ID becomes part of the info value, so each child has a
                // question of its own, and confirming the dates for one leaves those of its
                // siblings open.
                if (childBirth.isValid() && motherAgeContradicts(birth.date(), childBirth.date()))
                    into.append(std::make_shared<ContradictingDatesQuestion>(
                        a, c, o, QStringLiteral("child:") + child->uniqueID(), child));
            }
        }
    }
    QString questionText() const override
    {
        if (!m_aboutChild)
            return textWith("_ResearchAssistant_DeathBeforeBirthQuestion", nameOf(person()));
        Person *kid = child();
        // Without the child there is neither a name nor an age to put in the text.
        if (!kid)
            return QString();
        return textWith("_ResearchAssistant_MotherAgeQuestion", nameOf(person()), nameOf(kid),
            QString::number(yearsBetween(person()->birthDateAsDate().date(), kid->birthDateAsDate().date())));
    }
    QVariantList controlDescriptions() const override
    {
        // Tag 0 is the person's birth date in both forms; tag 1 is the death date or the child's
        // birth date. Both fields start with the recorded dates, so the user corrects only the
        // wrong one.
        if (!m_aboutChild)
            return {control(ControlsTypeDatePicker, 0, text("_ResearchAssistant_BirthDateLabel"),
                        person()->birthDate()),
                control(ControlsTypeDatePicker, 1, text("_ResearchAssistant_DeathDateLabel"),
                    person()->deathDate())};
        return {control(ControlsTypeDatePicker, 0, text("_ResearchAssistant_MotherBirthDateLabel"),
                    person()->birthDate()),
            control(ControlsTypeDatePicker, 1, text("_ResearchAssistant_ChildBirthDateLabel"),
                child() ? child()->birthDate() : QString())};
    }

protected:
    QVariantList ownButtons() const override
    {
        return {button(answerButtonTitle(), AnswerTag, QStringLiteral("\r")),
            button(text("_ResearchAssistant_DatesAreRightButton"), DatesAreRightTag)};
    }
    // Confirming the dates leaves them as they are and only closes the question.
    bool tagMarksAsCompleted(int tag) const override { return tag == DatesAreRightTag; }
    bool canAnswer(int, const QVariantList &states, QString *reason) const override
    {
        // The second date is checked only when the first is readable, so the reason given belongs
        // to the first bad one.
        if (!checkDate(valueForTag(states, 0), reason) || !checkDate(valueForTag(states, 1), reason))
            return false;
        const QDate first = DateParser::dateFromString(trimmedValue(states, 0));
        const QDate second = DateParser::dateFromString(trimmedValue(states, 1));
        if (m_aboutChild && !child()) {
            if (reason)
                *reason = text("_ResearchAssistant_ObjectGoneReason");
            return false;
        }
        // Applies the same tests as collect(), so an answer that would raise the question again is
        // refused. Correcting a mother's birth to 1850 with a child born in 1855 gives an age of
        // about 5 and is turned down.
        const bool contradicts = m_aboutChild ? motherAgeContradicts(first, second) : second < first;
        if (contradicts && reason)
            *reason = text("_ResearchAssistant_DatesStillContradictReason");
        return !contradicts;
    }
    void applyAnswer(int, const QVariantList &states) override
    {
        // The birth date is written in both forms, even if the user changed only the other field;
        // the second date then goes to the person's death or to the child's birth.
        person()->setBirthDate(trimmedValue(states, 0));
        if (!m_aboutChild)
            person()->setDeathDate(trimmedValue(states, 1));
        else if (Person *kid = child())
            kid->setBirthDate(trimmedValue(states, 1));
    }

private:
    bool m_aboutChild;
    Person *m_child;
};

} // namespace

// The kinds are local statics, built once on the first call and kept until the program ends.
// Questions hold plain pointers to their kind, which stay valid for that reason.
const QList<const ResearchAssistantQuestionClass *> &ResearchAssistant::allQuestionClasses()
{
    static const Kind<GenderQuestion> gender("ResearchAssistantGenderQuestion",
        "_ResearchAssistant_GenderQuestionName", "GenderUnknownIcon", Subject::Person);
    static const Kind<BirthDateQuestion> birthDate("ResearchAssistantBirthDateQuestion",
        "_ResearchAssistant_BirthDateQuestionName", "_PersonEvent_Birth", Subject::Person);
    static const Kind<BirthPlaceQuestion> birthPlace("ResearchAssistantBirthPlaceQuestion",
        "_ResearchAssistant_BirthPlaceQuestionName", "EditPlaceMaskIcon", Subject::Person);
    static const Kind<StillLivingQuestion> stillLiving("ResearchAssistantStillLivingQuestion",
        "_ResearchAssistant_StillLivingQuestionName", "Person", Subject::Person);
    static const Kind<DeathDateQuestion> deathDate("ResearchAssistantDeathDateQuestion",
        "_ResearchAssistant_DeathDateQuestionName", "_PersonEvent_Death", Subject::Person);
    // One kind serves both persons and families; its collect() sorts out which it was given.
    static const Kind<MissingSourceQuestion> personSources("ResearchAssistantMissingSourceQuestion",
        "_ResearchAssistant_MissingSourceQuestionName", "EditSourceMaskIcon", Subject::PersonOrFamily);
    static const Kind<MarriageDateQuestion> marriageDate("ResearchAssistantMarriageDateQuestion",
        "_ResearchAssistant_MarriageDateQuestionName", "MarriageListReportMaskIcon", Subject::Family);
    static const Kind<ContradictingDatesQuestion> contradictions(
        "ResearchAssistantContradictingDatesQuestion", "_ResearchAssistant_ContradictingDatesQuestionName",
        "FailedDatesIcon", Subject::Person);
    // Holds the addresses of the statics above, so it has to come after them. A new kind needs its
    // own static and an entry here, and its position sets where it appears.
    static const QList<const ResearchAssistantQuestionClass *> all {&gender, &birthDate, &birthPlace,
        &stillLiving, &deathDate, &personSources, &marriageDate, &contradictions};
    return all;
}
