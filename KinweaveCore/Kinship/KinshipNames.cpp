/*
 * Turns a relationship path, or bare counts of generations, into a localized name.
 * nameOfRelationship handles ties through a marriage and leaves the rest to
 * nameOfBloodRelationship, which picks a key from the steps up to the common ancestor and down
 * again. The helpers complete the key with a gender suffix where the name has one, look it up in
 * one text table and fill in a number where the fixed names run out. An empty string means there
 * is no name to show.
 */
#include "KinweaveCore/Kinship/KinshipNames.h"

#include "KinweaveCore/Kinship/RelationshipPath.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

#include <cstdlib>

namespace {

QString text(const QString &key)
{
    return L(QString::fromLatin1(KinshipNames::tableName), key);
}

// A gendered name: the key followed by "_Male", "_Female" or "_Neutral".
QString gendered(const char *stem, int gender)
{
    // Keys are put together at run time, so each stem needs all three entries in the table, and
    // searching the code for a full key finds nothing.
    const char *suffix = gender == 0 ? "_Male" : gender == 1 ? "_Female" : "_Neutral";
    return text(QLatin1String(stem) + QLatin1String(suffix));
}

QString formatted(const QString &key, const QVariant &argument)
{
    return Localization::format(text(key), {argument});
}

QString formatted(const QString &key, const QVariant &first, const QVariant &second)
{
    return Localization::format(text(key), {first, second});
}

QString ordinal(int number)
{
    // Ten ordinals have texts of their own; 11 and up go through the number format.
    if (number >= 1 && number <= 10)
        return text(QStringLiteral("_Kinship_Ordinal_%1").arg(number));
    return formatted(QStringLiteral("_Kinship_OrdinalFormat"), number);
}

QString timesRemoved(int removed)
{
    // 0 does not get here: cousins of the same generation are named without this part.
    if (removed == 1)
        return text(QStringLiteral("_Kinship_OnceRemoved"));
    if (removed == 2)
        return text(QStringLiteral("_Kinship_TwiceRemoved"));
    return formatted(QStringLiteral("_Kinship_TimesRemovedFormat"), removed);
}

// "grandfather" and the greats before it: level 1 parent, 2 grandparent, 3 great-grandparent…
QString lineal(const char *parentStem, const char *grandStem, const char *greatStem,
    const char *greatGreatStem, const char *countedStem, int level, int gender)
{
    switch (level) {
    case 1:
        return gendered(parentStem, gender);
    case 2:
        return gendered(grandStem, gender);
    case 3:
        return gendered(greatStem, gender);
    case 4:
        return gendered(greatGreatStem, gender);
    default:
        // The number is the count of greats: level 5, a great-great-great-grandparent, gives 3.
        return Localization::format(gendered(countedStem, gender), {level - 2});
    }
}

} // namespace

QString KinshipNames::nameOfBloodRelationship(int up, int down, int gender, bool half)
{
    // Both counts at 0 mean the person itself, which has no name. After this check, one side at 0
    // leaves the other at least 1, as lineal expects.
    if (up < 0 || down < 0 || (up == 0 && down == 0))
        return QString();
    if (down == 0)
        return lineal("_Kinship_Parent", "_Kinship_Grandparent", "_Kinship_GreatGrandparent",
            "_Kinship_GreatGreatGrandparent", "_Kinship_CountedGreatGrandparent", up, gender);
    if (up == 0)
        return lineal("_Kinship_Child", "_Kinship_Grandchild", "_Kinship_GreatGrandchild",
            "_Kinship_GreatGreatGrandchild", "_Kinship_CountedGreatGrandchild", down, gender);
    // half matters only here; a half-uncle is named like an uncle.
    if (up == 1 && down == 1)
        return gendered(half ? "_Kinship_HalfSibling" : "_Kinship_Sibling", gender);
    if (down == 1) {
        // The brothers and sisters of ancestors: uncle, great-uncle, great-great-uncle…
        switch (up) {
        case 2:
            return gendered("_Kinship_Uncle", gender);
        case 3:
            return gendered("_Kinship_GreatUncle", gender);
        case 4:
            return gendered("_Kinship_GreatGreatUncle", gender);
        default:
            // up 5 gives 3, carrying on from the two greats of up 4.
            return Localization::format(gendered("_Kinship_CountedGreatUncle", gender), {up - 2});
        }
    }
    if (up == 1) {
        switch (down) {
        case 2:
            return gendered("_Kinship_Nephew", gender);
        case 3:
            return gendered("_Kinship_Grandnephew", gender);
        case 4:
            return gendered("_Kinship_GreatGrandnephew", gender);
        default:
            // One less than for uncles, since the name for down 4 has a single great: down 5 gives
            // 2.
            return Localization::format(gendered("_Kinship_CountedGreatGrandnephew", gender), {down - 3});
        }
    }
    // Cousins: the degree from the nearer side, removed by the generations between the two.
    const int degree = std::min(up, down) - 1;
    // Both sides are at least 2 by now, so the degree starts at 1. Up 3 and down 2 is a first
    // cousin once removed; up 3 and down 5 a second cousin twice removed. Gender plays no part.
    const int removed = std::abs(up - down);
    const QString cousin = formatted(QStringLiteral("_Kinship_CousinFormat"), ordinal(degree));
    return removed == 0 ? cousin
                        : formatted(QStringLiteral("_Kinship_RemovedFormat"), cousin, timesRemoved(removed));
}

QString KinshipNames::nameOfRelationship(const RelationshipPath &path)
{
    if (!path.found || path.isSamePerson())
        return QString();
    const int gender = path.to ? path.to->gender() : 2;
    const int up = path.generationsUp, down = path.generationsDown;
    switch (path.marriage) {
    case RelationshipPath::NoMarriage:
        return nameOfBloodRelationship(up, down, gender, path.isHalf);
    case RelationshipPath::PartnerOfOrigin:
        // The partner, and the partner's relatives.
        if (path.length() == 1)
            return gendered("_Kinship_Partner", gender);
        // The counts start at the partner here: 1 up and 0 down is the partner's parent.
        if (up == 1 && down == 0)
            return gendered("_Kinship_ParentInLaw", gender);
        if (up == 0 && down == 1)
            return gendered("_Kinship_Stepchild", gender);
        if (up == 1 && down == 1)
            return gendered("_Kinship_SiblingInLaw", gender);
        break;
    // Here the counts lead from the origin to the relative, and the person named is that
    // relative's partner.
    case RelationshipPath::PartnerOfRelative:
        // The partners of relatives.
        if (up == 0 && down == 1)
            return gendered("_Kinship_ChildInLaw", gender);
        if (up == 1 && down == 1)
            return gendered("_Kinship_SiblingInLaw", gender);
        if (up == 1 && down == 0)
            return gendered("_Kinship_Stepparent", gender);
        break;
    }
    // The blood name takes the gender of path.to, so the wife of a mother's brother gets the
    // female form of the uncle's name, wrapped in the by-marriage format.
    const QString blood = nameOfBloodRelationship(up, down, gender, path.isHalf);
    return blood.isEmpty() ? QString() : formatted(QStringLiteral("_Kinship_ByMarriageFormat"), blood);
}

QString KinshipNames::nameOfGeneration(int generation)
{
    const int level = std::abs(generation);
    if (level == 0)
        return QString();
    // Positive generations are ancestors and negative ones descendants; past level 4 the text
    // takes a number, 3 for level 5.
    const bool up = generation > 0;
    switch (level) {
    case 1:
        return text(up ? QStringLiteral("_Kinship_Generation_Parents")
                       : QStringLiteral("_Kinship_Generation_Children"));
    case 2:
        return text(up ? QStringLiteral("_Kinship_Generation_Grandparents")
                       : QStringLiteral("_Kinship_Generation_Grandchildren"));
    case 3:
        return text(up ? QStringLiteral("_Kinship_Generation_GreatGrandparents")
                       : QStringLiteral("_Kinship_Generation_GreatGrandchildren"));
    case 4:
        return text(up ? QStringLiteral("_Kinship_Generation_GreatGreatGrandparents")
                       : QStringLiteral("_Kinship_Generation_GreatGreatGrandchildren"));
    default:
        return formatted(up ? QStringLiteral("_Kinship_Generation_CountedGreatGrandparents")
                            : QStringLiteral("_Kinship_Generation_CountedGreatGrandchildren"),
            level - 2);
    }
}
