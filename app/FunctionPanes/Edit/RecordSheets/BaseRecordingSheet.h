#pragma once

#include "app/FunctionPanes/Edit/RecordSheets/BaseRecordSheet.h"

class BaseMedia;
class RecordLevelMeter;

// The sound and film sheets: Record starts the countdown, the recording begins when it ends, and
// Save stores the recording as a medium of the record, titled, at the end of its media, and tells
// the delegate. Every recording is written to a file of its own in the private temporary folder,
// which goes once the medium has its copy, when the recording fails, and on Cancel.
class BaseRecordingSheet : public BaseRecordSheet
{
    Q_OBJECT
public:
    explicit BaseRecordingSheet(QObject *parent = nullptr);
    ~BaseRecordingSheet() override;

    // Not owned; a delegate that is a QObject is watched, so one gone meanwhile is not called.
    void setAddMediaDelegate(AddMediaControllerDelegate *delegate) override;

    void record();
    void save();
    void cancel();

    RecordLevelMeter *levelMeter() const { return m_levelMeter; }
    QPushButton *recordButton() const { return m_recordButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QLabel *timeTextField() const { return m_timeField; }
    // The file the recording goes to; empty until it starts.
    QString recordingPath() const { return m_recordingPath; }

    void timeElapsed() override;

protected:
    // The medium made of the finished recording's file, or none.
    virtual BaseMedia *createMediaFromRecording(MediaContainer *container, const QString &path) = 0;
    virtual const char *newRecordingTitleKey() const = 0;
    virtual const char *recordingFailedMessageKey() const = 0;
    virtual QString recordingFilePrefix() const = 0;

    // The level meter, the status view with its time, and the buttons below, for the content view.
    QWidget *makeStatusRow(QWidget *parent);
    QWidget *makeBottomBar();
    void sheetWillClose() override;

private:
    void recordingFinished(const QString &error);
    void failed(const QString &error);
    void removeRecordingFile();

    QPointer<RecordLevelMeter> m_levelMeter;
    QPointer<QLabel> m_timeField;
    QPointer<QPushButton> m_recordButton;
    QPointer<QPushButton> m_saveButton;
    AddMediaControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QString m_recordingPath;
    bool m_saving = false;
};
