#pragma once

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/Scopes/ScopeBaseFilter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class EntityDescription;
class ManagedObjectContext;

// A filter that can be added to a scope, as the editor's menu offers it.
struct ScopeAvailableFilter
{
    bool prependSeparator = false;
    QString localizationKey; // title key in "CoreScopes"
    QString filterClass;
    QString type;
};

// All filters of a scope prepared for one pass over many objects.
class ScopeMatcher
{
public:
    bool matches(const ManagedObject *object) const;
    bool isEmpty() const { return m_tests.empty(); }
    // The objects that match, in their order; large lists are tested on several threads (the tests
    // only read).
    QList<ManagedObject *> matchingObjects(const QList<ManagedObject *> &objects) const;

private:
    friend class Scope;
    const EntityDescription *m_entity = nullptr;
    std::vector<ScopeObjectTest> m_tests;
};

// A saved filter over the objects of one entity (its filters and their evaluation live in
// KinweaveCore/Lists/Scopes/). Its filters are read from "scopeFilters" on
// first use and edited in memory; saveChanges writes them back.
//
// The stored form of "scopeFilters" is UTF-8 JSON:
//   {"format": "KinweaveScopeFilters", "version": 1,
//    "filters": [{"class": "ScopeTextFilter", "type": "name", "values": {"match": "contains", "text":
//    "Smith"}}]}
// Values are strings or integers. Anything else reads as no filters.
class Scope : public ManagedObject
{
public:
    KW_ENTITY(Scope)
    QString scopeEntity() const { return attributeValue(KW_ATTRIBUTE_INDEX("scopeEntity")).toString(); }
    void setScopeEntity(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("scopeEntity"), value); }
    QString scopeName() const { return attributeValue(KW_ATTRIBUTE_INDEX("scopeName")).toString(); }
    void setScopeName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("scopeName"), value); }
    QByteArray scopeFiltersData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("scopeFilters")).toByteArray();
    }
    void setScopeFiltersData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("scopeFilters"), value);
    }

    // The name, or a default text when it is empty.
    QString scopeNameToDisplay() const;
    // The filters in words, one per line.
    QString scopeDescription() const;
    static QString scopeNameToDisplayForName(const QString &name);

    // The filters being edited (mutable; editors insert at 0 and remove directly).
    QList<ScopeFilterPointer> &scopeFilters();
    QList<ScopeAvailableFilter> availableFilters() const;
    // A new filter for this scope, not yet in scopeFilters; null for an unknown class or type.
    ScopeFilterPointer filterOfClass(const QString &filterClass, const QString &type);
    void saveChanges();
    void discardUnsavedChanges();

    // The objects of scopeEntity that pass every filter.
    QList<ManagedObject *> objectsInScope();
    // The saved filters prepared for testing many objects.
    ScopeMatcher makeMatcher();

    static void addDefaultScopesInManagedObjectContext(ManagedObjectContext *context);
    static void removeAllScopesInManagedObjectContext(ManagedObjectContext *context);

    // The stored form; a damaged value gives no filters and sets *damaged.
    static QByteArray dataForFilters(const QList<ScopeFilterPointer> &filters);
    static QList<ScopeFilterPointer> filtersFromData(
        const QByteArray &data, const QString &entityName, bool *damaged = nullptr);

    static void registerDerivedKeys();

private:
    QList<ScopeFilterPointer> &loadedFilters() const;

    mutable std::optional<QList<ScopeFilterPointer>> m_filters;
    mutable QByteArray m_loadedData; // the stored value m_filters was read from
};
