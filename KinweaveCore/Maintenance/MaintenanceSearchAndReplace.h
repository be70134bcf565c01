#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class ManagedObject;
class ManagedObjectContext;

// Finds the objects of one entity whose chosen text properties match a text, and replaces the
// matched text in the objects the caller names. Matching runs in memory over the context's objects.
class MaintenanceSearchAndReplace
{
public:
    // Where the text must stand in a value.
    enum CompareMode { Contains = 0, BeginsWith = 1, EndsWith = 2, WholeValue = 3 };
    // How letters compare.
    enum MatchMode { IgnoreCase = 0, MatchCase = 1 };

    explicit MaintenanceSearchAndReplace(ManagedObjectContext *context);

    void setEntityName(const QString &name) { m_entityName = name; }
    QString entityName() const { return m_entityName; }
    void setEntityProperties(const QStringList &keys) { m_keys = keys; }
    QStringList entityProperties() const { return m_keys; }
    void setMatchString(const QString &text) { m_match = text; }
    void setCompareMode(int mode) { m_compareMode = mode; }
    void setMatchMode(int mode) { m_matchMode = mode; }
    void setReplaceString(const QString &text) { m_replace = text; }

    // The objects with a match in any of the properties, by their description; none for an empty
    // text.
    QList<ManagedObject *> matchedObjects() const;
    // Replaces the matches in those objects (one undo step) and answers how many objects changed,
    // or -1 when a change was refused, and then nothing changed.
    int replaceValuesInObjects(const QList<ManagedObject *> &objects, Message *error = nullptr);

    // The value with the matches replaced (the value itself without a match).
    QString replacedValue(const QString &value) const;
    bool valueMatches(const QString &value) const;

private:
    QPointer<ManagedObjectContext> m_context;
    QString m_entityName;
    QStringList m_keys;
    QString m_match;
    QString m_replace;
    int m_compareMode = Contains;
    int m_matchMode = IgnoreCase;
};
