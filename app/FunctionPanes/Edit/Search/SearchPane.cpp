/*
 * Shows a search mask above a table of the records it finds. Choosing a mode rebuilds the criteria
 * rows, the mode's table columns and the table model, then searches at once; a change in a field
 * searches after a short pause. Both ways end in delayedValuesDidChange, which fills m_results,
 * sorts it and reloads the table. A table row is an index into m_results, so sorting or replacing
 * that list has to be followed by a reload. Mode and remembered values are kept in the pane's
 * description.
 */
#include "app/FunctionPanes/Edit/Search/SearchPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Edit/Search/SearchPaneQuery.h"
#include "app/FunctionPanes/Edit/Search/SearchPaneSearchOptionsView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QButtonGroup>
#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

KW_REGISTER_FUNCTION_PANE(SearchPane)

namespace {
constexpr char Table[] = "SearchPane";
constexpr char SearchModeKey[] = "searchMode";
// Marks the columns that belong to a mode. removeCustomColumns recognises them by this prefix
// alone, so a mode's column without it would stay after a change of mode.
constexpr char CustomColumnPrefix[] = "CREATED";

QString text(const char *key)
{
    return L(Table, key);
}

// The criteria rows of each mode: identifier, title key, controls ('t' text, 'd' date range, 'l' label).
struct RowSpec
{
    const char *identifier;
    const char *title;
    char controls;
};

// The order here is the order on screen and, through buildKeyViewChain, the order of the tab key.
// An unknown mode, such as -1 when no button is checked, gives no rows.
QList<RowSpec> rowsOfMode(int mode)
{
    switch (mode) {
    case SearchPaneQuery::All:
        return {{"All_Text", "_SearchPane_SearchText", 't'}, {"All_DateRange", "_SearchPane_DateRange", 'd'},
            {"All_Label", "_SearchPane_Label", 'l'}};
    case SearchPaneQuery::Persons:
        return {{"Persons_Name", "_SearchPane_Name", 't'},
            {"Persons_BirthDateRange", "_SearchPane_BirthDate", 'd'},
            {"Persons_BirthPlace", "_SearchPane_BirthPlace", 't'},
            {"Persons_DeathDateRange", "_SearchPane_DeathDate", 'd'},
            {"Persons_DeathPlace", "_SearchPane_DeathPlace", 't'},
            {"Persons_Label", "_SearchPane_Label", 'l'},
            {"Persons_RecordNumber", "_SearchPane_RecordNumber", 't'}};
    case SearchPaneQuery::Families:
        return {{"Families_Name", "_SearchPane_Name", 't'},
            {"Families_MarriageDateRange", "_SearchPane_MarriageDate", 'd'},
            {"Families_MarriagePlace", "_SearchPane_MarriagePlace", 't'},
            {"Families_Label", "_SearchPane_Label", 'l'}};
    case SearchPaneQuery::Sources:
        return {{"Sources_Title", "_SearchPane_Title", 't'},
            {"Sources_DateRange", "_SearchPane_DateRange", 'd'},
            {"Sources_ReferenceNumber", "_SearchPane_ReferenceNumber", 't'},
            {"Sources_Author", "_SearchPane_Author", 't'}, {"Sources_Place", "_SearchPane_Place", 't'},
            {"Sources_Label", "_SearchPane_Label", 'l'}};
    case SearchPaneQuery::Media:
        return {{"Medias_Title", "_SearchPane_Title", 't'}, {"Medias_Label", "_SearchPane_Label", 'l'}};
    default:
        return {};
    }
}

QString dateTitle()
{
    return L("CoreCommon", "_Common_Date");
}

// Indexed by the button ids 0 to 4, which are also used as the mode for rowsOfMode and the query.
// A new mode needs its title at the matching place and a higher limit in the loop that builds the
// buttons.
const char *const modeTitles[] = {"_SearchPane_Mode_All", "_SearchPane_Mode_Persons",
    "_SearchPane_Mode_Families", "_SearchPane_Mode_Sources", "_SearchPane_Mode_Media"};
} // namespace

SearchPane::SearchPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
    m_timerForDelayedSearch.setSingleShot(true);
    // In milliseconds. Each change of a value starts the interval anew.
    m_timerForDelayedSearch.setInterval(100);
    connect(&m_timerForDelayedSearch, &QTimer::timeout, this, &SearchPane::delayedValuesDidChange);
}

SearchPane::~SearchPane()
{
    teardown();
}

QString SearchPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_SearchPaneName");
}

QImage SearchPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SearchMaskIcon"));
}

bool SearchPane::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("SearchPaneContentView"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topView = new SearchPaneSearchOptionsView(view);
    // A height to start with, before there are any rows; searchModeChanged later lets the view
    // grow to what its rows need.
    m_topView->setFixedHeight(SearchPaneSearchOptionsView::bandHeight + 10);
    auto *modes = new QHBoxLayout;
    modes->setContentsMargins(0, 12, 0, 0);
    modes->addStretch();
    m_searchModeMatrix = new QButtonGroup(view);
    for (int mode = 0; mode < 5; ++mode) {
        auto *button = new QRadioButton(text(modeTitles[mode]), m_topView);
        button->setObjectName(QStringLiteral("searchMode%1").arg(mode));
        // The mode serves as the button's id, so checkedId() gives the mode directly.
        m_searchModeMatrix->addButton(button, mode);
        modes->addWidget(button);
        modes->addSpacing(8);
    }
    modes->addStretch();
    auto *top = new QVBoxLayout(m_topView);
    top->setContentsMargins(0, 0, 0, 0);
    top->addLayout(modes);
    top->addStretch();
    layout->addWidget(m_topView);
    m_listTableView = new AquaSelectionInfoTableView(view);
    m_listTableView->setObjectName(QStringLiteral("listTableView"));
    m_listTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The stretch factor gives the table the height the criteria do not use, so it shrinks and
    // grows along with the animated view above it.
    layout->addWidget(m_listTableView, 1);
    setContentView(view);
    return true;
}

void SearchPane::nibDidLoad()
{
    m_timerForDelayedSearch.stop();
    BaseFunctionPaneController::nibDidLoad();
    m_listTableView->setDoubleAction(this, [this] { edit(); });
    m_listTableView->horizontalHeader()->setSectionsClickable(true);
    m_listTableView->horizontalHeader()->setSortIndicatorShown(true);
    // The header belongs to the view and not to the model, so this connection holds although
    // rebuildModel replaces the model.
    connect(m_listTableView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const ResultColumn column = m_columns.value(section);
        // A column may be sorted by another key than the one it shows, as dates are; without a
        // sort key the shown value decides.
        const QString key = column.sortKey.isEmpty() ? column.valueKey : column.sortKey;
        // A second click on the same column turns the order round, a click on another one starts
        // ascending. Birth date clicked twice gives ascending, then descending; name clicked after
        // that is ascending again.
        m_sortAscending = key == m_sortKey ? !m_sortAscending : true;
        m_sortKey = key;
        m_listTableView->horizontalHeader()->setSortIndicator(
            section, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
        // The list is sorted before the reload, as the model reads its rows from m_results by
        // index.
        sortResults();
        m_model->reloadData();
        UserDefaults::standardUserDefaults()->setObjectForKey(
            QVariantMap {
                {QStringLiteral("sortKey"), m_sortKey}, {QStringLiteral("ascending"), m_sortAscending}},
            sortPreferencesKey());
    });
    // The order the user chose last, else by name.
    const QVariantMap sorting =
        UserDefaults::standardUserDefaults()->objectForKey(sortPreferencesKey()).toMap();
    m_sortKey = sorting.value(QStringLiteral("sortKey"), QStringLiteral("objectDescription")).toString();
    m_sortAscending = sorting.value(QStringLiteral("ascending"), true).toBool();
    // idClicked is sent for clicks by the user only. Checking a button in code does not start a
    // search, so the line that restores the mode below has no side effects.
    connect(m_searchModeMatrix, &QButtonGroup::idClicked, this, [this] { searchModeChanged(); });
    const int mode = searchMode();
    if (QAbstractButton *button = m_searchModeMatrix->button(mode))
        button->setChecked(true);
    // Creates the fixed columns and the first model. The criteria rows are left for later, when
    // the pane is in place.
    rebuildModel();
}

// The key contains the follow-up pane's class name, so a search that leads to another pane keeps
// its own sort order. Without one, NoFollowUpPane takes its place in the key.
QString SearchPane::sortPreferencesKey() const
{
    QString followUp = functionPaneDescription()
                           .localFunctionPaneAttribute(QStringLiteral("followUpPaneClassName"))
                           .toString();
    if (followUp.isEmpty())
        followUp = QStringLiteral("NoFollowUpPane");
    return QStringLiteral("%1_%2_ArrayControllerPreferences_V2")
        .arg(followUp, QLatin1String(metaObject()->className()));
}

int SearchPane::searchMode() const
{
    // The description's own mode first, so history brings back the mode of that search.
    const QVariant own = functionPaneDescription().localFunctionPaneAttribute(QLatin1String(SearchModeKey));
    if (own.isValid())
        return own.toInt();
    // The fallback is the value searchModeChanged stored under the same key. If there is none
    // either, toInt() gives 0, the first mode.
    return const_cast<SearchPane *>(this)->valueForKey(QLatin1String(SearchModeKey)).toInt();
}

void SearchPane::setSearchMode(int mode)
{
    if (QAbstractButton *button = m_searchModeMatrix ? m_searchModeMatrix->button(mode) : nullptr)
        button->setChecked(true);
    // Called explicitly because setChecked() sends no idClicked. It runs even if the mode is
    // already checked, so the rows are built and the search is done in either case.
    searchModeChanged();
}

void SearchPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // Created on the first call and used again later, since the bar may be filled more than once.
    if (!m_editButton) {
        m_editButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditObjectButton")),
                text("_SearchPane_EditButton"), text("_SearchPane_EditButtonToolTip"), this,
                [this](QWidget *) { edit(); });
        m_editButton->setObjectName(QStringLiteral("editButton"));
    }
    bar->addView(m_editButton, true, ButtonBar::PositionCenter);
    bar->addSpacerWithWidth(16, ButtonBar::PositionLeft);
    if (!m_foundEntriesCountTextField) {
        m_foundEntriesCountTextField = new QLabel;
        m_foundEntriesCountTextField->setObjectName(QStringLiteral("foundEntriesCountTextField"));
        m_foundEntriesCountTextField->setFixedSize(200, 18);
        QFont font = m_foundEntriesCountTextField->font();
        font.setPointSize(13);
        m_foundEntriesCountTextField->setFont(font);
        // Takes the number from m_results as it is now: a search may already have run while there
        // was no field to show its count.
        m_foundEntriesCountTextField->setText(LF(Table, "_SearchPane_CountString", int(m_results.size())));
    }
    bar->addView(m_foundEntriesCountTextField, false, ButtonBar::PositionLeft);
    // Gives the new edit button its state, which otherwise would be set only at the next change of
    // selection.
    selectionDidChange();
}

void SearchPane::didEndOrderInPaneAnimation()
{
    BaseFunctionPaneController::didEndOrderInPaneAnimation();
    QPointer<SearchPane> self = this;
    // Put off to the next turn of the event loop, so the animation's end is fully handled before
    // the rows are built. m_rowsBuilt is tested at that later time, because
    // pathPaneContainerControllerDidFinishAddingPane queues the same work and only the first of
    // the two may do it.
    QTimer::singleShot(0, this, [self] {
        if (self && !self->m_rowsBuilt)
            self->searchModeChanged();
    });
}

void SearchPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
    // Without a slide (the pane came back through history) the rows are built now.
    QPointer<SearchPane> self = this;
    QTimer::singleShot(0, this, [self] {
        if (self && !self->m_rowsBuilt)
            self->searchModeChanged();
    });
}

void SearchPane::teardown()
{
    // Stopped first, so no pending search can run on a pane that is being taken apart.
    m_timerForDelayedSearch.stop();
    if (m_topBarAnimation)
        m_topBarAnimation->stop();
    delete m_topBarAnimation;
    delete m_editButton;
    delete m_foundEntriesCountTextField;
    // The model asks this pane for its cells. Detaching it keeps the view from reading through it
    // while the pane goes.
    if (m_listTableView)
        m_listTableView->setModel(nullptr);
    BaseFunctionPaneController::teardown();
}

// The order matters: the old rows and columns go before buildRows adds new ones, the model is
// rebuilt once the columns are complete, and height and search come last because both read the new
// rows.
void SearchPane::searchModeChanged()
{
    if (!m_searchModeMatrix || !m_topView)
        return;
    const int mode = m_searchModeMatrix->checkedId();
    // Stored twice: under the key as the fallback for descriptions without a mode, and in this
    // pane's description for this very search. searchMode() reads them in the opposite order of
    // precedence.
    setValueForKey(mode, QLatin1String(SearchModeKey));
    functionPaneDescription().setLocalFunctionPaneAttribute(QLatin1String(SearchModeKey), mode);
    m_topView->removeRows();
    removeCustomColumns();
    buildRows(mode);
    m_rowsBuilt = true;
    rebuildModel();
    buildKeyViewChain();
    // Only now is the height known, as it depends on the rows just added.
    resizeTopViewToHeight(m_topView->requiredHeight() + 8);
    // Searches at once and not through the timer: choosing a mode is a single step, and the old
    // results belong to the former mode.
    delayedValuesDidChange();
}

void SearchPane::buildRows(int mode)
{
    bool first = true;
    // Each letter in the specification picks the controls of its row: 't' gives one text field,
    // 'd' two date fields for from and to, and whatever remains a pop-up of labels.
    for (const RowSpec &spec : rowsOfMode(mode)) {
        auto *row =
            new SearchPaneSearchOptionsViewRow(text(spec.title), QLatin1String(spec.identifier), this, first);
        first = false;
        if (spec.controls == 't') {
            QLineEdit *field = row->addTextField();
            if (mode == SearchPaneQuery::All)
                field->setPlaceholderText(text("_SearchPane_NameTitle"));
        } else if (spec.controls == 'd') {
            row->addDateField()->setPlaceholderText(text("_SearchPane_DateRangeFrom"));
            row->addDateField()->setPlaceholderText(text("_SearchPane_DateRangeTo"));
        } else {
            fillLabelsPopUp(row->addPopupButton());
        }
        m_topView->addRow(row);
    }
    // Adds a column with its identifier, title, width, the key of the value shown and the key to
    // sort by. An empty sort key means that the shown value is used for sorting as well.
    const auto column = [this](const char *id, const QString &title, int width, const char *key,
                            const char *sort) {
        m_columns.append({QLatin1String(id), title, width, QLatin1String(key), QLatin1String(sort)});
    };
    switch (mode) {
    case SearchPaneQuery::All:
        // Two keys because dates shown as text sort wrongly: as strings "10.1.1900" comes before
        // "2.1.1850". The second key is the one the sort reads.
        column("CREATED - date", dateTitle(), 125, "dateStringForSearching", "dateForSearching");
        break;
    case SearchPaneQuery::Persons:
        column(
            "CREATED - birthDate", text("_SearchPane_BirthDate"), 125, "birthDate", "cached_birthDateAsDate");
        column("CREATED - birthPlace", text("_SearchPane_BirthPlace"), 150, "birthPlace", "");
        column(
            "CREATED - deathDate", text("_SearchPane_DeathDate"), 125, "deathDate", "cached_deathDateAsDate");
        column("CREATED - deathPlace", text("_SearchPane_DeathPlace"), 150, "deathPlace", "");
        break;
    case SearchPaneQuery::Families:
        column("CREATED - marriageDate", text("_SearchPane_MarriageDate"), 125, "marriageDate",
            "marriageDateAsDate");
        column("CREATED - marriagePlace", text("_SearchPane_MarriagePlace"), 150, "marriagePlace", "");
        break;
    case SearchPaneQuery::Sources:
        column("CREATED - date", dateTitle(), 125, "date", "dateAsDate");
        column("CREATED - referenceNumber", text("_SearchPane_ReferenceNumber"), 125, "referenceNumber", "");
        column("CREATED - author", text("_SearchPane_Author"), 125, "author", "");
        column("CREATED - place", text("_SearchPane_Place"), 125, "place", "");
        break;
    case SearchPaneQuery::Media:
        column("CREATED - date", dateTitle(), 125, "dateStringForSearching", "dateForSearching");
        break;
    default:
        break;
    }
}

// The index moves on only if nothing was removed, since the next column slides into the free
// place. After the persons mode, six columns shrink to the two fixed ones.
void SearchPane::removeCustomColumns()
{
    // The fixed columns stay; the mode's own go.
    for (qsizetype i = 0; i < m_columns.size();) {
        if (m_columns.at(i).identifier.startsWith(QLatin1String(CustomColumnPrefix)))
            m_columns.removeAt(i);
        else
            ++i;
    }
}

QStringList SearchPane::columnIdentifiers() const
{
    QStringList ids;
    for (const ResultColumn &c : m_columns)
        ids.append(c.identifier);
    return ids;
}

void SearchPane::rebuildModel()
{
    if (!m_listTableView)
        return;
    // The fixed columns are added on the first call only; later calls find objectDescription in
    // front and leave the list alone. Kind is put in front first and name before it, so name ends
    // up at 0 and kind at 1.
    if (m_columns.isEmpty() || !m_columns.first().identifier.startsWith(QLatin1String("objectDescription"))) {
        m_columns.prepend({QStringLiteral("entityKind"), text("_SearchPane_KindColumn"), 110,
            QStringLiteral("entityKind"), QString()});
        m_columns.prepend({QStringLiteral("objectDescription"), text("_SearchPane_NameColumn"), 260,
            QStringLiteral("objectDescription"), QString()});
    }
    QList<TableViewDataSourceModel::Column> columns;
    for (const ResultColumn &c : std::as_const(m_columns))
        columns.append({c.identifier, c.title});
    // The old model is deleted only after the view has the new one, so the view never points to a
    // deleted model.
    auto *old = m_model;
    m_model = new TableViewDataSourceModel(this, columns, this);
    m_listTableView->setModel(m_model);
    delete old;
    // Section 0 is left out because it stretches over the remaining width, which makes its own
    // width in m_columns of no effect.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).width > 0 && i > 0)
            m_listTableView->horizontalHeader()->resizeSection(i, m_columns.at(i).width);
    }
    m_listTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // setModel() gives the view a new selection model, so this connection has to be made again for
    // each new model.
    connect(m_listTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &SearchPane::selectionDidChange);
}

void SearchPane::buildKeyViewChain()
{
    QList<QWidget *> fields;
    for (SearchPaneSearchOptionsViewRow *row : m_topView->rows()) {
        for (const QPointer<QWidget> &field : row->valueFields()) {
            if (field)
                fields.append(field);
        }
    }
    // Links each field to the next one: three fields need two calls. With no field or one the loop
    // does not run, as i + 1 is compared and not size() - 1.
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        QWidget::setTabOrder(fields.at(i), fields.at(i + 1));
    // The focus goes to the first criterion, so the user can type right after choosing a mode.
    if (!fields.isEmpty())
        fields.first()->setFocus();
}

void SearchPane::resizeTopViewToHeight(int height)
{
    // A running animation has to end first, or two of them would set the height in turn.
    if (m_topBarAnimation) {
        m_topBarAnimation->stop();
        delete m_topBarAnimation;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(300);
    // Starts from the height at this moment. If the mode changes halfway through an animation, the
    // view moves on from where it is and does not jump.
    animation->setStartValue(m_topView->height());
    animation->setEndValue(height);
    QPointer<SearchPaneSearchOptionsView> top = m_topView;
    // Holds the view by a guarded pointer, as a value may still arrive after the view has been
    // destroyed.
    connect(animation, &QVariantAnimation::valueChanged, this, [top](const QVariant &value) {
        if (top)
            top->setFixedHeight(value.toInt());
    });
    m_topBarAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Starting a running timer sets it back: with changes at 0, 60 and 120 ms the search runs once, at
// about 220 ms.
void SearchPane::valuesDidChange()
{
    // One search 0.1 s after the last change: typing does not search per key stroke.
    m_timerForDelayedSearch.start();
}

void SearchPane::delayedValuesDidChange()
{
    // searchModeChanged comes here directly. A timer still running from a former key stroke would
    // otherwise repeat the same search a moment later.
    m_timerForDelayedSearch.stop();
    if (!m_topView || !m_searchModeMatrix)
        return;
    // The list is replaced as a whole, so row numbers from before mean nothing until the reload
    // below.
    m_results = SearchPaneQuery::search(
        managedObjectContext(), m_searchModeMatrix->checkedId(), m_topView->allValues());
    sortResults();
    if (m_model)
        m_model->reloadData();
    // The label exists only once the button bar has been filled; until then the count is left to
    // populateBottomButtonBar.
    if (m_foundEntriesCountTextField)
        m_foundEntriesCountTextField->setText(LF(Table, "_SearchPane_CountString", int(m_results.size())));
    // The edit button follows the selection, which may no longer hold after the rows were
    // replaced.
    selectionDidChange();
}

void SearchPane::sortResults()
{
    // Without a key, or with fewer than two records, the list keeps the order it has.
    if (m_sortKey.isEmpty() || m_results.size() < 2)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each key read once; a comparison asking both objects each time costs more than the sort.
    std::vector<std::pair<QVariant, ManagedObject *>> keyed;
    keyed.reserve(size_t(m_results.size()));
    // The kind is no value of the object, so the entity's name stands in for it. It is this name
    // that is sorted, not the translated title shown in the cell.
    for (ManagedObject *o : std::as_const(m_results))
        keyed.emplace_back(
            m_sortKey == QLatin1String("entityKind") ? QVariant(o->entityName()) : o->valueForKey(m_sortKey),
            o);
    const bool ascending = m_sortAscending;
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        // Descending swaps the two sides and does not negate the result. Negating would call equal
        // values "less" in both directions, which the sort does not allow; this way equal records
        // keep their order in both directions, and records without a value come last when
        // descending.
        const QVariant &x = ascending ? a.first : b.first;
        const QVariant &y = ascending ? b.first : a.first;
        // No value sorts first.
        if (x.isNull() || !x.isValid())
            return !(y.isNull() || !y.isValid());
        if (y.isNull() || !y.isValid())
            return false;
        // One string is enough to compare both as text, by the rules of the language and without
        // regard to case.
        if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
            return collator.compare(x.toString(), y.toString()) < 0;
        // Values that cannot be compared are not Less in either direction, so they count as equal
        // and keep their order.
        return QVariant::compare(x, y) == QPartialOrdering::Less;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_results[qsizetype(i)] = keyed[i].second;
}

int SearchPane::numberOfRowsInTableView() const
{
    return int(m_results.size());
}

QVariant SearchPane::tableViewObjectValue(const QString &column, int row) const
{
    // value() answers null for a row outside the list, so a view that asks with an outdated row
    // gets an empty cell. A record deleted since the search is shown empty too, as m_results is
    // not updated until the next search.
    ManagedObject *object = m_results.value(row);
    if (!object || object->isDeleted())
        return {};
    if (column == QLatin1String("entityKind")) {
        // If the string table has no title for this kind, the plain entity name is shown instead.
        const QString kind = ApplicationTexts::textOrEmpty(
            QLatin1String(Table), QStringLiteral("_SearchPane_Kind_") + object->entityName());
        return kind.isEmpty() ? object->entityName() : kind;
    }
    for (const ResultColumn &c : m_columns) {
        if (c.identifier == column) {
            const QVariant value = object->valueForKey(c.valueKey);
            // Of a date with time only the day is shown: 4 March 1850, 14:30 becomes "1850-03-04".
            // Other values are shown as their own text.
            return value.typeId() == QMetaType::QDateTime
                ? QVariant(value.toDateTime().date().toString(Qt::ISODate))
                : QVariant(value.toString());
        }
    }
    return {};
}

// Translates the selected rows through m_results, which works as long as the table shows that list
// in its present order. Rows beyond its end are left out.
QList<ManagedObject *> SearchPane::selectedObjects() const
{
    QList<ManagedObject *> objects;
    if (!m_listTableView || !m_listTableView->selectionModel())
        return objects;
    for (const QModelIndex &index : m_listTableView->selectionModel()->selectedRows()) {
        if (ManagedObject *object = m_results.value(index.row()))
            objects.append(object);
    }
    return objects;
}

void SearchPane::selectionDidChange()
{
    if (m_editButton)
        m_editButton->setEnabled(!selectedObjects().isEmpty());
}

void SearchPane::edit()
{
    // Serves the button and the double click alike. An editor shows one record, so nothing happens
    // with none or several selected, or with one that has been deleted since the search.
    const QList<ManagedObject *> objects = selectedObjects();
    if (objects.size() != 1 || !objects.first()->isAlive())
        return;
    const FunctionPaneDescription description =
        ObjectEditDescriptions::objectEditFunctionPaneDescription(objects.first());
    // Both may be missing: a kind of record without an editor gives a null description, and the
    // pane may not be in a path.
    PathPaneContainerController *path = pathPaneContainerController();
    if (!description.isNull() && path)
        path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
}

QVariant SearchPane::rememberedValue(const QString &key) const
{
    return functionPaneDescription().localFunctionPaneAttribute(key);
}

void SearchPane::setRememberedValue(const QString &key, const QVariant &value)
{
    // Kept in the same place as the search mode, so the values of the criteria travel with the
    // description of this search.
    functionPaneDescription().setLocalFunctionPaneAttribute(key, value);
}

QVariant SearchPane::labelForIdentifier(const QString &identifier) const
{
    ManagedObjectContext *context = managedObjectContext();
    // The "no label" entry of the pop-up carries an empty identifier, so it ends here and gives an
    // invalid value, as does an identifier whose label no longer exists.
    if (identifier.isEmpty() || !context)
        return {};
    ManagedObject *label = context->objectForUniqueID(identifier, QStringLiteral("Label"));
    return label ? kvcVariant(label) : QVariant();
}

void SearchPane::fillLabelsPopUp(QComboBox *popUp) const
{
    // This entry is at index 0 and the separator at index 1, so labels start at index 2. Both are
    // there even without a context, which leaves the row usable with "no label" as its only
    // choice.
    popUp->addItem(text("_SearchPane_NoLabel"), QString());
    popUp->insertSeparator(1);
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    QList<Label *> labels = context->allLabelsInContext();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // By title without regard to case, so "archive" comes before "Birth". Labels with equal titles
    // keep the order the context gave them.
    std::stable_sort(labels.begin(), labels.end(),
        [&](Label *a, Label *b) { return collator.compare(a->title(), b->title()) < 0; });
    // The unique ID is stored as the entry's data and not the label itself. labelForIdentifier
    // looks the label up when needed, so the pop-up holds no pointer that could outlive its label.
    for (Label *label : std::as_const(labels)) {
        if (!label->isDeleted())
            popUp->addItem(QIcon(QPixmap::fromImage(label->icon())), label->title(), label->uniqueID());
    }
}
