/*
 * Fills the base style with serif type and warm colours, giving a value to every colour key the
 * generators and books ask for.
 */
#include "KinweaveCore/Reports/BaseReportGeneratorClassicStyle.h"

BaseReportGeneratorClassicStyle::BaseReportGeneratorClassicStyle()
    : BaseReportGeneratorBaseStyle(styleIdentifier)
{
    namespace K = ReportStyleKeys;
    // Shared by headings, accent and chapter titles, so the three change together.
    const QColor red(122, 30, 30);
    setStandardLooks(
        QStringLiteral("serif"), QColor(28, 24, 20), red, QColor(110, 96, 84), QColor(92, 40, 24));
    setColor(K::AccentColorKey, red);
    setColor(K::RuleColorKey, QColor(190, 170, 150));
    setColor(K::TableHeaderBackgroundColorKey, QColor(242, 234, 222));
    setColor(K::TableStripeColorKey, QColor(252, 249, 244));
    setColor(K::SectionBackgroundColorKey, QColor(248, 243, 235));
    setColor(K::BookChapterTitleColorKey, red);
    setColor(K::BookSectionTitleColorKey, QColor(92, 40, 24));
}
