#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// Undo and redo of model edits. Every registration made during one pass of the event loop joins one
// group (like a user's single action), unless the caller opens groups explicitly. The groups of one
// editing run (typing in one field, see EditingRun) make one step, named after the field.
class UndoManager : public QObject
{
    Q_OBJECT
public:
    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    void registerUndo(std::function<void()> action);

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return m_level; }
    void setGroupsByEvent(bool groupsByEvent) { m_groupsByEvent = groupsByEvent; }
    bool groupsByEvent() const { return m_groupsByEvent; }

    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return m_state == State::Undoing; }
    bool isRedoing() const { return m_state == State::Redoing; }
    void removeAllActions();

    // Registration can be switched off (nested), e.g. for an import.
    void disableUndoRegistration() { ++m_disabled; }
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disabled == 0; }

    void setActionName(const QString &name);
    QString undoActionName() const;
    QString redoActionName() const;
    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }

    // Names the state the undone and redone steps have brought the model to: equal marks, equal
    // states. Undoing a step and redoing it comes back to the same mark; a new step, a run of
    // typing that grows a step, or dropping all actions gives a new one. openStepMark while a step
    // is still being recorded.
    static constexpr quint64 openStepMark = ~quint64(0);
    quint64 stateMark() const;

    // The state last saved, to tell when undoing or redoing has come back to it.
    void markSavedState();
    // An edit that no step records (registration off): undoing no longer leads back to the saved state.
    void noteChangeOutsideUndo() { m_savedStateReachable = false; }
    bool isAtSavedState() const { return m_savedStateReachable && stateMark() == m_savedMark; }

signals:
    void didUndo();
    void didRedo();
    void didCloseUndoGroup();

private:
    struct Group
    {
        std::vector<std::function<void()>> actions;
        QString name;
        quint64 run = 0; // the editing run its writes belong to (see EditingRun), 0 for none
        quint64 mark = 0; // the state it leads to (see stateMark), kept through undo and redo
    };
    enum class State { Normal, Undoing, Redoing };
    void closeAutomaticGroup();
    void closeOpenGroup();
    std::vector<Group> &targetStack();
    void run(std::vector<Group> &from, std::vector<Group> &to, State state);

    std::vector<Group> m_undo;
    std::vector<Group> m_redo;
    Group m_open;
    bool m_hasOpenGroup = false;
    bool m_automaticGroup = false;
    bool m_closeScheduled = false;
    bool m_groupsByEvent = true;
    int m_level = 0;
    int m_disabled = 0;
    State m_state = State::Normal;
    quint64 m_lastMark = 0;
    quint64 m_emptyMark = ++m_lastMark; // the state with nothing to undo
    quint64 m_savedMark = 0;
    bool m_savedStateReachable = false;
};
