/*
 * Keeps a list of conflicts and leads the user through them one at a time, in an interface made by
 * name through ClassRegistry. A conflict ends in finish, which calls its completion and emits
 * finished; the controller then clears m_presented and shows the next from the event loop.
 * m_presenting tells that such a round is under way and m_presented which conflict is on show.
 * When none is left to show, the round ends and the interface is closed.
 */
#include "KinweaveCore/CloudKit/ConflictResolutionController.h"

#include "platform/ClassRegistry.h"

#include <QTimer>

ConflictResolutionControllerConflict::ConflictResolutionControllerConflict(QObject *parent)
    : QObject(parent)
{
}

void ConflictResolutionControllerConflict::setProperties(const QList<Property> &properties)
{
    m_properties = properties;
    emit canBeResolvedChanged();
}

// Answers a copy, so changes to it do not reach the conflict; setResolution is the way to make
// them. An unknown key gives a property whose resolution is None.
ConflictResolutionControllerConflict::Property ConflictResolutionControllerConflict::propertyForKey(
    const QString &key) const
{
    for (const Property &property : m_properties) {
        if (property.key == key)
            return property;
    }
    Property none;
    none.resolution = Property::None;
    return none;
}

// An unknown key changes nothing, though the signal is still sent.
void ConflictResolutionControllerConflict::setResolution(const QString &key, int resolution)
{
    for (Property &property : m_properties) {
        if (property.key == key)
            property.resolution = resolution;
    }
    emit canBeResolvedChanged();
}

// One property without a decision is enough to refuse. A conflict without properties can be
// resolved for as long as it is open.
bool ConflictResolutionControllerConflict::canBeResolved() const
{
    for (const Property &property : m_properties) {
        if (property.resolution == Property::Undecided || property.resolution == Property::None)
            return false;
    }
    return m_open;
}

// finish checks only that the conflict is open, so the caller must ask canBeResolved first.
void ConflictResolutionControllerConflict::markAsResolvedAndCallCompletionBlock()
{
    finish(true);
}

void ConflictResolutionControllerConflict::cancelAndCallCompletionBlock()
{
    finish(false);
}

void ConflictResolutionControllerConflict::finish(bool resolved)
{
    // Ends a conflict once only; later calls do nothing.
    if (!m_open)
        return;
    if (!resolved && waitsWhenCancelled) {
        // Both versions stay and the record waits; the completion is kept for a later decision.
        m_setAside = true;
        // The conflict stays open, but the controller still needs the signal to move on to the
        // next one.
        emit finished(false);
        return;
    }
    // Closed before the completion runs, so a call to finish from inside it returns at once.
    m_open = false;
    Completion completion = std::move(m_completion);
    m_completion = {};
    // The completion may delete this conflict. It runs from a local copy, and the signals are sent
    // only if the object still exists.
    const QPointer<ConflictResolutionControllerConflict> self(this);
    if (completion)
        completion(this, resolved);
    if (self) {
        emit canBeResolvedChanged();
        emit finished(resolved);
    }
}

ConflictResolutionController::ConflictResolutionController(QObject *attachment, QObject *parent)
    : QObject(parent)
    , m_attachment(attachment)
{
}

ConflictResolutionController::~ConflictResolutionController()
{
    m_presenting = false;
    if (m_userInterface) {
        m_userInterface->close();
        m_userInterface->teardown();
        delete m_userInterface;
        m_userInterface = nullptr;
    }
}

// Conflicts deleted elsewhere or already finished are left out; those set aside are still open and
// stay in.
QList<ConflictResolutionControllerConflict *> ConflictResolutionController::conflicts() const
{
    QList<ConflictResolutionControllerConflict *> open;
    for (const QPointer<ConflictResolutionControllerConflict> &conflict : m_conflicts) {
        if (conflict && conflict->isOpen())
            open.append(conflict);
    }
    return open;
}

ConflictResolutionControllerConflict *ConflictResolutionController::conflictForRecord(
    const QUuid &identifier) const
{
    for (ConflictResolutionControllerConflict *conflict : conflicts()) {
        if (conflict->recordIdentifier == identifier)
            return conflict;
    }
    return nullptr;
}

void ConflictResolutionController::addConflict(ConflictResolutionControllerConflict *conflict)
{
    if (!conflict)
        return;
    // Keeps one open conflict per record: a newer one replaces the older, whose completion is not
    // called.
    if (ConflictResolutionControllerConflict *previous = conflictForRecord(conflict->recordIdentifier)) {
        m_conflicts.removeAll(previous);
        // m_presented is cleared first so that the interface is free for another conflict.
        if (previous == m_presented && m_userInterface) {
            m_presented = nullptr;
            m_userInterface->conflictIsDone(previous);
        }
        // Disconnected at once because the object itself lives on until the event loop deletes it.
        previous->disconnect(this);
        previous->deleteLater();
    }
    conflict->setParent(this);
    m_conflicts.append(conflict);
    connect(conflict, &ConflictResolutionControllerConflict::finished, this,
        [this, conflict]() { conflictFinished(conflict); });
    emit conflictsChanged();
    // Two conflicts added in a row queue two calls; the second finds m_presented set and returns.
    if (m_presenting && !m_presented)
        QTimer::singleShot(0, this, [this]() { presentNextConflict(); });
}

// Drops the conflicts without calling their completions, and ends the round.
void ConflictResolutionController::removeAllConflicts()
{
    for (const QPointer<ConflictResolutionControllerConflict> &conflict : std::as_const(m_conflicts)) {
        if (conflict)
            conflict->deleteLater();
    }
    m_conflicts.clear();
    m_presenting = false;
    closeUserInterface();
    emit conflictsChanged();
}

void ConflictResolutionController::presentConflictsInUserInterface()
{
    if (!m_userInterface) {
        const QString name =
            QLatin1String(ConflictResolutionControllerUserInterfaceProtocol::userInterfaceClassName);
        // Without a registered interface class nothing is shown and the conflicts stay in the
        // list.
        if (!ClassRegistry::canCreate<ConflictResolutionControllerUserInterfaceProtocol,
                ConflictResolutionController *>(name))
            return;
        // If all open conflicts were set aside, a new interface would have nothing to show, so
        // none is made.
        bool any = false;
        for (ConflictResolutionControllerConflict *conflict : conflicts())
            any = any || !conflict->isSetAside();
        if (!any)
            return;
        m_userInterface = ClassRegistry::create<ConflictResolutionControllerUserInterfaceProtocol,
            ConflictResolutionController *>(name, this);
        if (!m_userInterface)
            return;
    }
    m_presenting = true;
    m_userInterface->open();
    // When a conflict is already on show it stays, and the interface is only asked to open again.
    if (!m_presented)
        presentNextConflict();
}

void ConflictResolutionController::conflictFinished(ConflictResolutionControllerConflict *conflict)
{
    emit conflictsChanged();
    // A conflict that ends while not on show needs no change in the interface.
    if (!m_userInterface || conflict != m_presented)
        return;
    m_presented = nullptr;
    m_userInterface->conflictIsDone(conflict);
    // The decision came from the conflict's own view: the next one follows once it has returned.
    QTimer::singleShot(0, this, [this]() {
        // Asked again because the round may have ended, or another conflict been presented, before
        // the timer fires.
        if (m_presenting && !m_presented)
            presentNextConflict();
    });
}

void ConflictResolutionController::presentNextConflict()
{
    if (!m_userInterface || m_presented)
        return;
    for (ConflictResolutionControllerConflict *conflict : conflicts()) {
        if (conflict->isSetAside())
            continue;
        m_presented = conflict;
        m_userInterface->presentConflict(conflict);
        return;
    }
    // With the round over, a conflict added later waits until presentConflictsInUserInterface is
    // called again.
    m_presenting = false;
    closeUserInterface();
}

void ConflictResolutionController::closeUserInterface()
{
    // The members are cleared before close is called, so anything it sets off finds no interface;
    // conflictFinished, for one, then returns early.
    ConflictResolutionControllerUserInterfaceProtocol *userInterface = m_userInterface;
    m_userInterface = nullptr;
    m_presented = nullptr;
    if (!userInterface)
        return;
    userInterface->close();
    userInterface->teardown();
    // It may be closing from a click inside it: it goes once that click has returned.
    if (auto *object = dynamic_cast<QObject *>(userInterface))
        object->deleteLater();
    else
        delete userInterface;
}
