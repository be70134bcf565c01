#pragma once

#include "app/FunctionPanes/Edit/RecordSheets/BaseRecordingSheet.h"

// Records a film from the camera, with the microphone's sound when there is a microphone, into a
// new video medium of the record.
class RecordVideoSheet : public BaseRecordingSheet
{
    Q_OBJECT
public:
    explicit RecordVideoSheet(QObject *parent = nullptr);
    ~RecordVideoSheet() override;

    // Whether there is a camera to film with.
    static bool canRecordVideoWithSheet();

    QWidget *recordPreviewView() const { return m_recordPreviewView; }

    QString titleForHeader() const override;
    int headerStyle() const override { return 1; }
    QSize minSheetSize() const override { return QSize(560, 480); }

protected:
    QWidget *manuallyCreateContentView() override;
    bool prepareCapture(CaptureBackend *backend) override;
    const char *noDeviceMessageKey() const override { return "_RecordVideoSheet_NoCameraFoundMessage"; }
    const char *noDeviceInformativeKey() const override
    {
        return "_RecordVideoSheet_NoCameraFoundInformative";
    }
    BaseMedia *createMediaFromRecording(MediaContainer *container, const QString &path) override;
    const char *newRecordingTitleKey() const override { return "_RecordVideoSheet_NewRecordingTitle"; }
    const char *recordingFailedMessageKey() const override
    {
        return "_RecordVideoSheet_RecordingFailedMessage";
    }
    QString recordingFilePrefix() const override { return QStringLiteral("VideoRecord"); }

private:
    QPointer<QWidget> m_recordPreviewView;
};
