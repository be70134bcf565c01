#pragma once

#include "KinweaveCore/Gedcom/GedcomEventTypes.h"
#include "KinweaveCore/Gedcom/GedcomIssue.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The content of a GEDCOM file in plain structures shaped like the data model: what the importer
// walks to create persons, families, events, places, sources, citations, notes and media. Every
// link between records is a cross-reference identifier that is known to exist (broken ones are
// left out and reported), and both sides of every family link agree. Records that GEDCOM writes
// inline (5.5 sources and media inside a citation or link) become records of their own with a
// generated identifier beginning with "#".

// A note: its text, whether it was written in place or is a shared note record.
struct GedcomNoteLink
{
    QString text;
    QString noteXref; // the note record, empty for a note written in place
    QString mimeType; // "text/html" and the like (GEDCOM 7); empty for plain text
    QString language;
    int line = 0;
};

// A link to a medium.
struct GedcomMediaLink
{
    QString mediaXref;
    QString title; // the link's own title (GEDCOM 7), empty when the medium's title applies
    bool isPrimary = false; // the medium that represents the object (_PRIM Y, _PHOTO)
    int line = 0;
};

// The three citation qualities of the model.
struct GedcomCitationQuality
{
    int source = -1; // 0 unreliable, 1 questionable, 2 reliable
    int information = -1; // 0 unknown, 1 primary, 2 secondary
    int evidence = -1; // 0 unknown, 1 direct, 2 indirect, 3 negative
    bool isSet() const { return source >= 0; }
    bool operator==(const GedcomCitationQuality &) const = default;
};

// A citation of a source (a SourceRelation of the model).
struct GedcomCitation
{
    QString sourceXref;
    QString page;
    int quay = -1; // GEDCOM QUAY 0–3, -1 when none
    GedcomCitationQuality quality; // from QUAY; not set (-1) means "use the defaults for new citations"
    QString dataDate; // DATA DATE: when the entry was made in the source
    QString text; // DATA TEXT (and the TEXT of a 5.5 source written in place), lines joined
    QString eventType; // EVEN: the kind of event the source records
    QString role; // EVEN ROLE
    QString webLink; // _LINK of some programs: the address of the record online
    QList<GedcomNoteLink> notes;
    QList<GedcomMediaLink> media;
    int line = 0;
    // Into GedcomData::sources where the reader knew it, else -1 (beside the line, where a
    // citation has room for it).
    int sourceIndex = -1;

    // QUAY 0 → quality 0 / information 0 / evidence 0 (unreliable evidence or estimated data)
    // QUAY 1 → 1 / 0 / 0 (questionable reliability)
    // QUAY 2 → 2 / 2 / 0 (secondary evidence, recorded some time after the event)
    // QUAY 3 → 2 / 1 / 1 (direct and primary evidence)
    static GedcomCitationQuality qualityForQuay(int quay);
};

// An address with its structured parts and the contact lines beside it.
struct GedcomAddress
{
    QString text; // ADDR with its continuation lines
    QString line1, line2, line3, city, state, postalCode, country;
    QStringList phones, emails, faxes, webPages;

    bool isEmpty() const;
    // ADDR's own text, or the parts one per line when it has none.
    QString fullText() const;
};

// CHAN (or CREA) of a record.
struct GedcomChangeDate
{
    QString date; // as written, "7 SEP 2000"
    QString time; // as written, "8:35:36"
    QDateTime dateTime; // invalid when the date could not be read
    bool isEmpty() const { return date.isEmpty(); }
};

// A place, found by its full text: every event with the same PLAC text shares it.
struct GedcomPlace
{
    QString text; // the PLAC value as written
    QString place, county, state, country;
    std::optional<double> latitude; // degrees, south negative
    std::optional<double> longitude; // degrees, west negative
    QList<GedcomNoteLink> notes;
    QList<GedcomCitation> citations;
    int line = 0; // the first line that names it
    int useCount = 0;

    bool hasCoordinate() const { return latitude.has_value() && longitude.has_value(); }
};

// A typed relation to another person (ASSO).
struct GedcomAssociate
{
    QString personXref;
    QString role; // GEDCOM 7 role code (GODP, WITN, FRIEND, NGHBR, FATH, MOTH, CLERGY, OTHER …)
    QString relation; // the relation as written (5.5 RELA, GEDCOM 7 PHRASE)
    QList<GedcomNoteLink> notes;
    QList<GedcomCitation> citations;
    int line = 0;
};

// An event or a fact of a person, or an event of a family.
// What few events carry, kept apart so that the many plain ones stay small.
struct GedcomEventDetails : QSharedData
{
    QString descriptor; // the TYPE of a standard event ("civil", "religious")
    QString datePhrase; // GEDCOM 7 PHRASE of the date
    QString time; // GEDCOM 7 TIME of the date
    GedcomAddress address;
    QString agency, cause, religion;
    QString age, agePhrase; // the person's age at the event
    QString husbandAge, wifeAge; // family events
    // LDS ordinances.
    QString templeCode; // TEMP
    QString ldsStatus; // STAT, in upper case ("COMPLETED", "BIC" …)
    QString ldsStatusDate;
    // The family an event refers to (BIRT, CHR, ADOP, SLGC FAMC), and for ADOP who adopted.
    QString familyXref;
    QString adoptedBy; // HUSB, WIFE or BOTH
};

struct GedcomEvent
{
    GedcomConclusionKind kind = GedcomConclusionKind::PersonEvent;
    bool isPrivate = false;
    bool isLDS = false;
    bool dateUnreadable = false; // a date is given but it is no date the program can read
    int placeIndex = -1; // into GedcomData::places
    int line = 0;
    QString tag; // the GEDCOM tag it was read from
    QString typeIdentifier; // "_PersonEvent_Birth" …; the generic one for EVEN/FACT
    QString customTypeName; // the TYPE of an EVEN or FACT line: the name of its own type
    QString value; // the payload: the fact's value, an event's description ("Y" is left out)
    QString date; // as written (GEDCOM 5 calendar escapes written as in GEDCOM 7)
    QDate dateRead; // the date as the program reads it (invalid when none or unreadable)
    QString uid; // _UID or UID: most programs write one on every event, so not among the details
    QList<GedcomNoteLink> notes;
    QList<GedcomCitation> citations;
    QList<GedcomMediaLink> media;
    QList<GedcomAssociate> associates;

    bool isFact() const { return kind == GedcomConclusionKind::PersonFact; }
    // The text for the event's description: the value and the descriptor.
    QString description() const;
    const GedcomEventDetails &details() const;
    GedcomEventDetails &editDetails();

private:
    QSharedDataPointer<GedcomEventDetails> m_details;
};

// A name of a person with its parts.
struct GedcomName
{
    QString text; // NAME as written, "William Jefferson /Clinton/ Jr."
    QString given; // given names
    QString surname; // without the surname prefix
    QString surnamePrefix; // SPFX, "van", "de"
    QString prefix; // NPFX, "Dr."
    QString suffix; // NSFX, or the text after the surname
    QString nickname; // NICK (also given as an additional name of type 7)
    QString typeText; // TYPE as written (with its PHRASE)
    int additionalNameType = -1; // the model's type code 0–10; -1 for the primary name
    QList<GedcomNoteLink> notes;
    QList<GedcomCitation> citations;
    int line = 0;

    bool isEmpty() const;
    // The surname with its prefix: "van Dijk".
    QString fullSurname() const;
    // NAME TYPE text (or a tag such as _MARNM) to the model's additional-name code.
    static int additionalNameTypeForText(const QString &type);
};

struct GedcomReferenceNumber
{
    QString number;
    QString type;
};

// What every record can carry.
struct GedcomRecord
{
    QString xref; // cross-reference identifier without '@' ("#…" when generated)
    int line = 0;
    QString uid; // _UID or UID
    QString rin; // RIN, the sending program's record number
    QList<GedcomReferenceNumber> referenceNumbers; // REFN with TYPE
    QList<GedcomReferenceNumber> externalIds; // EXID with TYPE (GEDCOM 7)
    GedcomChangeDate changed; // CHAN
    GedcomChangeDate created; // CREA (GEDCOM 7)
    bool isPrivate = false; // RESN privacy/confidential, _PRIV
    bool isLocked = false; // RESN locked
    QList<GedcomNoteLink> notes;
    QList<GedcomCitation> citations;
    QList<GedcomMediaLink> media;

    QString referenceNumber() const
    {
        return referenceNumbers.isEmpty() ? QString() : referenceNumbers.first().number;
    }
};

// A link of a person to a family, seen from the person.
struct GedcomFamilyLink
{
    QString familyXref;
    int relationType = 0; // as a child: 0 birth, 1 adopted, 2 step, 3 foster
    int familyIndex =
        -1; // the family's place among the families where a stream's reader knows it; the repairs read it
    QString pedigree; // PEDI as written (with its PHRASE); empty when none
    QList<GedcomNoteLink> notes;
    bool repaired = false; // added because only the family named the link
    int line = 0;
};

// A child of a family, seen from the family.
struct GedcomChildLink
{
    QString personXref;
    int personIndex = -1; // into GedcomData::persons once the links are checked; -1 when unknown
    int relationType = 0; // 0 birth, 1 adopted, 2 step, 3 foster
    bool repaired = false; // added because only the person named the link
    int line = 0;
};

struct GedcomPerson : GedcomRecord
{
    GedcomName name; // the first NAME
    QList<GedcomName> additionalNames; // further NAME lines, nicknames, married names …
    int gender = 2; // 0 male, 1 female, 2 unknown
    QList<GedcomEvent> events;
    QList<GedcomEvent> facts;
    QList<GedcomFamilyLink> familiesAsChild; // FAMC, in file order
    QList<GedcomFamilyLink> familiesAsPartner; // FAMS, in file order
    QList<GedcomAssociate> associates;
    QString ancestralFileNumber; // AFN
    QString familySearchId; // _FSFTID, FSID, EXID of FamilySearch
};

struct GedcomFamily : GedcomRecord
{
    QString husbandXref; // the partner in the role "man"
    QString wifeXref; // the partner in the role "woman"
    int husbandIndex = -1, wifeIndex = -1; // into GedcomData::persons once the links are checked
    QList<GedcomChildLink> children; // in file order
    QList<GedcomEvent> events;
    QList<GedcomAssociate> associates;
};

struct GedcomSource : GedcomRecord
{
    QString title, author, publication, abbreviation, text;
    QString recordedEvents; // DATA EVEN: the kinds of events the source records
    QString date; // DATA EVEN DATE
    QString place; // DATA EVEN PLAC, as text
    QString agency; // DATA AGNC
    QString repositoryXref;
    QString callNumber; // REPO CALN
    QString callNumberMedium; // CALN MEDI
    bool isInline = false; // written inside a citation (GEDCOM 5.5)
};

struct GedcomRepository : GedcomRecord
{
    QString name;
    GedcomAddress address;
};

struct GedcomNote : GedcomRecord
{
    QString text;
    QString mimeType;
    QString language;
    bool isShared = false; // a GEDCOM 7 SNOTE record
};

enum class GedcomMediaKind { Picture, PDF, URL, Video, Audio, Other };

struct GedcomMediaFile
{
    QString originalText; // FILE as written
    QString path; // a path with '/' separators (escapes of GEDCOM 7 undone), or the URL
    QString format; // FORM as written ("jpeg", "image/jpeg")
    QString mediaType; // MEDI/TYPE as written ("photo", "VIDEO")
    QString title;
    QString date; // _DATE of some programs
    QString text; // _TEXT of some programs: a description (also given as a note of the medium)
    GedcomMediaKind kind = GedcomMediaKind::Other;
    bool isUrl() const { return kind == GedcomMediaKind::URL; }
};

struct GedcomMedia : GedcomRecord
{
    QList<GedcomMediaFile> files;
    QString title; // the object's title (or its first file's)
    bool isInline = false; // written inside a link (GEDCOM 5.5)
    bool hadEmbeddedData = false; // a BLOB (not taken)
    GedcomMediaKind kind() const { return files.isEmpty() ? GedcomMediaKind::Other : files.first().kind; }
};

struct GedcomSubmitter : GedcomRecord
{
    QString name;
    GedcomAddress address;
    QStringList languages;
};

struct GedcomHeader
{
    QString sourceSystem; // HEAD SOUR: the program that wrote the file
    QString sourceName, sourceVersion, sourceCorporation;
    GedcomAddress sourceCorporationAddress;
    QString sourceDataName, sourceDataDate, sourceDataCopyright;
    QString destination;
    QString date, time;
    QString fileName;
    QString copyright;
    QString gedcomVersion, gedcomForm;
    QString charset;
    QString language;
    QStringList placeForm; // HEAD PLAC FORM, split at commas
    QString note;
    QString submitterXref;
    QMap<QString, QString> schema; // GEDCOM 7 SCHMA TAG: extension tag → URI
};

struct GedcomCounts
{
    int persons = 0, families = 0;
    int events = 0; // person and family events, LDS ordinances included
    int facts = 0;
    int places = 0, sources = 0, citations = 0, repositories = 0;
    int notes = 0; // notes attached to something (each becomes a note of the model)
    int noteRecords = 0;
    int media = 0, mediaLinks = 0;
    int submitters = 0;
    int issues = 0;

    void add(const GedcomCounts &other);
};

// All of them are made of Qt's implicitly shared types and plain values, so lists may move them
// in memory as they grow.
Q_DECLARE_TYPEINFO(GedcomNoteLink, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GedcomMediaLink, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GedcomCitation, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GedcomAssociate, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GedcomEvent, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GedcomName, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GedcomReferenceNumber, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GedcomFamilyLink, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GedcomChildLink, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GedcomMediaFile, Q_RELOCATABLE_TYPE);

struct GedcomData
{
    GedcomHeader header;
    std::vector<GedcomPerson> persons;
    std::vector<GedcomFamily> families;
    std::vector<GedcomSource> sources;
    std::vector<GedcomRepository> repositories;
    std::vector<GedcomNote> notes;
    std::vector<GedcomMedia> media;
    std::vector<GedcomSubmitter> submitters;
    std::vector<GedcomPlace> places;
    GedcomIssueList issues; // the reader's and the interpreter's, by line
    // Read record by record: what the persons handed out last to the receiver add to the counts,
    // counted where they were read.
    GedcomCounts handedOutPersonCounts;

    const GedcomPerson *person(const QString &xref) const;
    const GedcomFamily *family(const QString &xref) const;
    const GedcomSource *source(const QString &xref) const;
    const GedcomRepository *repository(const QString &xref) const;
    const GedcomNote *note(const QString &xref) const;
    const GedcomMedia *medium(const QString &xref) const;
    const GedcomPlace *place(int index) const;

    GedcomCounts counts() const;
    // What one person adds to the counts (the person included).
    static void countPerson(GedcomCounts &counts, const GedcomPerson &person);
    bool isEmpty() const; // no person, family, source, note or medium

    // Filled by the interpreter: identifier → index in the vectors above.
    QHash<QString, int> personIndex, familyIndex, sourceIndex, repositoryIndex, noteIndex, mediaIndex;
};
