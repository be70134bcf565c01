/*
 * Builds, places and paints the title block. Building asks the subclass for its objects and makes
 * a header for each one given. Layout then positions the headers, and the title and subtitle
 * rectangles are worked out from those positions, so alignHeaderViews has to run before they are
 * read. Painting fetches the texts afresh, shrinks the title font towards the free width and
 * shortens what still does not fit. Teardown empties the two header lists that the layout and
 * height methods share.
 */
#include "app/EditSheets/BaseLargeTitleContentSubView.h"

#include "app/EditSheets/BaseLargeTitleContentSubViewBookmarkHeaderView.h"
#include "app/EditSheets/BaseLargeTitleContentSubViewMediaHeaderView.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr qreal titleFontSize = 30;
constexpr qreal smallestTitleFontSize = 13;
// Both stacks fit in it: 24 + 36 = 60 without a subtitle, 12 + 36 + 14 = 62 with one. It is a
// qint64 because std::max in requiredHeightForWidth needs two arguments of one type.
constexpr qint64 titleBlockMinimumHeight = 84;
constexpr int titleHeight = 36;
constexpr int subTitleHeight = 14;

// Draws text centred line by line in rect, wrapping at words; when it does not fit, the last line
// that fits ends in "…".
void drawWrappedTruncatingTitle(QPainter &painter, const QString &text, const QRectF &rect, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    struct Line
    {
        int start;
        int length;
    };
    QList<Line> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const qreal lineHeight = metrics.lineSpacing();
    // At least one line is drawn, even in a rectangle lower than a line. For a height of 36, a
    // line spacing of 16 gives floor(2.25) = 2 lines.
    const int fitting = std::max(1, int(std::floor(rect.height() / lineHeight)));
    const int shown = std::min(int(lines.size()), fitting);
    painter.setFont(font);
    for (int i = 0; i < shown; ++i) {
        QString lineText = text.mid(lines.at(i).start, lines.at(i).length).trimmed();
        // The last shown line takes all the remaining text, not just its own part, so that
        // elidedText has something to cut. Other lines are cut only when too wide, as with a
        // single long word that cannot wrap.
        if (i == shown - 1 && shown < lines.size())
            lineText =
                metrics.elidedText(text.mid(lines.at(i).start).simplified(), Qt::ElideRight, rect.width());
        else if (metrics.horizontalAdvance(lineText) > rect.width())
            lineText = metrics.elidedText(lineText, Qt::ElideRight, rect.width());
        const QRectF lineRect(rect.x(), rect.y() + i * lineHeight, rect.width(), lineHeight);
        painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lineText);
    }
}

} // namespace

// Within a destructor this call reaches this class's teardown, not a subclass's override. The
// headers still exist here, since QWidget deletes its children later.
BaseLargeTitleContentSubView::~BaseLargeTitleContentSubView()
{
    teardown();
}

void BaseLargeTitleContentSubView::buildContentViews()
{
    BaseEditSheetContentSubView::buildContentViews();
    buildHeaderViews();
}

// The header constructors call the virtual objectToBookmark and objectForMedia, so this must not
// run before the subclass is fully constructed.
void BaseLargeTitleContentSubView::buildHeaderViews()
{
    if (objectToBookmark())
        addHeaderView(new BaseLargeTitleContentSubViewBookmarkHeaderView(this), false);
    if (objectForMedia())
        addHeaderView(new BaseLargeTitleContentSubViewMediaHeaderView(this), true);
}

void BaseLargeTitleContentSubView::addHeaderView(
    BaseLargeTitleContentSubViewHeaderView *view, bool atLeftSide)
{
    if (!view)
        return;
    (atLeftSide ? m_left : m_right).append(view);
    // setParent makes a widget invisible, so it comes before show. A new child widget also reports
    // isHidden until it is first shown; the explicit attribute tells it from a header that hid
    // itself.
    if (view->parentWidget() != this)
        view->setParent(this);
    // A header hidden by its own state (no picture yet) stays hidden.
    if (!view->isHidden() || !view->testAttribute(Qt::WA_WState_ExplicitShowHide))
        view->show();
}

qint64 BaseLargeTitleContentSubView::maximumHeightOfHeaderViews() const
{
    qint64 height = 0;
    for (const auto *list : {&m_left, &m_right})
        for (BaseLargeTitleContentSubViewHeaderView *view : *list)
            if (!view->isHidden())
                height = std::max(height, qint64(view->requiredSize().height()));
    return height;
}

// Left headers stand on the bottom edge, right ones hang from the top, and the first in each list
// is the outermost. In a block 500 wide, a picture header of 100 takes x 0 to 100 and the bookmark
// of 76 takes 424 to 500.
void BaseLargeTitleContentSubView::alignHeaderViews()
{
    const QRect bounds = rect();
    int x = bounds.x();
    for (BaseLargeTitleContentSubViewHeaderView *view : std::as_const(m_left)) {
        if (view->isHidden())
            continue;
        const QSize size = view->requiredSize();
        view->setGeometry(x, bounds.y() + bounds.height() - size.height(), size.width(), size.height());
        view->layoutSubViews();
        x += size.width();
    }
    x = bounds.x() + bounds.width();
    for (BaseLargeTitleContentSubViewHeaderView *view : std::as_const(m_right)) {
        if (view->isHidden())
            continue;
        const QSize size = view->requiredSize();
        x -= size.width();
        view->setGeometry(x, 0, size.width(), size.height());
        view->layoutSubViews();
    }
}

// Reads the positions alignHeaderViews has set. The last visible header of each list is the
// innermost, so later ones overwrite earlier ones. For the headers at 0 to 100 and 424 to 500 the
// result starts at 100 and is 324 wide.
QRect BaseLargeTitleContentSubView::spaceBetweenLeftAndRightHeaderViews() const
{
    const QRect bounds = rect();
    int left = 0;
    for (BaseLargeTitleContentSubViewHeaderView *view : m_left)
        if (!view->isHidden())
            left = view->x() + view->width();
    int right = bounds.width();
    for (BaseLargeTitleContentSubViewHeaderView *view : m_right)
        if (!view->isHidden())
            right = view->x();
    return QRect(bounds.x() + left, bounds.y(), right - left, bounds.height());
}

QRect BaseLargeTitleContentSubView::rectForTitle() const
{
    const QRect bounds = rect();
    const QRect free = spaceBetweenLeftAndRightHeaderViews();
    // Equal margins on both sides keep the title centred over the whole block.
    const int margin = std::max(free.x(), bounds.width() - free.width() - free.x());
    const int y = free.y() + (subTitle().isEmpty() ? 24 : 12);
    return QRect(margin, y, bounds.width() - 2 * margin, titleHeight);
}

QRect BaseLargeTitleContentSubView::rectForSubTitle() const
{
    const QRect title = rectForTitle();
    return QRect(title.x(), title.y() + titleHeight, title.width(), subTitleHeight);
}

// Scales the size by the overflow: a title 600 wide at size 30 gets 15 in a width of 300, while
// one 900 wide would get 10 and is held at 13, where drawing wraps or shortens it. The early
// return also keeps a zero or negative width out of the division.
QFont BaseLargeTitleContentSubView::fontForTitle() const
{
    const QFont font = BRDrawing_FontsHelper::defaultLightPlattformFontOfSize(titleFontSize);
    const QString text = title();
    const qreal available = rectForTitle().width();
    const qreal width = BRDrawing_StringDrawingHelper::sizeOfString(text, font).width();
    if (text.isEmpty() || available <= 0 || width <= available)
        return font;
    return BRDrawing_FontsHelper::defaultLightPlattformFontOfSize(
        std::max(smallestTitleFontSize, titleFontSize / (width / available)));
}

void BaseLargeTitleContentSubView::layoutContentViews()
{
    BaseEditSheetContentSubView::layoutContentViews();
    alignHeaderViews();
}

qint64 BaseLargeTitleContentSubView::requiredHeightForWidth(qint64)
{
    return std::max(titleBlockMinimumHeight, maximumHeightOfHeaderViews());
}

void BaseLargeTitleContentSubView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const EditSheetViewContentView *contentView = editSheetViewContentView();
    const QColor paper = contentView ? contentView->backgroundColorForContent() : QColor();
    const QString text = title();
    if (!text.isEmpty()) {
        const QRect titleRect = rectForTitle();
        if (paper.isValid())
            painter.fillRect(titleRect, paper);
        painter.setPen(QColor::fromRgbF(0.15f, 0.15f, 0.15f, 1.0f));
        drawWrappedTruncatingTitle(painter, text, titleRect, fontForTitle());
    }
    const QString subText = subTitle();
    if (!subText.isEmpty()) {
        const QRect subRect = rectForSubTitle();
        if (paper.isValid())
            painter.fillRect(subRect, paper);
        const QFont font = QFontDatabase::hasFamily(QStringLiteral("Helvetica"))
            ? BRDrawing_FontsHelper::plattformFontWithName(QStringLiteral("Helvetica"), 11)
            : BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(11);
        BRDrawing_StringDrawingHelper::drawString(&painter, subText, subRect, font, QColor(128, 128, 128),
            BRDrawing_StringDrawingHelper::AlignmentCenter,
            BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
    }
}

void BaseLargeTitleContentSubView::teardown()
{
    // The flag lets a second call, such as the one from the destructor, skip the headers. The
    // lists are emptied first, so that layout or height queries made while the headers are torn
    // down no longer meet them.
    if (!m_didTearDownTitle) {
        m_didTearDownTitle = true;
        const QList<BaseLargeTitleContentSubViewHeaderView *> headers = m_left + m_right;
        m_left.clear();
        m_right.clear();
        // Later, not now: the teardown may come from a header's own menu (a bookmark chosen there
        // makes the host show another object).
        for (BaseLargeTitleContentSubViewHeaderView *header : headers) {
            header->teardown();
            header->hide();
            header->deleteLater();
        }
    }
    BaseEditSheetContentSubView::teardown();
}
