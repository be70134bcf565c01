/*
 * Keeps the table of report styles and answers for the looks of a single style. Menus, lookup by
 * identifier and copying all go through the static table, which pairs each identifier with a name
 * key and a factory. A concrete style fills the fonts, spacings and colours in its constructor
 * through the protected setters. Stored sizes stay unscaled and are multiplied only when read, so
 * the scaling can change repeatedly without adding up.
 */
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"

#include "KinweaveCore/Reports/BaseReportGeneratorClassicStyle.h"
#include "KinweaveCore/Reports/BaseReportGeneratorColorfulStyle.h"
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"

#include "platform/Localization.h"

#include <algorithm>

namespace {
namespace K = ReportStyleKeys;

// Returns the base pointer type for each style, so that factories of different classes fit the
// same table field.
template<class Style>
std::shared_ptr<BaseReportGeneratorBaseStyle> make()
{
    return std::make_shared<Style>();
}

// A style missing here cannot be found by identifier, and copy() of it would return a light style.
const BaseReportGeneratorBaseStyle::StyleClass styleClasses[] = {
    {BaseReportGeneratorLightStyle::styleIdentifier, "_ReportStyle_Light",
        make<BaseReportGeneratorLightStyle>},
    {BaseReportGeneratorClassicStyle::styleIdentifier, "_ReportStyle_Classic",
        make<BaseReportGeneratorClassicStyle>},
    {BaseReportGeneratorColorfulStyle::styleIdentifier, "_ReportStyle_Colorful",
        make<BaseReportGeneratorColorfulStyle>},
};
} // namespace

QString BaseReportGeneratorBaseStyle::StyleClass::displayName() const
{
    return L(K::TextTable, displayNameKey);
}

QList<const BaseReportGeneratorBaseStyle::StyleClass *>
BaseReportGeneratorBaseStyle::allAvailableStyleClasses()
{
    QList<const StyleClass *> all;
    // Iterating by reference matters: the pointers handed out lead into the static table and not
    // to a loop copy.
    for (const StyleClass &styleClass : styleClasses)
        all << &styleClass;
    return all;
}

const BaseReportGeneratorBaseStyle::StyleClass *BaseReportGeneratorBaseStyle::styleClassForIdentifier(
    const QString &identifier)
{
    for (const StyleClass &styleClass : styleClasses) {
        if (identifier == QLatin1String(styleClass.identifier))
            return &styleClass;
    }
    return nullptr;
}

std::shared_ptr<BaseReportGeneratorBaseStyle> BaseReportGeneratorBaseStyle::newStyleWithIdentifier(
    const QString &identifier)
{
    if (const StyleClass *styleClass = styleClassForIdentifier(identifier))
        return styleClass->create();
    return std::make_shared<BaseReportGeneratorLightStyle>();
}

BaseReportGeneratorBaseStyle::BaseReportGeneratorBaseStyle(const char *identifier)
    : m_identifier(QString::fromLatin1(identifier))
{
}

BaseReportGeneratorBaseStyle::~BaseReportGeneratorBaseStyle() = default;

QString BaseReportGeneratorBaseStyle::displayName() const
{
    const StyleClass *styleClass = styleClassForIdentifier(m_identifier);
    return styleClass ? styleClass->displayName() : m_identifier;
}

void BaseReportGeneratorBaseStyle::setFontScaling(qreal scaling)
{
    // Zero, negative and NaN scalings count as 1 before the clamp; 0.2 becomes 0.5 and 5 becomes
    // 3.
    m_fontScaling = std::clamp<qreal>(scaling > 0 ? scaling : 1.0, 0.5, 3.0);
}

ReportTextRun BaseReportGeneratorBaseStyle::runForRole(ReportTextRole role) const
{
    // A part without a look of its own gets the body's. Only this copy is scaled: a title of 22 at
    // scaling 1.5 comes out as 33.
    ReportTextRun run = m_runs.value(int(role), m_runs.value(int(ReportTextRole::Body)));
    run.fontSize *= m_fontScaling;
    return run;
}

QColor BaseReportGeneratorBaseStyle::colorWithKey(const QString &key) const
{
    return m_colors.value(key);
}

qreal BaseReportGeneratorBaseStyle::spacingAfterRole(ReportTextRole role) const
{
    // Unlike runForRole there is no fallback to the body: a part without a spacing gets 0.
    return m_spacings.value(int(role), 0) * m_fontScaling;
}

std::shared_ptr<BaseReportGeneratorBaseStyle> BaseReportGeneratorBaseStyle::copy() const
{
    // The looks come from the style's constructor again; only the scaling is carried over from
    // this object.
    std::shared_ptr<BaseReportGeneratorBaseStyle> copy = newStyleWithIdentifier(m_identifier);
    copy->m_fontScaling = m_fontScaling;
    return copy;
}

void BaseReportGeneratorBaseStyle::setStandardLooks(
    const QString &family, const QColor &text, const QColor &heading, const QColor &quiet, const QColor &link)
{
    auto look = [&family](qreal size, int weight, const QColor &color, bool italic = false) {
        ReportTextRun run;
        run.fontFamily = family;
        run.fontSize = size;
        run.weight = weight;
        run.color = color;
        run.italic = italic;
        return run;
    };
    using R = ReportTextRole;
    // The last argument is the room after the part at scaling 1: 2 keeps the subtitle close to the
    // title, 16 sets both off from what follows. Every role is given a look here, so these styles
    // never need the body fallback.
    setRun(R::Title, look(22, QFont::DemiBold, text), 2);
    setRun(R::Subtitle, look(12, QFont::Normal, quiet), 16);
    setRun(R::Heading, look(14, QFont::DemiBold, heading), 6);
    setRun(R::Subheading, look(11, QFont::DemiBold, text), 4);
    setRun(R::Body, look(10, QFont::Normal, text), 6);
    setRun(R::Small, look(8, QFont::Normal, quiet), 4);
    setRun(R::TableHeader, look(9, QFont::DemiBold, text), 0);
    setRun(R::TableBody, look(9, QFont::Normal, text), 0);
    setRun(R::Caption, look(8, QFont::Normal, quiet, true), 8);
    setRun(R::Link, look(9, QFont::Normal, link), 0);
    setRun(R::CitationMark, look(7, QFont::Normal, quiet), 0);
}

void BaseReportGeneratorBaseStyle::setRun(ReportTextRole role, const ReportTextRun &run, qreal spacingAfter)
{
    // Inserting replaces an earlier look, so a style that changes one part must do so after
    // setStandardLooks.
    m_runs.insert(int(role), run);
    m_spacings.insert(int(role), spacingAfter);
}

void BaseReportGeneratorBaseStyle::setColor(const char *key, const QColor &color)
{
    m_colors.insert(QString::fromLatin1(key), color);
}
