/*
 * Carries a recording from the Record button to a stored medium. The countdown started by record()
 * ends in timeElapsed(), which reserves a file and starts the back end. save() only asks the back
 * end to stop, and the work of making the medium waits for its finished signal. The path and the
 * saving flag are the shared state: a path marks that this sheet has had its recording, the flag
 * that the end of it was asked for. Failure, cancelling and success all close the sheet and remove
 * the file.
 */
#include "app/FunctionPanes/Edit/RecordSheets/BaseRecordingSheet.h"

#include "app/FunctionPanes/Edit/RecordSheets/RecordLevelMeter.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"
#include "platform/Media/CaptureBackend.h"

#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BaseRecordingSheet::BaseRecordingSheet(QObject *parent)
    : BaseRecordSheet(parent)
{
}

BaseRecordingSheet::~BaseRecordingSheet()
{
    // The meter's timer polls the back end, so it is detached before the back end is released.
    if (m_levelMeter) {
        m_levelMeter->setConnectionToMonitor(nullptr);
        m_levelMeter->setAudioRecorderToMonitor(nullptr);
    }
    // The back end goes first, so that nothing writes the file after it is removed.
    releaseCaptureBackend();
    removeRecordingFile();
}

void BaseRecordingSheet::setAddMediaDelegate(AddMediaControllerDelegate *delegate)
{
    // The flag keeps two null cases apart: a delegate that never was a QObject and can't be
    // watched, and one that was and has since been destroyed. recordingFinished() calls the first
    // and skips the second.
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

QWidget *BaseRecordingSheet::makeStatusRow(QWidget *parent)
{
    // The light and the time side by side, centred; the meter below them across the whole width.
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *time = new QLabel(row);
    time->setObjectName(QStringLiteral("timeTextField"));
    QFont font = time->font();
    font.setPixelSize(24);
    font.setBold(true);
    time->setFont(font);
    // Room for the widest usual time keeps the row from shifting as the digits change.
    time->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("00:00")) + 8);
    time->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_timeField = time;
    RecordStatusView *status = makeStatusView(row, time);
    status->setFixedSize(56, 56);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addStretch(1);
    top->addWidget(status);
    top->addWidget(time);
    top->addStretch(1);
    layout->addLayout(top);
    auto *meter = new RecordLevelMeter(row);
    meter->setFixedHeight(20);
    // Ten pixels for each of the meter's 24 segments; at this width a segment is 6 wide with a gap
    // of 4.
    meter->setMinimumWidth(24 * 10);
    m_levelMeter = meter;
    layout->addWidget(meter);
    return row;
}

QWidget *BaseRecordingSheet::makeBottomBar()
{
    auto *bar = new QWidget;
    bar->setFixedHeight(48);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(14, 8, 14, 8);
    m_cancelButton = makeButton(bar, L("CoreCommon", "_Common_CancelButton"), "cancelButton");
    m_recordButton = makeButton(bar, text("_RecordSheets_RecordButton"), "recordButton");
    m_saveButton = makeButton(bar, L("CoreCommon", "_Common_SaveButton"), "saveButton");
    m_recordButton->setDefault(true);
    // Save takes the place of Record once the countdown starts, so one of the two is shown at a
    // time.
    m_saveButton->hide();
    layout->addWidget(m_cancelButton);
    layout->addStretch(1);
    layout->addWidget(m_recordButton);
    layout->addWidget(m_saveButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &BaseRecordingSheet::cancel);
    connect(m_recordButton, &QPushButton::clicked, this, &BaseRecordingSheet::record);
    connect(m_saveButton, &QPushButton::clicked, this, &BaseRecordingSheet::save);
    setBottomBarContentView(bar);
    return bar;
}

void BaseRecordingSheet::record()
{
    // A second call during the countdown does nothing.
    if (!isOpen() || !m_statusView || m_statusView->isTimerRunning() || !captureBackend())
        return;
    m_recordButton->hide();
    // Saving before the countdown ends is not possible.
    m_saveButton->setEnabled(false);
    m_saveButton->show();
    m_statusView->startTimerAndCallDelegateWhenReady();
}

void BaseRecordingSheet::timeElapsed()
{
    CaptureBackend *backend = captureBackend();
    // One recording per sheet.
    if (!backend || !isOpen() || backend->isRecording() || !m_recordingPath.isEmpty())
        return;
    // The path is kept even after the file is removed, which is what stops a later countdown from
    // recording again. An empty path means no file could be made, and the sheet fails without an
    // error text.
    m_recordingPath = reserveRecordingFile(recordingFilePrefix(), backend->recordingFileSuffix());
    if (m_recordingPath.isEmpty()) {
        failed(QString());
        return;
    }
    // Connected before the recording starts, so that an early failure is heard too.
    connect(backend, &CaptureBackend::recordingFinished, this, &BaseRecordingSheet::recordingFinished,
        Qt::UniqueConnection);
    backend->startRecording(m_recordingPath);
    m_saveButton->setEnabled(true);
    m_saveButton->setDefault(true);
}

void BaseRecordingSheet::save()
{
    CaptureBackend *backend = captureBackend();
    if (m_saving || !backend || !backend->isRecording())
        return;
    // Set before the stop, since recordingFinished() takes an end without this flag for a failure,
    // and the signal may come while stopRecording() is still running.
    m_saving = true;
    m_saveButton->setEnabled(false);
    m_statusView->stopAndDisplayIntermediateProgressIndicator();
    backend->stopRecording();
}

void BaseRecordingSheet::cancel()
{
    close(m_cancelButton);
}

void BaseRecordingSheet::sheetWillClose()
{
    // A recording in progress stops and its file goes with it.
    if (CaptureBackend *backend = captureBackend()) {
        // Disconnected before the stop, or the end caused by closing would reach
        // recordingFinished() and count as a failed recording.
        disconnect(backend, &CaptureBackend::recordingFinished, this, &BaseRecordingSheet::recordingFinished);
        if (backend->isRecording())
            backend->stopRecording();
    }
    if (m_levelMeter) {
        m_levelMeter->setConnectionToMonitor(nullptr);
        m_levelMeter->setAudioRecorderToMonitor(nullptr);
    }
    BaseRecordSheet::sheetWillClose();
    removeRecordingFile();
}

void BaseRecordingSheet::recordingFinished(const QString &error)
{
    if (!isOpen())
        return;
    // An end that Save did not ask for is a failure even when the back end reports no error.
    if (!error.isEmpty() || !m_saving) {
        failed(error);
        return;
    }
    if (CaptureBackend *backend = captureBackend())
        backend->stopSession();
    // The record may have gone while the sheet was open; then there is no medium, and the case is
    // handled like a file that could not be read in.
    BaseMedia *media =
        containerIsAlive() ? createMediaFromRecording(mediaContainer(), m_recordingPath) : nullptr;
    if (!media) {
        failed(QString());
        return;
    }
    media->setTitle(text(newRecordingTitleKey()));
    mediaContainer()->orderMediaToBack(media);
    if (ManagedObjectContext *context = media->managedObjectContext())
        context->processPendingChanges();
    // The medium has its own copy.
    removeRecordingFile();
    if (m_statusView)
        m_statusView->hideIntermediateProgressIndicator();
    // The delegate hears of the medium only after it has its title and place and the context has
    // processed the changes.
    if (m_delegate && (!m_delegateIsObject || m_delegateObject))
        m_delegate->didAddMedia({media});
    close(m_saveButton);
}

// Closes the sheet before the alert appears, which is why the alert goes on the window the sheet
// was opened on. The error becomes the informative text and may be empty.
void BaseRecordingSheet::failed(const QString &error)
{
    // A file that failed is of no use to anyone: it goes at once.
    removeRecordingFile();
    if (m_statusView)
        m_statusView->hideIntermediateProgressIndicator();
    close(nullptr);
    tellOnWindow(text(recordingFailedMessageKey()), error, "RecordSheetRecordingFailedAlert");
}

// May run several times for one recording, as failed() removes the file and closing does so again;
// removing a file that is gone changes nothing.
void BaseRecordingSheet::removeRecordingFile()
{
    if (m_recordingPath.isEmpty())
        return;
    QFile::remove(m_recordingPath);
}
