/*
 * Fills the base style with blue headings and pale blue table tints, giving a value to every
 * colour key.
 */
#include "KinweaveCore/Reports/BaseReportGeneratorColorfulStyle.h"

BaseReportGeneratorColorfulStyle::BaseReportGeneratorColorfulStyle()
    : BaseReportGeneratorBaseStyle(styleIdentifier)
{
    namespace K = ReportStyleKeys;
    // Shared by headings, accent and chapter titles; section titles get a green of their own to
    // stand apart.
    const QColor blue(28, 92, 160);
    setStandardLooks(QString(), QColor(30, 34, 40), blue, QColor(96, 108, 124), QColor(20, 100, 170));
    setColor(K::AccentColorKey, blue);
    setColor(K::RuleColorKey, QColor(188, 208, 230));
    setColor(K::TableHeaderBackgroundColorKey, QColor(222, 236, 250));
    setColor(K::TableStripeColorKey, QColor(246, 250, 255));
    setColor(K::SectionBackgroundColorKey, QColor(238, 245, 252));
    setColor(K::BookChapterTitleColorKey, blue);
    setColor(K::BookSectionTitleColorKey, QColor(40, 120, 110));
}
