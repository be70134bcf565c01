/*
 * Turns GEDCOM tags and the values of enumerated lines into names, role codes and the small
 * integers the model uses. The tag lookups are expanded from the macro lists of the header, so a
 * tag added there appears here by itself; one role table feeds both the step from relation text to
 * role code and the step from code to type. The lookup containers are function-local statics,
 * filled on first use and then just read. Text matching ignores case and surrounding blanks.
 */
#include "KinweaveCore/Gedcom/GedcomTags.h"

#include <algorithm>
#include <iterator>

#include <QHash>
#include <QSet>
#include <QStringList>

namespace GedcomTags {

namespace {

const QSet<quint64> &standardTagKeys()
{
    static const QSet<quint64> keys = {
#define KW_GEDCOM_TAG(name) name.key(),
        KW_GEDCOM_STANDARD_TAGS(KW_GEDCOM_TAG)
#undef KW_GEDCOM_TAG
    };
    return keys;
}

bool equalsIgnoringCase(QStringView a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

const char *const godparent[] = {"godfather", "godmother", "godparent", "sponsor", nullptr};
const char *const godparentCodes[] = {"GODPARENT", nullptr};
const char *const witness[] = {"witness", nullptr};
const char *const witnessCodes[] = {"WITNESS", nullptr};
const char *const friendOf[] = {"friend", nullptr};
const char *const neighbour[] = {"neighbor", "neighbour", nullptr};
const char *const neighbourCodes[] = {"NEIGHBOR", nullptr};
const char *const clergy[] = {"clergy", "priest", "pastor", "minister", nullptr};
const char *const officiator[] = {"officiator", "officiant", nullptr};
const char *const father[] = {"father", nullptr};
const char *const mother[] = {"mother", nullptr};
const char *const parent[] = {"parent", nullptr};
const char *const husband[] = {"husband", nullptr};
const char *const wife[] = {"wife", nullptr};
const char *const spouse[] = {"spouse", nullptr};
const char *const child[] = {"child", nullptr};
// Shared empty list: the loops over words and codes dereference the pointer at once, so an entry
// without texts needs this list and not a null pointer.
const char *const none[] = {nullptr};

// In the order RELA texts are matched.
const GedcomRole kRoles[] = {
    {"GODP", 1, godparent, godparentCodes},
    {"WITN", 2, witness, witnessCodes},
    {"FRIEND", 3, friendOf, none},
    {"NGHBR", 4, neighbour, neighbourCodes},
    {"FATH", 6, father, none},
    {"MOTH", 7, mother, none},
    {"PARENT", 8, parent, none},
    {"HUSB", 9, husband, none},
    {"WIFE", 10, wife, none},
    {"SPOU", 11, spouse, none},
    {"CHIL", 12, child, none},
    {"CLERGY", 5, clergy, none},
    {"OFFICIATOR", 5, officiator, none},
    {"MULTIPLE", 13, none, none},
    {"OTHER", 0, none, none},
};

constexpr char kOtherRole[] = "OTHER";

} // namespace

bool isStandard(quint64 tagKey)
{
    return standardTagKeys().contains(tagKey);
}

QStringView knownName(quint64 tagKey)
{
    static const QHash<quint64, QStringView> names = [] {
        QHash<quint64, QStringView> made;
// The macro is defined twice because the vendor constants sit in a nested namespace: UID and
// Vendor::UID give separate entries, named "UID" and "_UID".
#define KW_GEDCOM_TAG(tag) made.insert(tag.key(), tag.name());
        KW_GEDCOM_STANDARD_TAGS(KW_GEDCOM_TAG)
        KW_GEDCOM_NONSTANDARD_TAGS(KW_GEDCOM_TAG)
#undef KW_GEDCOM_TAG
#define KW_GEDCOM_TAG(tag) made.insert(Vendor::tag.key(), Vendor::tag.name());
        KW_GEDCOM_VENDOR_TAGS(KW_GEDCOM_TAG)
#undef KW_GEDCOM_TAG
        return made;
    }();
    return names.value(tagKey);
}

std::span<const GedcomRole> roles()
{
    return kRoles;
}

// Compares whole texts, not prefixes: " Godmother " becomes "godmother" and gives GODP, while
// "godmother of the bride" matches no word and ends as OTHER. MULTIPLE has an empty word list, so
// no relation text can yield it.
QString roleForRelation(const QString &relation)
{
    const QString text = relation.trimmed().toLower();
    if (text.isEmpty())
        return QString();
    for (const GedcomRole &role : kRoles) {
        for (const char *const *word = role.relations; *word; ++word) {
            if (text == QLatin1String(*word))
                return QString::fromLatin1(role.code);
        }
    }
    return QString::fromLatin1(kOtherRole);
}

// A role that is not empty wins, and the relation is then ignored even if the role is unknown.
// Either one is looked up among the codes, not among the relation words: "Witness" becomes
// WITNESS, one of the other codes, and gives 2.
int associateTypeForRole(const QString &role, const QString &relation)
{
    // Looked up for every associate: hashed once.
    static const QHash<QString, int> types = [] {
        QHash<QString, int> byCode;
        for (const GedcomRole &entry : kRoles) {
            // OTHER carries type 0, the value a failed lookup returns as well, so it needs no
            // entry.
            if (entry.associateType == 0)
                continue;
            byCode.insert(QString::fromLatin1(entry.code), entry.associateType);
            for (const char *const *code = entry.otherCodes; *code; ++code)
                byCode.insert(QString::fromLatin1(*code), entry.associateType);
        }
        return byCode;
    }();
    const QString key = (role.isEmpty() ? relation : role).trimmed().toUpper();
    return types.value(key, 0);
}

// An empty value counts as birth, and so do status words such as "challenged" or "proven".
// Prefixes accept longer forms: "adopted" and "adoption" both give 1, "stepchild" gives 2.
int childRelationTypeForPedigree(QStringView text)
{
    const QString t = text.trimmed().toString().toLower();
    if (t.isEmpty() || t == u"birth" || t == u"natural" || t == u"biological" || t == u"bio"
        || t == u"sealing" || t == u"legitimate" || t == u"unknown" || t == u"private" || t == u"other"
        || t == u"challenged" || t == u"proven" || t == u"disproven")
        return 0;
    if (t.startsWith(u"adopt"))
        return 1;
    if (t.startsWith(u"step"))
        return 2;
    if (t.startsWith(u"foster") || t == u"guardian")
        return 3;
    return -1;
}

int genderForSex(QStringView value)
{
    // Nearly every value is one letter, told at once.
    if (value.size() == 1) {
        // Setting bit 0x20 folds an ASCII capital to its small letter: 'M' is 0x4D and becomes
        // 0x6D, 'm'. A character that matches nothing goes on to the general path, where a lone
        // blank is trimmed to empty and gives 2.
        switch (value.front().unicode() | 0x20) {
        case u'm':
            return 0;
        case u'f':
            return 1;
        case u'u':
        case u'x':
        case u'n':
            return 2;
        default:
            break;
        }
    }
    // Short ASCII values, nearly all of them, are put in upper case without a string of their own.
    const QStringView trimmed = value.trimmed();
    // Eight units are enough for the longest word compared below, UNKNOWN with seven. Buffer and
    // string are declared outside the branches because v merely views one of them and is read
    // afterwards.
    char16_t buffer[8];
    QString upper;
    QStringView v;
    if (trimmed.size() <= qsizetype(std::size(buffer))
        && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        for (qsizetype i = 0; i < trimmed.size(); ++i) {
            const char16_t c = trimmed[i].unicode();
            buffer[i] = c >= 'a' && c <= 'z' ? char16_t(c - 'a' + 'A') : c;
        }
        v = QStringView(buffer, trimmed.size());
    } else {
        upper = trimmed.toString().toUpper();
        v = upper;
    }
    if (v == u"M" || v == u"MALE")
        return 0;
    if (v == u"F" || v == u"FEMALE")
        return 1;
    if (v.isEmpty() || v == u"U" || v == u"X" || v == u"N" || v == u"UNKNOWN")
        return 2;
    return -1;
}

// The flags are set but never cleared, so the caller must initialise them. Known values take
// effect even beside one that is not understood: "locked, foo" sets isLocked and returns false.
// Empty parts are skipped, so "locked,,privacy" is understood.
bool readRestriction(QStringView text, bool &isPrivate, bool &isLocked)
{
    const QString value = text.toString();
    const QStringList values = value.split(u',', Qt::SkipEmptyParts);
    bool understood = !values.isEmpty();
    for (const QString &part : values) {
        const QString v = part.trimmed();
        if (equalsIgnoringCase(v, "privacy") || equalsIgnoringCase(v, "confidential"))
            isPrivate = true;
        else if (equalsIgnoringCase(v, "locked"))
            isLocked = true;
        else
            understood = false;
    }
    return understood;
}

} // namespace GedcomTags
