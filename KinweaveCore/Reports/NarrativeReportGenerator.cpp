/*
 * Tells a person's life as paragraphs of sentences, built from localized formats.
 * narrativeParagraphs makes a Writer, whose write() runs the beginning, the life, the families,
 * the end and the notes in that order. Each step fills m_paragraph, mostly through sentence(), and
 * endParagraph moves it to the finished list. The steps share m_named, so their order decides
 * which sentence carries the name and which ones a pronoun. buildReportElements turns the
 * resulting segments into linked text, and generateNarrativeString joins the same segments into a
 * plain string.
 */
#include "KinweaveCore/Reports/NarrativeReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/GenealogicalDate.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/DeniedDivorce.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include <cmath>

KW_REGISTER_REPORT_GENERATOR(NarrativeReportGenerator)

namespace {
namespace K = ReportGeneratorKeys;
namespace N = NarrativeReportKeys;
using R = ReportTextRole;
using Segment = NarrativeReportGenerator::Segment;
using Paragraph = NarrativeReportGenerator::Paragraph;

// A language tells stories in its own words only when it has them; otherwise the whole story is
// English, so no sentence mixes two languages.
constexpr char probeKey[] = "_Output_Narrative_Born";
// Placeholders of a sentence are filled with these marks first, then replaced by their pieces (a
// name that links to its record, say).
constexpr char16_t firstMark = 0xE000;

QString idOf(const char *identifier)
{
    return QString::fromLatin1(identifier);
}

// A null event counts as not enabled, so the result of a lookup can be passed in unchecked.
bool hasEnabledType(const BaseReportGenerator &generator, const Event *event)
{
    return event && generator.isEventTypeEnabled(event->typeIdentifier());
}

// 0 stands for "no year": no event, an unreadable date or a year before the common era. For a date
// with two points the first one counts.
int yearOf(const Event *event)
{
    if (!event)
        return 0;
    const GenealogicalDate date = DateParser::genealogicalDateFromString(event->date().trimmed());
    if (date.isValid() && !date.first().isNull() && !date.first().beforeCommonEra)
        return date.first().year;
    return 0;
}

// Any qualifier rules the date out, so "about" a full day is not exact.
bool isExactDay(const Event *event)
{
    if (!event)
        return false;
    const GenealogicalDate date = DateParser::genealogicalDateFromString(event->date().trimmed());
    return date.isValid() && date.qualifier() == GenealogicalDate::Qualifier::None && date.isFullDate()
        && date.isCalendarValid();
}
} // namespace

// Writes one story: it knows the language, whether the person was already named (later sentences
// say he, she or they) and the paragraph being written.
class NarrativeReportGenerator::Writer
{
public:
    Writer(const NarrativeReportGenerator &generator, Person *person)
        : m_generator(generator)
        , m_person(person)
    {
        const QString identifier = generator.localizationIdentifier();
        m_language = Localization::hasText(
                         QStringLiteral("CoreLocalizedOutput_") + identifier, QString::fromLatin1(probeKey))
            ? generator.localizationManager()
            : LocalizationManager::localizationManagerForIdentifier(
                QString::fromLatin1(LocalizationManager::englishIdentifier));
        // Taken from the language chosen above, not from the generator: when the story falls back
        // to English, its month names must be English too.
        m_locale = QLocale(m_language->localizationIdentifier());
    }

    QList<Paragraph> write();

private:
    QString text(const QString &key) const { return m_language->localizedString(key); }
    QString text(const char *key) const { return text(QString::fromLatin1(key)); }
    // Relies on the lookup handing back the key itself when there is no text for it.
    bool hasText(const QString &key) const { return text(key) != key; }

    // The person as the subject of the next sentence: the name first, then the pronoun.
    Paragraph subject();
    QString pronounText() const;
    // Appends a sentence made from the format of key: %1 is the person, %2, %3 … the args.
    void sentence(const QString &key, const QList<Paragraph> &args);
    void sentence(const char *key, const QList<Paragraph> &args) { sentence(QString::fromLatin1(key), args); }
    // The key of a sentence whose subject is the person, in its plural form after "they".
    QString subjectKey(const QString &key) const;
    void endParagraph();

    // Empty text becomes a paragraph without segments, so a missing date or place adds nothing
    // when it is inserted into a sentence.
    static Paragraph plain(const QString &text)
    {
        return text.isEmpty() ? Paragraph() : Paragraph {{text, nullptr}};
    }
    Paragraph personName(const Person *person, bool withYears) const;
    Paragraph list(const QList<Paragraph> &items) const;
    QString datePhrase(const Event *event) const;
    QString pointText(const GenealogicalDate::Point &point) const;
    QString placePhrase(const Event *event) const;
    Paragraph dateArg(const Event *event) const { return plain(datePhrase(event)); }
    Paragraph placeArg(const Event *event) const { return plain(placePhrase(event)); }

    void writeBeginning();
    void writeLife();
    void writeFamily(Family *family);
    void writeEnd();
    void writeNotes();
    PersonEvent *firstEnabledEvent(std::initializer_list<const char *> identifiers) const;

    // Held by reference, so a Writer must not outlive its generator.
    const NarrativeReportGenerator &m_generator;
    Person *m_person;
    std::shared_ptr<const LocalizationManager> m_language;
    QLocale m_locale;
    // Set by subject() and not reset within a story, so the full name opens the story once.
    bool m_named = false;
    // The paragraph in progress; endParagraph empties it after moving its content to m_paragraphs.
    Paragraph m_paragraph;
    QList<Paragraph> m_paragraphs;
};

QList<Paragraph> NarrativeReportGenerator::Writer::write()
{
    writeBeginning();
    writeLife();
    if (m_generator.showFamilies()) {
        for (Family *family : familiesInMarriageOrder(m_person))
            writeFamily(family);
    }
    writeEnd();
    // Still false when no sentence so far has named the person. The check comes before the notes,
    // so a person with nothing but notes gets this sentence first and the notes after it.
    if (!m_named) {
        sentence("_Output_Narrative_NothingKnown", {});
        endParagraph();
    }
    if (m_generator.showNotes())
        writeNotes();
    return m_paragraphs;
}

// Changes state: the first call returns the name and the later ones the pronoun. Call it just
// where the result goes into the text, or the story starts with a pronoun.
Paragraph NarrativeReportGenerator::Writer::subject()
{
    if (!m_named) {
        m_named = true;
        return plain(m_generator.nameOf(m_person));
    }
    // A language without a word for a person of unknown gender names them by their first name.
    const QString pronoun = pronounText();
    // A pronoun text containing %1 is a pattern for the first name, of which the first word is
    // used: "Anna Maria" gives "Anna". Without a first name the full name steps in.
    if (pronoun.contains(QStringLiteral("%1"))) {
        QString first = m_person->firstName().trimmed().section(QLatin1Char(' '), 0, 0);
        if (first.isEmpty())
            first = m_generator.nameOf(m_person);
        return plain(Localization::format(pronoun, {first}));
    }
    return plain(pronoun);
}

QString NarrativeReportGenerator::Writer::pronounText() const
{
    if (m_person->gender() == int(Gender::Male))
        return text("_Output_Narrative_PronounMale");
    if (m_person->gender() == int(Gender::Female))
        return text("_Output_Narrative_PronounFemale");
    return text("_Output_Narrative_PronounUnknown");
}

// The plural form needs a person already named, a gender other than male or female, and a pronoun
// that is a real word and not a name pattern. If the language has no plural text for the key, the
// singular is used.
QString NarrativeReportGenerator::Writer::subjectKey(const QString &key) const
{
    // "They" takes the verb of the plural, once the person has been named.
    const bool plural = m_named && m_person->gender() != int(Gender::Male)
        && m_person->gender() != int(Gender::Female) && !pronounText().contains(QStringLiteral("%1"));
    const QString pluralKey = key + QStringLiteral("_Plural");
    return plural && hasText(pluralKey) ? pluralKey : key;
}

// Works in two passes: the format is filled with single marker characters, then the result is read
// character by character and each marker is replaced by its segments. This lets an argument keep
// its links, which a plain string could not carry.
void NarrativeReportGenerator::Writer::sentence(const QString &key, const QList<Paragraph> &args)
{
    // %1 is the person (named only where the sentence names them), %2 … the arguments.
    QVariantList marks;
    // Runs up to and including args.size(), since the person takes the first mark: two arguments
    // need U+E000, U+E001 and U+E002 for %1, %2 and %3.
    for (qsizetype i = 0; i <= args.size(); ++i)
        marks << QString(QChar(char16_t(firstMark + i)));
    // The key is chosen before subject() runs below, so the sentence that introduces the person by
    // name still takes the singular verb.
    const QString filled = Localization::format(text(subjectKey(key)), marks);
    // Separates this sentence from the one before it; the first in a paragraph gets no leading
    // space.
    if (!m_paragraph.isEmpty())
        m_paragraph << Segment {QStringLiteral(" "), nullptr};
    QString run;
    for (const QChar c : filled) {
        const int index = c.unicode() - firstMark;
        // Characters outside the marks in use are ordinary text: "a" is U+0061, far below the
        // first mark, and gives a negative index.
        if (index < 0 || index > args.size()) {
            run += c;
            continue;
        }
        // The text collected so far has to go in before the piece that follows it, or the order
        // would be lost.
        if (!run.isEmpty())
            m_paragraph << Segment {run, nullptr};
        run.clear();
        // Mark 0 is the person and mark 1 is args[0]. The segments of the piece are appended one
        // by one, and an empty argument appends none.
        m_paragraph << (index == 0 ? subject() : args.at(index - 1));
    }
    if (!run.isEmpty())
        m_paragraph << Segment {run, nullptr};
}

void NarrativeReportGenerator::Writer::endParagraph()
{
    // A step that wrote nothing leaves no empty paragraph behind, so the steps can call this
    // without checking.
    if (m_paragraph.isEmpty())
        return;
    // Neighbouring plain pieces become one, so the text reads (and is spoken) as one run.
    Paragraph joined;
    for (const Segment &segment : std::as_const(m_paragraph)) {
        // Merges a piece only if both it and its predecessor are without an object; a linked name
        // stays a segment of its own. "Anna", " " and "was born" become one segment, and a link
        // after them starts a new one.
        if (!joined.isEmpty() && !segment.object && !joined.last().object)
            joined.last().text += segment.text;
        else if (!segment.text.isEmpty())
            joined << segment;
    }
    m_paragraphs << joined;
    m_paragraph.clear();
}

// The name segment carries the person and so becomes a link; the years follow as a plain segment
// outside it.
Paragraph NarrativeReportGenerator::Writer::personName(const Person *person, bool withYears) const
{
    Paragraph name {{m_generator.nameOf(person), person}};
    if (!withYears)
        return name;
    const int born = yearOf(person->firstEventWithIdentifier(idOf(ModelKeys::PersonEventBirthIdentifier)));
    const int died = yearOf(person->firstEventWithIdentifier(idOf(ModelKeys::PersonEventDeathIdentifier)));
    QString years;
    // Relies on yearOf giving 0 for an unknown year. With 1850 and 1920 both go into one text,
    // with one of them the text for a birth or death year is used, and with none there are no
    // brackets.
    if (born && died)
        years = Localization::format(text("_Output_Narrative_LifeYears"), {born, died});
    else if (born)
        years = Localization::format(text("_Output_Narrative_BornYear"), {born});
    else if (died)
        years = Localization::format(text("_Output_Narrative_DiedYear"), {died});
    if (!years.isEmpty())
        name << Segment {QStringLiteral(" (") + years + QLatin1Char(')'), nullptr};
    return name;
}

// Three items read "A, B and C" with the language's own word for "and", two read "A and B", and a
// single one stands alone.
Paragraph NarrativeReportGenerator::Writer::list(const QList<Paragraph> &items) const
{
    Paragraph joined;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) {
            const bool last = i == items.size() - 1;
            joined << Segment {last ? QLatin1Char(' ') + text("_Output_Narrative_And") + QLatin1Char(' ')
                                    : QStringLiteral(", "),
                nullptr};
        }
        joined << items.at(i);
    }
    return joined;
}

// Returns an empty string for a point it cannot put into words, such as one in a calendar other
// than Gregorian or Julian; datePhrase then falls back to the typed text.
QString NarrativeReportGenerator::Writer::pointText(const GenealogicalDate::Point &point) const
{
    using Calendar = GenealogicalDate::Calendar;
    if (point.isNull() || (point.calendar != Calendar::Gregorian && point.calendar != Calendar::Julian))
        return QString();
    QString year = QString::number(point.year);
    // Done before the month and day are added, so the longer forms below contain the marked year
    // as well.
    if (point.beforeCommonEra)
        year = Localization::format(text("_Output_Narrative_BeforeCommonEra"), {year});
    // Also keeps a month outside 1 to 12 from reaching monthName; such a date is told by its year.
    if (!point.hasMonth() || point.month < 1 || point.month > 12)
        return year;
    const QString month = m_locale.monthName(point.month, QLocale::LongFormat);
    if (!point.hasDay())
        return Localization::format(text("_Output_Narrative_MonthYear"), {month, year});
    return Localization::format(text("_Output_Narrative_DayMonthYear"), {int(point.day), month, year});
}

QString NarrativeReportGenerator::Writer::datePhrase(const Event *event) const
{
    const QString typed = event ? event->date().trimmed() : QString();
    if (typed.isEmpty())
        return QString();
    using Q = GenealogicalDate::Qualifier;
    const GenealogicalDate date = DateParser::genealogicalDateFromString(typed);
    const QString first = date.isValid() ? pointText(date.first()) : QString();
    const QString second = date.isValid() && date.hasSecond() ? pointText(date.second()) : QString();
    // If either end of a range cannot be worded, the whole date is shown as typed, so a range is
    // not cut down to one of its ends.
    if (first.isEmpty() || (date.hasSecond() && second.isEmpty()))
        return Localization::format(text("_Output_Narrative_DateAsTyped"), {typed});
    // Stays null until a case sets it, so a new qualifier needs a case of its own before text(key)
    // is reached.
    const char *key = nullptr;
    switch (date.qualifier()) {
    case Q::None:
    case Q::Interpreted:
        // Picks the wording by the finest part present: a day, else a month, else the year.
        key = date.first().hasDay()   ? "_Output_Narrative_OnDay"
            : date.first().hasMonth() ? "_Output_Narrative_InMonth"
                                      : "_Output_Narrative_InYear";
        break;
    case Q::About:
    case Q::Calculated:
    case Q::Estimated:
        key = "_Output_Narrative_About";
        break;
    case Q::Before:
        key = "_Output_Narrative_Before";
        break;
    case Q::After:
        key = "_Output_Narrative_After";
        break;
    case Q::From:
        key = "_Output_Narrative_From";
        break;
    case Q::To:
        key = "_Output_Narrative_To";
        break;
    case Q::Between:
        key = "_Output_Narrative_Between";
        break;
    case Q::FromTo:
        key = "_Output_Narrative_FromTo";
        break;
    }
    // The second value is empty for a date with one point; the formats for ranges are the ones
    // that need it.
    return Localization::format(text(key), {first, second});
}

QString NarrativeReportGenerator::Writer::placePhrase(const Event *event) const
{
    const QString place = event ? event->locationString().trimmed() : QString();
    return place.isEmpty() ? QString() : Localization::format(text("_Output_Narrative_InPlace"), {place});
}

// The order of the identifiers is the order of preference. A missing event or a disabled type
// moves on to the next one, and null means that none was left.
PersonEvent *NarrativeReportGenerator::Writer::firstEnabledEvent(
    std::initializer_list<const char *> identifiers) const
{
    for (const char *identifier : identifiers) {
        PersonEvent *event = m_person->firstEventWithIdentifier(idOf(identifier));
        if (hasEnabledType(m_generator, event))
            return event;
    }
    return nullptr;
}

void NarrativeReportGenerator::Writer::writeBeginning()
{
    if (PersonEvent *birth = firstEnabledEvent({ModelKeys::PersonEventBirthIdentifier}))
        sentence("_Output_Narrative_Born", {dateArg(birth), placeArg(birth)});
    // A baptism is preferred, and a christening is told just when no enabled baptism is found.
    if (PersonEvent *baptism = firstEnabledEvent(
            {ModelKeys::PersonEventBaptismIdentifier, ModelKeys::PersonEventChristeningIdentifier}))
        sentence("_Output_Narrative_Baptised", {dateArg(baptism), placeArg(baptism)});
    if (m_generator.showParents()) {
        for (Family *family : m_person->familiesWithPersonAsChild()) {
            QList<Paragraph> parents;
            for (Person *parent : family->allParentsInFamily())
                parents << personName(parent, false);
            // A family without recorded parents is passed over, and the break below ends the
            // search at the first one that has some. The story therefore names one set of parents.
            if (parents.isEmpty())
                continue;
            const char *key = "_Output_Narrative_ChildOfUnknown";
            if (m_person->gender() == int(Gender::Male))
                key = "_Output_Narrative_SonOf";
            else if (m_person->gender() == int(Gender::Female))
                key = "_Output_Narrative_DaughterOf";
            sentence(key, {list(parents)});
            break;
        }
    }
    QList<Paragraph> otherNames;
    const QString fullName = m_person->fullName().trimmed();
    for (const AdditionalName *additional : m_person->additionalNames()) {
        const QString name = additional->fullAdditionalName().trimmed();
        // Leaves out empty names, those equal to the full name and repeats of one already
        // collected.
        if (!name.isEmpty() && name != fullName && !otherNames.contains(plain(name)))
            otherNames << plain(name);
    }
    if (!otherNames.isEmpty())
        sentence("_Output_Narrative_AlsoKnownAs", {list(otherNames)});
    endParagraph();
}

void NarrativeReportGenerator::Writer::writeLife()
{
    // These types belong to writeBeginning and writeEnd and are skipped in the loop over events,
    // so they are not told twice. A type that gets its own sentence in another step must be added
    // here.
    static const QStringList toldElsewhere = {idOf(ModelKeys::PersonEventBirthIdentifier),
        idOf(ModelKeys::PersonEventBaptismIdentifier), idOf(ModelKeys::PersonEventChristeningIdentifier),
        idOf(ModelKeys::PersonEventDeathIdentifier), idOf(ModelKeys::PersonEventBurialIdentifier),
        QStringLiteral("_PersonEvent_Cremation")};
    const QString occupation = QStringLiteral("_PersonFact_Occupation");

    QList<Paragraph> occupations;
    QList<Paragraph> facts;
    for (PersonFact *fact : m_person->facts()) {
        const ConclusionType *type = fact->conclusionType();
        const QString identifier = type ? type->identifier() : QString();
        const QString value = fact->value().trimmed();
        if (value.isEmpty() || !m_generator.isEventTypeEnabled(identifier))
            continue;
        // Occupations are gathered without repeats for a sentence of their own; the other facts
        // wait for the closing sentence of the paragraph.
        if (identifier == occupation) {
            if (!occupations.contains(plain(value)))
                occupations << plain(value);
            continue;
        }
        QString typeName = type ? type->localizedTypeNameStringForDisplay() : QString();
        // A type name written for reports takes precedence over the display name of the type.
        const QString key = QStringLiteral("_Output_EventType") + identifier;
        if (hasText(key))
            typeName = text(key);
        facts << plain(typeName.isEmpty() ? value : typeName + QStringLiteral(": ") + value);
    }
    if (!occupations.isEmpty())
        sentence("_Output_Narrative_WorkedAs", {list(occupations)});

    for (PersonEvent *event : sortedEvents(m_person->events())) {
        const QString identifier = event->typeIdentifier();
        if (toldElsewhere.contains(identifier) || !m_generator.isEventTypeEnabled(identifier))
            continue;
        // Of the events a story tells, the first birth and the first baptism are told above.
        const QString key = QStringLiteral("_Output_Narrative_Event") + identifier;
        // An event type with its own sentence in the story's language uses it; the others share
        // the general sentence below, which takes the type and description as an extra argument.
        if (hasText(key)) {
            sentence(key, {dateArg(event), placeArg(event)});
            continue;
        }
        QString what = m_generator.typeNameOfEvent(event);
        const QString description = event->userDescription().trimmed();
        // A type name and a description combine as "type (description)"; without a type name the
        // description stands alone.
        if (!description.isEmpty())
            what =
                what.isEmpty() ? description : what + QStringLiteral(" (") + description + QLatin1Char(')');
        // With no type, description, date or place the sentence would have no content, so the
        // event is dropped.
        if (what.isEmpty() && datePhrase(event).isEmpty() && placePhrase(event).isEmpty())
            continue;
        sentence("_Output_Narrative_OtherEvent", {dateArg(event), placeArg(event), plain(what)});
    }
    if (!facts.isEmpty()) {
        Paragraph joined;
        for (qsizetype i = 0; i < facts.size(); ++i) {
            if (i > 0)
                joined << Segment {QStringLiteral("; "), nullptr};
            joined << facts.at(i);
        }
        sentence("_Output_Narrative_FurtherFacts", {joined});
    }
    endParagraph();
}

void NarrativeReportGenerator::Writer::writeFamily(Family *family)
{
    Person *partner = family->partnerForPerson(m_person);
    FamilyEvent *marriage = family->firstEventWithIdentifier(idOf(ModelKeys::FamilyEventMarriageIdentifier));
    // From here on a disabled marriage is treated like one that was not recorded, and the partner
    // is still mentioned.
    if (!hasEnabledType(m_generator, marriage))
        marriage = nullptr;
    // Partner and marriage, just a partner, or just a marriage each have their sentence; with
    // neither, nothing is said. The marriage without a partner passes an empty %2, so date and
    // place stay at %3 and %4 as in the full sentence.
    if (partner && marriage)
        sentence(
            "_Output_Narrative_Married", {personName(partner, true), dateArg(marriage), placeArg(marriage)});
    else if (partner)
        sentence("_Output_Narrative_PartnerOf", {personName(partner, true)});
    else if (marriage)
        sentence("_Output_Narrative_MarriedUnknown", {{}, dateArg(marriage), placeArg(marriage)});

    const QList<Person *> children = childrenInBirthOrder(family);
    if (!children.isEmpty()) {
        QList<Paragraph> names;
        for (Person *child : std::as_const(children)) {
            Paragraph name = personName(child, false);
            // The year is added when yearOf finds one; 0 leaves the bare name.
            if (const int born =
                    yearOf(child->firstEventWithIdentifier(idOf(ModelKeys::PersonEventBirthIdentifier))))
                name << Segment {QStringLiteral(" (")
                        + Localization::format(text("_Output_Narrative_BornYear"), {born}) + QLatin1Char(')'),
                    nullptr};
            names << name;
        }
        const int count = int(children.size());
        // Looks for a number word first: three children ask for "_Output_Narrative_Number3" and
        // fall back to the digit 3 if the language has no such text. A single child has a text of
        // its own.
        const QString numberKey = QStringLiteral("_Output_Narrative_Number%1").arg(count);
        const QString number = hasText(numberKey) ? text(numberKey) : QString::number(count);
        const QString howMany = count == 1
            ? text("_Output_Narrative_OneChild")
            : Localization::format(text("_Output_Narrative_Children"), {number});
        // Without a known partner the sentence must not speak of a couple.
        if (partner)
            sentence("_Output_Narrative_CoupleHadChildren", {plain(howMany), list(names)});
        else
            sentence("_Output_Narrative_HadChildren", {plain(howMany), list(names)});
    }
    // Told after the children and just when the partner is known. hasEnabledType also covers a
    // family without a divorce.
    FamilyEvent *divorce = DeniedDivorce::divorceOf(family);
    if (partner && hasEnabledType(m_generator, divorce))
        sentence("_Output_Narrative_Divorced", {dateArg(divorce), placeArg(divorce)});
    endParagraph();
}

void NarrativeReportGenerator::Writer::writeEnd()
{
    if (PersonEvent *death = firstEnabledEvent({ModelKeys::PersonEventDeathIdentifier})) {
        // Needed for the age alone, so it is looked up without asking whether birth events are
        // enabled.
        PersonEvent *birth = m_person->firstEventWithIdentifier(idOf(ModelKeys::PersonEventBirthIdentifier));
        // An age only from two exact days: "about 1850" to "1920" gives no honest age.
        const double age =
            isExactDay(birth) && isExactDay(death) ? m_person->getPersonAgeIfBirthAndDeathEventPresent() : -1;
        // The -1 from above means that no age can be given. The finite check comes before the
        // conversion to int, which is undefined for such values, and rounding down gives completed
        // years: 69.9 is told as 69.
        if (age >= 0 && std::isfinite(age))
            sentence("_Output_Narrative_DiedAged",
                {dateArg(death), placeArg(death), plain(QString::number(int(std::floor(age))))});
        else
            sentence("_Output_Narrative_Died", {dateArg(death), placeArg(death)});
    }
    // Burial comes first, and a cremation is told just when no enabled burial is found.
    if (PersonEvent *burial = firstEnabledEvent({ModelKeys::PersonEventBurialIdentifier}))
        sentence("_Output_Narrative_Buried", {dateArg(burial), placeArg(burial)});
    else if (PersonEvent *cremation = firstEnabledEvent({"_PersonEvent_Cremation"}))
        sentence("_Output_Narrative_Cremated", {dateArg(cremation), placeArg(cremation)});
    endParagraph();
}

void NarrativeReportGenerator::Writer::writeNotes()
{
    for (const Note *note : m_person->notes()) {
        const QString noteText = note->text().trimmed();
        if (noteText.isEmpty())
            continue;
        // Can assign instead of append because the step before ended its paragraph and left
        // m_paragraph empty. Each note becomes a paragraph of its own, with line breaks inside it
        // kept.
        m_paragraph = plain(noteText);
        endParagraph();
    }
}

NarrativeReportGenerator::NarrativeReportGenerator(ManagedObjectContext *context, QObject *parent)
    : PersonRecordReportGenerator(context, parent)
{
}

QString NarrativeReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void NarrativeReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    PersonRecordReportGenerator::configureWithOptionsController(controller);
    if (!controller)
        return;
    // Writes the member just when the controller holds a value, so an absent option keeps its
    // default.
    const auto read = [controller](const char *key, bool *value) {
        const QVariant stored = controller->valueForKey(QString::fromLatin1(key));
        if (stored.isValid())
            *value = stored.toBool();
    };
    read(N::ShowParentsOption, &m_showParents);
    read(N::ShowFamiliesOption, &m_showFamilies);
    read(N::ShowNotesOption, &m_showNotes);
}

bool NarrativeReportGenerator::canGenerate(Message *error) const
{
    return canGenerateAboutPerson(m_person, error);
}

QList<Paragraph> NarrativeReportGenerator::narrativeParagraphs() const
{
    // Without a living person there are no paragraphs, and generateNarrativeString then returns an
    // empty string.
    if (!m_person || !m_person->isAlive())
        return {};
    // A new Writer per call starts with m_named false, so repeated calls each open with the name
    // again.
    return Writer(*this, m_person).write();
}

// Drops the links and keeps their text, with a blank line between paragraphs.
QString NarrativeReportGenerator::generateNarrativeString()
{
    QStringList paragraphs;
    for (const Paragraph &paragraph : narrativeParagraphs()) {
        QString line;
        for (const Segment &segment : paragraph)
            line += segment.text;
        paragraphs << line;
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

ReportElementList NarrativeReportGenerator::buildReportElements(Message *)
{
    // Title and subtitle use the report's own language, while the Writer may have fallen back to
    // English for the story.
    ReportElementsBuilder builder(style(), localizationManager());
    ReportRichText title = builder.linkText(nameOf(m_person), m_person, R::Title);
    title.setColor(builder.look(R::Title).color);
    QStringList life;
    for (const char *identifier :
        {ModelKeys::PersonEventBirthIdentifier, ModelKeys::PersonEventDeathIdentifier}) {
        const QString dates = lifeDatesOf(m_person, identifier);
        const QString abbreviation =
            localizationManager()->abbreviationForEventTypeIdentifier(idOf(identifier));
        // A birth or death without dates is left out, and a missing abbreviation leaves the dates
        // without a leading space.
        if (!dates.isEmpty())
            life << (abbreviation.isEmpty() ? dates : abbreviation + QLatin1Char(' ') + dates);
    }
    // Starts with the report's name, so the subtitle is not empty when no life dates are known;
    // birth and death follow after a dot each.
    QString subtitle = reportName();
    if (!life.isEmpty())
        subtitle += QStringLiteral(" · ") + life.join(QStringLiteral("  ·  "));
    builder.addTitle(title, subtitle, titleFirstImage(), titleSecondImage());

    for (const Paragraph &paragraph : narrativeParagraphs()) {
        ReportRichText rich;
        // The segment's object decides: with one the text becomes a link to that record, without
        // one it is plain body text.
        for (const Segment &segment : paragraph)
            rich.append(segment.object ? builder.linkText(segment.text, segment.object, R::Body)
                                       : builder.text(segment.text, R::Body));
        builder.addParagraph(rich)->setSpacingAfter(8);
    }
    return builder.takeElements();
}
