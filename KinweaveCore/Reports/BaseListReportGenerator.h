#pragma once

#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportRichText.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class BaseObject;
class Event;
class Family;
class ManagedObject;
class Person;
class ReportElementsBuilder;
class Scope;

namespace ListReportKeys {
// The saved scope whose objects a list report lists; none (or a scope that is gone): all of them.
inline constexpr char SelectedScopeUniqueIDOption[] = "selectedScopeUniqueID";
// Leave out the persons (and what belongs only to them) marked as private.
inline constexpr char HidePrivateInfoOption[] = "hidePrivateInfo";
} // namespace ListReportKeys

// The base of the reports that list a whole database, or the objects of a saved scope: persons,
// families, events, places, sources, to-dos. It finds the objects to list (alive, in the scope when
// one is chosen, private persons left out when asked), writes the list's title with what it lists,
// and the finished report that says there is nothing to list when nothing is left. Long lists are
// tables whose header row comes again on every page (ReportElementsBuilder::addTable).
//
// These reports are about no single subject: they ignore setPerson and setFamily, and an empty
// database gives a finished report, never an error. A book's section over chosen objects hands them
// over with setBaseObjects: the report then lists those of its entity in place of the scope's.
class BaseListReportGenerator : public BaseReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(QString selectedScopeUniqueID READ selectedScopeUniqueID WRITE setSelectedScopeUniqueID)
    Q_PROPERTY(bool hidePrivateInfo READ hidePrivateInfo WRITE setHidePrivateInfo)
public:
    using BaseReportGenerator::BaseReportGenerator;

    void configureWithOptionsController(BaseOptionsController *controller) override;

    QString selectedScopeUniqueID() const { return m_selectedScopeUniqueID; }
    void setSelectedScopeUniqueID(const QString &uniqueID) { m_selectedScopeUniqueID = uniqueID; }
    bool hidePrivateInfo() const { return m_hidePrivateInfo; }
    void setHidePrivateInfo(bool hide) { m_hidePrivateInfo = hide; }
    // None (the default): the scope's objects, or all.
    void setBaseObjects(const QList<BaseObject *> &objects) override { m_baseObjects = objects; }

    // The chosen scope when it still exists and filters objects of the entity; else none.
    Scope *selectedScope(const QString &entityName) const;
    // The objects of the entity the report lists: those of the chosen scope (all when there is none),
    // alive, without the private ones when they are hidden; in the context's order.
    QList<ManagedObject *> objectsToList(const QString &entityName) const
    {
        return objectsToList(entityName, m_hidePrivateInfo);
    }
    // The same, leaving the private ones out or not whatever the option says.
    QList<ManagedObject *> objectsToList(const QString &entityName, bool leavePrivateOut) const;
    template<class T>
    QList<T *> objectsToListAs(const QString &entityName) const
    {
        return objectsToListAs<T>(entityName, m_hidePrivateInfo);
    }
    template<class T>
    QList<T *> objectsToListAs(const QString &entityName, bool leavePrivateOut) const
    {
        QList<T *> list;
        const QList<ManagedObject *> objects = objectsToList(entityName, leavePrivateOut);
        list.reserve(objects.size());
        for (ManagedObject *object : objects) {
            if (auto *typed = dynamic_cast<T *>(object))
                list << typed;
        }
        return list;
    }
    // Whether the object stays out of the report as private: private ones are hidden and the object
    // is private (see isPrivateInReports).
    bool isHiddenAsPrivate(const ManagedObject *object) const
    {
        return m_hidePrivateInfo && isPrivateInReports(object);
    }
    // Marked private itself, or (an event, a fact, a family) belonging only to persons who are.
    static bool isPrivateInReports(const ManagedObject *object);

    // The events of the enabled types of the persons and of the families they are partners in (each
    // family once), without the private ones when they are hidden; in no particular order.
    QList<Event *> eventsOfPersons(const QList<Person *> &persons) const;

protected:
    // Who an event concerns, as a text that opens the person or family: the person's name, or the
    // partners' names joined by " & ".
    ReportRichText ownerOfEvent(
        ReportElementsBuilder &builder, const Event *event, ReportTextRole role) const;
    // The name of an event's type, looked up once per type of a long list (types of the user's own,
    // without identifier, each time).
    QString typeNameOfEvent(const Event *event, QHash<QString, QString> &names) const;
    using BaseReportGenerator::typeNameOfEvent;
    // The partners' names joined by " & ", a partner hidden as private named so.
    QString namesOfPartners(const Family *family) const;
    // The person or family of an event.
    static const ManagedObject *ownerObjectOfEvent(const Event *event);
    // The report's title, and under it the scope listed (when one is) and the summary given
    // ("12 persons").
    void addListTitle(
        ReportElementsBuilder &builder, const QString &summary, const QString &entityName) const;
    // The finished report with its title and the sentence that there is nothing to list (in the
    // scope, when one is chosen).
    ReportElementList nothingToListReport(const QString &entityName) const;
    // The sentence alone, for a part of a report that is empty.
    void addNothingToList(ReportElementsBuilder &builder, const QString &entityName) const;
    // "12 persons": a count with its word in the report's language, one and many from two keys.
    QString countText(qsizetype count, const char *oneKey, const char *manyKey) const;

    // A date as a sort key on a time line; undated: after every date.
    static qint64 sortKeyOfDate(const QString &date);

private:
    QList<BaseObject *> m_baseObjects;
    QString m_selectedScopeUniqueID;
    bool m_hidePrivateInfo = false;
};
