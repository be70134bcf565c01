#pragma once

#include <QImage>
#include <QString>

#include <functional>

// How long-running framework work (imports, exports, merges, writers) drives a progress display.
// A missing operation means "show nothing"; the application's progress window implements them.
class ProgressWindowProtocol
{
public:
    virtual ~ProgressWindowProtocol() = default;
    virtual void open() {}
    virtual void close() {}
    // Percent done; a negative value means the amount is not known.
    virtual void setProgress(double percent) { m_progress = percent; }
    virtual double progress() const { return m_progress; }
    virtual void setHeadlineTextString(const QString &) {}
    virtual void setInformativeTextString(const QString &) {}
    virtual void setProgressTextUnderIndicator(const QString &) {}
    virtual void setIcon(const QImage &) {}
    // Called when the user asks to cancel.
    virtual void setCancelAction(std::function<void()> action) { m_cancel = std::move(action); }

protected:
    std::function<void()> m_cancel;

private:
    double m_progress = 0;
};
