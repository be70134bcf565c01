/*
 * Lets the user decide in which folder the databases lie, and brings that choice back later.
 * DatabasesManager holds the folder in use, while the user defaults keep the path of a custom one;
 * a missing entry means the standard folder. A choice runs from the open-databases check through
 * the folder panel and the question about migrating to the manager, and is stored only after the
 * manager has accepted it. restoreCustomDatabasePath() goes the other way, from the stored path to
 * the manager, and asks for a new folder if the old one cannot be used.
 */
#include "app/Application/Preferences/PreferencePaneDatabase.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Application/ApplicationUserDefaultsKeys.h"

#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(PreferencePaneDatabase, BRPreferencePane)

namespace {
UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// With nothing stored the variant is invalid and its text empty, which restoreCustomDatabasePath()
// takes as no custom folder.
QString storedFolder()
{
    const QVariant stored =
        defaults()->objectForKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey));
    // The folder is kept as its path (as text, or as its UTF-8 bytes).
    return stored.typeId() == QMetaType::QByteArray ? QString::fromUtf8(stored.toByteArray())
                                                    : stored.toString();
}

// Shared by the first choice and the reselection, so both panels accept the same kind of folder.
void configureFolderPanel(QFileDialog *panel)
{
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, true);
    panel->setOption(QFileDialog::ReadOnly, false); // new folders may be made
    panel->setAcceptMode(QFileDialog::AcceptOpen);
}

// Empty when nothing is selected. Cleaning the path removes doubled separators and a trailing one,
// so the same folder is not kept in different spellings.
QString chosenFolder(const QFileDialog *panel)
{
    const QStringList files = panel->selectedFiles();
    return files.isEmpty() ? QString() : QDir::cleanPath(files.constFirst());
}

// The folder nearest to path that exists, so the panel opens where the lost folder was.
QString nearestExistingFolder(const QString &path)
{
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Climbs one level at a time. If /data/trees/mine and /data/trees are both gone but /data
    // exists, the result is /data.
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        // A root is its own parent. Without this test the loop would never end where even the root
        // is missing, such as a drive that is no longer there.
        if (parent == folder)
            return QDir::homePath();
        folder = parent;
    }
    return folder;
}

// The window may be null, as when the folder is restored without a pane. The text is therefore
// looked up directly in the panes' table and not through a pane's text().
void showFolderNotUsableAlert(QWidget *window, const Message &error)
{
    QMessageBox alert(QMessageBox::Warning, QCoreApplication::applicationName(),
        L(PreferencePaneKeys::PreferencePanesTable, "_PreferencePaneDatabase_FolderNotUsableMessage"),
        QMessageBox::NoButton, window);
    alert.setObjectName(QStringLiteral("DatabaseFolderNotUsableAlert"));
    alert.setInformativeText(error.text());
    alert.addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.exec();
}
} // namespace

PreferencePaneDatabase::PreferencePaneDatabase() = default;

PreferencePaneDatabase::~PreferencePaneDatabase() = default;

QWidget *PreferencePaneDatabase::manuallyCreateContentView()
{
    QWidget *view = makePaneView(nibName());
    auto *layout = static_cast<QVBoxLayout *>(view->layout());
    auto *label = new QLabel(text("_PreferencePaneDatabase_FolderLabel"), view);
    layout->addWidget(label);
    auto *path = new QLineEdit(view);
    path->setObjectName(QStringLiteral("currentDatabasePath"));
    // The path changes through the two buttons alone; typing it would bypass the check for open
    // databases and the manager's verdict.
    path->setReadOnly(true);
    m_currentDatabasePath = path;
    layout->addWidget(path);
    auto *buttons = new QHBoxLayout;
    auto *choose = new QPushButton(text("_PreferencePaneDatabase_ChooseFolderButton"), view);
    choose->setObjectName(QStringLiteral("selectCustomDatabasePathButton"));
    connect(choose, &QPushButton::clicked, this, [this, choose] { selectCustomDatabasePath(choose); });
    auto *reset = new QPushButton(text("_PreferencePaneDatabase_StandardFolderButton"), view);
    reset->setObjectName(QStringLiteral("resetCustomDatabasePathButton"));
    connect(reset, &QPushButton::clicked, this, [this, reset] { resetCustomDatabasePath(reset); });
    buttons->addWidget(choose);
    buttons->addWidget(reset);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto *info = new QLabel(text("_PreferencePaneDatabase_FolderInformative"), view);
    info->setWordWrap(true);
    // Disabling a label has no effect but to grey its text, which sets the hint apart.
    info->setEnabled(false);
    layout->addWidget(info);
    layout->addStretch();
    view->setMinimumWidth(520);
    return view;
}

// Shows the folder the manager really uses rather than the stored setting, so the standard folder
// appears as well when none was chosen.
void PreferencePaneDatabase::update()
{
    BRPreferencePane::update();
    if (m_currentDatabasePath)
        m_currentDatabasePath->setText(
            QDir::toNativeSeparators(DatabasesManager::sharedDatabasesManager()->localDatabasesURL()));
}

// True means the user has been told and the caller must stop. Both ways of changing the folder ask
// this first, so the folder is not switched under an open database.
bool PreferencePaneDatabase::checkIfDatabasesAreOpenAndAlertIfOpen()
{
    if (!CoreDataPackageController::isAnyPackageControllerInUse())
        return false;
    QMessageBox alert(QMessageBox::Warning, QCoreApplication::applicationName(),
        text("_PreferencePaneDatabase_DatabasesInUseMessage"), QMessageBox::NoButton, window());
    alert.setObjectName(QStringLiteral("DatabasesInUseAlert"));
    alert.setInformativeText(text("_PreferencePaneDatabase_DatabasesInUseInformative"));
    alert.addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.exec();
    return true;
}

void PreferencePaneDatabase::selectCustomDatabasePath(QObject *)
{
    if (checkIfDatabasesAreOpenAndAlertIfOpen())
        return;
    auto *panel = new QFileDialog(window());
    panel->setObjectName(QStringLiteral("SelectDatabaseFolderPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    configureFolderPanel(panel);
    panel->setDirectory(DatabasesManager::sharedDatabasesManager()->localDatabasesURL());
    panel->setWindowModality(window() ? Qt::WindowModal : Qt::ApplicationModal);
    const QPointer<PreferencePaneDatabase> self(this);
    // The panel works without blocking this method, so the pane may be gone when it finishes; the
    // guarded pointer covers that. The panel itself is the connection's context, so the connection
    // ends with it.
    connect(panel, &QFileDialog::finished, panel, [self, panel](int result) {
        if (self)
            self->selectCustomDatabasePathDidEnd(panel, result);
    });
    panel->open();
}

// Second half of the choice, run when the panel finishes. Cancelling or an empty selection leaves
// both the manager and the stored setting as they were.
void PreferencePaneDatabase::selectCustomDatabasePathDidEnd(QFileDialog *panel, int returnCode)
{
    if (returnCode != QDialog::Accepted || !panel)
        return;
    const QString folder = chosenFolder(panel);
    if (folder.isEmpty())
        return;

    QMessageBox question(QMessageBox::Question, QCoreApplication::applicationName(),
        text("_PreferencePaneDatabase_MigrateToNewFolderMessage"), QMessageBox::NoButton, window());
    question.setObjectName(QStringLiteral("MigrateToNewFolderAlert"));
    question.setInformativeText(text("_PreferencePaneDatabase_MigrateToNewFolderInformative"));
    QAbstractButton *migrateButton = question.addButton(
        text("_PreferencePaneDatabase_MigrateToNewFolderMigrateButton"), QMessageBox::AcceptRole);
    QAbstractButton *stayButton = question.addButton(
        text("_PreferencePaneDatabase_MigrateToNewFolderDoNotMigrateButton"), QMessageBox::RejectRole);
    question.setDefaultButton(static_cast<QPushButton *>(migrateButton));
    // Escape counts as not migrating, not as cancelling: the new folder is still taken, but the
    // existing databases are not brought along.
    question.setEscapeButton(stayButton);
    question.setWindowModality(Qt::ApplicationModal);
    question.exec();
    const bool migrate = question.clickedButton() == migrateButton;

    Message error;
    // There are three outcomes. False means the folder was refused; true with an empty error is
    // full success; true with a filled error means the folder is in use but something has to be
    // reported, which happens below after storing.
    if (!DatabasesManager::sharedDatabasesManager()->setCustomLocalDatabaseURL(folder, migrate, &error)) {
        // The folder is not taken: nothing is stored, the databases stay where they are.
        showFolderNotUsableAlert(window(), error);
        update();
        return;
    }
    // The path is taken from the manager and not from the panel, so the setting matches the folder
    // really in use.
    storeChosenFolder(DatabasesManager::sharedDatabasesManager()->localDatabasesURL());
    if (!error.isEmpty())
        showFolderNotUsableAlert(window(), error);
    update();
}

void PreferencePaneDatabase::resetCustomDatabasePath(QObject *)
{
    if (checkIfDatabasesAreOpenAndAlertIfOpen())
        return;
    DatabasesManager::sharedDatabasesManager()->resetCustomLocalDatabaseURLToContainer();
    // If the entry stayed, restoreCustomDatabasePath() would bring the custom folder back the next
    // time it runs.
    defaults()->removeObjectForKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey));
    update();
}

// Keeps the rule that an entry exists only for a custom folder. If the manager has none after the
// change, for instance, the entry is removed even though a path was passed.
void PreferencePaneDatabase::storeChosenFolder(const QString &path)
{
    if (path.isEmpty() || !DatabasesManager::sharedDatabasesManager()->hasCustomLocalDatabaseURL())
        defaults()->removeObjectForKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey));
    else
        defaults()->setObjectForKey(path, QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey));
}

// Tries the stored folder silently first and involves the user only if that fails. It ends with
// either a folder the manager has accepted or no stored entry.
void PreferencePaneDatabase::restoreCustomDatabasePath()
{
    const QString path = storedFolder();
    if (path.isEmpty())
        return;
    DatabasesManager *manager = DatabasesManager::sharedDatabasesManager();
    // The test for a directory comes first, so a folder that has vanished never reaches the
    // manager. Nothing is migrated, since the stored path is where the databases were already
    // kept. On success the entry is still right and is left alone.
    if (QFileInfo(path).isDir() && manager->setCustomLocalDatabaseURL(path, false))
        return;
    qCWarning(lcApplication).noquote() << "The chosen databases folder is gone or cannot be used:" << path;

    // The user picks the folder again, or goes back to the standard one.
    QString folder = path;
    // The loop ends with a usable folder or with cancelling. The panel is built anew in each
    // round, so it can open near the folder picked last.
    for (;;) {
        QFileDialog panel;
        panel.setObjectName(QStringLiteral("ReselectDatabaseFolderPanel"));
        configureFolderPanel(&panel);
        panel.setWindowTitle(
            L(PreferencePaneKeys::PreferencePanesTable, "_PreferencePaneDatabase_ReselectDatabaseFolder"));
        panel.setLabelText(QFileDialog::Accept,
            L(PreferencePaneKeys::PreferencePanesTable,
                "_PreferencePaneDatabase_ReselectDatabaseFolderButton"));
        // In the first round this starts from the lost folder, later from the one just refused.
        panel.setDirectory(nearestExistingFolder(folder));
        panel.setWindowModality(Qt::ApplicationModal);
        if (panel.exec() != QDialog::Accepted || chosenFolder(&panel).isEmpty()) {
            // Cancelling gives up the custom folder for good: with the entry gone, the next call
            // returns at once and does not ask again.
            defaults()->removeObjectForKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey));
            return;
        }
        folder = chosenFolder(&panel);
        Message error;
        // No migration here either: the user points to a place for the program to use, and no
        // databases are to be moved.
        if (manager->setCustomLocalDatabaseURL(folder, false, &error)) {
            storeChosenFolder(manager->localDatabasesURL());
            return;
        }
        // A folder that cannot be used either: say why and ask once more.
        showFolderNotUsableAlert(nullptr, error);
    }
}
