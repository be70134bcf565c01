#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <functional>

class ConflictResolutionController;
class Person;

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

    // The person of each side to show in context, when the record is one (else none).
    Person *leftSidePersonToUseForUserContextPresentation = nullptr;
    Person *rightSidePersonToUseForUserContextPresentation = nullptr;
    // A conflict of sync left undecided keeps both versions: cancelling sets it aside, still open
    // (the record waits), instead of ending it.
    bool waitsWhenCancelled = false;

    QList<Property> conflictPropertiesToPresent() const { return m_properties; }
    Property propertyForKey(const QString &key) const;
    void setProperties(const QList<Property> &properties);
    // Sets the choice of the property with key; a conflict can be resolved once every property is
    // decided.
    void setResolution(const QString &key, int resolution);
    bool canBeResolved() const;
    bool isOpen() const { return m_open; }
    bool isSetAside() const { return m_setAside; }
    void setSetAside(bool setAside) { m_setAside = setAside; }

    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    void markAsResolvedAndCallCompletionBlock();
    void cancelAndCallCompletionBlock();

signals:
    void canBeResolvedChanged();
    // After the completion: resolved, cancelled or set aside.
    void finished(bool resolved);

private:
    void finish(bool resolved);
    QList<Property> m_properties;
    Completion m_completion;
    bool m_open = true;
    bool m_setAside = false;
};

// The window that shows a controller's conflicts one at a time. The controller makes it by the
// class name below (the application registers it), with itself as the argument, opens it, hands it
// each conflict and closes it when none is left; it owns it.
class ConflictResolutionControllerUserInterfaceProtocol
{
public:
    static constexpr char userInterfaceClassName[] = "ConflictResolutionControllerMacUserInterface";

    virtual ~ConflictResolutionControllerUserInterfaceProtocol() = default;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual void teardown() = 0;
    virtual void presentConflict(ConflictResolutionControllerConflict *conflict) = 0;
    virtual void conflictIsDone(ConflictResolutionControllerConflict *conflict) = 0;
};

// The open conflicts of one database, for the view that presents them. The attachment says where
// the view belongs (the database's package controller).
class ConflictResolutionController : public QObject
{
    Q_OBJECT
public:
    explicit ConflictResolutionController(QObject *attachment = nullptr, QObject *parent = nullptr);
    ~ConflictResolutionController() override;

    QObject *attachmentInformationForUserInterface() const { return m_attachment; }
    QList<ConflictResolutionControllerConflict *> conflicts() const;
    ConflictResolutionControllerConflict *conflictForRecord(const QUuid &identifier) const;
    // Takes the conflict (owned from now on) in place of an open one of the same record.
    void addConflict(ConflictResolutionControllerConflict *conflict);
    void removeAllConflicts();

    // Shows the open conflicts that are not set aside in the user interface, one after another
    // (later ones as they come), until none is left; nothing when the program has no interface.
    void presentConflictsInUserInterface();
    ConflictResolutionControllerUserInterfaceProtocol *userInterface() const { return m_userInterface; }
    ConflictResolutionControllerConflict *presentedConflict() const { return m_presented; }

signals:
    void conflictsChanged();

private:
    void conflictFinished(ConflictResolutionControllerConflict *conflict);
    void presentNextConflict();
    void closeUserInterface();

    QPointer<QObject> m_attachment;
    QList<QPointer<ConflictResolutionControllerConflict>> m_conflicts;
    ConflictResolutionControllerUserInterfaceProtocol *m_userInterface = nullptr;
    QPointer<ConflictResolutionControllerConflict> m_presented;
    bool m_presenting = false;
};
