/*
 * Searches for coordinates by place, county, state and country and lists the candidates for the
 * user to choose from. Typing, the name setters and the first showing all lead to
 * searchFieldChanged, which empties the list, cancels the running search and starts another; the
 * answer arrives in found, which fills the rows. The rows and m_results share one order, and
 * selectedResult relies on it to get from a row to its data. The selection drives the preview map,
 * and selectedProposal hands the chosen result to the opener.
 */
#include "app/FunctionPanes/View/Maps/CoordinatesSelectionWidget.h"

#include "app/FunctionPanes/View/Maps/CoordinateProposals.h"
#include "app/FunctionPanes/View/Maps/MapsTileSource.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "KinweaveCore/Stats/BrelinStats.h"
#include "platform/ClassRegistry.h"

#include "platform/Localization.h"
#include "platform/MapCanvas.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/MapView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

// After the base class come the constructor's parameter types in their order, four strings and the
// context; keep the two in step.
KW_REGISTER_CLASS(CoordinatesSelectionWidget, BaseFloatingWidget, QString, QString, QString, QString,
    ManagedObjectContext *)

namespace {

constexpr double previewAltitude = 500000;

QString text(const char *key)
{
    return L("Localizable", key);
}

// The values are column indexes, so their order must match the header labels, and a new column
// also needs the column count in buildContent raised.
enum Column {
    SourceColumn,
    PlaceColumn,
    CountyColumn,
    StateColumn,
    CountryColumn,
    PopulationColumn,
    NamesColumn
};

// "Vienna, Austria" gives "Vienna". Text without a comma comes back whole, and text that starts
// with one gives an empty string.
QString beforeComma(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? text : text.left(comma);
}

} // namespace

// The names are only stored here. They reach the fields on the first showing, so building the
// widget starts no search.
CoordinatesSelectionWidget::CoordinatesSelectionWidget(const QString &placeName, const QString &countryName,
    const QString &stateName, const QString &countyName, ManagedObjectContext *context)
    : m_context(context)
    , m_placeName(placeName)
    , m_countryName(countryName)
    , m_stateName(stateName)
    , m_countyName(countyName)
{
    buildContent();
}

// The search callback holds a plain pointer to this widget, so a running search is cancelled
// before the widget goes.
CoordinatesSelectionWidget::~CoordinatesSelectionWidget()
{
    if (m_wrapper)
        m_wrapper->cancelFindCoordinates();
}

// Builds the controls and connects them, leaving the fields empty for prepareForFirstShow. The
// buttons come last, after the content view is set.
void CoordinatesSelectionWidget::buildContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("CoordinatesSelectionWidgetContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(10, 10, 10, 4);
    auto *fields = new QGridLayout;
    const auto field = [content](const char *placeholder, const char *name) {
        auto *edit = new QLineEdit(content);
        edit->setPlaceholderText(L("Localizable", placeholder));
        edit->setObjectName(QLatin1String(name));
        edit->setClearButtonEnabled(true);
        return edit;
    };
    m_placeField = field("_CoordinatesSelectionWidget_PlaceField", "placeSearchField");
    m_countyField = field("_CoordinatesSelectionWidget_CountyField", "countySearchField");
    m_stateField = field("_CoordinatesSelectionWidget_StateField", "stateSearchField");
    m_countryField = field("_CoordinatesSelectionWidget_CountryField", "countrySearchField");
    fields->addWidget(m_placeField, 0, 0);
    fields->addWidget(m_countyField, 0, 1);
    fields->addWidget(m_stateField, 1, 0);
    fields->addWidget(m_countryField, 1, 1);
    column->addLayout(fields);
    // textEdited reports typing only, not setText. Code that fills fields therefore calls
    // searchFieldChanged itself, and filling all four costs one search instead of four.
    for (QLineEdit *edit :
        {m_placeField.data(), m_countyField.data(), m_stateField.data(), m_countryField.data()})
        connect(edit, &QLineEdit::textEdited, this, [this] { searchFieldChanged(); });

    auto *row = new QHBoxLayout;
    auto *listColumn = new QVBoxLayout;
    m_list = new QTreeWidget(content);
    m_list->setObjectName(QStringLiteral("resultList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setColumnCount(7);
    m_list->setHeaderLabels({QString(), text("_CoordinatesSelectionWidget_PlaceColumn"),
        text("_CoordinatesSelectionWidget_CountyColumn"), text("_CoordinatesSelectionWidget_StateColumn"),
        text("_CoordinatesSelectionWidget_CountryColumn"),
        text("_CoordinatesSelectionWidget_PopulationColumn"),
        text("_CoordinatesSelectionWidget_AlternateNamesColumn")});
    m_list->headerItem()->setIcon(
        SourceColumn, CoordinateProposals::icon(QStringLiteral("CoordinatesWidgetSourceHeaderIcon")));
    m_list->header()->setSectionResizeMode(SourceColumn, QHeaderView::Fixed);
    m_list->setColumnWidth(SourceColumn, 28);
    m_list->setColumnWidth(PlaceColumn, 130);
    m_list->setColumnWidth(CountyColumn, 110);
    m_list->setColumnWidth(StateColumn, 110);
    m_list->setColumnWidth(CountryColumn, 100);
    m_list->setColumnWidth(PopulationColumn, 80);
    m_list->setMinimumSize(420, 220);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    // A double-click commits like the assign button, but only when a row with a result is
    // selected.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selectedResult())
            commit(m_list);
    });
    listColumn->addWidget(m_list, 1);
    // The list's empty text: over the list, shown while it has no rows.
    m_emptyLabel = new QLabel(m_list->viewport());
    m_emptyLabel->setObjectName(QStringLiteral("emptyListLabel"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setStyleSheet(QStringLiteral("color: #808080"));
    // The label lies over the list's viewport, so clicks have to pass through it to the list.
    m_emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLabel->resize(420, 160);
    m_emptyLabel->hide();
    m_indicator = new QProgressBar(content);
    m_indicator->setObjectName(QStringLiteral("indicator"));
    // An equal minimum and maximum makes the bar show a busy state, as the length of a search is
    // not known.
    m_indicator->setRange(0, 0);
    m_indicator->setTextVisible(false);
    m_indicator->setMaximumHeight(6);
    m_indicator->hide();
    listColumn->addWidget(m_indicator);
    m_message = new QLabel(content);
    m_message->setObjectName(QStringLiteral("messageText"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #a03030"));
    m_message->hide();
    listColumn->addWidget(m_message);
    row->addLayout(listColumn, 1);

    // The canvas and the tile source belong to this widget and not to the content, so the plain
    // pointers to them stay valid as long as the widget lives.
    m_canvas = new MapCanvas(this);
    m_tileSource = new MapsTileSource(this);
    m_canvas->setTileSource(m_tileSource);
    m_mapView = new MapView(m_canvas, content);
    m_mapView->setObjectName(QStringLiteral("previewMap"));
    m_mapView->setFixedSize(240, 240);
    row->addWidget(m_mapView);
    column->addLayout(row, 1);

    m_assignNames = new QCheckBox(text("_CoordinatesSelectionWidget_AlsoAssignNames"), content);
    m_assignNames->setObjectName(QStringLiteral("shouldAlsoAssignPlaceNameComponentsCheckBox"));
    // Set before the signal is connected, so the default is not written to the user defaults as if
    // the user had chosen it. Later changes are stored at once, whether or not a result is
    // committed.
    m_assignNames->setChecked(true);
    connect(m_assignNames, &QCheckBox::toggled, this, [](bool checked) {
        UserDefaults::standardUserDefaults()->setBoolForKey(checked, QLatin1String(assignNamesKey));
    });
    column->addWidget(m_assignNames);
    auto *credit = new QLabel(CoordinateProposals::gazetteerCredit(), content);
    credit->setObjectName(QStringLiteral("gazetteerCredit"));
    credit->setStyleSheet(QStringLiteral("color: #808080; font-size: 9pt"));
    column->addWidget(credit);

    content->resize(760, 380);
    setContentView(content);
    addButtons();
}

void CoordinatesSelectionWidget::addButtons()
{
    auto *cancelButton = new QPushButton(L("CoreCommon", "_Common_CancelButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    auto *assignButton = new QPushButton(text("_CoordinatesSelectionWidget_AssignButton"));
    assignButton->setObjectName(QStringLiteral("commitButton"));
    assignButton->setDefault(true);
    // commit receives the widget that triggered it: the button here, the list for a double-click.
    connect(assignButton, &QPushButton::clicked, this, [this, assignButton] { commit(assignButton); });
    addBottomButton(cancelButton);
    addBottomButton(assignButton);
}

void CoordinatesSelectionWidget::showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge)
{
    // The flag is set before the work, so the fields are filled and searched once, and showing the
    // widget again keeps what the user typed.
    if (!m_prepared) {
        m_prepared = true;
        prepareForFirstShow();
    }
    BaseFloatingWidget::showWithRect(rect, ofView, andPreferredEdge);
}

void CoordinatesSelectionWidget::prepareForFirstShow()
{
    if (!m_countryName.isEmpty())
        m_countryField->setText(m_countryName);
    if (!m_stateName.isEmpty())
        m_stateField->setText(m_stateName);
    if (!m_countyName.isEmpty())
        m_countyField->setText(m_countyName);
    if (!m_placeName.isEmpty())
        m_placeField->setText(m_placeName);
    searchFieldChanged();
    // No answer has come yet, so this puts the map into its dimmed state without a pin.
    selectionChanged();
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    // Without a stored choice the box keeps the checked state from buildContent.
    if (defaults->hasKey(QLatin1String(assignNamesKey))) {
        // Signals are blocked so that restoring the stored choice does not write it back.
        const QSignalBlocker blocker(m_assignNames);
        m_assignNames->setChecked(defaults->boolForKey(QLatin1String(assignNamesKey)));
    }
}

void CoordinatesSelectionWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    if (BrelinStats *stats = BrelinStats::sharedStats())
        stats->incrementCounterForStatsKey(QStringLiteral("CoordinatesSelectionWidget"));
    if (m_placeField)
        m_placeField->setFocus();
}

// The field pointers turn null when the content is destroyed, and the name then reads as a null
// string instead of failing.
QString CoordinatesSelectionWidget::searchedPlaceName() const
{
    return m_placeField ? m_placeField->text() : QString();
}

QString CoordinatesSelectionWidget::searchedCountyName() const
{
    return m_countyField ? m_countyField->text() : QString();
}

QString CoordinatesSelectionWidget::searchedStateName() const
{
    return m_stateField ? m_stateField->text() : QString();
}

QString CoordinatesSelectionWidget::searchedCountryName() const
{
    return m_countryField ? m_countryField->text() : QString();
}

void CoordinatesSelectionWidget::setPlaceName(const QString &name)
{
    // A null name means no change, while an empty one that is not null clears the field and
    // searches again.
    if (name.isNull())
        return;
    // The stored name must follow the field: prepareForFirstShow copies it in, and would otherwise
    // bring back the constructor's name if this is called before the first showing.
    m_placeName = name;
    m_placeField->setText(name);
    searchFieldChanged();
}

void CoordinatesSelectionWidget::setCountryName(const QString &name)
{
    if (name.isNull())
        return;
    m_countryName = name;
    m_countryField->setText(name);
    searchFieldChanged();
}

void CoordinatesSelectionWidget::setPlaceNameIgnoringCommaSeparator(const QString &name)
{
    // Only the first part is searched, and null is passed on as null so that setPlaceName still
    // ignores it.
    setPlaceName(name.isNull() ? name : beforeComma(name));
}

void CoordinatesSelectionWidget::setCountryNameIgnoringCommaSeparator(const QString &name)
{
    setCountryName(name.isNull() ? name : beforeComma(name));
}

void CoordinatesSelectionWidget::searchFieldChanged()
{
    // The results and the rows are dropped together, because a row's index is used as an index
    // into m_results.
    m_results.clear();
    m_list->clear();
    m_message->clear();
    m_message->hide();
    // Cancelling comes before the test for blank fields, so clearing the last field also stops the
    // running search and its answer cannot refill the list.
    if (m_wrapper)
        m_wrapper->cancelFindCoordinates();
    if (searchedPlaceName().trimmed().isEmpty() && searchedCountyName().trimmed().isEmpty()
        && searchedStateName().trimmed().isEmpty() && searchedCountryName().trimmed().isEmpty()) {
        m_indicator->hide();
        // The label still holds the text of the last finished search if there was one. Before that
        // it is empty, and an empty label stays hidden.
        m_emptyLabel->setVisible(!m_emptyLabel->text().isEmpty());
        return;
    }
    m_emptyLabel->clear();
    m_emptyLabel->hide();
    m_indicator->show();
    // Created for the first search and reused by later ones, which the cancel call above depends
    // on.
    if (!m_wrapper)
        m_wrapper = std::make_unique<FindCoordinatesWrapper>(m_context);
    // The county goes before the state here, the reverse of this widget's constructor. All four
    // are strings, so the compiler would not notice a swap.
    m_wrapper->findCoordinates(searchedPlaceName(), searchedCountryName(), searchedCountyName(),
        searchedStateName(), [this](const FoundCoordinates &answer) { found(answer); });
}

// Replaces the rows with one for each result, in the order of m_results. That order must survive,
// so sorting or filtering the rows alone would make selectedResult return the wrong entry.
void CoordinatesSelectionWidget::found(const FoundCoordinates &answer)
{
    m_results = answer.results;
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    for (const FoundCoordinate &result : std::as_const(m_results)) {
        auto *item = new QTreeWidgetItem;
        item->setIcon(SourceColumn, CoordinateProposals::icon(CoordinateProposals::sourceIconName(result)));
        // The icon's name is kept as data as well, since it cannot be read back from the icon.
        item->setData(SourceColumn, Qt::UserRole, CoordinateProposals::sourceIconName(result));
        item->setText(PlaceColumn, result.place);
        item->setText(CountyColumn, result.county);
        item->setText(StateColumn, result.state);
        item->setText(CountryColumn, result.country);
        item->setText(PopulationColumn, CoordinateProposals::populationText(result.population));
        item->setTextAlignment(PopulationColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(NamesColumn, CoordinateProposals::alternateNamesText(result.alternateNames));
        // The column may be too narrow for the names, so the tooltip carries the full text.
        item->setToolTip(NamesColumn, item->text(NamesColumn));
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    m_emptyLabel->setText(text("_CoordinatesSelectionWidget_NoPlacesFoundMessage"));
    m_emptyLabel->setVisible(m_results.isEmpty());
    // The failure message does not depend on the rows, so an answer can show results and a failure
    // together.
    m_message->setText(answer.serviceFailure);
    m_message->setVisible(!answer.serviceFailure.isEmpty());
    m_indicator->hide();
    // The new rows start unselected, so this removes the pin of the last preview and dims the map.
    selectionChanged();
}

// The pointer leads into m_results and is good only until the next search or answer replaces that
// list. It is null when nothing is selected or when the row has no matching result.
const FoundCoordinate *CoordinatesSelectionWidget::selectedResult() const
{
    if (!m_list)
        return nullptr;
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int index = m_list->indexOfTopLevelItem(selected.first());
    return index >= 0 && index < m_results.size() ? &m_results[index] : nullptr;
}

void CoordinatesSelectionWidget::selectionChanged()
{
    const FoundCoordinate *result = selectedResult();
    // Without a choice the map is dimmed and loses its pin, but the camera stays where it was.
    if (!result) {
        m_mapView->setMapOpacity(0.5);
        m_canvas->setPins({});
        return;
    }
    m_mapView->setMapOpacity(1);
    MapPin pin;
    pin.latitude = result->latitude;
    pin.longitude = result->longitude;
    pin.title = result->place;
    m_canvas->setPins({pin});
    // Starting from the current camera changes only the position and the altitude. The fixed
    // altitude shows every result at the same scale.
    MapCanvas::Camera camera = m_canvas->camera();
    camera.latitude = result->latitude;
    camera.longitude = result->longitude;
    camera.altitude = previewAltitude;
    m_canvas->setCamera(camera);
}

std::optional<CoordinatesSelectionProposal> CoordinatesSelectionWidget::selectedProposal() const
{
    const FoundCoordinate *result = selectedResult();
    if (!result)
        return std::nullopt;
    // The values are given by position, with the state before the county. The proposal is a value
    // of its own, so it does not depend on m_results staying unchanged.
    return CoordinatesSelectionProposal {
        result->latitude, result->longitude, result->place, result->state, result->county, result->country};
}

bool CoordinatesSelectionWidget::shouldAlsoSetPlaceNameComponents() const
{
    return m_assignNames && m_assignNames->isChecked();
}
