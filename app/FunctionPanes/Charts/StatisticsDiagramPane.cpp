/*
 * Draws a chart of one statistic beside a list in which the statistic is picked. The option stored
 * under StatisticsTypeKey ties the parts together: a click in the list writes it, typeDidChange()
 * turns it back into a selected row, configuredDiagramGenerator() puts its name into the chart's
 * header, and the handoff methods send and receive it. The pane reaches its chart and its list by
 * name through the container view, while m_layout works out the rectangles and the splitter. A
 * delegate measures and paints the two-part rows from the data roles set when the list is filled.
 */
#include "app/FunctionPanes/Charts/StatisticsDiagramPane.h"

#include "app/FunctionPanes/Charts/BasePersonSelectDiagramFunctionPaneController.h"
#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/FunctionPanes/Charts/PersonSelectDiagramFunctionPaneControllerDiagram.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Charts/StatisticsDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

#include <QFontMetricsF>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

KW_REGISTER_FUNCTION_PANE(StatisticsDiagramPane)
KW_REGISTER_SUBVIEW_CONTROLLER(StatisticsDiagramPane_StatisticsTypeSelection)

namespace {
namespace K = ChartPaneKeys;

// A row: the name in 14 points over the description in 9, wrapped to the list's width.
class StatisticTypeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Both measure() and paint() take their fonts from these two functions; a size changed in one
    // place alone would cut off text or leave gaps.
    static QFont nameFont() { return BRDrawing_FontsHelper::defaultPlattformFontOfSize(14); }
    static QFont descriptionFont() { return BRDrawing_FontsHelper::defaultPlattformFontOfSize(9); }

    // The height of 1e6 stands for no limit, so only the width decides where lines break. The 2
    // added at the end is spare height below the two texts.
    static QSizeF measure(const QString &name, const QString &description, double width)
    {
        const QRectF nameRect =
            QFontMetricsF(nameFont()).boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, name);
        const QRectF descriptionRect =
            QFontMetricsF(descriptionFont())
                .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, description);
        return QSizeF(width, nameRect.height() + descriptionRect.height() + 2);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A view that has no width yet counts as 260, and very narrow ones as 40. The 4 taken off
        // are the side margins of paint(): a width of 300 is measured at 296, an unknown one at
        // 256, and 20 at 36.
        const double width = std::max(40, option.rect.width() > 0 ? option.rect.width() : 260) - 4;
        const QSizeF size =
            measure(index.data(Qt::DisplayRole).toString(), index.data(Qt::UserRole + 1).toString(), width);
        // Rounded up so that a fraction of a pixel cannot cost the last line; the 6 are the
        // margins of 3 above and below in paint().
        return QSize(int(width), int(std::ceil(size.height())) + 6);
    }

    // Paints in two layers: the style draws the row's background and selection, then the name and
    // the description are drawn over it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // Cleared after initStyleOption(), which fills in the name from the index. Otherwise the
        // style would draw the name too, underneath ours.
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const bool selected = option.state & QStyle::State_Selected;
        // The same margins that sizeHint() allows for, so the text wraps here at the width at
        // which it was measured.
        const QRectF area = QRectF(option.rect).adjusted(2, 3, -2, -3);
        // The view uses one painter for its rows, so pen and font are put back at the end.
        painter->save();
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : option.palette.color(QPalette::Text));
        painter->setFont(nameFont());
        const QString name = index.data(Qt::DisplayRole).toString();
        // Measured again because the height of the wrapped name decides where the description
        // begins.
        const QRectF nameRect =
            QFontMetricsF(nameFont())
                .boundingRect(QRectF(area.x(), area.y(), area.width(), 1e6), Qt::TextWordWrap, name);
        painter->drawText(
            QRectF(area.x(), area.y(), area.width(), nameRect.height()), Qt::TextWordWrap, name);
        painter->setFont(descriptionFont());
        // Takes the height the name left over. With a name 17 high and a description 22 high,
        // sizeHint() gives 17 + 22 + 2 + 6 = 47; the area is then 41 high and the description gets
        // 24.
        painter->drawText(
            QRectF(area.x(), area.y() + nameRect.height(), area.width(), area.height() - nameRect.height()),
            Qt::TextWordWrap, index.data(Qt::UserRole + 1).toString());
        painter->restore();
    }
};
} // namespace

StatisticsDiagramPane::StatisticsDiagramPane(const FunctionPaneDescription &description)
    : BaseDiagramFunctionPaneController(description)
    , m_layout(this, QString::fromLatin1(K::ChartSubViewControllerName),
          QString::fromLatin1(K::StatisticsTypeSelectionSubViewControllerName),
          QString::fromLatin1(K::TypeSplitter))
{
}

StatisticsDiagramPane::~StatisticsDiagramPane()
{
    // Runs while m_layout and this class's overrides are still in place; in the base destructor
    // both would be gone.
    teardown();
}

QString StatisticsDiagramPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_StatisticsDiagramPaneName");
}

QImage StatisticsDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("StatisticsDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> StatisticsDiagramPane::generatorClass() const
{
    return std::make_unique<DiagramGeneratorClassOf<StatisticsDiagramGenerator>>();
}

bool StatisticsDiagramPane::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(300, 300);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

QStringList StatisticsDiagramPane::subViewControllerClassNames() const
{
    // The same two names are given to m_layout and used by diagramView() and typeSelection(), so a
    // name changed here alone would no longer be found there.
    return {QString::fromLatin1(K::ChartSubViewControllerName),
        QString::fromLatin1(K::StatisticsTypeSelectionSubViewControllerName)};
}

QString StatisticsDiagramPane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return QString::fromLatin1(K::ChartSubViewControllerName);
}

QRectF StatisticsDiagramPane::rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
    const QRectF &forBounds, FunctionPaneContainerView *)
{
    return m_layout.rectOfSubViewController(controller, forBounds);
}

QList<FunctionPaneContainerViewSplitterView *> StatisticsDiagramPane::subViewControllerSplittersForBounds(
    const QRectF &bounds)
{
    return m_layout.subViewControllerSplittersForBounds(bounds);
}

// The limits behind the two pointers are not written, so they stay as the caller set them; the
// position comes from the layout alone.
qint64 StatisticsDiagramPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *,
    qint64 *, const QRectF &inBounds, FunctionPaneContainerView *)
{
    return m_layout.positionOfSplitter(splitter, inBounds);
}

void StatisticsDiagramPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    m_layout.splitterHasBeenDraggedByDelta(splitter, delta);
}

// Null as long as the content view or the chart's sub view does not exist, since qobject_cast
// passes a null pointer through. Callers have to expect that.
DiagramView *StatisticsDiagramPane::diagramView() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    auto *chart = container ? qobject_cast<PersonSelectDiagramFunctionPaneControllerDiagram *>(
                      container->functionPaneSubViewControllerWithName(
                          QString::fromLatin1(K::ChartSubViewControllerName)))
                            : nullptr;
    return chart ? chart->diagramView() : nullptr;
}

StatisticsDiagramPane_StatisticsTypeSelection *StatisticsDiagramPane::typeSelection() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container ? qobject_cast<StatisticsDiagramPane_StatisticsTypeSelection *>(
               container->functionPaneSubViewControllerWithName(
                   QString::fromLatin1(K::StatisticsTypeSelectionSubViewControllerName)))
                     : nullptr;
}

// Completes the generator of the base class with the database context and a header title. Without
// a generator there is nothing to complete, and null is passed on.
BaseDiagramGenerator *StatisticsDiagramPane::configuredDiagramGenerator()
{
    BaseDiagramGenerator *generator = BaseDiagramFunctionPaneController::configuredDiagramGenerator();
    if (!generator)
        return nullptr;
    generator->setContext(managedObjectContext());
    QString title = displayNameWithDescription(functionPaneDescription());
    const QVariant type = valueForKey(QString::fromLatin1(K::StatisticsTypeKey));
    if (type.isValid()) {
        const QString name = StatisticsDiagramGenerator::nameOfStatisticType(type.toInt());
        // A statistic named "Ages" would make the header the pane's name followed by " - Ages".
        // With no type stored, or a type without a name, the pane's name stands alone.
        if (!name.isEmpty())
            title += Localization::format(QStringLiteral(" - %@"), {name});
    }
    generator->setHeaderTitle(title);
    return generator;
}

void StatisticsDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    // Comes after the base class has finished its own part, because it builds the chart in the
    // pane that was just added.
    rebuildAndSizeToFit(true);
    countPaneUsage();
}

QVariantMap StatisticsDiagramPane::handoffUserInformation() const
{
    // The cast is needed because optionsController() is not const; the value is only read.
    const QVariant type = const_cast<StatisticsDiagramPane *>(this)->optionsController()->valueForKey(
        QString::fromLatin1(K::StatisticsTypeKey));
    // An empty map, rather than a key with an invalid value, says that no statistic has been
    // chosen.
    if (!type.isValid())
        return {};
    return {{QString::fromLatin1(K::StatisticsTypeKey), type}};
}

void StatisticsDiagramPane::updateWithHandoffUserInformation(const QVariantMap &userInfo)
{
    // The option is set before the list is told, because typeDidChange() reads it from the options
    // controller. If the list does not exist yet, it picks up the stored type when it is created.
    optionsController()->setValueForKey(
        userInfo.value(QString::fromLatin1(K::StatisticsTypeKey)), QString::fromLatin1(K::StatisticsTypeKey));
    if (StatisticsDiagramPane_StatisticsTypeSelection *list = typeSelection())
        list->typeDidChange();
}

// MARK: the list of statistics

StatisticsDiagramPane_StatisticsTypeSelection::StatisticsDiagramPane_StatisticsTypeSelection(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
    , m_statisticTypes(StatisticsDiagramGenerator::allAvailableTypes())
{
}

StatisticsDiagramPane_StatisticsTypeSelection::~StatisticsDiagramPane_StatisticsTypeSelection() = default;

QString StatisticsDiagramPane_StatisticsTypeSelection::classSubViewDisplayName()
{
    return L("Localizable", "_StatisticsDiagramPane_StatisticsTypeSelectionSubViewName");
}

QString StatisticsDiagramPane_StatisticsTypeSelection::subViewDisplayName() const
{
    return classSubViewDisplayName();
}

// Fills the list from m_statisticTypes, one row per type in the same order. The other methods
// translate between row and type by that position, so sorting or filtering the widget alone would
// select the wrong statistic.
bool StatisticsDiagramPane_StatisticsTypeSelection::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->resize(300, 300);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new QListWidget(content);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // The view does not take ownership of a delegate; making the view its parent ties their
    // lifetimes together.
    m_tableView->setItemDelegate(new StatisticTypeDelegate(m_tableView));
    m_tableView->setWordWrap(true);
    // Rows are measured again at every width, so long descriptions take fewer lines on a wide list.
    m_tableView->setResizeMode(QListView::Adjust);
    // Names and descriptions wrap to different numbers of lines, so the height of one row cannot
    // stand for the others.
    m_tableView->setUniformItemSizes(false);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_tableView);
    for (int type : std::as_const(m_statisticTypes)) {
        // Passing the list as the parent appends the item and gives the list ownership of it.
        auto *item = new QListWidgetItem(StatisticsDiagramGenerator::nameOfStatisticType(type), m_tableView);
        item->setData(Qt::UserRole, type);
        // The role from which StatisticTypeDelegate reads the second text; the name is in the
        // display role.
        item->setData(Qt::UserRole + 1, StatisticsDiagramGenerator::longDescriptionOfStatisticType(type));
    }
    setContentView(content);
    // The first selection comes from the stored type and is not written back.
    typeDidChange();
    connect(m_tableView, &QListWidget::itemSelectionChanged, this, [this] { selectionDidChange(); });
    return true;
}

void StatisticsDiagramPane_StatisticsTypeSelection::typeDidChange()
{
    auto *pane = qobject_cast<StatisticsDiagramPane *>(functionPane());
    if (!pane || !m_tableView)
        return;
    const QVariant type = pane->optionsController()->valueForKey(QString::fromLatin1(K::StatisticsTypeKey));
    // Changing the selection emits itemSelectionChanged at once. The flag keeps
    // selectionDidChange() from storing a type that was just read from the options.
    m_selecting = true;
    // With the types 3, 5 and 9 listed, a stored 5 gives row 1, while 7 or no stored type gives -1
    // and clears the selection.
    const qsizetype row = type.isValid() ? m_statisticTypes.indexOf(type.toInt()) : -1;
    if (row >= 0)
        m_tableView->setCurrentRow(int(row), QItemSelectionModel::ClearAndSelect);
    else
        m_tableView->clearSelection();
    m_selecting = false;
}

// Stores the type of the row the user picked. An emptied selection is ignored, so the last type
// stays stored and the chart keeps a statistic.
void StatisticsDiagramPane_StatisticsTypeSelection::selectionDidChange()
{
    if (m_selecting || !m_tableView)
        return;
    auto *pane = qobject_cast<StatisticsDiagramPane *>(functionPane());
    const QList<QListWidgetItem *> selected = m_tableView->selectedItems();
    if (!pane || selected.isEmpty())
        return;
    const int row = m_tableView->row(selected.first());
    // Keeps at() below within the list, since it must not be called with an index out of range.
    if (row < 0 || row >= m_statisticTypes.size())
        return;
    pane->optionsController()->setValueForKey(
        m_statisticTypes.at(row), QString::fromLatin1(K::StatisticsTypeKey));
}

QString StatisticsDiagramPane::optionsNibName() const
{
    return QStringLiteral("StatisticsDiagramOptionsPresenter");
}

// The general diagram presenter is enough here; what is particular to statistics is the name it is
// given.
OptionsPresenter *StatisticsDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    return new DiagramOptionsPresenter(controller, optionsNibName());
}
