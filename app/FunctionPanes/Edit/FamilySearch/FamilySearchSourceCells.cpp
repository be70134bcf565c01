/*
 * Draws, lays out and frames the rows of the FamilySearch source lists. A cell view supplies text
 * blocks, which paintEvent draws in colours that depend on the selection. LazyCells asks the
 * caller's functions for the heights and cells of rows in sight and passes selection changes on to
 * the cells already made. The lists view follows a requests controller and swaps a progress bar
 * for the lists and back as its state changes. Helper functions build the tables, buttons and
 * sheet contents, and open a description's web address.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchSourceCells.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/InlineHelpWidgetButton.h"
#include "app/FunctionPanes/Edit/WebSearch/WebBrowserWidget.h"

#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchSources.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

FamilySearchSourceCellView::FamilySearchSourceCellView(QWidget *parent)
    : QWidget(parent)
{
    // The table's own selection shows through; the text turns white over it.
    setAttribute(Qt::WA_TranslucentBackground);
}

void FamilySearchSourceCellView::setBackgroundStyle(int style)
{
    // updateSelectionStyles calls this for each cell made whenever the selection changes; without
    // the early return, cells whose style stayed the same would repaint too.
    if (m_backgroundStyle == style)
        return;
    m_backgroundStyle = style;
    update();
}

QColor FamilySearchSourceCellView::primaryColor() const
{
    QColor color = m_backgroundStyle == 1 ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(textAlpha());
    return color;
}

QColor FamilySearchSourceCellView::secondaryColor() const
{
    // Over a selection both colours are the same white, so primary and secondary text differ only
    // in rows that are not selected.
    QColor color = m_backgroundStyle == 1 ? QColor(Qt::white) : QColor(Qt::gray);
    color.setAlphaF(textAlpha());
    return color;
}

// Rounds up, so that a fraction of a pixel can't cut the last line: a text 30.2 high gives 31, or
// 24 when limit is 24. A block given the height 0 is skipped by paintEvent, so missing text takes
// no room.
int FamilySearchSourceCellView::measuredHeight(const QString &text, const QFont &font, int width, int limit)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    const QSizeF size = BRDrawing_StringDrawingHelper::sizeOfString(text, font, QSizeF(width, limit));
    return std::min(limit, int(std::ceil(size.height())));
}

QFont FamilySearchSourceCellView::systemFont(qreal points, bool bold)
{
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void FamilySearchSourceCellView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Block &block : blocks()) {
        if (block.text.isEmpty() || block.rect.height() <= 0)
            continue;
        BRDrawing_StringDrawingHelper::drawString(&painter, block.text, block.rect, block.font,
            block.secondary ? secondaryColor() : primaryColor(), block.alignment, block.wordWrap);
    }
}

// rightDistance runs from the cell's right edge to the button's left edge, so it includes the
// button's own width. In a cell 400 wide, a distance of 90 and a width of 80 put the button at 310
// to 390, with 10 free at its right. The distance is stored as a property because
// RightAnchoredButtons knows nothing else of the button.
QPushButton *FamilySearchSourceCellView::addButton(
    const QString &title, const char *name, int width, int rightDistance, int top)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(QLatin1String(name));
    button->setFont(systemFont(10));
    button->setGeometry(this->width() - rightDistance, top, width, 24);
    // Keeps its distance to the right and top edges.
    button->setProperty("rightDistance", rightDistance);
    return button;
}

namespace FamilySearchSourceTables {

namespace {

// Keeps the buttons of a cell at their distance from the right edge as the cell's width changes.
class RightAnchoredButtons : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *cell = static_cast<QWidget *>(watched);
            // Only direct children move: a button inside a nested widget belongs to that widget's
            // layout. Buttons without the property stay where they are.
            for (QPushButton *button : cell->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
                const QVariant distance = button->property("rightDistance");
                if (distance.isValid())
                    button->move(cell->width() - distance.toInt(), button->y());
            }
        }
        // The resize is only watched, so the cell still gets the event itself.
        return false;
    }
};

} // namespace

// The table must have its model before this runs, as makeTable sees to: setModel gives a view a
// new selection model, and the connection below holds only for the one present now. As a child of
// the table, the object goes with it.
LazyCells::LazyCells(AquaSelectionInfoTableView *table, QStandardItemModel *model)
    : QObject(table)
    , m_table(table)
    , m_model(model)
{
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyCells::makeVisibleCells);
    connect(table->verticalHeader(), &QHeaderView::sectionResized, this, [this] { makeVisibleCells(); });
    table->viewport()->installEventFilter(this);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &LazyCells::updateSelectionStyles);
}

void LazyCells::reload(int rows, Height height, Make make)
{
    m_make = std::move(make);
    m_height = std::move(height);
    m_rows = rows;
    m_measured.assign(size_t(std::max(0, rows)), false);
    QHeaderView *header = m_table->verticalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
    // Rows out of sight take the first row's height until they come into sight and are measured:
    // a fill costs the rows shown, not the whole list.
    const int estimate = rows > 0 ? std::max(1, m_height(0)) : header->defaultSectionSize();
    // Changing rows and section sizes emits sectionResized, which leads to makeVisibleCells. The
    // flag holds that back until all rows stand, and the call at the end then does the work once.
    m_busy = true;
    header->setDefaultSectionSize(estimate);
    // Going through zero rows removes the old rows and the cell widgets set on them; otherwise a
    // cell of the former content could stay under the same row number.
    m_model->setRowCount(0);
    m_model->setRowCount(rows);
    m_table->reloadData();
    if (rows > 0) {
        // The estimate is the first row's real height, so that row needs no second measuring. With
        // an estimate of 48, a row later measured at 72 moves the rows below it down by 24.
        m_measured[0] = true;
        header->resizeSection(0, estimate);
    }
    m_busy = false;
    makeVisibleCells();
}

void LazyCells::measure(int row)
{
    if (row < 0 || row >= m_rows || m_measured[size_t(row)] || !m_height)
        return;
    m_measured[size_t(row)] = true;
    // At least one pixel, so that each row brings the walk in makeVisibleCells nearer to the
    // bottom edge; rows without height would make it build cell after cell.
    const int height = std::max(1, m_height(row));
    if (m_table->verticalHeader()->sectionSize(row) == height)
        return;
    // resizeSection emits sectionResized, which must not start another walk. The former value is
    // put back instead of false because makeVisibleCells also measures in the middle of its own
    // walk.
    const bool wasBusy = m_busy;
    m_busy = true;
    m_table->verticalHeader()->resizeSection(row, height);
    m_busy = wasBusy;
}

QWidget *LazyCells::cell(int row) const
{
    return m_table && row >= 0 && row < m_rows ? m_table->indexWidget(m_model->index(row, 0)) : nullptr;
}

QWidget *LazyCells::cellMakingIt(int row)
{
    if (!m_table || row < 0 || row >= m_rows || !m_make)
        return nullptr;
    // The row gets its size first, so that the new cell is placed at its final height. When the
    // make function answers null the row stays empty, and the next walk asks for it again.
    measure(row);
    if (QWidget *made = cell(row))
        return made;
    QWidget *made = m_make(row);
    if (!made)
        return nullptr;
    // Installed before the table sizes the cell, so that the first resize already places the
    // buttons. The filter is a child of the cell and is deleted with it.
    made->installEventFilter(new RightAnchoredButtons(made));
    m_table->setIndexWidget(m_model->index(row, 0), made);
    // A row may have been selected before its cell existed, when updateSelectionStyles found
    // nothing to colour, so the present state is taken over here.
    if (auto *view = qobject_cast<FamilySearchSourceCellView *>(made))
        view->setBackgroundStyle(m_table->selectionModel()->isRowSelected(row, QModelIndex()) ? 1 : 0);
    return made;
}

bool LazyCells::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        makeVisibleCells();
    return false;
}

// Walks down from the row at the top edge until a row's lower end reaches the viewport's. With a
// viewport 200 high and rows of 90, 80 and 70 from the top, the third ends at 240 and is the last
// one made. rowAt answers -1 when no row lies there, and the walk then starts at row 0.
void LazyCells::makeVisibleCells()
{
    if (!m_table || m_rows == 0 || m_busy)
        return;
    m_busy = true;
    const int bottom = m_table->viewport()->height();
    // Measuring a row moves the ones below it: each next row is looked for after the last one's size.
    for (int row = std::max(0, m_table->rowAt(0)); row < m_rows; ++row) {
        measure(row);
        if (!cell(row)) {
            m_busy = false;
            cellMakingIt(row);
            m_busy = true;
        }
        if (m_table->rowViewportPosition(row) + m_table->rowHeight(row) >= bottom)
            break;
    }
    m_busy = false;
}

void LazyCells::updateSelectionStyles()
{
    if (!m_table)
        return;
    for (int row = 0; row < m_rows; ++row) {
        // Asks cell and not cellMakingIt, so that a selection change builds nothing; rows without
        // a cell get their style when it is made.
        if (auto *view = qobject_cast<FamilySearchSourceCellView *>(cell(row)))
            view->setBackgroundStyle(m_table->selectionModel()->isRowSelected(row, QModelIndex()) ? 1 : 0);
    }
}

AquaSelectionInfoTableView *makeTable(QStandardItemModel *model, const char *name, QWidget *parent)
{
    auto *table = new AquaSelectionInfoTableView(parent);
    table->setObjectName(QLatin1String(name));
    table->setModel(model);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows can be tall and of different heights, so scrolling by whole rows would jump.
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setShowGrid(false);
    return table;
}

QPushButton *button(const char *key, const char *name, QWidget *parent)
{
    auto *made = new QPushButton(L("FamilySearch", key), parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

} // namespace FamilySearchSourceTables

namespace FamilySearchSourceLinks {

bool openAboutAddress(const QString &about, QWidget *anchor, const QSize &size)
{
    // Strict parsing refuses a malformed address instead of repairing it. Text without a scheme
    // fails the scheme check, and an http address without a host fails the host check.
    const QUrl url(about.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget>(QStringLiteral("WebBrowserWidget"));
    if (auto *browser = qobject_cast<WebBrowserWidget *>(widget); browser && anchor) {
        // The web view exists only once the popover is shown: show first, then load.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        browser->showAttachedToView(anchor, QSizeF(size), BaseFloatingWidget::MinYEdge);
        browser->loadURL(url);
        return true;
    }
    // Reached when there is no browser popover or no anchor to attach it to. A widget made in vain
    // is dropped, and the default browser's answer is passed on.
    delete widget;
    return QDesktopServices::openUrl(url);
}

} // namespace FamilySearchSourceLinks

FamilySearchSourceListsView::FamilySearchSourceListsView(QWidget *superview, States states)
    : QWidget(superview)
    , m_states(states)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("listsContainerProgressIndicator"));
    // A range from 0 to 0 makes Qt show a busy bar without a percentage.
    m_progress->setRange(0, 0);
    layout->addWidget(m_progress);
    m_listsContainerView = new QWidget(this);
    m_listsContainerView->setObjectName(QStringLiteral("listsContainerView"));
    QSizePolicy keepRoom = m_listsContainerView->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_listsContainerView->setSizePolicy(keepRoom);
    layout->addWidget(m_listsContainerView, 1);
}

// Disconnects before stopping, so that a state change sent by stop can't reach
// controllerStateDidChange, which calls functions the derived view no longer provides at this
// point.
FamilySearchSourceListsView::~FamilySearchSourceListsView()
{
    if (m_requestsController) {
        m_requestsController->disconnect(this);
        m_requestsController->stop();
    }
}

void FamilySearchSourceListsView::startController(FamilySearchSourcesRequestsController *controller)
{
    m_requestsController = controller;
    connect(controller, &FamilySearchSourcesRequestsController::stateChanged, this,
        &FamilySearchSourceListsView::controllerStateDidChange);
    // The present state is applied by hand, since stateChanged tells only of later changes;
    // without this the bar, the lists and the buttons would not match the controller until then.
    controllerStateDidChange(controller->state());
    controller->start();
}

void FamilySearchSourceListsView::controllerStateDidChange(int state)
{
    if (state == m_states.loading) {
        m_listsContainerView->hide();
        m_progress->show();
    } else {
        // Each state but loading brings the lists back, failure included, so that the bar doesn't
        // keep running behind the error sheet.
        m_listsContainerView->show();
        m_progress->hide();
        if (state == m_states.ready) {
            controllerDidBecomeReady();
        } else if (state == m_states.failed && m_requestsController) {
            // Taken into a local value before clearError, because the sheet still needs it
            // afterwards.
            const Message error = m_requestsController->error();
            m_requestsController->clearError();
            if (FamilySearchCoordinator *coordinator = m_requestsController->coordinator())
                coordinator->presentErrorSheetForError(error, nullptr, window());
        }
    }
    updateButtons();
}

namespace FamilySearchSourceSheets {

// The content has no parent, so the caller takes it over. The container alone has a stretch factor
// and takes the extra height. Close is connected with context as the receiver, so the function is
// no longer called once that object is gone.
QWidget *makeContent(const char *contentName, const QSize &size, const char *containerName,
    const QString &helpString, const std::function<QWidget *(QWidget *container)> &makeView, QObject *context,
    const std::function<void()> &close)
{
    auto *content = new QWidget;
    content->setObjectName(QLatin1String(contentName));
    content->resize(size);
    auto *layout = new QVBoxLayout(content);
    auto *container = new QWidget(content);
    container->setObjectName(QLatin1String(containerName));
    auto *inner = new QVBoxLayout(container);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(makeView(container));
    layout->addWidget(container, 1);
    auto *buttons = new QHBoxLayout;
    auto *help = new InlineHelpWidgetButton(content);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setHelpStringToDisplayInWidget(helpString);
    buttons->addWidget(help);
    buttons->addStretch(1);
    auto *closeButton = new QPushButton(L("CoreCommon", "_Common_CloseButton"), content);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    QObject::connect(closeButton, &QPushButton::clicked, context, close);
    return content;
}

} // namespace FamilySearchSourceSheets
