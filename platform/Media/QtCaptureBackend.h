#pragma once

#include "platform/Media/CaptureBackend.h"

#include <QByteArray>
#include <QPointer>

class QAudioInput;
class QAudioSource;
class QCamera;
class QIODevice;
class QImage;
class QImageCapture;
class QMediaCaptureSession;
class QMediaRecorder;
class QVideoWidget;

// The system's capture: one capture session with the default camera (a still-image capture or a
// recorder beside it) and the default microphone; a sound source of its own on the microphone
// gives the level.
class QtCaptureBackend : public CaptureBackend
{
    Q_OBJECT
public:
    explicit QtCaptureBackend(QObject *parent = nullptr);
    ~QtCaptureBackend() override;

    bool hasDefaultVideoDevice() const override;
    bool hasDefaultAudioDevice() const override;

    bool prepare(Mode mode) override;
    bool recordsSound() const override { return m_audioInput != nullptr; }
    QWidget *previewWidget() override;

    void startSession() override;
    void stopSession() override;
    bool isSessionRunning() const override { return m_sessionRunning; }

    void captureStill() override;

    QString recordingFileSuffix() const override { return m_suffix; }
    void startRecording(const QString &path) override;
    void stopRecording() override;
    bool isRecording() const override { return m_recording; }

    QList<float> audioChannelLevels() const override { return m_levels; }

private:
    bool prepareCamera();
    bool prepareMicrophone();
    void chooseRecordingFormat(Mode mode);
    void imageCaptured(const QImage &image);
    void levelDataArrived();
    void finishRecording();
    // Hands a result to the main thread's event loop, so that callers never see it inside their call.
    void deliverStill(const QByteArray &jpeg);

    QMediaCaptureSession *m_session = nullptr;
    QCamera *m_camera = nullptr;
    QImageCapture *m_imageCapture = nullptr;
    QMediaRecorder *m_recorder = nullptr;
    QAudioInput *m_audioInput = nullptr;
    QAudioSource *m_levelSource = nullptr;
    QPointer<QIODevice> m_levelDevice;
    QPointer<QVideoWidget> m_preview;
    QList<float> m_levels;
    QString m_suffix;
    QString m_recordingError;
    int m_levelSampleFormat = -1;
    int m_levelChannels = 0;
    bool m_prepared = false;
    bool m_sessionRunning = false;
    bool m_recording = false;
    bool m_stillPending = false;
};
