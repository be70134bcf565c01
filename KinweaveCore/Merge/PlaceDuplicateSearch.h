#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Place;

// A place that may be the same as the one searched for, with how sure the search is (0 to 1) and
// whether the user marked it to be merged.
struct PlaceDuplicateSearchResult
{
    Place *place = nullptr;
    double score = 0;
    bool hasCoordinate = false;
    bool selectedForMerge = false;
    bool addedByUser = false;
};

// Finds the places that may duplicate a given place and merges the marked ones into it. Places are
// compared by the parts of their names: the first part (the place itself) must agree, by spelling or
// sound; the further parts (county, state, country, also when written into one field after commas)
// count where they agree, also as an abbreviation ("IL" for "Illinois"); coordinates count when both
// have them, and places far apart are never the same.
class PlaceDuplicateSearch
{
public:
    explicit PlaceDuplicateSearch(Place *placeToSearchDuplicates);

    Place *placeToSearchDuplicates() const { return m_place; }

    // The places of the context scoring at least minimumScore, best first.
    const QList<PlaceDuplicateSearchResult> &generateResults();
    const QList<PlaceDuplicateSearchResult> &results() const { return m_results; }
    void setSelectedForMerge(int index, bool selected);

    // A place the user picked: listed where its score puts it and marked; one listed already is
    // marked. Nothing for the place itself or a place of another context.
    void addUserSelectedPlaceToResults(Place *place);

    // Every marked place goes into the searched place: its events, citations, notes, media, labels
    // and to-dos, and the name parts and coordinate the searched place lacks; then it is removed. One
    // step of the undo history. False when nothing was marked.
    bool executeMergeForSelectedPlaces();

    static double score(const Place *place, const Place *candidate);
    // The parts of a place's name, folded, first the place itself.
    static QStringList nameParts(const Place *place);

    static constexpr double minimumScore = 0.5;

private:
    void sortResults();

    Place *m_place;
    QList<PlaceDuplicateSearchResult> m_results;
};
