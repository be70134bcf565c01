// The level of the microphone as the recording sheets' meter reads it: the root mean square of one
// 0.03-s buffer of 48 kHz stereo 16-bit sound, per channel, in decibels of full scale.
//   media_capture_level [buffers (default 20000)]
#include "platform/Media/AudioLevels.h"

#include "bench/BenchSupport.h"

#include <QElapsedTimer>
#include <QList>

#include <cmath>
#include <cstdlib>

int main(int argc, char **argv)
{
    const int buffers = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    constexpr int rate = 48000;
    constexpr int frames = rate * 3 / 100;
    QList<qint16> sound;
    sound.reserve(frames * 2);
    for (int frame = 0; frame < frames; ++frame) {
        const double t = double(frame) / rate;
        sound << qint16(12000 * std::sin(2 * M_PI * 440 * t)) << qint16(6000 * std::sin(2 * M_PI * 660 * t));
    }
    double sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < buffers; ++i) {
        const QList<float> levels = AudioLevels::rmsDecibels(
            sound.constData(), sound.size() * qsizetype(sizeof(qint16)), 2, AudioLevels::SampleFormat::Int16);
        sink += levels.value(0) + levels.value(1);
    }
    const double perBuffer = double(timer.nsecsElapsed()) / 1e6 / buffers;
    figure("level_of_30ms_48kHz_stereo_buffer", perBuffer, "ms");
    figure("level_of_30ms_48kHz_stereo_buffer_limit", 0.1, "ms");
    // Keeps the work from being optimised away.
    if (sink > 1e300)
        figure("sink", sink, "dB");
    return perBuffer < 0.1 ? 0 : 1;
}
