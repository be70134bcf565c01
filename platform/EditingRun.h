#pragma once

#include <QString>

// A run of edits the user makes in one control, such as typing into a field: the writes of one run
// become one undo step, named after the control. The control's binding marks each write with a
// Scope and ends the run when the editing ends; the undo manager asks for the run of the write it
// records. Main thread only.
class EditingRun
{
public:
    struct Current
    {
        quint64 serial = 0; // 0 for a write outside any run
        QString name;
    };
    static Current current();

    // The writes made while it lives belong to the run of key (the control), named name.
    class Scope
    {
    public:
        Scope(const void *key, const QString &name);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Current m_previous;
    };

    // The run of key ends: its next write starts a new step.
    static void end(const void *key);
};
