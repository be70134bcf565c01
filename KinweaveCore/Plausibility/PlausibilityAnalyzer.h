#pragma once

#include "KinweaveCore/Plausibility/PlausibilityResult.h"

#include <QList>
#include <QString>
#include <QStringList>

class BaseSubPlausibilityAnalyzer;
class Family;
class ManagedObject;
class ManagedObjectContext;
class Person;
class PlausibilityDates;

// Finds implausible data among persons and families: lives that end before they begin, parents too
// young or too old for their children, children born after a parent died, ages beyond the highest
// age a person is taken to reach ("maxPersonAge"), events before a birth, partners married as
// children. Each check is a sub-analyser with a stable class name; a record that lists the name
// among its excluded checks is not checked by it, and a finding about it is dropped.
//
// Dates count only where they are certain: a finding needs the whole span of each date it compares
// (a year stands for the whole year, "ABT" widens a date by five years, "BEF" and "AFT" leave one end
// open), so partial or vague dates never raise a false alarm.
class PlausibilityAnalyzer
{
public:
    explicit PlausibilityAnalyzer(ManagedObjectContext *context);

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    void setObjectsToAnalyze(const QList<ManagedObject *> &objects) { m_objectsToAnalyze = objects; }
    QList<ManagedObject *> objectsToAnalyze() const { return m_objectsToAnalyze; }
    // Only these checks run (by class name); an empty list runs all of them.
    void setEnabledAnalyzerClassNames(const QStringList &names) { m_enabledAnalyzerClassNames = names; }

    // Every finding for the objects, each once, in the order of the objects and the checks.
    QList<PlausibilityResult> analyze() const;

    // The checks, in the order they run.
    static const QList<const BaseSubPlausibilityAnalyzer *> &allAnalyzerClasses();
    static const BaseSubPlausibilityAnalyzer *analyzerClassNamed(const QString &className);

private:
    ManagedObjectContext *m_context = nullptr;
    QList<ManagedObject *> m_objectsToAnalyze;
    QStringList m_enabledAnalyzerClassNames;
};

// One check. A person is checked on its own dates and against its parents and children; a family
// against its partners and children. Checks append findings; the analyser removes repeats. Checks read
// persons' dates through `dates`, which parses each date once per analysis, and may run on several
// threads at once: they only read the model.
class BaseSubPlausibilityAnalyzer
{
public:
    virtual ~BaseSubPlausibilityAnalyzer() = default;
    // The name records store to exclude the check.
    virtual QString className() const = 0;
    virtual QString displayName() const = 0;
    virtual void analyzePerson(Person *, PlausibilityDates &, QList<PlausibilityResult> &) const { }
    virtual void analyzeFamily(Family *, PlausibilityDates &, QList<PlausibilityResult> &) const { }
};
