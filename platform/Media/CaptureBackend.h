#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The camera and the microphone: one back end per recording sheet, prepared once for one kind of
// capture. Everything it reports arrives on the main thread, whatever thread the system's capture
// works on.
class CaptureBackend : public QObject
{
    Q_OBJECT
public:
    // A still picture from the camera; a film from the camera with the microphone's sound when
    // there is a microphone; sound from the microphone.
    enum class Mode { Picture, Video, Sound };

    using Factory = std::function<std::unique_ptr<CaptureBackend>()>;

    // The system's back end, or the one a test put in its place.
    static std::unique_ptr<CaptureBackend> create();
    // Replaces what create makes (tests); an empty factory brings the system's back again.
    static void setFactory(Factory factory);

    using QObject::QObject;
    ~CaptureBackend() override;

    // Whether the computer has a default camera or microphone now; cheap, asked before preparing.
    virtual bool hasDefaultVideoDevice() const = 0;
    virtual bool hasDefaultAudioDevice() const = 0;

    // Sets up the devices and outputs of the mode: false when a device the mode needs is missing or
    // refuses (a film needs only the camera). May be called once.
    virtual bool prepare(Mode mode) = 0;
    // Whether what is prepared takes sound (always for Sound; for Video when a microphone was taken).
    virtual bool recordsSound() const = 0;
    // The camera's live picture, owned by the back end; none for sound or before prepare.
    virtual QWidget *previewWidget() = 0;

    // The camera (and the level of the microphone) running or not.
    virtual void startSession() = 0;
    virtual void stopSession() = 0;
    virtual bool isSessionRunning() const = 0;

    // Takes one picture: stillCaptured follows, with the picture as JPEG or empty when none came.
    virtual void captureStill() = 0;

    // The file name extension of what a recording in the prepared mode is written as: sound as AAC
    // in MPEG-4 at 44.1 kHz stereo where the system can encode it, else its best; films likewise.
    virtual QString recordingFileSuffix() const = 0;
    // Records into path (an existing file is replaced); recordingFinished follows stopRecording, or
    // comes by itself when the recording breaks off.
    virtual void startRecording(const QString &path) = 0;
    virtual void stopRecording() = 0;
    virtual bool isRecording() const = 0;

    // The microphone's level per channel, in decibels of full scale, from its latest sound; empty
    // while no sound comes in.
    virtual QList<float> audioChannelLevels() const = 0;

signals:
    void stillCaptured(const QByteArray &jpegData);
    // The file is complete when error is empty; otherwise it is of no use.
    void recordingFinished(const QString &error);
};
