/*
 * Lists the places of a database that have no usable coordinate, searches for coordinate proposals
 * for one after the other, and writes the proposal the user picks into the place. Building the
 * content view fills the rows and starts the search. From then on evaluateNextEvent asks for the
 * head of a queue of row numbers, foundCoordinates stores the answer and schedules the next step,
 * and an empty queue ends the run. A row number means the same in m_rows, in the queue and in the
 * places list, so the three must keep the same order.
 */
#include "app/FunctionPanes/View/Maps/FindMissingCoordinatesForPlacesSheet.h"

#include "app/FunctionPanes/View/Maps/CoordinateProposals.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

KW_REGISTER_CLASS(FindMissingCoordinatesForPlacesSheet, BaseSheet, ManagedObjectContext *)

namespace {

QString text(const char *key)
{
    return L("Localizable", key);
}

// The values are column positions, so their order has to match the header labels set in
// manuallyCreateContentView. The same goes for ProposalColumn below.
enum PlaceColumn { PlaceCheckColumn, PlaceNameColumn, PlaceCountColumn };
enum ProposalColumn {
    ProposalIconColumn,
    ProposalPlaceColumn,
    ProposalCountyColumn,
    ProposalStateColumn,
    ProposalCountryColumn,
    ProposalLatitudeColumn,
    ProposalLongitudeColumn
};

// The key under which the next search step is scheduled. foundCoordinates and stopPlaceEvaluation
// have to use the same one, or a pending step could not be cancelled.
const QString evaluateStep = QStringLiteral("evaluateNextEvent");

double numberFromText(const QVariant &value)
{
    QString typed = value.toString().trimmed();
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    return typed.toDouble();
}

} // namespace

// Rows

FindMissingCoordinatesForPlacesSheet_Place::FindMissingCoordinatesForPlacesSheet_Place(Place *place)
    : m_place(place)
    , m_locationString(place->locationString())
{
}

// An empty list counts as an answer too: m_queried is set either way, which lets matchCount tell a
// fruitless search from one still to come.
void FindMissingCoordinatesForPlacesSheet_Place::setProposedPlaces(const QList<QVariantMap> &proposals)
{
    m_proposedPlaces = proposals;
    m_queried = true;
}

// Three states share the column: "-" while the place waits for its search, blank when the search
// found nothing, otherwise the number of proposals.
QString FindMissingCoordinatesForPlacesSheet_Place::matchCount() const
{
    if (!m_queried)
        return QStringLiteral("-");
    return m_proposedPlaces.isEmpty() ? QString() : QString::number(m_proposedPlaces.size());
}

QString FindMissingCoordinatesForPlacesSheet_Place::assignedImage() const
{
    return m_assigned ? QStringLiteral("CheckMark") : QString();
}

// Flattens a search result into the map that the proposals list shows and assignProposedPlace
// reads back by the same keys. Both source flags are kept besides the icon name, since the icon
// name is overwritten once a proposal is assigned.
QVariantMap FindMissingCoordinatesForPlacesSheet_Place::proposalFrom(const FoundCoordinate &found)
{
    QVariantMap proposal;
    proposal.insert(QStringLiteral("place"), found.place);
    proposal.insert(QStringLiteral("county"), found.county);
    proposal.insert(QStringLiteral("state"), found.state);
    proposal.insert(QStringLiteral("country"), found.country);
    // Twelve significant digits, so 151.209295512345 becomes "151.209295512". QString::number
    // always writes a decimal point, whatever the user's locale.
    proposal.insert(QStringLiteral("latitude"), QString::number(found.latitude, 'g', 12));
    proposal.insert(QStringLiteral("longitude"), QString::number(found.longitude, 'g', 12));
    proposal.insert(QStringLiteral("isFromLocalDatabase"), found.isFromLocalDatabase);
    proposal.insert(QStringLiteral("isFromService"), found.isFromService);
    proposal.insert(QStringLiteral("assignedImage"), CoordinateProposals::sourceIconName(found));
    proposal.insert(QStringLiteral("isAssignedPlace"), false);
    return proposal;
}

// Works out the source icon again from the two stored flags. The FoundCoordinate made here carries
// nothing else.
QString FindMissingCoordinatesForPlacesSheet_Place::sourceImageOf(const QVariantMap &proposal)
{
    FoundCoordinate found;
    found.isFromLocalDatabase = proposal.value(QStringLiteral("isFromLocalDatabase")).toBool();
    found.isFromService = proposal.value(QStringLiteral("isFromService")).toBool();
    return CoordinateProposals::sourceIconName(found);
}

// Writes the proposal's position, and on request its names, into the place and moves the check
// mark to it. Returns false with nothing written when the index is out of range, the place is gone
// or no coordinate could be created.
bool FindMissingCoordinatesForPlacesSheet_Place::assignProposedPlace(int index, bool alsoNames)
{
    if (index < 0 || index >= m_proposedPlaces.size() || !m_place || !m_place->isAlive())
        return false;
    const QVariantMap chosen = m_proposedPlaces.at(index);
    Coordinate *coordinate = m_place->createCoordinate();
    if (!coordinate)
        return false;
    coordinate->setLatitude(numberFromText(chosen.value(QStringLiteral("latitude"))));
    coordinate->setLongitude(numberFromText(chosen.value(QStringLiteral("longitude"))));
    // All four name fields are replaced together, so a field that is empty in the proposal is
    // emptied in the place as well.
    if (alsoNames) {
        m_place->setPlace(chosen.value(QStringLiteral("place")).toString());
        m_place->setCounty(chosen.value(QStringLiteral("county")).toString());
        m_place->setState(chosen.value(QStringLiteral("state")).toString());
        m_place->setCountry(chosen.value(QStringLiteral("country")).toString());
    }
    // Every proposal is rewritten, not just the chosen one, so that at most one carries the mark.
    // If proposal 0 was assigned before and 2 is chosen now, 0 gets its source icon back and 2
    // gets the check mark.
    for (int i = 0; i < m_proposedPlaces.size(); ++i) {
        QVariantMap &proposal = m_proposedPlaces[i];
        proposal.insert(QStringLiteral("isAssignedPlace"), i == index);
        proposal.insert(QStringLiteral("assignedImage"),
            i == index ? QStringLiteral("CheckMark") : sourceImageOf(proposal));
    }
    m_assigned = true;
    return true;
}

// The sheet

FindMissingCoordinatesForPlacesSheet::FindMissingCoordinatesForPlacesSheet(ManagedObjectContext *context)
    : m_context(context)
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    // The default is stored only when the key is absent, so a choice made earlier survives. It has
    // to be there before manuallyCreateContentView reads it for the check box.
    if (!defaults->hasKey(QLatin1String(autoAssignPlaceNameKey)))
        defaults->setBoolForKey(true, QLatin1String(autoAssignPlaceNameKey));
    init();
}

// The search callback and the deferred step both capture this, so neither may outlive the sheet.
FindMissingCoordinatesForPlacesSheet::~FindMissingCoordinatesForPlacesSheet()
{
    stopPlaceEvaluation();
}

QString FindMissingCoordinatesForPlacesSheet::titleForHeader() const
{
    return text("_FindMissingCoordinatesForPlacesSheet_HeaderTitle");
}

QWidget *FindMissingCoordinatesForPlacesSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->resize(760, 460);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, view);
    m_splitter->setObjectName(QStringLiteral("splitView"));
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    m_placesList = new QTreeWidget(m_splitter);
    m_placesList->setObjectName(QStringLiteral("placesTableView"));
    m_placesList->setRootIsDecorated(false);
    m_placesList->setUniformRowHeights(true);
    m_placesList->setColumnCount(3);
    m_placesList->setHeaderLabels({QString(), text("_FindMissingCoordinatesForPlacesSheet_PlaceColumn"),
        text("_FindMissingCoordinatesForPlacesSheet_CountColumn")});
    m_placesList->header()->setSectionResizeMode(PlaceCheckColumn, QHeaderView::Fixed);
    m_placesList->setColumnWidth(PlaceCheckColumn, 24);
    m_placesList->header()->setStretchLastSection(false);
    m_placesList->header()->setSectionResizeMode(PlaceNameColumn, QHeaderView::Stretch);
    m_placesList->header()->setSectionResizeMode(PlaceCountColumn, QHeaderView::Fixed);
    m_placesList->setColumnWidth(PlaceCountColumn, 56);
    // The divider stays between 150 and 350 points.
    m_placesList->setMinimumWidth(150);
    m_placesList->setMaximumWidth(350);
    connect(
        m_placesList, &QTreeWidget::itemSelectionChanged, this, [this] { showProposalsOfSelectedPlace(); });
    // The label is a child of the viewport, not of a layout, so it lies over the empty list.
    // fillPlacesController finds it again by its object name.
    auto *empty = new QLabel(
        text("_FindMissingCoordinatesForPlacesSheet_NoPlacesFoundEmptyListString"), m_placesList->viewport());
    empty->setObjectName(QStringLiteral("emptyListLabel"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: #808080"));
    empty->resize(300, 120);
    empty->hide();

    m_proposalsList = new QTreeWidget(m_splitter);
    m_proposalsList->setObjectName(QStringLiteral("proposedPlacesTableView"));
    m_proposalsList->setRootIsDecorated(false);
    m_proposalsList->setUniformRowHeights(true);
    m_proposalsList->setColumnCount(7);
    m_proposalsList->setHeaderLabels({QString(), text("_CoordinatesSelectionWidget_PlaceColumn"),
        text("_CoordinatesSelectionWidget_CountyColumn"), text("_CoordinatesSelectionWidget_StateColumn"),
        text("_CoordinatesSelectionWidget_CountryColumn"),
        text("_FindMissingCoordinatesForPlacesSheet_LatitudeColumn"),
        text("_FindMissingCoordinatesForPlacesSheet_LongitudeColumn")});
    m_proposalsList->headerItem()->setIcon(
        ProposalIconColumn, CoordinateProposals::icon(QStringLiteral("CoordinatesWidgetSourceHeaderIcon")));
    m_proposalsList->header()->setSectionResizeMode(ProposalIconColumn, QHeaderView::Fixed);
    m_proposalsList->setColumnWidth(ProposalIconColumn, 28);
    connect(m_proposalsList, &QTreeWidget::itemSelectionChanged, this, [this] { updateAssignButton(); });
    connect(m_proposalsList, &QTreeWidget::itemDoubleClicked, this, [this] { assignPlace(); });
    // Extra width goes to the proposals list alone. The starting sizes of 250 and 510 add up to
    // the view's width of 760.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({250, 510});

    auto *bottom = new QWidget;
    bottom->resize(view->width(), 44);
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(12, 8, 12, 8);
    m_progress = new QProgressBar(bottom);
    m_progress->setObjectName(QStringLiteral("progressIndicator"));
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(140);
    buttons->addWidget(m_progress);
    m_assignNames = new QCheckBox(text("_FindMissingCoordinatesForPlacesSheet_AssignNames"), bottom);
    m_assignNames->setObjectName(QStringLiteral("assignPlaceNameFromDownloadedPlaceCheckBox"));
    m_assignNames->setChecked(
        UserDefaults::standardUserDefaults()->boolForKey(QLatin1String(autoAssignPlaceNameKey)));
    // The choice is saved on each toggle, so it is kept however the sheet is closed.
    connect(m_assignNames, &QCheckBox::toggled, this, [](bool checked) {
        UserDefaults::standardUserDefaults()->setBoolForKey(checked, QLatin1String(autoAssignPlaceNameKey));
    });
    buttons->addWidget(m_assignNames);
    buttons->addStretch(1);
    m_assignButton = new QPushButton(text("_FindMissingCoordinatesForPlacesSheet_AssignButton"), bottom);
    m_assignButton->setObjectName(QStringLiteral("assignThisCoordinateButton"));
    m_assignButton->setEnabled(false);
    // In a dialog, an auto-default button would be pressed by the Return key, which could assign a
    // coordinate unintentionally.
    m_assignButton->setAutoDefault(false);
    connect(m_assignButton, &QPushButton::clicked, this, [this] { assignPlace(); });
    buttons->addWidget(m_assignButton);
    auto *closeButton = new QPushButton(L("CoreCommon", "_Common_CloseButton"), bottom);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    buttons->addWidget(closeButton);
    setBottomBarContentView(bottom);

    // Has to come last: it also starts the search, which writes to the progress bar and the places
    // list.
    fillPlacesController();
    return view;
}

// Rebuilds the rows, their list items and the queue in one pass, sorted by location, and then
// starts the search. The queue ends up as 0, 1, 2 and so on, so places are searched from the top
// of the list down.
void FindMissingCoordinatesForPlacesSheet::fillPlacesController()
{
    m_placesToEvaluate.clear();
    m_rows.clear();
    if (m_context) {
        // A coordinate that was made and never given a position is as good as none.
        for (Place *place : m_context->objectsOfEntityAs<Place>(Place::entityNameOfClass())) {
            Coordinate *coordinate = place->coordinate();
            if (!coordinate || coordinate->isEmpty())
                m_rows.push_back(std::make_unique<FindMissingCoordinatesForPlacesSheet_Place>(place));
        }
    }
    // Numeric mode puts "District 2" before "District 10", and case is ignored. Sort keys are
    // computed once per row, which is cheaper than collating both strings at each comparison.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<std::pair<QCollatorSortKey, size_t>> keys;
    keys.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        keys.emplace_back(collator.sortKey(m_rows[i]->locationString()), i);
    std::stable_sort(
        keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    std::vector<std::unique_ptr<FindMissingCoordinatesForPlacesSheet_Place>> sorted;
    sorted.reserve(m_rows.size());
    // Each index occurs exactly once in keys, so each row is moved once and no null pointer ends
    // up in the sorted list.
    for (const auto &key : keys)
        sorted.push_back(std::move(m_rows[key.second]));
    m_rows.swap(sorted);

    QList<QTreeWidgetItem *> items;
    items.reserve(int(m_rows.size()));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        auto *item = new QTreeWidgetItem;
        item->setText(PlaceNameColumn, m_rows[i]->locationString());
        item->setText(PlaceCountColumn, m_rows[i]->matchCount());
        item->setTextAlignment(PlaceCountColumn, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
        m_placesToEvaluate.append(int(i));
    }
    m_placesList->clear();
    m_placesList->addTopLevelItems(items);
    if (auto *empty = m_placesList->viewport()->findChild<QLabel *>(QStringLiteral("emptyListLabel")))
        empty->setVisible(m_rows.empty());
    startPlaceEvaluation();
}

// The wrapper must exist before the first step, because evaluateNextEvent takes a missing one as a
// stopped search. Without rows the range 0 to 0 would make Qt show a busy bar, but the first step
// finds the queue empty and hides it at once.
void FindMissingCoordinatesForPlacesSheet::startPlaceEvaluation()
{
    m_wrapper = std::make_unique<FindCoordinatesWrapper>(m_context);
    m_progress->setRange(0, int(m_rows.size()));
    m_progress->setValue(0);
    m_progress->show();
    evaluateNextEvent();
}

// Only looks at the head of the queue; foundCoordinates removes it once the answer is in. Thus one
// search runs at a time and an answer always belongs to the head.
void FindMissingCoordinatesForPlacesSheet::evaluateNextEvent()
{
    if (!m_wrapper)
        return;
    if (m_placesToEvaluate.isEmpty()) {
        stopPlaceEvaluation();
        return;
    }
    Place *place = m_rows[size_t(m_placesToEvaluate.first())]->place();
    // Rows less those still waiting gives the number done: with 5 rows and 3 in the queue the bar
    // stands at 2.
    m_progress->setValue(int(m_rows.size()) - int(m_placesToEvaluate.size()));
    // A place deleted in the meantime is answered with an empty result, so it leaves the queue
    // like any other and the run goes on.
    if (!place || !place->isAlive()) {
        foundCoordinates(FoundCoordinates());
        return;
    }
    // The country comes second here, unlike the order of place, county, state and country used
    // elsewhere in the sheet.
    m_wrapper->findCoordinates(place->place(), place->country(), place->county(), place->state(),
        [this](const FoundCoordinates &answer) { foundCoordinates(answer); });
}

// Takes the head of the queue as the row the answer is for, stores the proposals and updates the
// display.
void FindMissingCoordinatesForPlacesSheet::foundCoordinates(const FoundCoordinates &answer)
{
    if (m_placesToEvaluate.isEmpty())
        return;
    const int row = m_placesToEvaluate.takeFirst();
    QList<QVariantMap> proposals;
    proposals.reserve(answer.results.size());
    for (const FoundCoordinate &found : answer.results)
        proposals.append(FindMissingCoordinatesForPlacesSheet_Place::proposalFrom(found));
    m_rows[size_t(row)]->setProposedPlaces(proposals);
    refreshPlaceItem(row);
    m_progress->setValue(int(m_rows.size()) - int(m_placesToEvaluate.size()));
    // The right-hand list shows the selected place only, so answers for other rows leave it and
    // its selection alone.
    if (row == selectedRow())
        showProposalsOfSelectedPlace();
    // A direct call would let the last answer destroy m_wrapper while the callback given to it is
    // still running. Going through Deferred also keeps a run of deleted places from nesting calls.
    Deferred::call(this, evaluateStep, stepDelayMs, [this] { evaluateNextEvent(); });
}

// Runs at the end of the queue, on closing and on destruction, so it has to bear being called
// repeatedly: the wrapper is cancelled only if it still exists. Resetting it also turns any later
// evaluateNextEvent into a no-op.
void FindMissingCoordinatesForPlacesSheet::stopPlaceEvaluation()
{
    Deferred::cancel(this, evaluateStep);
    if (m_wrapper) {
        m_wrapper->cancelFindCoordinates();
        m_wrapper.reset();
    }
    if (m_progress)
        m_progress->hide();
}

void FindMissingCoordinatesForPlacesSheet::sheetWillClose()
{
    stopPlaceEvaluation();
    BaseSheet::sheetWillClose();
}

void FindMissingCoordinatesForPlacesSheet::refreshPlaceItem(int row)
{
    QTreeWidgetItem *item = m_placesList ? m_placesList->topLevelItem(row) : nullptr;
    if (!item)
        return;
    const FindMissingCoordinatesForPlacesSheet_Place &place = *m_rows[size_t(row)];
    item->setText(PlaceCountColumn, place.matchCount());
    item->setIcon(PlaceCheckColumn, CoordinateProposals::icon(place.assignedImage()));
    // The image name is kept as item data too, since it cannot be read back from a QIcon.
    item->setData(PlaceCheckColumn, Qt::UserRole, place.assignedImage());
}

// Gives -1 when nothing is selected or the list does not exist, so callers must check before
// indexing m_rows.
int FindMissingCoordinatesForPlacesSheet::selectedRow() const
{
    if (!m_placesList)
        return -1;
    const QList<QTreeWidgetItem *> selected = m_placesList->selectedItems();
    return selected.isEmpty() ? -1 : m_placesList->indexOfTopLevelItem(selected.first());
}

// Refills the right-hand list in the order of proposedPlaces, which lets an item's position serve
// as the proposal's index. Clearing drops the selection, hence the button update at the end, even
// when no place is selected.
void FindMissingCoordinatesForPlacesSheet::showProposalsOfSelectedPlace()
{
    if (!m_proposalsList)
        return;
    const int row = selectedRow();
    m_proposalsList->clear();
    if (row >= 0) {
        QList<QTreeWidgetItem *> items;
        for (const QVariantMap &proposal : m_rows[size_t(row)]->proposedPlaces()) {
            auto *item = new QTreeWidgetItem;
            const QString image = proposal.value(QStringLiteral("assignedImage")).toString();
            item->setIcon(ProposalIconColumn, CoordinateProposals::icon(image));
            item->setData(ProposalIconColumn, Qt::UserRole, image);
            item->setText(ProposalPlaceColumn, proposal.value(QStringLiteral("place")).toString());
            item->setText(ProposalCountyColumn, proposal.value(QStringLiteral("county")).toString());
            item->setText(ProposalStateColumn, proposal.value(QStringLiteral("state")).toString());
            item->setText(ProposalCountryColumn, proposal.value(QStringLiteral("country")).toString());
            item->setText(ProposalLatitudeColumn, proposal.value(QStringLiteral("latitude")).toString());
            item->setText(ProposalLongitudeColumn, proposal.value(QStringLiteral("longitude")).toString());
            items.append(item);
        }
        m_proposalsList->addTopLevelItems(items);
    }
    updateAssignButton();
}

// The button is enabled only for a selected proposal that is not already the assigned one. The
// button is created after both lists, so the check for it covers selection changes during setup.
void FindMissingCoordinatesForPlacesSheet::updateAssignButton()
{
    if (!m_assignButton)
        return;
    const int row = selectedRow();
    QTreeWidgetItem *current = m_proposalsList->selectedItems().value(0);
    const int index = current ? m_proposalsList->indexOfTopLevelItem(current) : -1;
    // The order of the conditions matters: row must be known to be non-negative before it is used
    // to index m_rows.
    bool enabled = row >= 0 && index >= 0 && index < m_rows[size_t(row)]->proposedPlaces().size();
    if (enabled)
        enabled = !m_rows[size_t(row)]
                       ->proposedPlaces()
                       .at(index)
                       .value(QStringLiteral("isAssignedPlace"))
                       .toBool();
    m_assignButton->setEnabled(enabled);
}

// Serves both the button and a double click on a proposal. When the assignment fails, the lists
// stay as they are.
void FindMissingCoordinatesForPlacesSheet::assignPlace()
{
    const int row = selectedRow();
    QTreeWidgetItem *current = m_proposalsList ? m_proposalsList->selectedItems().value(0) : nullptr;
    if (row < 0 || !current)
        return;
    const int index = m_proposalsList->indexOfTopLevelItem(current);
    if (!m_rows[size_t(row)]->assignProposedPlace(index, m_assignNames && m_assignNames->isChecked()))
        return;
    refreshPlaceItem(row);
    showProposalsOfSelectedPlace();
    // Refilling the list has dropped the selection. The order of the proposals has not changed, so
    // the same index finds the item just assigned.
    if (QTreeWidgetItem *again = m_proposalsList->topLevelItem(index))
        again->setSelected(true);
    m_assignButton->setEnabled(false);
}
