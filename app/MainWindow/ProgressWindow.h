#pragma once

#include "KinweaveCore/Support/ProgressWindowProtocol.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include <QDialog>
class QLabel;
class QProgressBar;
#include <QPushButton>
class QWidget;

// The progress of long work that runs on the main thread, as a sheet on a window or, without one,
// as a window of its own. Because the work blocks the main thread, the window keeps the screen
// alive itself: after a change of its texts or progress it lets the event loop run briefly, at most
// once every 0.2 seconds. Anything may happen during those turns (timers, deferred calls, a click
// that closes the window it is on): code that drives a progress window must expect that.
//
// While open it holds itself: the opener may release() it at any time, and it is deleted once it
// is closed. Pointer does that for a scope.
class ProgressWindow : public QObject, public ProgressWindowProtocol
{
    Q_OBJECT
public:
    static constexpr qint64 refreshIntervalMilliseconds = 200;

    struct Releaser
    {
        void operator()(ProgressWindow *window) const
        {
            if (window)
                window->release();
        }
    };
    using Pointer = std::unique_ptr<ProgressWindow, Releaser>;
    static Pointer make(QWidget *windowForSheet) { return Pointer(new ProgressWindow(windowForSheet)); }

    explicit ProgressWindow(QWidget *windowForSheet = nullptr);
    ~ProgressWindow() override;

    void open() override;
    void close() override;
    void setProgress(double percent) override;
    double progress() const override;
    void setHeadlineTextString(const QString &text) override;
    void setInformativeTextString(const QString &text) override;
    void setProgressTextUnderIndicator(const QString &text) override;
    void setIcon(const QImage &icon) override;
    void setCancelAction(std::function<void()> action) override;
    // The target of the cancel action: the action is sent only while the target lives.
    void setCancelTarget(QObject *target);

    void cancelButtonPressed();
    void updateProgressIfNeeded();
    void updateCancelButtonVisibility();

    void release();

    bool isOpen() const { return m_isOpen; }
    bool isIndeterminate() const;
    QWidget *windowForSheet() const { return m_windowForSheet; }
    QDialog *progressWindow() const { return m_window; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    // The number of event-loop passes made so far.
    int refreshCount() const { return m_refreshCount; }
    // Only to be used by tests: the clock of the throttle, in milliseconds.
    void setClockForTesting(std::function<qint64()> clock) { m_clock = std::move(clock); }

private:
    qint64 now() const;
    void refresh();

    QPointer<QWidget> m_windowForSheet;
    QPointer<QDialog> m_window;
    QPointer<QProgressBar> m_indicator;
    QPointer<QLabel> m_headlineText;
    QPointer<QLabel> m_informativeText;
    QPointer<QLabel> m_progressText;
    QPointer<QLabel> m_iconView;
    QPointer<QPushButton> m_cancelButton;
    bool m_isOpen = false;
    bool m_released = false;
    bool m_hasTarget = false;
    QPointer<QObject> m_cancelTarget;
    std::function<void()> m_cancelAction;
    qint64 m_lastUpdate = -1;
    int m_refreshCount = 0;
    std::function<qint64()> m_clock;
};
