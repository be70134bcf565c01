#include "KinweaveCore/Gedcom/GedcomInterpretation.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"

namespace Tag = GedcomTags;

namespace {

using Context = GedcomInterpretation::Context;

GedcomFamilyLink *findLink(QList<GedcomFamilyLink> &links, const QString &familyXref)
{
    for (GedcomFamilyLink &link : links) {
        if (link.familyXref == familyXref)
            return &link;
    }
    return nullptr;
}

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

void GedcomInterpretation::repairFamilyLinks()
{
    indexByXref(m_personByXref, m_data.persons);
    indexByXref(m_familyByXref, m_data.families);
    for (GedcomFamily &family : m_data.families) {
        for (GedcomChildLink &child : family.children) {
            GedcomPerson *person = mutablePerson(child.personXref);
            if (!person)
                continue;
            child.personIndex = personIndexOf(person);
            GedcomFamilyLink *link = findLink(person->familiesAsChild, family.xref);
            if (!link) {
                GedcomFamilyLink added;
                added.familyXref = family.xref;
                added.relationType = child.relationType;
                added.repaired = true;
                added.line = child.line;
                person->familiesAsChild.append(added);
                reportRepair(GedcomIssueKey::ChildLinkAddedToPerson, child.line, {Tag::FAM, Tag::CHIL},
                    family.xref, {person->xref, family.xref});
            } else if (!link->pedigree.isEmpty()) {
                child.relationType = link->relationType;
            } else {
                link->relationType = child.relationType;
            }
        }
    }
    for (GedcomPerson &person : m_data.persons) {
        for (GedcomFamilyLink &link : person.familiesAsChild) {
            if (link.repaired)
                continue;
            GedcomFamily *family = mutableFamily(link.familyXref);
            if (!family)
                continue;
            const bool listed = std::any_of(family->children.begin(), family->children.end(),
                [&](const GedcomChildLink &c) { return c.personXref == person.xref; });
            if (!listed) {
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
        for (const GedcomEvent &event : person.events) {
            if (event.tag != Tag::ADOP.name() || event.details().familyXref.isEmpty())
                continue;
            GedcomFamilyLink *link = findLink(person.familiesAsChild, event.details().familyXref);
            if (link && link->pedigree.isEmpty() && link->relationType == 0) {
                link->relationType = 1;
                if (GedcomFamily *family = mutableFamily(event.details().familyXref)) {
                    for (GedcomChildLink &child : family->children) {
                        if (child.personXref == person.xref)
                            child.relationType = 1;
                    }
                }
            }
        }
    }
    for (GedcomFamily &family : m_data.families) {
        for (const QString *partnerXref : {&family.husbandXref, &family.wifeXref}) {
            GedcomPerson *person = mutablePerson(*partnerXref);
            (partnerXref == &family.husbandXref ? family.husbandIndex : family.wifeIndex) =
                person ? personIndexOf(person) : -1;
            if (!person || findLink(person->familiesAsPartner, family.xref))
                continue;
            GedcomFamilyLink added;
            added.familyXref = family.xref;
            added.repaired = true;
            added.line = family.line;
            person->familiesAsPartner.append(added);
            reportRepair(GedcomIssueKey::PartnerLinkAddedToPerson, family.line, {Tag::FAM}, family.xref,
                {person->xref, family.xref});
        }
    }
    for (GedcomPerson &person : m_data.persons) {
        for (qsizetype i = 0; i < person.familiesAsPartner.size(); ++i) {
            const GedcomFamilyLink &link = person.familiesAsPartner.at(i);
            GedcomFamily *family = mutableFamily(link.familyXref);
            if (!family || family->husbandXref == person.xref || family->wifeXref == person.xref)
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
                person.familiesAsPartner.removeAt(i);
                --i;
            }
        }
    }
}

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

GedcomPerson *GedcomInterpretation::mutablePerson(const QString &xref)
{
    const auto it = m_personByXref.find(xref);
    return it == m_personByXref.end() ? nullptr : it->second;
}

GedcomFamily *GedcomInterpretation::mutableFamily(const QString &xref)
{
    const auto it = m_familyByXref.find(xref);
    return it == m_familyByXref.end() ? nullptr : it->second;
}

void GedcomInterpretation::markPrimaryMedia()
{
    for (auto it = m_primaryPhotos.cbegin(); it != m_primaryPhotos.cend(); ++it) {
        GedcomPerson *person = mutablePerson(it.key());
        if (!person)
            continue;
        bool found = false;
        for (GedcomMediaLink &link : person->media) {
            if (link.mediaXref == it.value()) {
                link.isPrimary = true;
                found = true;
            }
        }
        if (!found) {
            GedcomMediaLink link;
            link.mediaXref = it.value();
            link.isPrimary = true;
            person->media.append(link);
        }
    }
}
