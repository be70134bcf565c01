/*
 * Scopes nest like a stack: each saves the run that was current, installs the serial its key holds
 * open, and restores the saved one when destroyed.
 */
#include "platform/EditingRun.h"

#include <QHash>

namespace {
struct Runs
{
    EditingRun::Current current;
    QHash<const void *, quint64> open; // key → serial of its run
    quint64 lastSerial = 0;
};

Runs &runs()
{
    static Runs state;
    return state;
}
} // namespace

EditingRun::Current EditingRun::current()
{
    return runs().current;
}

EditingRun::Scope::Scope(const void *key, const QString &name)
    : m_previous(runs().current)
{
    Runs &state = runs();
    auto it = state.open.find(key);
    // A first scope draws a new serial, starting at 1 because 0 means no run.
    if (it == state.open.end())
        it = state.open.insert(key, ++state.lastSerial);
    state.current = {it.value(), name};
}

EditingRun::Scope::~Scope()
{
    runs().current = m_previous;
}

void EditingRun::end(const void *key)
{
    runs().open.remove(key);
}
