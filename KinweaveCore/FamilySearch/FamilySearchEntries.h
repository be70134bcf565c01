#pragma once

#include <QList>
#include <QString>

// The service's records as the client reads and writes them (GEDCOM X), independent of the local
// database: what a job answers and what a later job sends.

// A date as the service keeps it: the text as entered, and the standard form ("+1850-03-12",
// "A+1850", "/+1850", "+1850/+1855") when the service or we could work one out.
struct FamilySearchDate
{
    QString original;
    QString formal;
    bool isEmpty() const { return original.isEmpty() && formal.isEmpty(); }
    bool operator==(const FamilySearchDate &other) const = default;
};

// A conclusion about a person or couple: a birth, a christening, a death, a burial, a marriage.
struct FamilySearchFact
{
    QString type; // "http://gedcomx.org/Birth" …
    FamilySearchDate date;
    QString place; // the place's text as entered
    // The service's standard place the text stands for, when one was chosen: its description's
    // address and its full name; empty otherwise.
    QString placeDescription;
    QString placeNormalized;
    QString id; // the service's conclusion id; empty for a new one
    // Sent with a change as the reason the user gave (the conclusion's attribution); never read.
    QString changeMessage;
    bool operator==(const FamilySearchFact &other) const = default;
};

struct FamilySearchName
{
    QString id; // the service's conclusion id; empty for a new one
    QString type; // "http://gedcomx.org/BirthName", "http://gedcomx.org/AlsoKnownAs" …
    bool preferred = false;
    QString prefix;
    QString given;
    QString surname;
    QString suffix;
    QString fullText;
    // Sent with a change as the reason the user gave; never read.
    QString changeMessage;
    // The full text, or the parts joined when the service sent none.
    QString displayText() const;
    bool operator==(const FamilySearchName &other) const = default;
};

namespace FamilySearchTypes {
inline constexpr char Birth[] = "http://gedcomx.org/Birth";
inline constexpr char Christening[] = "http://gedcomx.org/Christening";
inline constexpr char Death[] = "http://gedcomx.org/Death";
inline constexpr char Burial[] = "http://gedcomx.org/Burial";
inline constexpr char Marriage[] = "http://gedcomx.org/Marriage";
inline constexpr char Male[] = "http://gedcomx.org/Male";
inline constexpr char Female[] = "http://gedcomx.org/Female";
inline constexpr char UnknownGender[] = "http://gedcomx.org/Unknown";
inline constexpr char BirthName[] = "http://gedcomx.org/BirthName";
inline constexpr char AlsoKnownAs[] = "http://gedcomx.org/AlsoKnownAs";
inline constexpr char Couple[] = "http://gedcomx.org/Couple";
inline constexpr char ParentChild[] = "http://gedcomx.org/ParentChild";
inline constexpr char Given[] = "http://gedcomx.org/Given";
inline constexpr char Surname[] = "http://gedcomx.org/Surname";
inline constexpr char Prefix[] = "http://gedcomx.org/Prefix";
inline constexpr char Suffix[] = "http://gedcomx.org/Suffix";
} // namespace FamilySearchTypes

// One person of the service's tree.
class PersonFamilySearchEntry
{
public:
    // The local codes: 0 male, 1 female, 2 unknown.
    enum Gender { Male = 0, Female = 1, Unknown = 2 };

    QString familySearchID;
    bool living = false;
    int gender = Unknown;
    // The preferred name first.
    QList<FamilySearchName> names;
    QList<FamilySearchFact> facts;
    // When the service last changed the person (milliseconds since 1970, "attribution"); 0 unknown.
    qint64 modified = 0;

    bool isLiving() const { return living; }
    const FamilySearchName *preferredName() const;
    // The first fact of that type, or none.
    const FamilySearchFact *factOfType(const QString &type) const;
    QString displayFullName() const;
    QString displayBirthDate() const;
    QString displayBirthPlace() const;
    QString displayDeathDate() const;
    bool operator==(const PersonFamilySearchEntry &other) const = default;
};

// A person of the service's tree offered as a possible match, with the service's score.
struct FamilySearchMatchResult
{
    double score = 0;
    PersonFamilySearchEntry personEntry;
};

// Two persons as a couple (partners), with the couple's facts.
struct FamilySearchCoupleEntry
{
    QString familySearchID;
    QString person1; // person identifiers
    QString person2;
    QList<FamilySearchFact> facts;
    bool operator==(const FamilySearchCoupleEntry &other) const = default;
};

// A child with one or two parents.
struct FamilySearchChildAndParentsEntry
{
    QString familySearchID;
    QString parent1;
    QString parent2;
    QString child;
    bool operator==(const FamilySearchChildAndParentsEntry &other) const = default;
};

// A standard place of the service, as its place search answers it.
struct PlaceFamilySearchEntry
{
    QString id;
    QString name;
    QString fullName;
    bool operator==(const PlaceFamilySearchEntry &other) const = default;
};

// What of a person a source reference supports: bits of the reference's tag mask.
namespace FamilySearchSourceReferenceTags {
inline constexpr int Name = 1 << 0;
inline constexpr int Gender = 1 << 1;
inline constexpr int Birth = 1 << 2;
inline constexpr int Christening = 1 << 3;
inline constexpr int Death = 1 << 4;
inline constexpr int Burial = 1 << 5;
inline constexpr int All = Name | Gender | Birth | Christening | Death | Burial;
} // namespace FamilySearchSourceReferenceTags

// The signed-in user.
struct UserFamilySearchEntry
{
    QString userID;
    QString personID; // the user's own person in the tree; may be empty
    QString treeUserID;
    QString displayName;
    QString contactName;
    QString email;
};
