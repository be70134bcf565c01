#pragma once

#include "KinweaveCore/Reports/ReportRichText.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace ReportStyleKeys {
// Colours books ask of a style.
inline constexpr char BookChapterTitleColorKey[] = "BookChapterTitleColorKey";
inline constexpr char BookSectionTitleColorKey[] = "BookSectionTitleColorKey";
// Colours the generators ask.
inline constexpr char AccentColorKey[] = "AccentColorKey";
inline constexpr char RuleColorKey[] = "RuleColorKey";
inline constexpr char TableHeaderBackgroundColorKey[] = "TableHeaderBackgroundColorKey";
inline constexpr char TableStripeColorKey[] = "TableStripeColorKey";
inline constexpr char SectionBackgroundColorKey[] = "SectionBackgroundColorKey";
// The table of the styles' names.
inline constexpr char TextTable[] = "CoreReports";
} // namespace ReportStyleKeys

// The parts of a report a style gives a look to.
enum class ReportTextRole {
    Title,
    Subtitle,
    Heading,
    Subheading,
    Body,
    Small,
    TableHeader,
    TableBody,
    Caption,
    Link,
    CitationMark,
};

// The look of a report: the font, size, weight and colour of each part, its colours, and a scale
// for every size. A generator writes these looks into the elements it makes, so a report keeps its
// look when it is saved, edited or printed; the report controller keeps its style for what comes
// after (a book's chapter titles, say).
//
// Styles are known by identifier; BaseReportGeneratorLightStyle is the one every unknown identifier
// falls back to.
class BaseReportGeneratorBaseStyle
{
public:
    struct StyleClass
    {
        const char *identifier;
        // Key of the style's name in the table "CoreReports".
        const char *displayNameKey;
        std::function<std::shared_ptr<BaseReportGeneratorBaseStyle>()> create;
        QString displayName() const;
    };

    // In the order the style menus list them.
    static QList<const StyleClass *> allAvailableStyleClasses();
    // None for an identifier no style has.
    static const StyleClass *styleClassForIdentifier(const QString &identifier);
    // A new style of that identifier, the light style when there is none.
    static std::shared_ptr<BaseReportGeneratorBaseStyle> newStyleWithIdentifier(const QString &identifier);

    virtual ~BaseReportGeneratorBaseStyle();

    QString identifier() const { return m_identifier; }
    QString displayName() const;
    qreal fontScaling() const { return m_fontScaling; }
    // Between 0.5 and 3.
    void setFontScaling(qreal scaling);

    // The look of a part, its size scaled (the run's text is empty).
    ReportTextRun runForRole(ReportTextRole role) const;
    // Invalid for a key the style has no colour for.
    QColor colorWithKey(const QString &key) const;
    // The room after an element of that part, scaled like the sizes.
    qreal spacingAfterRole(ReportTextRole role) const;

    std::shared_ptr<BaseReportGeneratorBaseStyle> copy() const;

protected:
    explicit BaseReportGeneratorBaseStyle(const char *identifier);
    // Every part's look from one family (empty: the program's) and four colours: the text, the
    // headings, the quieter parts (subtitles, small print, marks) and the names one can click.
    void setStandardLooks(const QString &family, const QColor &text, const QColor &heading,
        const QColor &quiet, const QColor &link);
    void setRun(ReportTextRole role, const ReportTextRun &run, qreal spacingAfter);
    void setColor(const char *key, const QColor &color);

private:
    QString m_identifier;
    qreal m_fontScaling = 1.0;
    QHash<int, ReportTextRun> m_runs;
    QHash<int, qreal> m_spacings;
    QHash<QString, QColor> m_colors;
};
