#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <functional>

// One property of a conflict with the value of each side and the user's choice.
class ConflictResolutionControllerConflictBaseLeftRightProperty
{
public:
    enum Resolution : int { None = 0, Undecided = 1, Fixed = 2, Left = 3, Right = 4 };

    QString key;
    QString localizedPropertyDescription;
    QVariant valueToDisplayAtLeftSide;
    QVariant valueToDisplayAtRightSide;
    int resolution = Undecided;
    bool shouldBeDisplayed = true;
};

// One record changed on both sides: the left side is this database's, the right side the
// server's. It stays open (the record waits, unsynchronised) until it is resolved or cancelled; the
// completion is called once with the conflict.
class ConflictResolutionControllerConflict : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canBeResolved READ canBeResolved NOTIFY canBeResolvedChanged)
public:
    using Property = ConflictResolutionControllerConflictBaseLeftRightProperty;
    using Completion = std::function<void(ConflictResolutionControllerConflict *conflict, bool resolved)>;

    explicit ConflictResolutionControllerConflict(QObject *parent = nullptr);

    QUuid recordIdentifier;
    QString entityName;
    QString explanationString;
    QString leftSideUserIdentification;
    QString rightSideUserIdentification;
    // The server's revision the right side shows; a resolution is written over it.
    QString rightSideRevision;

    QList<Property> conflictPropertiesToPresent() const { return m_properties; }
    void setProperties(const QList<Property> &properties);
    // Sets the choice of the property with key; a conflict can be resolved once every property is
    // decided.
    void setResolution(const QString &key, int resolution);
    bool canBeResolved() const;
    bool isOpen() const { return m_open; }

    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    void markAsResolvedAndCallCompletionBlock();
    void cancelAndCallCompletionBlock();

signals:
    void canBeResolvedChanged();

private:
    void finish(bool resolved);
    QList<Property> m_properties;
    Completion m_completion;
    bool m_open = true;
};

// The open conflicts of one database, for the view that presents them. The attachment says where
// the view belongs (the database's package controller).
class ConflictResolutionController : public QObject
{
    Q_OBJECT
public:
    explicit ConflictResolutionController(QObject *attachment = nullptr, QObject *parent = nullptr);

    QObject *attachmentInformationForUserInterface() const { return m_attachment; }
    QList<ConflictResolutionControllerConflict *> conflicts() const;
    ConflictResolutionControllerConflict *conflictForRecord(const QUuid &identifier) const;
    // Takes the conflict (owned from now on) in place of an open one of the same record.
    void addConflict(ConflictResolutionControllerConflict *conflict);
    void removeAllConflicts();

signals:
    void conflictsChanged();

private:
    QPointer<QObject> m_attachment;
    QList<QPointer<ConflictResolutionControllerConflict>> m_conflicts;
};
