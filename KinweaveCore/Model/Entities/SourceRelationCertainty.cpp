/*
 * Maps the stored rating numbers of a citation to localized texts. Each function has its own key
 * table, and valueText does the range check and lookup for them.
 */
#include "KinweaveCore/Model/Entities/SourceRelation.h"

#include "platform/Localization.h"

namespace {
constexpr char certaintyTable[] = "CoreSourceRelations";

// count must be the length of keys. A value outside 0 to count - 1 gives an empty string, which
// localizedCertaintyDescription leaves out.
QString valueText(const char *const *keys, int count, int value)
{
    if (value < 0 || value >= count)
        return QString();
    return L(QLatin1String(certaintyTable), QLatin1String(keys[value]));
}
} // namespace

QString SourceRelation::localizedStringForSourceRelationQuality(int quality)
{
    // The stored number is the index, so 0 is unreliable and 2 reliable; reordering the keys would
    // change the meaning of saved citations.
    static const char *const keys[] = {"_SourceRelation_Quality_Unreliable",
        "_SourceRelation_Quality_Questionable", "_SourceRelation_Quality_Reliable"};
    return valueText(keys, int(std::size(keys)), quality);
}

QString SourceRelation::localizedStringForSourceRelationInformation(int information)
{
    static const char *const keys[] = {"_SourceRelation_Information_Unknown",
        "_SourceRelation_Information_Primary", "_SourceRelation_Information_Secondary"};
    return valueText(keys, int(std::size(keys)), information);
}

QString SourceRelation::localizedStringForSourceRelationEvidence(int evidence)
{
    // Four entries here: 3 is negative evidence, while 4 gives an empty text.
    static const char *const keys[] = {"_SourceRelation_Evidence_Unknown", "_SourceRelation_Evidence_Direct",
        "_SourceRelation_Evidence_Indirect", "_SourceRelation_Evidence_Negative"};
    return valueText(keys, int(std::size(keys)), evidence);
}
