/*
 * Keeps a pane's name, context, parameters and identifier in one shared block, reached through
 * handles that first check whether they are empty. Reading from an empty handle gives empty values
 * and writing to it does nothing. The const setters change the shared block, so a change made
 * through one handle shows in every other handle on it.
 */
#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/KeyValueCoding.h"

#include <QHashFunctions>
#include <QPointer>
#include <QUuid>

struct FunctionPaneDescription::Data
{
    QString functionPaneName;
    // The document outlives its descriptions; the guard only keeps a late reader from a dangling one.
    QPointer<ManagedObjectContext> context;
    QVariantMap attributes;
    QString uniqueIdentifier;
};

FunctionPaneDescription::FunctionPaneDescription(
    const QString &functionPaneName, ManagedObjectContext *context)
    : m_data(std::make_shared<Data>())
{
    m_data->functionPaneName = functionPaneName;
    m_data->context = context;
    // copy() goes through this constructor too, which is how a copy comes by an identifier of its
    // own.
    m_data->uniqueIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString FunctionPaneDescription::functionPaneName() const
{
    return m_data ? m_data->functionPaneName : QString();
}

void FunctionPaneDescription::setFunctionPaneName(const QString &functionPaneName) const
{
    if (m_data)
        m_data->functionPaneName = functionPaneName;
}

ManagedObjectContext *FunctionPaneDescription::managedObjectContext() const
{
    return m_data ? m_data->context.data() : nullptr;
}

QVariantMap &FunctionPaneDescription::localFunctionPaneAttributes() const
{
    // None has no parameters; writing into this empty stand-in changes nothing anybody reads.
    static thread_local QVariantMap none;
    // All empty handles of a thread share this map, so it is cleared on each request; otherwise
    // one caller would find what an earlier one wrote.
    if (!m_data) {
        none.clear();
        return none;
    }
    return m_data->attributes;
}

QVariant FunctionPaneDescription::localFunctionPaneAttribute(const QString &key) const
{
    return m_data ? m_data->attributes.value(key) : QVariant();
}

void FunctionPaneDescription::setLocalFunctionPaneAttribute(const QString &key, const QVariant &value) const
{
    if (!m_data)
        return;
    // A nil value removes the key, so clearing a parameter and never having set it look the same
    // to a reader and to isEqual.
    if (kvcIsNil(value))
        m_data->attributes.remove(key);
    else
        m_data->attributes.insert(key, value);
}

QString FunctionPaneDescription::uniqueIdentifier() const
{
    return m_data ? m_data->uniqueIdentifier : QString();
}

FunctionPaneDescription FunctionPaneDescription::copy() const
{
    if (!m_data)
        return FunctionPaneDescription();
    FunctionPaneDescription result(m_data->functionPaneName, m_data->context);
    result.m_data->attributes = m_data->attributes;
    return result;
}

bool FunctionPaneDescription::isEqual(const FunctionPaneDescription &other) const
{
    // This also settles the case of two empty handles, which are equal.
    if (m_data == other.m_data)
        return true;
    if (!m_data || !other.m_data)
        return false;
    if (m_data->uniqueIdentifier != other.m_data->uniqueIdentifier || m_data->context != other.m_data->context
        || m_data->functionPaneName != other.m_data->functionPaneName)
        return false;
    const QVariantMap &a = m_data->attributes;
    const QVariantMap &b = other.m_data->attributes;
    if (a.size() != b.size())
        return false;
    // The sizes match, so finding each key of a in b with an equal value is enough: b has no room
    // for a further key.
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto found = b.constFind(it.key());
        if (found == b.cend() || !kvcValuesEqual(it.value(), found.value()))
            return false;
    }
    return true;
}

size_t qHash(const FunctionPaneDescription &description, size_t seed)
{
    // Only the identifier is hashed, because it stays fixed after construction while the name and
    // parameters may be rewritten in place. A description used as a hash key therefore stays
    // findable, and empty handles all hash alike, as their equality requires.
    return qHash(description.uniqueIdentifier(), seed);
}
