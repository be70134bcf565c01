/*
 * Measures the loudness of interleaved audio as one RMS level in decibels per channel. The sample
 * format selects a reader that scales samples to a full scale of 1; their squares are summed per
 * channel, averaged over the frames and turned into decibels.
 */
#include "platform/Media/AudioLevels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioLevels {

namespace {
int bytesPerSample(SampleFormat format)
{
    switch (format) {
    case SampleFormat::UInt8:
        return 1;
    case SampleFormat::Int16:
        return 2;
    case SampleFormat::Int32:
    case SampleFormat::Float:
        return 4;
    }
    return 0;
}

// Sums the squares of each channel's samples, scaled to −1 … 1.
template<class Sample, class Scale>
void sumSquares(const unsigned char *bytes, qsizetype frames, int channels, Scale scale, double *sums)
{
    for (qsizetype frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            Sample sample;
            // Copied bytewise because the buffer need not be aligned for Sample.
            std::memcpy(&sample, bytes, sizeof(Sample));
            bytes += sizeof(Sample);
            const double value = scale(sample);
            sums[channel] += value * value;
        }
    }
}
} // namespace

QList<float> rmsDecibels(const void *data, qsizetype bytes, int channels, SampleFormat format)
{
    const int sampleSize = bytesPerSample(format);
    if (!data || channels < 1 || sampleSize == 0)
        return {};
    // Integer division ignores an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames,
    // and 2 bytes are left unread.
    const qsizetype frames = bytes / (qsizetype(sampleSize) * channels);
    if (frames < 1)
        return {};
    QList<double> sums(channels, 0.0);
    const auto *raw = static_cast<const unsigned char *>(data);
    switch (format) {
    case SampleFormat::UInt8:
        // Unsigned samples rest at 128, so that is subtracted first: 0 becomes −1 and 255 about
        // 0.99.
        sumSquares<quint8>(
            raw, frames, channels, [](quint8 s) { return (int(s) - 128) / 128.0; }, sums.data());
        break;
    case SampleFormat::Int16:
        sumSquares<qint16>(
            raw, frames, channels, [](qint16 s) { return s / 32768.0; }, sums.data());
        break;
    case SampleFormat::Int32:
        sumSquares<qint32>(
            raw, frames, channels, [](qint32 s) { return s / 2147483648.0; }, sums.data());
        break;
    case SampleFormat::Float:
        sumSquares<float>(
            raw, frames, channels, [](float s) { return double(s); }, sums.data());
        break;
    }
    QList<float> levels;
    levels.reserve(channels);
    for (double sum : sums) {
        const double rms = std::sqrt(sum / double(frames));
        // Silence has no logarithm and takes the minimum. An RMS of 0.5 gives about −6 dB; float
        // samples beyond full scale could exceed 0 and are cut there.
        const double decibels = rms > 0 ? 20.0 * std::log10(rms) : double(minimumDecibels);
        levels.append(float(std::clamp(decibels, double(minimumDecibels), 0.0)));
    }
    return levels;
}

} // namespace AudioLevels
