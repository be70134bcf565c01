/*
 * Shows the possible duplicates of one place in a table and merges the checked ones. The
 * constructor keeps the place and starts the sheet, manuallyCreateContentView() builds the
 * widgets, and sheetDidAppear() runs the search and fills the table. PlaceDuplicateSearch holds
 * the results and the check marks; the table model reads and writes them through the tableView
 * methods of this class. The search does not exist until the sheet has appeared, so code that can
 * run earlier tests m_search.
 */
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane_DuplicateSearchSheet.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/SheetBottomBar.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Place.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// The template arguments are part of the lookup: they must agree with the create<BaseSheet, Place
// *> call named beside EditPlaceKeys::DuplicateSearchSheet.
KW_REGISTER_CLASS(EditPlaceSheetPane_DuplicateSearchSheet, BaseSheet, Place *)

namespace {
QString text(const char *key)
{
    return L("Localizable", key);
}

// The coordinate column's header shows the coordinate image in place of a title.
class DuplicatesModel : public TableViewDataSourceModel
{
public:
    using TableViewDataSourceModel::TableViewDataSourceModel;
    // Finds the column by identifier, not by position, so the image stays with its column if the
    // columns are reordered. Other roles and columns go to the base model.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DecorationRole
            && identifierOfColumn(section) == QLatin1String("hasCoordinate"))
            return QIcon(QPixmap::fromImage(
                BRDrawing_ImagesHelper::imageNamed(QStringLiteral("HasCoordinateTableHeader"))));
        return TableViewDataSourceModel::headerData(section, orientation, role);
    }
};
} // namespace

EditPlaceSheetPane_DuplicateSearchSheet::EditPlaceSheetPane_DuplicateSearchSheet(
    Place *placeToFindDuplicates, QObject *parent)
    : BaseSheet(parent)
    , m_place(placeToFindDuplicates)
{
    // At this point the object already has its final type for this class, so virtual calls made
    // from init() reach the overrides below. From the BaseSheet constructor they would not.
    init();
}

EditPlaceSheetPane_DuplicateSearchSheet::~EditPlaceSheetPane_DuplicateSearchSheet() = default;

QString EditPlaceSheetPane_DuplicateSearchSheet::titleForHeader() const
{
    return text("_EditPlaceSheetPane_DuplicateSearchSheet_Title");
}

QWidget *EditPlaceSheetPane_DuplicateSearchSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 8);
    // Starts with the text for a nameless place; sheetWillAppear() replaces it when the place has
    // a location.
    m_nameLabel = new QLabel(text("_EditPlaceSheetPane_DuplicateSearchSheet_NoName"), view);
    m_nameLabel->setObjectName(QStringLiteral("placeToFindDuplicatesNameLabel"));
    QFont bold = m_nameLabel->font();
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    layout->addWidget(m_nameLabel);
    auto *informative = new QLabel(text("_EditPlaceSheetPane_DuplicateSearchSheet_Informative"), view);
    informative->setWordWrap(true);
    layout->addWidget(informative);
    // The identifiers are the contract with the tableView methods below, which compare them as
    // strings, and the order is the contract with nibDidLoad(), which sets widths by index. Change
    // them together.
    m_model = new DuplicatesModel(this,
        {{QStringLiteral("selectedForMerge"), text("_EditPlaceSheetPane_DuplicateSearchSheet_MergeColumn"),
             TableViewDataSourceModel::ColumnKind::Check},
            {QStringLiteral("name"), text("_EditPlaceSheetPane_DuplicateSearchSheet_PlaceColumn")},
            {QStringLiteral("hasCoordinate"), QString(), TableViewDataSourceModel::ColumnKind::Icon},
            {QStringLiteral("score"), text("_EditPlaceSheetPane_DuplicateSearchSheet_ScoreColumn")}},
        this);
    m_tableView = new AquaSelectionInfoTableView(view);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setModel(m_model);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_tableView, 1);

    auto *bar = new SheetBottomBar;
    setBottomBarContentView(bar);
    m_addButton = bar->addButton(
        text("_EditPlaceSheetPane_DuplicateSearchSheet_AddPlaceButton"), "addPlaceButton", false);
    QPushButton *cancel = bar->addButton(L("CoreCommon", "_Common_CancelButton"), "cancelButton", true);
    QPushButton *mergeButton =
        bar->addButton(text("_EditPlaceSheetPane_DuplicateSearchSheet_MergeButton"), "mergeButton", true);
    mergeButton->setDefault(true);
    connect(
        m_addButton, &QPushButton::clicked, this, &EditPlaceSheetPane_DuplicateSearchSheet::addPlaceToMerge);
    // Cancel only closes the sheet. The check marks live in the search, and the merge itself is
    // started from merge() alone.
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(mergeButton, &QPushButton::clicked, this, &EditPlaceSheetPane_DuplicateSearchSheet::merge);
    view->resize(560, 380);
    return view;
}

// Widths for the check, name and coordinate columns; the score column stretches over the rest. At
// the initial width of 560, less margins of 12 on both sides, 536 remain. The three columns take
// 392, which leaves about 144 for the score, less the table's own frame and row header.
void EditPlaceSheetPane_DuplicateSearchSheet::nibDidLoad()
{
    m_tableView->setColumnWidth(0, 60);
    m_tableView->setColumnWidth(1, 300);
    m_tableView->setColumnWidth(2, 32);
}

void EditPlaceSheetPane_DuplicateSearchSheet::sheetWillAppear()
{
    // An empty location keeps the nameless text set when the label was created.
    if (m_nameLabel && m_place && !m_place->locationString().isEmpty())
        m_nameLabel->setText(m_place->locationString());
}

void EditPlaceSheetPane_DuplicateSearchSheet::sheetDidAppear()
{
    // The search starts only after the sheet has appeared. It has to be complete before
    // reloadData(), because until then the model has been told of zero rows.
    m_search = std::make_unique<PlaceDuplicateSearch>(m_place);
    m_search->generateResults();
    m_model->reloadData();
}

int EditPlaceSheetPane_DuplicateSearchSheet::numberOfRowsInTableView() const
{
    // Zero rows before the search exists also keeps the table from asking for cells, which
    // tableViewObjectValue() relies on, as it uses m_search without a test.
    return m_search ? int(m_search->results().size()) : 0;
}

QVariant EditPlaceSheetPane_DuplicateSearchSheet::tableViewObjectValue(const QString &column, int row) const
{
    // value() returns a default result for a row out of range instead of failing.
    const PlaceDuplicateSearchResult result = m_search->results().value(row);
    // A place can be deleted while its result is still listed; its cells then turn empty.
    if (!result.place || !result.place->isAlive())
        return QVariant();
    if (column == QLatin1String("selectedForMerge"))
        return result.selectedForMerge;
    if (column == QLatin1String("name"))
        return result.place->locationString();
    if (column == QLatin1String("hasCoordinate"))
        return result.hasCoordinate ? QVariant::fromValue(
                   BRDrawing_ImagesHelper::imageNamed(QStringLiteral("HasCoordinateTableHeader")))
                                    : QVariant();
    // Reached by the score column, the only one left. The score is a fraction shown as a rounded
    // percentage: 0.876 becomes 87.6 and is shown as "88 %".
    return QStringLiteral("%1 %").arg(qRound(result.score * 100));
}

bool EditPlaceSheetPane_DuplicateSearchSheet::tableViewIsCellEditable(const QString &column, int) const
{
    return column == QLatin1String("selectedForMerge");
}

void EditPlaceSheetPane_DuplicateSearchSheet::tableViewSetObjectValue(
    const QVariant &value, const QString &column, int row)
{
    // The row is the index into the search results, the same one used for reading. The mark is
    // stored in the search, so it is still there when the table reloads.
    if (m_search && column == QLatin1String("selectedForMerge"))
        m_search->setSelectedForMerge(row, value.toBool());
}

void EditPlaceSheetPane_DuplicateSearchSheet::addPlaceToMerge()
{
    // The selection list is filled from the place's own context, so without one there is nothing
    // to choose from.
    if (!m_place || !m_place->managedObjectContext())
        return;
    auto *widget = new PlaceSelectionWidget(m_place->managedObjectContext());
    // The target is set before the widget is shown, so a commit has somewhere to go from the
    // start.
    widget->setCommitTargetAndAction(
        this, &EditPlaceSheetPane_DuplicateSearchSheet::addPlaceToMergeWidgetDidCommit);
    widget->showAttachedToView(m_addButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void EditPlaceSheetPane_DuplicateSearchSheet::addPlaceToMergeWidgetDidCommit(BaseFloatingWidget *widget)
{
    // The commit hands over the base widget type. The cast gives null for any other kind of
    // widget, and the call then does nothing.
    auto *selection = qobject_cast<PlaceSelectionWidget *>(widget);
    if (!selection || !m_search)
        return;
    const QVariantList places = selection->selectedPlaces();
    if (places.isEmpty())
        return;
    // Only the first selected place is taken, even if the widget reports several; adding more
    // means opening it again.
    auto *place = kvcObjectAs<Place>(places.first());
    if (!place)
        return;
    // The search takes the place in first, then the table reloads, since the number of rows may
    // have changed.
    m_search->addUserSelectedPlaceToResults(place);
    m_model->reloadData();
}

void EditPlaceSheetPane_DuplicateSearchSheet::merge()
{
    // If the search was never created there is nothing to merge, and the sheet just closes.
    // Otherwise the merge runs to its end before close().
    if (m_search)
        m_search->executeMergeForSelectedPlaces();
    close();
}
