/*
 * Shows and edits a list of history events that lives in m_events. update() fills the list from
 * the file, the table's model asks the pane for each cell, and edits come back through
 * tableViewSetObjectValue(). Changes stay in memory until writeEvents() runs, which save(),
 * paneWillBeRemoved() and the destructor all reach. A cell editor still open holds text the list
 * does not have yet, so endEditing() comes first wherever the list is changed by a button or
 * written.
 */
#include "app/Application/Preferences/PreferencePaneHistory.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoTableView.h"

#include "KinweaveCore/History/HistoryDatabase.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

KW_REGISTER_CLASS(PreferencePaneHistory, BRPreferencePane)

namespace {
QString paneText(const char *key)
{
    return ApplicationTexts::mainTableText(QString::fromLatin1(key));
}
} // namespace

PreferencePaneHistory::PreferencePaneHistory() = default;

// Writes the list a last time, even if the page was left before, because m_eventsWereRead is never
// cleared once set.
PreferencePaneHistory::~PreferencePaneHistory()
{
    // Nothing is shown any more: a failure here can only be logged by the file layer.
    writeEvents(false);
}

// Creates the table, its model and the buttons. Both m_model and m_tableView are set here, and
// add() relies on them without a check.
QWidget *PreferencePaneHistory::manuallyCreateContentView()
{
    QWidget *view = makePaneView(nibName());
    view->resize(620, 420);
    auto *layout = qobject_cast<QVBoxLayout *>(view->layout());
    auto *info = new QLabel(paneText("_PreferencePaneHistory_Info"), view);
    info->setWordWrap(true);
    layout->addWidget(info);

    auto *table = new AquaSelectionInfoTableView(view);
    table->setObjectName(QStringLiteral("tableView"));
    // The identifiers are the strings the two cell methods below compare with, so a column renamed
    // here has to be renamed there as well. The order matters too: add() and the header sizes
    // address the columns by number, with the title as column 2.
    m_model = new TableViewDataSourceModel(this,
        {{.identifier = QStringLiteral("startDate"), .title = paneText("_PreferencePaneHistory_StartDate")},
            {.identifier = QStringLiteral("endDate"), .title = paneText("_PreferencePaneHistory_EndDate")},
            {.identifier = QStringLiteral("title"), .title = paneText("_PreferencePaneHistory_Title")},
            {.identifier = QStringLiteral("link"), .title = paneText("_PreferencePaneHistory_Link")}},
        this);
    table->setModel(m_model);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::SelectedClicked);
    table->verticalHeader()->hide();
    QHeaderView *header = table->horizontalHeader();
    header->resizeSection(0, 100);
    header->resizeSection(1, 100);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->resizeSection(3, 160);
    table->setMinimumHeight(300);
    layout->addWidget(table, 1);
    m_tableView = table;

    auto *buttons = new QHBoxLayout;
    // Makes one button and connects it with the view as context, so the connection ends when the
    // view goes away. The buttons appear in the order of the calls, with the stretch pushing the
    // save button to the right.
    const auto button = [view, buttons](const char *name, const char *key, auto action) {
        auto *made = new QPushButton(paneText(key), view);
        made->setObjectName(QLatin1String(name));
        QObject::connect(made, &QPushButton::clicked, view, action);
        buttons->addWidget(made);
        return made;
    };
    button("addButton", "_PreferencePaneHistory_Add", [this] { add(); });
    button("removeButton", "_PreferencePaneHistory_Remove", [this] { remove(); });
    buttons->addStretch();
    button("saveButton", "_PreferencePaneHistory_Save", [this] { save(); });
    layout->addLayout(buttons);
    return view;
}

// Replaces the whole list with what the file holds, so edits not written by then are lost;
// paneWillBeRemoved() writes them when the page is left. The flag set here is what allows
// writeEvents() to touch the file at all. Before the view exists, the list is read without a table
// to refresh.
void PreferencePaneHistory::update()
{
    m_events = HistoryEventsFile::read(HistoryDatabase::customEventsPath());
    m_eventsWereRead = true;
    if (m_model)
        m_model->reloadData();
    if (m_tableView)
        m_tableView->reloadData();
}

void PreferencePaneHistory::paneWillBeRemoved()
{
    writeEvents(true);
}

// Saving is the same step as leaving the page, with a failure reported to the user; the page stays
// usable afterwards.
void PreferencePaneHistory::save()
{
    paneWillBeRemoved();
}

// Appends an event with a placeholder title and opens that title for editing at once. The open
// editor is closed first, so that its text reaches its own row before the table is reloaded.
void PreferencePaneHistory::add()
{
    endEditing();
    HistoryEventsFile::Line event;
    event.title = L("CoreCommon", "_Common_UnnamedTitle");
    m_events.append(event);
    m_model->reloadData();
    m_tableView->reloadData();
    // The new event is the last row: with three events before, the list now has four and the index
    // is row 3, column 2. It can be made only after the reload, when the model knows the row.
    const QModelIndex added = m_model->index(int(m_events.size()) - 1, 2);
    m_tableView->setCurrentIndex(added);
    m_tableView->edit(added);
}

// Deletes the selected rows from the list in memory; the file follows with the next write. Without
// a selection the list stays as it is.
void PreferencePaneHistory::remove()
{
    endEditing();
    if (!m_tableView || !m_tableView->selectionModel())
        return;
    QList<int> rows;
    for (const QModelIndex &index : m_tableView->selectionModel()->selectedRows())
        rows.append(index.row());
    // Highest row first, because each removal moves the later rows up. With rows 1 and 3 selected,
    // removing 3 leaves row 1 where it was; the other way round, the former row 4 would have
    // become row 3 and been deleted.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows)
        if (row >= 0 && row < m_events.size())
            m_events.removeAt(row);
    m_model->reloadData();
    m_tableView->reloadData();
}

// Taking the focus from a cell editor makes Qt's item delegate commit its text and close it, which
// brings the text into m_events through tableViewSetObjectValue(). A focus outside the table, or
// on the table itself, is left alone.
void PreferencePaneHistory::endEditing()
{
    // An edit still open in a cell belongs to the list before it is written.
    if (QWidget *focus = QApplication::focusWidget();
        focus && m_tableView && m_tableView->isAncestorOf(focus))
        focus->clearFocus();
}

// Writes the list and has the history database collect its files again. The answer is that of the
// write alone; reportFailure decides only whether the user sees an alert.
bool PreferencePaneHistory::writeEvents(bool reportFailure)
{
    // A page never shown has read nothing, so it has nothing to write.
    if (!m_eventsWereRead)
        return true;
    endEditing();
    // The category is set on a copy, so every line in the file carries the custom category while
    // m_events keeps what was read.
    QList<HistoryEventsFile::Line> lines = m_events;
    for (HistoryEventsFile::Line &line : lines)
        line.category = QString::fromLatin1(HistoryEventsFile::customCategoryName);
    const QString path = HistoryDatabase::customEventsPath();
    QString error;
    const bool written = HistoryEventsFile::write(path, lines, &error);
    // Done whether or not the write succeeded, and before the alert, whose exec() would hold the
    // rebuild back until the user answers.
    if (HistoryDatabase *database = HistoryDatabase::sharedHistoryDatabase())
        database->collectFilesAndRebuildDatabase();
    if (!written && reportFailure) {
        QMessageBox alert(QMessageBox::Warning, QCoreApplication::applicationName(),
            paneText("_PreferencePaneHistory_WriteFailedMessage"), QMessageBox::NoButton, window());
        alert.setObjectName(QStringLiteral("HistoryEventsWriteFailedAlert"));
        alert.setInformativeText(
            LF(ApplicationTexts::mainTable, "_PreferencePaneHistory_WriteFailedInformative", path, error));
        alert.addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
        alert.setWindowModality(Qt::ApplicationModal);
        alert.exec();
    }
    return written;
}

// Gives the text of one cell. A row outside the list, which a stale index can ask for, or an
// unknown column yields an invalid QVariant.
QVariant PreferencePaneHistory::tableViewObjectValue(const QString &column, int row) const
{
    if (row < 0 || row >= m_events.size())
        return QVariant();
    const HistoryEventsFile::Line &line = m_events.at(row);
    if (column == QLatin1String("startDate"))
        return line.startDate;
    if (column == QLatin1String("endDate"))
        return line.endDate;
    if (column == QLatin1String("title"))
        return line.title;
    if (column == QLatin1String("link"))
        return line.link;
    return QVariant();
}

// Takes over an edited cell, in memory only. Dates are kept as typed, without being parsed here.
void PreferencePaneHistory::tableViewSetObjectValue(const QVariant &value, const QString &column, int row)
{
    if (row < 0 || row >= m_events.size())
        return;
    // The file holds one event per line and tab-separated fields: those characters become blanks.
    QString text = value.toString();
    // Replaced one for one, so the text keeps its length: a pasted line break of carriage return
    // and line feed leaves two blanks.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    HistoryEventsFile::Line &line = m_events[row];
    if (column == QLatin1String("startDate"))
        line.startDate = text;
    else if (column == QLatin1String("endDate"))
        line.endDate = text;
    else if (column == QLatin1String("title"))
        line.title = text;
    else if (column == QLatin1String("link"))
        line.link = text;
}
