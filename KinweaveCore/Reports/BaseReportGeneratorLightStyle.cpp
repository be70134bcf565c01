/*
 * Fills the base style with greys in the program's own font family, giving a value to every colour
 * key.
 */
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"

BaseReportGeneratorLightStyle::BaseReportGeneratorLightStyle()
    : BaseReportGeneratorBaseStyle(styleIdentifier)
{
    namespace K = ReportStyleKeys;
    // The link colour is the one clear hue here, so clickable names stand out from the grey text.
    setStandardLooks(
        QString(), QColor(34, 34, 34), QColor(60, 60, 60), QColor(112, 112, 112), QColor(30, 70, 130));
    setColor(K::AccentColorKey, QColor(90, 90, 90));
    setColor(K::RuleColorKey, QColor(200, 200, 200));
    setColor(K::TableHeaderBackgroundColorKey, QColor(240, 240, 240));
    setColor(K::TableStripeColorKey, QColor(250, 250, 250));
    setColor(K::SectionBackgroundColorKey, QColor(246, 246, 246));
    setColor(K::BookChapterTitleColorKey, QColor(34, 34, 34));
    setColor(K::BookSectionTitleColorKey, QColor(80, 80, 80));
}
