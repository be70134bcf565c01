/*
 * Builds the view of a single conflict: a scrolling table with one row per displayed property, the
 * left and right values side by side, and the buttons that end the conflict. The rows keep no
 * decision of their own; they read the property from the conflict each time and write choices back
 * to it, and canBeResolvedChanged then refreshes the rows and the resolve button. Static column
 * functions on the table are shared by layout, painting and hit testing, so these agree on where
 * each side lies. A decision passes through beginDecision, which lets just the first one through.
 */
#include "app/MainWindow/ConflictResolutionControllerMacUserInterfaceConflictView.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

// A forward declaration is enough, since the type serves only as a pointer in the argument list
// for the context widget.
class FamilySearchCoordinator;

namespace {
using Resolution = ConflictResolutionControllerConflict::Property::Resolution;
using Table = ConflictResolutionControllerMacUserInterfacePropertiesTableView;

// Takes the colour by value, so the shared tint constants keep their full opacity.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

const QColor tintRed(220, 0, 0);
const QColor tintGreen(0, 170, 0);

// The table follows the width of its scroll area's viewport and keeps its own height.
class TableWidthFollower : public QObject
{
public:
    // The follower is a child of the table and is destroyed with it, so the caller does not have
    // to keep the pointer.
    TableWidthFollower(QScrollArea *area, Table *table)
        : QObject(table)
        , m_area(area)
        , m_table(table)
    {
        area->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the width is passed on. The table's own resize handler then measures the rows again
        // and sets the matching height.
        if (event->type() == QEvent::Resize && m_area && watched == m_area->viewport() && m_table)
            m_table->resize(m_area->viewport()->width(), m_table->height());
        // Returning false lets the viewport handle the resize as well; the filter just listens.
        return false;
    }

private:
    QPointer<QScrollArea> m_area;
    QPointer<Table> m_table;
};
} // namespace

// ---- Base row ----

ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView(const QRect &frame,
        ConflictResolutionControllerConflict *conflict, const QString &propertyKey, Table *tableView)
    : QWidget(tableView)
    , m_tableView(tableView)
    , m_conflict(conflict)
    , m_key(propertyKey)
{
    setGeometry(frame);
}

ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::
    ~ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView() = default;

// Returns a fresh copy from the conflict on each call, so a caller that needs several fields
// should keep one copy. Without a conflict the resolution is None, for which the rows draw no tint
// and accept no click.
ConflictResolutionControllerConflict::Property
ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::property() const
{
    if (!m_conflict) {
        Property none;
        none.resolution = Property::None;
        return none;
    }
    return m_conflict->propertyForKey(m_key);
}

QLabel *ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::makeLabel(
    const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // Clicks on the text fall through to the row, whose release handler decides which side was
    // hit. Without this the label would sit between the mouse and the choice.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Property text is shown as it is, even if it contains something that looks like markup.
    label->setTextFormat(Qt::PlainText);
    // A little air between the text and the column's edges.
    label->setContentsMargins(4, 0, 4, 0);
    label->show();
    return label;
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::buildControls()
{
    m_propertyDescriptionLabel = makeLabel(property().localizedPropertyDescription);
    m_propertyDescriptionLabel->setObjectName(QStringLiteral("propertyDescriptionLabel"));
    layoutControls();
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::layoutControls()
{
    const ConflictResolutionColumnRange name = Table::viewXRangeForPropertyLabelForWidth(width());
    const int padding = topBottomPadding();
    if (m_propertyDescriptionLabel)
        m_propertyDescriptionLabel->setGeometry(name.location, padding, name.length, height() - 2 * padding);
}

int ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::requiredHeightForWidth(
    int width) const
{
    if (!m_propertyDescriptionLabel)
        return 0;
    const ConflictResolutionColumnRange name = Table::viewXRangeForPropertyLabelForWidth(width);
    // The text is measured 8 narrower than its column, the sum of the label's two side margins of
    // 4: a column of 150 is measured at 142. The cap of 100 keeps a long description from
    // stretching the row.
    return std::min(m_propertyDescriptionLabel->heightForWidth(name.length - 8), 100);
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::updateDisplay()
{
    QWidget::update();
}

// Run before the row is deleted. Once the conflict pointer is cleared, property() reports None, so
// a late repaint or click finds nothing to act on.
void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::teardown()
{
    delete m_propertyDescriptionLabel;
    m_propertyDescriptionLabel = nullptr;
    m_conflict = nullptr;
    m_tableView = nullptr;
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::drawBackgroundInRect(
    QPainter &painter, const QRect &rect)
{
    const ConflictResolutionColumnRange name = Table::viewXRangeForPropertyLabelForWidth(width());
    painter.setPen(QPen(withAlpha(Qt::black, 0.1), 1));
    // The half unit centres a pen of width 1 on a row of pixels: in a rectangle 40 high the line
    // is drawn at 39.5. The column line below uses the same offset.
    painter.drawLine(QPointF(0, rect.height() - 0.5), QPointF(rect.width(), rect.height() - 0.5));
    painter.setPen(QPen(withAlpha(Qt::black, 0.5), 1));
    const qreal x = name.end() - 0.5;
    painter.drawLine(QPointF(x, 0), QPointF(x, rect.height()));
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::paintEvent(
    QPaintEvent *)
{
    QPainter painter(this);
    drawBackgroundInRect(painter, rect());
    drawContentInRect(painter, rect());
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::resizeEvent(
    QResizeEvent *)
{
    layoutControls();
}

// ---- Resolution row ----

QPixmap ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
    resolutionPlatformImage(int resolution)
{
    // Drawn once per resolution: a table redisplays its rows often.
    static QHash<int, QPixmap> drawn;
    if (const auto found = drawn.constFind(resolution); found != drawn.constEnd())
        return *found;
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Undecided is red and Fixed is grey; any other resolution is drawn in green.
    const QColor color = resolution == Resolution::Undecided ? tintRed
        : resolution == Resolution::Fixed                    ? QColor(130, 130, 130)
                                                             : tintGreen;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(4, 4, 32, 32));
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (resolution == Resolution::Left || resolution == Resolution::Right) {
        // An arrow towards the chosen side.
        const qreal d = resolution == Resolution::Left ? -1 : 1;
        // The factor d mirrors the arrow about x = 20. For Right the shaft runs from 11 to 29 and
        // the head's tip is at 29; for Left it runs from 29 to 11 with the tip at 11.
        painter.drawLine(QPointF(20 - 9 * d, 20), QPointF(20 + 9 * d, 20));
        QPainterPath head;
        head.moveTo(20 + 1 * d, 12);
        head.lineTo(20 + 9 * d, 20);
        head.lineTo(20 + 1 * d, 28);
        painter.drawPath(head);
    } else if (resolution == Resolution::Fixed) {
        painter.drawLine(QPointF(12, 20), QPointF(28, 20));
    } else {
        // Undecided: a question mark.
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(24);
        painter.setFont(font);
        painter.drawText(QRectF(4, 4, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    }
    // Painting has to end before the image is converted, since the painter would otherwise still
    // be active on it.
    painter.end();
    return drawn[resolution] = QPixmap::fromImage(image);
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
    buildControls()
{
    // The base level creates the description label first; the button is added on top of that.
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::buildControls();
    // A property whose resolution is None gets no button. The other methods therefore test the
    // pointer before they use it.
    if (property().resolution != Resolution::None) {
        m_resolutionButton = new QToolButton(this);
        m_resolutionButton->setObjectName(QStringLiteral("resolutionButton"));
        m_resolutionButton->setAutoRaise(true);
        m_resolutionButton->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; }"));
        m_resolutionButton->setFocusPolicy(Qt::NoFocus);
        connect(m_resolutionButton, &QToolButton::clicked, this, [this]() { resolutionButtonClicked(); });
        m_resolutionButton->show();
        updateDisplay();
    }
    layoutControls();
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
    updateDisplay()
{
    const int resolution = property().resolution;
    // The icon is replaced only when the resolution differs from the one last shown. The base call
    // below repaints in any case, because the row's tint depends on the resolution too.
    if (m_resolutionButton && resolution != m_shownResolution) {
        m_shownResolution = resolution;
        m_resolutionButton->setIcon(QIcon(resolutionPlatformImage(resolution)));
    }
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::updateDisplay();
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
    layoutControls()
{
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::layoutControls();
    if (!m_resolutionButton)
        return;
    const ConflictResolutionColumnRange column = Table::viewXRangeForPropertyResolutionForWidth(width());
    const int padding = topBottomPadding();
    m_resolutionButton->setGeometry(column.location, padding / 2, 32, height() - padding);
    // The icon is 4 smaller than the button's shorter side and stays between 8 and 24. With a
    // padding of 8, a row 40 high gives min(32, 32) - 4 = 28, held to 24; a row 20 high gives 12 -
    // 4 = 8.
    const int side = std::clamp(std::min(32, height() - padding) - 4, 8, 24);
    m_resolutionButton->setIconSize(QSize(side, side));
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::teardown()
{
    delete m_resolutionButton;
    // Cleared before the base teardown, so that layout and display updates skip the deleted
    // button.
    m_resolutionButton = nullptr;
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::teardown();
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::setResolution(
    int resolution)
{
    // A decided conflict takes no more choices.
    ConflictResolutionControllerConflict *owner = conflict();
    if (!owner || !owner->isOpen() || owner->isSetAside())
        return;
    // The choice is stored in the conflict under the property's key. The row keeps no copy of it,
    // which is why updateDisplay reads the property again.
    owner->setResolution(propertyKey(), resolution);
    updateDisplay();
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
    resolutionButtonClicked()
{
    // The first click on an undecided row picks the left side, and further clicks alternate
    // between right and left. No click leads back to undecided.
    switch (property().resolution) {
    case Resolution::Undecided:
    case Resolution::Right:
        setResolution(Resolution::Left);
        break;
    case Resolution::Left:
        setResolution(Resolution::Right);
        break;
    default:
        break; // fixed: not the user's to change here
    }
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
    drawBackgroundInRect(QPainter &painter, const QRect &rect)
{
    // The base lines are drawn first and the translucent tints go over them, so the lines stay
    // visible through the colour.
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::drawBackgroundInRect(
        painter, rect);
    const int resolution = property().resolution;
    const int w = width();
    const auto band = [&](ConflictResolutionColumnRange range, const QColor &color) {
        painter.fillRect(QRect(range.location, 0, range.length, rect.height()), color);
    };
    if (resolution == Resolution::Undecided) {
        painter.fillRect(rect, withAlpha(tintRed, 0.075));
    } else if (resolution == Resolution::Left || resolution == Resolution::Right) {
        painter.fillRect(rect, withAlpha(tintGreen, 0.075));
        // The chosen side gets a second, stronger layer of green over the light tint of the whole
        // row, so it stands out from the side that was not chosen.
        band(resolution == Resolution::Left ? Table::viewXRangeForPropertyLeftSideValueForWidth(w)
                                            : Table::viewXRangeForPropertyRightSideValueForWidth(w),
            withAlpha(tintGreen, 0.2));
    }
    band(Table::viewXRangeForPropertyResolutionForWidth(w), withAlpha(Qt::black, 0.1));
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
    mousePressEvent(QMouseEvent *event)
{
    // The press stays here: the click is the row's.
    event->accept();
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
    mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const int resolution = property().resolution;
    // Only an undecided, left or right property can be chosen by clicking a value. For the rest,
    // such as a fixed one, the release is taken and nothing happens.
    if (resolution != Resolution::Undecided && resolution != Resolution::Left
        && resolution != Resolution::Right)
        return;
    // The widget that got the press also gets the release, even when the pointer has left it.
    // Testing the position against the row's rectangles drops such a release; so does a click on
    // the description column.
    const QPoint at = event->position().toPoint();
    const auto inside = [&](ConflictResolutionColumnRange range) {
        return QRect(range.location, 0, range.length, height()).contains(at);
    };
    if (inside(Table::viewXRangeForPropertyLeftSideValueForWidth(width())))
        setResolution(Resolution::Left);
    else if (inside(Table::viewXRangeForPropertyRightSideValueForWidth(width())))
        setResolution(Resolution::Right);
}

// ---- Left/right row ----

ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView::
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView(const QRect &frame,
        ConflictResolutionControllerConflict *conflict, const QString &propertyKey, Table *tableView)
    : ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView(
        frame, conflict, propertyKey, tableView)
{
    // The most derived row builds: each level's buildControls runs its base's first.
    buildControls();
}

// Fills at most one of label and imageView. An invalid or null value leaves both as they were, and
// that side of the row stays empty.
void ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView::buildValue(
    const QVariant &value, QLabel *&label, QLabel *&imageView, QPixmap &image)
{
    if (!value.isValid() || value.isNull())
        return;
    // The exact type test keeps out other values that Qt might be able to turn into a pixmap;
    // those are tried as text further down.
    if (value.canConvert<QPixmap>()
        && (value.metaType() == QMetaType::fromType<QPixmap>()
            || value.metaType() == QMetaType::fromType<QImage>())) {
        image = value.metaType() == QMetaType::fromType<QImage>() ? QPixmap::fromImage(value.value<QImage>())
                                                                  : value.value<QPixmap>();
        // An empty picture creates no widget, and the text path is not tried for it either.
        if (image.isNull())
            return;
        imageView = new QLabel(this);
        // The label stretches the pixmap to its own size, so the proportions depend on the
        // geometry that placeValue gives it.
        imageView->setScaledContents(true);
        imageView->setPixmap(image);
        imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        imageView->show();
        return;
    }
    // A value that is neither a picture nor convertible to text is left out without a message.
    if (value.canConvert<QString>())
        label = makeLabel(value.toString());
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView::buildControls()
{
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
        buildControls();
    // The values are read once, when the row is built. updateDisplay later refreshes just the icon
    // and the tint, so changed values need new rows through setPropertiesToDisplay.
    const Property shown = property();
    buildValue(shown.valueToDisplayAtLeftSide, m_leftValueLabel, m_leftValueImageView, m_leftImage);
    buildValue(shown.valueToDisplayAtRightSide, m_rightValueLabel, m_rightValueImageView, m_rightImage);
    if (m_leftValueLabel)
        m_leftValueLabel->setObjectName(QStringLiteral("leftValueLabel"));
    if (m_rightValueLabel)
        m_rightValueLabel->setObjectName(QStringLiteral("rightValueLabel"));
    if (m_leftValueImageView)
        m_leftValueImageView->setObjectName(QStringLiteral("leftValueImageView"));
    if (m_rightValueImageView)
        m_rightValueImageView->setObjectName(QStringLiteral("rightValueImageView"));
    // The layout done by the lower levels ran before the value widgets existed, so it is repeated
    // here to place them.
    layoutControls();
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView::placeValue(
    QLabel *label, QLabel *imageView, const QPixmap &image, ConflictResolutionColumnRange range)
{
    // The cell leaves the padding free above and below. layoutViews adds the same two paddings to
    // the height the row asks for, so the two must stay in step.
    const int padding = topBottomPadding();
    const QRect cell(range.location, padding, range.length, height() - 2 * padding);
    if (label)
        label->setGeometry(cell);
    // toAlignedRect rounds the fitted rectangle outwards to whole units, so the picture never
    // loses a fraction at an edge.
    if (imageView)
        imageView->setGeometry(
            BRDrawing_GeometryHelper::fittedRectInBounds(QRectF(cell), QSizeF(image.size())).toAlignedRect());
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView::layoutControls()
{
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
        layoutControls();
    placeValue(m_leftValueLabel, m_leftValueImageView, m_leftImage,
        Table::viewXRangeForPropertyLeftSideValueForWidth(width()));
    placeValue(m_rightValueLabel, m_rightValueImageView, m_rightImage,
        Table::viewXRangeForPropertyRightSideValueForWidth(width()));
}

int ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView::
    requiredHeightForWidth(int width) const
{
    // The description's height is the starting point: text values can raise it, while pictures are
    // added to it.
    const int r0 = ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::
        requiredHeightForWidth(width);
    const ConflictResolutionColumnRange left = Table::viewXRangeForPropertyLeftSideValueForWidth(width);
    const ConflictResolutionColumnRange right = Table::viewXRangeForPropertyRightSideValueForWidth(width);
    // As soon as one side has text, the text decides the height and a picture on the other side
    // adds nothing. The tallest part wins: a description of 20 with values of 60 and 1200 gives
    // 1000, because each value is capped there.
    if (m_leftValueLabel || m_rightValueLabel) {
        int height = r0;
        if (m_leftValueLabel)
            height = std::max(height, std::min(m_leftValueLabel->heightForWidth(left.length - 8), 1000));
        if (m_rightValueLabel)
            height = std::max(height, std::min(m_rightValueLabel->heightForWidth(right.length - 8), 1000));
        return height;
    }
    if (m_leftValueImageView || m_rightValueImageView) {
        const int padding = topBottomPadding();
        // Measures a picture in its column with up to 1000 of height to use, and includes both
        // paddings. A side without a picture counts as 0.
        const auto fitted = [&](const QPixmap &image, ConflictResolutionColumnRange range) -> float {
            if (image.isNull())
                return 0;
            const QRect rect = BRDrawing_GeometryHelper::fittedRectInBounds(
                QRectF(range.location, 0, range.length, 1000), QSizeF(image.size()))
                                   .toAlignedRect();
            return float(rect.height() + 2 * padding);
        };
        // With a description of 20, a padding of 5 and pictures fitted to 100 and 200 high, this
        // gives 20 + max(110, 210) = 230. layoutViews then adds its own two paddings and makes the
        // row 240 high.
        return int(float(r0) + std::max(fitted(m_leftImage, left), fitted(m_rightImage, right)));
    }
    return r0;
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView::teardown()
{
    delete m_leftValueLabel;
    delete m_rightValueLabel;
    delete m_leftValueImageView;
    delete m_rightValueImageView;
    // The pointers are cleared because layout and measuring use them to tell whether a side has a
    // value; deleting a null one above does nothing.
    m_leftValueLabel = m_rightValueLabel = m_leftValueImageView = m_rightValueImageView = nullptr;
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView::teardown();
}

// ---- Table ----

ConflictResolutionControllerMacUserInterfacePropertiesTableView::
    ConflictResolutionControllerMacUserInterfacePropertiesTableView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    // The rows paint translucent tints, so the table supplies the white ground they are mixed
    // with.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

ConflictResolutionControllerMacUserInterfacePropertiesTableView::
    ~ConflictResolutionControllerMacUserInterfacePropertiesTableView()
{
    teardown();
}

ConflictResolutionColumnRange
ConflictResolutionControllerMacUserInterfacePropertiesTableView::viewXRangeForPropertyLabelForWidth(int)
{
    // The description column is fixed at 150 and does not depend on the width. The other three
    // functions build on that number.
    return {0, 150};
}

ConflictResolutionColumnRange
ConflictResolutionControllerMacUserInterfacePropertiesTableView::viewXRangeForPropertyLeftSideValueForWidth(
    int width)
{
    // The fixed columns take 182, which is 150 for the description and 32 for the resolution, and
    // the two sides share the rest. At a width of 800 each side gets 309: left starts at 150, the
    // resolution at 459 and right at 491, which ends exactly at 800.
    return {150, (width - 182) / 2};
}

ConflictResolutionColumnRange
ConflictResolutionControllerMacUserInterfacePropertiesTableView::viewXRangeForPropertyResolutionForWidth(
    int width)
{
    return {150 + (width - 182) / 2, 32};
}

ConflictResolutionColumnRange
ConflictResolutionControllerMacUserInterfacePropertiesTableView::viewXRangeForPropertyRightSideValueForWidth(
    int width)
{
    // Both sides use the same rounded half, so they are equally wide. At an odd width such as 801
    // each still gets 309 and one unit stays free at the right edge.
    return {182 + (width - 182) / 2, (width - 182) / 2};
}

// Replaces all rows, and null empties the table. Row pointers obtained earlier from propertyViews
// are no longer valid afterwards.
void ConflictResolutionControllerMacUserInterfacePropertiesTableView::setPropertiesToDisplay(
    ConflictResolutionControllerConflict *conflict)
{
    m_conflict = conflict;
    updateRows();
}

// Returns plain pointers in display order, leaving out rows that no longer exist. They should be
// used at once and not kept, since the table deletes its rows when it is filled again or torn
// down.
QList<ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView *>
ConflictResolutionControllerMacUserInterfacePropertiesTableView::propertyViews() const
{
    QList<ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView *> views;
    for (const auto &view : m_propertyViews) {
        if (view)
            views.append(view);
    }
    return views;
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableView::updateRows()
{
    for (const auto &view : std::as_const(m_propertyViews)) {
        if (view) {
            // Teardown runs while the row is still a complete object, so each level can drop its
            // own widgets and the link to the conflict before the deletion.
            view->teardown();
            delete view;
        }
    }
    m_propertyViews.clear();
    if (m_conflict) {
        // Every property of the framework's conflicts has two sides, so every one gets this row.
        for (const ConflictResolutionControllerConflict::Property &property :
            m_conflict->conflictPropertiesToPresent()) {
            if (!property.shouldBeDisplayed)
                continue;
            // The frame is provisional; layoutViews below gives the row its real position, width
            // and height.
            auto *row =
                new ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView(
                    QRect(0, 0, 100, 100), m_conflict, property.key, this);
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly, which matters when the table is filled again on screen.
            row->show();
            m_propertyViews.append(row);
        }
    }
    layoutViews();
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableView::layoutViews()
{
    // The resize below can come straight back here through resizeEvent. The flag stops that inner
    // call, and the outer one goes on to place the rows.
    if (m_layingOut)
        return;
    m_layingOut = true;
    const int w = width();
    QList<int> heights;
    int total = 0;
    for (const auto &view : std::as_const(m_propertyViews)) {
        // A row that has gone counts as 0 high instead of being skipped, so that heights and
        // m_propertyViews keep the same indexes for the second loop.
        const int height = view ? view->requiredHeightForWidth(w) + 2 * view->topBottomPadding() : 0;
        heights.append(height);
        total += height;
    }
    // The width is kept and the height becomes the sum of the rows. Rows asking for 30 and 50 with
    // a padding of 5 become 40 and 60 high: the table is 100 high and they start at 0 and 40.
    resize(w, total);
    int y = 0;
    for (qsizetype i = 0; i < m_propertyViews.size(); ++i) {
        if (m_propertyViews[i])
            m_propertyViews[i]->setGeometry(0, y, w, heights[i]);
        y += heights[i];
    }
    m_layingOut = false;
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableView::resizeEvent(QResizeEvent *)
{
    layoutViews();
}

void ConflictResolutionControllerMacUserInterfacePropertiesTableView::teardown()
{
    for (const auto &view : std::as_const(m_propertyViews)) {
        if (view) {
            view->teardown();
            delete view;
        }
    }
    // With the list emptied, a second teardown, such as the one from the destructor, has no rows
    // left to delete.
    m_propertyViews.clear();
    m_conflict = nullptr;
}

// ---- Conflict view ----

ConflictResolutionControllerMacUserInterfaceConflictView::
    ConflictResolutionControllerMacUserInterfaceConflictView(const QRect &frame,
        ConflictResolutionControllerConflict *conflict, BaseSheet *userInterface, QWidget *parent)
    : ConflictResolutionControllerMacUserInterfaceConflictView(
        frame, conflict, userInterface, true, false, parent)
{
}

// A non-null userInterface means that the view manages its own footer; with null the buttons stay
// hidden, for a host to fetch through conflictResolutionButtons. The steps depend on their order:
// the footer must exist before the buttons, which take it as their parent, and the layout comes
// last, when everything it places has been created.
ConflictResolutionControllerMacUserInterfaceConflictView::
    ConflictResolutionControllerMacUserInterfaceConflictView(const QRect &frame,
        ConflictResolutionControllerConflict *conflict, BaseSheet *userInterface, bool showCancelButton,
        bool showResolveLeftRightButtons, QWidget *parent)
    : QWidget(parent)
    , m_userInterface(userInterface)
    , m_manageBottomButtons(userInterface != nullptr)
    , m_conflict(conflict)
    , m_showCancelButton(showCancelButton)
    , m_showResolveLeftRightButtons(showResolveLeftRightButtons)
{
    setObjectName(QStringLiteral("ConflictResolutionControllerMacUserInterfaceConflictView"));
    setGeometry(frame);

    m_propertiesScrollView = new QScrollArea(this);
    m_propertiesScrollView->setObjectName(QStringLiteral("propertiesScrollView"));
    m_propertiesScrollView->setGeometry(rect());
    // The scroll area must not stretch the table, which works out its height from its rows and has
    // its width set from outside.
    m_propertiesScrollView->setWidgetResizable(false);
    m_propertiesScrollView->setFrameShape(QFrame::NoFrame);
    m_propertiesScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_propertiesTableView = new ConflictResolutionControllerMacUserInterfacePropertiesTableView(
        QRect(QPoint(0, 0), m_propertiesScrollView->viewport()->size()));
    m_propertiesTableView->setObjectName(QStringLiteral("propertiesTableView"));
    // The scroll area takes ownership of the table, which was created without a parent.
    m_propertiesScrollView->setWidget(m_propertiesTableView);
    new TableWidthFollower(m_propertiesScrollView, m_propertiesTableView);
    m_propertiesTableView->setPropertiesToDisplay(conflict);

    if (m_manageBottomButtons) {
        m_bottomButtonsContainerView = new BaseSheet_FooterView(QRect(), userInterface, this);
        m_bottomButtonsContainerView->setObjectName(QStringLiteral("bottomButtonsContainerView"));
    }
    // The order of these calls is the order on screen: layoutViews places the buttons from the
    // right edge inwards, so the resolve button ends up rightmost. Its tag is how
    // canBeResolvedChanged finds it.
    addDecisionButton(ApplicationTexts::mainTableText(QStringLiteral(
                          "_ConflictResolutionControllerMacUserInterfaceConflictView_ResolveButton")),
        "resolveButton", &ConflictResolutionControllerMacUserInterfaceConflictView::resolved,
        resolveButtonTag);
    if (m_showResolveLeftRightButtons) {
        addDecisionButton(
            ApplicationTexts::mainTableText(QStringLiteral(
                "_ConflictResolutionControllerMacUserInterfaceConflictView_UseRightVersionButton")),
            "useRightVersionButton",
            &ConflictResolutionControllerMacUserInterfaceConflictView::useRightVersion, 0);
        addDecisionButton(
            ApplicationTexts::mainTableText(QStringLiteral(
                "_ConflictResolutionControllerMacUserInterfaceConflictView_UseLeftVersionButton")),
            "useLeftVersionButton", &ConflictResolutionControllerMacUserInterfaceConflictView::useLeftVersion,
            0);
    }
    if (m_showCancelButton)
        addDecisionButton(L("CoreCommon", "_Common_CancelButton"), "cancelButton",
            &ConflictResolutionControllerMacUserInterfaceConflictView::cancel, 0);

    if (conflict && !conflict->explanationString.isEmpty()) {
        m_explanationLabel = new QLabel(conflict->explanationString, this);
        m_explanationLabel->setObjectName(QStringLiteral("explanationLabel"));
        m_explanationLabel->setWordWrap(true);
        m_explanationLabel->setTextFormat(Qt::PlainText);
        m_explanationLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // The names are shown as a pair or not at all, since one alone would leave the other column
    // without a heading.
    if (conflict && !conflict->leftSideUserIdentification.isEmpty()
        && !conflict->rightSideUserIdentification.isEmpty()) {
        const auto identification = [this](const QString &text, const char *name) {
            auto *label = new QLabel(text, this);
            label->setObjectName(QLatin1String(name));
            label->setTextFormat(Qt::PlainText);
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
            return label;
        };
        m_leftSideUserIdentificationLabel =
            identification(conflict->leftSideUserIdentification, "leftSideUserIdentificationLabel");
        m_rightSideUserIdentificationLabel =
            identification(conflict->rightSideUserIdentification, "rightSideUserIdentificationLabel");
    }
    if (conflict && conflict->leftSidePersonToUseForUserContextPresentation) {
        m_leftSideDisplayContextButton = makeContextButton("leftSideDisplayContextButton");
        // The button passes itself along as the widget to which the context popup is attached.
        connect(m_leftSideDisplayContextButton, &QPushButton::clicked, this,
            [this]() { showLeftSideContext(m_leftSideDisplayContextButton); });
    }
    if (conflict && conflict->rightSidePersonToUseForUserContextPresentation) {
        m_rightSideDisplayContextButton = makeContextButton("rightSideDisplayContextButton");
        connect(m_rightSideDisplayContextButton, &QPushButton::clicked, this,
            [this]() { showRightSideContext(m_rightSideDisplayContextButton); });
    }
    if (conflict)
        connect(conflict, &ConflictResolutionControllerConflict::canBeResolvedChanged, this,
            &ConflictResolutionControllerMacUserInterfaceConflictView::canBeResolvedChanged);
    // The signal reports later changes only, so the resolve button's first state is set by hand.
    // With no conflict the button is disabled.
    canBeResolvedChanged();
    layoutViews();
}

ConflictResolutionControllerMacUserInterfaceConflictView::
    ~ConflictResolutionControllerMacUserInterfaceConflictView()
{
    teardown();
}

QPushButton *ConflictResolutionControllerMacUserInterfaceConflictView::addDecisionButton(const QString &title,
    const char *objectName, void (ConflictResolutionControllerMacUserInterfaceConflictView::*action)(),
    int tag)
{
    QWidget *parent = m_bottomButtonsContainerView ? static_cast<QWidget *>(m_bottomButtonsContainerView)
                                                   : static_cast<QWidget *>(this);
    auto *button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(objectName));
    // Keeps a dialog from treating this button as the one that Enter presses, so that a decision
    // is not made by accident.
    button->setAutoDefault(false);
    button->setProperty("tag", tag);
    button->resize(button->sizeHint());
    connect(button, &QPushButton::clicked, this, action);
    // Embedded, the host shows the buttons in its own bar.
    if (!m_bottomButtonsContainerView)
        button->hide();
    // The list fixes the order on screen and is also what beginDecision goes through to disable
    // the buttons.
    m_rightBottomButtons.append(button);
    return button;
}

QPushButton *ConflictResolutionControllerMacUserInterfaceConflictView::makeContextButton(
    const char *objectName)
{
    auto *button = new QPushButton(ApplicationTexts::mainTableText(QStringLiteral(
                                       "_ConflictResolutionControllerMacUserInterface_DisplayContextButton")),
        this);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    button->setFont(font);
    // Sized here because layoutViews reads the button's width and height when it places the button
    // beside the name.
    button->resize(button->sizeHint());
    return button;
}

QList<QAbstractButton *> ConflictResolutionControllerMacUserInterfaceConflictView::rightBottomButtons() const
{
    QList<QAbstractButton *> buttons;
    for (const QPointer<QPushButton> &button : m_rightBottomButtons) {
        if (button)
            buttons.append(button);
    }
    return buttons;
}

// Empty when the view has its own footer, so that a host does not show the same buttons a second
// time.
QList<QAbstractButton *>
ConflictResolutionControllerMacUserInterfaceConflictView::conflictResolutionButtons() const
{
    return m_manageBottomButtons ? QList<QAbstractButton *>() : rightBottomButtons();
}

void ConflictResolutionControllerMacUserInterfaceConflictView::layoutViews()
{
    const int w = width();
    const int h = height();
    int t = 0;
    if (m_explanationLabel) {
        // At least 1, so that the label never gets a zero or negative width in a very narrow view.
        const int available = std::max(w - 32, 1);
        // The text's width on one line, wrapped only when the view is narrower.
        const QString text = m_explanationLabel->text();
        const int oneLine =
            m_explanationLabel->fontMetrics().boundingRect(QRect(0, 0, 100000, 1000), 0, text).width();
        // At a view width of 800 there are 768 units available, so a text 300 wide gets 302 and
        // stays on one line, while one 900 wide is wrapped at 768.
        const int fitWidth = std::min(oneLine + 2, available);
        const int fitHeight = std::min(m_explanationLabel->heightForWidth(fitWidth), 100);
        m_explanationLabel->setGeometry(16, 12, fitWidth, fitHeight);
        // The 24 is the gap of 12 above the text and another 12 below it. A text 16 high puts the
        // next element at 40.
        t = fitHeight + 24;
    }
    const ConflictResolutionColumnRange left = Table::viewXRangeForPropertyLeftSideValueForWidth(w);
    const ConflictResolutionColumnRange right = Table::viewXRangeForPropertyRightSideValueForWidth(w);
    int d = 12;
    if (m_leftSideUserIdentificationLabel && m_rightSideUserIdentificationLabel) {
        // Name and button share the column: with 309 units from 150 and a button 60 wide, the name
        // covers 150 to 398 and the button starts at 399. The + 1 is needed because QRect's
        // right() is the last unit inside the rectangle.
        const auto place = [t](QLabel *label, QPushButton *button, ConflictResolutionColumnRange range) {
            const int buttonWidth = button ? button->width() : 0;
            label->setGeometry(range.location, t, range.length - buttonWidth, 20);
            if (button)
                button->move(label->geometry().right() + 1, t + (20 - button->height()) / 2);
        };
        place(m_leftSideUserIdentificationLabel, m_leftSideDisplayContextButton, left);
        place(m_rightSideUserIdentificationLabel, m_rightSideDisplayContextButton, right);
        d = 20;
    }
    // The table begins below the names, which are 20 high, or after a gap of 12 without them. The
    // height is kept from going negative when the view is shorter than its fixed parts.
    m_propertiesScrollView->setGeometry(0, d + t, w, std::max(h - footerHeight - d - t, 0));
    // The table is as wide as the scroll area shows (the viewport follows later, once shown).
    if (m_propertiesTableView) {
        // isVisibleTo also gives an answer while the view itself is still hidden, as it is during
        // construction. Resizing the table makes it fit its rows to the new width.
        const QScrollBar *bar = m_propertiesScrollView->verticalScrollBar();
        const int barWidth = bar->isVisibleTo(m_propertiesScrollView) ? bar->sizeHint().width() : 0;
        m_propertiesTableView->resize(std::max(w - barWidth, 0), m_propertiesTableView->height());
    }
    if (m_bottomButtonsContainerView)
        m_bottomButtonsContainerView->setGeometry(0, h - footerHeight, w, footerHeight);
    if (m_manageBottomButtons) {
        // Positions are relative to the footer. At a width of 800 with buttons that want 80 and
        // 60, the first is 88 wide at 700, x moves to 696, and the second is 68 wide at 628, which
        // leaves a gap of 4.
        int x = w - 12;
        for (QAbstractButton *button : rightBottomButtons()) {
            const QSize fit = button->sizeHint();
            button->setGeometry(
                x - fit.width() - 8, footerHeight / 2 - fit.height() / 2, fit.width() + 8, fit.height());
            x = x - (fit.width() + 8) - 4;
        }
    }
}

void ConflictResolutionControllerMacUserInterfaceConflictView::resizeEvent(QResizeEvent *)
{
    layoutViews();
}

void ConflictResolutionControllerMacUserInterfaceConflictView::canBeResolvedChanged()
{
    // A choice made elsewhere (Use left version, the framework) shows in the rows too.
    if (m_propertiesTableView) {
        for (auto *row : m_propertiesTableView->propertyViews())
            row->updateDisplay();
    }
    // The flag is part of the test so that a change arriving after a decision does not enable the
    // resolve button again.
    const bool resolvable = m_conflict && m_conflict->canBeResolved() && !m_userClickedAnyButton;
    for (QAbstractButton *button : rightBottomButtons()) {
        // The other buttons carry the tag 0 and are left as they are, so cancelling stays possible
        // while the conflict is still undecided.
        if (button->property("tag").toInt() == resolveButtonTag)
            button->setEnabled(resolvable);
    }
}

// Lets one decision through per view. The first call sets the flag, disables the buttons and
// returns true; later calls return false, as do calls after teardown, when there is no conflict.
// Nothing here resets the flag, so another conflict needs a new view.
bool ConflictResolutionControllerMacUserInterfaceConflictView::beginDecision()
{
    if (m_userClickedAnyButton || !m_conflict)
        return false;
    m_userClickedAnyButton = true;
    for (QAbstractButton *button : rightBottomButtons())
        button->setEnabled(false);
    return true;
}

void ConflictResolutionControllerMacUserInterfaceConflictView::resolved()
{
    if (!beginDecision())
        return;
    // The call below may lead back to this view's teardown, which clears m_conflict. The local
    // pointer does not depend on the member, and no member is touched after the call.
    const QPointer<ConflictResolutionControllerConflict> conflict = m_conflict;
    conflict->markAsResolvedAndCallCompletionBlock();
}

void ConflictResolutionControllerMacUserInterfaceConflictView::useLeftVersion()
{
    if (!beginDecision())
        return;
    const QPointer<ConflictResolutionControllerConflict> conflict = m_conflict;
    // Only undecided properties are filled in, so sides the user has already chosen are kept. The
    // loop does not test shouldBeDisplayed, so properties without a row are decided as well.
    for (const auto &property : conflict->conflictPropertiesToPresent()) {
        if (property.resolution == Resolution::Undecided)
            conflict->setResolution(property.key, Resolution::Left);
    }
    // Tested again because setting resolutions sends control into the conflict, which might be
    // gone once the loop has ended.
    if (conflict)
        conflict->markAsResolvedAndCallCompletionBlock();
}

void ConflictResolutionControllerMacUserInterfaceConflictView::useRightVersion()
{
    if (!beginDecision())
        return;
    const QPointer<ConflictResolutionControllerConflict> conflict = m_conflict;
    // The mirror image of useLeftVersion: what is still undecided goes to the right, and choices
    // already made stay.
    for (const auto &property : conflict->conflictPropertiesToPresent()) {
        if (property.resolution == Resolution::Undecided)
            conflict->setResolution(property.key, Resolution::Right);
    }
    if (conflict)
        conflict->markAsResolvedAndCallCompletionBlock();
}

// Besides the cancel button, the sheet's own closing by the user ends up here. If a decision has
// already been made, beginDecision turns the call into nothing.
void ConflictResolutionControllerMacUserInterfaceConflictView::cancel()
{
    if (!beginDecision())
        return;
    const QPointer<ConflictResolutionControllerConflict> conflict = m_conflict;
    conflict->cancelAndCallCompletionBlock();
}

void ConflictResolutionControllerMacUserInterfaceConflictView::showLeftSideContext(QWidget *sender)
{
    // Once a decision has been made the conflict may be on its way out, so no context is opened
    // for it any more.
    if (!m_userClickedAnyButton && m_conflict)
        showContextOfObject(m_conflict->leftSidePersonToUseForUserContextPresentation, sender);
}

void ConflictResolutionControllerMacUserInterfaceConflictView::showRightSideContext(QWidget *sender)
{
    if (!m_userClickedAnyButton && m_conflict)
        showContextOfObject(m_conflict->rightSidePersonToUseForUserContextPresentation, sender);
}

void ConflictResolutionControllerMacUserInterfaceConflictView::showContextOfObject(
    Person *person, QWidget *view)
{
    if (!person || !view)
        return;
    // Closes the floating widget that is currently on top, so that opening one side's context
    // after the other does not pile them up.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // The widget is created by its registered name. The argument types are spelled out because a
    // bare nullptr does not say which pointer type the constructor expects.
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, Person *, FamilySearchCoordinator *>(
            QStringLiteral("PersonContextWidget"), person, nullptr);
    if (widget)
        widget->showAttachedToView(view, QSizeF(0, 0), 1);
}

// Separates the view from the conflict but leaves its widgets in place, since the view may still
// be handling a click on one of its buttons. It can run twice, from the owner and from the
// destructor; the second time the pointers are already null.
void ConflictResolutionControllerMacUserInterfaceConflictView::teardown()
{
    if (m_conflict)
        disconnect(m_conflict, nullptr, this, nullptr);
    m_conflict = nullptr;
    if (m_propertiesTableView)
        m_propertiesTableView->teardown();
    m_userInterface = nullptr;
}
