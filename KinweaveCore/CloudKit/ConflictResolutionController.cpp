#include "KinweaveCore/CloudKit/ConflictResolutionController.h"

ConflictResolutionControllerConflict::ConflictResolutionControllerConflict(QObject *parent)
    : QObject(parent)
{
}

void ConflictResolutionControllerConflict::setProperties(const QList<Property> &properties)
{
    m_properties = properties;
    emit canBeResolvedChanged();
}

void ConflictResolutionControllerConflict::setResolution(const QString &key, int resolution)
{
    for (Property &property : m_properties) {
        if (property.key == key)
            property.resolution = resolution;
    }
    emit canBeResolvedChanged();
}

bool ConflictResolutionControllerConflict::canBeResolved() const
{
    for (const Property &property : m_properties) {
        if (property.resolution == Property::Undecided || property.resolution == Property::None)
            return false;
    }
    return m_open;
}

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
    if (!m_open)
        return;
    m_open = false;
    Completion completion = std::move(m_completion);
    m_completion = {};
    if (completion)
        completion(this, resolved);
}

ConflictResolutionController::ConflictResolutionController(QObject *attachment, QObject *parent)
    : QObject(parent)
    , m_attachment(attachment)
{
}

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
    if (ConflictResolutionControllerConflict *previous = conflictForRecord(conflict->recordIdentifier)) {
        m_conflicts.removeAll(previous);
        previous->deleteLater();
    }
    conflict->setParent(this);
    m_conflicts.append(conflict);
    emit conflictsChanged();
}

void ConflictResolutionController::removeAllConflicts()
{
    for (const QPointer<ConflictResolutionControllerConflict> &conflict : std::as_const(m_conflicts)) {
        if (conflict)
            conflict->deleteLater();
    }
    m_conflicts.clear();
    emit conflictsChanged();
}
