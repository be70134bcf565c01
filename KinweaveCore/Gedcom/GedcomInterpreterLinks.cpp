#include "KinweaveCore/Gedcom/GedcomInterpretation.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"

#include "KinweaveCore/Support/Parallel.h"

#include <algorithm>
#include <bit>

namespace Tag = GedcomTags;

namespace {

using Context = GedcomInterpretation::Context;

// The links are shared with the persons they were read from: they are looked through without
// detaching, and copied only where a repair changes them.
qsizetype indexOfLink(const QList<GedcomFamilyLink> &links, const QString &familyXref)
{
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (links.at(i).familyXref == familyXref)
            return i;
    }
    return -1;
}

qsizetype indexOfLink(const QList<GedcomFamilyLink> &links, int familyIndex)
{
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (links.at(i).familyIndex == familyIndex)
            return i;
    }
    return -1;
}

// Pairs of a family and a person, by their places: a flat table of the keys, at most half full,
// where a look-up mostly reads one line of memory (a hash of nodes reads a bucket, then its entry).
class PairSet
{
public:
    explicit PairSet(size_t expected)
    {
        size_t size = 64;
        while (size < 2 * expected)
            size *= 2;
        rehash(size);
    }
    void insert(quint64 key)
    {
        if (2 * (m_count + 1) > m_keys.size())
            rehash(2 * m_keys.size());
        quint64 &slot = m_keys[find(key)];
        if (slot == kEmpty) {
            slot = key;
            ++m_count;
        }
    }
    bool contains(quint64 key) const { return m_keys[find(key)] == key; }
    void prefetch(quint64 key) const { prefetchForRead(&m_keys[start(key)]); }

private:
    static constexpr quint64 kEmpty = ~quint64(0); // no place is that large
    size_t start(quint64 key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    // The key's slot, or the empty one where it would go.
    size_t find(quint64 key) const
    {
        const size_t mask = m_keys.size() - 1;
        size_t i = start(key);
        while (m_keys[i] != key && m_keys[i] != kEmpty)
            i = (i + 1) & mask;
        return i;
    }
    void rehash(size_t size)
    {
        std::vector<quint64> old = std::exchange(m_keys, std::vector<quint64>(size, kEmpty));
        m_shift = 64 - std::countr_zero(size);
        for (const quint64 key : old) {
            if (key != kEmpty)
                m_keys[find(key)] = key;
        }
    }
    std::vector<quint64> m_keys; // a power of two
    int m_shift = 58;
    size_t m_count = 0;
};

// "INDI.FAMS"
QString tagPath(std::initializer_list<GedcomTag> tags)
{
    QString path;
    for (const GedcomTag &tag : tags) {
        if (!path.isEmpty())
            path += u'.';
        path += tag.name();
    }
    return path;
}

} // namespace

// Copies the extract and leaves the person untouched, unlike run(), which moves the lists out and
// later returns them.
GedcomInterpretation::PersonLinks GedcomInterpretation::linksOf(const GedcomPerson &person)
{
    PersonLinks links;
    links.xref = person.xref;
    links.gender = person.gender;
    links.asChild = person.familiesAsChild;
    links.asPartner = person.familiesAsPartner;
    // The notes of a link went with the person; the repairs never read them, so the few lists with
    // notes are copied without them, and the others shared.
    for (QList<GedcomFamilyLink> *list : {&links.asChild, &links.asPartner}) {
        const auto withNotes = [](const GedcomFamilyLink &link) {
            return !link.notes.isEmpty();
        };
        // The test uses const iterators and so does not detach the list. The loop after it does,
        // which means clearing the notes changes this copy and not the person's own list.
        if (std::none_of(list->cbegin(), list->cend(), withNotes))
            continue;
        for (GedcomFamilyLink &link : *list)
            link.notes.clear();
    }
    for (const GedcomEvent &event : person.events) {
        if (event.tag == Tag::ADOP.name() && !event.details().familyXref.isEmpty())
            links.adoptions.append(event.details().familyXref);
    }
    return links;
}

void GedcomInterpretation::repairFamilyLinks()
{
    // Ranked, the links name their persons and families by place: no index of identifiers is made,
    // and a link is told by its family's place, not by comparing identifiers.
    const bool ranked = m_ranked;
    if (!ranked) {
        // The persons' index, the larger one, is made beside the families'.
        Parallel::BackgroundTask indexingPersons([this] {
            m_personLinkByXref.clear();
            m_personLinkByXref.reserve(m_personLinks.size());
            for (size_t i = 0; i < m_personLinks.size(); ++i)
                m_personLinkByXref.emplace(QStringView(m_personLinks[i].xref), int(i));
        });
        indexByXref(m_familyByXref, m_data.families);
        indexingPersons.wait();
    }
    const auto linkTo = [ranked](const QList<GedcomFamilyLink> &links, const GedcomFamily &family, int at) {
        return ranked ? indexOfLink(links, at) : indexOfLink(links, family.xref);
    };
    // Which person each family lists, by index: looked up for every person's link to a family,
    // where scanning the family's children would cost the square of a large family.
    // Both by position, as each identifier stands for one person and one family here.
    const auto pair = [this](const GedcomFamily *family, const PersonLinks *person) {
        return (quint64(family - m_data.families.data()) << 32) | quint64(personIndexOf(person));
    };
    size_t childLinks = 0;
    for (const GedcomFamily &family : m_data.families)
        childLinks += size_t(family.children.size());
    PairSet listedChildren(childLinks);
    // The persons and families a link names lie all over the memory: their entries are asked for
    // a few links ahead.
    constexpr size_t kSlotsAhead = 4;
    constexpr size_t kEntriesAhead = 2;
    // Ranked: a person's links first, then, once they came, the list of them a pass reads.
    const auto askForPerson = [this](int index, bool list, bool asPartner) {
        if (index < 0 || size_t(index) >= m_personLinks.size())
            return;
        const PersonLinks &person = m_personLinks[size_t(index)];
        if (!list) {
            prefetchForRead(&person);
            return;
        }
        const QList<GedcomFamilyLink> &links = asPartner ? person.asPartner : person.asChild;
        if (!links.isEmpty())
            prefetchForRead(links.constData());
    };
    const auto askForChildren = [this, ranked, &askForPerson, &listedChildren](size_t f, bool entries) {
        if (f >= m_data.families.size())
            return;
        for (const GedcomChildLink &child : std::as_const(m_data.families[f].children)) {
            if (ranked && entries && child.personIndex >= 0)
                listedChildren.prefetch((quint64(f) << 32) | quint64(child.personIndex));
            if (ranked)
                askForPerson(child.personIndex, entries, false);
            else if (entries)
                m_personLinkByXref.prefetchEntry(child.personXref);
            else
                m_personLinkByXref.prefetchSlot(child.personXref);
        }
    };
    for (size_t f = 0; f < m_data.families.size(); ++f) {
        askForChildren(f + kSlotsAhead, false);
        askForChildren(f + kEntriesAhead, true);
        GedcomFamily &family = m_data.families[f];
        if (family.children.isEmpty())
            continue;
        for (GedcomChildLink &child : family.children) {
            PersonLinks *person = linkedPerson(child.personIndex, child.personXref);
            if (!person) {
                child.personIndex = -1;
                continue;
            }
            listedChildren.insert(pair(&family, person));
            child.personIndex = personIndexOf(person);
            const qsizetype at = linkTo(person->asChild, family, int(f));
            if (at < 0) {
                GedcomFamilyLink added;
                added.familyXref = family.xref;
                added.familyIndex = int(f);
                added.relationType = child.relationType;
                added.repaired = true;
                added.line = child.line;
                person->asChild.append(added);
                reportRepair(GedcomIssueKey::ChildLinkAddedToPerson, child.line, {Tag::FAM, Tag::CHIL},
                    family.xref, {person->xref, family.xref});
            } else if (const GedcomFamilyLink &link = person->asChild.at(at); !link.pedigree.isEmpty()) {
                child.relationType = link.relationType;
            } else if (link.relationType != child.relationType) {
                person->asChild[at].relationType = child.relationType;
            }
        }
    }
    const auto askForFamilies = [this, ranked, &listedChildren](size_t p, bool entries) {
        if (p >= m_personLinks.size())
            return;
        // Ranked, the pass reads no family but the few it repairs: the person's links, then the
        // slots of the pairs they make.
        if (ranked) {
            const QList<GedcomFamilyLink> &links = m_personLinks[p].asChild;
            if (!entries) {
                if (!links.isEmpty())
                    prefetchForRead(links.constData());
                return;
            }
            for (const GedcomFamilyLink &link : links) {
                if (link.familyIndex >= 0)
                    listedChildren.prefetch((quint64(link.familyIndex) << 32) | quint64(p));
            }
            return;
        }
        for (const GedcomFamilyLink &link : std::as_const(m_personLinks[p].asChild)) {
            if (entries)
                m_familyByXref.prefetchEntry(link.familyXref);
            else
                m_familyByXref.prefetchSlot(link.familyXref);
        }
    };
    for (size_t p = 0; p < m_personLinks.size(); ++p) {
        askForFamilies(p + kSlotsAhead, false);
        askForFamilies(p + kEntriesAhead, true);
        PersonLinks &person = m_personLinks[p];
        for (const GedcomFamilyLink &link : std::as_const(person.asChild)) {
            if (link.repaired)
                continue;
            GedcomFamily *family = linkedFamily(link.familyIndex, link.familyXref);
            if (!family)
                continue;
            if (const auto listed = pair(family, &person); !listedChildren.contains(listed)) {
                listedChildren.insert(listed);
                GedcomChildLink added;
                added.personXref = person.xref;
                added.personIndex = personIndexOf(&person);
                added.relationType = link.relationType;
                added.repaired = true;
                added.line = link.line;
                family->children.append(added);
                reportRepair(GedcomIssueKey::ChildLinkAddedToFamily, link.line, {Tag::INDI, Tag::FAMC},
                    person.xref, {person.xref, family->xref});
            }
        }
        // An ADOP event naming a family says how the person belongs to it.
        for (const QString &adoptedBy : std::as_const(person.adoptions)) {
            const qsizetype at = indexOfLink(person.asChild, adoptedBy);
            if (at >= 0 && person.asChild.at(at).pedigree.isEmpty()
                && person.asChild.at(at).relationType == 0) {
                person.asChild[at].relationType = 1;
                if (GedcomFamily *family = linkedFamily(person.asChild.at(at).familyIndex, adoptedBy)) {
                    for (GedcomChildLink &child : family->children) {
                        if (child.personXref == person.xref)
                            child.relationType = 1;
                    }
                }
            }
        }
    }
    const auto askForPartners = [this, ranked, &askForPerson](size_t f, bool lists) {
        if (!ranked || f >= m_data.families.size())
            return;
        askForPerson(m_data.families[f].husbandIndex, lists, true);
        askForPerson(m_data.families[f].wifeIndex, lists, true);
    };
    for (size_t f = 0; f < m_data.families.size(); ++f) {
        askForPartners(f + kSlotsAhead, false);
        askForPartners(f + kEntriesAhead, true);
        GedcomFamily &family = m_data.families[f];
        for (const QString *partnerXref : {&family.husbandXref, &family.wifeXref}) {
            int &index = partnerXref == &family.husbandXref ? family.husbandIndex : family.wifeIndex;
            PersonLinks *person = linkedPerson(index, *partnerXref);
            index = person ? personIndexOf(person) : -1;
            if (!person || linkTo(person->asPartner, family, int(f)) >= 0)
                continue;
            GedcomFamilyLink added;
            added.familyXref = family.xref;
            added.familyIndex = int(f);
            added.repaired = true;
            added.line = family.line;
            person->asPartner.append(added);
            reportRepair(GedcomIssueKey::PartnerLinkAddedToPerson, family.line, {Tag::FAM}, family.xref,
                {person->xref, family.xref});
        }
    }
    // The families the persons are partners in, a few persons ahead: their lists, then the families.
    constexpr size_t kListsAhead = 8;
    const auto askForPartnerFamilies = [this, ranked](size_t p, bool families) {
        if (!ranked || p >= m_personLinks.size())
            return;
        const QList<GedcomFamilyLink> &links = m_personLinks[p].asPartner;
        if (!families) {
            if (!links.isEmpty())
                prefetchForRead(links.constData());
            return;
        }
        for (const GedcomFamilyLink &link : links) {
            if (link.familyIndex >= 0 && size_t(link.familyIndex) < m_data.families.size())
                prefetchForRead(&m_data.families[size_t(link.familyIndex)]);
        }
    };
    for (size_t p = 0; p < m_personLinks.size(); ++p) {
        askForPartnerFamilies(p + kListsAhead, false);
        askForPartnerFamilies(p + kSlotsAhead, true);
        PersonLinks &person = m_personLinks[p];
        for (qsizetype i = 0; i < person.asPartner.size(); ++i) {
            const GedcomFamilyLink &link = person.asPartner.at(i);
            GedcomFamily *family = linkedFamily(link.familyIndex, link.familyXref);
            // Ranked, a partner is told by place: the partners' places were settled above.
            if (!family
                || (ranked ? family->husbandIndex == int(p) || family->wifeIndex == int(p)
                           : family->husbandXref == person.xref || family->wifeXref == person.xref))
                continue;
            // The family does not name the person: take the role the gender suggests, or the
            // other one when that is taken.
            QString *preferred = person.gender == 1 ? &family->wifeXref : &family->husbandXref;
            QString *other = person.gender == 1 ? &family->husbandXref : &family->wifeXref;
            QString *slot = preferred->isEmpty() ? preferred : (other->isEmpty() ? other : nullptr);
            if (slot) {
                *slot = person.xref;
                (slot == &family->husbandXref ? family->husbandIndex : family->wifeIndex) =
                    personIndexOf(&person);
                reportRepair(GedcomIssueKey::PartnerLinkAddedToFamily, link.line, {Tag::INDI, Tag::FAMS},
                    person.xref, {person.xref, family->xref});
            } else {
                GedcomIssue issue;
                issue.kind = GedcomIssue::Kind::NotTaken;
                issue.line = link.line;
                issue.tag = Tag::FAMS.toString();
                issue.path = tagPath({Tag::INDI, Tag::FAMS});
                issue.recordXref = person.xref;
                issue.value = u'@' + family->xref + u'@';
                issue.key = QString::fromLatin1(GedcomIssueKey::PartnerLinkNotRepaired);
                issue.arguments = {person.xref, family->xref};
                m_issues.append(issue);
                person.asPartner.removeAt(i);
                --i;
            }
        }
    }
}

// The issue points to the record that already had the link, not to the one that gains it. The last
// tag of the path is the issue's tag, so {FAM, CHIL} gives tag "CHIL" and path "FAM.CHIL"; the
// path must hold at least one tag.
void GedcomInterpretation::reportRepair(const char *key, int line, std::initializer_list<GedcomTag> path,
    const QString &recordXref, const QStringList &arguments)
{
    GedcomIssue issue;
    issue.kind = GedcomIssue::Kind::Repaired;
    issue.line = line;
    issue.tag = std::data(path)[path.size() - 1].toString();
    issue.path = tagPath(path);
    issue.recordXref = recordXref;
    issue.key = QString::fromLatin1(key);
    issue.arguments = arguments;
    m_issues.append(issue);
}

// Null when no person has the xref. The pointer leads into m_personLinks and not to the
// GedcomPerson, whose own link lists are not what the repairs change.
GedcomInterpretation::PersonLinks *GedcomInterpretation::mutablePerson(const QString &xref)
{
    const auto it = m_personLinkByXref.find(xref);
    return it == m_personLinkByXref.end() ? nullptr : &m_personLinks[size_t(it->second)];
}

GedcomFamily *GedcomInterpretation::mutableFamily(const QString &xref)
{
    const auto it = m_familyByXref.find(xref);
    return it == m_familyByXref.end() ? nullptr : it->second;
}

GedcomInterpretation::PersonLinks *GedcomInterpretation::linkedPerson(int rank, const QString &xref)
{
    if (!m_ranked)
        return mutablePerson(xref);
    // A rank past the persons read: the import stopped before its record.
    return rank >= 0 && size_t(rank) < m_personLinks.size() ? &m_personLinks[size_t(rank)] : nullptr;
}

GedcomFamily *GedcomInterpretation::linkedFamily(int rank, const QString &xref)
{
    if (!m_ranked)
        return mutableFamily(xref);
    return rank >= 0 && size_t(rank) < m_data.families.size() ? &m_data.families[size_t(rank)] : nullptr;
}

void GedcomInterpretation::markPrimaryMedia()
{
    // Indexed afresh here because the map holds pointers to the persons, which have to match the
    // vector in its final form.
    indexByXref(m_personByXref, m_data.persons);
    for (auto it = m_primaryPhotos.cbegin(); it != m_primaryPhotos.cend(); ++it) {
        const auto person = m_personByXref.find(it.key());
        if (person != m_personByXref.end())
            markPrimaryMedium(*person->second, it.value());
    }
}

bool GedcomInterpretation::markPrimaryMedium(GedcomPerson &person, const QString &mediumXref)
{
    bool found = false;
    for (GedcomMediaLink &link : person.media) {
        if (link.mediaXref == mediumXref) {
            link.isPrimary = true;
            found = true;
        }
    }
    if (!found) {
        GedcomMediaLink link;
        link.mediaXref = mediumXref;
        link.isPrimary = true;
        person.media.append(link);
    }
    return !found;
}
