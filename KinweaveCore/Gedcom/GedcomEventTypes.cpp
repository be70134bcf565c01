/*
 * Holds the fixed table of standard GEDCOM event and fact types and answers lookups in it by tag,
 * by tag key and by identifier. Tag lookups go through two small hash tables, one for persons and
 * one for families, which are filled from the type table on first use and only read afterwards.
 * They hand out pointers into the type table itself, which stays unchanged while the program runs.
 * The identifier texts rely on the same fixed storage: the address of a type gives its position in
 * the table, and that position picks the text prepared for it.
 */
#include "KinweaveCore/Gedcom/GedcomEventTypes.h"

#include <QHash>

#include <array>
#include <functional>
#include <utility>

namespace {

using K = GedcomConclusionKind;
namespace Tag = GedcomTags;

// In the natural order of a life; the model may take it as the types' sorting order.
const std::vector<GedcomEventType> kStandardTypes = {
    {"_PersonEvent_Birth", Tag::BIRT, K::PersonEvent, false, "Birth"},
    {"_PersonEvent_Christening", Tag::CHR, K::PersonEvent, false, "Christening"},
    {"_PersonEvent_Baptism", Tag::BAPM, K::PersonEvent, false, "Baptism"},
    {"_PersonEvent_Blessing", Tag::BLES, K::PersonEvent, false, "Blessing"},
    {"_PersonEvent_AdultChristening", Tag::CHRA, K::PersonEvent, false, "Adult christening"},
    {"_PersonEvent_Adoption", Tag::ADOP, K::PersonEvent, false, "Adoption"},
    {"_PersonEvent_BarMitzvah", Tag::BARM, K::PersonEvent, false, "Bar mitzvah"},
    {"_PersonEvent_BasMitzvah", Tag::BASM, K::PersonEvent, false, "Bas mitzvah"},
    {"_PersonEvent_Confirmation", Tag::CONF, K::PersonEvent, false, "Confirmation"},
    {"_PersonEvent_FirstCommunion", Tag::FCOM, K::PersonEvent, false, "First communion"},
    {"_PersonEvent_Graduation", Tag::GRAD, K::PersonEvent, false, "Graduation"},
    {"_PersonEvent_Ordination", Tag::ORDN, K::PersonEvent, false, "Ordination"},
    {"_PersonEvent_Emigration", Tag::EMIG, K::PersonEvent, false, "Emigration"},
    {"_PersonEvent_Immigration", Tag::IMMI, K::PersonEvent, false, "Immigration"},
    {"_PersonEvent_Naturalization", Tag::NATU, K::PersonEvent, false, "Naturalisation"},
    {"_PersonEvent_Census", Tag::CENS, K::PersonEvent, false, "Census"},
    {"_PersonEvent_Residence", Tag::RESI, K::PersonEvent, false, "Residence"},
    {"_PersonEvent_MilitaryService", Tag::Vendor::MILT, K::PersonEvent, false, "Military service"},
    {"_PersonEvent_Retirement", Tag::RETI, K::PersonEvent, false, "Retirement"},
    {"_PersonEvent_Will", Tag::WILL, K::PersonEvent, false, "Will"},
    {"_PersonEvent_Probate", Tag::PROB, K::PersonEvent, false, "Probate"},
    {"_PersonEvent_Death", Tag::DEAT, K::PersonEvent, false, "Death"},
    {"_PersonEvent_Burial", Tag::BURI, K::PersonEvent, false, "Burial"},
    {"_PersonEvent_Cremation", Tag::CREM, K::PersonEvent, false, "Cremation"},
    {"_PersonEvent_Event", Tag::EVEN, K::PersonEvent, false, "Event"},
    {"_PersonEvent_LDSBaptism", Tag::BAPL, K::PersonEvent, true, "LDS baptism"},
    {"_PersonEvent_LDSConfirmation", Tag::CONL, K::PersonEvent, true, "LDS confirmation"},
    {"_PersonEvent_LDSInitiatory", Tag::INIL, K::PersonEvent, true, "LDS initiatory"},
    {"_PersonEvent_LDSEndowment", Tag::ENDL, K::PersonEvent, true, "LDS endowment"},
    {"_PersonEvent_LDSSealingToParents", Tag::SLGC, K::PersonEvent, true, "LDS sealing to parents"},

    {"_FamilyEvent_Engagement", Tag::ENGA, K::FamilyEvent, false, "Engagement"},
    {"_FamilyEvent_MarriageBanns", Tag::MARB, K::FamilyEvent, false, "Marriage banns"},
    {"_FamilyEvent_MarriageContract", Tag::MARC, K::FamilyEvent, false, "Marriage contract"},
    {"_FamilyEvent_MarriageLicense", Tag::MARL, K::FamilyEvent, false, "Marriage licence"},
    {"_FamilyEvent_Marriage", Tag::MARR, K::FamilyEvent, false, "Marriage"},
    {"_FamilyEvent_MarriageSettlement", Tag::MARS, K::FamilyEvent, false, "Marriage settlement"},
    {"_FamilyEvent_Residence", Tag::RESI, K::FamilyEvent, false, "Residence"},
    {"_FamilyEvent_Census", Tag::CENS, K::FamilyEvent, false, "Census"},
    {"_FamilyEvent_NumberOfChildren", Tag::NCHI, K::FamilyEvent, false, "Number of children"},
    {"_FamilyEvent_DivorceFiled", Tag::DIVF, K::FamilyEvent, false, "Divorce filed"},
    {"_FamilyEvent_Divorce", Tag::DIV, K::FamilyEvent, false, "Divorce"},
    {"_FamilyEvent_Annulment", Tag::ANUL, K::FamilyEvent, false, "Annulment"},
    {"_FamilyEvent_Event", Tag::EVEN, K::FamilyEvent, false, "Event"},
    {"_FamilyEvent_LDSSealingToSpouse", Tag::SLGS, K::FamilyEvent, true, "LDS sealing to spouse"},

    {"_PersonFact_Caste", Tag::CAST, K::PersonFact, false, "Caste"},
    {"_PersonFact_PhysicalDescription", Tag::DSCR, K::PersonFact, false, "Physical description"},
    {"_PersonFact_Education", Tag::EDUC, K::PersonFact, false, "Education"},
    {"_PersonFact_NationalIdNumber", Tag::IDNO, K::PersonFact, false, "National identification number"},
    {"_PersonFact_Nationality", Tag::NATI, K::PersonFact, false, "Nationality"},
    {"_PersonFact_NumberOfChildren", Tag::NCHI, K::PersonFact, false, "Number of children"},
    {"_PersonFact_NumberOfMarriages", Tag::NMR, K::PersonFact, false, "Number of marriages"},
    {"_PersonFact_Occupation", Tag::OCCU, K::PersonFact, false, "Occupation"},
    {"_PersonFact_Property", Tag::PROP, K::PersonFact, false, "Property"},
    {"_PersonFact_Religion", Tag::RELI, K::PersonFact, false, "Religion"},
    {"_PersonFact_SocialSecurityNumber", Tag::SSN, K::PersonFact, false, "Social security number"},
    {"_PersonFact_Title", Tag::TITL, K::PersonFact, false, "Title"},
    {"_PersonFact_Fact", Tag::FACT, K::PersonFact, false, "Fact"},
};

// The standard types of one kind by their tags' keys, in a small open table: the keys are hashes
// already.
struct EventTypeIndex
{
    // A slot counts as taken by its type, not by its key: a free slot holds key 0, which says
    // nothing by itself.
    struct Slot
    {
        quint64 key = 0;
        const GedcomEventType *type = nullptr; // null where the slot is free
    };
    // The fuller of the two indexes takes at most 30 person events and 13 person facts, so 43
    // entries in 128 slots. A search for an unknown key ends at a free slot, so the table must not
    // fill up when types are added.
    static constexpr size_t kSize = 128; // at most half full
    std::array<Slot, kSize> table {};
    // The remainder by 128 keeps just the lowest seven bits. The shift folds bits 29 to 35 into
    // them, so keys that are alike at the low end can still start at different slots.
    static size_t start(quint64 key) { return size_t(key ^ (key >> 29)) % kSize; }
    // Probes slot after slot, wrapping from 127 to 0, until it meets the key or a free slot. A
    // free slot's type is null, so the one return serves a hit and a miss alike.
    const GedcomEventType *find(quint64 key) const
    {
        for (size_t i = start(key);; i = (i + 1) % kSize) {
            if (!table[i].type || table[i].key == key)
                return table[i].type;
        }
    }
    // The key must not be in the table yet: a second entry for it would land behind the first,
    // where find stops before reaching it.
    void insert(quint64 key, const GedcomEventType *type)
    {
        size_t i = start(key);
        while (table[i].type)
            i = (i + 1) % kSize;
        table[i] = {key, type};
    }
};

} // namespace

const std::vector<GedcomEventType> &GedcomEventTypes::standardTypes()
{
    return kStandardTypes;
}

QString GedcomEventTypes::identifierText(const GedcomEventType &type)
{
    // Text n belongs to type n of kStandardTypes. The static is set up once even when several
    // threads arrive together, and the vector has to stay alive because the texts handed out point
    // into it.
    static const std::vector<QString> *const texts = [] {
        auto *made = new std::vector<QString>;
        made->reserve(kStandardTypes.size());
        for (const GedcomEventType &t : kStandardTypes)
            made->push_back(QString::fromLatin1(t.identifier));
        return made;
    }();
    // std::less orders pointers to unrelated objects too, where a plain < gives no dependable
    // answer; the type passed in may lie outside the table.
    const std::less<const GedcomEventType *> before;
    const GedcomEventType *first = kStandardTypes.data();
    // A type that is not an element of the table has no prepared text and gets a counted one of
    // its own.
    if (before(&type, first) || !before(&type, first + kStandardTypes.size()))
        return QString::fromLatin1(type.identifier);
    const QString &text = (*texts)[size_t(&type - first)];
    // Each call for the same type gives a QString with the same constData().
    // GedcomImporter::typeFor depends on that when it compares addresses instead of characters.
    return QString::fromRawData(text.constData(), text.size());
}

const GedcomEventType *GedcomEventTypes::typeForTag(QStringView tag, bool onFamily)
{
    return typeForTagKey(gedcomTagKey(tag), onFamily);
}

const GedcomEventType *GedcomEventTypes::typeForTagKey(quint64 tagKey, bool onFamily)
{
    // Looked up for nearly every line of a person or family, twice: by kind.
    using Index = EventTypeIndex;
    // The first index serves persons, with events and facts together, and the second serves
    // families. A tag can therefore mean different types: NCHI gives
    // "_PersonFact_NumberOfChildren" on a person and "_FamilyEvent_NumberOfChildren" on a family.
    static const std::pair<Index, Index> indexes = [] {
        std::pair<Index, Index> made;
        for (const GedcomEventType &type : kStandardTypes) {
            Index &index = type.kind == K::FamilyEvent ? made.second : made.first;
            const quint64 key = type.tag.key();
            if (!index.find(key)) // person events come before facts of the same tag
                index.insert(key, &type);
        }
        return made;
    }();
    const Index &index = onFamily ? indexes.second : indexes.first;
    return index.find(tagKey);
}

// Compares the characters, with case, along the whole table. That suits a rare question, such as
// naming a type the database lacks; lines of a file are looked up by tag key instead.
const GedcomEventType *GedcomEventTypes::typeForIdentifier(QStringView identifier)
{
    for (const GedcomEventType &type : kStandardTypes) {
        if (identifier == QLatin1String(type.identifier))
            return &type;
    }
    return nullptr;
}
