/*
 * Builds the full form of a person's additional name from its five parts and turns its type number
 * into localised text. Both are computed from the attributes on each call, and registerDerivedKeys
 * offers them by key together with the attributes they depend on. Emptiness is read off the full
 * name, so the two cannot disagree.
 */
#include "KinweaveCore/Model/Entities/AdditionalName.h"

#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

#include <QStringList>

KW_MANAGED_OBJECT_CLASS(AdditionalName)

namespace {
// The title keys of the types, by value.
const char *const typeKeys[] = {"_AdditionalName_Type_MaidenName", "_AdditionalName_Type_ArtistsName",
    "_AdditionalName_Type_Other", "_AdditionalName_Type_MarriedName",
    "_AdditionalName_Type_DoubleBarrelledName", "_AdditionalName_Type_FamilyName",
    "_AdditionalName_Type_NameVariation", "_AdditionalName_Type_Nickname",
    "_AdditionalName_Type_AdoptiveName", "_AdditionalName_Type_FormalName",
    "_AdditionalName_Type_ReligiousName"};
// Taken from the table, so a key added at its end reaches both allTypes and typeStringForType. An
// entry's position is its type number, so existing entries must keep their places.
constexpr int typeCount = int(sizeof(typeKeys) / sizeof(typeKeys[0]));

const AdditionalName *an(const ManagedObject *o)
{
    return static_cast<const AdditionalName *>(o);
}
} // namespace

Person *AdditionalName::person() const
{
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("person")));
}

void AdditionalName::setPerson(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("person"), value);
}

QString AdditionalName::fullAdditionalName() const
{
    QStringList parts;
    // Trimming before joining avoids double blanks: "Dr. ", "Ann", "", " Lee" and "" give "Dr. Ann
    // Lee".
    for (const QString &part : {namePrefix(), firstName(), nameMiddle(), lastName(), nameSuffix()}) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts.join(QLatin1Char(' '));
}

bool AdditionalName::isEmpty() const
{
    return fullAdditionalName().isEmpty();
}

QList<int> AdditionalName::allTypes()
{
    QList<int> types;
    for (int type = 0; type < typeCount; ++type)
        types.append(type);
    return types;
}

QString AdditionalName::typeStringForType(int type)
{
    // Guards the array access: with eleven entries, -1 and 11 both give an empty string.
    if (type < 0 || type >= typeCount)
        return QString();
    return L("CoreAdditionalNames", typeKeys[type]);
}

void AdditionalName::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    // Both name keys share this list, because isEmpty is computed from the full name.
    const QStringList parts = {QStringLiteral("namePrefix"), QStringLiteral("firstName"),
        QStringLiteral("nameMiddle"), QStringLiteral("lastName"), QStringLiteral("nameSuffix")};
    using M = ManagedObjectModel;
    M::registerDerivedKey(
        e, QStringLiteral("fullAdditionalName"),
        [](const ManagedObject *o) { return QVariant(an(o)->fullAdditionalName()); }, parts);
    M::registerDerivedKey(
        e, QStringLiteral("isEmpty"), [](const ManagedObject *o) { return QVariant(an(o)->isEmpty()); },
        parts);
    M::registerDerivedKey(e, QStringLiteral("typeString"),
        [](const ManagedObject *o) { return QVariant(an(o)->typeString()); }, {QStringLiteral("type")});
}
