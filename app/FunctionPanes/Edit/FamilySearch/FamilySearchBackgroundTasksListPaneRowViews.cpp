/*
 * Shows the rows of the background task list as widgets and turns their buttons into actions. Data
 * flows from the row object through update(), which copies the texts into the view and asks for a
 * repaint when they differ; painting then draws those copies, so update() has to run before a row
 * shows its text. Clicks go the other way: to the row object, to the pane, or to a sheet or
 * popover created by class name. Result rows share one layout in which the buttons take their
 * width from the right and the texts get the rest. After teardown() a view no longer reaches its
 * pane.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchBackgroundTasksListPaneRowViews.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Edit/BasePersonAwareEditPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchBackgroundTasksListPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QString text(const char *key)
{
    return L(FamilySearchPaneKeys::TextTable, key);
}

// Alignment and wrap codes of the string drawing: left, right; shortened at the end or the middle.
constexpr int alignLeft = 0;
constexpr int alignRight = 2;
constexpr int shortenAtEnd = 4;
constexpr int shortenInMiddle = 5;

} // namespace

// MARK: Base

FamilySearchBackgroundTasksListPaneBaseRowView::FamilySearchBackgroundTasksListPaneBaseRowView(
    const FamilySearchBackgroundTasksListRow &row, FamilySearchBackgroundTasksListPane *pane)
    : QWidget(nullptr)
    , m_pane(pane)
    , m_row(row)
{
    // A starting size only. Subclass constructors add buttons, and layoutButtons() already needs a
    // width and a height to place them.
    resize(400, 30);
}

FamilySearchBackgroundTasksListPaneBaseRowView::~FamilySearchBackgroundTasksListPaneBaseRowView() = default;

// Cuts the link to the pane while the widget may still exist. Double clicks and the actions that
// need the pane then return early, but the row data stays, so person() can still answer.
void FamilySearchBackgroundTasksListPaneBaseRowView::teardown()
{
    m_pane = nullptr;
}

void FamilySearchBackgroundTasksListPaneBaseRowView::redraw()
{
    // Counts requests, not paints: Qt may merge several requests into one paint event.
    ++m_redrawRequests;
    // Named in full because update() in the row views means reading the row again, not repainting.
    QWidget::update();
}

void FamilySearchBackgroundTasksListPaneBaseRowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    frameDidChange();
}

void FamilySearchBackgroundTasksListPaneBaseRowView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click is passed on for every kind of row; the pane decides what it means. Other
    // mouse buttons are ignored.
    if (m_pane && event->button() == Qt::LeftButton)
        m_pane->rowViewDoubleClicked(this);
}

// MARK: Result rows

const FamilySearchBackgroundTasksListControllerResultRow *
FamilySearchBackgroundTasksListPaneResultRowView::resultRow() const
{
    // Null when the row is of another kind, so callers test the result before they use it.
    return dynamic_cast<const FamilySearchBackgroundTasksListControllerResultRow *>(row().get());
}

// Null for a row of another kind, for a row without a person and for a person whose isAlive() is
// false. It is asked anew at each click instead of being kept, since the answer can change while
// the view is on screen.
Person *FamilySearchBackgroundTasksListPaneResultRowView::person() const
{
    const auto *result = resultRow();
    Person *person = result ? result->person() : nullptr;
    return person && person->isAlive() ? person : nullptr;
}

QPushButton *FamilySearchBackgroundTasksListPaneResultRowView::createDefaultButton()
{
    auto *button = new QPushButton;
    button->resize(200, 200);
    return button;
}

void FamilySearchBackgroundTasksListPaneResultRowView::addButton(QPushButton *button)
{
    // Replaces the provisional 200 by 200 size with the one the text and font need, so both must
    // be set before the button is added. layoutButtons() and widthOfButtons() rely on this size.
    button->adjustSize();
    button->setParent(this);
    // Qt does not show a child by itself when it is added to a parent that is already visible.
    button->show();
    m_buttons.append(button);
    layoutButtons();
}

void FamilySearchBackgroundTasksListPaneResultRowView::removeButton(QPushButton *button)
{
    // A button that is not in this row is left alone, because removeAll answers 0 for it.
    if (m_buttons.removeAll(button)) {
        button->hide();
        // Deleted later, not at once, so that a button can be removed from within its own click
        // handler. It is hidden first so that it does not linger on screen.
        button->deleteLater();
        layoutButtons();
    }
}

// The order of the calls sets the look: the first button is placed rightmost in the plain font,
// each later one goes to its left in bold. The action receives the button, which popovers need as
// their anchor.
QPushButton *FamilySearchBackgroundTasksListPaneResultRowView::addButtonTitled(
    const char *key, const char *objectName, std::function<void(QPushButton *)> action)
{
    QPushButton *button = createDefaultButton();
    button->setObjectName(QLatin1String(objectName));
    button->setText(text(key));
    if (!m_buttons.isEmpty()) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    }
    // With the row view as context, the connection ends when the view is destroyed, so the action
    // cannot run on a view that is gone.
    connect(button, &QPushButton::clicked, this, [button, action = std::move(action)] { action(button); });
    addButton(button);
    return button;
}

// Each button counts its width plus a gap of 8, cut to whole pixels, and 8 more are added once if
// there is any button. Widths of 100 and 80 give 108, then 196, then 204; an empty list gives 0,
// so a row without buttons loses no space.
int FamilySearchBackgroundTasksListPaneResultRowView::widthOfButtons(const QList<qreal> &buttonWidths)
{
    double sum = 0;
    for (qreal width : buttonWidths)
        sum = std::trunc(sum + width + 8);
    return int(sum > 0 ? sum + 8 : 0);
}

int FamilySearchBackgroundTasksListPaneResultRowView::widthOfButtons() const
{
    QList<qreal> widths;
    for (const QPushButton *button : m_buttons)
        widths.append(button->width());
    return widthOfButtons(widths);
}

void FamilySearchBackgroundTasksListPaneResultRowView::layoutButtons()
{
    // From the right edge leftwards: the first button is the rightmost.
    int edge = width() - 16;
    // In a row 400 wide the edge starts at 384. A button 100 wide goes to x 284 and moves the edge
    // to 276; a second one 80 wide goes to x 196.
    for (QPushButton *button : std::as_const(m_buttons)) {
        const QSize size = button->size();
        button->move(edge - size.width(), (height() - size.height()) / 2);
        edge -= size.width() + 8;
    }
}

QRectF FamilySearchBackgroundTasksListPaneResultRowView::contentRect() const
{
    QRectF content = QRectF(rect()).adjusted(6, 6, -6, -6);
    // With buttons of 100 and 80 in a row 400 wide, 388 minus 204 leaves 184, so the content ends
    // at x 190, 6 short of the leftmost button at 196. The width stops at 0 when the buttons need
    // more than the row has.
    content.setWidth(std::max(0.0, content.width() - widthOfButtons()));
    return content;
}

QRectF FamilySearchBackgroundTasksListPaneResultRowView::iconRect() const
{
    const QRectF content = contentRect();
    return QRectF(content.left(), content.top(), 48, content.height());
}

QRectF FamilySearchBackgroundTasksListPaneResultRowView::titleRect() const
{
    const QRectF content = contentRect();
    // The 60 are the icon's 48 and a gap of 12. Here too the width is kept from going below 0 in a
    // narrow row.
    return QRectF(content.left() + 60, content.top(), std::max(0.0, content.width() - 60), 20);
}

QRectF FamilySearchBackgroundTasksListPaneResultRowView::sublineRect() const
{
    const QRectF title = titleRect();
    return QRectF(title.left(), title.top() + 20, title.width(), 16);
}

// Compares the row's texts with the copies and repaints only on a difference, so calling it on an
// unchanged row costs nothing visible. The buttons and the icon are not touched.
void FamilySearchBackgroundTasksListPaneResultRowView::update()
{
    const auto *result = resultRow();
    if (!result)
        return;
    bool changed = false;
    if (result->title() != m_cachedTitle) {
        m_cachedTitle = result->title();
        changed = true;
    }
    if (result->subline() != m_cachedSubline) {
        m_cachedSubline = result->subline();
        changed = true;
    }
    if (changed)
        redraw();
}

void FamilySearchBackgroundTasksListPaneResultRowView::teardown()
{
    // Only the list is emptied. The buttons remain children of this widget and are destroyed with
    // it.
    m_buttons.clear();
    m_cachedIcon = QImage();
    m_cachedTitle.clear();
    m_cachedSubline.clear();
    FamilySearchBackgroundTasksListPaneBaseRowView::teardown();
}

void FamilySearchBackgroundTasksListPaneResultRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A flag instead of a test for a null image, so that a row without an icon is not asked again
    // at every paint.
    if (!m_iconFetched) {
        // Fetched once; the person's icon does not follow the row's updates.
        m_iconFetched = true;
        if (const auto *result = resultRow())
            m_cachedIcon = result->platformIcon();
    }
    if (!m_cachedIcon.isNull())
        painter.drawImage(
            BRDrawing_GeometryHelper::fittedRectInBounds(iconRect(), QSizeF(m_cachedIcon.size())),
            m_cachedIcon);
    QFont title = font();
    title.setPixelSize(16);
    BRDrawing_StringDrawingHelper::drawString(
        &painter, m_cachedTitle, titleRect(), title, Qt::black, alignLeft, shortenAtEnd);
    QFont subline = font();
    subline.setPixelSize(12);
    BRDrawing_StringDrawingHelper::drawString(
        &painter, m_cachedSubline, sublineRect(), subline, Qt::gray, alignLeft, shortenAtEnd);
    // The thin line between rows, as the system's table draws it.
    painter.setPen(QColor(0, 0, 0, 20));
    // Half a pixel up is the middle of the last pixel row, which keeps the antialiased line from
    // spreading over two rows.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// Shared by the updated and the further information rows, whose compare buttons both end here.
void FamilySearchBackgroundTasksListPaneResultRowView::compare()
{
    Person *local = person();
    FamilySearchBackgroundTasksListPane *list = pane();
    if (!local || !list)
        return;
    FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
        windowForSheets(), local, local->familySearchID(), list->coordinator(), true);
}

// MARK: Matches

FamilySearchBackgroundTasksListPaneMatchRowView::FamilySearchBackgroundTasksListPaneMatchRowView(
    const FamilySearchBackgroundTasksListRow &row, FamilySearchBackgroundTasksListPane *pane)
    : FamilySearchBackgroundTasksListPaneResultRowView(row, pane)
{
    addButtonTitled("_FamilySearchBackgroundTasksListPaneMatchRowView_RejectAllMatchesButton",
        "rejectAllMatchesButton", [this](QPushButton *) { rejectAllMatches(); });
    addButtonTitled("_FamilySearchBackgroundTasksListPaneMatchRowView_ShowLocalPersonButton",
        "showLocalPersonButton", [this](QPushButton *) { showLocalPerson(); });
    addButtonTitled("_FamilySearchBackgroundTasksListPaneMatchRowView_ShowMatchesButton", "showMatchesButton",
        [this](QPushButton *sender) { showMatches(sender); });
}

// Every started fifth of the rating earns a star. A rating of 0.5 gives 2.5, which is above 0, 1
// and 2, so 3 stars; 0 or less gives none, and anything above 1 stays at 5.
int FamilySearchBackgroundTasksListPaneMatchRowView::numberOfStars(double rating)
{
    int stars = 0;
    for (int k = 1; k <= 5; ++k)
        stars += rating * 5 > k - 1 ? 1 : 0;
    return stars;
}

// Passes the wish to the row object and changes nothing in the view itself.
void FamilySearchBackgroundTasksListPaneMatchRowView::rejectAllMatches()
{
    if (auto *match = dynamic_cast<FamilySearchBackgroundTasksListControllerMatchResultRow *>(row().get()))
        match->rejectAllMatches();
}

void FamilySearchBackgroundTasksListPaneMatchRowView::showLocalPerson()
{
    if (Person *local = person(); local && pane())
        pane()->showPersonEditor(local);
}

void FamilySearchBackgroundTasksListPaneMatchRowView::showMatches(QPushButton *sender)
{
    Person *local = person();
    FamilySearchCoordinator *coordinator = pane() ? pane()->coordinator() : nullptr;
    if (!local || !coordinator)
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // The factory takes the controller as an argument, so it has to exist before the popover and
    // has no parent until then.
    auto *controller = new FamilySearchPersonStatusController(local, coordinator);
    auto *widget = ClassRegistry::create<BaseFloatingWidget, FamilySearchPersonStatusController *, QWidget *>(
        QLatin1String(PersonAwareKeys::FamilySearchPersonStatusViewWidgetClassName), controller,
        windowForSheets());
    // Without a popover nothing owns the controller, so it is deleted here.
    if (!widget) {
        delete controller;
        return;
    }
    // The popover owns its controller and lets both go when it closes.
    controller->setParent(widget);
    controller->start();
    widget->showAtPoint(QRectF(sender->rect()).center(), sender);
}

QRectF FamilySearchBackgroundTasksListPaneMatchRowView::sublineRect() const
{
    // The stars stand before the subline.
    const QRectF base = FamilySearchBackgroundTasksListPaneResultRowView::sublineRect();
    // Five stars of 10 each take 50, and 20 stay free before the text. Only the left edge moves;
    // the right edge stays in line with the title.
    return base.adjusted(70, 0, 0, 0);
}

void FamilySearchBackgroundTasksListPaneMatchRowView::paintEvent(QPaintEvent *event)
{
    // The base paints first and its painter is gone when it returns. This matters because a widget
    // can have only one active painter at a time.
    FamilySearchBackgroundTasksListPaneResultRowView::paintEvent(event);
    const auto *match =
        dynamic_cast<const FamilySearchBackgroundTasksListControllerMatchResultRow *>(row().get());
    if (!match)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.4);
    const QImage star = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("RatingStar"));
    // The unshifted rectangle of the base class, since the stars fill the space that this class's
    // own sublineRect() leaves free.
    const QRectF area = FamilySearchBackgroundTasksListPaneResultRowView::sublineRect();
    const int stars = numberOfStars(match->rating());
    for (int k = 1; k <= stars; ++k) {
        const QRectF box(area.left() + 10 * (k - 1), area.top(), 10, area.height());
        painter.drawImage(BRDrawing_GeometryHelper::fittedRectInBounds(box, QSizeF(star.size())), star);
    }
}

// MARK: Updated persons

FamilySearchBackgroundTasksListPaneUpdateRowViewView::FamilySearchBackgroundTasksListPaneUpdateRowViewView(
    const FamilySearchBackgroundTasksListRow &row, FamilySearchBackgroundTasksListPane *pane)
    : FamilySearchBackgroundTasksListPaneResultRowView(row, pane)
{
    addButtonTitled("_FamilySearchBackgroundTasksListPaneUpdateRowViewView_MarkAsCurrentButton",
        "markAsCurrentButton", [this](QPushButton *) { markAsCurrent(); });
    QPushButton *changes =
        addButtonTitled("_FamilySearchBackgroundTasksListPaneUpdateRowViewView_ShowChangesButton",
            "showChangesButton", [this](QPushButton *sender) { showChanges(sender); });
    // Disabled when the view's class cannot be created. This is asked once, while the row is
    // built, so a class registered later does not enable the button.
    changes->setEnabled(ClassRegistry::canCreate<BaseFloatingWidget, FamilySearchCoordinator *, QString,
        QWidget *, QObject *>(QLatin1String(FamilySearchViewNames::ChangeHistoryViewWidgetClassName)));
    // Uses the text key of the further information rows, so a change to that text shows on both
    // kinds of row.
    QPushButton *compareButton =
        addButtonTitled("_FamilySearchBackgroundTasksListPaneFurtherInformationRowView_CompareButton",
            "compareButton", [this](QPushButton *) { compare(); });
    compareButton->setEnabled(
        ClassRegistry::canCreate<QObject, Person *, QString, FamilySearchCoordinator *, bool>(
            QLatin1String(FamilySearchViewNames::PersonCompareViewSheetClassName)));
}

void FamilySearchBackgroundTasksListPaneUpdateRowViewView::markAsCurrent()
{
    if (auto *updated =
            dynamic_cast<FamilySearchBackgroundTasksListControllerUpdatedResultRow *>(row().get()))
        updated->markAsCurrent();
}

void FamilySearchBackgroundTasksListPaneUpdateRowViewView::showChanges(QPushButton *sender)
{
    Person *local = person();
    FamilySearchCoordinator *coordinator = pane() ? pane()->coordinator() : nullptr;
    if (!local || !coordinator)
        return;
    // The null is cast so that it is passed as a QObject pointer, the last argument type the
    // constructor asked canCreate about.
    FamilySearchViews::showWidgetNamed(FamilySearchViewNames::ChangeHistoryViewWidgetClassName, sender,
        coordinator, local->familySearchID(), windowForSheets(), static_cast<QObject *>(nullptr));
}

// MARK: Further information

FamilySearchBackgroundTasksListPaneFurtherInformationRowView::
    FamilySearchBackgroundTasksListPaneFurtherInformationRowView(
        const FamilySearchBackgroundTasksListRow &row, FamilySearchBackgroundTasksListPane *pane)
    : FamilySearchBackgroundTasksListPaneResultRowView(row, pane)
{
    // Added first, so the rejecting button stands rightmost in the plain font and the compare
    // button to its left in bold.
    addButtonTitled(
        "_FamilySearchBackgroundTasksListPaneFurtherInformationRowView_RejectAllFurtherInformation",
        "rejectAllFurtherInformationButton", [this](QPushButton *) { rejectAllFurtherInformation(); });
    QPushButton *compareButton =
        addButtonTitled("_FamilySearchBackgroundTasksListPaneFurtherInformationRowView_CompareButton",
            "compareButton", [this](QPushButton *) { compare(); });
    compareButton->setEnabled(
        ClassRegistry::canCreate<QObject, Person *, QString, FamilySearchCoordinator *, bool>(
            QLatin1String(FamilySearchViewNames::PersonCompareViewSheetClassName)));
}

void FamilySearchBackgroundTasksListPaneFurtherInformationRowView::rejectAllFurtherInformation()
{
    if (auto *further =
            dynamic_cast<FamilySearchBackgroundTasksListControllerFurtherInformationResultRow *>(row().get()))
        further->rejectAllFurtherInformation();
}

// MARK: Sections

const FamilySearchBackgroundTasksListControllerSectionRow *
FamilySearchBackgroundTasksListPaneSectionRowView::sectionRow() const
{
    return dynamic_cast<const FamilySearchBackgroundTasksListControllerSectionRow *>(row().get());
}

// A negative count means there is no number to show, while 0 is shown: a name "Matches" with 12
// becomes "Matches (12)". The name is joined on and not put through arg, so a percent sign in it
// stays as it is.
QString FamilySearchBackgroundTasksListPaneSectionRowView::leftText(
    const FamilySearchBackgroundTasksListControllerSectionRow &row)
{
    QString name = row.sectionName();
    if (row.foundObjectsCount() >= 0)
        name += QStringLiteral(" (%1)").arg(row.foundObjectsCount());
    return name;
}

// A running task shows its progress, such as "3 / 40"; otherwise the failure note is shown, and an
// empty one draws nothing.
QString FamilySearchBackgroundTasksListPaneSectionRowView::rightText(
    const FamilySearchBackgroundTasksListControllerSectionRow &row)
{
    if (row.taskIsRunning())
        return QStringLiteral("%1 / %2")
            .arg(row.completedObjectsCount())
            .arg(row.totalObjectsToCompleteCount());
    return row.failureNote();
}

void FamilySearchBackgroundTasksListPaneSectionRowView::update()
{
    const auto *section = sectionRow();
    if (!section)
        return;
    // The spinner exists only while the task runs. Testing for it as well keeps repeated updates
    // from making a second one or restarting the animation.
    if (section->taskIsRunning() && !m_progressIndicator) {
        m_progressIndicator = new ProgressSpinner(this);
        m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
        m_progressIndicator->resize(24, 24);
        m_progressIndicator->show();
        m_progressIndicator->startAnimation();
    } else if (!section->taskIsRunning() && m_progressIndicator) {
        m_progressIndicator->stopAnimation();
        delete m_progressIndicator;
    }
    // A new spinner does not resize the row, so no resize event would put it in its place.
    frameDidChange();
    const QString left = leftText(*section);
    const QString right = rightText(*section);
    // The flag makes the first call repaint even when both texts are empty and thus equal to the
    // initial copies.
    if (!m_drawn || left != m_drawnLeft || right != m_drawnRight) {
        m_drawn = true;
        m_drawnLeft = left;
        m_drawnRight = right;
        redraw();
    }
}

void FamilySearchBackgroundTasksListPaneSectionRowView::teardown()
{
    delete m_progressIndicator;
    FamilySearchBackgroundTasksListPaneBaseRowView::teardown();
}

void FamilySearchBackgroundTasksListPaneSectionRowView::frameDidChange()
{
    if (m_progressIndicator) {
        // A row 30 high gives a spinner of 18 with a margin of 6 around it; a row lower than 12
        // gives 0 instead of a negative size.
        const int side = std::max(0, height() - 12);
        m_progressIndicator->setGeometry(6, 6, side, side);
    }
}

void FamilySearchBackgroundTasksListPaneSectionRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The section's own background: nearly opaque white between two faint lines.
    painter.fillRect(rect(), QColor(255, 255, 255, int(0.9 * 255)));
    painter.setPen(QColor(0, 0, 0, int(0.05 * 255)));
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    // Both texts are drawn into this one rectangle, the name from its left edge and the progress
    // or note against its right. With a spinner the left edge moves from 6 to 26, just past a
    // spinner that ends at 24 in a row 30 high.
    QRectF textRect = QRectF(rect()).adjusted(6, 4, -6, -4);
    textRect.setWidth(textRect.width() - 10);
    if (m_progressIndicator)
        textRect.adjust(20, 0, 0, 0);
    QFont font = this->font();
    font.setPixelSize(14);
    BRDrawing_StringDrawingHelper::drawString(
        &painter, m_drawnLeft, textRect, font, QColor(64, 64, 64), alignLeft, shortenInMiddle);
    if (!m_drawnRight.isEmpty())
        BRDrawing_StringDrawingHelper::drawString(
            &painter, m_drawnRight, textRect, font, QColor(170, 170, 170), alignRight, shortenInMiddle);
}
