/*
 * Offers a list of standard places and passes the chosen one, or null for a skip, to the callback
 * given at construction. manuallyCreateContentView() makes the widgets that nibDidLoad() then
 * fills, so they have to run in that order. The table holds one row per entry in the order of
 * m_placeEntries, and selectedPlaceEntry() turns the selected row back into an entry by its
 * number. selectPlace() and skip() both take the callback out of the sheet, close it and only then
 * answer.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchSelectPlaceEntrySheet.h"

#include "app/Controls/AquaSelectionTableView.h"

#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

KW_REGISTER_CLASS(FamilySearchSelectPlaceEntrySheet, QObject, QList<PlaceFamilySearchEntry>, QString,
    FamilySearchSelectPlaceEntrySheet::Answer)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

} // namespace

FamilySearchSelectPlaceEntrySheet::FamilySearchSelectPlaceEntrySheet(
    const QList<PlaceFamilySearchEntry> &placeEntries, const QString &question, const Answer &answer)
    : m_placeEntries(placeEntries)
    , m_question(question)
    , m_answer(answer)
{
    setObjectName(QStringLiteral("FamilySearchSelectPlaceEntrySheet"));
    // The entries and the question are already set by the initialiser list, since nibDidLoad()
    // reads both.
    init();
}

FamilySearchSelectPlaceEntrySheet::~FamilySearchSelectPlaceEntrySheet() = default;

void FamilySearchSelectPlaceEntrySheet::openAsSheetModalForWindow(QWidget *window)
{
    BaseFamilySearchSheet::openAsSheetModalForWindow(window);
    release();
}

QString FamilySearchSelectPlaceEntrySheet::titleForHeader() const
{
    return text("_FamilySearchSelectPlaceEntrySheet_Title");
}

QWidget *FamilySearchSelectPlaceEntrySheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->resize(520, 300);
    auto *layout = new QVBoxLayout(content);
    m_questionLabel = new QLabel(content);
    m_questionLabel->setObjectName(QStringLiteral("questionLabel"));
    m_questionLabel->setWordWrap(true);
    layout->addWidget(m_questionLabel);
    m_tableView = new AquaSelectionTableView(content);
    m_tableView->setObjectName(QStringLiteral("placeEntriesTableView"));
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // With editing off, a double click is free to mean Select.
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_tableView, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_skipButton = new QPushButton(text("_FamilySearchSelectPlaceEntrySheet_SkipButton"), content);
    m_skipButton->setObjectName(QStringLiteral("skipButton"));
    // Keeps Return with the Select button, the default one.
    m_skipButton->setAutoDefault(false);
    row->addWidget(m_skipButton);
    m_selectButton = new QPushButton(text("_FamilySearchSelectPlaceEntrySheet_SelectButton"), content);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_selectButton->setDefault(true);
    row->addWidget(m_selectButton);
    layout->addLayout(row);
    connect(m_skipButton, &QPushButton::clicked, this, [this] { skip(); });
    connect(m_selectButton, &QPushButton::clicked, this, [this] { selectPlace(); });
    connect(m_tableView, &QAbstractItemView::doubleClicked, this, [this] { selectPlace(); });
    return content;
}

void FamilySearchSelectPlaceEntrySheet::nibDidLoad()
{
    // Row i must stay entry i: a selected row 2 is answered with m_placeEntries.at(2). Sorting or
    // filtering this model would make the sheet answer the wrong place.
    m_model = new QStandardItemModel(int(m_placeEntries.size()), 2, m_tableView);
    m_model->setHorizontalHeaderLabels({text("_FamilySearchSelectPlaceEntrySheet_NameColumn"),
        text("_FamilySearchSelectPlaceEntrySheet_FullNameColumn")});
    for (int i = 0; i < m_placeEntries.size(); ++i) {
        m_model->setItem(i, 0, new QStandardItem(m_placeEntries.at(i).name));
        m_model->setItem(i, 1, new QStandardItem(m_placeEntries.at(i).fullName));
    }
    // The view gets its selection model from setModel(), so the connection below can't be made
    // earlier.
    m_tableView->setModel(m_model);
    m_tableView->resizeColumnToContents(0);
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { updateButtons(); });
    // The service's best guess comes first and is chosen until the user picks another.
    if (!m_placeEntries.isEmpty())
        m_tableView->selectRow(0);
    m_questionLabel->setText(m_question);
    m_questionLabel->setVisible(!m_question.isEmpty());
    // Needed for an empty list too: no row gets selected there, no signal comes, and Select has to
    // be disabled all the same.
    updateButtons();
}

void FamilySearchSelectPlaceEntrySheet::sheetDidAppear()
{
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchSelectPlaceEntrySheet"));
}

// The pointer leads into m_placeEntries and is good only as long as the sheet lives; selectPlace()
// copies the entry for that reason.
const PlaceFamilySearchEntry *FamilySearchSelectPlaceEntrySheet::selectedPlaceEntry() const
{
    // There is no selection model until nibDidLoad() has set the table's model.
    if (!m_tableView || !m_tableView->selectionModel())
        return nullptr;
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    const int row = rows.first().row();
    return row >= 0 && row < m_placeEntries.size() ? &m_placeEntries.at(row) : nullptr;
}

void FamilySearchSelectPlaceEntrySheet::updateButtons()
{
    m_selectButton->setEnabled(selectedPlaceEntry() != nullptr);
}

void FamilySearchSelectPlaceEntrySheet::selectPlace()
{
    const PlaceFamilySearchEntry *place = selectedPlaceEntry();
    if (!place)
        return;
    // The answer may start what closes the sheet: a copy outlives it.
    const PlaceFamilySearchEntry chosen = *place;
    const Answer answer = m_answer;
    // Emptied before the close, so that a second click or a call made while closing finds no
    // callback and the answer is given once at most.
    m_answer = {};
    // From here on only the local copies are used, as the sheet may not survive its closing.
    close(this);
    if (answer)
        answer(&chosen);
}

void FamilySearchSelectPlaceEntrySheet::skip()
{
    // Makes selectedPlaceEntry() agree with the answer: none.
    if (m_tableView->selectionModel())
        m_tableView->selectionModel()->clearSelection();
    // The same order as in selectPlace(): take the callback, empty the member, close, answer.
    const Answer answer = m_answer;
    m_answer = {};
    close(this);
    if (answer)
        answer(nullptr);
}
