/*
 * Captures stills, films and sound through Qt Multimedia. prepare builds one capture session and
 * wires it to either an image capture or a recorder; startSession then runs the camera and a
 * separate audio source that measures the level. A still ends in deliverStill and a recording in
 * finishRecording, and both queue their signal, so a caller gets the result after its own call has
 * returned.
 */
#include "platform/Media/QtCaptureBackend.h"

#include "platform/Media/AudioLevels.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioSource>
#include <QBuffer>
#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QImage>
#include <QImageCapture>
#include <QImageWriter>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>
#include <QVideoWidget>

namespace {
// One combination for chooseRecordingFormat to try; the suffix of the one it takes becomes
// recordingFileSuffix.
struct RecordingFormat
{
    QMediaFormat::FileFormat file;
    QMediaFormat::AudioCodec audio;
    QMediaFormat::VideoCodec video;
    const char *suffix;
};

// Best first: AAC in MPEG-4 where the system encodes it, then what else it may have.
const RecordingFormat soundFormats[] = {
    {QMediaFormat::Mpeg4Audio, QMediaFormat::AudioCodec::AAC, QMediaFormat::VideoCodec::Unspecified, "m4a"},
    {QMediaFormat::MPEG4, QMediaFormat::AudioCodec::AAC, QMediaFormat::VideoCodec::Unspecified, "m4a"},
    {QMediaFormat::MP3, QMediaFormat::AudioCodec::MP3, QMediaFormat::VideoCodec::Unspecified, "mp3"},
    {QMediaFormat::Ogg, QMediaFormat::AudioCodec::Opus, QMediaFormat::VideoCodec::Unspecified, "ogg"},
    {QMediaFormat::Ogg, QMediaFormat::AudioCodec::Vorbis, QMediaFormat::VideoCodec::Unspecified, "ogg"},
    {QMediaFormat::FLAC, QMediaFormat::AudioCodec::FLAC, QMediaFormat::VideoCodec::Unspecified, "flac"},
    {QMediaFormat::Wave, QMediaFormat::AudioCodec::Wave, QMediaFormat::VideoCodec::Unspecified, "wav"},
};

// The order is the preference, as the first entry the system can encode wins: without H.264 but
// with Matroska, VP8 and Vorbis, a film becomes "mkv".
const RecordingFormat filmFormats[] = {
    {QMediaFormat::MPEG4, QMediaFormat::AudioCodec::AAC, QMediaFormat::VideoCodec::H264, "mp4"},
    {QMediaFormat::QuickTime, QMediaFormat::AudioCodec::AAC, QMediaFormat::VideoCodec::H264, "mov"},
    {QMediaFormat::Matroska, QMediaFormat::AudioCodec::Vorbis, QMediaFormat::VideoCodec::VP8, "mkv"},
    {QMediaFormat::WebM, QMediaFormat::AudioCodec::Opus, QMediaFormat::VideoCodec::VP8, "webm"},
    {QMediaFormat::AVI, QMediaFormat::AudioCodec::MP3, QMediaFormat::VideoCodec::MotionJPEG, "avi"},
};

// Without sound the audio codec stays unspecified, so a silent film is not refused a container for
// lack of an audio encoder it does not need.
QMediaFormat mediaFormat(const RecordingFormat &format, bool withSound)
{
    QMediaFormat media(format.file);
    if (withSound)
        media.setAudioCodec(format.audio);
    media.setVideoCodec(format.video);
    return media;
}

QString noDeviceText()
{
    return QCoreApplication::translate("MediaCapture", "The recording could not be made.");
}
} // namespace

QtCaptureBackend::QtCaptureBackend(QObject *parent)
    : CaptureBackend(parent)
{
}

QtCaptureBackend::~QtCaptureBackend()
{
    if (m_levelSource)
        m_levelSource->stop();
    if (m_recorder) {
        // Disconnected before the stop, because the change to StoppedState would otherwise run
        // finishRecording on an object that is being destroyed.
        m_recorder->disconnect(this);
        m_recorder->stop();
    }
    if (m_camera)
        m_camera->stop();
    // The picture may sit in a window that outlives the session.
    delete m_preview.data();
}

bool QtCaptureBackend::hasDefaultVideoDevice() const
{
    return !QMediaDevices::defaultVideoInput().isNull();
}

bool QtCaptureBackend::hasDefaultAudioDevice() const
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

bool QtCaptureBackend::prepare(Mode mode)
{
    if (m_prepared)
        return false;
    // Set before anything can fail, so a failed attempt counts too: a second call returns false
    // and does not build a second session.
    m_prepared = true;
    m_session = new QMediaCaptureSession(this);
    if (mode != Mode::Sound && !prepareCamera())
        return false;
    // A film goes without sound when there is no microphone; a sound recording cannot.
    if (mode != Mode::Picture && !prepareMicrophone() && mode == Mode::Sound)
        return false;
    // A picture gets no recorder, and startRecording and stopRecording return at once when there
    // is none.
    if (mode == Mode::Picture) {
        m_imageCapture = new QImageCapture(this);
        m_imageCapture->setQuality(QImageCapture::HighQuality);
        m_session->setImageCapture(m_imageCapture);
        connect(m_imageCapture, &QImageCapture::imageCaptured, this,
            [this](int, const QImage &image) { imageCaptured(image); });
        // An error is answered with an empty picture, so whoever waits for stillCaptured hears of
        // the failure.
        connect(m_imageCapture, &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString &) { deliverStill(QByteArray()); });
        return true;
    }
    m_recorder = new QMediaRecorder(this);
    m_session->setRecorder(m_recorder);
    // Needs the recorder, which takes the format, and the outcome of prepareMicrophone, which
    // decides whether the format carries sound.
    chooseRecordingFormat(mode);
    connect(m_recorder, &QMediaRecorder::errorOccurred, this,
        [this](QMediaRecorder::Error error, const QString &text) {
            if (error == QMediaRecorder::NoError)
                return;
            // The text must not be empty, since an empty error in recordingFinished means a
            // complete file.
            m_recordingError = text.isEmpty() ? noDeviceText() : text;
            // While the recorder still runs, its change to StoppedState will end the recording.
            // When it has already stopped, no such change follows, so the end is reported here.
            if (m_recorder->recorderState() == QMediaRecorder::StoppedState)
                finishRecording();
        });
    connect(
        m_recorder, &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState state) {
            if (state == QMediaRecorder::StoppedState)
                finishRecording();
        });
    return true;
}

// Takes the default camera as it is now and ties it and a new preview to the session; prepare must
// have made m_session before.
bool QtCaptureBackend::prepareCamera()
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return false;
    m_camera = new QCamera(device, this);
    if (m_camera->error() != QCamera::NoError)
        return false;
    m_session->setCamera(m_camera);
    // Made without a parent so that a window can take it in. If that window deletes it, the
    // QPointer turns null and the delete in the destructor does nothing.
    m_preview = new QVideoWidget;
    m_preview->setAspectRatioMode(Qt::KeepAspectRatio);
    m_session->setVideoOutput(m_preview.data());
    return true;
}

// Sets up two readers of the default microphone: the session's input for the recorder, and the
// level source, which stays idle until startSession.
bool QtCaptureBackend::prepareMicrophone()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    m_audioInput = new QAudioInput(device, this);
    m_session->setAudioInput(m_audioInput);
    // The recorder does not tell its level: a source of our own reads the same microphone.
    const QAudioFormat format = device.preferredFormat();
    m_levelSource = new QAudioSource(device, format, this);
    // The duration is in microseconds, so this asks for 30 ms of sound, which keeps the level
    // fresh. At 48 kHz, stereo, Int16 that is 1440 frames of 4 bytes, or 5760 bytes.
    m_levelSource->setBufferSize(format.bytesForDuration(30000));
    m_levelChannels = format.channelCount();
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
        m_levelSampleFormat = int(AudioLevels::SampleFormat::UInt8);
        break;
    case QAudioFormat::Int16:
        m_levelSampleFormat = int(AudioLevels::SampleFormat::Int16);
        break;
    case QAudioFormat::Int32:
        m_levelSampleFormat = int(AudioLevels::SampleFormat::Int32);
        break;
    case QAudioFormat::Float:
        m_levelSampleFormat = int(AudioLevels::SampleFormat::Float);
        break;
    default:
        // Marks a sample format that rmsDecibels has no case for; startSession then leaves the
        // level source off, and recording goes on without a level.
        m_levelSampleFormat = -1;
        break;
    }
    return true;
}

// Walks the list for the mode and takes the first format the system can encode. When none fits,
// the recorder's format is left unset and just the suffix is chosen.
void QtCaptureBackend::chooseRecordingFormat(Mode mode)
{
    const bool sound = m_audioInput != nullptr;
    const auto choose = [&](const auto &formats) {
        for (const RecordingFormat &format : formats) {
            const QMediaFormat media = mediaFormat(format, sound);
            if (media.isSupported(QMediaFormat::Encode)) {
                m_recorder->setMediaFormat(media);
                m_suffix = QString::fromLatin1(format.suffix);
                return true;
            }
        }
        return false;
    };
    if (!(mode == Mode::Sound ? choose(soundFormats) : choose(filmFormats))) {
        // The system's own choice; its file name tells the kind.
        m_suffix = mode == Mode::Sound ? QStringLiteral("m4a") : QStringLiteral("mp4");
    }
    m_recorder->setQuality(QMediaRecorder::HighQuality);
    if (sound) {
        m_recorder->setAudioSampleRate(44100);
        m_recorder->setAudioChannelCount(2);
    }
}

QWidget *QtCaptureBackend::previewWidget()
{
    return m_preview.data();
}

// Does nothing before prepare or while already running, so repeated calls do not connect
// levelDataArrived twice to one running source.
void QtCaptureBackend::startSession()
{
    if (m_sessionRunning || !m_prepared)
        return;
    m_sessionRunning = true;
    if (m_camera)
        m_camera->start();
    if (m_levelSource && m_levelSampleFormat >= 0 && m_levelChannels > 0) {
        // The returned device belongs to the audio source, hence the QPointer, which turns null if
        // the source deletes it.
        m_levelDevice = m_levelSource->start();
        if (m_levelDevice)
            connect(m_levelDevice.data(), &QIODevice::readyRead, this, &QtCaptureBackend::levelDataArrived);
    }
}

// Leaves the recorder alone: a recording ends through stopRecording or by breaking off.
void QtCaptureBackend::stopSession()
{
    if (!m_sessionRunning)
        return;
    m_sessionRunning = false;
    if (m_camera)
        m_camera->stop();
    if (m_levelSource)
        m_levelSource->stop();
    // Without this the meter would go on showing the last level of a microphone that no longer
    // runs.
    m_levels.clear();
}

// A request that cannot be taken up is answered with an empty picture by the same queued path as a
// real one.
void QtCaptureBackend::captureStill()
{
    if (!m_imageCapture || !m_imageCapture->isReadyForCapture() || m_stillPending) {
        deliverStill(QByteArray());
        return;
    }
    m_stillPending = true;
    if (m_imageCapture->capture() < 0) {
        m_stillPending = false;
        deliverStill(QByteArray());
    }
}

// Encodes the picture as JPEG in memory. A null image leaves the bytes empty, which means that no
// picture came.
void QtCaptureBackend::imageCaptured(const QImage &image)
{
    QByteArray jpeg;
    if (!image.isNull()) {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        // A failed write may leave part of a file in the buffer, and any bytes left would pass for
        // a picture.
        if (!writer.write(image))
            jpeg.clear();
    }
    deliverStill(jpeg);
}

void QtCaptureBackend::deliverStill(const QByteArray &jpeg)
{
    m_stillPending = false;
    // The lambda runs from the event loop, after the caller's reference may be gone, so it carries
    // its own copy of the bytes.
    QMetaObject::invokeMethod(
        this, [this, jpeg] { emit stillCaptured(jpeg); }, Qt::QueuedConnection);
}

void QtCaptureBackend::startRecording(const QString &path)
{
    if (!m_recorder || m_recording)
        return;
    m_recordingError.clear();
    // Set before record, because finishRecording ignores what comes while this is false, and an
    // error raised inside record would then go unreported.
    m_recording = true;
    m_recorder->setOutputLocation(QUrl::fromLocalFile(path));
    m_recorder->record();
}

void QtCaptureBackend::stopRecording()
{
    if (!m_recorder || !m_recording)
        return;
    // A recorder that has already stopped sends no further state change, so the end is reported
    // directly; otherwise the change to StoppedState reports it.
    if (m_recorder->recorderState() == QMediaRecorder::StoppedState)
        finishRecording();
    else
        m_recorder->stop();
}

// The error handler, the state handler and stopRecording all lead here. The first one clears
// m_recording and the others return, so one startRecording gives at most one recordingFinished.
void QtCaptureBackend::finishRecording()
{
    if (!m_recording)
        return;
    m_recording = false;
    // Copied because a new startRecording may clear m_recordingError before the queued signal is
    // sent.
    const QString error = m_recordingError;
    QMetaObject::invokeMethod(
        this, [this, error] { emit recordingFinished(error); }, Qt::QueuedConnection);
}

void QtCaptureBackend::levelDataArrived()
{
    if (!m_levelDevice)
        return;
    const QByteArray data = m_levelDevice->readAll();
    const QList<float> levels = AudioLevels::rmsDecibels(
        data.constData(), data.size(), m_levelChannels, AudioLevels::SampleFormat(m_levelSampleFormat));
    // A buffer without a whole frame keeps the previous level: 3 bytes of stereo Int16, whose
    // frame has 4, give an empty list.
    if (!levels.isEmpty())
        m_levels = levels;
}

// The back end of the media part ("kwplatform_qtmedia"), which the program loads when it first
// looks for a camera or microphone.
extern "C" Q_DECL_EXPORT CaptureBackend *kwMakeCaptureBackend()
{
    // Has no parent: the caller owns the object, and CaptureBackend::create puts it in a
    // unique_ptr.
    return new QtCaptureBackend;
}
