#include "KinweaveCore/Gedcom/GedcomEventTypes.h"
#include "KinweaveCore/Gedcom/GedcomNode.h"

#include <QHash>

#include <utility>

namespace {

using K = GedcomConclusionKind;

// In the natural order of a life; the model may take it as the types' sorting order.
const std::vector<GedcomEventType> kStandardTypes = {
    {"_PersonEvent_Birth", "BIRT", K::PersonEvent, false, "Birth"},
    {"_PersonEvent_Christening", "CHR", K::PersonEvent, false, "Christening"},
    {"_PersonEvent_Baptism", "BAPM", K::PersonEvent, false, "Baptism"},
    {"_PersonEvent_Blessing", "BLES", K::PersonEvent, false, "Blessing"},
    {"_PersonEvent_AdultChristening", "CHRA", K::PersonEvent, false, "Adult christening"},
    {"_PersonEvent_Adoption", "ADOP", K::PersonEvent, false, "Adoption"},
    {"_PersonEvent_BarMitzvah", "BARM", K::PersonEvent, false, "Bar mitzvah"},
    {"_PersonEvent_BasMitzvah", "BASM", K::PersonEvent, false, "Bas mitzvah"},
    {"_PersonEvent_Confirmation", "CONF", K::PersonEvent, false, "Confirmation"},
    {"_PersonEvent_FirstCommunion", "FCOM", K::PersonEvent, false, "First communion"},
    {"_PersonEvent_Graduation", "GRAD", K::PersonEvent, false, "Graduation"},
    {"_PersonEvent_Ordination", "ORDN", K::PersonEvent, false, "Ordination"},
    {"_PersonEvent_Emigration", "EMIG", K::PersonEvent, false, "Emigration"},
    {"_PersonEvent_Immigration", "IMMI", K::PersonEvent, false, "Immigration"},
    {"_PersonEvent_Naturalization", "NATU", K::PersonEvent, false, "Naturalisation"},
    {"_PersonEvent_Census", "CENS", K::PersonEvent, false, "Census"},
    {"_PersonEvent_Residence", "RESI", K::PersonEvent, false, "Residence"},
    {"_PersonEvent_MilitaryService", "_MILT", K::PersonEvent, false, "Military service"},
    {"_PersonEvent_Retirement", "RETI", K::PersonEvent, false, "Retirement"},
    {"_PersonEvent_Will", "WILL", K::PersonEvent, false, "Will"},
    {"_PersonEvent_Probate", "PROB", K::PersonEvent, false, "Probate"},
    {"_PersonEvent_Death", "DEAT", K::PersonEvent, false, "Death"},
    {"_PersonEvent_Burial", "BURI", K::PersonEvent, false, "Burial"},
    {"_PersonEvent_Cremation", "CREM", K::PersonEvent, false, "Cremation"},
    {"_PersonEvent_Event", "EVEN", K::PersonEvent, false, "Event"},
    {"_PersonEvent_LDSBaptism", "BAPL", K::PersonEvent, true, "LDS baptism"},
    {"_PersonEvent_LDSConfirmation", "CONL", K::PersonEvent, true, "LDS confirmation"},
    {"_PersonEvent_LDSInitiatory", "INIL", K::PersonEvent, true, "LDS initiatory"},
    {"_PersonEvent_LDSEndowment", "ENDL", K::PersonEvent, true, "LDS endowment"},
    {"_PersonEvent_LDSSealingToParents", "SLGC", K::PersonEvent, true, "LDS sealing to parents"},

    {"_FamilyEvent_Engagement", "ENGA", K::FamilyEvent, false, "Engagement"},
    {"_FamilyEvent_MarriageBanns", "MARB", K::FamilyEvent, false, "Marriage banns"},
    {"_FamilyEvent_MarriageContract", "MARC", K::FamilyEvent, false, "Marriage contract"},
    {"_FamilyEvent_MarriageLicense", "MARL", K::FamilyEvent, false, "Marriage licence"},
    {"_FamilyEvent_Marriage", "MARR", K::FamilyEvent, false, "Marriage"},
    {"_FamilyEvent_MarriageSettlement", "MARS", K::FamilyEvent, false, "Marriage settlement"},
    {"_FamilyEvent_Residence", "RESI", K::FamilyEvent, false, "Residence"},
    {"_FamilyEvent_Census", "CENS", K::FamilyEvent, false, "Census"},
    {"_FamilyEvent_NumberOfChildren", "NCHI", K::FamilyEvent, false, "Number of children"},
    {"_FamilyEvent_DivorceFiled", "DIVF", K::FamilyEvent, false, "Divorce filed"},
    {"_FamilyEvent_Divorce", "DIV", K::FamilyEvent, false, "Divorce"},
    {"_FamilyEvent_Annulment", "ANUL", K::FamilyEvent, false, "Annulment"},
    {"_FamilyEvent_Event", "EVEN", K::FamilyEvent, false, "Event"},
    {"_FamilyEvent_LDSSealingToSpouse", "SLGS", K::FamilyEvent, true, "LDS sealing to spouse"},

    {"_PersonFact_Caste", "CAST", K::PersonFact, false, "Caste"},
    {"_PersonFact_PhysicalDescription", "DSCR", K::PersonFact, false, "Physical description"},
    {"_PersonFact_Education", "EDUC", K::PersonFact, false, "Education"},
    {"_PersonFact_NationalIdNumber", "IDNO", K::PersonFact, false, "National identification number"},
    {"_PersonFact_Nationality", "NATI", K::PersonFact, false, "Nationality"},
    {"_PersonFact_NumberOfChildren", "NCHI", K::PersonFact, false, "Number of children"},
    {"_PersonFact_NumberOfMarriages", "NMR", K::PersonFact, false, "Number of marriages"},
    {"_PersonFact_Occupation", "OCCU", K::PersonFact, false, "Occupation"},
    {"_PersonFact_Property", "PROP", K::PersonFact, false, "Property"},
    {"_PersonFact_Religion", "RELI", K::PersonFact, false, "Religion"},
    {"_PersonFact_SocialSecurityNumber", "SSN", K::PersonFact, false, "Social security number"},
    {"_PersonFact_Title", "TITL", K::PersonFact, false, "Title"},
    {"_PersonFact_Fact", "FACT", K::PersonFact, false, "Fact"},
};

} // namespace

const std::vector<GedcomEventType> &GedcomEventTypes::standardTypes()
{
    return kStandardTypes;
}

const GedcomEventType *GedcomEventTypes::typeForTag(QStringView tag, bool onFamily)
{
    return typeForTagKey(gedcomTagKey(tag), onFamily);
}

const GedcomEventType *GedcomEventTypes::typeForTagKey(quint64 tagKey, bool onFamily)
{
    // Looked up for nearly every line of a person or family: hashed once, by kind.
    using Index = QHash<quint64, const GedcomEventType *>;
    static const std::pair<Index, Index> indexes = [] {
        Index persons;
        Index families;
        for (const GedcomEventType &type : kStandardTypes) {
            Index &index = type.kind == K::FamilyEvent ? families : persons;
            const quint64 key = gedcomTagKey(QString::fromLatin1(type.tag));
            if (!index.contains(key)) // person events come before facts of the same tag
                index.insert(key, &type);
        }
        return std::make_pair(persons, families);
    }();
    const Index &index = onFamily ? indexes.second : indexes.first;
    return index.value(tagKey, nullptr);
}

const GedcomEventType *GedcomEventTypes::typeForIdentifier(QStringView identifier)
{
    for (const GedcomEventType &type : kStandardTypes) {
        if (identifier == QLatin1String(type.identifier))
            return &type;
    }
    return nullptr;
}
