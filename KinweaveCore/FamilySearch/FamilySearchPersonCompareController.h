#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include "platform/KeyValueCoding.h"

#include <QObject>
#include <QPointer>

#include <optional>

class FamilySearchCoordinator;
class FamilySearchPersonCompareController;
class ManagedObjectContext;
class Person;

class FamilySearchPersonCompareControllerDelegateProtocol
{
public:
    virtual ~FamilySearchPersonCompareControllerDelegateProtocol() = default;
    // The sides changed (a person read, a side state): the view rebuilds.
    virtual void familySearchPersonCompareControllerDidUpdate(FamilySearchPersonCompareController *) { }
};

// A local person beside a person of the service's tree. Each side has a state:
// 0 no person on that side, 1 being read, 2 a person not linked to the other side, 3 a person linked
// to another one (the local person to another person of the tree, or the tree's person to another
// local person), 4 the two linked to each other. (2, 2) offers linking, (3, 3) merging.
//
// "familySearchPersonEntry" and "localPerson" are observable. The person of the tree is read once and
// kept until flushPersonEntryCache; update reads what is missing.
class FamilySearchPersonCompareController : public QObject,
                                            public KeyValueCoding,
                                            public FamilySearchJobDelegate
{
    Q_OBJECT
public:
    enum SideState { NoPerson = 0, Processing = 1, Unlinked = 2, LinkedToAnother = 3, LinkedTogether = 4 };

    FamilySearchPersonCompareController(Person *localPerson, const QString &familySearchID,
        FamilySearchCoordinator *coordinator, FamilySearchPersonCompareControllerDelegateProtocol *delegate,
        QObject *parent = nullptr);
    ~FamilySearchPersonCompareController() override;

    QObject *asQObject() override { return this; }

    FamilySearchCoordinator *coordinator() const { return m_coordinator; }
    void setDelegate(FamilySearchPersonCompareControllerDelegateProtocol *delegate) { m_delegate = delegate; }
    void setWindowForFamilySearchErrorSheets(QObject *window) { m_windowForErrorSheets = window; }

    Person *localPerson() const;
    void setLocalPerson(Person *person);
    QString familySearchID() const { return m_familySearchID; }
    void setFamilySearchID(const QString &familySearchID);
    const PersonFamilySearchEntry *familySearchPersonEntry() const { return m_entry ? &*m_entry : nullptr; }

    int localSideState() const;
    int familySearchSideState() const;

    void flushPersonEntryCache();
    // Reads the person of the tree when it is not read yet.
    void update();
    // Links the local person to the tree's person (both sides in state 2).
    void pinLocalPersonToFamilySearchPerson();

protected:
    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    void setEntry(std::optional<PersonFamilySearchEntry> entry);
    void cancelJob();
    void tellDelegate();

    Person *m_localPerson = nullptr;
    QPointer<ManagedObjectContext> m_context;
    QString m_familySearchID;
    QPointer<FamilySearchCoordinator> m_coordinator;
    FamilySearchPersonCompareControllerDelegateProtocol *m_delegate = nullptr;
    QPointer<QObject> m_windowForErrorSheets;
    std::optional<PersonFamilySearchEntry> m_entry;
    QPointer<FamilySearchJob> m_job;
    bool m_readFailed = false;
};
