#pragma once

#include "KinweaveCore/Model/Scopes/ScopeFilterComponents.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class ManagedObject;
class ManagedObjectContext;
class Scope;

// A test made from a filter for one pass over many objects: whatever the filter must look up (a
// label, the ancestors of a person) is looked up once when the test is made.
using ScopeObjectTest = std::function<bool(const ManagedObject *object)>;

// One filter of a scope: a class (what it looks at), a type (which variant, e.g. which text key)
// and the chosen values of its components in selectionDictionary.
class ScopeBaseFilter
{
public:
    virtual ~ScopeBaseFilter();

    QString filterClass() const { return m_filterClass; }
    QString type() const { return m_type; }

    QStringList filterComponentKeys() const { return m_componentKeys; }
    QHash<QString, ScopeFilterComponentPointer> filterComponents() const { return m_components; }
    ScopeFilterComponent *filterComponentForComponentKey(const QString &componentKey) const;

    QVariantMap &selectionDictionary() { return m_selection; }
    const QVariantMap &selectionDictionary() const { return m_selection; }
    QString selectedString(const QString &componentKey) const;

    Scope *scope() const { return m_scope; }
    void setScope(Scope *scope) { m_scope = scope; }

    // Same class, type and chosen values.
    bool isEqual(const ScopeBaseFilter &other) const;

    // Null when the filter cannot select anything as it stands (it then passes every object).
    virtual ScopeObjectTest makeTest(ManagedObjectContext *context) const = 0;
    // One line for the scope's description.
    virtual QString filterDescription() const;

protected:
    ScopeBaseFilter(const QString &filterClass, const QString &type);
    void addComponent(const ScopeFilterComponentPointer &component, const QVariant &initialValue);

private:
    QString m_filterClass;
    QString m_type;
    QStringList m_componentKeys;
    QHash<QString, ScopeFilterComponentPointer> m_components;
    QVariantMap m_selection;
    Scope *m_scope = nullptr;
};
using ScopeFilterPointer = std::shared_ptr<ScopeBaseFilter>;
