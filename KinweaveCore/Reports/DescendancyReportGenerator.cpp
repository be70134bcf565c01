/*
 * Makes a numbered report of a person's descendants, with a heading and a table for each
 * generation. descendantGenerations first collects the tree level by level, and
 * buildReportElements then formats the finished levels. The two steps are separate because a row
 * prints its children's numbers, which are known only once the next level has been collected.
 * Someone reached by several lines of descent gets one full row and short rows pointing to it. The
 * person must be set before generating; the options decide the depth and whether partners and
 * places are shown.
 */
#include "KinweaveCore/Reports/DescendancyReportGenerator.h"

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

#include <QHash>
#include <QSet>

KW_REGISTER_REPORT_GENERATOR(DescendancyReportGenerator)

namespace {
namespace K = ReportGeneratorKeys;
namespace D = DescendancyReportKeys;
using R = ReportTextRole;
} // namespace

DescendancyReportGenerator::DescendancyReportGenerator(ManagedObjectContext *context, QObject *parent)
    : PersonRecordReportGenerator(context, parent)
{
}

QString DescendancyReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void DescendancyReportGenerator::setGenerations(int generations)
{
    // Values outside the limits move to the nearer limit instead of being refused. An option that
    // cannot be read as a number arrives as 0 and is treated the same way.
    m_generations = std::clamp(generations, minimumGenerations, maximumGenerations);
}

void DescendancyReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    PersonRecordReportGenerator::configureWithOptionsController(controller);
    if (!controller)
        return;
    const QVariant generations = controller->valueForKey(QString::fromLatin1(D::GenerationsOption));
    if (generations.isValid())
        setGenerations(generations.toInt());
    const QVariant partners = controller->valueForKey(QString::fromLatin1(D::ShowPartnersOption));
    if (partners.isValid())
        m_showPartners = partners.toBool();
    const QVariant places = controller->valueForKey(QString::fromLatin1(D::ShowPlacesOption));
    if (places.isValid())
        m_showPlaces = places.toBool();
}

bool DescendancyReportGenerator::canGenerate(Message *error) const
{
    return canGenerateAboutPerson(m_person, error);
}

// Walks breadth first, so a person's first number lies in the nearest generation in which he
// occurs. If 1.1 and 1.2 have a child together, the child is listed in full as 1.1.1 and again as
// 1.2.1 with firstNumber "1.1.1".
QList<QList<DescendancyReportGenerator::Entry>> DescendancyReportGenerator::descendantGenerations() const
{
    QList<QList<Entry>> generations;
    if (!m_person || !m_person->isAlive())
        return generations;
    // The number under which each person first appeared, kept across all levels so that repeats in
    // different generations are found too.
    QHash<const Person *, QString> numberOfPerson;
    numberOfPerson.insert(m_person, QStringLiteral("1"));
    generations.append({Entry {m_person, QStringLiteral("1"), QString(), {}}});
    // The starting person's own level counts: a limit of 3 gives the person, the children and the
    // grandchildren.
    while (generations.size() < m_generations) {
        // A reference, because childNumbers is written back into the stored entries. Nothing may
        // be appended to generations until the loop over the parents is done, or the reference
        // could dangle.
        QList<Entry> &parents = generations.last();
        QList<Entry> next;
        for (Entry &parent : parents) {
            // A repeated person's children are listed under his first number. Expanding each
            // person only once also ends the walk in a tree that loops back on itself.
            if (!parent.firstNumber.isEmpty())
                continue;
            // Runs on across the parent's families: after two children from the first marriage,
            // the first child of the second becomes 1.3.
            int index = 0;
            // A child in two families of the same parent counts once.
            QSet<const Person *> childrenOfParent;
            for (const Family *family : familiesInMarriageOrder(parent.person)) {
                for (Person *child : childrenInBirthOrder(family)) {
                    // In a damaged tree the person may be a child of his own line; he is not his
                    // own descendant and is listed once, at the top.
                    if (child == m_person || childrenOfParent.contains(child))
                        continue;
                    childrenOfParent.insert(child);
                    // The index grows only after the checks above, so skipped children leave no
                    // gaps in the numbers.
                    Entry entry {
                        child, parent.number + QLatin1Char('.') + QString::number(++index), QString(), {}};
                    // A known child still gets a number and a row in this generation. The hash
                    // keeps the first number, so each reference leads to the full row and not to
                    // another reference.
                    const auto known = numberOfPerson.constFind(child);
                    if (known != numberOfPerson.constEnd())
                        entry.firstNumber = known.value();
                    else
                        numberOfPerson.insert(child, entry.number);
                    parent.childNumbers << entry.number;
                    next << entry;
                }
            }
        }
        // Stops before an empty level is stored, which would otherwise become a heading with an
        // empty table.
        if (next.isEmpty())
            break;
        generations.append(next);
    }
    return generations;
}

QString DescendancyReportGenerator::eventLine(const Event *event, const QString &identifier) const
{
    if (!event)
        return QString();
    QStringList parts;
    if (!event->date().trimmed().isEmpty())
        parts << dateString(event->date().trimmed());
    if (m_showPlaces && !event->locationString().trimmed().isEmpty())
        parts << event->locationString().trimmed();
    // An event that has only a place counts as empty when places are switched off, and callers
    // then leave out the whole line.
    if (parts.isEmpty())
        return QString();
    // The short form is looked up by the identifier passed in; the type's full name stands in when
    // the language has none.
    QString abbreviation = localizationManager()->abbreviationForEventTypeIdentifier(identifier);
    if (abbreviation.isEmpty())
        abbreviation = typeNameOfEvent(event);
    return abbreviation + QLatin1Char(' ') + parts.join(QStringLiteral(", "));
}

ReportElementList DescendancyReportGenerator::buildReportElements(Message *)
{
    ReportElementsBuilder builder(style(), localizationManager());
    const QList<QList<Entry>> generations = descendantGenerations();
    int descendants = 0;
    // Starts at 1 to leave out the person himself, and skips repeated rows, so each descendant is
    // counted once however many lines lead to him.
    for (qsizetype g = 1; g < generations.size(); ++g) {
        for (const Entry &entry : generations.at(g))
            descendants += entry.firstNumber.isEmpty() ? 1 : 0;
    }

    ReportRichText title = builder.linkText(nameOf(m_person), m_person, R::Title);
    // Set over the colour linkText gave, so the linked name looks like a title.
    title.setColor(builder.look(R::Title).color);
    builder.addTitle(title,
        reportName() + QStringLiteral(" · ")
            + localizationManager()->localizedStringWithFormat(
                QStringLiteral("_Output_Descendancy_Summary"), descendants, int(generations.size())),
        titleFirstImage(), titleSecondImage());

    const QString birth = QString::fromLatin1(ModelKeys::PersonEventBirthIdentifier);
    const QString death = QString::fromLatin1(ModelKeys::PersonEventDeathIdentifier);
    const QString marriage = QString::fromLatin1(ModelKeys::FamilyEventMarriageIdentifier);
    for (qsizetype g = 0; g < generations.size(); ++g) {
        builder.addHeading(localizationManager()->localizedStringWithFormat(
            QStringLiteral("_Output_Descendancy_Generation"), int(g + 1)));
        std::shared_ptr<ReportTableElement> table = builder.addTable(
            {localizedText("_Output_Descendancy_Number"), localizedText("_Output_Descendancy_Person")},
            {1.6, 9.4});
        for (const Entry &entry : generations.at(g)) {
            Person *person = entry.person;
            ReportRichText description = builder.linkText(nameOf(person), person, R::TableBody);
            // A repeated person gets only the name and the number to look up; life dates, partners
            // and children stand in the full row.
            if (!entry.firstNumber.isEmpty()) {
                description.append(QStringLiteral(" → ")
                        + localizationManager()->localizedStringWithFormat(
                            QStringLiteral("_Output_Descendancy_SeeNumber"), entry.firstNumber),
                    builder.look(R::Small));
                builder.addTableRow(
                    table.get(), {builder.text(entry.number, R::TableHeader), description}, person);
                continue;
            }
            QStringList life;
            for (const QString &identifier : {birth, death}) {
                const QString line = eventLine(person->firstEventWithIdentifier(identifier), identifier);
                if (!line.isEmpty())
                    life << line;
            }
            if (!life.isEmpty())
                description.append(
                    QStringLiteral("\n") + life.join(QStringLiteral(" · ")), builder.look(R::Small));
            if (m_showPartners) {
                for (const Family *family : familiesInMarriageOrder(person)) {
                    Person *partner = family->partnerForPerson(person);
                    const QString married = eventLine(family->firstEventWithIdentifier(marriage), marriage);
                    // A family with neither a partner nor anything to print about the marriage
                    // gets no line. Its children still appear through the children's numbers.
                    if (!partner && married.isEmpty())
                        continue;
                    description.append(QStringLiteral("\n⚭ "), builder.look(R::TableBody));
                    if (partner) {
                        description.append(builder.linkText(nameOf(partner), partner, R::TableBody));
                        QStringList partnerLife;
                        for (const QString &identifier : {birth, death}) {
                            const QString line =
                                eventLine(partner->firstEventWithIdentifier(identifier), identifier);
                            if (!line.isEmpty())
                                partnerLife << line;
                        }
                        if (!partnerLife.isEmpty())
                            description.append(QStringLiteral(" (") + partnerLife.join(QStringLiteral("; "))
                                    + QLatin1Char(')'),
                                builder.look(R::Small));
                    }
                    // The separator is needed only after a partner's name; without one the
                    // marriage details follow the ring sign directly.
                    if (!married.isEmpty())
                        description.append(
                            (partner ? QStringLiteral(" · ") : QString()) + married, builder.look(R::Small));
                }
            }
            // Rows of the last generation collected have no numbers here even if those persons
            // have children, because the walk stopped before looking for them.
            if (!entry.childNumbers.isEmpty())
                description.append(QStringLiteral("\n")
                        + localizationManager()->localizedStringWithFormat(
                            QStringLiteral("_Output_Descendancy_ChildrenNumbers"),
                            entry.childNumbers.join(QStringLiteral(", "))),
                    builder.look(R::Small));
            builder.addTableRow(
                table.get(), {builder.text(entry.number, R::TableHeader), description}, person);
        }
    }
    // A size of one means that only the person's own level was collected; the sentence then
    // follows his table.
    if (generations.size() == 1)
        builder.addParagraph(builder.text(localizedText("_Output_Descendancy_NoDescendants"), R::Body));
    return builder.takeElements();
}
