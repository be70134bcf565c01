/*
 * Supplies the fixed values of temple ordinances: temple codes with their names, and the status
 * keys that each ordinance type allows. Events store bare indexes into these lists, so the order
 * of entries is part of the stored data. A temple index leads through ldsTempleCodes to a code and
 * from there to a name; a status index leads through statusKeysForLDSEvent to a key and from there
 * to a localized text.
 */
#include "KinweaveCore/Model/Entities/Event.h"

#include "platform/Localization.h"

#include <QHash>

namespace {
constexpr char ldsTable[] = "CoreLDSEvents";

// Both members point to string literals, so an entry owns nothing. The position in the table is
// what events store: SLAKE is 0, SGEOR 1, LOGAN 2.
struct Temple
{
    const char *code;
    const char *name;
};

// The temple codes of exchanged files, in the order the menus list them; an event stores the
// index, so codes are only ever added at the end.
const Temple temples[] = {{"SLAKE", "Salt Lake City, Utah"}, {"SGEOR", "St. George, Utah"},
    {"LOGAN", "Logan, Utah"}, {"MANTI", "Manti, Utah"}, {"HAWAI", "Laie, Hawaii"},
    {"CARDS", "Cardston, Alberta"}, {"ARIZO", "Mesa, Arizona"}, {"IFALL", "Idaho Falls, Idaho"},
    {"SWISS", "Bern, Switzerland"}, {"LANGE", "Los Angeles, California"}, {"NZEAL", "Hamilton, New Zealand"},
    {"LONDO", "London, England"}, {"OAKLA", "Oakland, California"}, {"OGDEN", "Ogden, Utah"},
    {"PROVO", "Provo, Utah"}, {"WASHI", "Washington, D.C."}, {"SPAUL", "Sao Paulo, Brazil"},
    {"TOKYO", "Tokyo, Japan"}, {"SEATT", "Seattle, Washington"}, {"JRIVE", "Jordan River, Utah"},
    {"ATLAN", "Atlanta, Georgia"}, {"APIA", "Apia, Samoa"}, {"NUKUA", "Nuku'alofa, Tonga"},
    {"SANTI", "Santiago, Chile"}, {"PAPEE", "Papeete, Tahiti"}, {"MEXIC", "Mexico City, Mexico"},
    {"SYDNE", "Sydney, Australia"}, {"MANIL", "Manila, Philippines"}, {"JOHAN", "Johannesburg, South Africa"},
    {"SEOUL", "Seoul, Korea"}, {"TAIPE", "Taipei, Taiwan"}, {"GUATE", "Guatemala City, Guatemala"},
    {"FREIB", "Freiberg, Germany"}, {"STOCK", "Stockholm, Sweden"}, {"CHICA", "Chicago, Illinois"},
    {"DALLA", "Dallas, Texas"}, {"FRANK", "Frankfurt, Germany"}, {"LIMA", "Lima, Peru"},
    {"BAIRE", "Buenos Aires, Argentina"}, {"BOISE", "Boise, Idaho"}, {"DENVE", "Denver, Colorado"},
    {"LVEGA", "Las Vegas, Nevada"}, {"TORON", "Toronto, Ontario"}, {"SDIEG", "San Diego, California"},
    {"ORLAN", "Orlando, Florida"}, {"BOUNT", "Bountiful, Utah"}, {"HKONG", "Hong Kong"},
    {"MTIMP", "Mount Timpanogos, Utah"}, {"STLOU", "St. Louis, Missouri"}, {"VERNA", "Vernal, Utah"}};

// Built on the first call and only read afterwards; C++ guarantees that a function-local static is
// initialized once, even when several threads arrive together.
const QHash<QString, QString> &templeNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> map;
        // Codes must be unique: a repeated one would keep only its last name in this hash, yet
        // appear twice in ldsTempleCodes.
        for (const Temple &temple : temples)
            map.insert(QString::fromLatin1(temple.code), QString::fromUtf8(temple.name));
        return map;
    }();
    return names;
}
} // namespace

// Keeps the table's order, so a position in this list equals the stored index: 3 is MANTI. Check
// the range before using an index, since -1 stands for no temple.
const QStringList &Event::ldsTempleCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        for (const Temple &temple : temples)
            list.append(QString::fromLatin1(temple.code));
        return list;
    }();
    return codes;
}

// An unknown code gives an empty string, the default of value(). Names come straight from the
// table and are not localized.
QString Event::ldsTempleNameForTempleCode(const QString &code)
{
    return templeNames().value(code);
}

// The same status has different indexes by type: SUBMITTED is 6 for a baptism, 7 for an endowment
// and 5 for a sealing to parents. A stored status can therefore be read only together with the
// event's type, and a key inserted in the middle of a list would shift the meaning of the indexes
// after it.
QStringList Event::statusKeysForLDSEvent(const QString &eventTypeIdentifier)
{
    // "NONE" first, so the stored default 0 means that no status was recorded.
    static const QHash<QString, QStringList> keys = {
        {QStringLiteral("_PersonEvent_LDSBaptism"),
            {QStringLiteral("NONE"), QStringLiteral("CHILD"), QStringLiteral("COMPLETED"),
                QStringLiteral("EXCLUDED"), QStringLiteral("PRE-1970"), QStringLiteral("STILLBORN"),
                QStringLiteral("SUBMITTED"), QStringLiteral("UNCLEARED")}},
        {QStringLiteral("_PersonEvent_LDSConfirmation"),
            {QStringLiteral("NONE"), QStringLiteral("CHILD"), QStringLiteral("COMPLETED"),
                QStringLiteral("EXCLUDED"), QStringLiteral("PRE-1970"), QStringLiteral("STILLBORN"),
                QStringLiteral("SUBMITTED"), QStringLiteral("UNCLEARED")}},
        {QStringLiteral("_PersonEvent_LDSInitiatory"),
            {QStringLiteral("NONE"), QStringLiteral("CHILD"), QStringLiteral("COMPLETED"),
                QStringLiteral("EXCLUDED"), QStringLiteral("PRE-1970"), QStringLiteral("STILLBORN"),
                QStringLiteral("SUBMITTED"), QStringLiteral("UNCLEARED")}},
        {QStringLiteral("_PersonEvent_LDSEndowment"),
            {QStringLiteral("NONE"), QStringLiteral("CHILD"), QStringLiteral("COMPLETED"),
                QStringLiteral("EXCLUDED"), QStringLiteral("INFANT"), QStringLiteral("PRE-1970"),
                QStringLiteral("STILLBORN"), QStringLiteral("SUBMITTED"), QStringLiteral("UNCLEARED")}},
        {QStringLiteral("_PersonEvent_LDSSealingToParents"),
            {QStringLiteral("NONE"), QStringLiteral("BIC"), QStringLiteral("EXCLUDED"),
                QStringLiteral("PRE-1970"), QStringLiteral("STILLBORN"), QStringLiteral("SUBMITTED"),
                QStringLiteral("UNCLEARED")}},
        {QStringLiteral("_FamilyEvent_LDSSealingToSpouse"),
            {QStringLiteral("NONE"), QStringLiteral("CANCELED"), QStringLiteral("COMPLETED"),
                QStringLiteral("EXCLUDED"), QStringLiteral("DNS"), QStringLiteral("DNS/CAN"),
                QStringLiteral("PRE-1970"), QStringLiteral("SUBMITTED"), QStringLiteral("UNCLEARED")}},
    };
    // An identifier that is not in the table gives an empty list, in which even the default index
    // 0 is out of range.
    return keys.value(eventTypeIdentifier);
}

QString Event::statusStringForLDSStatusKey(const QString &key)
{
    // Without this test an empty key would look up the bare prefix.
    if (key.isEmpty())
        return QString();
    // The key CHILD is looked up as "_LDSStatus_CHILD".
    return L(QLatin1String(ldsTable), QStringLiteral("_LDSStatus_") + key);
}
