/*
 * Builds the popover of a database tile and keeps it in step with the database: name, figures,
 * buttons, and one of four cloud panels chosen by the database's type. The widgets are made first,
 * then filled, and observers on the info swap the panel or rewrite its texts as values change.
 * Clicks do no work on the database here; they go to the tile, whose effect comes back through
 * those observers. A spinner can stand in for the panel while a cloud move runs.
 */
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesDatabaseFileWidget.h"

#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesDatabaseFileView.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// Sizes the text in pixels, so the point size of the application font has no effect on it. A
// secondary label is black at an alpha of 140 out of 255, about 55 percent, which lets the
// background show through.
QLabel *smallLabel(const QString &value, QWidget *parent, bool secondary = false)
{
    auto *label = new QLabel(value, parent);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 140));
        label->setPalette(palette);
    }
    return label;
}

// Returns a label of a fixed 40 by 40, so the text column beside it starts at the same place
// whatever the shape of the image.
QLabel *logoView(QWidget *parent)
{
    auto *logo = new QLabel(parent);
    const QImage image = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("CloudKitLogoLarge"));
    // Scaling a pixmap counts device pixels, hence the factor: an image with a ratio of 2 is
    // fitted into 80 by 80 pixels and still drawn as 40 by 40, sharp on a dense screen.
    logo->setPixmap(QPixmap::fromImage(image).scaled(
        QSize(40, 40) * image.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(40, 40);
    return logo;
}
} // namespace

// Accepts a null tile: the info is then null too, the title and figures stay empty, and the
// buttons forward to nothing.
WelcomeWindowDatabasesDatabaseFileWidget::WelcomeWindowDatabasesDatabaseFileWidget(
    WelcomeWindowDatabasesDatabaseFileView *fileView)
    : m_fileView(fileView)
    , m_databaseInfo(fileView ? fileView->databaseInfo() : nullptr)
{
    // The order matters: buildContent creates the labels and buttons that nibDidLoad writes to,
    // and the info must already be set because the title is read while building.
    setContentView(buildContent());
    nibDidLoad();
}

WelcomeWindowDatabasesDatabaseFileWidget::~WelcomeWindowDatabasesDatabaseFileWidget()
{
    // The registered callbacks capture this widget, so they must go before it does; otherwise a
    // later change of the info would call into a destroyed object.
    for (int observation : std::as_const(m_observations))
        KeyValueCoding::removeObserver(observation);
}

// Uses steps of 1024 with the traditional unit names and one decimal, in the default locale: 1536
// bytes give 1.5 kB in English.
QString WelcomeWindowDatabasesDatabaseFileWidget::formattedByteSize(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Creates the whole widget tree but leaves the cloud panels hidden and outside the container's
// layout, since chooseTopView decides which one goes in. It reads only the database name; the
// other changing values are filled in by nibDidLoad.
QWidget *WelcomeWindowDatabasesDatabaseFileWidget::buildContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("WelcomeWindowDatabasesDatabaseFileWidget"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);

    auto *title = new QLabel(m_databaseInfo ? m_databaseInfo->databaseName() : QString(), content);
    QFont titleFont = title->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *figures = new QGridLayout;
    figures->setHorizontalSpacing(12);
    figures->setVerticalSpacing(3);
    m_personsCount = smallLabel(QString(), content);
    m_familiesCount = smallLabel(QString(), content);
    m_size = smallLabel(QString(), content);
    m_personsCount->setObjectName(QStringLiteral("personsCount"));
    m_familiesCount->setObjectName(QStringLiteral("familiesCount"));
    m_size->setObjectName(QStringLiteral("size"));
    // The order of the pairs is the order on screen: persons in row 0, families in row 1, size in
    // row 2.
    const QList<std::pair<const char *, QLabel *>> rows {{"_WelcomeWindow_PersonsLabel", m_personsCount},
        {"_WelcomeWindow_FamiliesLabel", m_familiesCount}, {"_WelcomeWindow_SizeLabel", m_size}};
    int row = 0;
    for (const auto &[key, value] : rows) {
        figures->addWidget(smallLabel(text(key), content, true), row, 0, Qt::AlignRight);
        // The row number goes up only here, after the caption has been placed, so a caption and
        // its value share a row.
        figures->addWidget(value, row++, 1, Qt::AlignLeft);
    }
    // The value column takes the spare width, which keeps the captions close to their values.
    figures->setColumnStretch(1, 1);
    layout->addLayout(figures);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_openButton = new QPushButton(text("_WelcomeWindow_OpenButton"), content);
    m_renameButton = new QPushButton(text("_WelcomeWindow_RenameButton"), content);
    m_deleteButton = new QPushButton(text("_WelcomeWindow_DeleteButton"), content);
    m_openButton->setObjectName(QStringLiteral("openButton"));
    m_renameButton->setObjectName(QStringLiteral("renameButton"));
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_openButton->setDefault(true);
    connect(m_openButton, &QPushButton::clicked, this, [this] { open(); });
    connect(m_renameButton, &QPushButton::clicked, this, [this] { rename(); });
    // Naming this widget as the receiver lets nibDidLoad find and drop this connection when the
    // button gets another role.
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteDatabase(); });
    buttons->addWidget(m_openButton);
    buttons->addWidget(m_renameButton);
    buttons->addWidget(m_deleteButton);
    layout->addLayout(buttons);

    auto *line = new QFrame(content);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    // Holds the spinner permanently and at most one cloud panel below it.
    m_topViewContainerView = new QWidget(content);
    m_topViewContainerView->setObjectName(QStringLiteral("topViewContainerView"));
    auto *containerLayout = new QVBoxLayout(m_topViewContainerView);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    m_topViewProgressIndicator = new WelcomeWindowDatabasesSpinner(m_topViewContainerView);
    m_topViewProgressIndicator->setFixedSize(24, 24);
    containerLayout->addWidget(m_topViewProgressIndicator, 0, Qt::AlignCenter);
    layout->addWidget(m_topViewContainerView);

    // Local database: the cloud offers.
    m_localTreeView = new QWidget;
    m_localTreeView->setObjectName(QStringLiteral("localTreeView"));
    auto *local = new QGridLayout(m_localTreeView);
    local->setContentsMargins(0, 0, 0, 0);
    local->addWidget(logoView(m_localTreeView), 0, 0, 2, 1, Qt::AlignTop);
    m_enableCloudKitButton = new QPushButton(text("_WelcomeWindow_EnableCloudKitButton"), m_localTreeView);
    m_enableCloudKitButton->setObjectName(QStringLiteral("enableCloudKitButton"));
    connect(m_enableCloudKitButton, &QPushButton::clicked, this, [this] { enableCloudKit(); });
    local->addWidget(m_enableCloudKitButton, 0, 1, Qt::AlignLeft);
    m_reasonLabel = smallLabel(QString(), m_localTreeView, true);
    m_reasonLabel->setObjectName(QStringLiteral("cloudKitNotAvailableReasonLabel"));
    m_reasonLabel->setWordWrap(true);
    // The fixed width takes effect at once, before any layout has run, so nibDidLoad can ask for
    // the height that the wrapped reason needs at 230 pixels.
    m_reasonLabel->setFixedWidth(230);
    local->addWidget(m_reasonLabel, 1, 1);
    m_moveToiCloudButton = new QPushButton(text("_WelcomeWindow_MoveToiCloudButton"), m_localTreeView);
    m_moveToiCloudButton->setObjectName(QStringLiteral("moveToiCloudButton"));
    connect(m_moveToiCloudButton, &QPushButton::clicked, this, [this] { moveToiCloud(); });
    local->addWidget(m_moveToiCloudButton, 2, 1, Qt::AlignLeft);
    m_moveToiCloudDescription =
        smallLabel(text("_WelcomeWindow_MoveToiCloudDescription"), m_localTreeView, true);
    m_moveToiCloudDescription->setWordWrap(true);
    local->addWidget(m_moveToiCloudDescription, 3, 1);
    m_iCloudStatus = smallLabel(QString(), m_localTreeView, true);
    m_iCloudStatus->setObjectName(QStringLiteral("iCloudStatus"));
    local->addWidget(m_iCloudStatus, 4, 1);

    // Synchronised with the cloud.
    m_onCloudKitTreeView = new QWidget;
    auto *synced = new QGridLayout(m_onCloudKitTreeView);
    synced->setContentsMargins(0, 0, 0, 0);
    synced->addWidget(logoView(m_onCloudKitTreeView), 0, 0, 2, 1, Qt::AlignTop);
    m_syncMessage = smallLabel(QString(), m_onCloudKitTreeView, true);
    m_syncMessage->setWordWrap(true);
    synced->addWidget(m_syncMessage, 0, 1);
    m_disableCloudKitButton =
        new QPushButton(text("_WelcomeWindow_DisableCloudKitButton"), m_onCloudKitTreeView);
    // Turning synchronisation off here means deleting the copy on the cloud while the local one
    // stays, so it is more than a local switch.
    connect(
        m_disableCloudKitButton, &QPushButton::clicked, this, [this] { deleteOnCloudKitButKeepLocalCopy(); });
    synced->addWidget(m_disableCloudKitButton, 1, 1, Qt::AlignLeft);

    // Synchronised, but its copy on the cloud is gone.
    m_goneOnCloudKitTreeView = new QWidget;
    auto *gone = new QVBoxLayout(m_goneOnCloudKitTreeView);
    gone->setContentsMargins(0, 0, 0, 0);
    gone->addWidget(
        smallLabel(text("_WelcomeWindow_CloudKitZoneGoneDescription"), m_goneOnCloudKitTreeView, true));
    // With no copy left on the cloud there is nothing to delete there, so this button asks only
    // for the detaching.
    auto *detach = new QPushButton(text("_WelcomeWindow_DetachCloudKitButton"), m_goneOnCloudKitTreeView);
    connect(detach, &QPushButton::clicked, this, [this] { detachFromCloudKit(); });
    gone->addWidget(detach, 0, Qt::AlignLeft);

    // In the cloud drive.
    m_oniCloudView = new QWidget;
    auto *drive = new QVBoxLayout(m_oniCloudView);
    drive->setContentsMargins(0, 0, 0, 0);
    auto *moveFrom = new QPushButton(text("_WelcomeWindow_MoveFromiCloudButton"), m_oniCloudView);
    connect(moveFrom, &QPushButton::clicked, this, [this] { moveFromiCloud(); });
    drive->addWidget(moveFrom, 0, Qt::AlignLeft);

    // The panels were made without a parent. Giving them one here makes the content own them and
    // keeps them from becoming windows of their own.
    for (QWidget *panel : {m_localTreeView, m_onCloudKitTreeView, m_goneOnCloudKitTreeView, m_oniCloudView}) {
        panel->setParent(content);
        // An explicit hide is needed: a child that was never hidden by a call appears together
        // with its parent, and all four panels would show at once.
        panel->hide();
    }
    return content;
}

// Fills the widgets, registers the observers and sizes the content, in that order. Without an info
// the figures stay empty and no panel is chosen, but the button states are still set.
void WelcomeWindowDatabasesDatabaseFileWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    DatabasesManagerDatabaseInfo *info = m_databaseInfo;
    if (info) {
        // Registers one callback for a key and keeps the returned number for the destructor. With
        // atOnce the callback also runs immediately, because an observer otherwise hears of later
        // changes only and the present state would not be shown.
        auto observe = [this, info](const char *key, bool atOnce, std::function<void()> callback) {
            m_observations.append(info->addObserver(QLatin1String(key), this, callback));
            if (atOnce)
                callback();
        };
        auto chooser = [this] {
            chooseTopView();
        };
        auto status = [this] {
            updateICloudStatus();
        };
        observe("databaseType", true, chooser);
        // The four transfer keys share one callback that reads all the values itself, so a single
        // immediate run is enough and the other three wait for a change.
        observe("percentageDownloaded", true, status);
        observe("percentageUploaded", false, status);
        observe("isDownloaded", false, status);
        observe("isUploaded", false, status);
        observe("currentSyncingStateMessage", true, [this] { updateSyncPanel(); });
        // This key picks between the two panels of a synchronised database, so it needs the same
        // chooser as the type. Its immediate run finds the panel already in place and returns
        // early.
        observe("zonePrefixNotFoundOnCloudKit", true, chooser);
        const QString url = info->databaseURL();
        // The metadata and the size are read once per popover and are not observed. A missing
        // count converts to 0 and is shown as 0.
        const QVariantMap metadata = CoreDataPackageController::metadataForPackageAtURL(url);
        m_personsCount->setText(QLocale().toString(
            metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataPersonCount))
                .toInt()));
        m_familiesCount->setText(QLocale().toString(
            metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataFamilyCount))
                .toInt()));
        m_size->setText(formattedByteSize(CoreDataPackageController::byteSizeOfPackageAtURL(url)));
    }
    // With the modifier held on opening, the package is shown in the file manager instead.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
        m_deleteButton->setText(text("_WelcomeWindow_RevealInFinderButton"));
        // Connections add up, so the old one must go first; otherwise a click meant to reveal the
        // package would also start its deletion.
        disconnect(m_deleteButton, &QPushButton::clicked, this, nullptr);
        connect(m_deleteButton, &QPushButton::clicked, this, [this] { revealInFinder(); });
    }
    CloudKitCoordinator *coordinator = CloudKitCoordinator::sharedCloudKitCoordinator();
    // Availability is read once here for this button, while updateSyncPanel reads it again on each
    // run for the button that takes a database off the cloud.
    m_enableCloudKitButton->setEnabled(coordinator->isCloudKitAvailable());
    if (!coordinator->isCloudKitAvailable())
        m_reasonLabel->setText(coordinator->notAvailableReasonToDisplayToUser());
    m_reasonLabel->setVisible(!m_reasonLabel->text().isEmpty());
    // A wrapped text needs its height for the width it has; layouts ask the width first.
    m_reasonLabel->setMinimumHeight(m_reasonLabel->heightForWidth(m_reasonLabel->width()));
    const bool iCloud = DatabasesManager::sharedDatabasesManager()->iCloudAvailable();
    m_moveToiCloudButton->setVisible(iCloud);
    m_moveToiCloudDescription->setVisible(iCloud);
    // Needed for the case without an info, where no observer was registered and the panel would
    // otherwise keep its initial texts and button state.
    updateSyncPanel();
    // Comes last because the size depends on the filled labels and on the panel already chosen
    // above.
    if (contentView())
        contentView()->adjustSize();
}

// Puts the panel that fits the database's type into the container. It can be called repeatedly; a
// type without a panel, or a missing info, leaves the present one as it is.
void WelcomeWindowDatabasesDatabaseFileWidget::chooseTopView()
{
    if (!m_databaseInfo)
        return;
    QWidget *chosen = nullptr;
    switch (m_databaseInfo->databaseType()) {
    case DatabasesManagerDatabaseInfo::ICloudDriveDatabase:
        chosen = m_oniCloudView;
        break;
    case DatabasesManagerDatabaseInfo::LocalDatabaseSyncedWithCloudKit:
        // For example, when a local database becomes synchronised and the flag is false, the local
        // panel gives way to the synchronised one; if the flag turns true later, the type stays
        // the same but the panel changes again.
        chosen =
            m_databaseInfo->zonePrefixNotFoundOnCloudKit() ? m_goneOnCloudKitTreeView : m_onCloudKitTreeView;
        break;
    case DatabasesManagerDatabaseInfo::LocalDatabase:
        chosen = m_localTreeView;
        break;
    default:
        return;
    }
    // Several keys lead here, so a notification that does not change the choice must not rebuild
    // the layout.
    if (chosen == m_currentTopView)
        return;
    m_topViewProgressIndicator->stopAnimation();
    if (m_currentTopView) {
        // Removing a panel from the layout neither deletes it nor changes its parent, so it stays
        // owned and can be put back if the type returns. It has to be hidden separately.
        m_topViewContainerView->layout()->removeWidget(m_currentTopView);
        m_currentTopView->hide();
    }
    m_currentTopView = chosen;
    m_topViewContainerView->layout()->addWidget(chosen);
    // Being added to a layout does not reveal a widget that was hidden by a call, as these panels
    // were in buildContent.
    chosen->show();
}

// Composes one status line. For a database in the cloud drive an unfinished upload takes
// precedence over an unfinished download, and the line reports completion only when both are done.
void WelcomeWindowDatabasesDatabaseFileWidget::updateICloudStatus()
{
    DatabasesManagerDatabaseInfo *info = m_databaseInfo;
    if (!info)
        return;
    QString status;
    if (info->databaseType() == DatabasesManagerDatabaseInfo::ICloudDriveDatabase) {
        // The percentage is rounded to a whole number: 42.6 gives the status text followed by " -
        // 43 %". The last percent sign has no digit after it, so it is kept as text.
        if (!info->isUploaded())
            status = QStringLiteral("%1 - %2 %")
                         .arg(text("_WelcomeWindow_UploadingToICloudStatus"),
                             QString::number(info->percentageUploaded(), 'f', 0));
        else if (!info->isDownloaded())
            status = QStringLiteral("%1 - %2 %")
                         .arg(text("_WelcomeWindow_DownloadingToICloudStatus"),
                             QString::number(info->percentageDownloaded(), 'f', 0));
        else
            status = text("_WelcomeWindow_AvailableOniCloudStatus");
    } else {
        status = text(DatabasesManager::sharedDatabasesManager()->iCloudAvailable()
                ? "_WelcomeWindow_NotOniCloudStatus"
                : "_WelcomeWindow_iCloudNotConfiguredStatus");
    }
    m_iCloudStatus->setText(status);
}

// Shows the info's own message, or the coordinator's reason when that is empty or there is no
// info, so it can run in either case.
void WelcomeWindowDatabasesDatabaseFileWidget::updateSyncPanel()
{
    CloudKitCoordinator *coordinator = CloudKitCoordinator::sharedCloudKitCoordinator();
    QString message = m_databaseInfo ? m_databaseInfo->currentSyncingStateMessage() : QString();
    if (message.isEmpty())
        message = coordinator->notAvailableReasonToDisplayToUser();
    m_syncMessage->setText(message);
    // Taking a database off the cloud needs the cloud.
    m_disableCloudKitButton->setEnabled(coordinator->isCloudKitAvailable());
}

// Hides the panel, and with it the button just clicked, but keeps it as the current one so that
// chooseTopView can later take it out of the layout. The spinner is stopped there once a different
// panel is chosen.
void WelcomeWindowDatabasesDatabaseFileWidget::showTopViewSpinner()
{
    if (m_currentTopView)
        m_currentTopView->hide();
    m_topViewProgressIndicator->startAnimation();
}

// The tile does the work and receives this widget as the sender; the null check covers a popover
// without a tile. The handlers below follow the same pattern.
void WelcomeWindowDatabasesDatabaseFileWidget::open()
{
    if (m_fileView)
        m_fileView->open(this);
}

void WelcomeWindowDatabasesDatabaseFileWidget::rename()
{
    if (m_fileView)
        m_fileView->rename(this);
}

void WelcomeWindowDatabasesDatabaseFileWidget::deleteDatabase()
{
    if (m_fileView)
        m_fileView->deleteDatabase(this);
}

void WelcomeWindowDatabasesDatabaseFileWidget::enableCloudKit()
{
    // The spinner has to start before the tile is asked. If the call changed the type straight
    // away, chooseTopView would already have shown the new panel, and starting afterwards would
    // hide it again.
    showTopViewSpinner();
    if (m_fileView)
        m_fileView->enableCloudKit(this);
}

void WelcomeWindowDatabasesDatabaseFileWidget::moveToiCloud()
{
    showTopViewSpinner();
    if (m_fileView)
        m_fileView->moveToiCloud(this);
}

void WelcomeWindowDatabasesDatabaseFileWidget::deleteOnCloudKitButKeepLocalCopy()
{
    showTopViewSpinner();
    if (m_fileView)
        m_fileView->deleteOnCloudKitButKeepLocalCopy(this);
}

// Unlike the cloud moves, this leaves the panel visible and starts no spinner.
void WelcomeWindowDatabasesDatabaseFileWidget::detachFromCloudKit()
{
    if (m_fileView)
        m_fileView->detachFromCloudKit(this);
}

void WelcomeWindowDatabasesDatabaseFileWidget::moveFromiCloud()
{
    showTopViewSpinner();
    if (m_fileView)
        m_fileView->moveFromiCloud(this);
}

void WelcomeWindowDatabasesDatabaseFileWidget::revealInFinder()
{
    // Without a path there is no folder to open. The path is treated as a local file path:
    // /data/trees/a.pkg opens /data/trees.
    if (!m_databaseInfo || m_databaseInfo->databaseURL().isEmpty())
        return;
    // File managers open the folder that holds the package.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_databaseInfo->databaseURL()).absolutePath()));
}
