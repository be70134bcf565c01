/*
 * Finds scanners and scans pictures to PNG files through the SANE library. The back end starts the
 * library and lists the devices; open gives a session that picks a unit and a resolution and then
 * scans. Back ends and open sessions share a count, and the library is shut down when the last of
 * them goes, in whatever order they are released. One mutex covers set-up and scanning; cancel
 * goes without it because a scan holds it until the data is in.
 */
#include "platform/Media/SaneScannerBackend.h"

#include <QFile>
#include <QImage>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// The library keeps one state for the program and is not made to be called from two threads at once.
std::mutex &libraryMutex()
{
    // Not recursive: a method that holds it must not call another that takes it, which is why
    // option, control, selectWholeArea and scan leave the locking to their callers.
    static std::mutex mutex;
    return mutex;
}
// Counts the started back ends and open sessions that need the library; read and changed with
// libraryMutex held. Leaving 0 goes with sane_init, and coming back to 0 with sane_exit.
int &startedServices()
{
    static int count = 0;
    return count;
}

QString statusText(SANE_Status status)
{
    return QString::fromUtf8(sane_strstatus(status));
}

// The usual steps of scanners that give their resolutions as a wide range.
constexpr int kStandardResolutions[] = {75, 100, 150, 200, 300, 400, 600, 1200, 2400, 4800, 9600};

// Picks the unit from the device's type text, for scanners that name no sources. Case does not
// matter and the first match wins: "film scanner" gives PositiveTransparency, while
// "multi-function peripheral" contains none of the words and gives Other.
ScannerFunctionalUnit::Type typeOfDeviceKind(const QString &kind)
{
    const QString lower = kind.toLower();
    if (lower.contains(QLatin1String("flatbed")))
        return ScannerFunctionalUnit::Flatbed;
    if (lower.contains(QLatin1String("film")) || lower.contains(QLatin1String("slide")))
        return ScannerFunctionalUnit::PositiveTransparency;
    if (lower.contains(QLatin1String("sheetfed")) || lower.contains(QLatin1String("feeder")))
        return ScannerFunctionalUnit::DocumentFeeder;
    return ScannerFunctionalUnit::Other;
}

// An open session: owns the SANE handle and one share in the library count, which open took for it
// and the destructor gives back.
class SaneScannerDevice : public ScannerDevice
{
public:
    SaneScannerDevice(SANE_Handle handle, ScannerFunctionalUnit::Type kindWithoutUnits)
        : m_handle(handle)
        , m_kindWithoutUnits(kindWithoutUnits)
    {
    }
    ~SaneScannerDevice() override
    {
        const std::lock_guard lock(libraryMutex());
        // Closed before the count goes down, because sane_exit would leave the handle invalid.
        sane_close(m_handle);
        // The session kept the library started: a service released before it must not stop it.
        if (--startedServices() == 0)
            sane_exit();
    }
    SaneScannerDevice(const SaneScannerDevice &) = delete;
    SaneScannerDevice &operator=(const SaneScannerDevice &) = delete;

    QList<ScannerFunctionalUnit> functionalUnits() const override
    {
        const std::lock_guard lock(libraryMutex());
        QList<ScannerFunctionalUnit> units;
        const SANE_Option_Descriptor *source = nullptr;
        option(SANE_NAME_SCAN_SOURCE, &source);
        // The constraint is a union, so its type is checked before string_list is read.
        if (source && SANE_OPTION_IS_ACTIVE(source->cap) && source->type == SANE_TYPE_STRING
            && source->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
            for (const SANE_String_Const *name = source->constraint.string_list; name && *name; ++name) {
                const QString text = QString::fromUtf8(*name);
                // The source text is kept as the scanner spells it, since selectFunctionalUnit
                // sends it back as the option's value.
                units.append({ScannerFunctionalUnit::typeOfSource(text), text});
            }
        }
        // A scanner without a choice of sources still gets one unit. Its empty source tells
        // selectFunctionalUnit that there is nothing to set.
        if (units.isEmpty())
            units.append({m_kindWithoutUnits, QString()});
        return units;
    }

    bool selectFunctionalUnit(const ScannerFunctionalUnit &unit, QString *error) override
    {
        if (unit.source.isEmpty())
            return true;
        const std::lock_guard lock(libraryMutex());
        const SANE_Option_Descriptor *source = nullptr;
        const SANE_Int index = option(SANE_NAME_SCAN_SOURCE, &source);
        if (!source || source->type != SANE_TYPE_STRING || source->size <= 0)
            return true;
        QByteArray value = unit.source.toUtf8();
        // SANE takes a string option as a buffer of the option's full size. For a size of 16,
        // "Flatbed" is padded with zeros from 7 to 16 bytes; a longer text still gets its closing
        // zero.
        value.resize(std::max<qsizetype>(source->size, value.size() + 1), '\0');
        return control(index, SANE_ACTION_SET_VALUE, value.data(), error);
    }

    // Gives the resolutions in rising order, without duplicates or values below 1; the list is
    // empty when the scanner has no active numeric resolution option or puts no list or range on
    // it.
    QList<int> supportedResolutions() const override
    {
        const std::lock_guard lock(libraryMutex());
        const SANE_Option_Descriptor *resolution = nullptr;
        option(SANE_NAME_SCAN_RESOLUTION, &resolution);
        QList<int> values;
        if (!resolution || !SANE_OPTION_IS_ACTIVE(resolution->cap)
            || (resolution->type != SANE_TYPE_INT && resolution->type != SANE_TYPE_FIXED))
            return values;
        const bool fixed = resolution->type == SANE_TYPE_FIXED;
        const auto dpi = [fixed](SANE_Word word) {
            // Fixed-point words become whole numbers, with 0.5 added to round: 299.9 gives 300,
            // where plain truncation would give 299.
            return fixed ? int(SANE_UNFIX(word) + 0.5) : int(word);
        };
        if (resolution->constraint_type == SANE_CONSTRAINT_WORD_LIST && resolution->constraint.word_list) {
            const SANE_Word *list = resolution->constraint.word_list;
            // The first word of a SANE word list is its length, so the values run from index 1 up
            // to and including list[0].
            for (SANE_Int i = 1; i <= list[0]; ++i)
                values.append(dpi(list[i]));
        } else if (resolution->constraint_type == SANE_CONSTRAINT_RANGE && resolution->constraint.range) {
            const SANE_Range *range = resolution->constraint.range;
            const int low = dpi(range->min);
            const int high = dpi(range->max);
            const int step = dpi(range->quant);
            // A coarse range is listed step by step: 100 to 600 by 100 gives 5 steps and six
            // values. A fine one, such as 50 to 1200 by 1 with 1150 steps, gives 50, 75, 100, 150,
            // 200, 300, 400, 600 and 1200. A step of 0 means that no step is set, and goes the
            // second way too, which also avoids the division by zero.
            if (step > 0 && (high - low) / step <= 40) {
                for (int value = low; value <= high; value += step)
                    values.append(value);
            } else {
                values.append(low);
                for (int value : kStandardResolutions)
                    if (value > low && value < high)
                        values.append(value);
                values.append(high);
            }
        }
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        values.removeIf([](int value) { return value <= 0; });
        return values;
    }

    bool setResolution(int dotsPerInch, QString *error) override
    {
        const std::lock_guard lock(libraryMutex());
        const SANE_Option_Descriptor *resolution = nullptr;
        const SANE_Int index = option(SANE_NAME_SCAN_RESOLUTION, &resolution);
        // A scanner whose resolution cannot be set is no error. m_resolution stays as it was, so
        // with no earlier setting the file gets no resolution from here.
        if (!resolution || !SANE_OPTION_IS_SETTABLE(resolution->cap)
            || !SANE_OPTION_IS_ACTIVE(resolution->cap))
            return true;
        // SANE_FIX turns the number into 16.16 fixed point: 300 becomes 300 * 65536 = 19660800.
        SANE_Word value = resolution->type == SANE_TYPE_FIXED ? SANE_FIX(double(dotsPerInch)) : dotsPerInch;
        if (!control(index, SANE_ACTION_SET_VALUE, &value, error))
            return false;
        m_resolution = dotsPerInch;
        return true;
    }

    bool scanToPNGFile(const QString &path, QString *error) override
    {
        QImage image;
        {
            // Held for the area and the scan together, so no other locked call comes between them;
            // writing the file needs no library and happens after the release.
            const std::lock_guard lock(libraryMutex());
            selectWholeArea();
            image = scan(error);
        }
        if (image.isNull())
            return false;
        // PNG keeps its resolution per metre, and an inch is 0.0254 m: 300 / 0.0254 is about
        // 11811.02, stored as 11811.
        if (m_resolution > 0) {
            image.setDotsPerMeterX(int(m_resolution / 0.0254 + 0.5));
            image.setDotsPerMeterY(int(m_resolution / 0.0254 + 0.5));
        }
        if (!image.save(path, "PNG")) {
            // A failed save may leave part of a file behind, which must not pass for a scan.
            QFile::remove(path);
            if (error)
                *error = QStringLiteral("The scanned picture cannot be written to %1.").arg(path);
            return false;
        }
        return true;
    }

    // Takes no lock: scanToPNGFile holds it during the whole scan, so waiting for it would put off
    // the cancel until there was nothing left to stop.
    void cancel() override { sane_cancel(m_handle); }

private:
    // Looks an option up by name, as its number differs between scanners. It returns -1 and a null
    // descriptor when there is none; callers test the descriptor before they use the number. The
    // mutex must be held.
    SANE_Int option(const char *name, const SANE_Option_Descriptor **found) const
    {
        *found = nullptr;
        SANE_Int count = 0;
        // Option 0 holds the number of options, itself included, so the search below runs from 1
        // to count - 1.
        if (sane_control_option(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return -1;
        for (SANE_Int index = 1; index < count; ++index) {
            const SANE_Option_Descriptor *descriptor = sane_get_option_descriptor(m_handle, index);
            // An option may come without a name, which strcmp could not take.
            if (descriptor && descriptor->name && std::strcmp(descriptor->name, name) == 0) {
                *found = descriptor;
                return index;
            }
        }
        return -1;
    }

    // Passes one value to or from an option; value must point to storage of the option's own type
    // and size. On failure it gives SANE's text in error, if the caller wants one. The mutex must
    // be held.
    bool control(SANE_Int index, SANE_Action action, void *value, QString *error) const
    {
        const SANE_Status status = sane_control_option(m_handle, index, action, value, nullptr);
        if (status == SANE_STATUS_GOOD)
            return true;
        if (error)
            *error = statusText(status);
        return false;
    }

    // The unit's whole area: each corner as far out as the scanner lets it go.
    void selectWholeArea()
    {
        // The flag tells which end of the range to take: the smallest value for the top left
        // corner, the largest for the bottom right.
        const std::pair<const char *, bool> corners[] = {{SANE_NAME_SCAN_TL_X, false},
            {SANE_NAME_SCAN_TL_Y, false}, {SANE_NAME_SCAN_BR_X, true}, {SANE_NAME_SCAN_BR_Y, true}};
        for (const auto &[name, far] : corners) {
            const SANE_Option_Descriptor *corner = nullptr;
            const SANE_Int index = option(name, &corner);
            if (!corner || !SANE_OPTION_IS_SETTABLE(corner->cap) || !SANE_OPTION_IS_ACTIVE(corner->cap)
                || corner->constraint_type != SANE_CONSTRAINT_RANGE || !corner->constraint.range)
                continue;
            // The limit is in the option's own type, whole or fixed point, so it goes back without
            // conversion.
            SANE_Word value = far ? corner->constraint.range->max : corner->constraint.range->min;
            // A refusal is ignored: the scan then goes on with the area the scanner has.
            control(index, SANE_ACTION_SET_VALUE, &value, nullptr);
        }
    }

    // Reads one picture frame by frame and builds an image of it; a null image means failure. The
    // caller holds the mutex for the whole time.
    QImage scan(QString *error)
    {
        const auto fail = [this, error](const QString &why) {
            // A started scan has to be ended by sane_cancel on the way out, or the handle would
            // not be ready for another.
            sane_cancel(m_handle);
            if (error)
                *error = why;
            return QImage();
        };
        QByteArray channels[3];
        SANE_Parameters parameters {};
        bool separate = false;
        // A colour scanner may send red, green and blue as three frames, each with its own
        // sane_start; gray and RGB pictures come as one frame, whose last_frame ends the loop.
        for (int frame = 0; frame < 3; ++frame) {
            SANE_Status status = sane_start(m_handle);
            if (status != SANE_STATUS_GOOD)
                return fail(statusText(status));
            status = sane_get_parameters(m_handle, &parameters);
            if (status != SANE_STATUS_GOOD)
                return fail(statusText(status));
            QByteArray data;
            SANE_Byte buffer[65536];
            for (;;) {
                SANE_Int length = 0;
                status = sane_read(m_handle, buffer, SANE_Int(sizeof buffer), &length);
                // The end of a frame is reported as a status of its own and is the one way out of
                // this loop that is not a failure.
                if (status == SANE_STATUS_EOF)
                    break;
                if (status != SANE_STATUS_GOOD)
                    return fail(statusText(status));
                data.append(reinterpret_cast<const char *>(buffer), length);
            }
            int channel = 0;
            switch (parameters.format) {
            case SANE_FRAME_GREEN:
                channel = 1;
                separate = true;
                break;
            case SANE_FRAME_BLUE:
                channel = 2;
                separate = true;
                break;
            case SANE_FRAME_RED:
                separate = true;
                break;
            default:
                break;
            }
            // Frames are filed by colour and not by arrival, so green sent first still lands in
            // channels[1]. Gray and RGB frames keep channel 0 and leave separate false.
            channels[channel] = data;
            if (parameters.last_frame)
                break;
        }
        // Needed after a good scan as well: it brings the handle back to rest, so that the next
        // sane_start begins a new picture.
        sane_cancel(m_handle);
        QImage image = separate ? fromChannels(channels, parameters) : fromFrame(channels[0], parameters);
        if (image.isNull() && error)
            *error = QStringLiteral("The scanner sent a picture of a kind this program does not read.");
        return image;
    }

    // Counts the lines that can be read in full. With 100 bytes a line, 1050 bytes hold 10: an
    // announced 12 gives 10, an announced 8 gives 8. SANE announces -1 when the length is not
    // known beforehand, and then the data alone decides.
    static int linesOf(const QByteArray &data, const SANE_Parameters &parameters)
    {
        if (parameters.bytes_per_line <= 0)
            return 0;
        const int whole = int(data.size() / parameters.bytes_per_line);
        return parameters.lines > 0 ? std::min(parameters.lines, whole) : whole;
    }

    // Turns one gray or RGB frame into an image. Lines are copied one at a time because the
    // scanner's line length and QImage's, which is padded to 4 bytes, may differ. A depth other
    // than 1, 8 or 16, or an RGB frame of depth 1, gives a null image.
    static QImage fromFrame(const QByteArray &data, const SANE_Parameters &parameters)
    {
        const int width = parameters.pixels_per_line;
        const int height = linesOf(data, parameters);
        if (width <= 0 || height <= 0)
            return QImage();
        const auto line = [&](int y) {
            return reinterpret_cast<const uchar *>(data.constData())
                + qsizetype(y) * parameters.bytes_per_line;
        };
        const bool rgb = parameters.format == SANE_FRAME_RGB;
        QImage image;
        if (parameters.depth == 1 && !rgb) {
            // One bit a pixel, a set bit black.
            image = QImage(width, height, QImage::Format_Mono);
            image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            // Eight pixels share a byte, rounded up: 10 pixels take (10 + 7) / 8 = 2 bytes.
            for (int y = 0; y < height; ++y)
                std::memcpy(image.scanLine(y), line(y), size_t((width + 7) / 8));
        } else if (parameters.depth == 8) {
            image = QImage(width, height, rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
            for (int y = 0; y < height; ++y)
                std::memcpy(image.scanLine(y), line(y), size_t(width * (rgb ? 3 : 1)));
        } else if (parameters.depth == 16) {
            image = QImage(width, height, rgb ? QImage::Format_RGBX64 : QImage::Format_Grayscale16);
            for (int y = 0; y < height; ++y) {
                const auto *samples = reinterpret_cast<const quint16 *>(line(y));
                auto *out = reinterpret_cast<quint16 *>(image.scanLine(y));
                if (!rgb) {
                    std::memcpy(out, samples, size_t(width) * 2);
                    continue;
                }
                // RGBX64 has four 16-bit values a pixel where the scanner sends three, so the
                // second pixel moves from sample 3 to place 4. The fourth value is filled with the
                // maximum, which means opaque.
                for (int x = 0; x < width; ++x) {
                    out[4 * x] = samples[3 * x];
                    out[4 * x + 1] = samples[3 * x + 1];
                    out[4 * x + 2] = samples[3 * x + 2];
                    out[4 * x + 3] = 0xffff;
                }
            }
        }
        return image;
    }

    // Weaves three one-colour frames into RGB888; a depth other than 8 gives a null image.
    static QImage fromChannels(const QByteArray (&channels)[3], const SANE_Parameters &parameters)
    {
        if (parameters.depth != 8)
            return QImage();
        const int width = parameters.pixels_per_line;
        int height = linesOf(channels[0], parameters);
        // The shortest channel sets the height, so no line is read past the end of its data. A
        // colour that did not come has 0 lines, which makes the result null.
        for (const QByteArray &channel : channels)
            height = std::min(height, linesOf(channel, parameters));
        if (width <= 0 || height <= 0)
            return QImage();
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y) {
            uchar *out = image.scanLine(y);
            for (int c = 0; c < 3; ++c) {
                const auto *in = reinterpret_cast<const uchar *>(channels[c].constData())
                    + qsizetype(y) * parameters.bytes_per_line;
                // Channel c goes to every third byte from c on: green of pixel 2 goes to byte 3 *
                // 2 + 1 = 7.
                for (int x = 0; x < width; ++x)
                    out[3 * x + c] = in[x];
            }
        }
        return image;
    }

    SANE_Handle m_handle;
    ScannerFunctionalUnit::Type m_kindWithoutUnits;
    // Stays 0 until setResolution succeeds; scanToPNGFile then writes no resolution of its own
    // into the picture.
    int m_resolution = 0;
};

} // namespace

// Gives back this back end's share in the count. Sessions still open hold shares of their own, so
// the library lives on for them.
SaneScannerBackend::~SaneScannerBackend()
{
    if (!m_started)
        return;
    const std::lock_guard lock(libraryMutex());
    if (--startedServices() == 0)
        sane_exit();
}

// Repeated calls succeed without counting twice. When sane_init fails neither the count nor
// m_started has changed, so start may be tried again.
bool SaneScannerBackend::start()
{
    if (m_started)
        return true;
    const std::lock_guard lock(libraryMutex());
    if (startedServices() == 0) {
        SANE_Int version = 0;
        if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
            return false;
    }
    ++startedServices();
    m_started = true;
    return true;
}

QList<ScannerDeviceInfo> SaneScannerBackend::devices()
{
    QList<ScannerDeviceInfo> found;
    if (!m_started)
        return found;
    const std::lock_guard lock(libraryMutex());
    const SANE_Device **list = nullptr;
    // SANE_FALSE asks for network scanners as well as those attached to this computer.
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return found;
    for (const SANE_Device **device = list; *device; ++device) {
        const QString identifier = QString::fromUtf8((*device)->name ? (*device)->name : "");
        // The identifier is what open needs, so a device without one could not be used.
        if (identifier.isEmpty())
            continue;
        const QString name = (QString::fromUtf8((*device)->vendor ? (*device)->vendor : "") + QLatin1Char(' ')
            + QString::fromUtf8((*device)->model ? (*device)->model : ""))
                                 .trimmed();
        // Kept for open, which has just the identifier to go by. The strings are copied, as the
        // list belongs to SANE and lasts until the next search.
        m_kinds.insert(identifier, QString::fromUtf8((*device)->type ? (*device)->type : ""));
        found.append({identifier, name.isEmpty() ? identifier : name});
    }
    return found;
}

// Opens a session for an identifier from devices. An identifier that devices has not listed has no
// stored type, so its fallback unit becomes Other.
std::unique_ptr<ScannerDevice> SaneScannerBackend::open(const QString &identifier, QString *error)
{
    if (!m_started) {
        if (error)
            *error = statusText(SANE_STATUS_INVAL);
        return nullptr;
    }
    SANE_Handle handle = nullptr;
    SANE_Status status;
    {
        const std::lock_guard lock(libraryMutex());
        status = sane_open(identifier.toUtf8().constData(), &handle);
        if (status == SANE_STATUS_GOOD && handle)
            ++startedServices();
    }
    if (status != SANE_STATUS_GOOD || !handle) {
        if (error)
            *error = statusText(status);
        return nullptr;
    }
    return std::make_unique<SaneScannerDevice>(handle, typeOfDeviceKind(m_kinds.value(identifier)));
}

// The back end of the scanner part ("kwplatform_sane"), which the program loads when it first looks
// for a scanner.
extern "C" Q_DECL_EXPORT ScannerBackend *kwMakeScannerBackend()
{
    // The caller takes ownership; start must succeed before devices or open give results.
    return new SaneScannerBackend;
}
