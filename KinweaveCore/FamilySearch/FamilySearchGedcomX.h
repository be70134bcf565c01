#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"

#include <QByteArray>
#include <QList>

// An answer of the service, or what we send it, in the GEDCOM X JSON form (media types
// "application/x-gedcomx-v1+json" and "application/x-fs-v1+json"): persons with their names, gender
// and facts, couples, and children with their parents. Every job reads and writes through here, so
// the service's records are mapped in one place.
struct FamilySearchGedcomXDocument
{
    QList<PersonFamilySearchEntry> persons;
    QList<FamilySearchCoupleEntry> couples;
    QList<FamilySearchChildAndParentsEntry> childAndParents;

    const PersonFamilySearchEntry *personWithID(const QString &familySearchID) const;
};

namespace FamilySearchGedcomX {

inline constexpr char GedcomXMediaType[] = "application/x-gedcomx-v1+json";
inline constexpr char FamilySearchMediaType[] = "application/x-fs-v1+json";

// Reads a document; false with what is wrong in error when the text is no GEDCOM X JSON object.
// Parts the client does not know are passed over.
bool read(const QByteArray &json, FamilySearchGedcomXDocument *document, QString *error = nullptr);
QByteArray write(const FamilySearchGedcomXDocument &document);

inline constexpr char AtomMediaType[] = "application/x-gedcomx-atom+json";

// A feed of match results ({"entries": [{"id", "score", "content": {"gedcomx": {"persons"}}}]}); an
// empty answer is no results. total, when asked, gets how many results the service has in all
// ("results" of a search's page), or -1 when the feed does not say.
bool readMatchResults(const QByteArray &json, QList<FamilySearchMatchResult> *results,
    QString *error = nullptr, qint64 *total = nullptr);

// The answer of the current-user resource ({"users": [ … ]}); false when it names no user.
bool readUser(const QByteArray &json, UserFamilySearchEntry *user, QString *error = nullptr);

// The type of a local gender code (0 male, 1 female, else unknown).
QString genderType(int gender);

// The place search's feed ({"entries": [{"id", "content": {"gedcomx": {"places"}}}]}): each entry's
// own place (the others are its jurisdictions), best first; an empty answer is no places.
bool readPlaceSearchResults(
    const QByteArray &json, QList<PlaceFamilySearchEntry> *places, QString *error = nullptr);

// The reason the service gives in a refusal: the OAuth "error_description" (or "error"), or the
// message of the first entry of "errors"; empty when the body names none.
QString reasonFromErrorBody(const QByteArray &body);

} // namespace FamilySearchGedcomX
