/*
 * Shows the stored backups of all trees in one table, newest first, and restores or deletes the
 * selected one after a warning question. update() turns what BackupManager reports into one
 * dictionary a row and hands them to the rows model; the table, the buttons and the contextual
 * menu then find their backup through selectedBackup(), which maps the selected row back to its
 * "url". Restore and delete take the same path: ask(), a progress window, the synchronous call to
 * BackupManager, and a message that does not block. A restore closes the sheet, while a delete
 * keeps it open and reads the list again. The content view has to exist before nibDidLoad() runs,
 * because that connects the table's selection and fills the rows.
 */
#include "app/FunctionPanes/Edit/BackupManager/BackupManagerSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/MainWindow/ProgressWindow.h"

#include "KinweaveCore/Packages/BackupManager.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

KW_REGISTER_CLASS(BackupManagerSheet, BaseSheet)

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

QString textWith(const char *key, const QString &argument)
{
    // A plain replace, not QString::arg: the inserted text is not scanned again, so a tree name
    // that itself contains "%1" comes out unchanged.
    return text(key).replace(QLatin1String("%1"), argument);
}

// A message that waits for nobody: the sheet goes on (or has gone) while it is read.
void tell(QWidget *window, QMessageBox::Icon icon, const char *objectName, const QString &message,
    const QString &informative)
{
    auto *alert = new QMessageBox(icon, QString(), message, QMessageBox::Ok, window);
    alert->setObjectName(QLatin1String(objectName));
    alert->setInformativeText(informative);
    // Nobody keeps a pointer to the alert, so it frees itself when it is closed; open() returns at
    // once.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Window modality needs a window to block. Without one, as when the owner has gone in the
    // meantime, the alert blocks the whole application instead.
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    alert->open();
}
} // namespace

// MARK: rows

void BackupManagerSheet_RowsModel::setRows(QList<QVariantMap> rows)
{
    // The rows are swapped between the two reset calls, so views drop their old indexes and the
    // selection with them. Whoever needs the selection afterwards has to read it anew.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int BackupManagerSheet_RowsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BackupManagerSheet_RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BackupManagerSheet_RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const QVariantMap &row = m_rows.at(index.row());
    // Answered before the column is looked at, so each cell of a row shows the backup's URL as its
    // tooltip.
    if (role == Qt::ToolTipRole)
        return row.value(QStringLiteral("url"));
    if (role == Qt::DecorationRole && index.column() == NameColumn) {
        // The icon is fitted into 16 by 16 with its proportions kept: 64 by 32 becomes 16 by 8. A
        // null image gives no decoration at all, and is not scaled.
        const QImage icon = row.value(QStringLiteral("icon")).value<QImage>();
        return icon.isNull() ? QVariant()
                             : QVariant(QPixmap::fromImage(
                                 icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return row.value(QStringLiteral("name"));
    case DateColumn:
        return row.value(QStringLiteral("date"));
    case VersionColumn:
        return row.value(QStringLiteral("version"));
    default:
        return {};
    }
}

QVariant BackupManagerSheet_RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by the column number, so the keys must stay in the order of the column values; a new
    // column needs its key here as well as its case in data().
    static const char *const keys[ColumnCount] = {"_BackupManagerSheet_NameColumn",
        "_BackupManagerSheet_DateColumn", "_BackupManagerSheet_VersionColumn"};
    return section >= 0 && section < ColumnCount ? text(keys[section]) : QVariant();
}

// MARK: the sheet

BackupManagerSheet::BackupManagerSheet(QObject *parent)
    : BaseSheet(parent)
{
    init();
}

BackupManagerSheet::~BackupManagerSheet()
{
    // The table belongs to the content view and may already be gone when the sheet is destroyed.
    if (m_tableView)
        m_tableView->teardown();
    // The menu is created without a parent, so the sheet has to delete it. If no menu was ever
    // asked for, this deletes null, which does nothing.
    delete m_menu.data();
}

QString BackupManagerSheet::titleForHeader() const
{
    return text("_BackupManagerSheet_Title");
}

QWidget *BackupManagerSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 8);
    // The model is a child of the sheet and the table a child of the content view, so the model
    // can outlive the table. That is why selectedBackup() checks the table first.
    m_arrayController = new BackupManagerSheet_RowsModel(this);
    m_tableView = new AquaSelectionContextualTableView(view);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setModel(m_arrayController);
    // With single selection there is at most one backup to act on, which restore, delete and the
    // menu all rely on.
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setContextualMenuDelegate(this);
    layout->addWidget(m_tableView);

    auto *bar = new QWidget;
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    m_restoreButton = new QPushButton(text("_BackupManagerSheet_RestoreMenuButton"), bar);
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));
    m_deleteButton = new QPushButton(text("_BackupManagerSheet_DeleteMenuButton"), bar);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    auto *closeButton = new QPushButton(L("CoreCommon", "_Common_CloseButton"), bar);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // Return closes the sheet; the default button is deliberately neither of the two that change
    // data.
    closeButton->setDefault(true);
    buttons->addWidget(m_restoreButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    bar->resize(620, bar->sizeHint().height());
    setBottomBarContentView(bar);
    connect(m_restoreButton, &QPushButton::clicked, this, &BackupManagerSheet::restore);
    connect(m_deleteButton, &QPushButton::clicked, this, &BackupManagerSheet::remove);
    connect(closeButton, &QPushButton::clicked, this, [this] { close(nullptr); });
    // A double click goes through restore() like the button does, so it asks before anything is
    // restored.
    connect(m_tableView, &QAbstractItemView::doubleClicked, this, &BackupManagerSheet::restore);
    view->resize(620, 380);
    return view;
}

void BackupManagerSheet::nibDidLoad()
{
    m_tableView->setEmptyListInformativeString(text("_BackupManagerSheet_NoBackupsMessage"));
    // Both signals are needed: on a model reset the selection model empties itself without
    // emitting selectionChanged, so the buttons would stay enabled after the list is read again.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &BackupManagerSheet::updateButtons);
    connect(m_arrayController, &QAbstractItemModel::modelReset, this, &BackupManagerSheet::updateButtons);
    // Called after the connections, so that this first reset already disables both buttons, and
    // before the columns are measured, since their widths come from the rows.
    update();
    m_tableView->resizeColumnsToContents();
    // The name column gets at least 220 pixels: names measuring 150 give 220, names measuring 300
    // keep 300.
    m_tableView->setColumnWidth(
        BackupManagerSheet_RowsModel::NameColumn, qMax(220, m_tableView->columnWidth(0)));
    BaseSheet::nibDidLoad();
}

void BackupManagerSheet::update()
{
    BackupManager *backups = BackupManager::sharedBackupManager();
    QList<QVariantMap> rows;
    // Collects tree by tree. "date" is the text shown, while "dateForSorting" keeps the real date
    // for the comparison below, as displayed dates need not sort by time.
    for (const QString &name : backups->allBackupTreeNames()) {
        for (const QString &url : backups->backupURLsForTreeName(name)) {
            rows.append({{QStringLiteral("icon"), backups->displayIconForURL(url)},
                {QStringLiteral("name"), backups->displayNameForURL(url)},
                {QStringLiteral("date"), backups->displayBackupDateForURL(url)},
                {QStringLiteral("dateForSorting"), backups->backupDateForURL(url)},
                {QStringLiteral("version"), backups->displayKWVVersionForURL(url)},
                {QStringLiteral("url"), url}});
        }
    }
    // Newest first, whatever the tree.
    std::stable_sort(rows.begin(), rows.end(), [](const QVariantMap &a, const QVariantMap &b) {
        // Strictly later comes first, and equal dates keep the order they were collected in. If
        // one tree has backups of 1 and 3 May and another one of 2 May, the rows run 3, 2, 1 May,
        // with the trees mixed.
        return a.value(QStringLiteral("dateForSorting")).toDateTime()
            > b.value(QStringLiteral("dateForSorting")).toDateTime();
    });
    m_arrayController->setRows(std::move(rows));
    m_tableView->reloadData();
}

QString BackupManagerSheet::selectedBackup() const
{
    if (!m_tableView)
        return QString();
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    // The row is checked against the current rows before it is used, so an index beyond the list
    // yields an empty string, the same answer as no selection.
    if (rows.isEmpty() || rows.last().row() >= m_arrayController->rows().size())
        return QString();
    return m_arrayController->rows().at(rows.last().row()).value(QStringLiteral("url")).toString();
}

void BackupManagerSheet::updateButtons()
{
    const bool selected = !selectedBackup().isEmpty();
    m_restoreButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
}

void BackupManagerSheet::ask(
    const char *message, const char *informative, const QString &confirm, std::function<void()> action)
{
    // One question at a time, and none without a backup: a second double click while the question
    // is showing does nothing.
    if ((m_question && m_question->isVisible()) || selectedBackup().isEmpty())
        return;
    // The answer comes later, when the sheet may have been destroyed. The actions capture the bare
    // sheet pointer, so this guard has to be tested before they are called.
    const QPointer<BackupManagerSheet> self(this);
    QMessageBox *question = askChoiceQuestion(sheet(), text(message), text(informative),
        {L("CoreCommon", "_Common_CancelButton"), confirm}, [self, action](int answer) {
            // Only the second button goes on; the question is gone by the time the work runs.
            if (self && answer == 1)
                action();
        });
    question->setIcon(QMessageBox::Warning);
    question->setEscapeButton(question->buttons().value(0));
    m_question = question;
}

ProgressWindow::Pointer BackupManagerSheet::openProgress(
    const char *headline, const char *informative, const QString &backup) const
{
    // The work runs synchronously behind it, without a measure of how far it got.
    ProgressWindow::Pointer progress = ProgressWindow::make(sheet());
    // The caller closes the returned window itself once its work is done.
    progress->setHeadlineTextString(text(headline));
    progress->setInformativeTextString(text(informative));
    progress->setIcon(BackupManager::sharedBackupManager()->displayIconForURL(backup));
    progress->setProgress(-1);
    progress->open();
    return progress;
}

void BackupManagerSheet::restore()
{
    ask("_BackupManagerSheet_RestoreAlertMessage", "_BackupManagerSheet_RestoreAlertInformative",
        text("_BackupManagerSheet_RestoreButton"), [this] {
            // Read again instead of being carried over from the question, as the selection can
            // have changed or vanished while it was open. With nothing selected, nothing is
            // restored.
            const QString backup = selectedBackup();
            if (backup.isEmpty())
                return;
            BackupManager *backups = BackupManager::sharedBackupManager();
            // Fetched before the sheet closes, because the final message is shown on this window
            // after the sheet has gone. The guarded pointer turns null if the window is destroyed
            // meanwhile.
            QPointer<QWidget> owner = windowForSheet();
            ProgressWindow::Pointer progress =
                openProgress("_BackupManagerSheet_RestoreBackupProgressHeadline",
                    "_BackupManagerSheet_RestoreBackupProgressInformative", backup);
            Message error;
            const QString restored = backups->restoreBackupFromDatabaseURL(backup, &error);
            progress->close();
            // Stored before close(), so that code run by the closing already finds it. An empty
            // path means the restore failed.
            m_restoredPath = restored;
            close(nullptr);
            // The restored tree is a new one among the databases: say which.
            if (restored.isEmpty()) {
                tell(owner, QMessageBox::Warning, "BackupRestoreFailedAlert",
                    text("_BackupManagerSheet_RestoreFailedMessage"), error.text());
            } else {
                tell(owner, QMessageBox::Information, "BackupRestoredAlert",
                    textWith("_BackupManagerSheet_RestoredMessage", QFileInfo(restored).completeBaseName()),
                    text("_BackupManagerSheet_RestoredInformative"));
            }
        });
}

void BackupManagerSheet::remove()
{
    ask("_BackupManagerSheet_DeleteAlertMessage", "_BackupManagerSheet_DeleteAlertInformative",
        L("CoreCommon", "_Common_DeleteButton"), [this] {
            const QString backup = selectedBackup();
            if (backup.isEmpty())
                return;
            BackupManager *backups = BackupManager::sharedBackupManager();
            ProgressWindow::Pointer progress =
                openProgress("_BackupManagerSheet_DeleteBackupProgressHeadline",
                    "_BackupManagerSheet_DeleteBackupProgressInformative", backup);
            Message error;
            const bool deleted = backups->deleteBackupAtURL(backup, &error);
            // The list is read again whether or not the deletion succeeded, so it shows what
            // BackupManager now reports. The reset also clears the selection and with it disables
            // the buttons.
            update();
            progress->close();
            if (!deleted) {
                tell(sheet(), QMessageBox::Warning, "BackupDeleteFailedAlert",
                    text("_BackupManagerSheet_DeleteFailedMessage"), error.text());
            }
        });
}

std::optional<QVariantList> BackupManagerSheet::selectedObjectsForContextualMenu()
{
    const QString backup = selectedBackup();
    if (backup.isEmpty())
        return std::nullopt;
    return QVariantList({backup});
}

QMenu *BackupManagerSheet::menuForSelectedObjects(const QVariantList &objects)
{
    if (objects.isEmpty())
        return nullptr;
    // Built on first use and kept. Its actions look up the selection when they are triggered, so
    // the same menu serves whichever backup is selected; the objects passed in only decide whether
    // there is a menu.
    if (!m_menu) {
        m_menu = new QMenu;
        m_menu->setObjectName(QStringLiteral("BackupManagerSheetMenu"));
        m_menu->addAction(text("_BackupManagerSheet_RestoreMenuButton"), this, &BackupManagerSheet::restore);
        m_menu->addAction(text("_BackupManagerSheet_DeleteMenuButton"), this, &BackupManagerSheet::remove);
    }
    return m_menu;
}
