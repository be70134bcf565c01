#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"

FamilySearchPersonStatusController::FamilySearchPersonStatusController(
    Person *person, FamilySearchCoordinator *coordinator, QObject *parent)
    : QObject(parent)
    , m_person(person)
    , m_coordinator(coordinator)
{
}

FamilySearchPersonStatusController::~FamilySearchPersonStatusController() = default;

FamilySearchCoordinator *FamilySearchPersonStatusController::coordinator() const
{
    return m_coordinator;
}

void FamilySearchPersonStatusController::start()
{
    if (m_running || !m_person || !m_person->isAlive() || !m_coordinator || !m_coordinator->isLoggedIn())
        return;
    m_running = true;
    setState(Processing);
}

void FamilySearchPersonStatusController::stop()
{
    m_running = false;
}

void FamilySearchPersonStatusController::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    didChangeValueForKey(QStringLiteral("state"));
    emit stateChanged(state);
}

void FamilySearchPersonStatusController::setReadyOrdinancesResults(const QVariantList &results)
{
    m_readyOrdinancesResults = results;
    didChangeValueForKey(QStringLiteral("readyOrdinancesResults"));
}
