#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class ManagedObject;
class MergeController;

// A question the merge asks the user about one incoming record. The wizard shows it and answers with
// the controller's delegateDidFinishUserQuery; until then the merge waits.
class MergeUserQuery
{
public:
    MergeUserQuery(MergeController *controller, QString entityName);
    virtual ~MergeUserQuery();

    MergeController *userQueryController() const { return m_controller; }
    const QString &entityName() const { return m_entityName; }
    // Answered with the default because the wizard had no step to ask it with: the finished list
    // counts these.
    bool answeredWithoutAsking() const { return m_answeredWithoutAsking; }
    // Takes the default answer (add as new, or no place chosen) without asking.
    virtual void answerWithoutAsking();
    virtual void teardown();

protected:
    void markAnsweredWithoutAsking() { m_answeredWithoutAsking = true; }

private:
    QPointer<MergeController> m_controller;
    QString m_entityName;
    bool m_answeredWithoutAsking = false;
};

namespace MergeQueryKeys {
inline constexpr char compareScore[] = "CompareScore";
inline constexpr char objectID[] = "ObjectID";
} // namespace MergeQueryKeys

// Which record of the open database an incoming person, family or source is: the candidates with
// their scores ("CompareScore", 0 to 1, and "ObjectID"), best first.
class MergeMatchingObjectUserQuery : public MergeUserQuery
{
public:
    enum Result : int { NoResult = 0, Merge = 2, Drop = 3, AddAsNew = 4 };

    MergeMatchingObjectUserQuery(
        MergeController *controller, const QString &entityName, ManagedObject *incoming);

    // The incoming record (of the merged database).
    ManagedObject *objectToMergeForMainContext() const { return m_incoming; }
    const QList<QVariantMap> &compareObjectsInformation() const { return m_candidates; }
    ManagedObject *possibleObjectForMainContextForCompareObjectsInformation(
        const QVariantMap &information) const;
    // None for −1 or an index out of range.
    ManagedObject *possibleObjectForMainContextAtIndex(int index) const;
    void selectCompareObjectInformationAtIndex(int index);
    int selectedIndex() const { return m_selected; }
    ManagedObject *selectedObject() const { return possibleObjectForMainContextAtIndex(m_selected); }
    int result() const { return m_result; }
    void setResult(int result) { m_result = result; }
    // A record of the open database the user picked: added as a candidate (scored) and selected.
    void addPossiblyMatchingObjectToUserQuery(ManagedObject *object);
    void addCandidate(ManagedObject *object, double score);

    void answerWithoutAsking() override;

private:
    ManagedObject *m_incoming;
    QList<QVariantMap> m_candidates;
    int m_selected = -1;
    int m_result = NoResult;
};

// Which of several places of the open database with the same name an incoming place is, shown with
// an event that uses it (top) and the person or family of that event (bottom).
class MergeSelectCorrectObjectUserQuery : public MergeUserQuery
{
public:
    MergeSelectCorrectObjectUserQuery(MergeController *controller, ManagedObject *incoming,
        const QList<ManagedObject *> &possible, ManagedObject *event, ManagedObject *owner);

    ManagedObject *incomingObject() const { return m_incoming; }
    const QList<QVariantMap> &possibleObjectsInformation() const { return m_possible; }
    // A record of the open database, or of the merged one for the context identifiers.
    ManagedObject *objectForMainContextForObjectID(const QString &objectID) const;
    QString objectIDForTopContextView() const { return m_event; }
    QString objectIDForBottomContextView() const { return m_owner; }
    // −1 adds the incoming place as a new one.
    void selectPossibleObjectInformationAtIndex(int index);
    int selectedIndex() const { return m_selected; }
    ManagedObject *selectedObject() const;

    void answerWithoutAsking() override;

private:
    ManagedObject *m_incoming;
    QList<QVariantMap> m_possible;
    QString m_event;
    QString m_owner;
    int m_selected = -1;
};
