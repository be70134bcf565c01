// Searching the FamilySearch tree: how long 200 results take from the service's answer (an Atom feed
// of 200 scored persons, each with a name, birth and death) to a sorted list on screen, the parse and
// sort of the search job and the fill of a results table apart. Runs offscreen.

#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPossiblePersonMatchesView.h"

#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchSearchPersonsJob.h"

#include "bench/BenchSupport.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Sorts its own copy, so the caller's list keeps the order of the rounds. The list must hold at
// least one value; 15 give the eighth smallest.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Each person is written by the GEDCOM X writer and parsed back into an object, so that it can be
// nested in the feed's entry. The scores jump about: entries 0, 1 and 2 get 0, 9.19 and 8.38. No
// two of 200 are equal, so the sorted order is unambiguous.
QByteArray feedOf(int results)
{
    QJsonArray entries;
    for (int i = 0; i < results; ++i) {
        PersonFamilySearchEntry person;
        // The number is padded to four digits, so i = 7 gives KW0007-SRC and the IDs keep one
        // length up to 9,999.
        person.familySearchID = QStringLiteral("KW%1-SRC").arg(i, 4, 10, QLatin1Char('0'));
        person.gender = i % 2;
        FamilySearchName name;
        name.type = QLatin1String(FamilySearchTypes::BirthName);
        name.preferred = true;
        name.given = QStringLiteral("Anna %1").arg(i);
        name.surname = QStringLiteral("Berg");
        person.names.append(name);
        // Both facts take the same year and place: for i = 100 they are dated 1803.
        for (const char *type : {FamilySearchTypes::Birth, FamilySearchTypes::Death}) {
            FamilySearchFact fact;
            fact.type = QLatin1String(type);
            fact.date.original = QString::number(1800 + i % 97);
            fact.place = QStringLiteral("Frome, Somerset, England");
            person.facts.append(fact);
        }
        FamilySearchGedcomXDocument document;
        document.persons.append(person);
        // Scores out of order, as pages of the service come.
        entries.append(QJsonObject {{QStringLiteral("id"), person.familySearchID},
            {QStringLiteral("score"), double((i * 7919) % 1000) / 100.0},
            {QStringLiteral("content"),
                QJsonObject {{QStringLiteral("gedcomx"),
                    QJsonDocument::fromJson(FamilySearchGedcomX::write(document)).object()}}}});
    }
    return QJsonDocument(
        QJsonObject {{QStringLiteral("results"), results}, {QStringLiteral("entries"), entries}})
        .toJson();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings go to a temporary folder, set before the application and the view exist, so a
    // run doesn't depend on the user's own. Declared first, the folder is removed last, after the
    // view is gone.
    QTemporaryDir home;
    UserDefaults::setStorageFolder(home.path());
    QApplication app(argc, argv);
    const QByteArray feed = feedOf(200);

    QWidget window;
    window.resize(900, 600);
    FamilySearchPossiblePersonMatchesView view(QRect(0, 0, 900, 600), nullptr, nullptr, {}, nullptr, &window);
    window.show();
    QApplication::processEvents();

    QList<double> parse, fill, total;
    int shown = 0;
    for (int round = 0; round < 15; ++round) {
        QElapsedTimer timer;
        timer.start();
        // A new job each round, so that no results carry over from the round before.
        FamilySearchSearchPersonsJob job(nullptr);
        Message error;
        if (!job.readResponse(feed, &error))
            return 1;
        // Read before the view is emptied, so that clearing the old rows counts neither as parsing
        // nor as filling.
        const double parsed = timer.nsecsElapsed() / 1e6;
        // Each fill must start from an empty list, and the events that the clearing posts must be
        // done before the second timer starts.
        view.setPossibleMatchResults({});
        QApplication::processEvents();
        QElapsedTimer filling;
        filling.start();
        view.setPossibleMatchResults(job.results());
        view.repaint();
        QApplication::processEvents();
        fill.append(filling.nsecsElapsed() / 1e6);
        parse.append(parsed);
        // The two parts are added per round and the median is taken of the sums, which can differ
        // from the sum of the two medians.
        total.append(parsed + fill.last());
        shown = int(view.possibleMatchResults().size());
    }
    std::printf("# %d results shown, best first\n", shown);
    figure("familysearch_search_200_parse_sort_median", median(parse), "ms");
    figure("familysearch_search_200_fill_median", median(fill), "ms");
    // Only the total is held to a limit and sets the exit code; the two parts tell where the time
    // went.
    return figureWithin("familysearch_search_200_results_median", median(total), 20, "ms") ? 0 : 1;
}
