/*
 * Shows a progress dialog and keeps it painted while the caller's work occupies the main thread.
 * Changes of progress, informative text and progress text go through updateProgressIfNeeded, which
 * throttles them and calls refresh to let the event loop run; headline and icon are redisplayed at
 * once instead. The dialog can be destroyed together with its parent window, so the widgets sit in
 * guarded pointers that the setters check first. Deletion waits until the window is both released
 * and closed, in either order.
 */
#include "app/MainWindow/ProgressWindow.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/WindowDisplayAdditions.h"
#include "app/MainWindow/IconMessageLayout.h"

#include "platform/Localization.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The clock starts at the first call, so its values are good only for differences, which is all
// the throttle takes from them.
qint64 monotonicMilliseconds()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}
} // namespace

// Any widget inside the target window will do: window() climbs to the top-level one.
ProgressWindow::ProgressWindow(QWidget *windowForSheet)
    : m_windowForSheet(windowForSheet ? windowForSheet->window() : nullptr)
{
    auto *window = new QDialog(m_windowForSheet, m_windowForSheet ? Qt::Sheet : Qt::Dialog);
    window->setObjectName(QStringLiteral("ProgressWindow"));
    window->setWindowTitle(ApplicationTexts::mainTableText("_ProgressWindow_Title"));
    // Closing is the work's decision, not the window's.
    window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    const IconMessageLayout layout = IconMessageLayout::build(
        window, 4, QStringLiteral("headlineText"), QStringLiteral("informativeText"));
    QGridLayout *grid = layout.grid;
    m_iconView = layout.icon;
    m_headlineText = layout.message;
    m_informativeText = layout.informative;
    m_indicator = new QProgressBar(window);
    m_indicator->setObjectName(QStringLiteral("indicator"));
    m_indicator->setRange(0, 100);
    m_indicator->setValue(0);
    m_indicator->setTextVisible(false);
    grid->addWidget(m_indicator, 2, 1);
    m_progressText = new QLabel(window);
    m_progressText->setObjectName(QStringLiteral("progressText"));
    QFont small = m_progressText->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_progressText->setFont(small);
    grid->addWidget(m_progressText, 3, 1);
    m_cancelButton = new QPushButton(L("CoreCommon", "_Common_CancelButton"), window);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // A push button in a QDialog is auto-default, so without this the Return key could press
    // Cancel.
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProgressWindow::cancelButtonPressed);
    grid->addWidget(m_cancelButton, 4, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    window->setFixedWidth(460);
    m_window = window;
    // No action is set yet, so this hides the button until setCancelAction provides one.
    updateCancelButtonVisibility();
}

ProgressWindow::~ProgressWindow()
{
    // A window that was parented to a document window may already be gone with it.
    delete m_window;
}

qint64 ProgressWindow::now() const
{
    return m_clock ? m_clock() : monotonicMilliseconds();
}

void ProgressWindow::release()
{
    // An open window is only marked here, and close() deletes it later.
    m_released = true;
    if (!m_isOpen)
        deleteLater();
}

void ProgressWindow::open()
{
    if (m_isOpen || !m_window)
        return;
    m_isOpen = true;
    m_window->adjustSize();
    if (m_windowForSheet) {
        m_window->setWindowModality(Qt::WindowModal);
        m_window->open();
        // A sheet sits at the top of its window.
        const QRect parent = m_windowForSheet->geometry();
        // For a parent at x 100 that is 1000 wide the centre is 599, so the sheet, 460 wide,
        // starts at 369.
        m_window->move(parent.center().x() - m_window->width() / 2, parent.top());
    } else {
        if (QScreen *screen = m_window->screen())
            m_window->move(screen->availableGeometry().center() - m_window->rect().center());
        WindowDisplayAdditions::instantlyMakeKeyAndOrderFront(m_window);
    }
}

void ProgressWindow::close()
{
    if (!m_isOpen)
        return;
    // The flag drops before hiding, so a nested close() returns at once and later text changes no
    // longer run the event loop.
    m_isOpen = false;
    if (m_window)
        m_window->hide();
    if (m_released)
        deleteLater();
}

bool ProgressWindow::isIndeterminate() const
{
    return m_indicator && m_indicator->maximum() == 0;
}

void ProgressWindow::setProgress(double percent)
{
    if (!m_indicator)
        return;
    // Values from 0 up are cut at 100 and truncated: 42.9 shows 42 and 150 shows 100. A negative
    // value means the length of the work is unknown.
    if (percent >= 0) {
        m_indicator->setRange(0, 100);
        m_indicator->setValue(int(std::min(percent, 100.0)));
    } else {
        // A range of 0 to 0 is Qt's busy indicator; the value stays for when it becomes determinate.
        const int kept = m_indicator->value();
        m_indicator->setRange(0, 0);
        m_indicator->setProperty("keptValue", kept);
    }
    updateProgressIfNeeded();
}

double ProgressWindow::progress() const
{
    if (!m_indicator)
        return 0;
    if (isIndeterminate())
        return m_indicator->property("keptValue").toDouble();
    return m_indicator->value();
}

void ProgressWindow::setHeadlineTextString(const QString &text)
{
    if (!m_headlineText)
        return;
    m_headlineText->setText(text);
    if (m_isOpen)
        WindowDisplayAdditions::instantlyRedisplaySubview(m_headlineText);
}

void ProgressWindow::setInformativeTextString(const QString &text)
{
    if (!m_informativeText)
        return;
    m_informativeText->setText(text);
    updateProgressIfNeeded();
}

void ProgressWindow::setProgressTextUnderIndicator(const QString &text)
{
    if (!m_progressText)
        return;
    m_progressText->setText(text);
    updateProgressIfNeeded();
}

void ProgressWindow::setIcon(const QImage &icon)
{
    if (!m_iconView)
        return;
    m_iconView->setPixmap(
        QPixmap::fromImage(icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    if (m_isOpen)
        WindowDisplayAdditions::instantlyRedisplaySubview(m_iconView);
}

void ProgressWindow::setCancelAction(std::function<void()> action)
{
    m_cancelAction = std::move(action);
    updateCancelButtonVisibility();
}

void ProgressWindow::setCancelTarget(QObject *target)
{
    m_cancelTarget = target;
    // The guarded pointer turns null when the target dies, which would look like never having had
    // one. This flag keeps the two cases apart.
    m_hasTarget = target != nullptr;
    updateCancelButtonVisibility();
}

void ProgressWindow::updateCancelButtonVisibility()
{
    // Jobs that install an action without a target own it themselves.
    const bool targetOk = !m_hasTarget || m_cancelTarget;
    if (m_cancelButton)
        m_cancelButton->setVisible(bool(m_cancelAction) && targetOk);
}

void ProgressWindow::cancelButtonPressed()
{
    // Tested again because the death of the target does not update the button, which may still be
    // visible.
    if (!m_cancelAction || (m_hasTarget && !m_cancelTarget))
        return;
    // The action may clear itself or close this window.
    auto action = m_cancelAction;
    action();
}

void ProgressWindow::updateProgressIfNeeded()
{
    // Changes made before the window shows need no pass of their own: opening shows them.
    if (!m_isOpen)
        return;
    const qint64 current = now();
    // The start value -1 lets the first change through. After a pass at 1000, a change at 1200 is
    // skipped and one at 1201 is shown. A skipped change is already in its widget and appears with
    // a later repaint.
    if (m_lastUpdate >= 0 && current - m_lastUpdate <= refreshIntervalMilliseconds)
        return;
    // Stamped before the pass, so a change made by an event during it is throttled instead of
    // starting a nested pass.
    m_lastUpdate = current;
    refresh();
}

void ProgressWindow::refresh()
{
    ++m_refreshCount;
    // update() only schedules painting; the event loop pass below carries it out.
    for (QWidget *view : {static_cast<QWidget *>(m_informativeText), static_cast<QWidget *>(m_indicator),
             static_cast<QWidget *>(m_progressText)}) {
        if (view)
            view->update();
    }
    QPointer<ProgressWindow> self(this);
    WindowDisplayAdditions::runEventLoopBriefly();
    // An event may have deleted this object, so members are touched only if the guard still
    // stands. Stamping again counts the interval from the end of the pass, which leaves the work
    // its full share of time after a slow one.
    if (self)
        m_lastUpdate = now();
}
