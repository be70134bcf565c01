#pragma once

#include "app/FunctionPanes/Edit/RecordSheets/BaseRecordSheet.h"

#include <QByteArray>

class QStackedWidget;
class RecordPictureSheet_Flash;

// Takes a still picture with the camera: a countdown, a white flash over the screen, the picture
// shown to keep or to take again, and Save puts it as a new picture at the end of the record's media.
class RecordPictureSheet : public BaseRecordSheet
{
    Q_OBJECT
public:
    explicit RecordPictureSheet(QObject *parent = nullptr);
    ~RecordPictureSheet() override;

    // Whether there is a camera to take pictures with.
    static bool canRecordPictureWithSheet();

    void takeSnapshot();
    void discardSnapshot();
    void save();
    void cancel();
    void timeElapsed() override;

    bool hasSnapshot() const { return m_hasSnapshot; }
    QByteArray latestImageData() const { return m_latestImageData; }
    QWidget *recordPreviewView() const { return m_recordPreviewView; }
    QLabel *imageView() const { return m_imageView; }
    QPushButton *takeSnapshotButton() const { return m_takeSnapshotButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *discardButton() const { return m_discardButton; }

    QString titleForHeader() const override;
    int headerStyle() const override { return 1; }
    QSize minSheetSize() const override { return QSize(560, 500); }

protected:
    QWidget *manuallyCreateContentView() override;
    bool prepareCapture(CaptureBackend *backend) override;
    const char *noDeviceMessageKey() const override { return "_RecordPictureSheet_NoCameraFoundMessage"; }
    const char *noDeviceInformativeKey() const override
    {
        return "_RecordPictureSheet_NoCameraFoundInformative";
    }
    void sheetWillClose() override;

private:
    void setHasSnapshot(bool hasSnapshot);
    void stillCaptured(const QByteArray &jpegData);

    QPointer<QStackedWidget> m_pictureStack;
    QPointer<QWidget> m_recordPreviewView;
    QPointer<QLabel> m_imageView;
    QPointer<QPushButton> m_takeSnapshotButton;
    QPointer<QPushButton> m_saveButton;
    QPointer<QPushButton> m_discardButton;
    QPointer<RecordPictureSheet_Flash> m_flash;
    QByteArray m_latestImageData;
    bool m_hasSnapshot = false;
};
