/*
 * Keeps the table of standard event and fact types and matches a database's type rows to it by
 * identifier. Filling or updating a database copies the tag and sorting order from the table into
 * the rows. The English name and the LDS flag are not copied but looked up in the table whenever
 * they are asked for. The table and its identifier index are built once, on first use, and only
 * read afterwards.
 */
#include "KinweaveCore/Model/Entities/ConclusionType.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QSet>

KW_MANAGED_OBJECT_ABSTRACT_CLASS(ConclusionType)

void ConclusionType::setShowAsPlaceholder(bool value)
{
    // Leaving early on an equal value means the notification is posted for real changes only.
    if (value == showAsPlaceholder())
        return;
    setAttributeValue(KW_ATTRIBUTE_INDEX("showAsPlaceholder"), value);
    // Posted after the attribute is set, so an observer that reads showAsPlaceholder() gets the
    // new value.
    NotificationCenter::defaultCenter()->post(
        QLatin1String(ModelKeys::ConclusionTypePlaceholderFlagDidChangeNotificationName),
        static_cast<const KeyValueCoding *>(this));
}

QList<ManagedObject *> ConclusionType::associatedObjects() const
{
    // The result is a new list of pointers: changing the list does not change the relationship.
    const auto &items = toMany(KW_RELATIONSHIP_INDEX("events"));
    return QList<ManagedObject *>(items.begin(), items.end());
}

// A user-created type skips the table, so it keeps the user's name even if its identifier equals a
// standard one. A type not found in the table shows its typeName, or its identifier when the name
// is empty.
QString ConclusionType::localizedTypeNameStringForDisplay() const
{
    const QString key = identifier();
    const StandardType *standard = isUserCreated() ? nullptr : standardTypeForIdentifier(key);
    if (!standard) {
        const QString name = typeName();
        return name.isEmpty() ? key : name;
    }
    // One look-up: every event's description asks, on several threads at once while an import
    // fills its caches. A missing text answers its key.
    const QString text = L(QStringLiteral("CoreEventStrings"), key);
    // Getting the key back means there is no translation, so "_PersonEvent_Birth" without a text
    // shows as "Birth" from the table.
    return text != key ? text : QString::fromUtf8(standard->englishName);
}

bool ConclusionType::isLDSEvent() const
{
    // An identifier that is not in the table counts as not LDS. Unlike the display name, this does
    // not look at isUserCreated.
    const StandardType *standard = standardTypeForIdentifier(identifier());
    return standard && standard->isLDS;
}

const QList<ConclusionType::StandardType> &ConclusionType::standardTypes()
{
    // Identifiers must be unique over the whole table, because the index uses them alone as keys.
    // Tags may repeat: RESI, CENS and EVEN each stand for a person event and a family event, and
    // NCHI for a family event and a person fact, so a tag needs its entity name to be clear. The
    // sorting numbers start again for each entity and do not follow the row order: the general
    // person event has 500 but stands after Death with 900.
    static const QList<StandardType> types = {
        {"ConclusionPersonEventType", "_PersonEvent_Birth", "BIRT", "Birth", 10, false},
        {"ConclusionPersonEventType", "_PersonEvent_Christening", "CHR", "Christening", 20, false},
        {"ConclusionPersonEventType", "_PersonEvent_Baptism", "BAPM", "Baptism", 21, false},
        {"ConclusionPersonEventType", "_PersonEvent_Blessing", "BLES", "Blessing", 22, false},
        {"ConclusionPersonEventType", "_PersonEvent_Adoption", "ADOP", "Adoption", 30, false},
        {"ConclusionPersonEventType", "_PersonEvent_BarMitzvah", "BARM", "Bar Mitzvah", 40, false},
        {"ConclusionPersonEventType", "_PersonEvent_BasMitzvah", "BASM", "Bat Mitzvah", 41, false},
        {"ConclusionPersonEventType", "_PersonEvent_FirstCommunion", "FCOM", "First Communion", 42, false},
        {"ConclusionPersonEventType", "_PersonEvent_Confirmation", "CONF", "Confirmation", 43, false},
        {"ConclusionPersonEventType", "_PersonEvent_AdultChristening", "CHRA", "Adult Christening", 44,
            false},
        {"ConclusionPersonEventType", "_PersonEvent_Graduation", "GRAD", "Graduation", 50, false},
        {"ConclusionPersonEventType", "_PersonEvent_MilitaryService", "_MILT", "Military Service", 55, false},
        {"ConclusionPersonEventType", "_PersonEvent_Ordination", "ORDN", "Ordination", 60, false},
        {"ConclusionPersonEventType", "_PersonEvent_Emigration", "EMIG", "Emigration", 70, false},
        {"ConclusionPersonEventType", "_PersonEvent_Immigration", "IMMI", "Immigration", 71, false},
        {"ConclusionPersonEventType", "_PersonEvent_Naturalization", "NATU", "Naturalization", 72, false},
        {"ConclusionPersonEventType", "_PersonEvent_Residence", "RESI", "Residence", 80, false},
        {"ConclusionPersonEventType", "_PersonEvent_Census", "CENS", "Census", 81, false},
        {"ConclusionPersonEventType", "_PersonEvent_Retirement", "RETI", "Retirement", 90, false},
        {"ConclusionPersonEventType", "_PersonEvent_Will", "WILL", "Will", 890, false},
        {"ConclusionPersonEventType", "_PersonEvent_Death", "DEAT", "Death", 900, false},
        {"ConclusionPersonEventType", "_PersonEvent_Burial", "BURI", "Burial", 910, false},
        {"ConclusionPersonEventType", "_PersonEvent_Cremation", "CREM", "Cremation", 911, false},
        {"ConclusionPersonEventType", "_PersonEvent_Probate", "PROB", "Probate", 920, false},
        {"ConclusionPersonEventType", "_PersonEvent_Event", "EVEN", "Event", 500, false},
        {"ConclusionPersonEventType", "_PersonEvent_LDSBaptism", "BAPL", "LDS Baptism", 100, true},
        {"ConclusionPersonEventType", "_PersonEvent_LDSConfirmation", "CONL", "LDS Confirmation", 101, true},
        {"ConclusionPersonEventType", "_PersonEvent_LDSInitiatory", "INIL", "LDS Initiatory", 102, true},
        {"ConclusionPersonEventType", "_PersonEvent_LDSEndowment", "ENDL", "LDS Endowment", 103, true},
        {"ConclusionPersonEventType", "_PersonEvent_LDSSealingToParents", "SLGC", "LDS Sealing to Parents",
            104, true},
        {"ConclusionFamilyEventType", "_FamilyEvent_Engagement", "ENGA", "Engagement", 10, false},
        {"ConclusionFamilyEventType", "_FamilyEvent_MarriageBanns", "MARB", "Marriage Banns", 20, false},
        {"ConclusionFamilyEventType", "_FamilyEvent_MarriageContract", "MARC", "Marriage Contract", 21,
            false},
        {"ConclusionFamilyEventType", "_FamilyEvent_MarriageLicense", "MARL", "Marriage License", 22, false},
        {"ConclusionFamilyEventType", "_FamilyEvent_MarriageSettlement", "MARS", "Marriage Settlement", 23,
            false},
        {"ConclusionFamilyEventType", "_FamilyEvent_Marriage", "MARR", "Marriage", 30, false},
        {"ConclusionFamilyEventType", "_FamilyEvent_Residence", "RESI", "Residence", 40, false},
        {"ConclusionFamilyEventType", "_FamilyEvent_Census", "CENS", "Census", 41, false},
        {"ConclusionFamilyEventType", "_FamilyEvent_DivorceFiled", "DIVF", "Divorce Filed", 50, false},
        {"ConclusionFamilyEventType", "_FamilyEvent_Divorce", "DIV", "Divorce", 51, false},
        {"ConclusionFamilyEventType", "_FamilyEvent_Annulment", "ANUL", "Annulment", 52, false},
        {"ConclusionFamilyEventType", "_FamilyEvent_NumberOfChildren", "NCHI", "Number of Children", 55,
            false},
        {"ConclusionFamilyEventType", "_FamilyEvent_Event", "EVEN", "Event", 60, false},
        {"ConclusionFamilyEventType", "_FamilyEvent_LDSSealingToSpouse", "SLGS", "LDS Sealing to Spouse", 100,
            true},
        {"ConclusionPersonFactType", "_PersonFact_Occupation", "OCCU", "Occupation", 10, false},
        {"ConclusionPersonFactType", "_PersonFact_Education", "EDUC", "Education", 20, false},
        {"ConclusionPersonFactType", "_PersonFact_Religion", "RELI", "Religion", 30, false},
        {"ConclusionPersonFactType", "_PersonFact_Title", "TITL", "Title", 40, false},
        {"ConclusionPersonFactType", "_PersonFact_Nationality", "NATI", "Nationality", 50, false},
        {"ConclusionPersonFactType", "_PersonFact_Caste", "CAST", "Caste", 60, false},
        {"ConclusionPersonFactType", "_PersonFact_PhysicalDescription", "DSCR", "Physical Description", 70,
            false},
        {"ConclusionPersonFactType", "_PersonFact_NationalIdNumber", "IDNO", "National ID Number", 80, false},
        {"ConclusionPersonFactType", "_PersonFact_SocialSecurityNumber", "SSN", "Social Security Number", 81,
            false},
        {"ConclusionPersonFactType", "_PersonFact_NumberOfChildren", "NCHI", "Number of Children", 90, false},
        {"ConclusionPersonFactType", "_PersonFact_NumberOfMarriages", "NMR", "Number of Marriages", 91,
            false},
        {"ConclusionPersonFactType", "_PersonFact_Property", "PROP", "Property", 100, false},
        {"ConclusionPersonFactType", "_PersonFact_Fact", "FACT", "Fact", 500, false},
    };
    return types;
}

// Finds a table row by identifier, or null if there is none, which callers must check. The pointer
// leads into the static table, so the caller must not delete it.
const ConclusionType::StandardType *ConclusionType::standardTypeForIdentifier(const QString &identifier)
{
    // The index stores addresses of table rows. That works because the table is a static constant
    // list whose rows do not move once it is built.
    static const QHash<QString, const StandardType *> byIdentifier = [] {
        QHash<QString, const StandardType *> map;
        for (const StandardType &t : standardTypes())
            map.insert(QString::fromUtf8(t.identifier), &t);
        return map;
    }();
    return byIdentifier.value(identifier);
}

bool ConclusionType::isPlaceholderInNewDatabases(const QString &identifier)
{
    // The events nearly every person or couple has: a new database has their rows ready.
    static const QSet<QString> identifiers = {QLatin1String(ModelKeys::PersonEventBirthIdentifier),
        QLatin1String(ModelKeys::PersonEventChristeningIdentifier),
        QLatin1String(ModelKeys::PersonEventDeathIdentifier),
        QLatin1String(ModelKeys::PersonEventBurialIdentifier),
        QLatin1String(ModelKeys::FamilyEventMarriageIdentifier)};
    return identifiers.contains(identifier);
}

// Works in two passes: first it indexes the rows the database has, then it walks the table and
// adds or refreshes one row per standard type. Rows whose identifier is not in the table, such as
// the user's own types, are never touched.
void ConclusionType::addOrUpdateStandardConclusionTypes(
    ManagedObjectContext *context, bool forceUpdate, const QString &limitToConclusionTypeClassName)
{
    QHash<QString, ConclusionType *> existing;
    for (ManagedObject *o : context->objectsOfEntity(QStringLiteral("ConclusionType"))) {
        auto *type = static_cast<ConclusionType *>(o);
        // The key joins entity and identifier, as in
        // "ConclusionPersonEventType|_PersonEvent_Birth", so a row of another entity with the same
        // identifier does not count as a match. If two rows share a key, the later one replaces
        // the earlier in the index and is the only one updated.
        existing.insert(type->entityName() + QLatin1Char('|') + type->identifier(), type);
    }
    for (const StandardType &t : standardTypes()) {
        const QString entity = QString::fromUtf8(t.entityName);
        // An empty class name means no limit; otherwise it must equal the table's entity name
        // exactly.
        if (!limitToConclusionTypeClassName.isEmpty() && entity != limitToConclusionTypeClassName)
            continue;
        const QString identifier = QString::fromUtf8(t.identifier);
        ConclusionType *type = existing.value(entity + QLatin1Char('|') + identifier);
        bool inserted = false;
        if (!type) {
            type = context->insertNew<ConclusionType>(entity);
            // A failed insert skips this type only, and the loop goes on with the next one.
            if (!type)
                continue;
            // Set before the placeholder flag, because setting the flag posts a notification and
            // an observer can then already tell which type it is. Tag and sorting order follow
            // only after that.
            type->setIdentifier(identifier);
            inserted = true;
            // Only a type new to the database gets the flag: an update (an import, restoring the
            // standard types) leaves the user's choice alone.
            if (isPlaceholderInNewDatabases(identifier))
                type->setShowAsPlaceholder(true);
        }
        // A new type is filled in; the others keep the tag and order the user gave them.
        if (inserted || forceUpdate || type->gedcomTag().isEmpty()) {
            // Tag and order are written together. A row with an empty tag therefore gets its order
            // reset too, while a row with a tag keeps both unless forceUpdate is set. A new birth
            // type gets BIRT and 10 here.
            type->setGedcomTag(QString::fromUtf8(t.gedcomTag));
            type->setNaturalSortingOrder(t.naturalSortingOrder);
        }
    }
}

void ConclusionType::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    // The dependencies name the three attributes localizedTypeNameStringForDisplay reads. If it
    // comes to read another one, add that here as well.
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("localizedTypeNameStringForDisplay"),
        [](const ManagedObject *o) {
            return QVariant(static_cast<const ConclusionType *>(o)->localizedTypeNameStringForDisplay());
        },
        {QStringLiteral("typeName"), QStringLiteral("identifier"), QStringLiteral("isUserCreated")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("countOfAssociatedObjects"),
        [](const ManagedObject *o) {
            return QVariant(static_cast<const ConclusionType *>(o)->countOfAssociatedObjects());
        },
        {QStringLiteral("events")});
    // The identifier is enough as a dependency, since the table behind the flag does not change.
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("isLDSEvent"),
        [](const ManagedObject *o) { return QVariant(static_cast<const ConclusionType *>(o)->isLDSEvent()); },
        {QStringLiteral("identifier")});
}
