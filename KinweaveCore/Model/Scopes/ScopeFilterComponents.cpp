/*
 * Builds the components that describe a filter's controls, and supplies the localized texts shown
 * for choices and chosen objects. A component holds no value itself: the value sits in the
 * filter's selection under the component's key. That is why the display name of a chosen object is
 * worked out from a filter and a key, by way of the filter's scope and its context.
 */
#include "KinweaveCore/Model/Scopes/ScopeFilterComponents.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/Localization.h"

ScopeFilterComponent::ScopeFilterComponent(Kind kind, const QString &componentKey)
    : m_kind(kind)
    , m_componentKey(componentKey)
{
}

ScopeFilterComponent::~ScopeFilterComponent() = default;

ScopeFilterSelectionComponent::ScopeFilterSelectionComponent(
    const QString &componentKey, const QStringList &keys)
    : ScopeFilterComponent(Kind::Selection, componentKey)
    , m_keys(keys)
{
}

QString ScopeFilterSelectionComponent::localizationKeyForKey(const QString &key)
{
    return QStringLiteral("_Scopes_Choice_") + key;
}

// The key is not checked against the list of choices, so a value outside it is still looked up.
QString ScopeFilterSelectionComponent::localizedNameForKey(const QString &key) const
{
    return L(QStringLiteral("CoreScopes"), localizationKeyForKey(key));
}

ScopeFilterLabelComponent::ScopeFilterLabelComponent(const QString &componentKey)
    : ScopeFilterComponent(Kind::Label, componentKey)
{
}

ScopeFilterConclusionTypeComponent::ScopeFilterConclusionTypeComponent(
    const QString &componentKey, const QString &conclusionType)
    : ScopeFilterComponent(Kind::ConclusionType, componentKey)
    , m_conclusionType(conclusionType)
{
}

ScopeFilterTextComponent::ScopeFilterTextComponent(
    const QString &componentKey, const QString &placeholderLocalizationKey)
    : ScopeFilterTextComponent(Kind::Text, componentKey, placeholderLocalizationKey)
{
}

// Lets a derived component keep the text behaviour but report its own kind. A number component
// therefore also passes a dynamic_cast to the text component, and only kind() tells the two apart.
ScopeFilterTextComponent::ScopeFilterTextComponent(
    Kind kind, const QString &componentKey, const QString &placeholderLocalizationKey)
    : ScopeFilterComponent(kind, componentKey)
    , m_placeholder(placeholderLocalizationKey)
{
}

ScopeFilterNumberComponent::ScopeFilterNumberComponent(
    const QString &componentKey, const QString &placeholderLocalizationKey)
    : ScopeFilterTextComponent(Kind::Number, componentKey, placeholderLocalizationKey)
{
}

ScopeFilterDateComponent::ScopeFilterDateComponent(const QString &componentKey)
    : ScopeFilterComponent(Kind::Date, componentKey)
{
}

ScopeFilterBaseObjectSelectionComponent::ScopeFilterBaseObjectSelectionComponent(
    const QString &componentKey, const QString &entityName)
    : ScopeFilterComponent(Kind::BaseObjectSelection, componentKey)
    , m_entityName(entityName)
{
}

QString ScopeFilterBaseObjectSelectionComponent::displayNameForSelectedObjectInFilter(
    const ScopeBaseFilter *filter, const QString &componentKey)
{
    // The object can only be looked up through the scope's context, so a filter not yet given a
    // scope yields an empty name.
    if (!filter || !filter->scope() || !filter->scope()->managedObjectContext())
        return QString();
    // Null when the key is unknown or names a component of another kind. It is tested below,
    // before entityName() is read from it.
    const auto *component = dynamic_cast<ScopeFilterBaseObjectSelectionComponent *>(
        filter->filterComponentForComponentKey(componentKey));
    const QString uniqueID = filter->selectedString(componentKey);
    if (!component || uniqueID.isEmpty())
        return QString();
    const auto *object = dynamic_cast<BaseObject *>(
        filter->scope()->managedObjectContext()->objectForUniqueID(uniqueID, component->entityName()));
    return object ? object->objectDescription() : QString();
}

QString ScopeFilterBaseObjectSelectionComponent::displayNameForNoSelectedObjectForEntityName(
    const QString &entityName)
{
    // The entity name completes the key: "Person" gives "_Scopes_NoSelectedObject_Person".
    return L(QStringLiteral("CoreScopes"), QStringLiteral("_Scopes_NoSelectedObject_") + entityName);
}
