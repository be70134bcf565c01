#pragma once

#include <QImage>
#include <QString>

#include <functional>

// How a long framework job (import, export, merge, migration, PDF and book generation, publishing,
// sync) drives a progress display. A pure interface: the application's progress window and the merge
// sheet's progress view implement it; the job only calls it.
//
// Rules for jobs:
// - the job runs on the calling thread and reports its progress as it goes;
// - the job's cancel action must not outlive the job: install it with a ProgressCancelGuard, which
//   clears it when the job returns, or have the action only set a flag the job owns for that time;
// - the job never keeps the display after it returns.
class ProgressWindowProtocol
{
public:
    virtual ~ProgressWindowProtocol() = default;
    virtual void open() = 0;
    virtual void close() = 0;
    // Percent done; a negative value means the amount is not known.
    virtual void setProgress(double percent) = 0;
    virtual double progress() const = 0;
    virtual void setHeadlineTextString(const QString &text) = 0;
    virtual void setInformativeTextString(const QString &text) = 0;
    virtual void setProgressTextUnderIndicator(const QString &text) = 0;
    virtual void setIcon(const QImage &icon) = 0;
    // What to do when the user asks to cancel; an empty action means the job cannot be cancelled
    // (any more).
    virtual void setCancelAction(std::function<void()> action) = 0;
};

// Installs a job's cancel action for as long as the guard lives and clears it when the guard goes,
// so the display can never call into a job that has returned.
class ProgressCancelGuard
{
public:
    ProgressCancelGuard(ProgressWindowProtocol *progress, std::function<void()> action)
        : m_progress(progress)
    {
        if (m_progress)
            m_progress->setCancelAction(std::move(action));
    }
    ~ProgressCancelGuard()
    {
        if (m_progress)
            m_progress->setCancelAction({});
    }
    ProgressCancelGuard(const ProgressCancelGuard &) = delete;
    ProgressCancelGuard &operator=(const ProgressCancelGuard &) = delete;

private:
    ProgressWindowProtocol *m_progress;
};
