/*
 * Turns a chart into CBOR bytes and builds a new chart from such bytes. Writing puts format,
 * version, paging, page format and one record per object into a single map; each record combines a
 * kind name, a number and the fields the object writes itself. Reading checks the outer map first,
 * then paging and page format, then the objects one by one, and gives up at the first damage, so a
 * caller gets a whole chart or none. The value readers share one convention: a missing field
 * yields the fallback, a wrong one also clears ok, and none of them sets ok back to true, so one
 * flag can gather many reads. Single records can also be made, read and applied to an existing
 * object without a whole chart.
 */
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include "KinweaveCore/Charts/ChartsLogging.h"

#include <QCborArray>
#include <QCborParserError>
#include <QPageSize>

#include <cmath>
#include <memory>

namespace DiagramObjectsContainerArchive {
namespace {
// Paging fields.
constexpr char EnabledField[] = "enabled";
// Used in two maps: in the paging map it holds the size of a printed page, in the page format map
// the size of the paper.
constexpr char PageSizeField[] = "pageSize";
constexpr char ScalingField[] = "scaling";
constexpr char PagesXField[] = "pagesX";
constexpr char PagesYField[] = "pagesY";
constexpr char OmitEmptyField[] = "omitEmpty";
constexpr char PageNumbersField[] = "pageNumbers";
constexpr char CutMarksField[] = "cutMarks";
constexpr char OverlapField[] = "overlap";
// Page format fields.
constexpr char PageSizeIdField[] = "pageSizeId";
constexpr char NameField[] = "name";
constexpr char OrientationField[] = "orientation";
constexpr char MarginsField[] = "margins";

// Coordinates beyond this are damage, not a chart.
constexpr double largestCoordinate = 1e9;

// Wraps the characters without copying them, so name must outlive the result; the field names are
// constants and do.
QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

bool isSound(double value)
{
    // The limit itself still counts as sound. NaN and the infinities are ruled out by isfinite.
    return std::isfinite(value) && std::abs(value) <= largestCoordinate;
}

// The numbers of an array of exactly count numbers.
bool numbersOf(const QCborValue &value, qsizetype count, double *numbers)
{
    if (!value.isArray())
        return false;
    const QCborArray array = value.toArray();
    if (array.size() != count)
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        const QCborValue element = array.at(i);
        // Whole numbers stored as integers count too, so [595, 842] reads the same as [595.0,
        // 842.0].
        if (!element.isDouble() && !element.isInteger())
            return false;
        // Filled while checking, so after a false return the array may be partly written and must
        // not be used.
        numbers[i] = element.toDouble();
        if (!isSound(numbers[i]))
            return false;
    }
    return true;
}

QCborArray arrayOf(std::initializer_list<double> numbers)
{
    QCborArray array;
    for (double number : numbers)
        array.append(number);
    return array;
}

// The counterpart of readPaging: a field added here needs a reader there, with a default for
// archives that lack it.
QCborMap pagingOf(const DiagramObjectsContainer *container)
{
    QCborMap paging;
    paging.insert(key(EnabledField), container->paginationEnabled());
    // A chart never paged has no page size (a size of -1 × -1): the field is left out.
    if (const QSizeF size = container->pageSize(); size.isValid())
        paging.insert(key(PageSizeField), arrayOf({size.width(), size.height()}));
    paging.insert(key(ScalingField), container->pageScalingFactor());
    paging.insert(key(PagesXField), container->userEnteredPagesCountX());
    paging.insert(key(PagesYField), container->userEnteredPagesCountY());
    paging.insert(key(OmitEmptyField), container->omitEmptyPagesWhenPrintingOrExporting());
    paging.insert(key(PageNumbersField), container->printPageNumber());
    paging.insert(key(CutMarksField), container->printCutMarks());
    paging.insert(key(OverlapField), container->pageOverlapPoints());
    return paging;
}

bool readPaging(const QCborMap &paging, DiagramObjectsContainer *container)
{
    // Every field is read and checked before the container is touched, so a refused map leaves the
    // container as it was. The readers only ever clear ok, which lets one test after the last read
    // cover them all.
    bool ok = true;
    const bool enabled = boolOfValue(paging.value(key(EnabledField)), false, &ok);
    QSizeF size;
    if (const QCborValue value = paging.value(key(PageSizeField)); !value.isUndefined()) {
        double numbers[2];
        // Zero passes, since QSizeF counts 0 × 0 as valid and pagingOf therefore writes it.
        // Without the field, size stays at -1 × -1, the state of a chart never paged.
        if (!numbersOf(value, 2, numbers) || numbers[0] < 0 || numbers[1] < 0)
            return false;
        size = QSizeF(numbers[0], numbers[1]);
    }
    const double scaling = numberOfValue(paging.value(key(ScalingField)), 1, &ok);
    // Kept in 64 bits until clamped below, because narrowing to int first could turn a huge count
    // into an arbitrary one. A stored 5000000000 becomes 1000000 and -3 becomes 1; the container
    // then cuts the count further to its own maximum.
    const qint64 pagesX = integerOfValue(paging.value(key(PagesXField)), 1, &ok);
    const qint64 pagesY = integerOfValue(paging.value(key(PagesYField)), 1, &ok);
    const bool omitEmpty = boolOfValue(paging.value(key(OmitEmptyField)), false, &ok);
    const bool pageNumbers = boolOfValue(paging.value(key(PageNumbersField)), false, &ok);
    const bool cutMarks = boolOfValue(paging.value(key(CutMarksField)), false, &ok);
    const double overlap = numberOfValue(paging.value(key(OverlapField)), 0, &ok);
    // numberOfValue checks only that a number is finite, so the coordinate limit has to be applied
    // here.
    if (!ok || !isSound(scaling) || !isSound(overlap))
        return false;
    // The container holds the counts within what it can print.
    container->setPageSize(size, scaling, int(std::clamp<qint64>(pagesX, 1, 1'000'000)),
        int(std::clamp<qint64>(pagesY, 1, 1'000'000)));
    container->setPaginationEnabled(enabled);
    container->setOmitEmptyPagesWhenPrintingOrExporting(omitEmpty);
    container->setPrintPageNumber(pageNumbers);
    container->setPrintCutMarks(cutMarks);
    container->setPageOverlapPoints(overlap);
    return true;
}

// The container read so far is dropped on every failure.
DiagramObjectsContainer *refuse(const char *reason)
{
    qCWarning(lcCharts) << "A saved chart could not be read:" << reason;
    return nullptr;
}
} // namespace

// MARK: values

QCborValue valueOfPoint(const QPointF &point)
{
    return arrayOf({point.x(), point.y()});
}

QPointF pointOfValue(const QCborValue &value, const QPointF &fallback, bool *ok)
{
    // QCborMap::value gives undefined for a missing key, so absence is no error and ok stays
    // untouched. An explicit null is not undefined and fails as a wrong type.
    if (value.isUndefined())
        return fallback;
    double numbers[2];
    if (!numbersOf(value, 2, numbers)) {
        *ok = false;
        return fallback;
    }
    return QPointF(numbers[0], numbers[1]);
}

QCborValue valueOfRect(const QRectF &rect)
{
    return arrayOf({rect.x(), rect.y(), rect.width(), rect.height()});
}

QRectF rectOfValue(const QCborValue &value, const QRectF &fallback, bool *ok)
{
    if (value.isUndefined())
        return fallback;
    double numbers[4];
    // x and y may be negative, width and height may not: [-5, -5, 10, 0] is accepted, [0, 0, -1,
    // 10] is refused.
    if (!numbersOf(value, 4, numbers) || numbers[2] < 0 || numbers[3] < 0) {
        *ok = false;
        return fallback;
    }
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// Accepts finite numbers of any magnitude; a caller that needs a narrower range checks it itself,
// as readPaging does.
double numberOfValue(const QCborValue &value, double fallback, bool *ok)
{
    if (value.isUndefined())
        return fallback;
    if (!value.isDouble() && !value.isInteger()) {
        *ok = false;
        return fallback;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number)) {
        *ok = false;
        return fallback;
    }
    return number;
}

qint64 integerOfValue(const QCborValue &value, qint64 fallback, bool *ok)
{
    if (value.isUndefined())
        return fallback;
    // Strict about the type: a count stored as the floating-point 2.0 is refused, not rounded.
    if (!value.isInteger()) {
        *ok = false;
        return fallback;
    }
    return value.toInteger();
}

bool boolOfValue(const QCborValue &value, bool fallback, bool *ok)
{
    if (value.isUndefined())
        return fallback;
    if (!value.isBool()) {
        *ok = false;
        return fallback;
    }
    return value.toBool();
}

QString stringOfValue(const QCborValue &value, const QString &fallback, bool *ok)
{
    if (value.isUndefined())
        return fallback;
    if (!value.isString()) {
        *ok = false;
        return fallback;
    }
    return value.toString();
}

QCborValue valueOfColor(const QColor &color)
{
    // HexArgb keeps the transparency: red with an alpha of 128 becomes "#80ff0000". An invalid
    // colour is written as an empty string, so that "no colour" stays distinct from a missing
    // field, which would read back as the fallback.
    return color.isValid() ? color.name(QColor::HexArgb) : QString();
}

QColor colorOfValue(const QCborValue &value, const QColor &fallback, bool *ok)
{
    if (value.isUndefined())
        return fallback;
    if (!value.isString()) {
        *ok = false;
        return fallback;
    }
    const QString text = value.toString();
    // The empty string stands for "no colour" and is a proper value: the result is an invalid
    // QColor, with ok left as it is.
    if (text.isEmpty())
        return QColor();
    const QColor color = QColor::fromString(text);
    if (!color.isValid()) {
        *ok = false;
        return fallback;
    }
    return color;
}

QCborValue valueOfFont(const QFont &font)
{
    return BRDrawing_FontsHelper::stringFromPlattformFont(font);
}

QFont fontOfValue(const QCborValue &value, const QFont &fallback, bool *ok)
{
    if (value.isUndefined())
        return fallback;
    // Stays false when the value is no string, so the one test below covers both a wrong type and
    // text that is no font.
    bool isFont = false;
    const QFont font = value.isString()
        ? BRDrawing_FontsHelper::plattformFontFromString(value.toString(), &isFont)
        : QFont();
    if (!isFont) {
        *ok = false;
        return fallback;
    }
    return font;
}

// Size and margins are written in points whatever units the layout uses. The size is the paper's
// own, not turned by the orientation, which has a field of its own: A4 in landscape is still 595 ×
// 842 here.
QCborValue valueOfPageLayout(const QPageLayout &layout)
{
    QCborMap map;
    const QPageSize pageSize = layout.pageSize();
    const QSizeF size = pageSize.size(QPageSize::Point);
    map.insert(key(PageSizeField), arrayOf({size.width(), size.height()}));
    map.insert(key(PageSizeIdField), int(pageSize.id()));
    map.insert(key(NameField), pageSize.name());
    map.insert(key(OrientationField), int(layout.orientation()));
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    map.insert(
        key(MarginsField), arrayOf({margins.left(), margins.top(), margins.right(), margins.bottom()}));
    return map;
}

// Takes no fallback, and an undefined value counts as damage, so callers first check that the
// field exists. ok must be true on entry: if it is already false, the result is an empty layout
// even for sound data.
QPageLayout pageLayoutOfValue(const QCborValue &value, bool *ok)
{
    if (!value.isMap()) {
        *ok = false;
        return QPageLayout();
    }
    const QCborMap map = value.toMap();
    double size[2];
    double margins[4];
    if (!numbersOf(map.value(key(PageSizeField)), 2, size) || size[0] <= 0 || size[1] <= 0
        || !numbersOf(map.value(key(MarginsField)), 4, margins)) {
        *ok = false;
        return QPageLayout();
    }
    const qint64 id = integerOfValue(map.value(key(PageSizeIdField)), QPageSize::Custom, ok);
    const QString name = stringOfValue(map.value(key(NameField)), QString(), ok);
    const qint64 orientation = integerOfValue(map.value(key(OrientationField)), 0, ok);
    if (!*ok)
        return QPageLayout();
    // A standard size by its id, so the page keeps its name and the printer's paper; any other by
    // its measures.
    QPageSize pageSize;
    // The range is checked before the cast, so that a number outside the enumeration never becomes
    // a PageSizeId. Custom names no measures and is left to the branch below.
    if (id >= 0 && id < QPageSize::LastPageSize && id != QPageSize::Custom)
        pageSize = QPageSize(QPageSize::PageSizeId(id));
    // The stored measures win over the id. An A4 id with 595 × 842 stays A4; with 600 × 842 the
    // width is 5 points off, more than the 1 point allowed for rounding, so the page is built from
    // its measures and stored name. ExactMatch keeps it from being swapped for a standard size
    // that is merely close.
    if (!pageSize.isValid() || std::abs(pageSize.size(QPageSize::Point).width() - size[0]) > 1
        || std::abs(pageSize.size(QPageSize::Point).height() - size[1]) > 1)
        pageSize = QPageSize(QSizeF(size[0], size[1]), QPageSize::Point, name, QPageSize::ExactMatch);
    // The margins go in as left, top, right, bottom, the order valueOfPageLayout writes. Any
    // orientation number other than landscape's reads as portrait.
    const QPageLayout layout(pageSize,
        orientation == QPageLayout::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(margins[0], margins[1], margins[2], margins[3]), QPageLayout::Point);
    if (!layout.isValid())
        *ok = false;
    return layout;
}

// MARK: objects

QCborMap recordOfObject(const BaseDiagramObject *object)
{
    // An object whose class has no kind gives an empty record, which dataOfContainer leaves out,
    // so one such object does not keep the rest of the chart from being saved.
    const DiagramObjectArchiveKinds::Kind *kind = DiagramObjectArchiveKinds::kindOfObject(object);
    if (!kind) {
        qCWarning(lcCharts) << "A chart object of the class" << object->metaObject()->className()
                            << "has no kind in the archive and is not kept";
        return QCborMap();
    }
    QCborMap record;
    record.insert(key(KindField), kind->name);
    // CBOR values hold signed 64-bit integers, hence the cast; applyRecordToObject refuses
    // negative numbers when reading.
    record.insert(key(IdentifierField), qint64(object->objectIdentifier()));
    object->writeArchiveFields(record);
    return record;
}

BaseDiagramObject *objectFromRecord(const QCborMap &record, ManagedObjectContext *context)
{
    const DiagramObjectArchiveKinds::Kind *kind =
        DiagramObjectArchiveKinds::kindNamed(record.value(key(KindField)).toString());
    if (!kind)
        return nullptr;
    // Held by the unique_ptr until the record has been applied, so a failed read destroys the
    // half-made object. On success the caller owns the result.
    std::unique_ptr<BaseDiagramObject> object(kind->create());
    if (!applyRecordToObject(record, object.get(), context))
        return nullptr;
    return object.release();
}

bool applyRecordToObject(const QCborMap &record, BaseDiagramObject *object, ManagedObjectContext *context)
{
    const DiagramObjectArchiveKinds::Kind *kind = DiagramObjectArchiveKinds::kindOfObject(object);
    // A record fits only an object of its own kind; this matters when it is applied to an object
    // that already exists.
    if (!kind || record.value(key(KindField)).toString() != kind->name)
        return false;
    bool ok = true;
    const qint64 identifier = integerOfValue(record.value(key(IdentifierField)), 0, &ok);
    if (!ok || identifier < 0)
        return false;
    // The container finds its objects by number, so the number of an object already on a chart
    // must not change under it. Only an object without a container takes the number from the
    // record.
    if (!object->objectsContainer())
        object->setObjectIdentifier(quint64(identifier));
    return object->readArchiveFields(record, context);
}

// MARK: the chart

QByteArray dataOfContainer(const DiagramObjectsContainer *container)
{
    if (!container)
        return QByteArray();
    QCborMap top;
    top.insert(key(FormatField), QLatin1String(FormatName));
    top.insert(key(VersionField), CurrentVersion);
    top.insert(key(PagingField), pagingOf(container));
    // Left out while the chart has no print format; the reader then leaves the new container's
    // layout alone.
    if (container->lastUsedPrintInfo().isValid())
        top.insert(key(PrintInfoField), valueOfPageLayout(container->lastUsedPrintInfo()));
    QCborArray objects;
    // Written in the order the objects were added. Reading adds them in the same order, which
    // keeps the drawing order of objects that share a z position.
    for (const BaseDiagramObject *object : container->objects()) {
        QCborMap record = recordOfObject(object);
        if (!record.isEmpty())
            objects.append(std::move(record));
    }
    top.insert(key(ObjectsField), std::move(objects));
    return QCborValue(std::move(top)).toCbor();
}

DiagramObjectsContainer *containerFromData(
    const QByteArray &data, ManagedObjectContext *context, QObject *parent)
{
    if (data.isEmpty())
        return refuse("there is no data");
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return refuse("the data is damaged");
    const QCborMap top = value.toMap();
    // Checked ahead of the version, so that well-formed CBOR from elsewhere is reported as no
    // chart and not as damage.
    if (top.value(key(FormatField)).toString() != QLatin1String(FormatName))
        return refuse("the data is not a chart");
    const QCborValue version = top.value(key(VersionField));
    if (!version.isInteger() || version.toInteger() < 1)
        return refuse("the data is damaged");
    // Versions from 1 up to the current one go on and are read by the same code, so fields added
    // later need a fallback for older archives.
    if (version.toInteger() > CurrentVersion)
        return refuse("it was written by a newer version of the program");
    const QCborValue objectsValue = top.value(key(ObjectsField));
    // The count is checked before any object is created.
    if (!objectsValue.isArray() || objectsValue.toArray().size() > maximumObjects)
        return refuse("the data is damaged");

    // Owned here until the very end, so each refusal below destroys the container together with
    // the objects already added.
    auto container = std::make_unique<DiagramObjectsContainer>();
    container->setManagedObjectContext(context);
    if (const QCborValue paging = top.value(key(PagingField)); !paging.isUndefined()) {
        if (!paging.isMap() || !readPaging(paging.toMap(), container.get()))
            return refuse("its page settings are damaged");
    }
    if (const QCborValue printInfo = top.value(key(PrintInfoField)); !printInfo.isUndefined()) {
        bool ok = true;
        const QPageLayout layout = pageLayoutOfValue(printInfo, &ok);
        if (!ok)
            return refuse("its page format is damaged");
        container->setLastUsedPrintInfo(layout);
    }
    // Brackets all the additions and the read steps, so that they count as one change.
    container->beginChanges();
    for (const QCborValue &element : objectsValue.toArray()) {
        if (!element.isMap())
            return refuse("an object is damaged");
        const QCborMap record = element.toMap();
        // objectFromRecord would also fail on an unknown kind, but its null does not tell why;
        // asking first gives the log its own reason.
        if (!DiagramObjectArchiveKinds::kindNamed(record.value(key(KindField)).toString()))
            return refuse("it holds an object of a kind this version does not know");
        BaseDiagramObject *object = objectFromRecord(record, context);
        if (!object)
            return refuse("an object is damaged");
        // 0 is what a record without a number yields, so it is refused along with duplicates. The
        // object is not on the chart yet and nothing else owns it, hence the delete.
        if (object->objectIdentifier() == 0 || container->objectWithIdentifier(object->objectIdentifier())) {
            delete object;
            return refuse("two objects have the same number");
        }
        container->addDiagramObject(object);
    }
    // Runs once all objects are on the chart, so a step can find any of them whatever their order
    // in the archive.
    DiagramObjectArchiveKinds::runReadSteps(container.get());
    container->endChanges();
    // The parent is set last, so it never sees a chart that is later refused.
    if (parent)
        container->setParent(parent);
    return container.release();
}
} // namespace DiagramObjectsContainerArchive
