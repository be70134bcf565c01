#include "KinweaveCore/Reports/PersonReportGenerator.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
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
#include "KinweaveCore/Reports/ReportOrdering.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(PersonReportGenerator)

namespace {
namespace K = ReportGeneratorKeys;
using R = ReportTextRole;
} // namespace

PersonReportGenerator::PersonReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseReportGenerator(context, parent)
{
}

QString PersonReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

bool PersonReportGenerator::canGenerate(Message *error) const
{
    if (!BaseReportGenerator::canGenerate(error))
        return false;
    if (m_person && m_person->isAlive())
        return true;
    if (error)
        *error = Message::make(K::TextTable, "_Report_Error_NoPersonSelected");
    return false;
}

ReportElementList PersonReportGenerator::buildReportElements(Message *)
{
    Person *person = m_person;
    ReportElementsBuilder builder(style(), localizationManager());
    const LocalizationManager &language = *localizationManager();

    ReportRichText title = builder.linkText(nameOfPerson(person), person, R::Title);
    title.setColor(builder.look(R::Title).color);
    const QString born = lifeDatesOf(person, ModelKeys::PersonEventBirthIdentifier);
    const QString died = lifeDatesOf(person, ModelKeys::PersonEventDeathIdentifier);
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
    addEvents(builder, person);
    addFacts(builder, person);
    addParents(builder, person);
    addPartnersAndChildren(builder, person);
    addNotes(builder, person);
    if (includeCitations())
        builder.addCitationsList(localizedText("_Output_Report_Sources"));
    return builder.takeElements();
}

void PersonReportGenerator::addNames(ReportElementsBuilder &builder, Person *person) const
{
    builder.addHeading(localizedText("_Output_Report_Names"));
    QList<QPair<QString, ReportRichText>> rows;
    ReportRichText name = builder.linkText(nameOfPerson(person), person, R::TableBody);
    if (includeCitations())
        name.append(builder.citationMarks(person));
    rows << qMakePair(localizedText("_Output_Report_Name"), name);
    const char *genderKey = "_Output_Report_UnknownGender";
    if (person->gender() == int(Gender::Male))
        genderKey = "_Output_Report_Male";
    else if (person->gender() == int(Gender::Female))
        genderKey = "_Output_Report_Female";
    rows << qMakePair(
        localizedText("_Output_Report_Gender"), builder.text(localizedText(genderKey), R::TableBody));
    for (const AdditionalName *additional : person->additionalNames()) {
        const QString text = additional->fullAdditionalName().trimmed();
        if (!text.isEmpty())
            rows << qMakePair(additional->typeString(), builder.text(text, R::TableBody));
    }
    if (person->hasKekule())
        rows << qMakePair(localizedText("_Output_Report_AncestorNumber"),
            builder.text(QString::number(person->kekule()), R::TableBody));
    builder.addDetailsTable(rows);
}

void PersonReportGenerator::addEvents(ReportElementsBuilder &builder, Person *person) const
{
    QList<PersonEvent *> events;
    for (PersonEvent *event : person->events()) {
        if (isEventTypeEnabled(event->typeIdentifier()))
            events << event;
    }
    if (events.isEmpty())
        return;
    builder.addHeading(localizedText("_Output_Report_Events"));
    std::shared_ptr<ReportTableElement> table =
        builder.addTable({localizedText("_Output_Report_Event"), localizedText("_Output_Report_Date"),
                             localizedText("_Output_Report_Place"), localizedText("_Output_Report_Details")},
            {2.2, 2.2, 3.2, 3.4});
    for (PersonEvent *event : ReportOrdering::sortedEvents(events)) {
        QStringList details;
        for (const QString &part :
            {event->userDescription(), event->cause(), event->address(), event->agency()}) {
            if (!part.trimmed().isEmpty())
                details << part.trimmed();
        }
        ReportRichText detailText = builder.text(details.join(QStringLiteral("; ")), R::TableBody);
        if (includeCitations())
            detailText.append(builder.citationMarks(event));
        builder.addTableRow(table.get(),
            {builder.linkText(typeNameOfEvent(event), event, R::TableBody),
                builder.text(dateString(event->date().trimmed()), R::TableBody),
                builder.text(event->locationString().trimmed(), R::TableBody), detailText},
            event);
    }
}

void PersonReportGenerator::addFacts(ReportElementsBuilder &builder, Person *person) const
{
    QList<PersonFact *> facts;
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
                builder.linkText(nameOfPerson(parent), parent, R::TableBody),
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
            partner ? nameOfPerson(partner) : localizedText("_Output_Report_UnknownPartner");
        const QString format = localizedText("_Output_Report_FamilyWith");
        const qsizetype placeholder = format.indexOf(QStringLiteral("%1"));
        ReportTextRun subheading = builder.look(R::Subheading);
        heading.append(placeholder >= 0 ? format.left(placeholder) : format + QLatin1Char(' '), subheading);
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
        headingElement->setKeepWithNext(true);

        QList<QPair<QString, ReportRichText>> rows;
        if (partner) {
            for (const char *identifier :
                {ModelKeys::PersonEventBirthIdentifier, ModelKeys::PersonEventDeathIdentifier}) {
                const QString dates = lifeDatesOf(partner, identifier);
                if (!dates.isEmpty())
                    rows << qMakePair(identifier == ModelKeys::PersonEventBirthIdentifier
                            ? localizedText("_Output_Report_Born")
                            : localizedText("_Output_Report_Died"),
                        builder.text(dates, R::TableBody));
            }
        }
        for (FamilyEvent *event : ReportOrdering::sortedEvents(family->events())) {
            if (!isEventTypeEnabled(event->typeIdentifier()))
                continue;
            QStringList parts;
            for (const QString &part : {dateString(event->date().trimmed()),
                     event->locationString().trimmed(), event->userDescription().trimmed()}) {
                if (!part.isEmpty())
                    parts << part;
            }
            ReportRichText value = builder.linkText(parts.join(QStringLiteral(", ")), event, R::TableBody);
            value.setColor(builder.look(R::TableBody).color);
            if (includeCitations())
                value.append(builder.citationMarks(event));
            rows << qMakePair(typeNameOfEvent(event), value);
        }
        if (!rows.isEmpty())
            builder.addDetailsTable(rows);

        const QList<Person *> children = family->allChildsInFamily();
        if (children.isEmpty())
            continue;
        std::shared_ptr<ReportTableElement> table =
            builder.addTable({localizedText("_Output_Report_Children"), localizedText("_Output_Report_Born"),
                                 localizedText("_Output_Report_Died")},
                {4, 3.5, 3.5});
        for (Person *child : children)
            builder.addTableRow(table.get(),
                {builder.linkText(nameOfPerson(child), child, R::TableBody),
                    builder.text(lifeDatesOf(child, ModelKeys::PersonEventBirthIdentifier), R::TableBody),
                    builder.text(lifeDatesOf(child, ModelKeys::PersonEventDeathIdentifier), R::TableBody)},
                child);
    }
}

void PersonReportGenerator::addNotes(ReportElementsBuilder &builder, Person *person) const
{
    QList<const Note *> notes;
    for (const Note *note : person->notes()) {
        if (!note->isEmpty())
            notes << note;
    }
    if (notes.isEmpty())
        return;
    builder.addHeading(localizedText("_Output_Report_Notes"));
    for (const Note *note : notes) {
        ReportRichText text = builder.text(note->text().trimmed(), R::Body);
        builder.addParagraph(text);
    }
}
