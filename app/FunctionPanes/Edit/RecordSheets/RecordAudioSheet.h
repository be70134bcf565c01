/*
 * Declares the sound variant of the recording sheet, which mostly answers the base classes'
 * questions with text keys, a file prefix and the kind of medium to make.
 */
#pragma once

#include "app/FunctionPanes/Edit/RecordSheets/BaseRecordingSheet.h"

// Records sound from the microphone into a new sound medium of the record.
class RecordAudioSheet : public BaseRecordingSheet
{
    Q_OBJECT
public:
    explicit RecordAudioSheet(QObject *parent = nullptr);
    ~RecordAudioSheet() override;

    // Whether there is a microphone to record with.
    static bool canRecordAudioWithSheet();

    QString titleForHeader() const override;
    QSize minSheetSize() const override { return QSize(460, 200); }

protected:
    QWidget *manuallyCreateContentView() override;
    bool prepareCapture(CaptureBackend *backend) override;
    // Both keys go to the alert shown when prepareCapture() returns false.
    const char *noDeviceMessageKey() const override { return "_RecordAudioSheet_NoMicrophonFoundMessage"; }
    const char *noDeviceInformativeKey() const override
    {
        return "_RecordAudioSheet_NoMicrophonFoundInformative";
    }
    // A null result makes the base class report a failed recording and remove the file.
    BaseMedia *createMediaFromRecording(MediaContainer *container, const QString &path) override;
    const char *newRecordingTitleKey() const override { return "_RecordAudioSheet_NewRecordingTitle"; }
    // Shown with the back end's error, if there is one, as the informative text.
    const char *recordingFailedMessageKey() const override
    {
        return "_RecordAudioSheet_RecordingFailedMessage";
    }
    QString recordingFilePrefix() const override { return QStringLiteral("AudioRecord"); }
};
