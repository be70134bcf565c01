/*
 * Filters a picture in up to two steps, each writing to a fresh image and skipped when its
 * settings are neutral. The first treats each pixel by itself (hue, then gamma through a table);
 * the second compares each pixel of that result with its 3 × 3 neighbourhood. Both split the lines
 * into bands that may run in parallel, which works without locks because a band reads a shared
 * source and writes only its own lines of the target.
 */
#include "KinweaveCore/Drawing/ImageFilterChain.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "KinweaveCore/Support/Parallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {
// Lines per piece of work: big enough that handing out pieces costs nothing next to them.
constexpr int linesPerPiece = 64;

// Rounds to the nearest integer within 0 to 255, so the result can also serve as an index into the
// gamma table.
inline int clampChannel(float value)
{
    return value <= 0 ? 0 : value >= 255 ? 255 : int(value + 0.5f);
}

// The helper's hue rotation, in the precision the pixel loop works in.
std::array<float, 9> hueMatrix(float angle)
{
    const std::array<qreal, 9> m = BRDrawing_ImagesHelper::hueRotationMatrix(angle);
    std::array<float, 9> result {};
    std::transform(m.begin(), m.end(), result.begin(), [](qreal v) { return float(v); });
    return result;
}

void forEachBand(int height, const std::function<void(int first, int end)> &work)
{
    // Rounded up so that the last, shorter band is included: 130 lines give 3 pieces, 0 to 64, 64
    // to 128 and 128 to 130, with the end excluded. The work refers to the caller's local
    // variables, so forEach must not return before each piece is done.
    const int pieces = (height + linesPerPiece - 1) / linesPerPiece;
    Parallel::forEach(pieces, [&](int piece) {
        const int first = piece * linesPerPiece;
        work(first, std::min(height, first + linesPerPiece));
    });
}

// Hue and gamma, one pixel at a time.
void pointwise(const QImage &source, QImage &target, float angle, float power)
{
    const bool rotate = angle != 0;
    const bool gamma = power != 1;
    const std::array<float, 9> m = hueMatrix(angle);
    // A channel has just 256 possible values, so pow runs once for each of them instead of for
    // each pixel. With power 2, 128 becomes 255 * (128 / 255)², about 64.25, stored as 64.
    std::array<quint8, 256> curve {};
    for (int i = 0; i < 256; ++i)
        curve[size_t(i)] = quint8(clampChannel(255.f * std::pow(float(i) / 255.f, power)));
    const int width = source.width();
    // Taken once here: a write access from several threads would each ask the image to detach.
    uchar *bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    forEachBand(source.height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            auto *out = reinterpret_cast<QRgb *>(bits + stride * y);
            for (int x = 0; x < width; ++x) {
                const QRgb p = in[x];
                int r = qRed(p), g = qGreen(p), b = qBlue(p);
                if (rotate) {
                    const float fr = float(r), fg = float(g), fb = float(b);
                    r = clampChannel(m[0] * fr + m[1] * fg + m[2] * fb);
                    g = clampChannel(m[3] * fr + m[4] * fg + m[5] * fb);
                    b = clampChannel(m[6] * fr + m[7] * fg + m[8] * fb);
                }
                if (gamma) {
                    r = curve[size_t(r)];
                    g = curve[size_t(g)];
                    b = curve[size_t(b)];
                }
                out[x] = qRgba(r, g, b, qAlpha(p));
            }
        }
    });
}

// One channel after smoothing and sharpening against the mean m of its 3 × 3 neighbourhood.
inline int reduced(int value, int sum, float threshold, float sharpness)
{
    const float mean = float(sum) * (1.f / 9.f);
    const float difference = float(value) - mean;
    float smoothed = float(value);
    if (threshold > 0) {
        // With threshold 20, mean 100 and value 110, the difference 10 shrinks by (10 / 20)² to
        // 2.5, giving 102.5. At a difference of 20 the factor reaches 1, so the curve meets the
        // untouched values. Sharpening then adds its share of the original difference, not of the
        // shrunken one: sharpness 1 makes 112.5, rounded to 113.
        const float size = std::abs(difference);
        // Small differences fade into the mean, growing ones come back softly: no visible step.
        if (size < threshold)
            smoothed = mean + difference * (size / threshold) * (size / threshold);
    }
    return clampChannel(smoothed + sharpness * difference);
}

void neighbourhood(const QImage &source, QImage &target, float noiseLevel, float sharpness)
{
    const int width = source.width();
    const int height = source.height();
    const float threshold = std::max(0.f, noiseLevel) * 255.f;
    // Source and target must be different images: the neighbours have to be read as they were
    // before this step.
    uchar *bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    forEachBand(height, [&](int first, int end) {
        // Column sums of three lines for each channel, rolled down the band.
        std::vector<int> sums(size_t(width) * 3);
        for (int y = first; y < end; ++y) {
            // Lines beyond the top or bottom are replaced by the edge line, and columns likewise
            // below, so a sum always holds nine values and the division by 9 stays right. The
            // corner pixel counts four times in its own sum.
            const auto *above = reinterpret_cast<const QRgb *>(source.constScanLine(std::max(0, y - 1)));
            const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            const auto *below =
                reinterpret_cast<const QRgb *>(source.constScanLine(std::min(height - 1, y + 1)));
            // The column sums are made once per line and then shared by the up to three pixels
            // that need each column. They are computed anew for each line, so a band needs nothing
            // from the band before it.
            for (int x = 0; x < width; ++x) {
                sums[size_t(x) * 3] = qRed(above[x]) + qRed(line[x]) + qRed(below[x]);
                sums[size_t(x) * 3 + 1] = qGreen(above[x]) + qGreen(line[x]) + qGreen(below[x]);
                sums[size_t(x) * 3 + 2] = qBlue(above[x]) + qBlue(line[x]) + qBlue(below[x]);
            }
            auto *out = reinterpret_cast<QRgb *>(bits + stride * y);
            for (int x = 0; x < width; ++x) {
                const size_t l = size_t(std::max(0, x - 1)) * 3;
                const size_t c = size_t(x) * 3;
                const size_t r = size_t(std::min(width - 1, x + 1)) * 3;
                const QRgb p = line[x];
                out[x] = qRgba(reduced(qRed(p), sums[l] + sums[c] + sums[r], threshold, sharpness),
                    reduced(qGreen(p), sums[l + 1] + sums[c + 1] + sums[r + 1], threshold, sharpness),
                    reduced(qBlue(p), sums[l + 2] + sums[c + 2] + sums[r + 2], threshold, sharpness),
                    qAlpha(p));
            }
        }
    });
}
} // namespace

bool ImageFilterChain::isIdentity() const
{
    // A negative noise level counts as off, as it does in apply and neighbourhood. A negative
    // sharpness is a real setting: it pulls values towards the mean, and -1 without smoothing
    // gives the mean itself.
    return hueAngle == 0 && power == 1 && noiseLevel <= 0 && sharpness == 0;
}

QImage ImageFilterChain::apply(const QImage &image) const
{
    if (image.isNull() || isIdentity())
        return image;
    // Both formats hold 32 bits a pixel with colours not multiplied by alpha, which the QRgb
    // access and the colour arithmetic rely on.
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage source = image.convertToFormat(format);
    QImage result(source.size(), format);
    // The image is null if its memory could not be allocated; the caller then gets a null image.
    if (result.isNull())
        return QImage();
    result.setDevicePixelRatio(image.devicePixelRatio());
    if (hueAngle != 0 || power != 1)
        pointwise(source, result, hueAngle, power);
    else
        result = source.copy();
    if (noiseLevel > 0 || sharpness != 0) {
        const QImage adjusted = result;
        QImage reducedImage(source.size(), format);
        if (reducedImage.isNull())
            return QImage();
        neighbourhood(adjusted, reducedImage, noiseLevel, sharpness);
        result = reducedImage;
    }
    return result;
}
