/*
 * Shows a local person and a FamilySearch person side by side and turns clicks into calls on the
 * compare controller, which holds the data. rebuild() reads the controller's sections and the
 * state of each side, renews rows, overlays and the message bar, and ends in layoutViews(), which
 * places everything. Each update from the controller runs rebuild() again, so a click can replace
 * the very button that sent it; hence the late deletion in discard() and the weak references in
 * the closures. As the controller's delegate, the view also opens alerts and sheets and passes the
 * answers to callback objects.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonCompareView.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/OptionsTableView.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchActionReasonSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonMergeView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

// The types after the name have to stay in step with the constructor, which takes a container and
// a controller.
KW_REGISTER_CLASS(FamilySearchPersonCompareView, QWidget, QWidget *, FamilySearchPersonCompareController *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

QFont systemFont(qreal size, bool bold = false)
{
    QFont font;
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

void line(QPainter &painter, const QPointF &from, const QPointF &to, const QColor &color)
{
    painter.setPen(QPen(color, 1));
    painter.drawLine(from, to);
}

// Hands a reason to the controller only while it lives; goes once the sheet has answered.
class ReasonForwarder : public FamilySearchUserReasonCallback
{
public:
    // The target is held as a plain pointer, so the controller's lifetime stands in for the
    // target's: once m_controller reads null, the target is not touched.
    explicit ReasonForwarder(
        FamilySearchPersonCompareController *controller, FamilySearchUserReasonCallback *target)
        : m_controller(controller)
        , m_target(target)
    {
    }
    void userReasonHasBeenEntered(const std::optional<QString> &reason, const QVariant &userData) override
    {
        if (m_controller)
            m_target->userReasonHasBeenEntered(reason, userData);
        // Has to be the last statement, as no member may be used after it. The forwarder must
        // therefore come from new, and just one of the two answers may be given, once.
        delete this;
    }
    void userReasonEntryWasCancelledWithUserData(const QVariant &userData) override
    {
        if (m_controller)
            m_target->userReasonEntryWasCancelledWithUserData(userData);
        // A cancelled entry ends the forwarder in the same way as an entered reason.
        delete this;
    }

private:
    QPointer<FamilySearchPersonCompareController> m_controller;
    FamilySearchUserReasonCallback *m_target;
};

// A view goes at once from the screen but later from memory: it may hold the button whose click
// is being handled right now (Pin, Add, a cell's button).
template<class View>
void discard(QPointer<View> &view)
{
    if (View *gone = view.data()) {
        gone->hide();
        gone->deleteLater();
    }
    // Emptying the slot lets the caller put a new view there at once, while the old one still
    // waits for the event loop to delete it.
    view = nullptr;
}

} // namespace

// MARK: Plain views

void FamilySearchPersonCompareViewHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The columns leave a strip of 32 in the middle. At a width of 800 the local side runs from 0
    // to 384 and the FamilySearch side from 416 to 800; the background and the section headers use
    // the same split.
    const int w = width();
    const int h = height();
    const QFont font = systemFont(18);
    // The view's coordinates run downwards: "y + 4" from the bottom is 4 above the bottom edge.
    BRDrawing_StringDrawingHelper::drawString(&painter, L("FamilySearch", "_LocalDatabase"),
        QRectF(0, 4, w / 2 - 16, h - 8), font, Qt::black, BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
    BRDrawing_StringDrawingHelper::drawString(&painter, L("FamilySearch", "_FamilySearchDatabase"),
        QRectF(w / 2 + 16, 4, w / 2 - 16, h - 8), font, Qt::black,
        BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
    // A line one unit wide, centred half a unit above the edge, covers just the last row: at a
    // height of 40 it lies at 39.5 and fills 39 to 40.
    line(painter, QPointF(0, h - 0.5), QPointF(w, h - 0.5), QColor(0, 0, 0, 77));
}

void FamilySearchCompareViewBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(QRectF(0, 0, w / 2 - 16, h), QColor(0, 160, 0, 26));
    // The width is taken from what is left and not as w / 2 - 16, so that an odd width leaves no
    // bare column at the edge. At 801 the tint starts at 416 and is 385 wide, where the other
    // formula would give 384.
    painter.fillRect(QRectF(w / 2 + 16, 0, w - (w / 2 + 16), h), QColor(0, 0, 255, 26));
    line(painter, QPointF(w / 2 - 16, 0), QPointF(w / 2 - 16, h), QColor(0, 0, 0, 13));
    line(painter, QPointF(w / 2 + 16, 0), QPointF(w / 2 + 16, h), QColor(0, 0, 0, 19));
}

void FamilySearchCompareViewMessageBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 0, 0, 38));
    line(painter, QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5), QColor(0, 0, 0, 77));
}

FamilySearchPersonCompareViewSectionHeaderView::FamilySearchPersonCompareViewSectionHeaderView(
    std::shared_ptr<FamilySearchPersonCompareControllerSection> section, QWidget *parent)
    : QWidget(parent)
    , m_section(std::move(section))
{
}

void FamilySearchPersonCompareViewSectionHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), QColor(255, 255, 255, 128));
    line(painter, QPointF(0, 0.5), QPointF(w, 0.5), QColor(0, 0, 0, 77));
    line(painter, QPointF(0, h - 0.5), QPointF(w, h - 0.5), QColor(0, 0, 0, 77));
    const QFont font = systemFont(14);
    // The section's name is drawn twice, once over each column, since either side can be read by
    // itself.
    for (const QRectF &column : {QRectF(0, 2, w / 2 - 16, h - 4), QRectF(w / 2 + 16, 2, w / 2 - 16, h - 4)})
        BRDrawing_StringDrawingHelper::drawString(&painter, m_section->displayName, column, font, Qt::black,
            BRDrawing_StringDrawingHelper::AlignmentCenter,
            BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
}

// MARK: Cells

FamilySearchPersonCompareViewSectionRowCellView::FamilySearchPersonCompareViewSectionRowCellView(
    const QRect &frame, std::shared_ptr<FamilySearchPersonCompareControllerSectionRowCell> cell,
    FamilySearchPersonCompareViewSectionRowView *rowView, bool isOnRightSide, bool isLastCellInSection)
    : QWidget(rowView)
    , m_cell(std::move(cell))
    , m_rowView(rowView)
    , m_isOnRightSide(isOnRightSide)
    , m_isLastCellInSection(isLastCellInSection)
{
    setObjectName(isOnRightSide ? QStringLiteral("familySearchCellView") : QStringLiteral("localCellView"));
    setGeometry(frame);
    // The effect is set only where it shows, because a widget with a graphics effect is drawn into
    // a buffer first. It also covers the child buttons, so a button with an opacity of 0.5 in a
    // cell with 0.5 appears at 0.25.
    if (m_cell->opacity < 1) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(m_cell->opacity);
        setGraphicsEffect(effect);
    }
    using C = FamilySearchPersonCompareControllerSectionRowCell;
    // A button is made only if the cell brings an image for it. titleRect() later takes the
    // presence of a button as the sign to keep room for it.
    if (!m_cell->innerButtonImage.isNull())
        m_innerButton = makeButton(m_cell->innerButtonImage, m_cell->innerButtonOpacity, "innerButton",
            &C::innerButtonHasBeenClickedWithSender);
    if (!m_cell->outerButtonImage.isNull())
        m_outerButton = makeButton(m_cell->outerButtonImage, m_cell->outerButtonOpacity, "outerButton",
            &C::outerButtonHasBeenClickedWithSender);
    if (!m_cell->secondOuterButtonImage.isNull())
        m_secondOuterButton = makeButton(m_cell->secondOuterButtonImage, m_cell->secondOuterButtonOpacity,
            "secondOuterButton", &C::secondOuterButtonHasBeenClickedWithSender);
    // The buttons were made after the frame was set, so they have to be placed once here; later
    // changes of size come through resizeEvent().
    placeButtons();
}

QPushButton *FamilySearchPersonCompareViewSectionRowCellView::makeButton(const QImage &image, qreal opacity,
    const char *name, void (FamilySearchPersonCompareControllerSectionRowCell::*action)(QObject *) const)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    // Without focus, a click leaves the keyboard where it was.
    button->setFocusPolicy(Qt::NoFocus);
    QImage shown = image;
    // The opacity is painted into a transparent copy of the image, which leaves the cell's own
    // image as it is. The painter ends with this block, before the copy is turned into a pixmap.
    if (opacity < 1) {
        shown = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        painter.setOpacity(opacity);
        painter.drawImage(0, 0, image);
    }
    button->setIcon(QIcon(QPixmap::fromImage(shown)));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The connection holds the cell weakly and so does not prolong its life. If the cell is gone,
    // lock() gives null and the click does nothing.
    std::weak_ptr<FamilySearchPersonCompareControllerSectionRowCell> cell = m_cell;
    connect(button, &QPushButton::clicked, this, [cell, action, button] {
        // The click may rebuild the rows (and so delete this button): the cell is kept for the call.
        if (auto held = cell.lock())
            ((*held).*action)(button);
    });
    return button;
}

void FamilySearchPersonCompareViewSectionRowCellView::placeButtons()
{
    const int w = width();
    const int h = height();
    // Insets the button by 2 on each side and fits the icon to the shorter side less 10, with 8 as
    // the least. In a row 32 high, a button 32 wide becomes 28 by 28 with an icon of 22, and one
    // 24 wide gets an icon of 14.
    const auto place = [h](QPushButton *button, int x, int width) {
        if (!button)
            return;
        button->setGeometry(QRect(x, 0, width, h).adjusted(2, 2, -2, -2));
        const int side = std::max(8, std::min(width, h) - 10);
        button->setIconSize(QSize(side, side));
    };
    // The two sides mirror each other, with the inner button next to the middle. In a local cell
    // 300 wide, inner sits at 268, outer at 0 and second outer at 32; in a FamilySearch cell with
    // the same buttons, inner sits at 0, outer at 268 and second outer at 244.
    place(m_innerButton, m_isOnRightSide ? 0 : w - 32, 32);
    place(m_outerButton, m_isOnRightSide ? w - 32 : 0, 32);
    if (m_isOnRightSide)
        place(m_secondOuterButton, m_outerButton ? w - 32 - 24 : w - 32, 24);
    else
        place(m_secondOuterButton, m_outerButton ? 32 : 0, 24);
}

void FamilySearchPersonCompareViewSectionRowCellView::resizeEvent(QResizeEvent *)
{
    placeButtons();
}

QRectF FamilySearchPersonCompareViewSectionRowCellView::titleRect() const
{
    // Cuts the room of the existing buttons, each with a gap of 4, from the cell. A FamilySearch
    // cell of 300 by 32 with an inner and an outer button leaves 36 to 264, less 2 at each end: a
    // title at 38, 224 wide, 16 high and 8 from the top. A subtitle moves it up to 1, and an icon
    // moves its left edge to 58.
    QRectF area = rect();
    const qreal inner = m_innerButton ? 32 + 4 : 0;
    const qreal outer = (m_outerButton ? 32 + 4 : 0) + (m_secondOuterButton ? 24 + 4 : 0);
    if (m_isOnRightSide)
        area.adjust(inner, 0, -outer, 0);
    else
        area.adjust(outer, 0, -inner, 0);
    area.adjust(2, 0, -2, 0);
    QRectF title(area.x(), area.y() + area.height() / 2 - 8, area.width(), 16);
    if (!m_cell->displaySubtitle.isEmpty())
        title.translate(0, -7);
    if (!m_cell->displayIcon.isNull())
        title.adjust(20, 0, 0, 0);
    return title;
}

void FamilySearchPersonCompareViewSectionRowCellView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF title = titleRect();
    // The icon is drawn in the 20 that titleRect() cut from the left, 16 for the image and 4 as a
    // gap, so the two numbers have to change together.
    if (!m_cell->displayIcon.isNull()) {
        const QRectF box(title.x() - 20, title.y(), 16, 16);
        painter.drawImage(BRDrawing_GeometryHelper::fittedRectInBounds(
                              box, BRDrawing_ImagesHelper::sizeOfPlattformImage(m_cell->displayIcon)),
            m_cell->displayIcon);
    }
    using H = BRDrawing_StringDrawingHelper;
    H::drawString(&painter, m_cell->displayString, title, systemFont(12), m_cell->displayStringColor,
        H::AlignmentLeft, H::LineBreakByTruncatingMiddle, 0);
    // The subtitle follows directly below the title. In a cell 32 high the title was moved up to
    // 1, so the subtitle runs from 17 to 31 and leaves the last row for the separator.
    if (!m_cell->displaySubtitle.isEmpty())
        H::drawString(&painter, m_cell->displaySubtitle, QRectF(title.x(), title.y() + 16, title.width(), 14),
            systemFont(10), QColor(0, 0, 0, 128), H::AlignmentLeft, H::LineBreakByTruncatingMiddle);
    if (!m_isLastCellInSection)
        line(painter, QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5), QColor(0, 0, 0, 64));
}

void FamilySearchPersonCompareViewSectionRowCellView::mousePressEvent(QMouseEvent *event)
{
    // QWidget's own handler ignores the press, which would pass it to the parent, and the release
    // would then go there as well.
    event->accept();
}

void FamilySearchPersonCompareViewSectionRowCellView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release outside the cell is no click, so the user can still back out by dragging away.
    if (rect().contains(event->position().toPoint())) {
        // The handler may make the controller rebuild its rows; this copy keeps the cell alive
        // until the call returns.
        auto held = m_cell;
        held->cellHasBeenClickedWithSender(this);
    }
}

// MARK: Rows and sections

FamilySearchPersonCompareViewSectionRowView::FamilySearchPersonCompareViewSectionRowView(const QRect &frame,
    std::shared_ptr<FamilySearchPersonCompareControllerSectionRow> row,
    FamilySearchPersonCompareViewSectionView *sectionView, bool isLastRow)
    : QWidget(sectionView)
    , m_row(std::move(row))
    , m_sectionView(sectionView)
    , m_isLastRow(isLastRow)
{
    // No cells are made here. rebuild() has to create them and layoutViews() has to place them
    // before the row shows anything useful.
    setObjectName(QStringLiteral("FamilySearchPersonCompareViewSectionRowView"));
    setGeometry(frame);
}

void FamilySearchPersonCompareViewSectionRowView::rebuild()
{
    // Everything is made anew from the row's data, since a cell or the centre button may have
    // appeared, changed or vanished. Each of the three may be absent, and its slot then stays
    // null.
    discard(m_localCellView);
    discard(m_familySearchCellView);
    discard(m_centerButton);
    // The frame of 300 by 32 is only a start; layoutViews() sets the real one.
    if (m_row->localCell)
        m_localCellView = new FamilySearchPersonCompareViewSectionRowCellView(
            QRect(0, 0, 300, 32), m_row->localCell, this, false, m_isLastRow);
    if (m_row->familySearchCell)
        m_familySearchCellView = new FamilySearchPersonCompareViewSectionRowCellView(
            QRect(0, 0, 300, 32), m_row->familySearchCell, this, true, m_isLastRow);
    if (!m_row->centerButtonImage.isNull()) {
        m_centerButton = new QPushButton(this);
        m_centerButton->setObjectName(QStringLiteral("centerButton"));
        m_centerButton->setFlat(true);
        m_centerButton->setIcon(QIcon(QPixmap::fromImage(m_row->centerButtonImage)));
        m_centerButton->resize(40, 40);
        // Held weakly, as in the cells: locking keeps the row alive during the call, even if the
        // call replaces the rows.
        std::weak_ptr<FamilySearchPersonCompareControllerSectionRow> row = m_row;
        QPushButton *button = m_centerButton;
        connect(m_centerButton, &QPushButton::clicked, this, [row, button] {
            if (auto held = row.lock())
                held->centerButtonHasBeenClickedWithSender(button);
        });
    }
    // Children added to a parent that is already visible stay hidden until they are shown
    // explicitly.
    for (QWidget *child : {static_cast<QWidget *>(m_localCellView),
             static_cast<QWidget *>(m_familySearchCellView), static_cast<QWidget *>(m_centerButton)}) {
        if (child)
            child->show();
    }
}

void FamilySearchPersonCompareViewSectionRowView::layoutViews()
{
    const int w = width();
    const int h = height();
    // Splits the row into two halves around a centre column of 40. At a width of 768 the local
    // cell takes 0 to 364, the button column 364 to 404 and the FamilySearch cell 404 to 768. Each
    // indent level moves a cell's left edge by 16 and takes the same from its width, so its right
    // edge stays: with one level the FamilySearch cell starts at 420 and is 348 wide.
    const int half = w / 2 - 20;
    if (m_localCellView)
        m_localCellView->setGeometry(16 * m_row->localCellIndent, 0, half - 16 * m_row->localCellIndent, h);
    if (m_familySearchCellView)
        m_familySearchCellView->setGeometry(
            half + 16 * m_row->familySearchCellIndent + 40, 0, half - 16 * m_row->familySearchCellIndent, h);
    if (m_centerButton)
        m_centerButton->setGeometry(QRect(half, 0, 40, h).adjusted(2, 2, -2, -2));
}

FamilySearchPersonCompareViewSectionView::FamilySearchPersonCompareViewSectionView(const QRect &frame,
    std::shared_ptr<FamilySearchPersonCompareControllerSection> section,
    FamilySearchPersonCompareView *controllerView, QWidget *parent)
    : QWidget(parent)
    , m_section(std::move(section))
    , m_controllerView(controllerView)
{
    // The header is made once and stays; the rows come and go with rebuild(). The identifier in
    // the name is also what getOrCreateSectionViewForSection() compares.
    setObjectName(QStringLiteral("section_") + m_section->identifier);
    setGeometry(frame);
    m_headerView = new FamilySearchPersonCompareViewSectionHeaderView(m_section, this);
}

int FamilySearchPersonCompareViewSectionView::requiredHeightForWidth(int) const
{
    // The width plays no part, because all rows have the same height: five rows need 24 + 5 * 32 =
    // 184. layoutViews() uses the same 24 and 32, and a change in only one place would make
    // sections overlap or drift apart.
    return 24 + 32 * int(m_section->rows.size());
}

void FamilySearchPersonCompareViewSectionView::rebuild()
{
    // The list is emptied before the old rows are discarded, so it never mixes rows that are going
    // with the new ones.
    for (QPointer<FamilySearchPersonCompareViewSectionRowView> row : std::exchange(m_rowViews, {}))
        discard(row);
    const qsizetype count = m_section->rows.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Only the last row is marked as such, and its cells then leave out the separator line.
        auto *row = new FamilySearchPersonCompareViewSectionRowView(
            QRect(0, 0, 500, 32), m_section->rows.at(i), this, i == count - 1);
        m_rowViews.append(row);
        row->rebuild();
        row->show();
    }
}

void FamilySearchPersonCompareViewSectionView::layoutViews()
{
    const int w = width();
    m_headerView->setGeometry(0, 0, w, 24);
    int y = 24;
    for (const QPointer<FamilySearchPersonCompareViewSectionRowView> &row : std::as_const(m_rowViews)) {
        // The rows are inset by 16 on both sides, so a section 800 wide gives its rows the 768
        // they split between the two cells.
        row->setGeometry(16, y, w - 32, 32);
        row->layoutViews();
        y += 32;
    }
}

// MARK: Overlays

BaseFamilySearchPersonCompareViewStateOverlayView::BaseFamilySearchPersonCompareViewStateOverlayView(
    const QRect &frame, FamilySearchPersonCompareView *compareView)
    : QWidget(compareView)
    , m_compareView(compareView)
{
    // Subclass versions of layoutViews() are not reachable from a base constructor, so each final
    // overlay class calls it at the end of its own constructor.
    setGeometry(frame);
}

void BaseFamilySearchPersonCompareViewStateOverlayView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A translucent black keeps the side's rows faintly visible underneath.
    painter.fillRect(rect(), QColor(0, 0, 0, 140));
}

void BaseFamilySearchPersonCompareViewStateOverlayView::resizeEvent(QResizeEvent *)
{
    layoutViews();
}

FamilySearchPersonCompareViewProcessingStateOverlayView::
    FamilySearchPersonCompareViewProcessingStateOverlayView(
        const QRect &frame, FamilySearchPersonCompareView *compareView)
    : BaseFamilySearchPersonCompareViewStateOverlayView(frame, compareView)
{
    setObjectName(QStringLiteral("FamilySearchPersonCompareViewProcessingStateOverlayView"));
    m_progressIndicator = new ProgressSpinner(this);
    m_progressIndicator->resize(32, 32);
    m_progressIndicator->startAnimation();
    layoutViews();
}

void FamilySearchPersonCompareViewProcessingStateOverlayView::layoutViews()
{
    // Half the spinner's size of 32 is taken off, which centres it.
    if (m_progressIndicator)
        m_progressIndicator->move(width() / 2 - 16, height() / 2 - 16);
}

FamilySearchPersonCompareViewCreateStateOverlayView::FamilySearchPersonCompareViewCreateStateOverlayView(
    const QRect &frame, FamilySearchPersonCompareView *compareView, const QString &message,
    const QString &addTitle)
    : BaseFamilySearchPersonCompareViewStateOverlayView(frame, compareView)
{
    m_messageTextField = new QLabel(message, this);
    m_messageTextField->setObjectName(QStringLiteral("messageTextField"));
    m_messageTextField->setAlignment(Qt::AlignCenter);
    m_messageTextField->setWordWrap(true);
    m_messageTextField->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_addButton = new QPushButton(addTitle, this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setAutoDefault(false);
    m_addButton->resize(m_addButton->sizeHint());
    // add() is supplied by the subclasses, which decide on which side a person is created. The
    // layout is left to them too, as a subclass may have further buttons to place.
    connect(m_addButton, &QPushButton::clicked, this, [this] { add(); });
}

void FamilySearchPersonCompareViewCreateStateOverlayView::layoutViews()
{
    const int w = width();
    const int h = height();
    // Top-down: the message's centre sits at the middle, the add button 56 below the middle.
    m_messageTextField->setGeometry(12, h / 2 - 32, w - 24, 64);
    const QSize add = m_addButton->size();
    m_addButton->move(qRound(w / 2.0 - add.width() / 2.0), qRound(h / 2.0 + 56 - add.height()));
}

FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView::
    FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView(
        const QRect &frame, FamilySearchPersonCompareView *compareView)
    : FamilySearchPersonCompareViewCreateStateOverlayView(frame, compareView,
        text("_FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView_AddAsLocalPersonMessage"),
        text("_FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView_AddAsLocalPersonButton"))
{
    setObjectName(QStringLiteral("FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView"));
    m_compareToLocalPersonButton = new QPushButton(
        text("_FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView_CompareToLocalButton"), this);
    m_compareToLocalPersonButton->setObjectName(QStringLiteral("compareToLocalPersonButton"));
    m_compareToLocalPersonButton->setAutoDefault(false);
    QFont small = m_compareToLocalPersonButton->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_compareToLocalPersonButton->setFont(small);
    // Sized after the smaller font is set, since the size hint depends on the font.
    m_compareToLocalPersonButton->resize(m_compareToLocalPersonButton->sizeHint());
    connect(m_compareToLocalPersonButton, &QPushButton::clicked, this, [this] { selectPersonToCompare(); });
    layoutViews();
}

void FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView::layoutViews()
{
    FamilySearchPersonCompareViewCreateStateOverlayView::layoutViews();
    if (!m_compareToLocalPersonButton)
        return;
    const QSize size = m_compareToLocalPersonButton->size();
    // QRect::bottom() is one less than top plus height, hence the + 1 before the gap of 12. With
    // the add button from 282 to 306, bottom() gives 305 and this button starts at 318.
    m_compareToLocalPersonButton->move(
        qRound(width() / 2.0 - size.width() / 2.0), m_addButton->geometry().bottom() + 1 + 12);
}

void FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView::add()
{
    // The overlay does not remove itself. That happens in rebuild(), when the controller reports
    // an update and the local side has left its present state.
    if (FamilySearchPersonCompareController *controller = m_compareView->controller())
        controller->createLocalPersonFromFamilySearchPerson();
}

void FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView::selectPersonToCompare()
{
    // The persons to choose from come from the coordinator's context. If the controller, the
    // coordinator or the context is missing, the click has no effect.
    FamilySearchPersonCompareController *controller = m_compareView->controller();
    ManagedObjectContext *context =
        controller && controller->coordinator() ? controller->coordinator()->managedObjectContext() : nullptr;
    if (!context)
        return;
    // A floating box that is still open goes first, so the selection does not stack on top of it.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new PersonSelectionWidget(context);
    widget->setObjectName(QStringLiteral("comparePersonSelectionWidget"));
    QPointer<FamilySearchPersonCompareController> held = controller;
    // The cast is valid because this action is set only on the PersonSelectionWidget made above.
    // Committing without a person, or after the controller is gone, changes nothing.
    widget->setCommitTargetAndAction(this, [held](BaseFloatingWidget *committed) {
        Person *person = static_cast<PersonSelectionWidget *>(committed)->selectedPerson();
        if (person && held)
            held->setLocalPersonFromRejectableMatch(person);
    });
    widget->showAttachedToView(m_compareToLocalPersonButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView::
    FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView(
        const QRect &frame, FamilySearchPersonCompareView *compareView)
    : FamilySearchPersonCompareViewCreateStateOverlayView(frame, compareView,
        text("_FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView_"
             "AddAsFamilySearchPersonMessage"),
        text("_FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView_"
             "AddAsFamilySearchPersonButton"))
{
    setObjectName(QStringLiteral("FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView"));
    layoutViews();
}

void FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView::add()
{
    if (FamilySearchPersonCompareController *controller = m_compareView->controller())
        controller->createFamilySearchPersonFromLocalPerson();
}

// MARK: The compare view

FamilySearchPersonCompareView::FamilySearchPersonCompareView(
    QWidget *container, FamilySearchPersonCompareController *controller)
    : QWidget(container)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("FamilySearchPersonCompareView"));
    // Without a container the view starts at 800 by 500 and not at a size of nothing.
    resize(container ? container->size() : QSize(800, 500));
    // The order of creation is the stacking order: the background comes first and so lies beneath
    // the scroll area.
    m_backgroundView = new FamilySearchCompareViewBackgroundView(this);
    m_backgroundView->setObjectName(QStringLiteral("backgroundView"));
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutViews() sets the size of the content itself, so the scroll area must not stretch it.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Made without a parent, as setWidget() below takes ownership of it.
    m_scrollViewContentView = new QWidget;
    m_scrollViewContentView->setObjectName(QStringLiteral("scrollViewContentView"));
    m_scrollViewContentView->setAutoFillBackground(false);
    m_scrollView->setWidget(m_scrollViewContentView);
    // The column tints behind show through the scroll area.
    m_scrollView->viewport()->setAutoFillBackground(false);
    // Repeated on purpose: QScrollArea::setWidget() turns automatic filling on for the widget it
    // is given, which would cover the tints.
    m_scrollViewContentView->setAutoFillBackground(false);
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { scrollViewDidChange(); });
    m_headerView = new FamilySearchPersonCompareViewHeaderView(this);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    // Both delegate roles are taken before the first rebuild(), so requests and updates from the
    // controller have a receiver from then on.
    if (m_controller) {
        m_controller->setDelegate(this);
        m_controller->setMergeGUIDelegate(this);
    }
    rebuild();
}

FamilySearchPersonCompareView::~FamilySearchPersonCompareView()
{
    // The controller may live longer than the view, and it would otherwise go on calling a
    // destroyed delegate.
    if (m_controller) {
        m_controller->setDelegate(nullptr);
        m_controller->setMergeGUIDelegate(nullptr);
    }
    // An open alert goes with the view, because its answer is meant for it.
    if (m_currentAlertBoxWidget)
        m_currentAlertBoxWidget->close();
}

QWidget *FamilySearchPersonCompareView::windowForSheets() const
{
    return window();
}

FamilySearchPersonCompareViewSectionView *FamilySearchPersonCompareView::getOrCreateSectionViewForSection(
    const std::shared_ptr<FamilySearchPersonCompareControllerSection> &section)
{
    // Reusing the view by identifier keeps a section's widget across updates. The view found goes
    // on reading the section object it was made with, so changed rows have to be in that same
    // object.
    for (const QPointer<FamilySearchPersonCompareViewSectionView> &view : std::as_const(m_sectionViews)) {
        if (view && view->section()->identifier == section->identifier)
            return view;
    }
    auto *view = new FamilySearchPersonCompareViewSectionView(
        QRect(0, 0, 500, 500), section, this, m_scrollViewContentView);
    view->show();
    m_sectionViews.append(view);
    return view;
}

template<class Overlay>
void FamilySearchPersonCompareView::placeOverlay(
    QPointer<BaseFamilySearchPersonCompareViewStateOverlayView> &slot, int state)
{
    // An overlay of the wanted kind stays as it is, so repeated updates neither restart the
    // spinner nor fade the overlay in again.
    if (qobject_cast<Overlay *>(slot.data()))
        return;
    discard(slot);
    // The size is provisional; rebuild() ends in layoutViews(), which fits the overlay to its
    // side.
    auto *overlay = new Overlay(QRect(0, 0, 200, 200), this);
    slot = overlay;
    overlay->raise();
    overlay->show();
    Q_UNUSED(state);
    // The fade from 0 to 1 in 250 milliseconds runs only if there is something to see. In a view
    // that is not yet visible the overlay appears at once.
    if (isVisible() && GUIAnimations::animateGUIElements()) {
        auto *effect = new QGraphicsOpacityEffect(overlay);
        effect->setOpacity(0);
        overlay->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", overlay);
        fade->setDuration(250);
        fade->setEndValue(1.0);
        // Taking the effect away at the end deletes it and lets the overlay be drawn directly
        // again. With the overlay as context, the connection ends if the overlay is destroyed
        // during the fade.
        connect(
            fade, &QPropertyAnimation::finished, overlay, [overlay] { overlay->setGraphicsEffect(nullptr); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void FamilySearchPersonCompareView::rebuild()
{
    if (!m_controller)
        return;
    // The sections come first, so that rows changed by the controller are in place before the
    // overlays and the layout are decided.
    for (const std::shared_ptr<FamilySearchPersonCompareControllerSection> &section :
        m_controller->sections())
        getOrCreateSectionViewForSection(section)->rebuild();

    using Controller = FamilySearchPersonCompareController;
    // Each side picks its overlay by itself: a spinner for Processing, an offer to create a person
    // for NoPerson, none for a side with a person. That last case is tested as a numeric range
    // from Unlinked to LinkedTogether, so the order of the enumerators matters, and a state
    // inserted between them would count as having a person.
    const int local = m_controller->localSideState();
    const int remote = m_controller->familySearchSideState();
    // A state the view does not know leaves the side's overlay as it is.
    if (local == Controller::Processing)
        placeOverlay<FamilySearchPersonCompareViewProcessingStateOverlayView>(m_localOverlayView, local);
    else if (local == Controller::NoPerson)
        placeOverlay<FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView>(
            m_localOverlayView, local);
    else if (local >= Controller::Unlinked && local <= Controller::LinkedTogether)
        discard(m_localOverlayView);
    if (remote == Controller::Processing)
        placeOverlay<FamilySearchPersonCompareViewProcessingStateOverlayView>(
            m_familySearchOverlayView, remote);
    else if (remote == Controller::NoPerson)
        placeOverlay<FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView>(
            m_familySearchOverlayView, remote);
    else if (remote >= Controller::Unlinked && remote <= Controller::LinkedTogether)
        discard(m_familySearchOverlayView);

    // The actions below are stored and run at a later click, so they hold the controller weakly.
    QPointer<Controller> controller = m_controller;
    // Only two pairs of states bring up the bar: both sides Unlinked offers pinning, both
    // LinkedToAnother offers merging. Any other pair, such as Unlinked beside Processing, passes
    // an empty message and so removes the bar. An empty second label leaves out the Reject button.
    if (local == Controller::Unlinked && remote == Controller::Unlinked) {
        showMessageBelowScrollView(
            text("_FamilySearchPersonCompareView_InformationPresentButNotPinnedMessage"),
            text("_FamilySearchPersonCompareView_PinButton"),
            [controller] {
                if (controller)
                    controller->pinLocalPersonToFamilySearchPerson();
            },
            m_controller->localPersonIsFromRejectableMatch()
                ? text("_FamilySearchPersonCompareView_RejectButton")
                : QString(),
            [this] { doNotAssignLocalPersonToFamilySearch(); });
    } else if (local == Controller::LinkedToAnother && remote == Controller::LinkedToAnother) {
        // A possible duplicate may be no duplicate at all: Reject tells the service so.
        showMessageBelowScrollView(
            text("_FamilySearchPersonCompareView_ShouldMergeMessage"),
            text("_FamilySearchPersonCompareView_MergeButton"),
            [controller] {
                if (controller)
                    controller->mergeLocalPersonToFamilySearchPerson();
            },
            m_controller->localPersonIsFromRejectableMatch()
                ? text("_FamilySearchPersonCompareView_RejectButton")
                : QString(),
            [this] { doNotAssignLocalPersonToFamilySearch(); });
    } else {
        showMessageBelowScrollView(QString(), QString(), {});
    }
    layoutViews();
}

void FamilySearchPersonCompareView::showMessageBelowScrollView(const QString &message,
    const QString &buttonLabel, std::function<void()> buttonAction, const QString &secondButtonLabel,
    std::function<void()> secondButtonAction)
{
    if (message.isEmpty()) {
        // The label and the buttons are children of the bar and go with it, so it is enough to
        // clear their pointers. Clearing the actions also releases what they captured.
        discard(m_messageBackgroundView);
        m_messageTextField = nullptr;
        m_button = nullptr;
        m_secondButton = nullptr;
        m_buttonAction = {};
        m_secondButtonAction = {};
        layoutViews();
        return;
    }
    if (!m_messageBackgroundView) {
        m_messageBackgroundView = new FamilySearchCompareViewMessageBackgroundView(this);
        m_messageBackgroundView->setObjectName(QStringLiteral("messageBackgroundView"));
        m_messageBackgroundView->setGeometry(0, 0, 100, 100);
        m_messageBackgroundView->show();
    }
    if (!m_messageTextField) {
        m_messageTextField = new QLabel(m_messageBackgroundView);
        m_messageTextField->setObjectName(QStringLiteral("messageBelowScrollViewTextField"));
        m_messageTextField->setWordWrap(true);
        m_messageTextField->setFont(systemFont(12, true));
        m_messageTextField->show();
    }
    // The button is made and connected once. It looks up m_buttonAction at the click, so a new
    // message only has to replace the action.
    if (!m_button) {
        m_button = new QPushButton(m_messageBackgroundView);
        m_button->setObjectName(QStringLiteral("buttonBelowScrollView"));
        m_button->setAutoDefault(false);
        connect(m_button, &QPushButton::clicked, this, [this] {
            // Runs a copy of the action: the call can lead to rebuild(), which overwrites
            // m_buttonAction, and a std::function must not be destroyed while it is running.
            if (auto action = m_buttonAction)
                action();
        });
        m_button->show();
    }
    // A second button that exists already is used again if there is a label for it, and goes if
    // the label is empty.
    if (!secondButtonLabel.isEmpty() && !m_secondButton) {
        m_secondButton = new QPushButton(m_messageBackgroundView);
        m_secondButton->setObjectName(QStringLiteral("secondButtonBelowScrollView"));
        m_secondButton->setAutoDefault(false);
        connect(m_secondButton, &QPushButton::clicked, this, [this] {
            if (auto action = m_secondButtonAction)
                action();
        });
        m_secondButton->show();
    } else if (secondButtonLabel.isEmpty()) {
        discard(m_secondButton);
    }
    // Label and action are replaced together, so the button never shows one choice and carries out
    // another.
    m_button->setText(buttonLabel);
    m_buttonAction = std::move(buttonAction);
    if (m_secondButton) {
        m_secondButton->setText(secondButtonLabel);
        m_secondButtonAction = std::move(secondButtonAction);
    } else {
        m_secondButtonAction = {};
    }
    m_messageTextField->setText(message);
    layoutViews();
}

void FamilySearchPersonCompareView::layoutViews()
{
    // Placing the views can change the scroller and so call back into this class. The flag stops a
    // nested layout and tells scrollViewDidChange() to disregard such movements.
    if (m_layingOut)
        return;
    m_layingOut = true;
    const int w = width();
    const int h = height();
    // The height of the message bar, 0 without one. The header, the scroll area and the overlays
    // all start below it.
    int m = 0;
    if (m_messageBackgroundView) {
        m_button->resize(m_button->sizeHint());
        if (m_secondButton)
            m_secondButton->resize(m_secondButton->sizeHint());
        // Takes the margins and the buttons from the width. At 800, with buttons 80 and 70 wide,
        // the text gets 800 - 24 - 92 - 82 = 602 and runs from 12 to 614; the second button then
        // starts at 626 and the first at 708.
        int textWidth = w - 24 - (m_button->width() + 12);
        if (m_secondButton)
            textWidth -= m_secondButton->width() + 12;
        // In a very narrow view the buttons alone can use up the width, and the label still needs
        // a positive one to be measured.
        textWidth = std::max(textWidth, 1);
        // heightForWidth() gives -1 where a height cannot be derived from the width, and the size
        // hint then steps in. The cap of 200 keeps a long message from pushing the rows off the
        // view.
        const int textHeight = std::min(200,
            m_messageTextField->heightForWidth(textWidth) > 0 ? m_messageTextField->heightForWidth(textWidth)
                                                              : m_messageTextField->sizeHint().height());
        // 16 above and 16 below the text: 30 of text makes a bar of 62, with the text at 16.
        m = 32 + textHeight;
        m_messageBackgroundView->setGeometry(0, 0, w, m);
        // 16 above the bar's bottom edge, as the bar grows with the text.
        m_messageTextField->setGeometry(12, m - 16 - textHeight, textWidth, textHeight);
        m_button->move(w - m_button->width() - 12, m / 2 - m_button->height() / 2);
        if (m_secondButton)
            m_secondButton->move(w - m_button->width() - 12 - m_secondButton->width() - 12,
                m / 2 - m_secondButton->height() / 2);
        m_messageBackgroundView->raise();
    }
    m_headerView->setGeometry(0, m, w, headerHeight);
    // If the bar and the header need more than the view has, the scroll area gets a height of 0
    // and not a negative one.
    const QRect scrollFrame(0, m + headerHeight, w, std::max(0, h - m - headerHeight));
    m_scrollView->setGeometry(scrollFrame);
    m_backgroundView->setGeometry(scrollFrame);

    // The rows stay clear of a vertical scroller.
    const QScrollBar *scroller = m_scrollView->verticalScrollBar();
    const int sectionWidth = w - (scroller->isVisible() ? scroller->width() : 0);
    // Starting at -1 puts the first section's top line just outside the scroll area, where it
    // would otherwise double the line under the header.
    int y = -1;
    for (const QPointer<FamilySearchPersonCompareViewSectionView> &section : std::as_const(m_sectionViews)) {
        const int sectionHeight = section->requiredHeightForWidth(sectionWidth - 32);
        section->setGeometry(0, y, sectionWidth, sectionHeight);
        section->layoutViews();
        // A gap of 16 follows each section: with a first section of 184 the second starts at -1 +
        // 184 + 16 = 199.
        y += sectionHeight + 16;
    }
    // At least as high as the visible area, so the content fills it even with few sections or
    // none.
    m_scrollViewContentView->resize(sectionWidth, std::max(y, scrollFrame.height()));

    // The overlays begin at the bar's lower edge and so cover their side's header too, while the
    // bar and its buttons stay usable. Raising them each time keeps them above the scroll area.
    if (m_localOverlayView) {
        m_localOverlayView->setGeometry(0, m, w / 2 - 16, h - m);
        m_localOverlayView->raise();
    }
    if (m_familySearchOverlayView) {
        m_familySearchOverlayView->setGeometry(w / 2 + 16, m, w / 2 - 16, h - m);
        m_familySearchOverlayView->raise();
    }
    using Controller = FamilySearchPersonCompareController;
    // While a side is processing, the rows may be fewer and the scroller may have been pushed
    // back. The user's last position is therefore restored only when both sides have settled.
    if (m_controller && m_controller->localSideState() != Controller::Processing
        && m_controller->familySearchSideState() != Controller::Processing)
        m_scrollView->verticalScrollBar()->setValue(m_lastCompletelyUpdatedScrollPosition);
    // Cleared only after the scroller has been set, so that restoring a position is not recorded
    // as a new one.
    m_layingOut = false;
}

void FamilySearchPersonCompareView::resizeEvent(QResizeEvent *)
{
    layoutViews();
}

void FamilySearchPersonCompareView::scrollViewDidChange()
{
    using Controller = FamilySearchPersonCompareController;
    // Only movements outside a layout and with both sides settled are remembered. Otherwise a list
    // that is short for a moment would overwrite the position to which the user is to return.
    if (m_layingOut || !m_controller || m_controller->localSideState() == Controller::Processing
        || m_controller->familySearchSideState() == Controller::Processing)
        return;
    m_lastCompletelyUpdatedScrollPosition = m_scrollView->verticalScrollBar()->value();
}

void FamilySearchPersonCompareView::doNotAssignLocalPersonToFamilySearch()
{
    if (m_controller)
        m_controller->rejectMatch();
}

// MARK: The controller's requests

void FamilySearchPersonCompareView::familySearchPersonCompareControllerDidUpdate(
    FamilySearchPersonCompareController *)
{
    rebuild();
}

void FamilySearchPersonCompareView::familySearchPersonCompareControllerRequestsEditForObject(
    FamilySearchPersonCompareController *controller, ManagedObject *object)
{
    // Sent as a notification, so this view needs no pointer to the main window. The controller is
    // stored as a QObject pointer, and a receiver has to read it as that type.
    QVariantMap request;
    request.insert(QLatin1String(MainWindowKeys::ShowEditForObjectObjectKey), kvcVariant(object));
    request.insert(QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject *>(controller)));
    NotificationCenter::defaultCenter()->post(
        QLatin1String(MainWindowKeys::ShowEditForObjectNotificationName), request);
}

void FamilySearchPersonCompareView::familySearchPersonCompareControllerWantsToClose(
    FamilySearchPersonCompareController *)
{
    // The view does not close itself. It reports to whoever set m_failedTarget, and with no target
    // the request has no effect.
    if (m_failedTarget)
        m_failedTarget(this);
}

void FamilySearchPersonCompareView::familySearchPersonCompareControllerWantsAlert(
    FamilySearchPersonCompareController *, const QString &title, const QStringList &optionTitles,
    const QList<QImage> &optionIcons, const QVariantList &optionUserDatas, QObject *originalSender,
    FamilySearchAlertCallback *callback, const QVariant &userData)
{
    // Only one alert is open at a time; a new request closes the one before it.
    if (m_currentAlertBoxWidget)
        m_currentAlertBoxWidget->close();
    auto *alert = new AlertBoxWidget(450);
    alert->setObjectName(QStringLiteral("compareOptionAlert"));
    alert->setAlertTextHeadline(title);
    m_currentAlertBoxWidget = alert;
    if (!optionTitles.isEmpty()) {
        alert->setShowsOptionsWidget(true);
        // The index serves as the tag and comes back as the clicked option. Titles decide the
        // count, and value() fills up shorter lists: with three titles and one icon, options 1 and
        // 2 get a null image.
        for (int i = 0; i < optionTitles.size(); ++i)
            alert->optionsTableView()->addOptionWithTitle(
                optionTitles.at(i), optionIcons.value(i), i, optionUserDatas.value(i));
    }
    // The callback objects live as long as the controller does.
    QPointer<FamilySearchPersonCompareController> controller = m_controller;
    // The cast holds because the action is set on this AlertBoxWidget only. callback is a plain
    // pointer, so it is used only while the controller still exists.
    alert->setCommitTargetAndAction(this, [callback, userData, controller](BaseFloatingWidget *committed) {
        auto *answered = static_cast<AlertBoxWidget *>(committed);
        if (callback && controller)
            callback->alertDidSelectOptionAtIndex(answered->lastClickedTagInOptionTableView(),
                answered->lastClickedUserInfoInOptionsTableView(), userData);
    });
    // An alert from no view opens at the compare view, so that every request gets its answer.
    QWidget *sender = qobject_cast<QWidget *>(originalSender);
    alert->showAttachedToView(sender ? sender : this, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void FamilySearchPersonCompareView::familySearchPersonCompareControllerWantsUserReason(
    FamilySearchPersonCompareController *controller, const QString &title, const QVariant &userData,
    FamilySearchUserReasonCallback *callback, const QString &personFamilySearchID,
    const QStringList &changeObjectTypes, const QStringList &changeObjectIDs)
{
    // The sheet gets the forwarder and not the controller's callback, as it may still be open when
    // the controller is gone. The forwarder has no owner and deletes itself with the answer.
    auto *forwarder = new ReasonForwarder(controller, callback);
    auto *sheet = new FamilySearchActionReasonSheet(title, userData, personFamilySearchID, changeObjectTypes,
        changeObjectIDs, controller ? controller->coordinator() : nullptr, forwarder);
    sheet->openAsSheetModalForWindow(windowForSheets());
    // The creator gives up its hold only after opening the sheet, so that it cannot go before it
    // is shown.
    sheet->release();
}

bool FamilySearchPersonCompareView::familySearchPersonCompareControllerCanDisplaySourceReferences(
    FamilySearchPersonCompareController *)
{
    // Asks whether a sheet is registered under this name for just these argument types. They have
    // to match, in type and order, what the method below passes on: coordinator, int, QString,
    // int, Person.
    return ClassRegistry::canCreate<QObject, FamilySearchCoordinator *, int, QString, int, Person *>(
        QLatin1String(FamilySearchViewNames::ManageSourceReferencesViewSheetClassName));
}

void FamilySearchPersonCompareView::familySearchPersonCompareControllerWantsToDisplaySourceReferences(
    FamilySearchPersonCompareController *controller, int tagTypesToGrayOut,
    const QString &personFamilySearchID, Person *localPerson)
{
    // The literal 0 fills the first int of the registered arguments and tagTypesToGrayOut the
    // second; both are of the same type, so the compiler would not notice them being swapped.
    FamilySearchViews::openSheetNamed(FamilySearchViewNames::ManageSourceReferencesViewSheetClassName,
        windowForSheets(), controller ? controller->coordinator() : nullptr, 0, personFamilySearchID,
        tagTypesToGrayOut, localPerson);
}

void FamilySearchPersonCompareView::familySearchPersonCompareControllerWantsUserToSelectPlace(
    FamilySearchPersonCompareController *, const QList<PlaceFamilySearchEntry> &places,
    const QString &question, const QVariant &userData, FamilySearchPlaceCallback *callback)
{
    // Without the place sheet the place goes as it is: the request is answered with none.
    using Choice = std::function<void(const PlaceFamilySearchEntry *)>;
    // The closure copies userData, as the answer can come long after this method has returned.
    // Giving it the std::function type, and not the lambda's own unnamed one, makes it an argument
    // type that the sheet's side can name too.
    Choice answer = [callback, userData](const PlaceFamilySearchEntry *place) {
        if (callback)
            callback->placeHasBeenSelected(place, userData);
    };
    if (!FamilySearchViews::openSheetNamed(FamilySearchViewNames::SelectPlaceEntrySheetClassName,
            windowForSheets(), places, question, answer))
        answer(nullptr);
}

void FamilySearchPersonCompareView::presentMergeGUIForMergeController(
    FamilySearchPersonMergeController *controller,
    const QList<FamilySearchPersonMergeControllerConflict> &conflicts,
    const PersonFamilySearchEntry &survivor, const PersonFamilySearchEntry &duplicate)
{
    // Opened and then released in the same order as the reason sheet. Conflicts and both persons
    // are passed on as they come, and the sheet talks to the merge controller itself.
    auto *sheet = new FamilySearchPersonMergeViewSheet(controller, conflicts, survivor, duplicate);
    sheet->openAsSheetModalForWindow(windowForSheets());
    sheet->release();
}
