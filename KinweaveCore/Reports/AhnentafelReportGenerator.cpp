/*
 * Lists a person's ancestors by Ahnentafel number: the person is 1, the father of n is 2n and the
 * mother 2n + 1. rows() walks the families generation by generation and returns the numbered rows;
 * buildReportElements turns them into a title and, for each generation, a heading and a table. The
 * options controller sets how many generations are walked and whether places and marriages appear.
 * Someone reached by several lines gets a row each time, but only the first row carries the
 * details.
 */
#include "KinweaveCore/Reports/AhnentafelReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Kinship/AncestorNumbering.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(AhnentafelReportGenerator)

namespace {
namespace A = AhnentafelReportKeys;
using R = ReportTextRole;

// The family in which the two persons are the parents.
Family *familyOfCouple(Person *father, Person *mother)
{
    if (!father || !mother)
        return nullptr;
    // A father may be a parent in several families, so the partner is compared instead of taking
    // the first family.
    for (Family *family : father->familiesWithPersonAsParent()) {
        if (family->isAlive() && family->partnerForPerson(father) == mother)
            return family;
    }
    return nullptr;
}

const FamilyEvent *marriageOf(const Family *family)
{
    if (!family)
        return nullptr;
    // If a family has several marriage events, the first one in the order of events() is used.
    for (const FamilyEvent *event : family->events()) {
        if (event->typeIdentifier() == QLatin1String(ModelKeys::FamilyEventMarriageIdentifier))
            return event;
    }
    return nullptr;
}
} // namespace

AhnentafelReportGenerator::AhnentafelReportGenerator(ManagedObjectContext *context, QObject *parent)
    : PersonRecordReportGenerator(context, parent)
{
}

QString AhnentafelReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void AhnentafelReportGenerator::setNumberOfGenerations(int generations)
{
    // Zero or a negative number becomes 1, which lists the person alone; a number above the
    // maximum is cut down to it.
    m_numberOfGenerations = std::clamp(generations, 1, maximumNumberOfGenerations);
}

void AhnentafelReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    PersonRecordReportGenerator::configureWithOptionsController(controller);
    if (!controller)
        return;
    // An option the controller answers with an invalid value leaves the present setting as it is.
    // The same holds for the two options below.
    if (const QVariant value = controller->valueForKey(QString::fromLatin1(A::NumberOfGenerationsOption));
        value.isValid())
        setNumberOfGenerations(value.toInt());
    if (const QVariant value = controller->valueForKey(QString::fromLatin1(A::ShowPlacesOption));
        value.isValid())
        m_showPlaces = value.toBool();
    if (const QVariant value = controller->valueForKey(QString::fromLatin1(A::ShowMarriagesOption));
        value.isValid())
        m_showMarriages = value.toBool();
}

bool AhnentafelReportGenerator::canGenerate(Message *error) const
{
    return canGenerateAboutPerson(m_person, error);
}

QList<AhnentafelReportGenerator::Row> AhnentafelReportGenerator::rows() const
{
    QList<Row> rows;
    // A missing person, or one that fails isAlive, gives an empty list.
    if (!m_person || !m_person->isAlive())
        return rows;
    // Generation by generation, in the order of the numbers: a person is first met at her smallest
    // number, so no one reachable within the generations asked for is left out, whichever line the
    // walk takes first. A person met again is listed there as well, but her parents are not followed
    // a second time (which also ends loops in the data).
    QHash<const Person *, qint64> firstNumbers {{m_person, 1}};
    // The third value is the number under which the person was listed before. Numbers start at 1,
    // so 0 can safely mean that this row is the first.
    rows.append({1, m_person, 0});
    QList<QPair<qint64, Person *>> generation {{1, m_person}};
    // Pass g produces the numbers from 2^(g-1) to 2^g - 1, for example 4 to 7 for g = 3. The walk
    // ends early once a pass finds no new persons.
    for (int g = 2; g <= m_numberOfGenerations && !generation.isEmpty(); ++g) {
        QList<QPair<qint64, Person *>> next;
        for (const auto &[number, child] : std::as_const(generation)) {
            // A person beyond this limit is still listed, but her parents are not looked up, so
            // the doubling below is not made for such a number.
            if (number > AncestorNumbering::largestNumberWithParents)
                continue;
            // Every family in which the person is a child is followed. With two such families, two
            // different fathers both get the number 2n.
            for (const Family *family : child->familiesWithPersonAsChild()) {
                for (const bool mother : {false, true}) {
                    Person *parent = mother ? family->woman() : family->man();
                    if (!parent || !parent->isAlive())
                        continue;
                    const qint64 parentNumber = number * 2 + (mother ? 1 : 0);
                    const auto known = firstNumbers.constFind(parent);
                    if (known != firstNumbers.constEnd()) {
                        // When the parents are first cousins through their fathers, person 8 is
                        // met again as 12. The row then holds 12, the person and 8, and she is not
                        // added to the next generation.
                        rows.append({parentNumber, parent, known.value()});
                        continue;
                    }
                    // Entered as soon as the person is found, so that a second line reaching her
                    // within the same generation already sees her as known.
                    firstNumbers.insert(parent, parentNumber);
                    rows.append({parentNumber, parent, 0});
                    next.append({parentNumber, parent});
                }
            }
        }
        generation = std::move(next);
    }
    // A child with two families can yield 4, 5, 4, 5; sorting makes this 4, 4, 5, 5. The stable
    // sort keeps persons who share a number in the order their families were walked.
    std::stable_sort(
        rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.number < b.number; });
    return rows;
}

QList<QPair<qint64, Person *>> AhnentafelReportGenerator::numberedAncestors() const
{
    QList<QPair<qint64, Person *>> ancestors;
    // The list begins with the person herself as number 1, and someone met again appears once more
    // under the later number.
    for (const Row &row : rows())
        ancestors.append(qMakePair(row.number, row.person));
    return ancestors;
}

ReportElementList AhnentafelReportGenerator::buildReportElements(Message *)
{
    ReportElementsBuilder builder(style(), localizationManager());
    ReportRichText title = builder.linkText(nameOf(m_person), m_person, R::Title);
    title.setColor(builder.look(R::Title).color);
    const QList<Row> ancestors = rows();
    // The subtitle names the generations actually reached, which may be fewer than the option asks
    // for. The highest number 11 lies between 8 and 15 and so means four generations.
    int generations = 0;
    for (const Row &row : ancestors)
        generations = std::max(generations, AncestorNumbering::generationOfNumber(row.number));
    builder.addTitle(title,
        reportName() + QStringLiteral(" · ")
            + localizedText(generations == 1 ? "_Output_AhnentafelReport_OneGeneration"
                                             : "_Output_AhnentafelReport_Generations")
                  .arg(generations),
        titleFirstImage(), titleSecondImage());

    // Lets the marriage column find the mother 2n + 1 from the father's row 2n.
    QHash<qint64, Person *> byNumber;
    for (const Row &row : ancestors)
        byNumber.insert(row.number, row.person);
    // Gives date and place of the main event, or else those of the fallback with its abbreviation
    // in front, so that a christening stands in for a birth. The test is on the text: a main event
    // that yields no text counts as missing.
    const auto lifeEvent = [this](Person *person, const char *main, const char *fallback,
                               const char *fallbackAbbreviation) {
        const auto first = [person](const char *identifier) {
            return person->firstEventWithIdentifier(QString::fromLatin1(identifier));
        };
        QString text = dateAndPlaceOfEvent(first(main), m_showPlaces);
        if (text.isEmpty()) {
            text = dateAndPlaceOfEvent(first(fallback), m_showPlaces);
            if (!text.isEmpty())
                text = localizedText(fallbackAbbreviation) + QLatin1Char(' ') + text;
        }
        return text;
    };

    QStringList headers {localizedText("_Output_AhnentafelReport_Number"),
        localizedText("_Output_Report_Name"), localizedText("_Output_Report_Born"),
        localizedText("_Output_Report_Died")};
    // Widths, headers and the cells of each row run in parallel, so an optional column has to be
    // added to all of them, including the short rows for repeated persons.
    QList<qreal> widths {0.9, 3.4, 2.9, 2.9};
    if (m_showMarriages) {
        headers << localizedText("_Output_AhnentafelReport_Married");
        widths << 2.9;
    }

    qsizetype index = 0;
    // The rows are sorted by number, so one generation is an unbroken run from index up to end.
    // The row at index always belongs to its own generation, so each pass moves on by at least one
    // row.
    while (index < ancestors.size()) {
        const int generation = AncestorNumbering::generationOfNumber(ancestors.at(index).number);
        qsizetype end = index;
        int known = 0; // persons, each once: a later number of someone listed before is not counted
        while (end < ancestors.size()
            && AncestorNumbering::generationOfNumber(ancestors.at(end).number) == generation) {
            known += ancestors.at(end).firstNumber == 0 ? 1 : 0;
            ++end;
        }
        builder.addHeading(localizedText("_Output_AhnentafelReport_Generation").arg(generation));
        if (generation > 1) {
            // Generation g has 2^(g-1) places, for example 8 for g = 4; if all eight are filled
            // but one holds a repeated person, the line reports 7 of 8. The cap at 62 keeps the
            // shift within a signed 64-bit number.
            const qint64 possible = qint64(1) << std::min(generation - 1, 62);
            builder.addParagraph(
                builder.text(
                    localizedText("_Output_AhnentafelReport_Known").arg(known).arg(possible), R::Small),
                R::Small);
        }
        std::shared_ptr<ReportTableElement> table = builder.addTable(headers, widths);
        for (qsizetype i = index; i < end; ++i) {
            const qint64 number = ancestors.at(i).number;
            Person *person = ancestors.at(i).person;
            // A person listed before gets only her name and a pointer to the earlier number. The
            // remaining cells are filled with empty text to keep the row as long as the headers.
            if (const qint64 first = ancestors.at(i).firstNumber) {
                ReportRichText name = builder.linkText(nameOf(person), person, R::TableBody);
                name.append(
                    QStringLiteral(" → ") + localizedText("_Output_AhnentafelReport_SeeNumber").arg(first),
                    builder.look(R::Small));
                QList<ReportRichText> cells {builder.text(QString::number(number), R::TableBody), name,
                    builder.text(QString(), R::TableBody), builder.text(QString(), R::TableBody)};
                if (m_showMarriages)
                    cells << builder.text(QString(), R::TableBody);
                builder.addTableRow(table.get(), cells, person);
                continue;
            }
            QList<ReportRichText> cells {builder.text(QString::number(number), R::TableBody),
                builder.linkText(nameOf(person), person, R::TableBody),
                builder.text(
                    lifeEvent(person, ModelKeys::PersonEventBirthIdentifier,
                        ModelKeys::PersonEventChristeningIdentifier, "_Output_AhnentafelReport_Christened"),
                    R::TableBody),
                builder.text(lifeEvent(person, ModelKeys::PersonEventDeathIdentifier,
                                 ModelKeys::PersonEventBurialIdentifier, "_Output_AhnentafelReport_Buried"),
                    R::TableBody)};
            if (m_showMarriages) {
                // The marriage stands with the father (even numbers), the couple being 2n and 2n + 1.
                QString married;
                if (number % 2 == 0) {
                    // Row 6 looks up 7. If no mother is known, value() gives null, familyOfCouple
                    // and marriageOf pass the null on, and no marriage is found.
                    Family *family = familyOfCouple(person, byNumber.value(number + 1));
                    const FamilyEvent *marriage = marriageOf(family);
                    married = dateAndPlaceOfEvent(marriage, m_showPlaces);
                }
                cells << builder.text(married, R::TableBody);
            }
            builder.addTableRow(table.get(), cells, person);
        }
        index = end;
    }
    return builder.takeElements();
}
