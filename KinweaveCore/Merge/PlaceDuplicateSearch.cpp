/*
 * Scores the places of one context against a given place and merges the marked ones into it.
 * nameParts() turns each place into a list of folded parts, score() weighs agreement of the first
 * part, the further parts and the coordinates, and generateResults() keeps what reaches
 * minimumScore. The result list carries the user's marks from there to
 * executeMergeForSelectedPlaces(), so generating again discards them.
 */
#include "KinweaveCore/Merge/PlaceDuplicateSearch.h"

#include "KinweaveCore/Merge/PersonMatchScorer.h"
#include "KinweaveCore/Merge/RecordContentsMove.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double earthRadiusKilometres = 6371.0;
// Farther apart than this, two places are not one place.
constexpr double farApartKilometres = 100.0;

// Great-circle distance by the haversine formula, from coordinates in degrees. One degree of
// latitude comes to about 111 km, already more than farApartKilometres.
double distanceKilometres(const Coordinate *a, const Coordinate *b)
{
    const double toRadians = M_PI / 180.0;
    const double lat1 = a->latitude() * toRadians, lat2 = b->latitude() * toRadians;
    const double dLat = lat2 - lat1, dLon = (b->longitude() - a->longitude()) * toRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root slightly above 1, for which asin would give NaN.
    return 2 * earthRadiusKilometres * std::asin(std::min(1.0, std::sqrt(h)));
}

// "il" for "illinois", "usa" for "united states of america": the same first letter, and the
// abbreviation's further letters in the word in their order.
bool abbreviates(const QString &shortPart, const QString &longPart)
{
    if (shortPart.size() < 2 || shortPart.size() > 4 || longPart.size() <= shortPart.size())
        return false;
    if (shortPart.contains(QLatin1Char(' ')) || shortPart.at(0) != longPart.at(0))
        return false;
    // Each letter is searched for behind the one before. For "usa" in "united states of america",
    // "s" is found at 7 and "a" from 8 onwards at 9.
    qsizetype at = 1;
    for (qsizetype i = 1; i < shortPart.size(); ++i) {
        at = longPart.indexOf(shortPart.at(i), at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

bool partsAgree(const QString &a, const QString &b)
{
    // Tried both ways round, as abbreviates() expects the shorter text first.
    return a == b || abbreviates(a, b) || abbreviates(b, a);
}

double nameAgreement(const QString &a, const QString &b)
{
    // Must come first: every text starts with an empty one, so the prefix test below would accept
    // a missing name.
    if (a.isEmpty() || b.isEmpty())
        return 0;
    if (a == b)
        return 1;
    if (PersonMatchScorer::soundKey(a) == PersonMatchScorer::soundKey(b))
        return 0.6;
    if (a.startsWith(b) || b.startsWith(a))
        return 0.5;
    return 0;
}
} // namespace

PlaceDuplicateSearch::PlaceDuplicateSearch(Place *placeToSearchDuplicates)
    : m_place(placeToSearchDuplicates)
{
}

// The order of the fields matters, since score() treats the first part as the name. "Springfield,
// Sangamon" with the state "Illinois" gives "springfield", "sangamon", "illinois". Empty fields
// leave no gap, so without a place field the county moves to the front.
QStringList PlaceDuplicateSearch::nameParts(const Place *place)
{
    QStringList parts;
    for (const QString &field : {place->place(), place->county(), place->state(), place->country()}) {
        for (const QString &part : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString folded = StringFolding::fold(
                part.simplified(), StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive);
            if (!folded.isEmpty())
                parts.append(folded);
        }
    }
    return parts;
}

double PlaceDuplicateSearch::score(const Place *place, const Place *candidate)
{
    if (!place || !candidate || place == candidate)
        return 0;
    const QStringList a = nameParts(place);
    const QStringList b = nameParts(candidate);
    // value(0) gives an empty text for a place without any parts, which ends in a score of 0.
    const double name = nameAgreement(a.value(0), b.value(0));
    if (name == 0)
        return 0;
    // The further parts of the shorter hierarchy found in the longer one.
    double hierarchy = 0.5;
    const QStringList restA = a.mid(1), restB = b.mid(1);
    if (!restA.isEmpty() && !restB.isEmpty()) {
        const QStringList &shorter = restA.size() <= restB.size() ? restA : restB;
        const QStringList &longer = restA.size() <= restB.size() ? restB : restA;
        int agreeing = 0;
        for (const QString &part : shorter) {
            if (std::any_of(longer.cbegin(), longer.cend(),
                    [&part](const QString &other) { return partsAgree(part, other); }))
                ++agreeing;
        }
        // Dividing by the shorter list means that missing detail costs nothing: "il" alone against
        // "sangamon", "illinois", "usa" gives 1. When either side has no further parts, the
        // neutral 0.5 stays.
        hierarchy = double(agreeing) / double(shorter.size());
    }
    double coordinates = 0.5;
    if (place->coordinate() && candidate->coordinate()) {
        const double distance = distanceKilometres(place->coordinate(), candidate->coordinate());
        // Distance overrules even identical names.
        if (distance > farApartKilometres)
            return 0;
        coordinates = distance < 5 ? 1 : (distance < 25 ? 0.7 : 0.3);
    }
    // The weights add up to 1. Equal names with nothing else known give 0.5 + 0.15 + 0.1 = 0.75.
    // Names that only sound alike give 0.55 and are still listed, but 0.4 if their further parts
    // disagree, which is below minimumScore.
    return 0.5 * name + 0.3 * hierarchy + 0.2 * coordinates;
}

void PlaceDuplicateSearch::sortResults()
{
    // Stable, so places of equal score keep their order when the list is sorted again.
    std::stable_sort(m_results.begin(), m_results.end(),
        [](const PlaceDuplicateSearchResult &a, const PlaceDuplicateSearchResult &b) {
            return a.score > b.score;
        });
}

const QList<PlaceDuplicateSearchResult> &PlaceDuplicateSearch::generateResults()
{
    m_results.clear();
    ManagedObjectContext *context = m_place ? m_place->managedObjectContext() : nullptr;
    if (!context)
        return m_results;
    for (Place *candidate : context->objectsOfEntityAs<Place>(QStringLiteral("Place"))) {
        if (candidate == m_place || !candidate->isAlive())
            continue;
        const double s = score(m_place, candidate);
        if (s >= minimumScore)
            m_results.append({candidate, s, candidate->hasCoordinate(), false, false});
    }
    sortResults();
    return m_results;
}

void PlaceDuplicateSearch::setSelectedForMerge(int index, bool selected)
{
    // The index refers to the present order, which adding a place can change.
    if (index >= 0 && index < m_results.size())
        m_results[index].selectedForMerge = selected;
}

void PlaceDuplicateSearch::addUserSelectedPlaceToResults(Place *place)
{
    if (!place || !m_place || place == m_place || !place->isAlive()
        || place->managedObjectContext() != m_place->managedObjectContext())
        return;
    for (PlaceDuplicateSearchResult &result : m_results) {
        if (result.place == place) {
            result.selectedForMerge = true;
            return;
        }
    }
    // Not held to minimumScore: the user's pick is listed even with a score of 0.
    m_results.append({place, score(m_place, place), place->hasCoordinate(), true, true});
    sortResults();
}

bool PlaceDuplicateSearch::executeMergeForSelectedPlaces()
{
    ManagedObjectContext *context = m_place ? m_place->managedObjectContext() : nullptr;
    if (!context || !m_place->isAlive())
        return false;
    QList<Place *> merged;
    for (const PlaceDuplicateSearchResult &result : std::as_const(m_results)) {
        // Places may have been removed since the search, so each is checked again. Leaving out
        // m_place keeps it from being merged into itself and removed.
        if (result.selectedForMerge && result.place && result.place != m_place && result.place->isAlive())
            merged.append(result.place);
    }
    if (merged.isEmpty())
        return false;
    UndoManager *undo = context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    for (Place *duplicate : std::as_const(merged)) {
        for (Event *event : duplicate->events())
            event->setAssignedPlace(m_place);
        RecordContentsMove::moveAll(duplicate, m_place);
        // Fields are filled only while empty, so with several duplicates the first in list order
        // that has a value supplies it.
        if (m_place->county().isEmpty())
            m_place->setCounty(duplicate->county());
        if (m_place->state().isEmpty())
            m_place->setState(duplicate->state());
        if (m_place->country().isEmpty())
            m_place->setCountry(duplicate->country());
        if (!m_place->coordinate() && duplicate->coordinate()) {
            // The values are copied into a coordinate of the kept place's own; the duplicate keeps
            // its object until it is removed.
            Coordinate *coordinate = m_place->createCoordinate();
            coordinate->setLatitude(duplicate->coordinate()->latitude());
            coordinate->setLongitude(duplicate->coordinate()->longitude());
        }
        context->removePlace(duplicate);
    }
    context->processPendingChanges();
    if (undo)
        undo->endUndoGrouping();
    // Compares pointers only and does not touch the removed places. Results that were not marked
    // stay listed with their old scores.
    m_results.removeIf(
        [&merged](const PlaceDuplicateSearchResult &result) { return merged.contains(result.place); });
    return true;
}
