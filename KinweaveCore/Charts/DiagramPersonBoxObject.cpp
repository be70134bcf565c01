/*
 * Holds the state of a person's box on a chart, paints it, and writes it to and reads it from
 * archive records. Setters compare first, then open a PropertyChange, store the value and announce
 * it; drawing derives colours, fonts and shortened lines from the stored values each time. Height
 * calculation and drawing share the same paddings and fonts, so they have to change together.
 * Reading checks a whole record before it touches the box's own members. The title tables and the
 * preview helper also serve the static methods of the fan segments.
 */
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"

#include "KinweaveCore/Charts/DiagramBitmapRenderer.h"
#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QCborArray>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Saved charts carry this text in the "kind" field of a box's record, so another text here would
// leave the boxes of existing charts without a known kind.
KW_REGISTER_DIAGRAM_OBJECT_KIND("personBox", DiagramPersonBoxObject)

namespace {
// Pairs an enum value with the key of its translated title. A table of these is the one list of a
// setting's values: it gives the choices, their order and their titles, and for the box's own
// settings it also decides which archived numbers are accepted.
struct Title
{
    int value;
    const char *key;
};

constexpr Title styleTitles[] = {
    {DiagramPersonBoxObject::ClassicStyle, "_DiagramPersonBoxObject_Style_Classic"},
    {DiagramPersonBoxObject::RoundedStyle, "_DiagramPersonBoxObject_Style_Rounded"},
    {DiagramPersonBoxObject::BorderedStyle, "_DiagramPersonBoxObject_Style_Bordered"},
    {DiagramPersonBoxObject::PlainStyle, "_DiagramPersonBoxObject_Style_Plain"},
};
constexpr Title coloringTitles[] = {
    {DiagramPersonBoxObject::NoColoring, "_DiagramPersonBoxObject_Coloring_None"},
    {DiagramPersonBoxObject::GenderColoring, "_DiagramPersonBoxObject_Coloring_Gender"},
    {DiagramPersonBoxObject::GenerationColoring, "_DiagramPersonBoxObject_Coloring_Generation"},
    {DiagramPersonBoxObject::LineageColoring, "_DiagramPersonBoxObject_Coloring_Lineage"},
};
constexpr Title shadowTitles[] = {
    {DiagramPersonBoxObject::NoShadow, "_DiagramPersonBoxObject_Shadow_None"},
    {DiagramPersonBoxObject::LightShadow, "_DiagramPersonBoxObject_Shadow_Light"},
    {DiagramPersonBoxObject::StrongShadow, "_DiagramPersonBoxObject_Shadow_Strong"},
};
constexpr Title backgroundModeTitles[] = {
    {FanDiagramPersonObject::PlainBackground, "_FanDiagramPersonObject_BackgroundMode_Plain"},
    {FanDiagramPersonObject::GradientBackground, "_FanDiagramPersonObject_BackgroundMode_Gradient"},
    {FanDiagramPersonObject::GenerationRingsBackground,
        "_FanDiagramPersonObject_BackgroundMode_GenerationRings"},
};

// Taking the array by reference lets the compiler deduce its length, so a new table entry is
// picked up without a count to maintain.
template<size_t N>
QList<int> valuesOf(const Title (&titles)[N])
{
    QList<int> values;
    for (const Title &title : titles)
        values.append(title.value);
    return values;
}

template<size_t N>
QString titleOf(const Title (&titles)[N], int value)
{
    for (const Title &title : titles) {
        if (title.value == value)
            return L(DiagramObjectKeys::TextTable, title.key);
    }
    // A value outside the table has no title; the caller gets a null string.
    return QString();
}
// Inside the box: room at the sides, above the name and below the last row, and between the name and
// the rows.
constexpr double horizontalPadding = 8;
constexpr double verticalPadding = 6;
constexpr double nameGap = 2;
constexpr double cornerRadius = 6;

// Blends channel by channel: an amount of 0 keeps the first colour and 1 gives the second. A grey
// of 120 mixed with black at 0.2 becomes 96. Alpha is not carried over, so the result is opaque.
QColor mixed(const QColor &color, const QColor &with, double amount)
{
    return QColor::fromRgbF(float(color.redF() * (1 - amount) + with.redF() * amount),
        float(color.greenF() * (1 - amount) + with.greenF() * amount),
        float(color.blueF() * (1 - amount) + with.blueF() * amount));
}

// How far the shadow reaches right and down, in chart units. Both drawing and drawingMargins take
// it from here; 0 means that no shadow is drawn, and unknown values count as that.
double shadowOffset(int shadow)
{
    switch (shadow) {
    case DiagramPersonBoxObject::LightShadow:
        return 1.5;
    case DiagramPersonBoxObject::StrongShadow:
        return 3;
    default:
        return 0;
    }
}
} // namespace

// The name and gender are copied from the person here and drawn from the copies, so a later edit
// of the person does not reach the box by itself. The frame starts empty and has to be set by the
// caller.
DiagramPersonBoxObject::DiagramPersonBoxObject(Person *person, QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
    , m_person(person)
    , m_baseFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(10))
{
    if (person) {
        m_name = person->fullName();
        m_gender = person->gender();
    }
}

// Answers null once the person is no longer alive, even though the pointer is still held. Code in
// this class that needs the person should ask here rather than read the member.
Person *DiagramPersonBoxObject::person() const
{
    return m_person && m_person->isAlive() ? m_person : nullptr;
}

// An equal value returns before a PropertyChange exists, so setting the same name twice counts as
// one change. The PropertyChange has to be constructed before the member is written, while the box
// still has its old state. The other setters follow the same order.
void DiagramPersonBoxObject::setName(const QString &name)
{
    if (name == m_name)
        return;
    const PropertyChange change(this);
    m_name = name;
    objectPropertiesDidChange();
}

void DiagramPersonBoxObject::setEventInfoDictionaries(const QList<InfoRow> &rows)
{
    if (rows == m_eventRows)
        return;
    const PropertyChange change(this);
    m_eventRows = rows;
    objectPropertiesDidChange();
}

void DiagramPersonBoxObject::setFactInfoDictionaries(const QList<InfoRow> &rows)
{
    if (rows == m_factRows)
        return;
    const PropertyChange change(this);
    m_factRows = rows;
    objectPropertiesDidChange();
}

void DiagramPersonBoxObject::setNoteInfoDictionaries(const QList<InfoRow> &rows)
{
    if (rows == m_noteRows)
        return;
    const PropertyChange change(this);
    m_noteRows = rows;
    objectPropertiesDidChange();
}

// Events come first, then facts, then notes, which is also the order in which they are drawn.
// Disabled rows are included; callers filter them.
QList<DiagramPersonBoxObject::InfoRow> DiagramPersonBoxObject::allRows() const
{
    return m_eventRows + m_factRows + m_noteRows;
}

int DiagramPersonBoxObject::enabledRowsCount() const
{
    const QList<InfoRow> rows = allRows();
    return int(std::count_if(rows.cbegin(), rows.cend(), [](const InfoRow &row) { return row.enabled; }));
}

// Only enlarges the box; a frame already high enough is left alone, so switching rows off does not
// shrink it. A frame at y 100 with height 40 that needs 52 moves to y 88, and its top edge stays
// at 140.
void DiagramPersonBoxObject::growToFitEnabledRows()
{
    const double needed = heightForRowsCount(enabledRowsCount(), m_baseFont);
    const QRectF current = frame();
    if (needed <= current.height())
        return;
    // Charts grow upwards in y: the top edge stays where it is.
    setFrame(QRectF(current.x(), current.y() - (needed - current.height()), current.width(), needed));
}

void DiagramPersonBoxObject::setStyle(int style)
{
    if (style == m_style)
        return;
    const PropertyChange change(this);
    m_style = style;
    objectPropertiesDidChange();
}

void DiagramPersonBoxObject::setColoring(int coloring)
{
    if (coloring == m_coloring)
        return;
    const PropertyChange change(this);
    m_coloring = coloring;
    objectPropertiesDidChange();
}

void DiagramPersonBoxObject::setShadow(int shadow)
{
    if (shadow == m_shadow)
        return;
    const PropertyChange change(this);
    m_shadow = shadow;
    objectPropertiesDidChange();
}

void DiagramPersonBoxObject::setBaseFont(const QFont &givenFont)
{
    // The font is brought to drawing units before the comparison, so two descriptions of the same
    // font do not count as a change, and the stored font can be measured directly in chart units.
    const QFont font = BRDrawing_FontsHelper::fontWithSizeInDrawingUnits(givenFont);
    if (font == m_baseFont)
        return;
    const PropertyChange change(this);
    m_baseFont = font;
    objectPropertiesDidChange();
}

void DiagramPersonBoxObject::setGender(int gender)
{
    if (gender == m_gender)
        return;
    const PropertyChange change(this);
    m_gender = gender;
    objectPropertiesDidChange();
}

void DiagramPersonBoxObject::setGeneration(int generation)
{
    if (generation == m_generation)
        return;
    const PropertyChange change(this);
    m_generation = generation;
    objectPropertiesDidChange();
}

void DiagramPersonBoxObject::setLineage(int lineage)
{
    if (lineage == m_lineage)
        return;
    const PropertyChange change(this);
    m_lineage = lineage;
    objectPropertiesDidChange();
}

namespace {
// The name is bold and one unit larger than the rows: a base size of 10 gives 11. This is a free
// function because heightForRowsCount has no box to ask and must measure the very font that is
// drawn. The lower bound of 1 is there because Qt rejects a pixel size of 0 or less.
QFont nameFontFor(const QFont &baseFont)
{
    QFont font = baseFont;
    font.setBold(true);
    const qreal size = BRDrawing_FontsHelper::sizeOfPlattformFont(baseFont);
    font.setPixelSize(std::max(1, int(std::lround(size + 1))));
    return font;
}
} // namespace

QFont DiagramPersonBoxObject::nameFont() const
{
    return nameFontFor(m_baseFont);
}

double DiagramPersonBoxObject::heightForRowsCount(int rows, const QFont &baseFont)
{
    const double nameHeight = QFontMetricsF(nameFontFor(baseFont)).height();
    const double rowHeight =
        QFontMetricsF(BRDrawing_FontsHelper::fontWithSizeInDrawingUnits(baseFont)).height();
    // With a name 14 high and rows 12 high, three rows need 12 + 14 + 2 + 36 = 64, while no rows
    // need 26, as the gap then drops out. Rounding up keeps the last row from losing a fraction of
    // a unit. The sum must match the steps of y in drawObjectWithMode.
    return std::ceil(2 * verticalPadding + nameHeight + (rows > 0 ? nameGap + rows * rowHeight : 0));
}

QColor DiagramPersonBoxObject::strokeColor() const
{
    QColor tint;
    // Gender 0 takes the man's colour, 1 the woman's, and any other number the unknown one.
    // Lineage borrows the same three colours, with the root falling to the unknown one.
    switch (m_coloring) {
    case GenderColoring:
        tint = m_gender == 0 ? CommonColorsHelper::manColor()
            : m_gender == 1  ? CommonColorsHelper::womanColor()
                             : CommonColorsHelper::unknownGenderColor();
        break;
    case GenerationColoring:
        tint = CommonColorsHelper::colorForHierarchicalLevel(m_generation);
        break;
    case LineageColoring:
        tint = m_lineage == PaternalLineage ? CommonColorsHelper::manColor()
            : m_lineage == MaternalLineage  ? CommonColorsHelper::womanColor()
                                            : CommonColorsHelper::unknownGenderColor();
        break;
    default:
        tint = QColor(120, 120, 120);
        break;
    }
    // Darkening by a fifth sets the outline off from the fill, which is made from this colour. The
    // neutral grey of 120 becomes 96.
    return mixed(tint, Qt::black, 0.2);
}

// Derived from the outline colour, so both follow the same colouring setting. At 0.86 a channel of
// 100 rises to about 233. Without colouring the fill is plain white, not a wash of the grey
// outline.
QColor DiagramPersonBoxObject::fillColor() const
{
    if (m_coloring == NoColoring)
        return Qt::white;
    // A pale wash of the colour keeps dark text readable on screen and in print.
    return mixed(strokeColor(), Qt::white, 0.86);
}

// The first line is the name, even an empty one, so the drawing code can rely on index 0; the
// enabled rows follow. Each line is cut with an ellipsis to the inner width: a box 76 wide leaves
// 60 for text.
QStringList DiagramPersonBoxObject::displayedLines() const
{
    const double width = frame().width() - 2 * horizontalPadding;
    QStringList lines;
    lines << QFontMetricsF(nameFont()).elidedText(m_name, Qt::ElideRight, width);
    const QFontMetricsF metrics(m_baseFont);
    for (const InfoRow &row : allRows()) {
        if (row.enabled)
            lines << metrics.elidedText(row.text, Qt::ElideRight, width);
    }
    return lines;
}

QMarginsF DiagramPersonBoxObject::drawingMargins() const
{
    // The shadow falls to the lower right and is softened over a few units; the outline's half
    // width on every side.
    const double offset = shadowOffset(m_shadow);
    // The second shadow step reaches one unit past the offset, and the extra 2 covers it with room
    // to spare: a light shadow gets 3.5 and a strong one 5. Without a shadow the right and bottom
    // sides get 1, as the others do. A wider shadow in the drawing code needs a larger margin
    // here.
    const double soft = offset > 0 ? offset + 2 : 1;
    return QMarginsF(1, 1, soft, soft);
}

// Paints in the box's own coordinates, with the origin at its upper left corner and y running
// down, unlike the chart's y. Later parts cover earlier ones: shadow, then fill and outline, then
// text. The painter's state is saved at the start and has to be restored on both ways out.
void DiagramPersonBoxObject::drawObjectWithMode(int mode, float zoomFactor, QPainter *context)
{
    const QRectF box(QPointF(), frame().size());
    const double radius = m_style == RoundedStyle ? cornerRadius : 0;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);

    if (const double offset = shadowOffset(m_shadow); offset > 0) {
        // Only the strips right of and below the box show; two widths of falling opacity give a soft
        // edge. Plain rectangles draw fast at every zoom and print the same.
        context->setRenderHint(QPainter::Antialiasing, false);
        const double w = box.width();
        const double h = box.height();
        const int alpha = m_shadow == StrongShadow ? 46 : 30;
        // The first step covers the offset itself; the second reaches one unit further at half the
        // opacity. Where they overlap the two add up, and the outer unit stays faint. A strong
        // shadow uses alpha 46, then 23.
        for (int step = 0; step < 2; ++step) {
            const double grow = step;
            const QColor color(0, 0, 0, step == 0 ? alpha : alpha / 2);
            // The right strip ends at y = h, the bottom strip at x = w, and a square fills the
            // corner, so the three meet without overlapping and no area is darkened twice within a
            // step. For a box of 80 by 40 with offset 3 and square corners, the first step fills x
            // 80 to 83 from y 3 to 40, then y 40 to 43 from x 3 to 80.
            context->fillRect(
                QRectF(w, offset + radius / 2 - grow, offset + grow, h - offset - radius / 2 + grow), color);
            context->fillRect(
                QRectF(offset + radius / 2 - grow, h, w - offset - radius / 2 + grow, offset + grow), color);
            context->fillRect(QRectF(w, h, offset + grow, offset + grow), color);
        }
        // The outline's curved corners need smoothing again after the plain strips.
        context->setRenderHint(QPainter::Antialiasing, true);
    }

    const QColor stroke = strokeColor();
    const QColor fill = fillColor();
    switch (m_style) {
    // Runs from a lighter tint at the top edge to the full fill colour at the bottom.
    case ClassicStyle: {
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        gradient.setColorAt(0, mixed(fill, Qt::white, 0.6));
        gradient.setColorAt(1, fill);
        context->setBrush(gradient);
        context->setPen(QPen(stroke, 1));
        break;
    }
    // The inside stays white whatever the colouring, which shows only in the thick outline.
    case BorderedStyle:
        context->setBrush(Qt::white);
        context->setPen(QPen(stroke, 2.5));
        break;
    case PlainStyle:
        context->setBrush(fill);
        context->setPen(Qt::NoPen);
        break;
    // The rounded style ends up here; it differs from the other styles by the corner radius chosen
    // at the start.
    default:
        context->setBrush(fill);
        context->setPen(QPen(stroke, 1));
        break;
    }
    // A pen is centred on its path, so the path moves in by half the pen's width to keep the
    // stroke inside the frame. A width of 2.5 moves it by 1.25. The corner radius shrinks by the
    // same amount, 6 to 5.5 with a pen of 1, and is held at 0 for square corners, where it would
    // turn negative.
    const double inset = context->pen().style() == Qt::NoPen ? 0 : context->pen().widthF() / 2;
    QPainterPath outline;
    outline.addRoundedRect(box.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset),
        std::max(0.0, radius - inset));
    context->drawPath(outline);

    const QFont nameFont = this->nameFont();
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF rowMetrics(m_baseFont);
    double y = verticalPadding;
    // Text too small to read on screen is shown as grey bars of its length: far quicker to draw when
    // a whole large chart is in view, and it looks the same.
    if (mode == ScreenDrawingMode && rowMetrics.height() * zoomFactor < 3) {
        context->setPen(Qt::NoPen);
        const double width = frame().width() - 2 * horizontalPadding;
        // Captures y by reference, so each call draws at the current line. The bar fills the
        // middle half of the line's height, and its width is a fixed share of the text width,
        // which spares measuring the text.
        auto bar = [&](double height, double share, const QColor &color) {
            context->fillRect(
                QRectF(horizontalPadding, y + height * 0.25, width * share, height * 0.5), color);
        };
        bar(nameMetrics.height(), 0.7, QColor(25, 25, 25, 150));
        // The steps of y match those of the text below, so lines do not jump when zooming passes
        // the limit.
        y += nameMetrics.height() + nameGap;
        for (int row = 0; row < enabledRowsCount(); ++row) {
            bar(rowMetrics.height(), 0.85, QColor(60, 60, 60, 90));
            y += rowMetrics.height();
        }
        context->restore();
        return;
    }
    // Shortening lines means measuring them, so it waits until the bars have been ruled out.
    const QStringList lines = displayedLines();
    context->setPen(QColor(25, 25, 25));
    context->setFont(nameFont);
    // drawText takes the baseline, not the top of the line, hence the ascent added to y.
    context->drawText(QPointF(horizontalPadding, y + nameMetrics.ascent()), lines.value(0));
    y += nameMetrics.height() + nameGap;
    context->setFont(m_baseFont);
    context->setPen(QColor(60, 60, 60));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        context->drawText(QPointF(horizontalPadding, y + rowMetrics.ascent()), lines.at(i));
        y += rowMetrics.height();
    }
    context->restore();
}

// Besides listing the choices, this decides which archived styles readArchiveFields accepts; the
// colouring and shadow lists do the same for their settings.
QList<int> DiagramPersonBoxObject::allStyleEnumsAsNumbers()
{
    return valuesOf(styleTitles);
}

QList<int> DiagramPersonBoxObject::allColoringEnumsAsNumbers()
{
    return valuesOf(coloringTitles);
}

QList<int> DiagramPersonBoxObject::allShadowEnumsAsNumbers()
{
    return valuesOf(shadowTitles);
}

QString DiagramPersonBoxObject::localizedTitleOfStyle(int style)
{
    return titleOf(styleTitles, style);
}

QString DiagramPersonBoxObject::localizedTitleOfColoring(int coloring)
{
    return titleOf(coloringTitles, coloring);
}

QString DiagramPersonBoxObject::localizedTitleOfShadow(int shadow)
{
    return titleOf(shadowTitles, shadow);
}

namespace {
// A small chart of the objects drawn as on paper, scale pixels per chart unit.
QImage previewOfObjects(const QList<BaseDiagramObject *> &objects, double scale)
{
    // A temporary container holds the objects for one picture. The image is generated before the
    // container goes out of scope, because the renderer works on a pointer to it.
    DiagramObjectsContainer container;
    container.beginChanges();
    for (BaseDiagramObject *object : objects)
        container.addDiagramObject(object);
    container.endChanges();
    DiagramBitmapRenderer renderer(&container);
    renderer.setScalingFactorForImage(float(scale));
    return renderer.generateImage();
}
} // namespace

QImage DiagramPersonBoxObject::platformPreviewImageOfStyle(int style, double scalingFactor)
{
    auto *box = new DiagramPersonBoxObject;
    box->setName(L(DiagramObjectKeys::TextTable, "_DiagramPersonBoxObject_PreviewName"));
    box->setEventInfoDictionaries(
        {{QString(), L(DiagramObjectKeys::TextTable, "_DiagramPersonBoxObject_PreviewRow"), true}});
    // An unknown style is shown as the rounded one, the same fallback that reading an archive
    // uses.
    box->setStyle(allStyleEnumsAsNumbers().contains(style) ? style : RoundedStyle);
    box->setColoring(GenerationColoring);
    box->setGeneration(1);
    box->setBaseFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(8));
    // The frame comes after the font, since the height is computed from the font the box then has.
    box->setFrame(QRectF(0, 0, 76, heightForRowsCount(1, box->baseFont())));
    return previewOfObjects({box}, scalingFactor);
}

QImage FanDiagramPersonObject::platformPreviewImageOfBackgroundMode(int mode, double scalingFactor)
{
    if (!allBackgroundModeEnumsAsNumbers().contains(mode))
        mode = GradientBackground;
    // Three rings of a half fan, as the chart draws them.
    QList<BaseDiagramObject *> segments;
    double inner = 0;
    for (int generation = 0; generation < 3; ++generation) {
        // The innermost ring is 14 deep and the next two 12 each, so the rings span 0 to 14, 14 to
        // 26 and 26 to 38.
        const double outer = inner + (generation == 0 ? 14 : 12);
        // Each generation doubles the segments: 1, 2, then 4.
        const int count = 1 << generation;
        for (int index = 0; index < count; ++index) {
            auto *segment = new FanDiagramPersonObject;
            segment->setColoring(DiagramPersonBoxObject::GenerationColoring);
            segment->setBackgroundMode(mode);
            segment->setGeneration(generation);
            // The half circle is shared out from 180 degrees downwards, so index 0 lies at the
            // left. With four segments of 45 degrees, index 0 begins at 135 and index 3 at 0.
            segment->setSegment(
                QPointF(0, 0), inner, outer, 180 - 180.0 * (index + 1) / count, 180.0 / count);
            segments.append(segment);
        }
        inner = outer;
    }
    return previewOfObjects(segments, scalingFactor);
}

QList<int> FanDiagramPersonObject::allColoringEnumsAsNumbers()
{
    // Lineage colouring needs the box's two sides; a fan segment has one.
    return {DiagramPersonBoxObject::NoColoring, DiagramPersonBoxObject::GenderColoring,
        DiagramPersonBoxObject::GenerationColoring};
}

QList<int> FanDiagramPersonObject::allBackgroundModeEnumsAsNumbers()
{
    return valuesOf(backgroundModeTitles);
}

QString FanDiagramPersonObject::localizedTitleOfBackgroundMode(int mode)
{
    return titleOf(backgroundModeTitles, mode);
}

// MARK: archive

namespace {
namespace A = DiagramObjectsContainerArchive;
// These names are part of the saved format. A renamed field would be taken as missing in existing
// charts, and the reader would quietly keep the box's present value.
constexpr char NameField[] = "name";
constexpr char RowsField[] = "rows";
constexpr char FactRowsField[] = "factRows";
constexpr char NoteRowsField[] = "noteRows";
constexpr char StyleField[] = "style";
constexpr char ColoringField[] = "coloring";
constexpr char ShadowField[] = "shadow";
constexpr char BaseFontField[] = "baseFont";
constexpr char GenderField[] = "gender";
constexpr char GenerationField[] = "generation";
constexpr char LineageField[] = "lineage";
constexpr char PersonField[] = "person";

// The order of type, text and enabled is fixed, because readRows finds the three by position.
// Disabled rows are written too, so they can be switched on again after loading.
QCborArray valueOfRows(const QList<DiagramPersonBoxObject::InfoRow> &rows)
{
    QCborArray value;
    for (const DiagramPersonBoxObject::InfoRow &row : rows)
        value.append(QCborArray({row.localizedType, row.text, row.enabled}));
    return value;
}

// Rows of [type, text, enabled]; a missing field keeps rows, a damaged one answers false.
bool readRows(const QCborValue &value, QList<DiagramPersonBoxObject::InfoRow> *rows)
{
    if (value.isUndefined())
        return true;
    if (!value.isArray())
        return false;
    // Cleared only once the value is known to be an array. A bad element further on leaves the
    // list partly filled, so callers pass a copy and drop it when the answer is false.
    rows->clear();
    for (const QCborValue &element : value.toArray()) {
        const QCborArray row = element.toArray();
        // Each element must have exactly three entries of the right types; an extra entry is
        // refused like a missing one.
        if (!element.isArray() || row.size() != 3 || !row.at(0).isString() || !row.at(1).isString()
            || !row.at(2).isBool())
            return false;
        rows->append({row.at(0).toString(), row.at(1).toString(), row.at(2).toBool()});
    }
    return true;
}

// Accepts a number only if it is in the list and survives the narrowing to int. 4294967297 would
// narrow to 1 and look allowed, but the comparison with the full value turns it into the fallback.
int enumeration(qint64 value, const QList<int> &allowed, int fallback)
{
    return allowed.contains(int(value)) && value == qint64(int(value)) ? int(value) : fallback;
}
} // namespace

// Extends the base class's record with the box's own fields. Numbers are stored as the enum
// values, so renumbering an enum would change the meaning of saved charts.
void DiagramPersonBoxObject::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    record.insert(QLatin1String(NameField), m_name);
    record.insert(QLatin1String(RowsField), valueOfRows(m_eventRows));
    if (!m_factRows.isEmpty())
        record.insert(QLatin1String(FactRowsField), valueOfRows(m_factRows));
    if (!m_noteRows.isEmpty())
        record.insert(QLatin1String(NoteRowsField), valueOfRows(m_noteRows));
    record.insert(QLatin1String(StyleField), m_style);
    record.insert(QLatin1String(ColoringField), m_coloring);
    record.insert(QLatin1String(ShadowField), m_shadow);
    record.insert(QLatin1String(BaseFontField), A::valueOfFont(m_baseFont));
    record.insert(QLatin1String(GenderField), m_gender);
    record.insert(QLatin1String(GenerationField), m_generation);
    record.insert(QLatin1String(LineageField), m_lineage);
    // Only the person's unique ID is stored, and only while person() answers one; a box whose
    // person is gone keeps its name and rows but writes no link.
    if (Person *person = this->person())
        record.insert(QLatin1String(PersonField), person->uniqueID());
}

// Everything is read into locals first, with the current values as fallbacks for missing fields,
// so a damaged record leaves this class's members as they were. A field of the wrong form fails
// the whole record, while a number that is merely out of range is replaced further down.
bool DiagramPersonBoxObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *context)
{
    // Shared by the field readers below, which set it to false on a wrong form, so one test at the
    // end covers them together.
    bool ok = true;
    const QString name = A::stringOfValue(record.value(QLatin1String(NameField)), m_name, &ok);
    QList<InfoRow> rows = m_eventRows;
    QList<InfoRow> factRows = m_factRows;
    QList<InfoRow> noteRows = m_noteRows;
    if (!readRows(record.value(QLatin1String(RowsField)), &rows)
        || !readRows(record.value(QLatin1String(FactRowsField)), &factRows)
        || !readRows(record.value(QLatin1String(NoteRowsField)), &noteRows))
        return false;
    const qint64 style = A::integerOfValue(record.value(QLatin1String(StyleField)), m_style, &ok);
    const qint64 coloring = A::integerOfValue(record.value(QLatin1String(ColoringField)), m_coloring, &ok);
    const qint64 shadow = A::integerOfValue(record.value(QLatin1String(ShadowField)), m_shadow, &ok);
    const QFont baseFont = A::fontOfValue(record.value(QLatin1String(BaseFontField)), m_baseFont, &ok);
    const qint64 gender = A::integerOfValue(record.value(QLatin1String(GenderField)), m_gender, &ok);
    const qint64 generation =
        A::integerOfValue(record.value(QLatin1String(GenerationField)), m_generation, &ok);
    const qint64 lineage = A::integerOfValue(record.value(QLatin1String(LineageField)), m_lineage, &ok);
    // The fallback is an empty string rather than the present person's ID, so a record without a
    // person skips the lookup below and leaves the pointer alone.
    const QString person = A::stringOfValue(record.value(QLatin1String(PersonField)), QString(), &ok);
    // The base class reads its fields only after the box's own have passed, and its failure also
    // returns before the assignments below.
    if (!ok || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    m_name = name;
    m_eventRows = rows;
    m_factRows = factRows;
    m_noteRows = noteRows;
    // Well-formed numbers outside the known values fall back instead of failing: a style of 99
    // becomes the rounded style, and the chart still opens.
    m_style = enumeration(style, allStyleEnumsAsNumbers(), RoundedStyle);
    m_coloring = enumeration(coloring, allColoringEnumsAsNumbers(), GenderColoring);
    m_shadow = enumeration(shadow, allShadowEnumsAsNumbers(), LightShadow);
    // The same conversion as in setBaseFont, needed here because the members are written without
    // the setters.
    m_baseFont = BRDrawing_FontsHelper::fontWithSizeInDrawingUnits(baseFont);
    // Anything but 0, 1 or 2 becomes 2, which strokeColor paints in the unknown colour.
    m_gender = gender >= 0 && gender <= 2 ? int(gender) : 2;
    // Clamped as a 64-bit number before narrowing, so a huge value cannot wrap around: -3 becomes
    // 0 and 20000 becomes 10000.
    m_generation = int(std::clamp<qint64>(generation, 0, 10000));
    m_lineage = enumeration(lineage, {RootLineage, PaternalLineage, MaternalLineage}, RootLineage);
    // The person the box stands for, when the chart is read back into the person's database (a box
    // read without one keeps what it had).
    if (!person.isEmpty() && context)
        m_person = dynamic_cast<Person *>(context->objectForUniqueID(person, QStringLiteral("Person")));
    // One announcement for the whole record. Going through the setters would open a PropertyChange
    // and announce each field separately, with the box half updated in between.
    objectPropertiesDidChange();
    return true;
}
