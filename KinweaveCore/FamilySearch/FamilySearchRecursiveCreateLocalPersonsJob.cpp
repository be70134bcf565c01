/*
 * Downloads a root person and its relatives in batches and turns them into local persons and
 * families. request() names the ids of the current batch; readResponse() makes the missing
 * persons, schedules their relatives, links what can be linked and picks the next batch;
 * wantsAnotherRequest() is true while that batch is not empty. Three collections steer the walk:
 * m_scheduled holds the ids ever chosen for reading, m_read those already answered, and m_local
 * the person for an id. Relationships wait in m_couples and m_childRelations until their persons
 * are settled.
 */
#include "KinweaveCore/FamilySearch/FamilySearchRecursiveCreateLocalPersonsJob.h"

#include "KinweaveCore/FamilySearch/FamilySearchLocalPersons.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

FamilySearchRecursiveCreateLocalPersonsJob::FamilySearchRecursiveCreateLocalPersonsJob(
    FamilySearchJobDelegate *delegate)
    : FamilySearchJob(delegate)
{
}

FamilySearchRecursiveCreateLocalPersonsJob::~FamilySearchRecursiveCreateLocalPersonsJob() = default;

QList<Person *> FamilySearchRecursiveCreateLocalPersonsJob::createdPersons() const
{
    // m_created keeps plain pointers, so they are looked at only while the context exists; persons
    // deleted since they were made are left out.
    QList<Person *> alive;
    if (!m_context)
        return alive;
    for (Person *person : m_created) {
        if (person->isAlive())
            alive.append(person);
    }
    return alive;
}

Person *FamilySearchRecursiveCreateLocalPersonsJob::rootPerson() const
{
    return localPerson(m_rootID);
}

Person *FamilySearchRecursiveCreateLocalPersonsJob::localPerson(const QString &id) const
{
    Person *person = m_context ? m_local.value(id) : nullptr;
    return person && person->isAlive() ? person : nullptr;
}

FamilySearchJob::Request FamilySearchRecursiveCreateLocalPersonsJob::request() const
{
    QStringList ids;
    // m_reading is still empty before the first answer, because startIfNeeded() runs in
    // readResponse(); the root is therefore named directly.
    if (!m_started) {
        ids.append(m_rootID);
    } else {
        for (const Pending &pending : m_reading)
            ids.append(pending.id);
    }
    Request request;
    request.path = QStringLiteral("/platform/tree/persons");
    request.query.addQueryItem(QStringLiteral("pids"), ids.join(QLatin1Char(',')));
    request.accept = FamilySearchGedcomX::FamilySearchMediaType;
    return request;
}

void FamilySearchRecursiveCreateLocalPersonsJob::startIfNeeded()
{
    if (m_started)
        return;
    m_started = true;
    // One pass over the database, so that each answer is matched by hash and not by a search.
    for (Person *person : m_context->allPersonsInContext()) {
        const QString id = person->familySearchID();
        // When several persons carry the same id, the first one met stands for it.
        if (!id.isEmpty() && !m_local.contains(id))
            m_local.insert(id, person);
    }
    m_mapping = std::make_unique<FamilySearchLocalPersons>(m_context);
    // A mode that is neither of the two named here goes Up, as Ancestors does.
    const int directions =
        m_mode == Descendants ? Down : (m_mode == AncestorsAndDescendants ? Up | Down : Up);
    m_generation = 1;
    m_scheduled.insert(m_rootID);
    m_reading = {{m_rootID, directions}};
}

void FamilySearchRecursiveCreateLocalPersonsJob::schedule(
    const QString &id, int directions, QList<Pending> &into)
{
    // An id is taken once for the whole job, so a person reached on two paths is read once and a
    // circle of relationships ends. The first call also settles the directions.
    if (id.isEmpty() || m_scheduled.contains(id))
        return;
    m_scheduled.insert(id);
    into.append({id, directions});
}

void FamilySearchRecursiveCreateLocalPersonsJob::takeNextRead()
{
    m_reading.clear();
    // The generation goes up only when its last batch has been taken. With 120 persons in
    // generation 2, the counter becomes 2 once and the reads have 50, 50 and 20 ids. When both
    // lists are empty, m_reading stays empty and wantsAnotherRequest() turns false.
    if (m_thisGeneration.isEmpty() && !m_nextGeneration.isEmpty()) {
        m_thisGeneration = std::exchange(m_nextGeneration, {});
        ++m_generation;
    }
    const qsizetype count = std::min<qsizetype>(personsPerRead, m_thisGeneration.size());
    m_reading = m_thisGeneration.mid(0, count);
    m_thisGeneration.remove(0, count);
}

bool FamilySearchRecursiveCreateLocalPersonsJob::wantsAnotherRequest() const
{
    return !m_reading.isEmpty();
}

// Serves children and partners too. It sets *waiting to true but never back to false, so one flag,
// started at false, gathers the outcome of several calls.
Person *FamilySearchRecursiveCreateLocalPersonsJob::resolvedParent(const QString &id, bool *waiting) const
{
    if (id.isEmpty())
        return nullptr;
    if (Person *person = localPerson(id))
        return person;
    // Still to be read: the family waits for it. Never to be read: the family goes without.
    if (m_scheduled.contains(id) && !m_read.contains(id))
        *waiting = true;
    return nullptr;
}

void FamilySearchRecursiveCreateLocalPersonsJob::linkFamilies()
{
    const auto familyOf = [this](Person *first, Person *second) -> Family * {
        // Puts the man first and the woman second, whichever order the service used. A lone parent
        // comes with the other pointer null: a mother passed as first is moved to second.
        if ((first && first->gender() == PersonFamilySearchEntry::Female)
            || (second && second->gender() == PersonFamilySearchEntry::Male))
            std::swap(first, second);
        const QList<Family *> existing = m_context->allFamiliesWithManAndWoman(first, second);
        if (!existing.isEmpty())
            return existing.first();
        Family *family = m_context->createNewFamily();
        family->setMan(first);
        family->setWoman(second);
        return family;
    };
    // Returning false keeps the couple for a later answer; true drops it, whether its family was
    // made or one of the persons will not come.
    m_couples.removeIf([&](const FamilySearchCoupleEntry &couple) {
        bool waiting = false;
        Person *first = resolvedParent(couple.person1, &waiting);
        Person *second = resolvedParent(couple.person2, &waiting);
        if (waiting)
            return false;
        if (first && second)
            familyOf(first, second);
        return true;
    });
    m_childRelations.removeIf([&](const FamilySearchChildAndParentsEntry &relation) {
        bool waiting = false;
        Person *child = resolvedParent(relation.child, &waiting);
        Person *first = resolvedParent(relation.parent1, &waiting);
        Person *second = resolvedParent(relation.parent2, &waiting);
        if (waiting)
            return false;
        if (child && (first || second)) {
            Family *family = familyOf(first, second);
            if (!family->childRelationForChild(child))
                family->addChildToFamily(child);
        }
        return true;
    });
}

bool FamilySearchRecursiveCreateLocalPersonsJob::readResponse(const QByteArray &body, Message *error)
{
    if (!m_context)
        return failWith(
            error, FamilySearchMessages::unreadableAnswer(QStringLiteral("the database is gone")));
    // Must be taken before startIfNeeded(), which sets m_started.
    const bool first = !m_started;
    startIfNeeded();
    FamilySearchGedcomXDocument document;
    QString problem;
    // No content: none of the persons asked for is on the service (any more).
    if (!body.trimmed().isEmpty() && !FamilySearchGedcomX::read(body, &document, &problem))
        return failWith(error, FamilySearchMessages::unreadableAnswer(problem));
    // Only the root must be found. An empty first answer fails here too, whereas persons absent
    // from later answers are passed over.
    if (first && !document.personWithID(m_rootID))
        return failWith(error, FamilySearchMessages::unreadableAnswer(QStringLiteral("no person")));

    const int createdBefore = personsDownloaded();
    // With m_generations at 3, generations 1 and 2 schedule relatives and generation 3 is read
    // without looking further.
    const bool mayGoOn = m_generation < m_generations;
    for (const Pending &pending : std::as_const(m_reading)) {
        // Marked even when the answer lacks the person; otherwise resolvedParent() would keep its
        // families waiting.
        m_read.insert(pending.id);
        const PersonFamilySearchEntry *entry = document.personWithID(pending.id);
        if (!entry)
            continue;
        if (!m_local.contains(pending.id)) {
            if (Person *person = m_mapping->createLocalPerson(*entry)) {
                m_local.insert(pending.id, person);
                m_created.append(person);
            }
        }
        if (!mayGoOn)
            continue;
        for (const FamilySearchChildAndParentsEntry &relation : std::as_const(document.childAndParents)) {
            if ((pending.directions & Up) && relation.child == pending.id) {
                schedule(relation.parent1, Up, m_nextGeneration);
                schedule(relation.parent2, Up, m_nextGeneration);
            }
            if ((pending.directions & Down)
                && (relation.parent1 == pending.id || relation.parent2 == pending.id)) {
                // Going down from A with child C and other parent B, C gets Down and is followed
                // in turn, while B gets 0.
                schedule(relation.child, Down, m_nextGeneration);
                schedule(relation.parent1 == pending.id ? relation.parent2 : relation.parent1, 0,
                    m_nextGeneration);
            }
        }
        if (pending.directions & Down) {
            for (const FamilySearchCoupleEntry &couple : std::as_const(document.couples)) {
                if (couple.person1 == pending.id)
                    schedule(couple.person2, 0, m_nextGeneration);
                else if (couple.person2 == pending.id)
                    schedule(couple.person1, 0, m_nextGeneration);
            }
        }
    }
    // The relationships among the persons of the download, each kept once until it can be made.
    for (const FamilySearchChildAndParentsEntry &relation : std::as_const(document.childAndParents)) {
        const QString key =
            relation.child + QLatin1Char('<') + relation.parent1 + QLatin1Char('+') + relation.parent2;
        // Checked after the scheduling above, so relatives found in this answer count already. A
        // child of the last generation keeps no relation whose parents were both never scheduled.
        if (m_scheduled.contains(relation.child)
            && (m_scheduled.contains(relation.parent1) || m_scheduled.contains(relation.parent2))
            && !m_relationKeys.contains(key)) {
            m_relationKeys.insert(key);
            m_childRelations.append(relation);
        }
    }
    for (const FamilySearchCoupleEntry &couple : std::as_const(document.couples)) {
        const QString key = couple.person1 + QLatin1Char('&') + couple.person2;
        if (m_scheduled.contains(couple.person1) && m_scheduled.contains(couple.person2)
            && !m_relationKeys.contains(key)) {
            m_relationKeys.insert(key);
            m_couples.append(couple);
        }
    }
    linkFamilies();
    if (first && !m_context->startPerson())
        m_context->setStartPerson(rootPerson());
    // Replaces m_reading, so it has to come after the loop over it and after m_nextGeneration was
    // filled.
    takeNextRead();
    if (personsDownloaded() != createdBefore)
        emit personsDownloadedChanged(personsDownloaded());
    return true;
}
