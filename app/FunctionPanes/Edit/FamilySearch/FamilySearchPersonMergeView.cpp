/*
 * Lets the user settle, conflict by conflict, which of two persons' values a merge keeps, and
 * hands the outcome to the merge controller. The merge view holds the list of conflicts and a row
 * holds only an index into it, so a toggle changes the very entry that continueMerge passes on.
 * Cells ask the controller for their texts, colours and icon each time they paint. The sheet puts
 * Merge and Cancel around the view; it and the view each keep an m_answered flag, so that closing
 * after a click does not send a second answer.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonMergeView.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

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

using H = BRDrawing_StringDrawingHelper;

} // namespace

// MARK: Cells and rows

FamilySearchPersonMergeViewRowCellView::FamilySearchPersonMergeViewRowCellView(
    const FamilySearchMergeResourceEntry &conclusion, FamilySearchPersonMergeViewRowView *rowView)
    : QWidget(rowView)
    , m_conclusion(conclusion)
    , m_rowView(rowView)
{
}

void FamilySearchPersonMergeViewRowCellView::paintEvent(QPaintEvent *)
{
    // The merge view's pointer to the controller turns null when the controller is deleted; the
    // cell then stays blank.
    FamilySearchPersonMergeController *controller = m_rowView->mergeView()->mergeController();
    if (!controller)
        return;
    QPainter painter(this);
    const QRectF r = QRectF(rect()).adjusted(2, 0, -2, 0);
    const QString title = controller->displayTitleForResourceEntry(m_conclusion);
    const QString subtitle = controller->displaySubtitleForResourceEntry(m_conclusion);
    const QImage icon = controller->displayIconForResourceEntry(m_conclusion);
    // In a row 48 high the title alone takes y 16 to 32, centred. With a subtitle it moves up by 7
    // to 9 to 25 and the subtitle takes 25 to 39, so the pair is centred on 24 as well.
    QRectF titleRect(r.x(), r.y() + r.height() / 2 - 8, r.width(), 16);
    if (!subtitle.isEmpty())
        titleRect.translate(0, -7);
    // The icon is fitted into a 16 by 16 square at the title's left. The title then starts 20
    // further right, which leaves a gap of 4, and the subtitle follows because it uses the same x.
    if (!icon.isNull()) {
        painter.drawImage(
            BRDrawing_GeometryHelper::fittedRectInBounds(QRectF(titleRect.topLeft(), QSizeF(16, 16)),
                BRDrawing_ImagesHelper::sizeOfPlattformImage(icon)),
            icon);
        titleRect.adjust(20, 0, 0, 0);
    }
    if (!title.isEmpty())
        H::drawString(&painter, title, titleRect, systemFont(12),
            controller->displayTitlePlatformColorForResourceEntry(m_conclusion), H::AlignmentLeft,
            H::LineBreakByTruncatingMiddle);
    if (!subtitle.isEmpty())
        H::drawString(&painter, subtitle, QRectF(titleRect.x(), titleRect.y() + 16, titleRect.width(), 14),
            systemFont(10), controller->displaySubtitlePlatformColorForResourceEntry(m_conclusion),
            H::AlignmentLeft, H::LineBreakByTruncatingMiddle);
}

FamilySearchPersonMergeViewRowView::FamilySearchPersonMergeViewRowView(
    FamilySearchPersonMergeView *mergeView, int conflictIndex, QWidget *parent)
    : QWidget(parent)
    , m_mergeView(mergeView)
    , m_conflictIndex(conflictIndex)
{
    setObjectName(QStringLiteral("FamilySearchPersonMergeViewRowView"));
    // conflict() reads through m_mergeView and m_conflictIndex, so both have to be set before the
    // cells are made. A cell copies its entry; toggling changes only the button, not what the
    // cells draw.
    m_survivorCell =
        new FamilySearchPersonMergeViewRowCellView(conflict().survivorFamilySearchResourceEntry, this);
    m_survivorCell->setObjectName(QStringLiteral("survivorCell"));
    m_duplicateCell =
        new FamilySearchPersonMergeViewRowCellView(conflict().duplicateFamilySearchResourceEntry, this);
    m_duplicateCell->setObjectName(QStringLiteral("duplicateCell"));
    m_conflictResolutionButton = new QPushButton(this);
    m_conflictResolutionButton->setObjectName(QStringLiteral("conflictResolutionButton"));
    m_conflictResolutionButton->setFlat(true);
    // In a dialog a focused auto-default button takes the Return key over from the default button,
    // which here is Merge.
    m_conflictResolutionButton->setAutoDefault(false);
    m_conflictResolutionButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_conflictResolutionButton, &QPushButton::clicked, this, [this] { toggleConflictResolution(); });
    // Shows the choice the conflict came with, before any click.
    updateConflictResoltuionButton();
}

const FamilySearchPersonMergeControllerConflict &FamilySearchPersonMergeViewRowView::conflict() const
{
    // The index has to be valid in the merge view's list, as at() does not accept one out of
    // range. The reference points into that list and must not be kept across a change to it.
    return m_mergeView->conflicts().at(m_conflictIndex);
}

QString FamilySearchPersonMergeViewRowView::conflictResolutionImageName() const
{
    // The arrow points to the side whose value is kept: right for the duplicate, whose cell is on
    // the right, and left for the survivor.
    return conflict().keepDuplicateVersion ? QStringLiteral("FamilySearchOptionsMergeRightIcon")
                                           : QStringLiteral("FamilySearchOptionsMergeLeftIcon");
}

void FamilySearchPersonMergeViewRowView::updateConflictResoltuionButton()
{
    m_conflictResolutionButton->setIcon(
        QIcon(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(conflictResolutionImageName()))));
    m_conflictResolutionButton->setIconSize(QSize(24, 24));
    // Puts the choice on the button as a dynamic property as well, so it can be read without
    // comparing icons.
    m_conflictResolutionButton->setProperty("keepsDuplicate", conflict().keepDuplicateVersion);
}

void FamilySearchPersonMergeViewRowView::toggleConflictResolution()
{
    // This is a writable reference into the merge view's list, so the new choice is what
    // continueMerge will pass on. Writing detaches the implicitly shared QList, which leaves the
    // sheet's own list with the initial choices.
    FamilySearchPersonMergeControllerConflict &decided = m_mergeView->conflictAt(m_conflictIndex);
    decided.keepDuplicateVersion = !decided.keepDuplicateVersion;
    updateConflictResoltuionButton();
}

void FamilySearchPersonMergeViewRowView::layoutViews()
{
    const int w = width();
    const int h = height();
    // At a width of 688 the survivor's cell covers 0 to 328, the button 328 to 360 and the
    // duplicate's cell 360 to 688. An odd width leaves one pixel free at the right edge, since w /
    // 2 rounds down.
    m_survivorCell->setGeometry(0, 0, w / 2 - 16, h);
    m_duplicateCell->setGeometry(w / 2 + 16, 0, w / 2 - 16, h);
    m_conflictResolutionButton->setGeometry(w / 2 - 16, 0, 32, h);
}

void FamilySearchPersonMergeViewRowView::resizeEvent(QResizeEvent *)
{
    layoutViews();
}

void FamilySearchPersonMergeViewRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(0, 0, 0, 64), 1));
    // The half pixel centres the line in the last pixel row: at a height of 48 it runs at y 47.5.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// MARK: Header

FamilySearchPersonMergeViewHeaderView::FamilySearchPersonMergeViewHeaderView(
    FamilySearchPersonMergeView *mergeView, QWidget *parent)
    : QWidget(parent)
    , m_mergeView(mergeView)
{
    setObjectName(QStringLiteral("headerView"));
}

void FamilySearchPersonMergeViewHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // Splits the width as the rows do, with a gap of 32 in the middle, but over the header's full
    // width, while the rows are inset by 16 on each side.
    const qreal column = w / 2 - 16;
    const qreal right = w / 2 + 16;
    const QImage shadow =
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FamilySearchCompareViewHeaderShadow"));
    for (const qreal x : {qreal(0), right})
        painter.drawImage(QRectF(x, h - 23, column, 23), shadow);
    // Top-down: the column titles in the upper half, the persons' names below them.
    const auto draw = [&](const QString &string, qreal x, qreal y, const QFont &font) {
        H::drawBlackEmbossedString(&painter, string, QRectF(x, y, column, 20), font, H::AlignmentCenter,
            H::LineBreakByTruncatingMiddle);
    };
    // With the header 48 high the titles take y 4 to 24 and the names 24 to 44. The shadows, drawn
    // first, lie behind them from 25 to 48.
    draw(text("_Merge_TargetPerson"), 0, h - 24 - 20, systemFont(16, true));
    draw(text("_Merge_DuplicatePerson"), right, h - 24 - 20, systemFont(16, true));
    draw(m_mergeView->survivorPersonEntry().displayFullName(), 0, h - 4 - 20, systemFont(12, true));
    draw(m_mergeView->duplicatePersonEntry().displayFullName(), right, h - 4 - 20, systemFont(12, true));
}

// MARK: The merge view

FamilySearchPersonMergeView::FamilySearchPersonMergeView(FamilySearchPersonMergeController *mergeController,
    const QList<FamilySearchPersonMergeControllerConflict> &conflicts,
    const PersonFamilySearchEntry &survivor, const PersonFamilySearchEntry &duplicate, QWidget *parent)
    : QWidget(parent)
    , m_mergeController(mergeController)
    , m_conflicts(conflicts)
    , m_survivor(survivor)
    , m_duplicate(duplicate)
{
    setObjectName(QStringLiteral("FamilySearchPersonMergeView"));
    resize(200, 200);
    m_topMessageLabel = new QLabel(text("_Merge_PersonMergeHint"), this);
    m_topMessageLabel->setObjectName(QStringLiteral("topMessageLabel"));
    m_topMessageLabel->setAlignment(Qt::AlignCenter);
    m_topMessageLabel->setWordWrap(true);
    m_headerView = new FamilySearchPersonMergeViewHeaderView(this, this);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutViews sets the content's size itself, so the scroll area must not resize it.
    m_scrollView->setWidgetResizable(false);
    // Created without a parent because setWidget below makes the scroll area its owner.
    m_scrollViewContentView = new QWidget;
    m_scrollViewContentView->setObjectName(QStringLiteral("scrollViewContentView"));
    m_scrollView->setWidget(m_scrollViewContentView);
    rebuild();
}

void FamilySearchPersonMergeView::rebuild()
{
    // The list is emptied before the rows go, so nothing that runs during their deletion finds
    // them in it. The rows are deleted at once, so a row must not trigger a rebuild from its own
    // click handler.
    for (const QPointer<FamilySearchPersonMergeViewRowView> &row : std::exchange(m_rowViews, {}))
        delete row.data();
    m_rowViews.reserve(m_conflicts.size());
    for (int i = 0; i < m_conflicts.size(); ++i) {
        auto *row = new FamilySearchPersonMergeViewRowView(this, i, m_scrollViewContentView);
        // A child added to a parent that is already visible stays hidden until it is shown.
        row->show();
        m_rowViews.append(row);
    }
    layoutViews();
}

void FamilySearchPersonMergeView::layoutViews()
{
    const int w = width();
    const int h = height();
    m_topMessageLabel->setGeometry(16, 0, w - 32, 48);
    m_headerView->setGeometry(0, 48, w, 48);
    // The message and the header take 48 each, which puts the scroll area at 96. The lower bound
    // of 0 covers a view less high than that.
    m_scrollView->setGeometry(0, 96, w, std::max(0, h - 96));
    const QScrollBar *scroller = m_scrollView->verticalScrollBar();
    // A visible scroll bar takes its width from the rows: with a view 720 wide and a bar of 15, s
    // is 705 and a row is 673 wide at x 16. Without the bar a row is 688 wide.
    const int s = w - (scroller->isVisible() ? scroller->width() : 0);
    int y = 0;
    for (const QPointer<FamilySearchPersonMergeViewRowView> &row : std::as_const(m_rowViews)) {
        const int rowHeight = FamilySearchPersonMergeViewRowView::requiredHeightForWidth(s - 32);
        row->setGeometry(16, y, s - 32, rowHeight);
        y += rowHeight;
    }
    // Ten conflicts need 480. When the rows need less than the scroll area's height, the content
    // still fills it.
    m_scrollViewContentView->resize(s, std::max(y, m_scrollView->height()));
}

void FamilySearchPersonMergeView::resizeEvent(QResizeEvent *)
{
    layoutViews();
}

void FamilySearchPersonMergeView::continueMerge()
{
    if (m_answered)
        return;
    // Set before the controller is called, so a call that comes back here during the merge does
    // not answer again. The whole list is passed, including conflicts the user never toggled.
    m_answered = true;
    if (m_mergeController)
        m_mergeController->continueMergeWithConflicts(m_conflicts);
}

void FamilySearchPersonMergeView::cancelMerge()
{
    if (m_answered)
        return;
    // Shares the flag with continueMerge, so whichever comes first decides and the other does
    // nothing.
    m_answered = true;
    if (m_mergeController)
        m_mergeController->cancelMerge();
}

// MARK: The sheet

FamilySearchPersonMergeViewSheet::FamilySearchPersonMergeViewSheet(
    FamilySearchPersonMergeController *mergeController,
    const QList<FamilySearchPersonMergeControllerConflict> &conflicts,
    const PersonFamilySearchEntry &survivor, const PersonFamilySearchEntry &duplicate)
    : m_controller(mergeController)
    , m_conflicts(conflicts)
    , m_survivor(survivor)
    , m_duplicate(duplicate)
{
    setObjectName(QStringLiteral("FamilySearchPersonMergeViewSheet"));
    // Called in this constructor's body, when the members are set and virtual calls already reach
    // this class's overrides.
    init();
}

// merge, cancel and sheetWillClose all set the flag, so this answers only for a sheet destroyed
// without passing through any of them. It asks the controller directly and does not need the merge
// view.
FamilySearchPersonMergeViewSheet::~FamilySearchPersonMergeViewSheet()
{
    // Never left without an answer, even when the sheet was never shown.
    if (!std::exchange(m_answered, true) && m_controller)
        m_controller->cancelMerge();
}

QString FamilySearchPersonMergeViewSheet::titleForHeader() const
{
    return text("_MergeSheet_Title");
}

QWidget *FamilySearchPersonMergeViewSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchPersonMergeViewSheetContent"));
    content->resize(720, 420);
    auto *layout = new QVBoxLayout(content);
    m_mergeViewContainer = new QWidget(content);
    m_mergeViewContainer->setObjectName(QStringLiteral("mergeViewContainer"));
    layout->addWidget(m_mergeViewContainer, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_cancelButton = new QPushButton(L("CoreCommon", "_Common_CancelButton"), content);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Keeps Return on the Merge button, which is made the default below.
    m_cancelButton->setAutoDefault(false);
    row->addWidget(m_cancelButton);
    m_mergeButton = new QPushButton(text("_MergeSheet_MergeButton"), content);
    m_mergeButton->setObjectName(QStringLiteral("mergeButton"));
    m_mergeButton->setDefault(true);
    row->addWidget(m_mergeButton);
    layout->addLayout(row);
    connect(m_mergeButton, &QPushButton::clicked, this, [this] { merge(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    return content;
}

void FamilySearchPersonMergeViewSheet::nibDidLoad()
{
    // Needs the container from manuallyCreateContentView, so the content has to exist by now. The
    // view takes its own copies of the conflicts and of both persons.
    m_mergeView = new FamilySearchPersonMergeView(
        m_controller, m_conflicts, m_survivor, m_duplicate, m_mergeViewContainer);
    auto *layout = new QVBoxLayout(m_mergeViewContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mergeView);
}

void FamilySearchPersonMergeViewSheet::sheetDidAppear()
{
    // Counted on appearing and not in the constructor, so a sheet that is created but never shown
    // does not count.
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchPersonMergeViewSheet"));
}

// Both close first and answer after, so that what the controller does next (merging, an error
// sheet) happens once this sheet is gone.
void FamilySearchPersonMergeViewSheet::merge()
{
    // A local QPointer, because closing may delete the sheet and its members. After close only
    // this local is used, and it is null if the view went too.
    QPointer<FamilySearchPersonMergeView> view = m_mergeView;
    // Has to be set before close: otherwise sheetWillClose would find the merge unanswered and
    // give it up.
    m_answered = true;
    close(this);
    if (view)
        view->continueMerge();
}

void FamilySearchPersonMergeViewSheet::cancel()
{
    // Same order as in merge: keep the view, mark as answered, close, then answer through the
    // view.
    QPointer<FamilySearchPersonMergeView> view = m_mergeView;
    m_answered = true;
    close(this);
    if (view)
        view->cancelMerge();
}

void FamilySearchPersonMergeViewSheet::sheetWillClose()
{
    // Closed another way (a logout closes every FamilySearch sheet): the merge is given up.
    if (std::exchange(m_answered, true))
        return;
    // Going through the view sets its flag too, so a later call on the view cannot answer again.
    // The controller is asked directly only when there is no view.
    if (m_mergeView)
        m_mergeView->cancelMerge();
    else if (m_controller)
        m_controller->cancelMerge();
}
