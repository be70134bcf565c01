#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class ManagedObjectContext;

// Names one pane: the class name of the pane, the context of the document it works in, the pane's
// parameters (for an editor, the edited object) and an identifier drawn once when it is made.
//
// The class is a handle: copying a FunctionPaneDescription shares the one description, so every
// holder sees what a pane writes into its own parameters, and a handle's constness does not protect
// the description (as with a pointer). copy() makes a new description with a new identifier, the same
// name and context, and a new parameter dictionary holding the same values. A default-constructed
// handle is none.
//
// Two descriptions are equal when their identifiers, contexts, names and parameters are equal; since
// each description draws its own identifier, a description equals only itself.
class FunctionPaneDescription
{
public:
    FunctionPaneDescription() = default;
    FunctionPaneDescription(const QString &functionPaneName, ManagedObjectContext *context);

    bool isNull() const { return !m_data; }
    explicit operator bool() const { return bool(m_data); }

    QString functionPaneName() const;
    // A pane may switch the class of its own description (a log-in pane that becomes the start pane).
    void setFunctionPaneName(const QString &functionPaneName) const;
    ManagedObjectContext *managedObjectContext() const;
    // The pane's parameters, changed in place by the pane and its callers.
    QVariantMap &localFunctionPaneAttributes() const;
    QVariant localFunctionPaneAttribute(const QString &key) const;
    void setLocalFunctionPaneAttribute(const QString &key, const QVariant &value) const;
    QString uniqueIdentifier() const;

    // A new description (new identifier) with this one's name, context and parameter values.
    FunctionPaneDescription copy() const;

    bool isEqual(const FunctionPaneDescription &other) const;
    bool operator==(const FunctionPaneDescription &other) const { return isEqual(other); }
    bool operator!=(const FunctionPaneDescription &other) const { return !isEqual(other); }

private:
    struct Data;
    std::shared_ptr<Data> m_data;
};

// A path of descriptions, or one snapshot of it.
using FunctionPaneDescriptionList = QList<FunctionPaneDescription>;

size_t qHash(const FunctionPaneDescription &description, size_t seed = 0);

Q_DECLARE_METATYPE(FunctionPaneDescription)
Q_DECLARE_METATYPE(FunctionPaneDescriptionList)
