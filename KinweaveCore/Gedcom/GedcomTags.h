#pragma once

#include "KinweaveCore/Gedcom/GedcomNode.h"

#include <QString>
#include <QStringView>

#include <span>

// What the program knows of GEDCOM's tags, in one table that the reader, the interpreter and the
// importer read, and that writing GEDCOM and merging read too: every tag it names, which of them
// are standard, the vendor tags and the tags that stand for one another, and the values of the
// enumerated lines (ROLE, PEDI, SEX, RESN) with what they are in the model. Which tags are events
// and facts, and the conclusion types they map to, is the table of GedcomEventTypes, which names
// its tags from here.

// One tag as written in a file, with the key lines are compared by (GedcomNode::tagKey). A tag
// converts to its key, so that `node.tagKey == GedcomTags::BIRT` reads as the tag while a misspelt
// tag does not compile.
class GedcomTag
{
public:
    template<size_t N>
    constexpr GedcomTag(const char16_t (&name)[N])
        : m_name(name, qsizetype(N - 1))
        , m_key(gedcomTagKey(m_name))
    {
    }

    constexpr operator quint64() const { return m_key; }
    constexpr quint64 key() const { return m_key; }
    constexpr QStringView name() const { return m_name; }
    QString toString() const { return m_name.toString(); }

private:
    QStringView m_name;
    quint64 m_key;
};

// clang-format off
// The tags of GEDCOM 5.5, 5.5.1 and 7.0.
#define KW_GEDCOM_STANDARD_TAGS(X)                                                                       \
    X(ABBR) X(ADDR) X(ADOP) X(ADR1) X(ADR2) X(ADR3) X(AFN) X(AGE) X(AGNC) X(ALIA) X(ANCE) X(ANCI) X(ANUL) \
    X(ASSO) X(AUTH) X(BAPL) X(BAPM) X(BARM) X(BASM) X(BIRT) X(BLES) X(BLOB) X(BURI) X(CALN) X(CAST)      \
    X(CAUS) X(CENS) X(CHAN) X(CHAR) X(CHIL) X(CHR) X(CHRA) X(CITY) X(CONC) X(CONF) X(CONL) X(CONT)       \
    X(COPR) X(CORP) X(CREA) X(CREM) X(CROP) X(CTRY) X(DATA) X(DATE) X(DEAT) X(DESC) X(DESI) X(DEST)      \
    X(DIV) X(DIVF) X(DSCR) X(EDUC) X(EMAIL) X(EMIG) X(ENDL) X(ENGA) X(EVEN) X(EXID) X(FACT) X(FAM)       \
    X(FAMC) X(FAMF) X(FAMS) X(FAX) X(FCOM) X(FILE) X(FONE) X(FORM) X(GEDC) X(GIVN) X(GRAD) X(HEAD)       \
    X(HEIGHT) X(HUSB) X(IDNO) X(IMMI) X(INDI) X(INIL) X(LANG) X(LATI) X(LEFT) X(LONG) X(MAP) X(MARB)     \
    X(MARC) X(MARL) X(MARR) X(MARS) X(MEDI) X(MIME) X(NAME) X(NATI) X(NATU) X(NCHI) X(NICK) X(NMR) X(NO) \
    X(NOTE) X(NPFX) X(NSFX) X(OBJE) X(OCCU) X(ORDI) X(ORDN) X(PAGE) X(PEDI) X(PHON) X(PHRASE) X(PLAC)    \
    X(POST) X(PROB) X(PROP) X(PUBL) X(QUAY) X(REFN) X(RELA) X(RELI) X(REPO) X(RESI) X(RESN) X(RETI)      \
    X(RFN) X(RIN) X(ROLE) X(ROMN) X(SCHMA) X(SDATE) X(SEX) X(SLGC) X(SLGS) X(SNOTE) X(SOUR) X(SPFX)      \
    X(SSN) X(STAE) X(STAT) X(SUBM) X(SUBN) X(SURN) X(TAG) X(TEMP) X(TEXT) X(TIME) X(TITL) X(TOP) X(TRAN) \
    X(TRLR) X(TYPE) X(UID) X(VERS) X(WIDTH) X(WIFE) X(WILL) X(WWW)

// Tags some programs write without the underscore of a vendor tag: read like vendor tags, though
// reported as unknown when not taken.
#define KW_GEDCOM_NONSTANDARD_TAGS(X) X(COMM) X(FSID)

// Vendor tags, named here without their underscore: GedcomTags::Vendor::UID is "_UID".
#define KW_GEDCOM_VENDOR_TAGS(X)                                                                         \
    X(AKA) X(DATE) X(DESC) X(EMAIL) X(FREL) X(FSFTID) X(FSID) X(LINK) X(MARNM) X(MILT) X(MREL) X(PHOTO) X(PRIM)  \
    X(PRIV) X(SOUR) X(TEXT) X(UID) X(URL) X(WEB)
// clang-format on

namespace GedcomTags {

#define KW_GEDCOM_TAG(name) inline constexpr GedcomTag name {u"" #name};
KW_GEDCOM_STANDARD_TAGS(KW_GEDCOM_TAG)
KW_GEDCOM_NONSTANDARD_TAGS(KW_GEDCOM_TAG)
#undef KW_GEDCOM_TAG

namespace Vendor {
#define KW_GEDCOM_TAG(name) inline constexpr GedcomTag name {u"_" #name};
KW_GEDCOM_VENDOR_TAGS(KW_GEDCOM_TAG)
#undef KW_GEDCOM_TAG
} // namespace Vendor

// A tag of GEDCOM itself: a line with one that is not taken is reported as a tag not taken,
// with any other as an unknown tag.
bool isStandard(quint64 tagKey);
// The name of a tag the program names (GEDCOM's, the vendor tags it knows), as static text that a
// string may show without a copy or a count of its own; an empty view for any other tag.
QStringView knownName(quint64 tagKey);
// A tag a program made up for itself ("_UID").
inline bool isVendor(QStringView tag)
{
    return tag.startsWith(u'_');
}

// The GEDCOM 7 pointer to nothing: "@VOID@".
inline constexpr char16_t voidPointer[] = u"VOID";

// --- Tags that stand for one another ------------------------------------------------------------

// A note written in place or pointing to a note record (NOTE), or to a shared note (SNOTE).
constexpr bool isNote(quint64 tag)
{
    return tag == NOTE || tag == SNOTE;
}
// A record's unique identifier.
constexpr bool isUniqueId(quint64 tag)
{
    return tag == UID || tag == Vendor::UID;
}
constexpr bool isEmail(quint64 tag)
{
    return tag == EMAIL || tag == Vendor::EMAIL;
}
constexpr bool isWebPage(quint64 tag)
{
    return tag == WWW || tag == Vendor::WEB || tag == Vendor::URL;
}
// A person's identifier in the FamilySearch tree.
constexpr bool isFamilySearchId(quint64 tag)
{
    return tag == Vendor::FSFTID || tag == FSID || tag == Vendor::FSID;
}
// How a child belongs to a family: PEDI, or the father's and mother's relation of some programs.
constexpr bool isChildRelation(quint64 tag)
{
    return tag == PEDI || tag == Vendor::FREL || tag == Vendor::MREL;
}
// Another form of a name: phonetic, romanised, translated, also known as, married.
constexpr bool isNameVariant(quint64 tag)
{
    return tag == FONE || tag == ROMN || tag == TRAN || tag == Vendor::AKA || tag == Vendor::MARNM;
}
// Lines of long text, which some programs break with a bare line break instead of CONT: the
// reader joins such a broken-off line to them.
constexpr bool holdsLongText(quint64 tag)
{
    return tag == NOTE || tag == TEXT || tag == SNOTE || tag == PUBL || tag == AUTH || tag == TITL
        || tag == COMM || tag == Vendor::TEXT;
}

// --- Values of enumerated lines -----------------------------------------------------------------

// A role of an associate (ASSO ROLE of GEDCOM 7) and the AssociateRelation type it is in the model.
struct GedcomRole
{
    const char *code; // as GEDCOM 7 writes it
    int associateType; // 0: a relation the model has no type for
    const char *const *relations; // 5.5 RELA texts (lower case) that mean the role, null-terminated
    const char *const *otherCodes; // upper-case spellings also read as the role, null-terminated
};
std::span<const GedcomRole> roles();
// The role a 5.5 RELA text names ("Godfather" → GODP); OTHER for a text the table does not know,
// empty for an empty text.
QString roleForRelation(const QString &relation);
// The AssociateRelation type of a role, or of the relation text when there is no role; 0 when
// the table does not know it.
int associateTypeForRole(const QString &role, const QString &relation);

// PEDI, _FREL and _MREL values as the ChildRelation type of the model: 0 birth, 1 adopted, 2 step,
// 3 foster; -1 when the text is not understood.
int childRelationTypeForPedigree(QStringView text);

// SEX as the gender of the model: 0 male, 1 female, 2 unknown; -1 when the value is not understood.
int genderForSex(QStringView value);

// RESN: whether the values (comma-separated) make the data private or locked; false when a value
// is not understood.
bool readRestriction(QStringView value, bool &isPrivate, bool &isLocked);

// ADOP under an adoption's FAMC: which parents adopted (HUSB, WIFE, or both).
inline constexpr char16_t adoptedByBoth[] = u"BOTH";

} // namespace GedcomTags
