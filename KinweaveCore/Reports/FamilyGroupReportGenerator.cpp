/*
 * Builds the sheet of one family from top to bottom: title, both partners, family events,
 * children, notes and sources. canGenerate() checks that a family is set and alive, and
 * buildReportElements() relies on that. The helpers add() their parts to one shared builder, so
 * the order of the calls is the order on the page. Citation marks are placed along the way, and
 * the list of sources closes the sheet.
 */
#include "KinweaveCore/Reports/FamilyGroupReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

KW_REGISTER_REPORT_GENERATOR(FamilyGroupReportGenerator)

namespace {
namespace K = ReportGeneratorKeys;
using R = ReportTextRole;
} // namespace

FamilyGroupReportGenerator::FamilyGroupReportGenerator(ManagedObjectContext *context, QObject *parent)
    : PersonRecordReportGenerator(context, parent)
{
}

QString FamilyGroupReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void FamilyGroupReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    PersonRecordReportGenerator::configureWithOptionsController(controller);
    // These keys equal the names of the properties declared in the header; renaming one side means
    // renaming the other.
    readOptionProperties(controller, {ShowChildrensPartnersOption, ShowSourcesOption, ShowNotesOption});
}

void FamilyGroupReportGenerator::setFamily(Family *family)
{
    // Keeps a plain pointer without taking ownership. Null is accepted here and turned away later
    // by canGenerate().
    m_family = family;
}

bool FamilyGroupReportGenerator::canGenerate(Message *error) const
{
    // The base's conditions come first, and its failure is passed on without writing the message
    // about the family over it.
    if (!PersonRecordReportGenerator::canGenerate(error))
        return false;
    if (m_family && m_family->isAlive())
        return true;
    // The caller may pass null when just the answer is wanted.
    if (error)
        *error = Message::make(K::TextTable, "_Report_Error_NoFamilySelected");
    return false;
}

ReportElementList FamilyGroupReportGenerator::buildReportElements(Message *)
{
    // Used below without a test for null, so canGenerate() must have succeeded before.
    Family *family = m_family;
    ReportElementsBuilder builder(style(), localizationManager());
    // Marks need both the general setting for citations and this report's own switch. The helpers
    // repeat the same condition; if one differed, marks and the list of sources would no longer
    // match.
    const bool cite = includeCitations() && m_showSources;

    QString name = family->familyName().trimmed();
    if (name.isEmpty())
        name = localizedText("_Output_FamilyGroupReport_NoName");
    ReportRichText title = builder.linkText(name, family, R::Title);
    // Linked text gets the title's colour set on it, so the name looks like a title and still
    // works as a link.
    title.setColor(builder.look(R::Title).color);
    QString subtitle = reportName();
    // Takes the first marriage event with a date, in the family's own order of events. An undated
    // marriage is passed over, so with an undated one followed by one dated 1890 the subtitle
    // shows 1890.
    for (FamilyEvent *event : family->events()) {
        if (event->typeIdentifier() == QLatin1String(ModelKeys::FamilyEventMarriageIdentifier)
            && !event->date().trimmed().isEmpty()) {
            subtitle += QStringLiteral(" · ") + typeNameOfEvent(event) + QLatin1Char(' ')
                + dateString(event->date().trimmed());
            break;
        }
    }
    builder.addTitle(title, subtitle, titleFirstImage(), titleSecondImage());

    // The man first, as a group sheet is read; a couple of two women or two men keeps its order.
    addPartner(builder, family->man(), "_Output_FamilyGroupReport_Husband");
    addPartner(builder, family->woman(), "_Output_FamilyGroupReport_Wife");
    addFamilyEvents(builder, family);
    addChildren(builder, family);
    if (m_showNotes)
        addNotes(builder, family);
    // Comes after all the other parts because it is given just a heading: the sources are those
    // the builder has gathered while the marks were placed.
    if (cite)
        builder.addCitationsList(localizedText("_Output_Report_Sources"));
    return builder.takeElements();
}

void FamilyGroupReportGenerator::addPartner(
    ReportElementsBuilder &builder, Person *partner, const char *roleKey) const
{
    // A family with one known partner gets one block, with no empty heading for the other.
    // Returning before the section is opened keeps begin and end paired.
    if (!partner)
        return;
    const bool cite = includeCitations() && m_showSources;
    // Without a colouring the partners' blocks stand on the page as the rest does.
    builder.beginSection(personBoxColoring() != 0);
    ReportRichText heading = builder.text(localizedText(roleKey) + QStringLiteral(": "), R::Subheading);
    ReportRichText nameText = builder.linkText(nameOf(partner), partner, R::Subheading);
    heading.append(nameText);
    if (cite)
        heading.append(builder.citationMarks(partner));
    std::shared_ptr<ReportTextElement> headingElement = builder.addParagraph(heading, R::Subheading);
    headingElement->setSpacingBefore(10);
    // Keeps the name from standing alone at the foot of a page with its details on the next.
    headingElement->setKeepWithNext(true);

    QList<QPair<QString, ReportRichText>> rows;
    // Goes through the events in sorted order and drops the types switched off.
    for (PersonEvent *event : sortedEvents(partner->events())) {
        if (!isEventTypeEnabled(event->typeIdentifier()))
            continue;
        // Empty parts are left out before joining, so a place without a date gives "Grand Rapids"
        // and not ", Grand Rapids". With both missing the row still shows the type of the event.
        QStringList parts;
        for (const QString &part : {dateString(event->date().trimmed()), event->locationString().trimmed()})
            if (!part.isEmpty())
                parts << part;
        ReportRichText value = builder.linkText(parts.join(QStringLiteral(", ")), event, R::TableBody);
        value.setColor(builder.look(R::TableBody).color);
        if (cite)
            value.append(builder.citationMarks(event));
        rows << qMakePair(typeNameOfEvent(event), value);
    }
    // Someone may be a child in more than one family; each gives its own rows for father and
    // mother, and a missing parent gives none.
    for (Family *parents : partner->familiesWithPersonAsChild()) {
        const std::pair<const char *, Person *> both[] = {
            {"_Output_Report_Father", parents->man()}, {"_Output_Report_Mother", parents->woman()}};
        for (const auto &[key, parent] : both)
            if (parent)
                rows << qMakePair(localizedText(key), builder.linkText(nameOf(parent), parent, R::TableBody));
    }
    // Other partners, so the sheet tells of earlier and later marriages.
    for (Person *other : partner->allPartners()) {
        // Both partners of this family are skipped, whichever of them the block is about, as they
        // already have blocks of their own.
        if (m_family && (other == m_family->man() || other == m_family->woman()))
            continue;
        rows << qMakePair(localizedText("_Output_FamilyGroupReport_OtherPartner"),
            builder.linkText(nameOf(other), other, R::TableBody));
    }
    // Without rows the block consists of the heading alone.
    if (!rows.isEmpty())
        builder.addDetailsTable(rows);
    builder.endSection();
}

void FamilyGroupReportGenerator::addFamilyEvents(ReportElementsBuilder &builder, Family *family) const
{
    const bool cite = includeCitations() && m_showSources;
    // Filtered before anything is added, so that a family whose events are all switched off gets
    // no heading over an empty table.
    QList<FamilyEvent *> events;
    for (FamilyEvent *event : sortedEvents(family->events()))
        if (isEventTypeEnabled(event->typeIdentifier()))
            events << event;
    if (events.isEmpty())
        return;
    builder.addHeading(localizedText("_Output_FamilyGroupReport_FamilyEvents"));
    std::shared_ptr<ReportTableElement> table =
        builder.addTable({localizedText("_Output_Report_Event"), localizedText("_Output_Report_Date"),
                             localizedText("_Output_Report_Place"), localizedText("_Output_Report_Details")},
            {2.2, 2.2, 3.2, 3.4});
    for (FamilyEvent *event : events) {
        // Starts from the description, which may be empty, so that the citation marks have a cell
        // to stand in either way.
        ReportRichText details = builder.text(event->userDescription().trimmed(), R::TableBody);
        if (cite)
            details.append(builder.citationMarks(event));
        builder.addTableRow(table.get(),
            {builder.linkText(typeNameOfEvent(event), event, R::TableBody),
                builder.text(dateString(event->date().trimmed()), R::TableBody),
                builder.text(event->locationString().trimmed(), R::TableBody), details},
            event);
    }
}

void FamilyGroupReportGenerator::addChildren(ReportElementsBuilder &builder, Family *family) const
{
    // Rows and numbers follow the order in which the family returns its children; nothing is
    // sorted here.
    const QList<Person *> children = family->allChildsInFamily();
    if (children.isEmpty())
        return;
    const bool cite = includeCitations() && m_showSources;
    builder.addHeading(localizedText("_Output_Report_Children"));
    // The partners column is added to headings, widths and cells under the same switch, giving
    // four or five of each. A new column has to be added in all three places.
    QStringList headers {QStringLiteral("#"), localizedText("_Output_Report_Name"),
        localizedText("_Output_Report_Born"), localizedText("_Output_Report_Died")};
    QList<qreal> widths {0.6, 3.6, 2.6, 2.6};
    if (m_showChildrensPartners) {
        headers << localizedText("_Output_FamilyGroupReport_Partners");
        widths << 2.8;
    }
    std::shared_ptr<ReportTableElement> table = builder.addTable(headers, widths);
    int number = 0;
    for (Person *child : children) {
        ReportRichText name = builder.linkText(nameOf(child), child, R::TableBody);
        if (cite)
            name.append(builder.citationMarks(child));
        // The number is raised before use, so the first child is 1.
        QList<ReportRichText> cells {builder.text(QString::number(++number), R::TableBody), name,
            builder.text(lifeDatesOf(child, ModelKeys::PersonEventBirthIdentifier), R::TableBody),
            builder.text(lifeDatesOf(child, ModelKeys::PersonEventDeathIdentifier), R::TableBody)};
        if (m_showChildrensPartners) {
            // Starts as empty text so that a child without partners still fills the fifth cell and
            // the row matches the headings.
            ReportRichText partners = builder.text(QString(), R::TableBody);
            bool first = true;
            for (Person *partner : child->allPartners()) {
                // The separator goes before every name but the first, which gives "A, B" with no
                // comma left at the end.
                if (!first)
                    partners.append(builder.text(QStringLiteral(", "), R::TableBody));
                partners.append(builder.linkText(nameOf(partner), partner, R::TableBody));
                first = false;
            }
            cells << partners;
        }
        builder.addTableRow(table.get(), cells, child);
    }
}
