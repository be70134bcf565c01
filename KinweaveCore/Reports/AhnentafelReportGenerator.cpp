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
    m_numberOfGenerations = std::clamp(generations, 1, maximumNumberOfGenerations);
}

void AhnentafelReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    PersonRecordReportGenerator::configureWithOptionsController(controller);
    if (!controller)
        return;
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

QList<QPair<qint64, Person *>> AhnentafelReportGenerator::numberedAncestors() const
{
    QList<QPair<qint64, Person *>> ancestors;
    if (!m_person || !m_person->isAlive())
        return ancestors;
    // The whole numbering, cut afterwards: a limit inside the walk would let a person first reached
    // beyond it take another number than the ancestor numbering gives.
    const AncestorNumbering::Numbers numbers = AncestorNumbering::numbersForPerson(m_person);
    ancestors.reserve(numbers.size());
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        if (AncestorNumbering::generationOfNumber(it.value()) <= m_numberOfGenerations)
            ancestors.append(qMakePair(it.value(), it.key()));
    }
    std::sort(ancestors.begin(), ancestors.end(),
        [](const QPair<qint64, Person *> &a, const QPair<qint64, Person *> &b) { return a.first < b.first; });
    return ancestors;
}

ReportElementList AhnentafelReportGenerator::buildReportElements(Message *)
{
    ReportElementsBuilder builder(style(), localizationManager());
    ReportRichText title = builder.linkText(nameOf(m_person), m_person, R::Title);
    title.setColor(builder.look(R::Title).color);
    const QList<QPair<qint64, Person *>> ancestors = numberedAncestors();
    int generations = 0;
    for (const auto &[number, person] : ancestors)
        generations = std::max(generations, AncestorNumbering::generationOfNumber(number));
    builder.addTitle(title,
        reportName() + QStringLiteral(" · ")
            + localizedText(generations == 1 ? "_Output_AhnentafelReport_OneGeneration"
                                             : "_Output_AhnentafelReport_Generations")
                  .arg(generations),
        titleFirstImage(), titleSecondImage());

    QHash<qint64, Person *> byNumber;
    for (const auto &[number, person] : ancestors)
        byNumber.insert(number, person);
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
    QList<qreal> widths {0.9, 3.4, 2.9, 2.9};
    if (m_showMarriages) {
        headers << localizedText("_Output_AhnentafelReport_Married");
        widths << 2.9;
    }

    qsizetype index = 0;
    while (index < ancestors.size()) {
        const int generation = AncestorNumbering::generationOfNumber(ancestors.at(index).first);
        qsizetype end = index;
        while (end < ancestors.size()
            && AncestorNumbering::generationOfNumber(ancestors.at(end).first) == generation)
            ++end;
        builder.addHeading(localizedText("_Output_AhnentafelReport_Generation").arg(generation));
        if (generation > 1) {
            const qint64 possible = qint64(1) << std::min(generation - 1, 62);
            builder.addParagraph(
                builder.text(
                    localizedText("_Output_AhnentafelReport_Known").arg(end - index).arg(possible), R::Small),
                R::Small);
        }
        std::shared_ptr<ReportTableElement> table = builder.addTable(headers, widths);
        for (qsizetype i = index; i < end; ++i) {
            const auto &[number, person] = ancestors.at(i);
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
