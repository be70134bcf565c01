#pragma once

#include "platform/KeyValueCoding.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

class FamilySearchCoordinator;
class Person;

// The FamilySearch state of one local person, for the views that show it (the FamilySearch button,
// the status popover): whether the person is being checked, was not found, is linked to a
// FamilySearch person (and whether that changed since), or has possible matches. The state is
// observable ("state" and stateChanged).
//
// Checking needs a signed-in coordinator; signed out, start leaves the state at none. The service
// client sets the state as its answers come in.
class FamilySearchPersonStatusController : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
public:
    enum State {
        None = 0,
        Processing = 1,
        NotFound = 2,
        Pinned = 3,
        PinnedAndUpdated = 4,
        PinnedAndCurrent = 5,
        MatchQueryResultsAvailable = 6
    };

    FamilySearchPersonStatusController(
        Person *person, FamilySearchCoordinator *coordinator, QObject *parent = nullptr);
    ~FamilySearchPersonStatusController() override;

    QObject *asQObject() override { return this; }

    Person *person() const { return m_person; }
    FamilySearchCoordinator *coordinator() const;
    int state() const { return m_state; }
    // Ordinances of the person that are ready to be done.
    const QVariantList &readyOrdinancesResults() const { return m_readyOrdinancesResults; }
    bool isRunning() const { return m_running; }

    // Begins the check (signed in only); stop ends it and keeps the last state.
    virtual void start();
    virtual void stop();

signals:
    void stateChanged(int state);

protected:
    void setState(int state);
    void setReadyOrdinancesResults(const QVariantList &results);

private:
    Person *m_person;
    QPointer<FamilySearchCoordinator> m_coordinator;
    int m_state = None;
    QVariantList m_readyOrdinancesResults;
    bool m_running = false;
};
