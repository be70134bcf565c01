/*
 * Supplies what is shown for one function: its titles from the localisation table, an icon read on
 * demand and a count turned into text. Enabled state and position are not stored here; those calls
 * go to the category, which keeps them in the settings and calls announceEnabledChange when the
 * disabled list changes. Without a category the function counts as enabled, has position -1 and
 * ignores both setters.
 */
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "platform/Localization.h"

namespace {
const char *functionNamesTable = "CoreFunctionPaneNames";
}

PaneCategoryFunction::PaneCategoryFunction(PaneCategory *category)
    : m_category(category)
{
}

PaneCategoryFunction::~PaneCategoryFunction() = default;

void PaneCategoryFunction::setFunctionPaneDescription(const FunctionPaneDescription &description)
{
    m_functionPaneDescription = description;
}

QString PaneCategoryFunction::title() const
{
    if (m_localizeKeyForTitle.isEmpty())
        return QString();
    return L(QString::fromLatin1(functionNamesTable), m_localizeKeyForTitle);
}

QString PaneCategoryFunction::abbreviatedTitle() const
{
    if (!m_localizeKeyForTitle.isEmpty()) {
        const QString table = QString::fromLatin1(functionNamesTable);
        const QString key = m_localizeKeyForTitle + QStringLiteral("_Abbreviated");
        // The table is asked first, so that a missing abbreviation leads to the full title.
        if (Localization::hasText(table, key))
            return Localization::text(table, key);
    }
    return title();
}

bool PaneCategoryFunction::enabled() const
{
    return !m_category || m_category->isFunctionEnabled(this);
}

void PaneCategoryFunction::setEnabled(bool enabled)
{
    if (m_category)
        m_category->setFunctionEnabled(this, enabled);
}

int PaneCategoryFunction::order() const
{
    // The cast only lets the pointer be compared with the list's entries. A function not yet added
    // to its category also gets -1.
    return m_category ? int(m_category->orderedFunctions().indexOf(const_cast<PaneCategoryFunction *>(this)))
                      : -1;
}

void PaneCategoryFunction::setOrder(int order)
{
    if (m_category)
        m_category->setFunctionOrder(this, order);
}

void PaneCategoryFunction::setCountToDisplay(int count)
{
    // A recount that ends at the same number sends no notice.
    if (count == m_countToDisplay)
        return;
    m_countToDisplay = count;
    didChangeValueForKey(QStringLiteral("countToDisplay"));
    emit countToDisplayChanged();
}

QString PaneCategoryFunction::countTextString() const
{
    if (m_countToDisplay < 0)
        return QString();
    const QString &format = m_countToDisplay == 1 ? m_singularFormat : m_pluralFormat;
    return Localization::format(format, {m_countToDisplay});
}

void PaneCategoryFunction::announceEnabledChange()
{
    didChangeValueForKey(QStringLiteral("enabled"));
    emit enabledChanged();
}

QImage PaneCategoryFunction::icon() const
{
    // The image is kept after the first successful read; while the result is null, each call tries
    // again.
    if (m_icon.isNull() && !m_iconName.isEmpty())
        m_icon = BRDrawing_ImagesHelper::imageNamed(m_iconName);
    return m_icon;
}
