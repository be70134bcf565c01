/*
 * Shows the current and the conflicting versions of one package in a table and carries out the
 * user's choice. The constructor gathers the versions, the content view is built with an empty
 * table, and sheetWillAppear fills it, so that a table row and an index in m_allConflicts are the
 * same number. Either button reaches clearConflict only after the content it has to write is
 * written: over the package for one choice, into new packages for the other. The modal result, set
 * just before closing, says which way was taken.
 */
#include "app/Application/Documents/iCloudConflictsSheet.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Packages/DatabasesManager.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

constexpr int sheetWidth = 500;
} // namespace

iCloudConflictsSheet::iCloudConflictsSheet(const QString &conflictedURL, QObject *parent)
    : BaseSheet(parent)
    , m_conflictedURL(conflictedURL)
{
    // The versions are known before the view is built.
    m_currentVersion = PackageFileVersions::currentVersionOfItemAtURL(conflictedURL);
    // The current version goes in first, so it is row 0, the row selected at the start. An invalid
    // one is left out: with two conflicts the table then has two rows instead of three, and row 0
    // is a conflict.
    if (m_currentVersion.isValid())
        m_allConflicts.append(m_currentVersion);
    m_allConflicts.append(PackageFileVersions::unresolvedConflictVersionsOfItemAtURL(conflictedURL));
    init();
}

QString iCloudConflictsSheet::titleForHeader() const
{
    return text("_iCloudConflictsSheet_Title");
}

QWidget *iCloudConflictsSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 14, 20, 10);
    auto *message = new QLabel(text("_iCloudConflictsSheet_Message"), view);
    message->setObjectName(QStringLiteral("messageTextField"));
    message->setWordWrap(true);
    layout->addWidget(message);
    // Starts with no rows, as sheetWillAppear sets the count from m_allConflicts and fills both
    // columns.
    m_table = new QTableWidget(0, 2, view);
    m_table->setObjectName(QStringLiteral("conflictsTableView"));
    m_table->setHorizontalHeaderLabels(
        {text("_iCloudConflictsSheet_ComputerColumn"), text("_iCloudConflictsSheet_SavedColumn")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table, 1);
    m_errorLabel = new QLabel(view);
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel);

    auto *bar = new QWidget;
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(20, 8, 20, 8);
    m_keepAllButton = new QPushButton(text("_iCloudConflictsSheet_KeepAllButton"), bar);
    m_keepAllButton->setObjectName(QStringLiteral("keepAllVersionsButton"));
    m_resolveButton = new QPushButton(text("_iCloudConflictsSheet_KeepSelectedButton"), bar);
    m_resolveButton->setObjectName(QStringLiteral("resolveConflictButton"));
    m_resolveButton->setDefault(true);
    buttons->addWidget(m_keepAllButton);
    buttons->addStretch(1);
    buttons->addWidget(m_resolveButton);
    // The button is handed on as the sender, which the action passes to close() when it gets that
    // far.
    connect(m_keepAllButton, &QPushButton::clicked, this, [this] { keepAllVersions(m_keepAllButton); });
    connect(m_resolveButton, &QPushButton::clicked, this, [this] { resolveConflict(m_resolveButton); });
    bar->resize(sheetWidth, 44);
    setBottomBarContentView(bar);
    view->resize(sheetWidth, 320);
    return view;
}

void iCloudConflictsSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    if (sheet())
        sheet()->setWindowTitle(QFileInfo(m_conflictedURL).completeBaseName());
    // m_table is a QPointer: null until the content view is built, and null again once the table
    // is destroyed.
    if (!m_table)
        return;
    m_table->setRowCount(int(m_allConflicts.size()));
    const QLocale locale;
    for (int row = 0; row < int(m_allConflicts.size()); ++row) {
        const PackageFileVersion &version = m_allConflicts.at(row);
        QString computer = version.localizedNameOfSavingComputer();
        if (version.isCurrent())
            computer = text("_iCloudConflictsSheet_CurrentVersion").arg(computer);
        // The table owns its items and deletes the one it replaces, so the same rows can be filled
        // again when the sheet reappears.
        m_table->setItem(row, 0, new QTableWidgetItem(computer));
        m_table->setItem(row, 1,
            // With seconds: two saves of one computer are often minutes apart at most.
            new QTableWidgetItem(
                locale.toString(version.modificationDate().toLocalTime().date(), QLocale::ShortFormat)
                + QLatin1Char(' ')
                + locale.toString(
                    version.modificationDate().toLocalTime().time(), QStringLiteral("HH:mm:ss"))));
    }
    m_table->resizeColumnToContents(0);
    // A row selected from the start lets the default button act without a click in the table. An
    // empty list has no row to select.
    if (!m_allConflicts.isEmpty())
        m_table->selectRow(0);
}

PackageFileVersion iCloudConflictsSheet::selectedVersion() const
{
    if (!m_table)
        return {};
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    const int row = rows.last().row();
    // The row serves as the index because the table is filled in list order and not sorted here. A
    // row outside the list gives a default version, as no selection does, and resolveConflict
    // tests for that with isValid().
    return row >= 0 && row < int(m_allConflicts.size()) ? m_allConflicts.at(row) : PackageFileVersion();
}

void iCloudConflictsSheet::showError(const Message &error)
{
    if (!m_errorLabel)
        return;
    m_errorLabel->setText(error.text());
    m_errorLabel->setToolTip(error.detail());
    m_errorLabel->show();
}

Message iCloudConflictsSheet::clearConflict(const PackageFileVersion &keep)
{
    // Every unresolved version is marked before the first removal. If two others are to go and
    // removing the first fails, the second is not tried, though both marks have been requested by
    // then.
    for (PackageFileVersion version :
        PackageFileVersions::unresolvedConflictVersionsOfItemAtURL(m_conflictedURL))
        version.setResolved(true);
    for (const PackageFileVersion &version : PackageFileVersions::otherVersionsOfItemAtURL(m_conflictedURL)) {
        if (version == keep)
            continue;
        Message error;
        if (!version.removeAndReturnError(&error))
            return error;
    }
    // An empty message means success; both callers test it with isEmpty().
    return Message();
}

void iCloudConflictsSheet::resolveConflict(QObject *sender)
{
    const PackageFileVersion chosen = selectedVersion();
    if (!chosen.isValid())
        return;
    // The current version needs no copying, as its content is the package already. Another choice
    // overwrites the package first; if that fails, clearConflict has not run and the sheet stays
    // open for a new choice.
    if (!chosen.isCurrent()) {
        Message error;
        if (!chosen.replaceItemAtURL(m_conflictedURL, &error)) {
            showError(error);
            return;
        }
    }
    // The chosen version's content is the package now: it goes with the others, so no resolved
    // copy of it lingers beside the package.
    const Message error = clearConflict(m_currentVersion);
    if (!error.isEmpty()) {
        // The chosen version is the package already: it opens, and the leftover version stays
        // until the next time.
        qCWarning(lcApplication).noquote() << error.text() << error.detail();
    }
    setModalSessionResult(1);
    close(sender);
}

QString iCloudConflictsSheet::pathForCopyOfVersion(
    const QString &folder, const QString &packageName, const QString &computer)
{
    // The computer's name is outside input: made a plain file name before it names anything.
    const QString base =
        QFileInfo(DatabasesManager::safeDatabaseFileName(packageName + QLatin1Char(' ') + computer))
            .completeBaseName();
    const QString extension = QStringLiteral("kwvpkg");
    QString candidate = folder + QLatin1Char('/') + base + QLatin1Char('.') + extension;
    // exists() follows links and is false for one whose target is gone, so isSymLink() is asked
    // too, and such a name counts as taken. With "Tree Laptop.kwvpkg" and "Tree Laptop 1.kwvpkg"
    // present, the loop tries 1, then 2, and answers "Tree Laptop 2.kwvpkg".
    for (int number = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++number)
        candidate = folder + QLatin1Char('/') + base + QLatin1Char(' ') + QString::number(number)
            + QLatin1Char('.') + extension;
    return candidate;
}

void iCloudConflictsSheet::keepAllVersions(QObject *sender)
{
    const QString folder = DatabasesManager::sharedDatabasesManager()->localDatabasesURL();
    const QString name = QFileInfo(m_conflictedURL).completeBaseName();
    // Every copy first: a failure stops before anything is resolved or removed.
    for (const PackageFileVersion &version :
        PackageFileVersions::unresolvedConflictVersionsOfItemAtURL(m_conflictedURL)) {
        // Worked out inside the loop, after the previous copy was written, so that two versions
        // saved by the same computer get different names.
        const QString target = pathForCopyOfVersion(folder, name, version.localizedNameOfSavingComputer());
        Message error;
        if (!version.replaceItemAtURL(target, &error)) {
            showError(error);
            return;
        }
    }
    // Announced before the clearing, since the copies are in the folder by now even if clearing
    // fails.
    DatabasesManager::sharedDatabasesManager()->databasesChanged();
    const Message error = clearConflict(m_currentVersion);
    if (!error.isEmpty()) {
        // Here a failed clearing keeps the sheet open, where resolveConflict only logs it and
        // closes.
        showError(error);
        return;
    }
    setModalSessionResult(0);
    close(sender);
}
