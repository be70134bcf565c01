#pragma once

#include <QList>

// Input levels of sound buffers as a meter shows them.
namespace AudioLevels {

enum class SampleFormat { UInt8, Int16, Int32, Float };

// The floor of the scale: what silence (and anything quieter) reads.
constexpr float minimumDecibels = -160.f;

// The root mean square of each channel of interleaved frames, in decibels of full scale (0 is the
// loudest a sample can be). Incomplete frames at the end are left out; no whole frame or no channel
// gives an empty list.
QList<float> rmsDecibels(const void *data, qsizetype bytes, int channels, SampleFormat format);

} // namespace AudioLevels
