/*
 * Builds a synthetic report for a chosen number of persons and holds two helpers for measuring
 * work on it: one restarts the process's peak memory reading, the other condenses repeated timings
 * into one value. makeReport feeds words drawn from the constant arrays below into a
 * ReportElementsBuilder and hands back the finished element list. Its generator has a fixed seed,
 * so repeated runs of one build measure the same content. Call resetPeakMemory after the
 * preparations and before the work whose peak is wanted.
 */
#pragma once

// A generated report of person blocks (headings, tables and paragraphs, as the list reports and
// books make them), about a third of an A4 page per person.

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <iterator>

namespace ReportBench {
// Starts the peak memory (VmHWM) over from what the process holds now, so that a report's peak is
// read apart from that of generating the database before it.
inline bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // False when the file cannot be opened for writing; the peak then still includes whatever ran
    // before.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty.
// An even count gives the upper of the two middle values: 1, 2, 3, 4 reads index 2 and returns 3.
inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

inline const char *const firstNames[] = {"Johann", "Maria", "Anna", "Wilhelm", "Elisabeth", "Friedrich",
    "Katharina", "Heinrich", "Margaretha", "Georg", "Sophie", "Karl", "Louise", "August", "Emma"};
inline const char *const lastNames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",
    "Wagner", "Becker", "Hoffmann", "Schäfer", "Koch", "Richter", "Klein", "Wolf", "Neumann"};
inline const char *const places[] = {"Heidelberg, Baden, Germany", "Mannheim, Baden, Germany",
    "Speyer, Pfalz, Germany", "Worms, Hessen, Germany", "Karlsruhe, Baden, Germany",
    "Bruchsal, Baden, Germany"};
inline const char *const events[] = {
    "Birth", "Christening", "Confirmation", "Marriage", "Residence", "Death", "Burial"};
inline const char *const words[] = {"the", "family", "moved", "to", "a", "farm", "near", "river", "where",
    "he", "worked", "as", "carpenter", "and", "later", "innkeeper", "records", "of", "parish", "mention",
    "children", "baptised", "church", "letters", "kept", "by", "descendants", "describe", "winter",
    "harvest"};

// About a third of a page per person.
inline ReportElementList makeReport(int persons, const std::shared_ptr<BaseReportGeneratorBaseStyle> &style)
{
    // Changing the seed changes names, dates and note lengths, and so makes figures incomparable
    // with earlier ones.
    QRandomGenerator random(7);
    ReportElementsBuilder builder(
        style, LocalizationManager::localizationManagerForIdentifier(QStringLiteral("en")));
    using R = ReportTextRole;
    // The array has to come in by reference: as a pointer it would lose the length that std::size
    // reads. The bound is exclusive, so the 15 first names give indexes 0 to 14. The literals hold
    // umlauts, hence the decoding from UTF-8.
    auto pick = [&random](const auto &array) {
        return QString::fromUtf8(array[random.bounded(int(std::size(array)))]);
    };
    builder.addTitle(builder.text(QStringLiteral("Descendants of Johann Müller"), R::Title),
        QStringLiteral("A benchmark report"));
    for (int p = 0; p < persons; ++p) {
        const QString name = pick(firstNames) + QLatin1Char(' ') + pick(lastNames);
        builder.addHeading(QString::number(p + 1) + QStringLiteral(". ") + name, R::Subheading);
        builder.addDetailsTable({qMakePair(QStringLiteral("Name"), builder.text(name, R::TableBody)),
            qMakePair(QStringLiteral("Gender"),
                builder.text(p % 2 ? QStringLiteral("female") : QStringLiteral("male"), R::TableBody))});
        std::shared_ptr<ReportTableElement> table = builder.addTable(
            {QStringLiteral("Event"), QStringLiteral("Date"), QStringLiteral("Place")}, {2, 2, 4});
        // Events are drawn independently, so one person can have two births or a burial before a
        // marriage; only the amount of text matters. Days run from 1 to 28 and years from 1800 to
        // 1949, so every date exists.
        for (int e = 0; e < 5; ++e)
            builder.addTableRow(table.get(),
                {builder.text(pick(events), R::TableBody),
                    builder.text(QStringLiteral("%1 MAR %2")
                                     .arg(1 + random.bounded(28))
                                     .arg(1800 + random.bounded(150)),
                        R::TableBody),
                    builder.text(pick(places), R::TableBody)});
        QString note;
        // Between 30 and 79 words, so paragraphs differ in how many lines they wrap to.
        const int length = 30 + random.bounded(50);
        for (int w = 0; w < length; ++w)
            note += (w ? QStringLiteral(" ") : QString()) + pick(words);
        builder.addParagraph(builder.text(note + QLatin1Char('.'), R::Body));
    }
    // With persons at 0 the loop is skipped and only what addTitle made is returned.
    return builder.takeElements();
}
} // namespace ReportBench
