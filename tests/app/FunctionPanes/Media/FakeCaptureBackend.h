/*
 * Plays the part of the platform's capture in tests: a description of devices decides what each
 * call reports and delivers. While an Installed guard lives, the factory builds back ends from the
 * guard's devices; each copies them and enters itself in a shared list, where a test finds the one
 * prepared last. A successful prepare has to come first, since the mode it stores decides the
 * preview, the sound levels, the file suffix and the bytes written. Stills and the end of a
 * recording are signalled from the event loop, so a test must let it run before it looks for them.
 */
#pragma once

#include "platform/Media/CaptureBackend.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// The devices a test gives the fake capture: which exist, and what they deliver.
struct FakeCaptureDevices
{
    bool camera = true;
    bool microphone = true;
    // What the microphone hears, per channel; empty: no sound arrives.
    QList<float> levels {-35.f, -30.f};
    // The recording breaks off with this error when it stops.
    QString recordingError;
    // The camera delivers no picture.
    bool stillFails = false;
};

// Capture that the test drives: recordings write a small MPEG-4 file at their path, stills are a
// JPEG picture, every result arrives later on the main thread as the system's would.
class FakeCaptureBackend : public CaptureBackend
{
public:
    explicit FakeCaptureBackend(const FakeCaptureDevices &devices)
        : m_devices(devices)
    {
        made().append(this);
    }
    ~FakeCaptureBackend() override
    {
        made().removeAll(this);
        // A parent widget may have deleted the preview already; the guarded pointer is null then
        // and the delete does nothing.
        delete m_preview.data();
    }

    static QList<QPointer<FakeCaptureBackend>> &made()
    {
        static QList<QPointer<FakeCaptureBackend>> backends;
        return backends;
    }
    // The back end of the sheet opened last.
    static FakeCaptureBackend *last()
    {
        // Searched from the newest back. A mode of 0 means that prepare never succeeded, so a back
        // end that was only asked for its devices is passed over.
        for (auto it = made().crbegin(); it != made().crend(); ++it)
            if (*it && (*it)->m_mode)
                return *it;
        return nullptr;
    }
    // Installs the fake for the devices until the guard goes.
    struct Installed
    {
        explicit Installed(FakeCaptureDevices devices = {})
            : devices(std::move(devices))
        {
            // The lambda holds the guard's address, so the guard must stay in place while
            // installed. A change to its devices reaches back ends made later; those already made
            // keep their copy.
            CaptureBackend::setFactory(
                [this] { return std::make_unique<FakeCaptureBackend>(this->devices); });
        }
        ~Installed() { CaptureBackend::setFactory({}); }
        FakeCaptureDevices devices;
    };

    bool hasDefaultVideoDevice() const override { return m_devices.camera; }
    bool hasDefaultAudioDevice() const override { return m_devices.microphone; }
    bool prepare(Mode mode) override
    {
        // Refused before a field is touched, so an earlier mode stays in force.
        if ((mode != Mode::Sound && !m_devices.camera) || (mode == Mode::Sound && !m_devices.microphone))
            return false;
        // Kept one higher than the enum value, so that 0 is free to mean not prepared; comparisons
        // with a mode add the same 1.
        m_mode = int(mode) + 1;
        // With a camera but no microphone, a mode other than Picture is still prepared, just
        // without sound.
        m_sound = mode != Mode::Picture && m_devices.microphone;
        return true;
    }
    bool recordsSound() const override { return m_sound; }
    QWidget *previewWidget() override
    {
        if (m_mode && m_mode != int(Mode::Sound) + 1 && !m_preview) {
            m_preview = new QWidget;
            m_preview->setObjectName(QStringLiteral("FakeCameraPreview"));
            // Without this a child widget would not paint the window colour set below.
            m_preview->setAutoFillBackground(true);
            QPalette palette = m_preview->palette();
            palette.setColor(QPalette::Window, QColor(70, 110, 150));
            m_preview->setPalette(palette);
        }
        return m_preview;
    }
    void startSession() override { m_running = true; }
    void stopSession() override { m_running = false; }
    bool isSessionRunning() const override { return m_running; }

    void captureStill() override
    {
        QByteArray jpeg;
        if (!m_devices.stillFails) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(QColor(200, 120, 40));
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG");
        }
        // The signal goes out after the caller has returned, with an empty array when the still
        // fails. Having this as context drops it if the back end is destroyed first.
        QTimer::singleShot(0, this, [this, jpeg] { emit stillCaptured(jpeg); });
    }

    QString recordingFileSuffix() const override
    {
        return m_mode == int(Mode::Sound) + 1 ? QStringLiteral("m4a") : QStringLiteral("mp4");
    }
    void startRecording(const QString &path) override
    {
        // Noted before the file is opened, so the path is listed even if opening fails.
        recordedPaths.append(path);
        m_recording = true;
        QFile file(path);
        // The lengths 28 and 24 are given because the data begins with a zero byte, at which
        // QByteArray would otherwise end it and leave the file empty.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(m_mode == int(Mode::Sound) + 1 ? QByteArray("\0\0\0\x18"
                                                                   "ftypM4A \0\0\0\0M4A mp42isom",
                           28)
                                                      : QByteArray("\0\0\0\x18"
                                                                   "ftypisom\0\0\x02\0isomiso2",
                                                          24));
    }
    void stopRecording() override
    {
        // A second stop sends no second recordingFinished.
        if (!m_recording)
            return;
        m_recording = false;
        const QString error = m_devices.recordingError;
        QTimer::singleShot(0, this, [this, error] { emit recordingFinished(error); });
    }
    bool isRecording() const override { return m_recording; }
    QList<float> audioChannelLevels() const override
    {
        // Levels depend on the session and the prepared sound, not on a recording being under way.
        return m_running && m_sound ? m_devices.levels : QList<float>();
    }

    void setLevels(const QList<float> &levels) { m_devices.levels = levels; }

    QStringList recordedPaths;

private:
    FakeCaptureDevices m_devices;
    QPointer<QWidget> m_preview;
    int m_mode = 0;
    bool m_sound = false;
    bool m_running = false;
    bool m_recording = false;
};
