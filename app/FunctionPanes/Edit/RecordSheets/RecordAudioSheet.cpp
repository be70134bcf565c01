/*
 * Supplies the sound-specific steps of a recording sheet: the content view, the preparation of the
 * microphone and the medium made from the finished file. The countdown, the saving and the removal
 * of the file are left to the base class, which calls back into these overrides.
 */
#include "app/FunctionPanes/Edit/RecordSheets/RecordAudioSheet.h"

#include "app/FunctionPanes/Edit/RecordSheets/RecordLevelMeter.h"

#include "KinweaveCore/Model/Entities/MediaAudio.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"

#include "platform/ClassRegistry.h"
#include "platform/Media/CaptureBackend.h"

#include <QVBoxLayout>

KW_REGISTER_RECORD_SHEET(RecordAudioSheet, &RecordAudioSheet::canRecordAudioWithSheet)

RecordAudioSheet::RecordAudioSheet(QObject *parent)
    : BaseRecordingSheet(parent)
{
    init();
}

RecordAudioSheet::~RecordAudioSheet() = default;

bool RecordAudioSheet::canRecordAudioWithSheet()
{
    return hasDefaultMicrophone();
}

QString RecordAudioSheet::titleForHeader() const
{
    return text("_RecordAudioSheet_Title");
}

QWidget *RecordAudioSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("RecordAudioSheetContent"));
    content->resize(460, 150);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(makeStatusRow(content));
    // The bar is handed to the sheet inside the call, so the result is not needed here.
    makeBottomBar();
    return content;
}

bool RecordAudioSheet::prepareCapture(CaptureBackend *backend)
{
    if (!backend->hasDefaultAudioDevice() || !backend->prepare(CaptureBackend::Mode::Sound))
        return false;
    backend->startSession();
    // The meter is made by makeStatusRow(), so the content view must exist before the capture is
    // prepared.
    levelMeter()->setAudioRecorderToMonitor(backend);
    return true;
}

BaseMedia *RecordAudioSheet::createMediaFromRecording(MediaContainer *container, const QString &path)
{
    return container->createNewMediaAudioWithPath(path);
}
