#include "KinweaveCore/Model/UndoManager.h"

#include "platform/EditingRun.h"

#include <QTimer>

UndoManager::UndoManager(QObject *parent)
    : QObject(parent)
{
}

UndoManager::~UndoManager() = default;

std::vector<UndoManager::Group> &UndoManager::targetStack()
{
    return m_state == State::Undoing ? m_redo : m_undo;
}

void UndoManager::registerUndo(std::function<void()> action)
{
    if (m_disabled > 0 || !action)
        return;
    if (m_state != State::Normal) {
        // While undoing, the inverse actions form the group that redo will run (and vice versa).
        m_open.actions.push_back(std::move(action));
        m_hasOpenGroup = true;
        return;
    }
    const EditingRun::Current run = EditingRun::current();
    if (!m_hasOpenGroup) {
        m_hasOpenGroup = true;
        m_automaticGroup = m_level == 0;
        if (m_automaticGroup && m_groupsByEvent && !m_closeScheduled) {
            m_closeScheduled = true;
            QTimer::singleShot(0, this, &UndoManager::closeAutomaticGroup);
        }
        m_open.run = run.serial;
        if (m_open.name.isEmpty())
            m_open.name = run.name;
    } else if (m_open.run != run.serial) {
        m_open.run = 0; // more than one control's edit: a step of its own
    }
    m_open.actions.push_back(std::move(action));
    m_redo.clear();
}

void UndoManager::closeAutomaticGroup()
{
    m_closeScheduled = false;
    if (m_hasOpenGroup && m_automaticGroup && m_level == 0 && m_state == State::Normal)
        closeOpenGroup();
}

void UndoManager::closeOpenGroup()
{
    if (!m_hasOpenGroup)
        return;
    m_hasOpenGroup = false;
    m_automaticGroup = false;
    if (m_open.actions.empty()) {
        m_open = Group();
        return;
    }
    // A run of typing in one field is one step: its later writes join the step of its first, as
    // long as nothing else was done in between. Undone in reverse, they restore the value before
    // the run.
    if (m_state == State::Normal && m_open.run != 0 && !m_undo.empty() && m_undo.back().run == m_open.run) {
        Group &step = m_undo.back();
        step.mark = ++m_lastMark; // the step now leads elsewhere
        step.actions.insert(step.actions.end(), std::make_move_iterator(m_open.actions.begin()),
            std::make_move_iterator(m_open.actions.end()));
        m_open = Group();
        emit didCloseUndoGroup();
        return;
    }
    if (m_open.mark == 0)
        m_open.mark = ++m_lastMark;
    targetStack().push_back(std::move(m_open));
    m_open = Group();
    emit didCloseUndoGroup();
}

void UndoManager::beginUndoGrouping()
{
    if (m_level == 0 && m_hasOpenGroup && m_automaticGroup)
        closeOpenGroup();
    if (m_level == 0) {
        m_hasOpenGroup = true;
        m_automaticGroup = false;
    }
    ++m_level;
}

void UndoManager::endUndoGrouping()
{
    if (m_level == 0)
        return;
    if (--m_level == 0)
        closeOpenGroup();
}

void UndoManager::undo()
{
    if (m_state != State::Normal)
        return;
    if (m_hasOpenGroup && m_level == 0)
        closeOpenGroup();
    if (m_undo.empty())
        return;
    run(m_undo, m_redo, State::Undoing);
    emit didUndo();
}

void UndoManager::redo()
{
    if (m_state != State::Normal || m_redo.empty())
        return;
    if (m_hasOpenGroup && m_level == 0)
        closeOpenGroup();
    run(m_redo, m_undo, State::Redoing);
    emit didRedo();
}

void UndoManager::run(std::vector<Group> &from, std::vector<Group> &to, State state)
{
    Group group = std::move(from.back());
    from.pop_back();
    m_state = state;
    m_open = Group();
    m_open.name = group.name;
    m_open.mark = group.mark;
    m_hasOpenGroup = true;
    for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it)
        (*it)();
    m_hasOpenGroup = false;
    // What the actions registered is the group that reverses them.
    if (!m_open.actions.empty())
        to.push_back(std::move(m_open));
    m_open = Group();
    m_state = State::Normal;
}

bool UndoManager::canUndo() const
{
    return !m_undo.empty() || (m_hasOpenGroup && m_state == State::Normal && !m_open.actions.empty());
}

bool UndoManager::canRedo() const
{
    return !m_redo.empty();
}

quint64 UndoManager::stateMark() const
{
    if (m_hasOpenGroup && m_state == State::Normal && !m_open.actions.empty())
        return openStepMark;
    return m_undo.empty() ? m_emptyMark : m_undo.back().mark;
}

void UndoManager::markSavedState()
{
    // A save ends the step being recorded by itself: what comes after it is another step.
    if (m_hasOpenGroup && m_automaticGroup && m_level == 0 && m_state == State::Normal)
        closeOpenGroup();
    m_savedMark = stateMark();
    // Saved while a step is still being recorded: the step, once closed, is past the saved state.
    m_savedStateReachable = m_savedMark != openStepMark;
}

void UndoManager::removeAllActions()
{
    m_emptyMark = ++m_lastMark;
    m_undo.clear();
    m_redo.clear();
    m_open = Group();
    m_hasOpenGroup = m_level > 0;
    m_automaticGroup = false;
}

void UndoManager::enableUndoRegistration()
{
    if (m_disabled > 0)
        --m_disabled;
}

void UndoManager::setActionName(const QString &name)
{
    if (m_hasOpenGroup)
        m_open.name = name;
    else if (!m_undo.empty())
        m_undo.back().name = name;
}

QString UndoManager::undoActionName() const
{
    if (m_hasOpenGroup && !m_open.actions.empty())
        return m_open.name;
    return m_undo.empty() ? QString() : m_undo.back().name;
}

QString UndoManager::redoActionName() const
{
    return m_redo.empty() ? QString() : m_redo.back().name;
}
