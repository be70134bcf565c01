#pragma once

#include <QList>
#include <QString>

class ManagedObject;

// One finding of the plausibility checks: the warning the user reads, the records it concerns and
// the check that found it (the name the records store when the user ignores it).
class PlausibilityResult
{
public:
    PlausibilityResult() = default;
    PlausibilityResult(
        const QString &description, const QList<ManagedObject *> &affected, const QString &check)
        : m_localizedDescription(description)
        , m_affectedObjects(affected)
        , m_responsibleSubPlausibilityAnalyzerClassName(check)
    {
    }

    QString localizedDescription() const { return m_localizedDescription; }
    QList<ManagedObject *> affectedObjects() const { return m_affectedObjects; }
    QString responsibleSubPlausibilityAnalyzerClassName() const
    {
        return m_responsibleSubPlausibilityAnalyzerClassName;
    }

    bool operator==(const PlausibilityResult &other) const = default;

private:
    QString m_localizedDescription;
    QList<ManagedObject *> m_affectedObjects;
    QString m_responsibleSubPlausibilityAnalyzerClassName;
};
