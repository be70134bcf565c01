// The duplicate search over a generated tree of 100,000 persons, as Edit ▸ Find and Merge Duplicate
// Persons… runs it (the whole tree, empty matches left out), the count that decides on a progress
// window, the search from one person's editor, the merge of the first pair found and the place search.
#include "BenchSupport.h"
#include "ModelGenerator.h"

#include "KinweaveCore/Merge/PersonDuplicateSearch.h"
#include "KinweaveCore/Merge/PersonMerge.h"
#include "KinweaveCore/Merge/PlaceDuplicateSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int persons = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    ManagedObjectContext context;
    BenchTree::generate(&context, persons);
    context.processPendingChanges();

    QElapsedTimer clock;
    PersonDuplicateSearch whole(&context);
    whole.setIncludeEmptyMatches(false);
    clock.start();
    const bool longer = whole.takesLongerThanFewSeconds();
    figure("person_duplicates_pair_count_ms", double(clock.nsecsElapsed()) / 1e6, "ms");
    figure("person_duplicates_pairs", double(whole.numberOfPairsToCompare()), "pairs");
    figure("person_duplicates_progress_window", longer ? 1 : 0, "bool");
    clock.restart();
    const PersonDuplicateSearchResults results = whole.generateResults();
    figure("person_duplicates_whole_tree_ms", double(clock.nsecsElapsed()) / 1e6, "ms");
    figure("person_duplicates_results", double(results.size()), "results");

    Person *one = context.allPersonsInContext().value(persons / 2);
    PersonDuplicateSearch single(&context);
    single.setPersonsToMatch({one});
    clock.restart();
    single.generateResults();
    figure("person_duplicates_one_person_ms", double(clock.nsecsElapsed()) / 1e6, "ms");

    if (!results.isEmpty() && !results.first().candidates.isEmpty()) {
        PersonMerge merge(results.first().matchedPerson, results.first().candidates.first().matchedPerson);
        merge.setPersonDuplicateSearchResultsToUpdate(results);
        clock.restart();
        merge.merge();
        figure("person_merge_with_results_ms", double(clock.nsecsElapsed()) / 1e6, "ms");
    }

    Place *place = context.objectsOfEntityAs<Place>(QStringLiteral("Place")).value(0);
    PlaceDuplicateSearch places(place);
    clock.restart();
    places.generateResults();
    figure("place_duplicates_ms", double(clock.nsecsElapsed()) / 1e6, "ms");
    return 0;
}
