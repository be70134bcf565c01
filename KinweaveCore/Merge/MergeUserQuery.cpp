/*
 * Keeps the state of one question about an incoming record: the possible matches, the chosen index
 * and the default answer. Matches are stored as identifier strings and turned back into records
 * through the controller on demand, so these lookups give null once the controller is gone. When a
 * query is answered without asking, the subclass puts its default in place first and then calls
 * the base, which marks the query and reports to the controller. That order matters, because the
 * controller may read the answer during the report.
 */
#include "KinweaveCore/Merge/MergeUserQuery.h"

#include "KinweaveCore/Merge/MergeController.h"
#include "KinweaveCore/Merge/PersonMatchScorer.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

MergeUserQuery::MergeUserQuery(MergeController *controller, QString entityName)
    : m_controller(controller)
    , m_entityName(std::move(entityName))
{
}

MergeUserQuery::~MergeUserQuery() = default;

void MergeUserQuery::answerWithoutAsking()
{
    // Set before the report, so the controller already sees the flag when it is told.
    markAnsweredWithoutAsking();
    // Null after teardown or once the controller has been destroyed; the query is then marked but
    // nobody is told.
    if (m_controller)
        m_controller->delegateDidFinishUserQuery(this, false);
}

void MergeUserQuery::teardown()
{
    // The selection and the stored identifiers stay readable afterwards; what needs the controller
    // returns null from here on.
    m_controller = nullptr;
}

namespace {
ManagedObject *objectInPrimary(const MergeUserQuery *query, const QString &objectID)
{
    MergeController *controller = query->userQueryController();
    return controller ? controller->managedObjectInMainContextForManagedObjectInPrimaryDatabaseID(objectID)
                      : nullptr;
}

QString idOf(const ManagedObject *object)
{
    ManagedObjectContext *context = object ? object->managedObjectContext() : nullptr;
    return context ? context->idForObject(object) : QString();
}
} // namespace

MergeMatchingObjectUserQuery::MergeMatchingObjectUserQuery(
    MergeController *controller, const QString &entityName, ManagedObject *incoming)
    : MergeUserQuery(controller, entityName)
    , m_incoming(incoming)
{
}

ManagedObject *MergeMatchingObjectUserQuery::possibleObjectForMainContextForCompareObjectsInformation(
    const QVariantMap &information) const
{
    return objectInPrimary(this, information.value(QLatin1String(MergeQueryKeys::objectID)).toString());
}

ManagedObject *MergeMatchingObjectUserQuery::possibleObjectForMainContextAtIndex(int index) const
{
    // Index −1 is the normal state before a choice, so selectedObject relies on this check for its
    // null.
    if (index < 0 || index >= m_candidates.size())
        return nullptr;
    return possibleObjectForMainContextForCompareObjectsInformation(m_candidates.at(index));
}

void MergeMatchingObjectUserQuery::selectCompareObjectInformationAtIndex(int index)
{
    // An index out of range clears the choice instead of keeping the earlier one: with three
    // candidates 2 selects the last, 3 leaves −1.
    m_selected = index >= 0 && index < m_candidates.size() ? index : -1;
}

// Appends without sorting or looking for a duplicate, so the order is the caller's. Indexes handed
// out earlier, the selected one included, stay valid.
void MergeMatchingObjectUserQuery::addCandidate(ManagedObject *object, double score)
{
    QVariantMap information;
    information.insert(QLatin1String(MergeQueryKeys::compareScore), score);
    information.insert(QLatin1String(MergeQueryKeys::objectID), idOf(object));
    m_candidates.append(information);
}

void MergeMatchingObjectUserQuery::addPossiblyMatchingObjectToUserQuery(ManagedObject *object)
{
    // A record of another entity is ignored and the selection stays as it was.
    if (!object || object->entityName() != entityName())
        return;
    const QString id = idOf(object);
    // A record that is listed already is selected where it stands and keeps its score, so picking
    // it by hand adds no second row.
    for (int i = 0; i < m_candidates.size(); ++i) {
        if (m_candidates[i].value(QLatin1String(MergeQueryKeys::objectID)).toString() == id) {
            m_selected = i;
            return;
        }
    }
    // Stays 0 for entities other than persons, which the scorer does not compare. A scorer without
    // a context has no candidates of its own but can still compare two given persons.
    double score = 0;
    if (auto *person = dynamic_cast<Person *>(object)) {
        if (auto *incoming = dynamic_cast<Person *>(m_incoming))
            score = PersonMatchScorer(nullptr).score(incoming, person);
    }
    addCandidate(object, score);
    // The new candidate is the last one: added to a list of two, it gets index 2.
    m_selected = int(m_candidates.size()) - 1;
}

void MergeMatchingObjectUserQuery::answerWithoutAsking()
{
    // Has to come before the base call, which reports to the controller.
    m_result = AddAsNew;
    MergeUserQuery::answerWithoutAsking();
}

MergeSelectCorrectObjectUserQuery::MergeSelectCorrectObjectUserQuery(MergeController *controller,
    ManagedObject *incoming, const QList<ManagedObject *> &possible, ManagedObject *event,
    ManagedObject *owner)
    : MergeUserQuery(controller, QStringLiteral("Place"))
    , m_incoming(incoming)
    , m_event(idOf(event))
    , m_owner(idOf(owner))
{
    // The list is filled here and nowhere else, so an index checked once stays valid for the life
    // of the query.
    for (ManagedObject *object : possible) {
        QVariantMap information;
        information.insert(QLatin1String(MergeQueryKeys::objectID), idOf(object));
        m_possible.append(information);
    }
}

ManagedObject *MergeSelectCorrectObjectUserQuery::objectForMainContextForObjectID(
    const QString &objectID) const
{
    if (ManagedObject *object = objectInPrimary(this, objectID))
        return object;
    // The event and its owner shown beside the question come with the incoming place; identifiers
    // name their database, so one of the other side is never taken for one of the open one.
    MergeController *controller = userQueryController();
    return controller ? controller->managedObjectInMainContextForManagedObjectInSecondaryDatabaseID(objectID)
                      : nullptr;
}

void MergeSelectCorrectObjectUserQuery::selectPossibleObjectInformationAtIndex(int index)
{
    m_selected = index >= 0 && index < m_possible.size() ? index : -1;
}

ManagedObject *MergeSelectCorrectObjectUserQuery::selectedObject() const
{
    // Without this check −1 would reach at(), which requires an index inside the list.
    if (m_selected < 0)
        return nullptr;
    return objectForMainContextForObjectID(
        m_possible.at(m_selected).value(QLatin1String(MergeQueryKeys::objectID)).toString());
}

void MergeSelectCorrectObjectUserQuery::answerWithoutAsking()
{
    // Drops a choice the user may have begun, so the controller finds no place selected when the
    // base reports.
    m_selected = -1;
    MergeUserQuery::answerWithoutAsking();
}
