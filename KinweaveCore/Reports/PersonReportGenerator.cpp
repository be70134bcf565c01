/*
 * Builds the full report of one person, from a title with the life dates down to the list of
 * sources. buildReportElements creates one builder and hands it to each section method in turn, so
 * the order of the calls is the order on the page. Most sections gather their rows first and
 * return before writing a heading if there are none. The sections place citation marks through the
 * shared builder, which is why the list of citations is added last. The world-history section
 * depends on categories read from the options and on a lifetime derived from the birth and death
 * events.
 */
#include "KinweaveCore/Reports/PersonReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/HistoryCategory.h"
#include "KinweaveCore/Model/Entities/HistoryEvent.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(PersonReportGenerator)

namespace {
using R = ReportTextRole;

} // namespace

PersonReportGenerator::PersonReportGenerator(ManagedObjectContext *context, QObject *parent)
    : PersonRecordReportGenerator(context, parent)
{
}

QString PersonReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

// buildReportElements uses m_person without testing it again, so this check has to pass before the
// report is built.
bool PersonReportGenerator::canGenerate(Message *error) const
{
    return canGenerateAboutPerson(m_person, error);
}

ReportElementList PersonReportGenerator::buildReportElements(Message *)
{
    Person *person = m_person;
    ReportElementsBuilder builder(style(), localizationManager());
    const LocalizationManager &language = *localizationManager();

    ReportRichText title = builder.linkText(nameOf(person), person, R::Title);
    // The name is a link, but as the heading of the report it takes the colour of the title role.
    title.setColor(builder.look(R::Title).color);
    const QString born = lifeDatesOf(person, ModelKeys::PersonEventBirthIdentifier);
    const QString died = lifeDatesOf(person, ModelKeys::PersonEventDeathIdentifier);
    // Holds up to two parts, each an event abbreviation followed by date and place. A person with
    // a birth but no death gets the report name and one part; with neither, the subtitle is the
    // report name alone.
    QStringList life;
    if (!born.isEmpty())
        life << language.abbreviationForEventTypeIdentifier(
                    QString::fromLatin1(ModelKeys::PersonEventBirthIdentifier))
                + QLatin1Char(' ') + born;
    if (!died.isEmpty())
        life << language.abbreviationForEventTypeIdentifier(
                    QString::fromLatin1(ModelKeys::PersonEventDeathIdentifier))
                + QLatin1Char(' ') + died;
    QString subtitle = reportName();
    if (!life.isEmpty())
        subtitle += QStringLiteral(" · ") + life.join(QStringLiteral("  ·  "));
    builder.addTitle(title, subtitle, titleFirstImage(), titleSecondImage());

    addNames(builder, person);
    addEventsTable(builder, person, localizedText("_Output_Report_Events"));
    addFacts(builder, person);
    addParents(builder, person);
    addPartnersAndChildren(builder, person);
    addWorldHistory(builder, person);
    addNotes(builder, person);
    // Has to follow all the sections, since each of them may still place citation marks through
    // this builder.
    if (includeCitations())
        builder.addCitationsList(localizedText("_Output_Report_Sources"));
    return builder.takeElements();
}

void PersonReportGenerator::addNames(ReportElementsBuilder &builder, Person *person) const
{
    builder.addHeading(localizedText("_Output_Report_Names"));
    QList<QPair<QString, ReportRichText>> rows;
    ReportRichText name = builder.linkText(nameOf(person), person, R::TableBody);
    if (includeCitations())
        name.append(builder.citationMarks(person));
    rows << qMakePair(localizedText("_Output_Report_Name"), name);
    // Stands for every stored value other than male and female, so the gender row is present for
    // each person.
    const char *genderKey = "_Output_Report_UnknownGender";
    if (person->gender() == int(Gender::Male))
        genderKey = "_Output_Report_Male";
    else if (person->gender() == int(Gender::Female))
        genderKey = "_Output_Report_Female";
    rows << qMakePair(
        localizedText("_Output_Report_Gender"), builder.text(localizedText(genderKey), R::TableBody));
    // Each further name is a row of its own, labelled with its type. Names that are blank after
    // trimming are left out.
    for (const AdditionalName *additional : person->additionalNames()) {
        const QString text = additional->fullAdditionalName().trimmed();
        if (!text.isEmpty())
            rows << qMakePair(additional->typeString(), builder.text(text, R::TableBody));
    }
    // The ancestor number is a row only for persons who have one, so others do not show a
    // meaningless number.
    if (person->hasKekule())
        rows << qMakePair(localizedText("_Output_Report_AncestorNumber"),
            builder.text(QString::number(person->kekule()), R::TableBody));
    builder.addDetailsTable(rows);
}

void PersonReportGenerator::addFacts(ReportElementsBuilder &builder, Person *person) const
{
    QList<PersonFact *> facts;
    // A fact without a type is tested with an empty identifier, so isEventTypeEnabled decides
    // about it as well.
    for (PersonFact *fact : person->facts()) {
        const ConclusionType *type = fact->conclusionType();
        if (isEventTypeEnabled(type ? type->identifier() : QString()))
            facts << fact;
    }
    if (facts.isEmpty())
        return;
    builder.addHeading(localizedText("_Output_Report_Facts"));
    std::shared_ptr<ReportTableElement> table = builder.addTable(
        {localizedText("_Output_Report_Fact"), localizedText("_Output_Report_Value")}, {2.2, 8.8});
    for (PersonFact *fact : facts) {
        const ConclusionType *type = fact->conclusionType();
        QString typeName;
        if (type) {
            // The key is the prefix plus the type's identifier, so an identifier "Hobby" is looked
            // up as "_Output_EventTypeHobby". Getting the key itself back is taken to mean that
            // there is no text for it, and the type's own display name is used instead. A fact
            // without a type keeps an empty name.
            const QString key = QStringLiteral("_Output_EventType") + type->identifier();
            typeName = localizationManager()->localizedString(key);
            if (typeName == key)
                typeName = type->localizedTypeNameStringForDisplay();
        }
        ReportRichText value = builder.text(fact->value().trimmed(), R::TableBody);
        if (includeCitations())
            value.append(builder.citationMarks(fact));
        builder.addTableRow(table.get(), {builder.linkText(typeName, fact, R::TableBody), value}, fact);
    }
}

void PersonReportGenerator::addParents(ReportElementsBuilder &builder, Person *person) const
{
    // The relation is kept as a text key and translated when the row is written. Every family the
    // person is a child in adds its father and then its mother, if present, so two complete
    // families give four rows. A parent who appears in both gets a row for each.
    QList<QPair<const char *, Person *>> parents;
    for (Family *family : person->familiesWithPersonAsChild()) {
        if (Person *father = family->man())
            parents << qMakePair("_Output_Report_Father", father);
        if (Person *mother = family->woman())
            parents << qMakePair("_Output_Report_Mother", mother);
    }
    if (parents.isEmpty())
        return;
    builder.addHeading(localizedText("_Output_Report_Parents"));
    std::shared_ptr<ReportTableElement> table =
        builder.addTable({localizedText("_Output_Report_Relation"), localizedText("_Output_Report_Name"),
                             localizedText("_Output_Report_Born"), localizedText("_Output_Report_Died")},
            {1.6, 3.6, 2.9, 2.9});
    for (const auto &[relation, parent] : parents)
        builder.addTableRow(table.get(),
            {builder.text(localizedText(relation), R::TableBody),
                builder.linkText(nameOf(parent), parent, R::TableBody),
                builder.text(lifeDatesOf(parent, ModelKeys::PersonEventBirthIdentifier), R::TableBody),
                builder.text(lifeDatesOf(parent, ModelKeys::PersonEventDeathIdentifier), R::TableBody)},
            parent);
}

void PersonReportGenerator::addPartnersAndChildren(ReportElementsBuilder &builder, Person *person) const
{
    const QList<Family *> families = person->familiesWithPersonAsParent();
    if (families.isEmpty())
        return;
    builder.addHeading(localizedText("_Output_Report_PartnersAndChildren"));
    for (Family *family : families) {
        Person *partner = family->partnerForPerson(person);
        ReportRichText heading = builder.text(QString(), R::Subheading);
        const QString partnerName =
            partner ? nameOf(partner) : localizedText("_Output_Report_UnknownPartner");
        // The translated text is cut at "%1" rather than filled in, so that the partner's name can
        // be a run with a look of its own. "With %1 (family)" has the placeholder at 5: left(5)
        // gives "With " and mid(7) gives " (family)". A text without a placeholder is followed by
        // a space and the name.
        const QString format = localizedText("_Output_Report_FamilyWith");
        const qsizetype placeholder = format.indexOf(QStringLiteral("%1"));
        ReportTextRun subheading = builder.look(R::Subheading);
        heading.append(placeholder >= 0 ? format.left(placeholder) : format + QLatin1Char(' '), subheading);
        // A copy of the subheading's look, so that the name differs from the text around it only
        // in the link colour and the partner's object ID. An unknown partner has no record to
        // point to and keeps the plain look.
        ReportTextRun partnerLook = subheading;
        if (partner) {
            partnerLook.color = builder.look(R::Link).color;
            partnerLook.attributes << ReportBaseElement::objectIDAttribute(partner->objectIDString());
        }
        heading.append(partnerName, partnerLook);
        if (placeholder >= 0)
            heading.append(format.mid(placeholder + 2), subheading);
        std::shared_ptr<ReportTextElement> headingElement = builder.addParagraph(heading, R::Subheading);
        headingElement->setSpacingBefore(8);
        // Keeps the heading from being parted from the table that follows it.
        headingElement->setKeepWithNext(true);

        QList<QPair<QString, ReportRichText>> rows;
        if (partner) {
            for (const char *identifier :
                {ModelKeys::PersonEventBirthIdentifier, ModelKeys::PersonEventDeathIdentifier}) {
                const QString dates = lifeDatesOf(partner, identifier);
                // The choice of label compares pointers, not text. That works because the loop
                // takes its identifiers from the same constants; an identifier with equal text
                // from elsewhere would get the label for death.
                if (!dates.isEmpty())
                    rows << qMakePair(identifier == ModelKeys::PersonEventBirthIdentifier
                            ? localizedText("_Output_Report_Born")
                            : localizedText("_Output_Report_Died"),
                        builder.text(dates, R::TableBody));
            }
        }
        // sortedEvents has already left out denied divorces, and the enabled types are checked
        // here. Date, place and description are joined without blanks, as in "1875, Leeds"; an
        // event with none of them still gets a row with its type.
        for (FamilyEvent *event : sortedEvents(family->events())) {
            if (!isEventTypeEnabled(event->typeIdentifier()))
                continue;
            QStringList parts;
            for (const QString &part : {dateString(event->date().trimmed()),
                     event->locationString().trimmed(), event->userDescription().trimmed()}) {
                if (!part.isEmpty())
                    parts << part;
            }
            ReportRichText value = builder.linkText(parts.join(QStringLiteral(", ")), event, R::TableBody);
            // Set before the citation marks are appended, so that it colours the event's text and
            // leaves the marks as the builder made them.
            value.setColor(builder.look(R::TableBody).color);
            if (includeCitations())
                value.append(builder.citationMarks(event));
            rows << qMakePair(typeNameOfEvent(event), value);
        }
        if (!rows.isEmpty())
            builder.addDetailsTable(rows);

        // A family without children ends here with its heading and details, and the loop goes on
        // to the next family.
        const QList<Person *> children = family->allChildsInFamily();
        if (children.isEmpty())
            continue;
        std::shared_ptr<ReportTableElement> table =
            builder.addTable({localizedText("_Output_Report_Children"), localizedText("_Output_Report_Born"),
                                 localizedText("_Output_Report_Died")},
                {4, 3.5, 3.5});
        for (Person *child : children)
            builder.addTableRow(table.get(),
                {builder.linkText(nameOf(child), child, R::TableBody),
                    builder.text(lifeDatesOf(child, ModelKeys::PersonEventBirthIdentifier), R::TableBody),
                    builder.text(lifeDatesOf(child, ModelKeys::PersonEventDeathIdentifier), R::TableBody)},
                child);
    }
}

void PersonReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    PersonRecordReportGenerator::configureWithOptionsController(controller);
    // Without a controller or a stored value the current categories stay. A stored empty list is a
    // valid value and replaces them, which turns the world-history section off.
    const QVariant categories = controller
        ? controller->valueForKey(QString::fromLatin1(EnabledHistoryCategoriesOption))
        : QVariant();
    if (categories.isValid())
        m_enabledHistoryCategories = categories.toStringList();
}

// Gives the span of years for the world history; start and end are written only when it returns
// true. Without a valid death date the end is the earlier of 100 years after birth and now: a
// birth in 1850 gives 1950, while for someone born 30 years ago it is today.
bool PersonReportGenerator::lifetimeOf(const Person *person, QDateTime *start, QDateTime *end)
{
    const PersonEvent *birth = person
        ? person->firstEventWithIdentifier(QString::fromLatin1(ModelKeys::PersonEventBirthIdentifier))
        : nullptr;
    const QDateTime born = birth ? birth->dateAsDate() : QDateTime();
    // Also covers a null person, for whom no birth was looked up; past this point the person can
    // be used without a test.
    if (!born.isValid())
        return false;
    const PersonEvent *death =
        person->firstEventWithIdentifier(QString::fromLatin1(ModelKeys::PersonEventDeathIdentifier));
    QDateTime died = death ? death->dateAsDate() : QDateTime();
    if (!died.isValid())
        died = std::min(born.addYears(100), QDateTime::currentDateTimeUtc());
    // Catches a death dated before the birth, and a birth in the future for which the present was
    // taken as the end.
    if (died < born)
        return false;
    *start = born;
    *end = died;
    return true;
}

void PersonReportGenerator::addWorldHistory(ReportElementsBuilder &builder, Person *person) const
{
    HistoryDatabase *history = HistoryDatabase::sharedHistoryDatabase();
    QDateTime start;
    QDateTime end;
    // lifetimeOf stands last because it fills start and end, which are valid only once the whole
    // test has been passed.
    if (m_enabledHistoryCategories.isEmpty() || !history || !lifetimeOf(person, &start, &end))
        return;
    const QList<HistoryEvent *> events = history->eventsBetweenDate(start, end, m_enabledHistoryCategories);
    if (events.isEmpty())
        return;
    builder.addHeading(localizedText("_Output_Report_WorldHistory"));
    std::shared_ptr<ReportTableElement> table =
        builder.addTable({localizedText("_Output_Report_Date"), localizedText("_Output_Report_Event"),
                             localizedText("_Output_Report_Category")},
            {2.4, 6.2, 2.4});
    const QLocale locale(localizationIdentifier());
    for (const HistoryEvent *event : events) {
        QString when = locale.toString(event->startDate().date(), QStringLiteral("yyyy"));
        // The end is added only if it falls in another year: 1914 to 1918 reads "1914–1918", while
        // an event that begins and ends in 1969 reads "1969".
        if (event->endDate().isValid() && event->endDate().date().year() != event->startDate().date().year())
            when += QStringLiteral("–") + locale.toString(event->endDate().date(), QStringLiteral("yyyy"));
        const HistoryCategory *category = event->historyCategory();
        builder.addTableRow(table.get(),
            {builder.text(when, R::TableBody), builder.text(event->title(), R::TableBody),
                builder.text(category ? category->name() : QString(), R::TableBody)});
    }
}
