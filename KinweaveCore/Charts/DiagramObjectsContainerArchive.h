#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>

class BaseDiagramObject;
class DiagramObjectsContainer;
class ManagedObjectContext;
class QObject;

// The archive of a chart, as saved charts keep it: a format of this program, written and read field
// by field (never a general archive of objects), so that a damaged or foreign file can never make
// anything but a chart.
//
// The archive is one CBOR map (RFC 8949) of these fields:
//
//   "format"     text     "KinweaveChart"
//   "version"    integer  the version of the format, now 1; a reader refuses a higher version
//   "paging"     map      the page settings: "enabled" (bool), "pageSize" [w, h] in printed points
//                         (absent for a chart never paged),
//                         "scaling" (chart units per printed point), "pagesX" and "pagesY" (the pages
//                         asked for across and down), "omitEmpty", "pageNumbers", "cutMarks" (bools),
//                         "overlap" (printed points)
//   "printInfo"  map      the page format last printed with, absent when there is none: "pageSize"
//                         [w, h] in points (portrait), "pageSizeId" (QPageSize's id), "name",
//                         "orientation" (0 portrait, 1 landscape), "margins" [left, top, right, bottom]
//                         in points
//   "objects"    array    one record per object, in the chart's order
//
// A record is a map: "kind" (text, a name of the table of kinds, DiagramObjectArchiveKinds), "id"
// (unsigned, the object's number on the chart), "frame" [x, y, w, h] and "z" (number), then the
// fields of its kind, which each kind documents with its hooks. Common forms: a point is [x, y], a
// rectangle [x, y, w, h] (chart units, y up), a colour the text "#AARRGGBB", a font the text of
// BRDrawing_FontsHelper::stringFromPlattformFont.
//
// Records also serve the chart's undo: an object's state before a change is its record.
namespace DiagramObjectsContainerArchive {
inline constexpr char FormatName[] = "KinweaveChart";
inline constexpr int CurrentVersion = 1;
// More than a chart of the largest tree needs; a record beyond it is damage.
inline constexpr qsizetype maximumObjects = 4'000'000;

inline constexpr char FormatField[] = "format";
inline constexpr char VersionField[] = "version";
inline constexpr char PagingField[] = "paging";
inline constexpr char PrintInfoField[] = "printInfo";
inline constexpr char ObjectsField[] = "objects";
inline constexpr char KindField[] = "kind";
inline constexpr char IdentifierField[] = "id";
inline constexpr char FrameField[] = "frame";
inline constexpr char ZPositionField[] = "z";

// The whole chart.
QByteArray dataOfContainer(const DiagramObjectsContainer *container);
// A new chart read from data, or none (with one log line) when the data is damaged, of another
// format or of a newer version. The context resolves the persons of the person boxes.
DiagramObjectsContainer *containerFromData(
    const QByteArray &data, ManagedObjectContext *context, QObject *parent = nullptr);

// One object.
QCborMap recordOfObject(const BaseDiagramObject *object);
// A new object of the record's kind with its fields; none for a record of no known kind or a
// damaged one. The new object keeps the record's number.
BaseDiagramObject *objectFromRecord(const QCborMap &record, ManagedObjectContext *context);
// Gives an object of the record's kind the record's fields; false for a record of another kind or a
// damaged one.
bool applyRecordToObject(const QCborMap &record, BaseDiagramObject *object, ManagedObjectContext *context);

// Field forms for the kinds' hooks. The readers answer the fallback for a missing value and also
// set *ok to false for a value of the wrong form.
QCborValue valueOfPoint(const QPointF &point);
QPointF pointOfValue(const QCborValue &value, const QPointF &fallback, bool *ok);
QCborValue valueOfRect(const QRectF &rect);
QRectF rectOfValue(const QCborValue &value, const QRectF &fallback, bool *ok);
double numberOfValue(const QCborValue &value, double fallback, bool *ok);
qint64 integerOfValue(const QCborValue &value, qint64 fallback, bool *ok);
bool boolOfValue(const QCborValue &value, bool fallback, bool *ok);
QString stringOfValue(const QCborValue &value, const QString &fallback, bool *ok);
QCborValue valueOfColor(const QColor &color);
QColor colorOfValue(const QCborValue &value, const QColor &fallback, bool *ok);
QCborValue valueOfFont(const QFont &font);
QFont fontOfValue(const QCborValue &value, const QFont &fallback, bool *ok);
QCborValue valueOfPageLayout(const QPageLayout &layout);
QPageLayout pageLayoutOfValue(const QCborValue &value, bool *ok);
} // namespace DiagramObjectsContainerArchive
