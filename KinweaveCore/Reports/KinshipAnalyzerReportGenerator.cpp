/*
 * Finds the relatives of one person by kind of kinship and lays them out as a report with one
 * table per kind. Option values become a PathOptions, whose depths are clamped on their way into
 * m_options. relativeGroups() then gathers a few shared lists (partners, siblings, ancestors,
 * descendants), derives the kinds from them and drops repeated persons. buildReportElements()
 * turns those groups into a title, headings and rows, so the person and the options have to be set
 * before it runs. The helpers in the unnamed namespace hand around lists of Relative, a person
 * with a generation number, and keep null or not alive persons out of their results.
 */
#include "KinweaveCore/Reports/KinshipAnalyzerReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Kinship/KinshipNames.h"
#include "KinweaveCore/Kinship/RelationshipCalculator.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QSet>

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(KinshipAnalyzerReportGenerator)

namespace {
namespace O = KinshipAnalyzerReportKeys;
using R = ReportTextRole;
using Path = KinshipAnalyzerReportGenerator::Path;
using Relative = KinshipAnalyzerReportGenerator::Relative;

// Upper limit for the depth options, apart from the in-law nephews and nieces, which have their
// own below. Several helpers have a parameter of the same name that hides this constant inside
// them, so there the caller's limit counts.
constexpr int maximumDepth = 48;
constexpr int maximumInLawNephewDepth = 12;

// The kinds in the order the report lists them (and so the kind that keeps a person reached twice):
// the person's own family, the wider blood relatives, then the in-laws.
constexpr Path reportOrder[] = {Path::Partner, Path::Parents, Path::Grandparents, Path::Children,
    Path::Grandchildren, Path::BrothersAndSisters, Path::NephewsAndNeices, Path::UnclesAndAunts,
    Path::SiblingsOfUnclesAndAunts, Path::ParentsInLaw, Path::GrandparentsInLaw,
    Path::BrothersAndSistersInLaw, Path::NephewsAndNeicesInLaw, Path::ChildrenInLaw, Path::GrandchildrenInLaw,
    Path::UnclesAndAuntsInLaw};

const char *headingKeyOfPath(Path path)
{
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added to Path without a heading.
    switch (path) {
    // The root has no heading and falls through to the empty key; reportOrder does not contain it,
    // so no group carries it.
    case Path::RootPerson:
        break;
    case Path::Partner:
        return "_Output_KinshipAnalyzerReport_Partners";
    case Path::Parents:
        return "_Output_KinshipAnalyzerReport_Parents";
    case Path::Grandparents:
        return "_Output_KinshipAnalyzerReport_Grandparents";
    case Path::ParentsInLaw:
        return "_Output_KinshipAnalyzerReport_ParentsInLaw";
    case Path::GrandparentsInLaw:
        return "_Output_KinshipAnalyzerReport_GrandparentsInLaw";
    case Path::Children:
        return "_Output_KinshipAnalyzerReport_Children";
    case Path::Grandchildren:
        return "_Output_KinshipAnalyzerReport_Grandchildren";
    case Path::ChildrenInLaw:
        return "_Output_KinshipAnalyzerReport_ChildrenInLaw";
    case Path::GrandchildrenInLaw:
        return "_Output_KinshipAnalyzerReport_GrandchildrenInLaw";
    case Path::BrothersAndSisters:
        return "_Output_KinshipAnalyzerReport_BrothersAndSisters";
    case Path::BrothersAndSistersInLaw:
        return "_Output_KinshipAnalyzerReport_BrothersAndSistersInLaw";
    case Path::NephewsAndNeicesInLaw:
        return "_Output_KinshipAnalyzerReport_NephewsAndNiecesInLaw";
    case Path::NephewsAndNeices:
        return "_Output_KinshipAnalyzerReport_NephewsAndNieces";
    case Path::UnclesAndAunts:
        return "_Output_KinshipAnalyzerReport_UnclesAndAunts";
    case Path::UnclesAndAuntsInLaw:
        return "_Output_KinshipAnalyzerReport_UnclesAndAuntsInLaw";
    // This kind holds the descendants of the uncles and aunts, hence the key for cousins.
    case Path::SiblingsOfUnclesAndAunts:
        return "_Output_KinshipAnalyzerReport_Cousins";
    }
    return "";
}

// Kinds whose relatives stand at several depths: the report gives each relative's generation.
bool hasDepths(Path path)
{
    // In the kinds that reach the default, relatives stand at depth 1, so a generation column
    // would repeat the same number on each row.
    switch (path) {
    case Path::Grandparents:
    case Path::GrandparentsInLaw:
    case Path::Grandchildren:
    case Path::GrandchildrenInLaw:
    case Path::NephewsAndNeices:
    case Path::NephewsAndNeicesInLaw:
    case Path::UnclesAndAunts:
    case Path::UnclesAndAuntsInLaw:
    case Path::SiblingsOfUnclesAndAunts:
        return true;
    default:
        return false;
    }
}

// The null test comes first, so a null pointer gives false instead of being dereferenced. The list
// helpers filter through this, which is why later code uses relative.person without testing it
// again.
bool alive(const Person *person)
{
    return person && person->isAlive();
}

// Brothers and sisters, half ones included: the other children of every family of each parent.
QList<Person *> brothersAndSistersOf(Person *person)
{
    QList<Person *> siblings;
    // Starting with the person keeps them from becoming their own sibling. The set also absorbs
    // repeats: with parents A and B and children P and Q, the family is visited once through A and
    // once through B, but Q is appended for P just once.
    QSet<Person *> seen {person};
    for (Person *parent : person->allParents()) {
        if (!alive(parent))
            continue;
        for (Family *family : parent->familiesWithPersonAsParent()) {
            if (!family->isAlive())
                continue;
            for (Person *child : family->allChildsInFamily()) {
                if (alive(child) && !seen.contains(child)) {
                    seen.insert(child);
                    siblings.append(child);
                }
            }
        }
    }
    return siblings;
}

// Descendants of the starting persons, generation by generation: children at depth 1.
QList<Relative> descendantsOf(const QList<Relative> &starts, int maximumDepth)
{
    QList<Relative> found;
    // The starting persons count as seen, so one who descends from another start is not returned.
    // The set also ends the walk if the data contains a loop, and since the walk goes level by
    // level, a person reachable along two lines keeps the smaller depth.
    QSet<Person *> seen;
    for (const Relative &start : starts)
        seen.insert(start.person);
    QList<Relative> level = starts;
    // Depth is counted from this loop and the starts' own depth is not read, so the children of a
    // start at depth 3 still get depth 1. A limit of 0 returns an empty list.
    for (int depth = 1; depth <= maximumDepth && !level.isEmpty(); ++depth) {
        QList<Relative> next;
        for (const Relative &parent : std::as_const(level)) {
            for (Person *child : parent.person->allChildren()) {
                if (!alive(child) || seen.contains(child))
                    continue;
                seen.insert(child);
                next.append({child, depth});
            }
        }
        // The level has to be added to the result before it is moved from, as the move gives its
        // contents away.
        found += next;
        level = std::move(next);
    }
    return found;
}

// Shorthand for a single start. The 0 is just a filler, because the depth of a start is not used.
QList<Relative> descendantsOf(Person *person, int maximumDepth)
{
    return descendantsOf(QList<Relative> {{person, 0}}, maximumDepth);
}

// Ancestors from the kinship calculation's ancestry, from distance `from` to `to`.
QList<Relative> ancestorsOf(Person *person, int from, int to)
{
    // A range with `to` below `from` is the normal way to ask for nothing: relativeGroups() passes
    // 1 to 0 when no enabled kind needs ancestors.
    QList<Relative> found;
    if (to < from)
        return found;
    const RelationshipCalculator::Ancestry ancestry = RelationshipCalculator::ancestryOf(person, to);
    // The entries come in the container's own order, which need not follow the generations; the
    // sort in relativeGroups() puts them in order later. The upper bound is left to ancestryOf(),
    // so just the lower one is tested here.
    for (auto it = ancestry.cbegin(); it != ancestry.cend(); ++it) {
        if (it->distance >= from && alive(it.key()))
            found.append({it.key(), it->distance});
    }
    return found;
}

// A partner takes over the depth of the relative they belong to, so the partner of a grandchild at
// depth 2 is also at depth 2. Repeats are not removed here: a person who is the partner of two
// relatives appears twice until relativeGroups() filters the list.
QList<Relative> partnersOf(const QList<Relative> &relatives)
{
    QList<Relative> found;
    for (const Relative &relative : relatives) {
        for (Person *partner : relative.person->allPartners()) {
            if (alive(partner))
                found.append({partner, relative.depth});
        }
    }
    return found;
}

// Gives plain persons one common depth and leaves out those who are not alive.
QList<Relative> atDepth(const QList<Person *> &persons, int depth)
{
    QList<Relative> relatives;
    for (Person *person : persons) {
        if (alive(person))
            relatives.append({person, depth});
    }
    return relatives;
}

QList<Relative> upToDepth(const QList<Relative> &relatives, int maximumDepth)
{
    QList<Relative> kept;
    for (const Relative &relative : relatives) {
        if (relative.depth <= maximumDepth)
            kept.append(relative);
    }
    return kept;
}
} // namespace

KinshipAnalyzerReportGenerator::PathOptions KinshipAnalyzerReportGenerator::PathOptions::fromValues(
    const std::function<QVariant(const QString &)> &value)
{
    PathOptions options;
    // One generic lambda serves both flags and depths. Values are taken as they come, and a depth
    // is not limited here; that happens in setPathOptions().
    const auto read = [&value](const char *key, auto &field) {
        const QVariant found = value(QString::fromLatin1(key));
        // An invalid QVariant means the reader has no such value, and the field keeps the default
        // from the struct. A stored false or 0 is valid and does replace the default.
        if (!found.isValid())
            return;
        // decltype(field) is a reference type, so the reference has to be stripped before the
        // comparison. Otherwise bool& would not match bool and the flags would be read as
        // integers.
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, bool>)
            field = found.toBool();
        else
            field = found.toInt();
    };
    read(O::ShowPartnersOption, options.showPartners);
    read(O::ShowParentsOption, options.showParents);
    read(O::ShowParentsInLawOption, options.showParentsInLaw);
    read(O::ShowChildrenOption, options.showChildren);
    read(O::ShowChildrenInLawOption, options.showChildrenInLaw);
    read(O::ShowBrothersAndSistersOption, options.showBrothersAndSisters);
    read(O::ShowBrothersAndSistersInLawOption, options.showBrothersAndSistersInLaw);
    read(O::ShowUnclesAndAuntsInLawOption, options.showUnclesAndAuntsInLaw);
    read(O::GrandparentsDepthOption, options.grandparentsDepth);
    read(O::GrandparentsInLawDepthOption, options.grandparentsInLawDepth);
    read(O::GrandchildrenDepthOption, options.grandchildrenDepth);
    read(O::GrandchildrenInLawDepthOption, options.grandchildrenInLawDepth);
    read(O::NephewsAndNeicesInLawDepthOption, options.nephewsAndNeicesInLawDepth);
    read(O::NephewsAndNeicesDepthOption, options.nephewsAndNeicesDepth);
    read(O::UnclesAndAuntsDepthOption, options.unclesAndAuntsDepth);
    read(O::SiblingsOfUnclesAndAuntsDepthOption, options.siblingsOfUnclesAndAuntsDepth);
    return options;
}

// Depends on nothing but its arguments, so it can be asked about options that no generator holds.
// A depth of 0 switches its kind off. relativeGroups() relies on these conditions when it decides
// how far to gather, so the two have to be changed together.
bool KinshipAnalyzerReportGenerator::isPathEnabled(Path path, const PathOptions &o)
{
    switch (path) {
    case Path::RootPerson:
        return true;
    case Path::Partner:
        return o.showPartners;
    case Path::Parents:
        return o.showParents;
    case Path::Grandparents:
        return o.showParents && o.grandparentsDepth > 0;
    case Path::ParentsInLaw:
        return o.showParentsInLaw && o.showPartners;
    case Path::GrandparentsInLaw:
        return o.showPartners && o.showParentsInLaw && o.grandparentsInLawDepth > 0;
    case Path::Children:
        return o.showChildren;
    case Path::Grandchildren:
        return o.showChildren && o.grandchildrenDepth > 0;
    case Path::ChildrenInLaw:
        return o.showChildren && o.showChildrenInLaw;
    case Path::GrandchildrenInLaw:
        // The partners of grandchildren need the grandchildren, but not showChildrenInLaw: the two
        // in-law kinds are switched separately.
        return o.showChildren && o.grandchildrenDepth > 0 && o.grandchildrenInLawDepth > 0;
    case Path::BrothersAndSisters:
        return o.showBrothersAndSisters;
    case Path::BrothersAndSistersInLaw:
        // There are two ways to such an in-law, as a partner's sibling or as a sibling's partner,
        // and one of them being open is enough. relativeGroups() then follows just the open ones.
        return o.showBrothersAndSistersInLaw && (o.showBrothersAndSisters || o.showPartners);
    case Path::NephewsAndNeicesInLaw:
        // Does not ask for showPartners, and relativeGroups() accordingly collects the partners'
        // siblings for this kind on its own.
        return o.showBrothersAndSistersInLaw && o.nephewsAndNeicesInLawDepth > 0;
    case Path::NephewsAndNeices:
        return o.showBrothersAndSisters && o.nephewsAndNeicesDepth > 0;
    case Path::UnclesAndAunts:
        return o.showParents && o.unclesAndAuntsDepth > 0;
    case Path::UnclesAndAuntsInLaw:
        return o.showParents && o.showUnclesAndAuntsInLaw && o.unclesAndAuntsDepth > 0;
    case Path::SiblingsOfUnclesAndAunts:
        return o.siblingsOfUnclesAndAuntsDepth > 0 && o.showParents && o.unclesAndAuntsDepth > 0;
    }
    return false;
}

// Names the one option that belongs to the kind itself. Setting it may not be enough to enable the
// kind: with grandparentsDepth at 2 but showParents off, isPathEnabled() still refuses the
// grandparents. Callers have to expect a null pointer for the root.
const char *KinshipAnalyzerReportGenerator::optionOfPath(Path path)
{
    switch (path) {
    case Path::RootPerson:
        return nullptr;
    case Path::Partner:
        return O::ShowPartnersOption;
    case Path::Parents:
        return O::ShowParentsOption;
    case Path::Grandparents:
        return O::GrandparentsDepthOption;
    case Path::ParentsInLaw:
        return O::ShowParentsInLawOption;
    case Path::GrandparentsInLaw:
        return O::GrandparentsInLawDepthOption;
    case Path::Children:
        return O::ShowChildrenOption;
    case Path::Grandchildren:
        return O::GrandchildrenDepthOption;
    case Path::ChildrenInLaw:
        return O::ShowChildrenInLawOption;
    case Path::GrandchildrenInLaw:
        return O::GrandchildrenInLawDepthOption;
    case Path::BrothersAndSisters:
        return O::ShowBrothersAndSistersOption;
    case Path::BrothersAndSistersInLaw:
        return O::ShowBrothersAndSistersInLawOption;
    case Path::NephewsAndNeicesInLaw:
        return O::NephewsAndNeicesInLawDepthOption;
    case Path::NephewsAndNeices:
        return O::NephewsAndNeicesDepthOption;
    case Path::UnclesAndAunts:
        return O::UnclesAndAuntsDepthOption;
    // This kind has a flag but no depth of its own; it reaches as far as the uncles and aunts do.
    case Path::UnclesAndAuntsInLaw:
        return O::ShowUnclesAndAuntsInLawOption;
    case Path::SiblingsOfUnclesAndAunts:
        return O::SiblingsOfUnclesAndAuntsDepthOption;
    }
    return nullptr;
}

// For a kind that has just a flag the result is the general limit and has no effect, since
// setDepthOfPath() ignores such kinds.
int KinshipAnalyzerReportGenerator::maximumDepthOfPath(Path path)
{
    return path == Path::NephewsAndNeicesInLaw ? maximumInLawNephewDepth : maximumDepth;
}

KinshipAnalyzerReportGenerator::KinshipAnalyzerReportGenerator(ManagedObjectContext *context, QObject *parent)
    : PersonRecordReportGenerator(context, parent)
{
}

QString KinshipAnalyzerReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void KinshipAnalyzerReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    PersonRecordReportGenerator::configureWithOptionsController(controller);
    // Without a controller the options stay as they were, whether defaults or values set earlier.
    if (!controller)
        return;
    // The lambda captures the raw controller pointer, which is fine because fromValues() calls it
    // before returning and does not keep it.
    setPathOptions(
        PathOptions::fromValues([controller](const QString &key) { return controller->valueForKey(key); }));
}

void KinshipAnalyzerReportGenerator::setPathOptions(const PathOptions &options)
{
    // Copies the flags, and the depths still unlimited; the calls below then overwrite all eight
    // depths. A new depth option needs a call here too, or it would skip the clamping.
    m_options = options;
    // Through the setter, so every depth is kept within its range.
    setDepthOfPath(Path::Grandparents, options.grandparentsDepth);
    setDepthOfPath(Path::GrandparentsInLaw, options.grandparentsInLawDepth);
    setDepthOfPath(Path::Grandchildren, options.grandchildrenDepth);
    setDepthOfPath(Path::GrandchildrenInLaw, options.grandchildrenInLawDepth);
    setDepthOfPath(Path::NephewsAndNeicesInLaw, options.nephewsAndNeicesInLawDepth);
    setDepthOfPath(Path::NephewsAndNeices, options.nephewsAndNeicesDepth);
    setDepthOfPath(Path::UnclesAndAunts, options.unclesAndAuntsDepth);
    setDepthOfPath(Path::SiblingsOfUnclesAndAunts, options.siblingsOfUnclesAndAuntsDepth);
}

void KinshipAnalyzerReportGenerator::setDepthOfPath(Path path, int depth)
{
    // For example, 60 becomes 48 for the grandparents and 12 for the in-law nephews and nieces,
    // and -3 becomes 0, which switches the kind off.
    const int kept = std::clamp(depth, 0, maximumDepthOfPath(path));
    switch (path) {
    case Path::Grandparents:
        m_options.grandparentsDepth = kept;
        break;
    case Path::GrandparentsInLaw:
        m_options.grandparentsInLawDepth = kept;
        break;
    case Path::Grandchildren:
        m_options.grandchildrenDepth = kept;
        break;
    case Path::GrandchildrenInLaw:
        m_options.grandchildrenInLawDepth = kept;
        break;
    case Path::NephewsAndNeicesInLaw:
        m_options.nephewsAndNeicesInLawDepth = kept;
        break;
    case Path::NephewsAndNeices:
        m_options.nephewsAndNeicesDepth = kept;
        break;
    case Path::UnclesAndAunts:
        m_options.unclesAndAuntsDepth = kept;
        break;
    case Path::SiblingsOfUnclesAndAunts:
        m_options.siblingsOfUnclesAndAuntsDepth = kept;
        break;
    // Kinds controlled by a flag have no depth, so the call changes nothing for them.
    default:
        break;
    }
}

bool KinshipAnalyzerReportGenerator::canGenerate(Message *error) const
{
    return canGenerateAboutPerson(m_person, error);
}

QList<KinshipAnalyzerReportGenerator::RelativesGroup> KinshipAnalyzerReportGenerator::relativeGroups() const
{
    QList<RelativesGroup> groups;
    Person *root = m_person;
    // No person, or one who is not alive, gives an empty result, which the report shows as having
    // no relatives.
    if (!alive(root))
        return groups;
    const PathOptions &o = m_options;
    const auto on = [&o](Path path) {
        return isPathEnabled(path, o);
    };

    // The persons each kind is reached through, gathered as far as any enabled kind needs them.
    const QList<Relative> partners = atDepth(root->allPartners(), 1);
    const QList<Relative> siblings = atDepth(brothersAndSistersOf(root), 1);
    // The deepest need of the enabled kinds wins, so the ancestry is walked once. Grandparents
    // start at generation 2, hence the added 1: with the defaults the values are 1, 1 + 2 and 1,
    // so ancestors are gathered up to generation 3. With these kinds off the result is 0 and the
    // list is empty.
    const int ancestorDepth =
        std::max({on(Path::Parents) ? 1 : 0, on(Path::Grandparents) ? 1 + o.grandparentsDepth : 0,
            on(Path::UnclesAndAunts) ? o.unclesAndAuntsDepth : 0});
    const QList<Relative> ancestors = ancestorsOf(root, 1, ancestorDepth);
    // The kinds built on descendants all require showChildren, so without it nothing is gathered.
    // With the default grandchildrenDepth of 2 the walk goes to depth 3: children, grandchildren
    // and great-grandchildren.
    const int descendantDepth = !on(Path::Children) ? 0
        : on(Path::Grandchildren)                   ? 1 + o.grandchildrenDepth
                                                    : 1;
    const QList<Relative> descendants = descendantsOf(root, descendantDepth);
    QList<Relative> partnersSiblings;
    // The kind may be enabled through the siblings' partners alone, so showPartners is tested
    // separately before the partners' side is followed.
    if (on(Path::BrothersAndSistersInLaw) && o.showPartners) {
        for (const Relative &partner : partners)
            partnersSiblings += atDepth(brothersAndSistersOf(partner.person), 1);
    }

    // Uncles and aunts: the brothers and sisters of the ancestors, a parent's at depth 1.
    QList<Relative> unclesAndAunts;
    if (on(Path::UnclesAndAunts)) {
        // When relatives have married, an ancestor's sibling can be an ancestor as well. Such a
        // person belongs to the direct line and is not taken as an uncle or aunt. The set knows
        // the ancestors as far as they were gathered above.
        QSet<Person *> isAncestor;
        for (const Relative &ancestor : ancestors)
            isAncestor.insert(ancestor.person);
        for (const Relative &ancestor : ancestors) {
            // The ancestors may go further than the uncles and aunts are wanted: with the defaults
            // they reach generation 3, while unclesAndAuntsDepth of 1 takes just the parents'
            // siblings.
            if (ancestor.depth > o.unclesAndAuntsDepth)
                continue;
            for (Person *sibling : brothersAndSistersOf(ancestor.person)) {
                if (!isAncestor.contains(sibling))
                    unclesAndAunts.append({sibling, ancestor.depth});
            }
        }
    }

    // Shared by all calls of add(), and begun with the root so that the person is not listed as
    // their own relative, for instance when a walk down from a relative leads back to them.
    QSet<Person *> listed {root};
    // Marks persons as listed while it fills the group, so the order of the calls decides which
    // kind keeps a person. A disabled kind returns before marking anybody, which leaves its
    // persons free for a later kind. Repeats within one list are dropped in the order they arrive,
    // before the sort.
    const auto add = [&](Path path, const QList<Relative> &relatives) {
        if (!on(path))
            return;
        RelativesGroup group;
        group.path = path;
        for (const Relative &relative : relatives) {
            if (listed.contains(relative.person))
                continue;
            listed.insert(relative.person);
            group.relatives.append(relative);
        }
        // Nearest generation first; the stable sort keeps persons of the same generation in the
        // order in which they were found.
        std::stable_sort(group.relatives.begin(), group.relatives.end(),
            [](const Relative &a, const Relative &b) { return a.depth < b.depth; });
        if (!group.relatives.isEmpty())
            groups.append(group);
    };

    // Follows reportOrder and not the order of the enum. Moving an entry there changes both the
    // place of a table and the kind under which a person reached twice appears.
    for (Path path : reportOrder) {
        switch (path) {
        case Path::Partner:
            add(path, partners);
            break;
        case Path::Parents:
            add(path, upToDepth(ancestors, 1));
            break;
        case Path::Grandparents: {
            QList<Relative> grandparents;
            for (const Relative &ancestor : ancestors) {
                // The upper bound is needed because uncles and aunts may have pushed the gathering
                // further: with grandparentsDepth 2 and unclesAndAuntsDepth 5 the ancestors reach
                // generation 5, but just 2 and 3 belong here.
                if (ancestor.depth >= 2 && ancestor.depth <= 1 + o.grandparentsDepth)
                    grandparents.append(ancestor);
            }
            add(path, grandparents);
            break;
        }
        case Path::Children:
            add(path, upToDepth(descendants, 1));
            break;
        case Path::Grandchildren: {
            QList<Relative> grandchildren;
            for (const Relative &descendant : descendants) {
                // No upper bound is needed, since the descendants were gathered exactly as deep as
                // this kind asks.
                if (descendant.depth >= 2)
                    grandchildren.append(descendant);
            }
            add(path, grandchildren);
            break;
        }
        case Path::BrothersAndSisters:
            add(path, siblings);
            break;
        case Path::NephewsAndNeices:
            // add() would reject a disabled kind anyway; testing first saves the walk through the
            // descendants.
            if (on(path))
                add(path, descendantsOf(siblings, o.nephewsAndNeicesDepth));
            break;
        case Path::UnclesAndAunts:
            add(path, unclesAndAunts);
            break;
        case Path::SiblingsOfUnclesAndAunts:
            // Depth counts down from the uncle or aunt, not from the root: a child of a parent's
            // brother and a child of a grandparent's brother both get 1, and their children 2.
            if (on(path))
                add(path,
                    descendantsOf(
                        upToDepth(unclesAndAunts, o.unclesAndAuntsDepth), o.siblingsOfUnclesAndAuntsDepth));
            break;
        case Path::ParentsInLaw:
            if (on(path)) {
                QList<Relative> parentsInLaw;
                for (const Relative &partner : partners)
                    parentsInLaw += ancestorsOf(partner.person, 1, 1);
                add(path, parentsInLaw);
            }
            break;
        case Path::GrandparentsInLaw:
            if (on(path)) {
                QList<Relative> grandparentsInLaw;
                // The partner's parents are at distance 1, so an option of 1 covers distance 2
                // alone, and those persons appear as generation 2.
                for (const Relative &partner : partners)
                    grandparentsInLaw += ancestorsOf(partner.person, 2, 1 + o.grandparentsInLawDepth);
                add(path, grandparentsInLaw);
            }
            break;
        case Path::BrothersAndSistersInLaw: {
            // The partners' brothers and sisters and the brothers' and sisters' partners.
            QList<Relative> inLaw = partnersSiblings;
            // The partners' side is already empty if showPartners is off; this is the matching
            // test for the siblings' side.
            if (o.showBrothersAndSisters)
                inLaw += partnersOf(siblings);
            add(path, inLaw);
            break;
        }
        case Path::NephewsAndNeicesInLaw:
            if (on(path)) {
                // The partners' nephews and nieces, whether or not the partners are listed.
                QList<Relative> starts;
                // partnersSiblings cannot be used instead, because it stays empty unless in-law
                // siblings and partners are both switched on.
                for (const Relative &partner : partners)
                    starts += atDepth(brothersAndSistersOf(partner.person), 1);
                add(path, descendantsOf(starts, o.nephewsAndNeicesInLawDepth));
            }
            break;
        case Path::ChildrenInLaw:
            // The descendants can go deeper for the sake of the grandchildren, so they are cut
            // back to the children before their partners are looked up.
            add(path, partnersOf(upToDepth(descendants, 1)));
            break;
        case Path::GrandchildrenInLaw: {
            QList<Relative> grandchildren;
            for (const Relative &descendant : descendants) {
                // The partners can go no deeper than the grandchildren gathered: with
                // grandchildrenDepth 2 and grandchildrenInLawDepth 5, just generations 2 and 3 are
                // found.
                if (descendant.depth >= 2 && descendant.depth <= 1 + o.grandchildrenInLawDepth)
                    grandchildren.append(descendant);
            }
            add(path, partnersOf(grandchildren));
            break;
        }
        case Path::UnclesAndAuntsInLaw:
            // The list is filled whenever this kind is on, because its conditions include those of
            // the uncles and aunts.
            add(path, partnersOf(unclesAndAunts));
            break;
        case Path::RootPerson:
            break;
        }
    }
    return groups;
}

ReportElementList KinshipAnalyzerReportGenerator::buildReportElements(Message *)
{
    ReportElementsBuilder builder(style(), localizationManager());
    ReportRichText title = builder.linkText(nameOf(m_person), m_person, R::Title);
    // The name is a link but should look like a title, so the title color replaces whatever color
    // linkText() gave it.
    title.setColor(builder.look(R::Title).color);
    // Computed before the title is added, because the title line states the number of relatives.
    // Adding up the group sizes counts nobody twice, as a person is in one group at most.
    const QList<RelativesGroup> groups = relativeGroups();
    qsizetype count = 0;
    for (const RelativesGroup &group : groups)
        count += group.relatives.size();
    // The singular text is for exactly 1; a count of 0 takes the plural one. arg() applies to the
    // localized text alone, so the report name is not searched for placeholders.
    builder.addTitle(title,
        reportName() + QStringLiteral(" · ")
            + localizedText(count == 1 ? "_Output_KinshipAnalyzerReport_OneRelative"
                                       : "_Output_KinshipAnalyzerReport_Relatives")
                  .arg(count),
        titleFirstImage(), titleSecondImage());
    // Also the case when the relatives exist but their kinds are switched off. The report then
    // consists of the title and this one sentence.
    if (groups.isEmpty()) {
        builder.addParagraph(
            builder.text(localizedText("_Output_KinshipAnalyzerReport_NoRelatives"), R::Body));
        return builder.takeElements();
    }

    // One calculation for the whole report: it walks the person's ancestry once for every relative.
    const RelationshipCalculator calculator(m_person);
    for (const RelativesGroup &group : groups) {
        builder.addHeading(localizedText(headingKeyOfPath(group.path)));
        const bool depths = hasDepths(group.path);
        QStringList headers {localizedText("_Output_Report_Name"),
            localizedText("_Output_KinshipAnalyzerReport_Relationship"), localizedText("_Output_Report_Born"),
            localizedText("_Output_Report_Died")};
        QList<qreal> widths {3.4, 3.2, 2.6, 2.6};
        // The generation goes in front of both lists, so that headers and widths stay in step:
        // five columns instead of four.
        if (depths) {
            headers.prepend(localizedText("_Output_KinshipAnalyzerReport_Generation"));
            widths.prepend(1.0);
        }
        std::shared_ptr<ReportTableElement> table = builder.addTable(headers, widths);
        for (const Relative &relative : group.relatives) {
            Person *person = relative.person;
            QList<ReportRichText> cells {builder.linkText(nameOf(person), person, R::TableBody),
                builder.text(
                    KinshipNames::nameOfRelationship(calculator.relationshipTo(person)), R::TableBody),
                builder.text(lifeDatesOf(person, ModelKeys::PersonEventBirthIdentifier), R::TableBody),
                builder.text(lifeDatesOf(person, ModelKeys::PersonEventDeathIdentifier), R::TableBody)};
            // Has to follow the same condition as the header above, or the cells would shift
            // against their columns. The number is the raw depth, so a grandparent shows 2 and a
            // parent's brother 1.
            if (depths)
                cells.prepend(builder.text(QString::number(relative.depth), R::TableBody));
            builder.addTableRow(table.get(), cells, person);
        }
    }
    return builder.takeElements();
}
