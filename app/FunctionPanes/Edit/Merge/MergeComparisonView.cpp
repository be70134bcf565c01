/*
 * Lays out and paints a merge step that sets one object beside the candidates it may match: the
 * object on the left, the list in the middle, the selected candidate on the right.
 * layoutSubviews() and paintEvent() take their measures from the same width and height helpers, so
 * that the separators fall into the gaps between the widgets. setupSubviews() has to run before
 * there is a list or a container. The list model stores no data: the delegate asks cellForRow()
 * for a single shared cell, refilled for each row.
 */
#include "app/FunctionPanes/Edit/Merge/MergeComparisonView.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AquaSelectionItemDelegate.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/View/Maps/MapKitView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObject.h"

#include "platform/KeyValueCoding.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QVector3D>

#include <cmath>

namespace {
const QColor grey(169, 169, 169);

// Rounds down for negative values too: -0.5 gives -1, where a plain conversion to int would give
// 0.
int floorF(float value)
{
    return int(std::floor(value));
}

// A corner of the comparison: what it holds fills it, however the step is resized.
class MergeComparisonContainerView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Only direct children are stretched; what lies inside them keeps its own layout. A child
        // added later is not touched before the next resize, which is why the addAndReturn methods
        // size their views themselves.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};
} // namespace

// MARK: the cell

MergeComparisonCellView::MergeComparisonCellView(bool showsScore)
    : m_showsScore(showsScore)
{
    setBorder(QSize(4, 4));
    setSpacing(QSize(4, 4));
    setSeparatorLeftInset(20);
    setSeparatorRightInset(0);
    // The second line is a member of this cell, and the base is handed its address, so the field
    // lives exactly as long as the cell that draws it.
    setUpSecondLineField(m_additional, true);
    addTextField(&m_additional);
    // No style change has happened yet, so the first text colours are set by hand.
    backgroundStyleChanged();
}

// Lays the cell out again because an empty second line changes the place of the first one as well.
void MergeComparisonCellView::setTexts(const QString &mainText, const QString &additionalText)
{
    mainInfoTextField().text = mainText;
    m_additional.text = additionalText;
    layoutSectionedListBaseCellView();
}

// A dark background, as a selected row has, needs white text; otherwise both lines are dark grey.
void MergeComparisonCellView::backgroundStyleChanged()
{
    const QColor color = isBackgroundStyleDark() ? QColor(Qt::white) : QColor(102, 102, 102);
    mainInfoTextField().color = color;
    m_additional.color = color;
}

// Places the score bar and the one or two text lines inside the current size. Without a score bar,
// a cell of 300 by 40 with a border of 4 starts its text at x = 24 and gives it 300 - 24 - 4 = 272
// in width.
void MergeComparisonCellView::layoutSectionedListBaseCellView()
{
    const int w = size().width();
    const int h = size().height();
    const int bw = border().width();
    const int bh = border().height();
    int x = bw + 20;
    // The bar pushes the text to the right by its own width and one spacing; without a score its
    // frame stays empty, which paintRow() checks.
    if (m_showsScore) {
        m_scoreBarFrame = QRect(x, floorF(float(h - scoreBarHeight) / 2.0f), scoreBarWidth, scoreBarHeight);
        x += scoreBarWidth + spacing().width();
    } else {
        m_scoreBarFrame = QRect();
    }
    // A very narrow cell gets a text width of 0 instead of a negative one.
    const int width = std::max(0, w - x - bw);
    TextField &main = mainInfoTextField();
    if (!m_additional.text.isEmpty()) {
        // With a height of 40, a border of 4 and a spacing of 4, half is 20: the main line takes y
        // 4 to 20 and is aligned to its bottom, the second line is 20 - 4 - 4 = 12 high and takes
        // y 22 to 34.
        const int half = floorF(float(h) / 2.0f);
        main.alignment = Qt::AlignLeft | Qt::AlignBottom;
        main.frame = QRect(x, h - half - (half - bh), width, half - bh);
        const int additionalHeight = half - bh - spacing().height();
        m_additional.frame = QRect(x, h - (bh + 2) - additionalHeight, width, additionalHeight);
        m_additional.hidden = false;
    } else {
        // With a single line the text is centred in the full height, and the second field is
        // hidden so that an old frame cannot show.
        main.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        centreVertically(main, x, width, 0, h);
        m_additional.frame = QRect();
        m_additional.hidden = true;
    }
}

// Draws the base cell first and the score bar over it. The painter's origin must already be the
// cell's top left corner, as all frames are relative to it.
void MergeComparisonCellView::paintRow(QPainter *painter) const
{
    paint(painter);
    if (!m_showsScore || m_scoreBarFrame.isEmpty())
        return;
    // A continuous bar: the score's share filled, on a light trough.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half pixels put the one pixel wide outline on pixel centres, so it comes out sharp; the
    // 3.5 above and below make the trough 7 lower than its frame.
    const QRectF trough = QRectF(m_scoreBarFrame).adjusted(0.5, 3.5, -0.5, -3.5);
    painter->setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter->setBrush(QColor(250, 250, 250));
    painter->drawRoundedRect(trough, 2, 2);
    // Scores outside 0 to 1 are drawn as an empty or a full bar, so the filling cannot leave the
    // trough.
    const double share = std::clamp(m_score, 0.0, 1.0);
    if (share > 0) {
        // The filling keeps 1 pixel away from the trough's edge on each side, and the share
        // applies to what is left: with a trough 59 wide, a score of 0.5 fills 28.5 of 57.
        QRectF filled = trough.adjusted(1, 1, -1, -1);
        filled.setWidth(filled.width() * share);
        painter->setPen(Qt::NoPen);
        // Every score is at or above the warning value: drawn in the warning colour.
        painter->setBrush(QColor(221, 60, 50));
        painter->drawRoundedRect(filled, 1.5, 1.5);
    }
    painter->restore();
}

// MARK: the list

namespace {
// Tells the table how many rows there are and nothing else; the delegate fetches the contents from
// the step by row number. The step is the parent of the model and so outlives it.
class MergeComparisonListModel : public QAbstractTableModel
{
public:
    explicit MergeComparisonListModel(MergeComparisonView *step)
        : QAbstractTableModel(step)
        , m_step(step)
    {
    }
    int rowCount(const QModelIndex &parent) const override
    {
        // A valid parent is a row of this flat list, and rows have no children.
        return parent.isValid() ? 0 : m_step->numberOfRows();
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &, int) const override { return QVariant(); }
    // The reset makes the table ask for the row count again. Qt's selection model drops its
    // selection on a reset without sending selectionChanged, so whoever depends on the selection
    // has to be told separately.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    MergeComparisonView *m_step;
};

// Paints each row with the step's one cell, filled for that row first.
class MergeComparisonCellDelegate : public AquaSelectionItemDelegate
{
public:
    explicit MergeComparisonCellDelegate(MergeComparisonView *step)
        : AquaSelectionItemDelegate(step)
        , m_step(step)
    {
    }

    // Returns the step's shared cell made ready for this row, size and selection state, or null
    // for a row that no longer exists. The next call overwrites it, so it must be used at once and
    // not kept.
    MergeComparisonCellView *cell(const QModelIndex &index, const QSize &size, bool selected) const
    {
        MergeComparisonCellView *cell = m_step->cellForRow(index.row());
        if (!cell)
            return nullptr;
        cell->setBackgroundStyleDark(selected);
        cell->setFrameSize(size);
        return cell;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        MergeComparisonCellView *row =
            cell(index, option.rect.size(), option.state.testFlag(QStyle::State_Selected));
        if (!row)
            return;
        painter->save();
        // The cell draws from its own origin, so the painter is moved first; the clip is then
        // given in the moved coordinates and keeps long contents out of the neighbouring rows.
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        row->paintRow(painter);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), MergeComparisonCellView::cellHeight());
    }

    // Handles tool tips alone and leaves other help events to the base class. The shared cell may
    // still hold the row painted last, so it is filled again for the row under the mouse before it
    // is asked.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip)
            return AquaSelectionItemDelegate::helpEvent(event, view, option, index);
        MergeComparisonCellView *row = cell(index, option.rect.size(), false);
        // The event's position counts from the table's viewport; taking off the row's corner gives
        // the position inside the cell.
        const QString tip = row ? row->toolTipAt(event->pos() - option.rect.topLeft()) : QString();
        return showToolTip(event, view, tip);
    }

private:
    MergeComparisonView *m_step;
};
} // namespace

// MARK: the step

MergeComparisonView::MergeComparisonView(const QRect &frame, MergeController *controller, QWidget *parent)
    : MergeContentView(frame, controller, parent)
    , m_headerFont(BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(12))
    , m_descriptionFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(12))
{
}

// The call names its class because a destructor cannot reach an override in a subclass. It runs
// even if teardown() was called before, so teardown() has to bear being run twice.
MergeComparisonView::~MergeComparisonView()
{
    MergeComparisonView::teardown();
}

int MergeComparisonView::possibleObjectsTableViewWidth(int width)
{
    return floorF(float(width) * possibleObjectsTableViewWidthFraction);
}

// Half of what the list and one separator leave, rounded down. If the list took 300 of 1000 and a
// separator were 1 wide, this would be floor(699 / 2) = 349.
int MergeComparisonView::leftColumnWidth(int width)
{
    return floorF(float(width - possibleObjectsTableViewWidth(width) - separatorWidth) / 2.0f);
}

// Takes the remainder instead of halving again, so that both columns, the list and two separators
// add up to the full width whatever the rounding. In the same example: 1000 - 300 - 1 - 349 - 1 =
// 349.
int MergeComparisonView::rightColumnWidth(int width)
{
    return width - possibleObjectsTableViewWidth(width) - separatorWidth - leftColumnWidth(width)
        - separatorWidth;
}

// The list, its separator and the right column together: the width under the second header, which
// spans them both.
int MergeComparisonView::rightSectionWidth(int width)
{
    return width - separatorWidth - leftColumnWidth(width);
}

// Measures the title wrapped to the header's width less its insets. The width is kept at 1 or more
// for very narrow windows, and the height is rounded up so that the last line is not cut off.
int MergeComparisonView::headerTextHeight(const QString &text, int headerWidth) const
{
    const int width = headerWidth - 2 * headerTextInsetWidth;
    return int(std::ceil(
        BRDrawing_StringDrawingHelper::sizeOfString(text, m_headerFont, QSizeF(std::max(width, 1), 1000))
            .height()));
}

// Both headers share one row, so the taller title decides. The height depends on the width through
// the wrapping and has to be worked out anew after each resize.
int MergeComparisonView::headerHeight() const
{
    const int W = width();
    return 2 * headerTextInsetHeight
        + std::max(headerTextHeight(objectToMergeHeaderText(), leftColumnWidth(W)),
            headerTextHeight(possiblyMatchingObjectsHeaderText(), rightSectionWidth(W)));
}

int MergeComparisonView::topContainerViewHeight() const
{
    const int inner = innerContentHeight();
    return usesBottomContainers() ? floorF(float(inner) / 2.0f) : inner;
}

// Gets what the top container and the separator leave, so an odd pixel is not lost: an inner
// height of 401 with a separator of 1 gives 200 above and 200 below. Without bottom containers it
// is 0, and the top ones take the whole height.
int MergeComparisonView::bottomContainerViewHeight() const
{
    return usesBottomContainers() ? innerContentHeight() - topContainerViewHeight() - separatorWidth : 0;
}

// Builds the table and the containers once; later calls return at once. The flag is set before
// anything is created.
void MergeComparisonView::setupSubviews()
{
    if (m_didSetup)
        return;
    m_didSetup = true;
    auto *table = new AquaSelectionContextualTableView(this);
    table->setObjectName(QStringLiteral("possibleObjectsTableView"));
    table->setFrameShape(QFrame::NoFrame);
    table->setFocusPolicy(Qt::StrongFocus);
    table->setAttribute(Qt::WA_MacShowFocusRect, false);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // Rows have one fixed height, the same that the delegate reports as its size hint.
    table->verticalHeader()->setDefaultSectionSize(MergeComparisonCellView::cellHeight());
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setShowGrid(false);
    table->setAlternatingRowColors(false);
    table->setShowEmptyListInformativeStringBorder(false);
    table->setUseAlternateColorIfNotFirstResponder(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setMouseTracking(true);
    auto *model = new MergeComparisonListModel(this);
    m_model = model;
    table->setModel(model);
    table->setItemDelegate(new MergeComparisonCellDelegate(this));
    table->setDoubleAction(this, [this]() { rowDoubleClicked(); });
    // This must follow setModel(), which gives the table a new selection model; a connection made
    // earlier would listen to the old one. The row is read afresh and not taken from the signal,
    // so losing the selection reports -1.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this]() { selectionChanged(selectedRow()); });
    m_tableView = table;
    auto container = [this](const char *name) {
        auto *view = new MergeComparisonContainerView(this);
        view->setObjectName(QLatin1String(name));
        view->setGeometry(0, 0, 100, 100);
        return view;
    };
    // Without bottom containers these two pointers stay null, and layoutSubviews() passes over
    // them.
    if (usesBottomContainers()) {
        m_bottomLeft = container("bottomContainerViewForObjectToMerge");
        m_bottomRight = container("bottomContainerViewForSelectedPossiblyMatchingObject");
    }
    m_topLeft = container("topContainerViewForObjectToMerge");
    m_topRight = container("topContainerViewForSelectedPossiblyMatchingObject");
    layoutSubviews();
}

AquaSelectionContextualTableView *MergeComparisonView::possibleObjectsTableView() const
{
    return m_tableView;
}

// Gives -1 when nothing is selected and also before the table exists.
int MergeComparisonView::selectedRow() const
{
    if (!m_tableView || !m_tableView->selectionModel())
        return -1;
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Fills the one cell for the given row and returns it; the step keeps ownership and the next call
// changes it again. Both painting and tool tips go through here, so configureCell() runs often and
// should stay cheap.
MergeComparisonCellView *MergeComparisonView::cellForRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return nullptr;
    if (!m_cell)
        m_cell.reset(makeCell());
    configureCell(m_cell.get(), row);
    // The last row gets no separator: of three rows, rows 0 and 1 have one.
    m_cell->setDrawSeparator(row < numberOfRows() - 1);
    return m_cell.get();
}

void MergeComparisonView::reloadList()
{
    // The cast is unchecked and relies on setupSubviews() being the place that sets m_model;
    // before that the pointer is null and nothing is reset.
    if (auto *model = static_cast<MergeComparisonListModel *>(m_model))
        model->reload();
    if (m_tableView)
        m_tableView->reloadData();
}

// Places whatever exists already, so it may run before setupSubviews(), for instance from an early
// resize. The bottom containers hang from the lower edge, which leaves the separator's gap above
// them for paintEvent() to fill.
void MergeComparisonView::layoutSubviews()
{
    const int W = width();
    const int H = height();
    const int T = possibleObjectsTableViewWidth(W);
    const int L = leftColumnWidth(W);
    const int R = rightColumnWidth(W);
    const int Hh = headerHeight();
    const int I = H - Hh;
    const int Ht = topContainerViewHeight();
    const int Hb = bottomContainerViewHeight();
    // Frames from the top: the header row, then the top containers, then the bottom ones.
    if (m_topLeft)
        m_topLeft->setGeometry(0, Hh, L, Ht);
    if (m_bottomLeft)
        m_bottomLeft->setGeometry(0, H - Hb, L, Hb);
    if (m_topRight)
        m_topRight->setGeometry(W - R, Hh, R, Ht);
    if (m_bottomRight)
        m_bottomRight->setGeometry(W - R, H - Hb, R, Hb);
    if (m_tableView) {
        m_tableView->setGeometry(L + separatorWidth, Hh, T, I);
        // The single column follows the width of the table.
        m_tableView->setColumnWidth(0, T);
    }
}

void MergeComparisonView::resizeEvent(QResizeEvent *event)
{
    MergeContentView::resizeEvent(event);
    layoutSubviews();
}

// The hint's frame, centred in the right column below the header, or an empty one while the hint
// is off. With a width of 1000, a right column of 300 and a text 200 wide, x is 700 + 50 = 750.
QRect MergeComparisonView::selectDescriptionRect() const
{
    if (!m_showSelectDescription)
        return QRect();
    const int W = width();
    const int R = rightColumnWidth(W);
    const int Hh = headerHeight();
    const int I = height() - Hh;
    const QSizeF size = BRDrawing_StringDrawingHelper::sizeOfString(selectPossiblyMatchingObjectDescription(),
        m_descriptionFont,
        QSizeF(std::max(1, R - 2 * descriptionTextInset), std::max(1, I - 2 * descriptionTextInset)));
    const int tw = int(std::ceil(size.width()));
    const int th = int(std::ceil(size.height()));
    return QRect(W - R + floorF(float(R - tw) / 2.0f), Hh + floorF(float(I - th) / 2.0f), tw, th);
}

// The row is as high as the taller title, so each title is measured again and centred: a text 16
// high in a row of 40 starts 12 below the top.
void MergeComparisonView::drawHeader(
    QPainter &painter, const QString &title, const QColor &background, const QRect &rect) const
{
    painter.fillRect(rect, background);
    const int w = rect.width() - 2 * headerTextInsetWidth;
    const int h = headerTextHeight(title, rect.width());
    BRDrawing_StringDrawingHelper::drawString(&painter, title,
        QRectF(rect.x() + headerTextInsetWidth, rect.y() + floorF(float(rect.height() - h) / 2.0f), w, h),
        m_headerFont, QColor(20, 20, 20), 1, 0);
}

// The order matters: the white ground first, then the headers, the separators over them, and last
// the hint, whose white ground covers the right column and the separator crossing it.
void MergeComparisonView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int W = width();
    const int H = height();
    const int L = leftColumnWidth(W);
    const int R = rightColumnWidth(W);
    const int S = rightSectionWidth(W);
    const int Hh = headerHeight();
    const int I = H - Hh;
    const int Hb = bottomContainerViewHeight();
    painter.fillRect(rect(), Qt::white);
    drawHeader(painter, objectToMergeHeaderText(), QColor::fromRgbF(0.93f, 0.93f, 0.98f), QRect(0, 0, L, Hh));
    drawHeader(painter, possiblyMatchingObjectsHeaderText(), Qt::white, QRect(L + separatorWidth, 0, S, Hh));
    if (usesBottomContainers() || alwaysDrawsContainerSeparators()) {
        // The line sits just above the bottom containers. If separators are drawn without such
        // containers, Hb is 0 and the line runs along the lower edge.
        const int y = H - Hb - separatorWidth;
        painter.fillRect(QRect(0, y, L, 1), grey);
        painter.fillRect(QRect(W - R, y, R, 1), grey);
    }
    painter.fillRect(QRect(0, Hh - 1, W, 1), grey);
    painter.fillRect(QRect(L, 0, 1, H), grey);
    // Starts below the header row, because the second header runs on across the list and the right
    // column.
    painter.fillRect(QRect(W - R - separatorWidth, Hh, 1, I), grey);
    if (m_showSelectDescription) {
        painter.fillRect(QRect(W - R, Hh, R, I), Qt::white);
        BRDrawing_StringDrawingHelper::drawString(&painter, selectPossiblyMatchingObjectDescription(),
            QRectF(selectDescriptionRect()), m_descriptionFont, QColor(90, 90, 90), 1, 0);
    }
}

// The hint is painted by the step itself, so child widgets showing in the right column are drawn
// over it.
void MergeComparisonView::setShowSelectDescription(bool show)
{
    m_showSelectDescription = show;
    update();
}

// Gives the editor of the object to merge a bluish ground akin to that of its header; other
// editors, and a null sheet, get white.
QColor MergeComparisonView::editSheetViewContentStandardBackgroundColor(EditSheetView *sheet)
{
    if (sheet && sheet == editorOfObjectToMerge())
        return QColor::fromRgbF(0.96f, 0.96f, 0.99f);
    return Qt::white;
}

// Puts a tree around the object into the container, which becomes its parent. Null comes back only
// for a missing object or container; an object that is neither person nor family, or a family
// without a representative person, gives a tree without a root.
InteractiveTreeView *MergeComparisonView::addAndReturnInteractiveTreeViewForManagedObject(
    ManagedObject *object, int lightingMode, QWidget *container)
{
    if (!object || !container)
        return nullptr;
    auto *tree = new InteractiveTreeView(
        container->rect(), object->managedObjectContext(), nullptr, QString(), QString(), nullptr, container);
    tree->setObjectName(QStringLiteral("interactiveTreeView"));
    // The viewer takes the tree's size only when the tree is shown; the root is placed for the size
    // it has when the root is set.
    tree->viewer()->setGeometry(tree->rect());
    // A question compares; nothing in it changes either database.
    tree->setIsInReadOnlyMode(true);
    tree->viewer()->setZoom(1.25f);
    tree->viewer()->setLightingMode(lightingMode);
    if (auto *person = dynamic_cast<Person *>(object))
        tree->setRootObject(kvcVariant(person));
    else if (auto *family = dynamic_cast<Family *>(object)) {
        if (Person *representative = family->representativePerson())
            tree->setRootObject(kvcVariant(representative));
    }
    // The compared person in the middle of the corner.
    tree->viewer()->setCameraFocusPositionInSceneRelativeToRootObject(QVector3D());
    tree->setGeometry(container->rect());
    tree->show();
    return tree;
}

// The editor fills the container and belongs to it. It carries this step as its user info, stored
// as a QObject pointer, so whoever reads it has to ask for that type and cast.
EditSheetView *MergeComparisonView::addAndReturnEditSheetViewToContainerView(QWidget *container)
{
    if (!container)
        return nullptr;
    auto *editor = new EditSheetView(container);
    editor->setObjectName(QStringLiteral("editSheetView"));
    editor->setGeometry(container->rect());
    editor->setUserInfo(QVariant::fromValue(static_cast<QObject *>(this)));
    editor->setAnimatesRebuilding(false);
    editor->show();
    return editor;
}

// The object only supplies the context the map works in; the map itself is returned without being
// told which object to show.
MapKitView *MergeComparisonView::addAndReturnMapKitViewToContainerView(
    QWidget *container, ManagedObject *object)
{
    if (!container || !object)
        return nullptr;
    auto *map = new MapKitView(container->rect(), object->managedObjectContext(), container);
    map->show();
    return map;
}

// Each kind of view is torn down while it is still in place, then hidden and taken out of its
// container, which therefore no longer resizes it. Deletion waits for the event loop, so a view
// whose own signal led here is not destroyed under its running code.
void MergeComparisonView::removeOldView(QWidget *view)
{
    if (!view)
        return;
    if (auto *editor = qobject_cast<EditSheetView *>(view))
        editor->teardown();
    else if (auto *tree = qobject_cast<InteractiveTreeView *>(view))
        tree->teardown();
    else if (auto *map = qobject_cast<MapKitView *>(view))
        map->teardown();
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

// The double click action is emptied first, because it calls back into this step. The base class
// comes last, after the table has let go.
void MergeComparisonView::teardown()
{
    if (m_tableView) {
        m_tableView->setDoubleAction(nullptr, {});
        m_tableView->teardown();
    }
    MergeContentView::teardown();
}

// These lists are plain strings that the compiler does not check against the classes: a class that
// is renamed has to be renamed here as well.
QStringList MergeComparisonView::personContentSubViewClassNames()
{
    return {QStringLiteral("EditPersonSheetPane_NameContentView"),
        QStringLiteral("EditPersonSheetPane_AdditionalNamesContentView"),
        QStringLiteral("InteractiveTreePane_SectionedPersonListView_EditContentView_PersonEventsContentView"),
        QStringLiteral(
            "InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFamilyEventsContentView"),
        QStringLiteral("InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFactsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_LabelsContentView")};
}

QStringList MergeComparisonView::familyContentSubViewClassNames()
{
    return {QStringLiteral("EditFamilySheetPane_TitleContentView"),
        QStringLiteral("EditFamilySheetPane_ManContentView"),
        QStringLiteral("EditFamilySheetPane_WomanContentView"),
        QStringLiteral("EditFamilySheetPane_FamilyEventsContentView")};
}

// The labels view is named both here and in the list for persons, so a new name for it has to go
// into both.
QStringList MergeComparisonView::sourceContentSubViewClassNames()
{
    return {QStringLiteral("EditSourceSheetPane_TitleContentView"),
        QStringLiteral("EditSourceSheetPane_InformationContentView"),
        QStringLiteral("SharedEditSheetContentSubView_TextContentView"),
        QStringLiteral("SourceObjectsContentView_SourceObjectsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_MediaContentView"),
        QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
        QStringLiteral("SharedEditSheetContentSubView_ToDosContentView"),
        QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate")};
}
