#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <optional>

class ManagedObjectContext;
class Person;

// Reads one person of the service's tree. A person the service merged into another answers with a
// move (301) to the survivor: movedToFamilySearchID then names it and no person is read.
class FamilySearchPersonReadJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setFamilySearchID(const QString &id) { m_familySearchID = id; }
    QString familySearchID() const { return m_familySearchID; }
    // After completion: the person, or none when it moved.
    const PersonFamilySearchEntry *personEntry() const { return m_entry ? &*m_entry : nullptr; }
    QString movedToFamilySearchID() const { return m_movedTo; }
    // After a failure: the service answered that the person was deleted (410).
    bool personWasDeleted() const { return m_deleted; }
    // The whole answer: the person with its couples and children with their parents.
    const FamilySearchGedcomXDocument &document() const { return m_document; }

    Request request() const override;
    bool acceptsStatus(int status) const override;
    void readHeaders(int status, const QHash<QByteArray, QByteArray> &headers) override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_familySearchID;
    std::optional<PersonFamilySearchEntry> m_entry;
    FamilySearchGedcomXDocument m_document;
    QString m_movedTo;
    bool m_deleted = false;
};

// Links a local person to a person of the service's tree: reads that person (a merged one is
// followed to its survivor), then sets the local person's "familySearchID" and takes the version
// read as current. A person that cannot be read changes nothing.
class FamilySearchPinPersonJob : public FamilySearchPersonReadJob
{
    Q_OBJECT
public:
    using FamilySearchPersonReadJob::FamilySearchPersonReadJob;

    void setLocalPerson(Person *person);
    Person *localPerson() const;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QPointer<ManagedObjectContext> m_context;
    Person *m_localPerson = nullptr;
};

// Possible matches in the service's tree: of a local person (the tree's match query, by names,
// gender, birth and death), or of a person of the tree (its possible duplicates). Persons the local
// person rejected before are left out when asked.
class FamilySearchPersonMatchJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setLocalPersonToMatch(const Person *person);
    void setFamilySearchID(const QString &id) { m_familySearchID = id; }
    void setIgnoreFamilySearchPersonIDsKnownAsBadMatches(const QStringList &ids) { m_ignored = ids; }
    const QList<FamilySearchMatchResult> &results() const { return m_results; }
    // The query sent for a local person ("givenName:Anna surname:Berg birthDate:1850").
    QString query() const { return m_query; }

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_query;
    QString m_familySearchID;
    QStringList m_ignored;
    QList<FamilySearchMatchResult> m_results;
};

// What hangs on a person of the tree, each read by its own request: record hints, discussion
// references, source references, changes and temple ordinances. Each result is a map of what the
// views show ("id", "title", "status": 1 pending, 2 accepted, 3 rejected for record hints; "type"
// and "status" for ordinances).
class FamilySearchPersonInformationReadJob : public FamilySearchJob
{
    Q_OBJECT
public:
    enum Kind { RecordHints, Discussions, Sources, Changes, Ordinances };
    FamilySearchPersonInformationReadJob(
        FamilySearchJobDelegate *delegate, Kind kind, const QString &familySearchID);

    Kind kind() const { return m_kind; }
    const QVariantList &results() const { return m_results; }

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    Kind m_kind;
    QString m_familySearchID;
    QVariantList m_results;
};

// Adds a local person to the service's tree and links it to the new person.
class FamilySearchCreatePersonJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setLocalPerson(Person *person);
    QString createdFamilySearchID() const { return m_createdID; }

    Request request() const override;
    void readHeaders(int status, const QHash<QByteArray, QByteArray> &headers) override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QPointer<ManagedObjectContext> m_context;
    Person *m_localPerson = nullptr;
    QByteArray m_body;
    QString m_createdID;
};
