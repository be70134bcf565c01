#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>

class FamilySearchLocalPersons;
class ManagedObjectContext;
class Person;

// Downloads a person of the service's tree and its relatives into the local database, generation by
// generation: each request reads the persons of one generation (up to personsPerRead at once) with
// their couples and parents, makes a local person for each one the database has not got yet (linked
// by its "familySearchID") and the families between them, and finds the next generation in the
// answer. The root is generation 1, so three generations of ancestors are the root, its parents and
// its grandparents. Descendants come with their partners, so that their families have both parents.
//
// What was made stays when the job fails or is cancelled between two requests: the caller keeps it
// in one undo group. An empty database takes the root as its start person.
class FamilySearchRecursiveCreateLocalPersonsJob : public FamilySearchJob
{
    Q_OBJECT
    Q_PROPERTY(int personsDownloaded READ personsDownloaded NOTIFY personsDownloadedChanged)
public:
    // The tags of the download sheet's mode menu.
    enum Mode { Ancestors = 0, Descendants = 1, AncestorsAndDescendants = 2 };
    static constexpr int personsPerRead = 50;

    explicit FamilySearchRecursiveCreateLocalPersonsJob(FamilySearchJobDelegate *delegate);
    ~FamilySearchRecursiveCreateLocalPersonsJob() override;

    void setManagedObjectContext(ManagedObjectContext *context) { m_context = context; }
    void setFamilySearchIDOfRootPerson(const QString &id) { m_rootID = id; }
    QString familySearchIDOfRootPerson() const { return m_rootID; }
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    // At least 1 (the root alone).
    void setGenerationsToTraverse(int generations) { m_generations = std::max(1, generations); }
    int generationsToTraverse() const { return m_generations; }

    // The local persons made so far, and how many.
    int personsDownloaded() const { return int(m_created.size()); }
    QList<Person *> createdPersons() const;
    Person *rootPerson() const;

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;
    bool wantsAnotherRequest() const override;

signals:
    void personsDownloadedChanged(int personsDownloaded);

private:
    enum Direction { Up = 1, Down = 2 };
    struct Pending
    {
        QString id;
        int directions = 0; // Direction flags; 0 for a partner, who is read but not followed
    };
    void startIfNeeded();
    void takeNextRead();
    void schedule(const QString &id, int directions, QList<Pending> &into);
    Person *localPerson(const QString &id) const;
    // Makes the families of the relationships read whose persons are all made (or never will be).
    void linkFamilies();
    Person *resolvedParent(const QString &id, bool *waiting) const;

    QPointer<ManagedObjectContext> m_context;
    QString m_rootID;
    int m_mode = Ancestors;
    int m_generations = 3;
    bool m_started = false;
    std::unique_ptr<FamilySearchLocalPersons> m_mapping;
    // Local persons by their FamilySearch id: those the database had, and those made here.
    QHash<QString, Person *> m_local;
    QList<Person *> m_created;
    QSet<QString> m_scheduled;
    QSet<QString> m_read;
    int m_generation = 1;
    QList<Pending> m_thisGeneration;
    QList<Pending> m_nextGeneration;
    QList<Pending> m_reading;
    QList<FamilySearchChildAndParentsEntry> m_childRelations;
    QList<FamilySearchCoupleEntry> m_couples;
    QSet<QString> m_relationKeys;
};
