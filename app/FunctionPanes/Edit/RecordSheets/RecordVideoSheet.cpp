/*
 * Supplies the camera's part of a recording sheet: the live picture above a status row, the
 * preparation of the back end for video, and the video medium made from the finished file. The
 * content view has to exist before the capture is prepared, because the preparation puts the back
 * end's picture into it.
 */
#include "app/FunctionPanes/Edit/RecordSheets/RecordVideoSheet.h"

#include "app/FunctionPanes/Edit/RecordSheets/RecordLevelMeter.h"
#include "app/FunctionPanes/Edit/RecordSheets/RecordPreviewView.h"

#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaVideo.h"

#include "platform/ClassRegistry.h"
#include "platform/Media/CaptureBackend.h"

#include <QVBoxLayout>

// Registered together with the camera test, which is static and so can be asked without a sheet.
KW_REGISTER_RECORD_SHEET(RecordVideoSheet, &RecordVideoSheet::canRecordVideoWithSheet)

RecordVideoSheet::RecordVideoSheet(QObject *parent)
    : BaseRecordingSheet(parent)
{
    init();
}

RecordVideoSheet::~RecordVideoSheet() = default;

bool RecordVideoSheet::canRecordVideoWithSheet()
{
    return hasDefaultCamera();
}

QString RecordVideoSheet::titleForHeader() const
{
    return text("_RecordVideoSheet_Title");
}

QWidget *RecordVideoSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("RecordVideoSheetContent"));
    content->resize(560, 440);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    m_recordPreviewView = new RecordPreviewView(content);
    layout->addWidget(m_recordPreviewView, 1);
    layout->addWidget(makeStatusRow(content));
    makeBottomBar();
    return content;
}

bool RecordVideoSheet::prepareCapture(CaptureBackend *backend)
{
    // The device is checked first, so without a camera the back end is not prepared. On false,
    // neither the preview nor the session has been touched.
    if (!backend->hasDefaultVideoDevice() || !backend->prepare(CaptureBackend::Mode::Video))
        return false;
    // The cast holds because manuallyCreateContentView stores a RecordPreviewView in this member.
    static_cast<RecordPreviewView *>(m_recordPreviewView.data())->setPreview(backend->previewWidget());
    backend->startSession();
    // Without a microphone the film goes silent and the meter stays dark.
    if (backend->recordsSound())
        levelMeter()->setConnectionToMonitor(backend);
    return true;
}

BaseMedia *RecordVideoSheet::createMediaFromRecording(MediaContainer *container, const QString &path)
{
    return container->createNewMediaVideoWithPath(path);
}
