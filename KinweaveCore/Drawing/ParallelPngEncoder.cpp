#include "KinweaveCore/Drawing/ParallelPngEncoder.h"

#include "KinweaveCore/Support/Parallel.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Rows per band: enough that a band's compressed tail (a few bytes of flush) costs nothing, few enough
// that eight workers share a 5,000-row chart evenly.
constexpr int rowsPerBand = 128;
// A deflate window: the dictionary each band starts from.
constexpr int windowSize = 32768;
// Compressed data is cut into IDAT chunks of this size, as other writers do.
constexpr qsizetype idatChunkSize = 1 << 20;

void appendUInt32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char type[4], const char *data, qsizetype size)
{
    appendUInt32(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    if (size > 0)
        out.append(data, size);
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(size + 4)));
    appendUInt32(out, crc);
}

bool hasAlpha(const QImage &image)
{
    return image.hasAlphaChannel();
}

// One row as PNG bytes (RGB or RGBA), from a 32-bit Qt row.
void convertRow(const QImage &image, int y, bool alpha, uchar *out)
{
    const QRgb *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    const int width = image.width();
    if (alpha) {
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            *out++ = uchar(qRed(p));
            *out++ = uchar(qGreen(p));
            *out++ = uchar(qBlue(p));
            *out++ = uchar(qAlpha(p));
        }
    } else {
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            *out++ = uchar(qRed(p));
            *out++ = uchar(qGreen(p));
            *out++ = uchar(qBlue(p));
        }
    }
}

// The filtered rows y0 … y1 − 1, each a filter byte (2: "up", the byte minus the one above) and its bytes.
// Charts are mostly flat colour and vertical runs, which "up" turns into zeros.
std::vector<uchar> filteredBand(const QImage &image, int y0, int y1, bool alpha)
{
    const size_t rowBytes = size_t(image.width()) * (alpha ? 4 : 3);
    std::vector<uchar> band((rowBytes + 1) * size_t(y1 - y0));
    std::vector<uchar> previous(rowBytes, 0);
    std::vector<uchar> current(rowBytes);
    if (y0 > 0)
        convertRow(image, y0 - 1, alpha, previous.data());
    uchar *out = band.data();
    for (int y = y0; y < y1; ++y) {
        convertRow(image, y, alpha, current.data());
        *out++ = 2;
        for (size_t i = 0; i < rowBytes; ++i)
            out[i] = uchar(current[i] - previous[i]);
        out += rowBytes;
        std::swap(previous, current);
    }
    return band;
}

struct Band
{
    std::vector<uchar> compressed;
    uLong adler = 1;
    uLong length = 0;
    bool ok = false;
};

// Compresses one band as raw deflate, primed with the last window of the previous band's filtered
// bytes, ending on a byte boundary (sync flush) or, for the last band, with the final block.
void compressBand(
    const std::vector<uchar> &data, const std::vector<uchar> &dictionary, bool last, int level, Band *band)
{
    z_stream stream {};
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    if (!dictionary.empty())
        deflateSetDictionary(&stream, dictionary.data(), uInt(dictionary.size()));
    band->compressed.resize(deflateBound(&stream, uLong(data.size())) + 16);
    stream.next_in = const_cast<Bytef *>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = band->compressed.data();
    stream.avail_out = uInt(band->compressed.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool complete = last ? result == Z_STREAM_END : (result == Z_OK && stream.avail_in == 0);
    band->compressed.resize(stream.total_out);
    deflateEnd(&stream);
    band->adler = adler32(1, data.data(), uInt(data.size()));
    band->length = uLong(data.size());
    band->ok = complete;
}

} // namespace

bool ParallelPngEncoder::canEncode(const QImage &image)
{
    if (image.isNull() || !image.textKeys().isEmpty())
        return false;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return true;
    default:
        return false;
    }
}

QByteArray ParallelPngEncoder::encode(const QImage &image, int level)
{
    if (!canEncode(image))
        return QByteArray();
    level = std::clamp(level, 1, 9);
    const bool alpha = hasAlpha(image);
    const int height = image.height();
    const int bands = (height + rowsPerBand - 1) / rowsPerBand;

    // Each worker filters its band and, as the dictionary, the few rows before it again, so no band's
    // bytes outlive its compression (the filtered image would be as large as the image).
    const size_t rowBytes = size_t(image.width()) * (alpha ? 4 : 3) + 1;
    const int dictionaryRows = int((windowSize + rowBytes - 1) / rowBytes);
    std::vector<Band> compressed(static_cast<size_t>(bands));
    // Work on the workers must not throw: a band without memory is marked failed instead.
    Parallel::forEach(bands, [&](int b) {
        try {
            const int y0 = b * rowsPerBand;
            const std::vector<uchar> band =
                filteredBand(image, y0, std::min(height, y0 + rowsPerBand), alpha);
            std::vector<uchar> dictionary;
            if (y0 > 0) {
                dictionary = filteredBand(image, std::max(0, y0 - dictionaryRows), y0, alpha);
                if (dictionary.size() > size_t(windowSize))
                    dictionary.erase(dictionary.begin(), dictionary.end() - windowSize);
            }
            compressBand(band, dictionary, b == bands - 1, level, &compressed[size_t(b)]);
        } catch (const std::bad_alloc &) {
            compressed[size_t(b)] = Band();
        }
    });

    QByteArray stream;
    qsizetype total = 2 + 4;
    for (const Band &band : compressed) {
        if (!band.ok)
            return QByteArray();
        total += qsizetype(band.compressed.size());
    }
    stream.reserve(total);
    // zlib header: deflate, 32 KiB window, no dictionary, check bits for level "fast".
    stream.append(char(0x78));
    stream.append(char(0x01));
    uLong adler = 1;
    for (const Band &band : compressed) {
        stream.append(
            reinterpret_cast<const char *>(band.compressed.data()), qsizetype(band.compressed.size()));
        adler = adler32_combine(adler, band.adler, z_off_t(band.length));
    }
    appendUInt32(stream, quint32(adler));

    QByteArray png;
    png.reserve(stream.size() + stream.size() / idatChunkSize * 12 + 128);
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendUInt32(header, quint32(image.width()));
    appendUInt32(header, quint32(height));
    header.append(char(8)); // bits per sample
    header.append(char(alpha ? 6 : 2)); // RGBA or RGB
    header.append(char(0)); // deflate
    header.append(char(0)); // adaptive filtering
    header.append(char(0)); // not interlaced
    appendChunk(png, "IHDR", header.constData(), header.size());
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray physical;
        appendUInt32(physical, quint32(image.dotsPerMeterX()));
        appendUInt32(physical, quint32(image.dotsPerMeterY()));
        physical.append(char(1)); // per metre
        appendChunk(png, "pHYs", physical.constData(), physical.size());
    }
    for (qsizetype offset = 0; offset < stream.size(); offset += idatChunkSize)
        appendChunk(
            png, "IDAT", stream.constData() + offset, std::min(idatChunkSize, stream.size() - offset));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}
