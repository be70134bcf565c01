/*
 * Holds what the filters have in common: their components, the value chosen for each, and the text
 * that describes them. Derived constructors call addComponent, which enters a component in the key
 * list, the component table and the selection together. The key list keeps the order of adding,
 * which the hash does not, and filterDescription follows it.
 */
#include "KinweaveCore/Model/Scopes/ScopeBaseFilter.h"

#include "platform/Localization.h"

ScopeBaseFilter::ScopeBaseFilter(const QString &filterClass, const QString &type)
    : m_filterClass(filterClass)
    , m_type(type)
{
}

ScopeBaseFilter::~ScopeBaseFilter() = default;

void ScopeBaseFilter::addComponent(const ScopeFilterComponentPointer &component, const QVariant &initialValue)
{
    m_componentKeys.append(component->componentKey());
    m_components.insert(component->componentKey(), component);
    m_selection.insert(component->componentKey(), initialValue);
}

// The pointer stays owned by this filter; it is null for an unknown key.
ScopeFilterComponent *ScopeBaseFilter::filterComponentForComponentKey(const QString &componentKey) const
{
    return m_components.value(componentKey).get();
}

QString ScopeBaseFilter::selectedString(const QString &componentKey) const
{
    return m_selection.value(componentKey).toString();
}

bool ScopeBaseFilter::isEqual(const ScopeBaseFilter &other) const
{
    return m_filterClass == other.m_filterClass && m_type == other.m_type && m_selection == other.m_selection;
}

QString ScopeBaseFilter::filterDescription() const
{
    QStringList parts {L(QStringLiteral("CoreScopes"), QStringLiteral("_Scopes_Filter_") + m_type)};
    for (const QString &key : m_componentKeys) {
        const QString value = selectedString(key);
        if (value.isEmpty())
            continue;
        // Label, type and object components are left out, because their values are unique IDs and
        // not readable text. Numbers are included, as their component derives from the text
        // component.
        if (auto *selection =
                dynamic_cast<ScopeFilterSelectionComponent *>(filterComponentForComponentKey(key)))
            parts.append(selection->localizedNameForKey(value));
        else if (dynamic_cast<ScopeFilterTextComponent *>(filterComponentForComponentKey(key))
            || dynamic_cast<ScopeFilterDateComponent *>(filterComponentForComponentKey(key)))
            parts.append(value);
    }
    return parts.join(QLatin1Char(' '));
}
