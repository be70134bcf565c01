/*
 * Shows how a GEDCOM import inside a merge is getting on, while that import occupies the main
 * thread. The setters store their value in a label or the bar and then paint in one of two ways:
 * headline and icon through showNow(), the rest through the throttled updateProgressIfNeeded().
 * Both end in turnEventLoop().
 */
#include "app/FunctionPanes/Edit/Merge/MergeImportGedcomProgressView.h"

#include "app/Controls/WindowDisplayAdditions.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

MergeImportGedcomProgressView::MergeImportGedcomProgressView(
    const QRect &frame, MergeController *controller, QWidget *parent)
    : MergeContentView(frame, controller, parent)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addStretch();
    m_iconView = new QLabel(this);
    m_iconView->setObjectName(QStringLiteral("iconView"));
    m_iconView->setAlignment(Qt::AlignCenter);
    column->addWidget(m_iconView);
    m_headlineText = addHeader(QString(), "headlineText");
    m_headlineText->setAlignment(Qt::AlignCenter);
    m_informativeText = addDescription(QString(), "informativeText");
    m_informativeText->setAlignment(Qt::AlignCenter);
    m_indicator = new QProgressBar(this);
    m_indicator->setObjectName(QStringLiteral("indicator"));
    m_indicator->setRange(0, 100);
    m_indicator->setValue(0);
    m_indicator->setTextVisible(false);
    column->addWidget(m_indicator);
    m_progressText = addDescription(QString(), "progressText");
    m_progressText->setAlignment(Qt::AlignCenter);
    column->addStretch();
}

void MergeImportGedcomProgressView::setProgress(double percent)
{
    if (percent >= 0) {
        // The exact value is kept for progress(), while the bar gets whole numbers: 41.6 becomes
        // int(42.1), so 42. Setting the range again also ends the running state left by a negative
        // value.
        m_progress = percent;
        m_indicator->setRange(0, 100);
        m_indicator->setValue(int(percent + 0.5));
    } else {
        // Unknown amount: the bar runs without a value; the last value is kept.
        m_indicator->setRange(0, 0);
    }
    updateProgressIfNeeded();
}

bool MergeImportGedcomProgressView::isIndeterminate() const
{
    // A maximum of 0 occurs just in the running state, as the other range used here ends at 100.
    return m_indicator->maximum() == 0;
}

void MergeImportGedcomProgressView::setHeadlineTextString(const QString &text)
{
    m_headlineText->setText(text);
    showNow(m_headlineText);
}

void MergeImportGedcomProgressView::setIcon(const QImage &icon)
{
    // A null image clears the icon; others are fitted into 64 by 64 with their proportions kept.
    m_iconView->setPixmap(icon.isNull()
            ? QPixmap()
            : QPixmap::fromImage(icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    showNow(m_iconView);
}

void MergeImportGedcomProgressView::setInformativeTextString(const QString &text)
{
    m_informativeText->setText(text);
    updateProgressIfNeeded();
}

void MergeImportGedcomProgressView::setProgressTextUnderIndicator(const QString &text)
{
    m_progressText->setText(text);
    updateProgressIfNeeded();
}

void MergeImportGedcomProgressView::updateProgressIfNeeded()
{
    constexpr qint64 throttleMilliseconds = 200;
    // The timer is invalid before the first redraw, so that one passes at once. Afterwards a call
    // at 200 ms is skipped and one at 201 ms goes through. A skipped call loses no text, since the
    // setter has already stored it in its widget.
    if (m_lastUpdateDate.isValid() && m_lastUpdateDate.elapsed() <= throttleMilliseconds)
        return;
    m_informativeText->update();
    m_indicator->update();
    m_progressText->update();
    turnEventLoop();
    ++m_redraws;
    // Started after the event loop has turned, so the time spent painting does not count towards
    // the pause.
    m_lastUpdateDate.start();
}

void MergeImportGedcomProgressView::showNow(QWidget *view)
{
    // The headline and the icon show at once, whatever the throttle says.
    WindowDisplayAdditions::instantlyRedisplaySubview(view);
    turnEventLoop();
}

void MergeImportGedcomProgressView::turnEventLoop()
{
    // Two short turns of the event loop show the page while the import keeps the main thread;
    // clicks wait, so nothing starts beside the import.
    for (int turn = 0; turn < 2; ++turn)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

void MergeImportGedcomProgressView::teardown()
{
    m_lastUpdateDate.invalidate();
    MergeContentView::teardown();
}
