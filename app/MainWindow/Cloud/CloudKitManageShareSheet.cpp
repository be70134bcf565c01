/*
 * Lets the user manage who shares a synchronised tree: turn sharing on or off, invite, resend,
 * remove and change permissions. The controller holds the state; each stateChanged signal runs
 * update(), which picks one page of a stack, rebuilds the participant rows when they are the page
 * shown, and sets the bottom bar's buttons. Actions go back to the controller, or open a further
 * sheet or an alert on this sheet's dialog. The alerts do not block, so their answers arrive
 * later, and the handlers work with guarded pointers and copies.
 */
#include "app/MainWindow/Cloud/CloudKitManageShareSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/Cloud/CloudKitDisplaySharingLimitsSheet.h"
#include "app/MainWindow/Cloud/CloudKitManageShareSheetInviteSheet.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/Localization.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// The size is the side of a square the image must fit in, with its proportions kept: an image of
// 200 × 100 asked for at 64 becomes 64 × 32.
QPixmap pixmapNamed(const char *name, int size)
{
    return QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QLatin1String(name)))
        .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A window-modal alert on the window with the cloud logo; deleted once answered.
QMessageBox *makeAlert(
    QWidget *window, const QString &objectName, const QString &message, const QString &informative)
{
    // The caller adds the buttons, connects buttonClicked and calls open(), which returns at once.
    // Connections that use the alert as their context end with it when it deletes itself.
    auto *alert = new QMessageBox(window);
    alert->setObjectName(objectName);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setIconPixmap(pixmapNamed("CloudKitLogo", 64));
    alert->setText(message);
    alert->setInformativeText(informative);
    return alert;
}

QLabel *centredText(const QString &content, QWidget *parent)
{
    auto *label = new QLabel(content, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *logo(QWidget *parent, const char *objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setPixmap(pixmapNamed("CloudKitLogoLarge", 128));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The name a row shows: the account's full name, else its e-mail address, else its phone number,
// else its name on the server.
QString displayName(const CloudKitShareParticipant &participant)
{
    // A candidate made of spaces counts as missing: a full name of two blanks with a phone number
    // and no e-mail address gives the phone number. When all four are blank the result is empty
    // and the row's label stays without text.
    for (const QString &candidate :
        {participant.fullName, participant.emailAddress, participant.phoneNumber, participant.userName}) {
        if (!candidate.trimmed().isEmpty())
            return candidate.trimmed();
    }
    return QString();
}

// An address from the server goes to the mail program only when it is plainly one: never as an
// option of its command line.
bool isPlainMailAddress(const QString &address)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9._%+'-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}$)"));
    // The pattern's first character class admits a hyphen, so an address that begins with one
    // would match; the separate test keeps it from being read as an option.
    return !address.startsWith(QLatin1Char('-')) && pattern.match(address).hasMatch();
}
} // namespace

// MARK: row

CloudKitManageShareSheetTableViewCellView::CloudKitManageShareSheetTableViewCellView(
    const CloudKitShareParticipant &participant, CloudKitManageShareController *controller,
    CloudKitManageShareSheet *sheet, QWidget *parent)
    : QWidget(parent)
    , m_participant(participant)
    , m_controller(controller)
    , m_sheet(sheet)
{
    // The row is a snapshot: it keeps its own copy of the participant, and updateParticipantsView
    // makes new rows instead of refreshing old ones. Without a controller the status is empty and
    // the permission box and the options button are hidden.
    setObjectName(QStringLiteral("participantView"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("participantImageView"));
    m_image->setPixmap(pixmapNamed("CloudKitParticipant", 32));
    row->addWidget(m_image);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("participantNameLabel"));
    const QString name = displayName(participant);
    if (!name.isEmpty())
        m_name->setText(name);
    QFont font = m_name->font();
    // Bold marks the participant the controller takes for the current one.
    font.setBold(controller && controller->isCurrentParticipant(participant));
    m_name->setFont(font);
    texts->addWidget(m_name);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setText(
        controller ? controller->localizedParticipantAcceptanceStatusForParticipant(participant) : QString());
    QFont small = m_status->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_status->setFont(small);
    texts->addWidget(m_status);
    row->addLayout(texts, 1);

    m_permission = new QComboBox(this);
    m_permission->setObjectName(QStringLiteral("readWritePermissionPopupButton"));
    m_permission->addItem(text("_CloudKitManageShareSheet_PermissionReadOnly"),
        int(CloudKitShareParticipant::PermissionReadOnly));
    m_permission->addItem(text("_CloudKitManageShareSheet_PermissionReadWrite"),
        int(CloudKitShareParticipant::PermissionReadWrite));
    // findData gives -1 for a permission that is neither of the two entries, and the box then
    // shows no choice instead of a wrong one.
    m_permission->setCurrentIndex(m_permission->findData(participant.permission));
    // Showing and changing are separate questions, so a permission can be visible and yet greyed
    // out.
    m_permission->setVisible(controller && controller->canDisplayPermissionForParticipant(participant));
    m_permission->setEnabled(controller && controller->canAlternatePermissionForParticipant(participant));
    // activated is emitted for the user's choices alone, so setting the index above does not send
    // a permission change.
    connect(m_permission, &QComboBox::activated, this,
        &CloudKitManageShareSheetTableViewCellView::permissionButtonDidChange);
    row->addWidget(m_permission);

    m_options = new QToolButton(this);
    m_options->setObjectName(QStringLiteral("participantOptionsButton"));
    m_options->setText(QStringLiteral("…"));
    m_options->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_options);
    QAction *remove = menu->addAction(text("_CloudKitManageShareSheet_OptionsRemove"));
    remove->setObjectName(QStringLiteral("removeParticipantAction"));
    connect(remove, &QAction::triggered, this, &CloudKitManageShareSheetTableViewCellView::removeParticipant);
    QAction *resend = menu->addAction(text("_CloudKitManageShareSheet_OptionsResend"));
    resend->setObjectName(QStringLiteral("resendInvitationAction"));
    connect(resend, &QAction::triggered, this, &CloudKitManageShareSheetTableViewCellView::resendInvitation);
    m_options->setMenu(menu);
    // The button carries the whole menu, so resending, too, is offered just for participants the
    // controller can remove.
    m_options->setVisible(controller && controller->canRemoveParticipant(participant));
    row->addWidget(m_options);
}

void CloudKitManageShareSheetTableViewCellView::permissionButtonDidChange()
{
    // Compared with the permission the row was built with: picking the entry already in force
    // sends nothing. The callback captures nothing of the row, so it may run after the row is
    // gone.
    const int chosen = m_permission->currentData().toInt();
    if (!m_controller || chosen == m_participant.permission)
        return;
    m_controller->setPermissionOfParticipant(m_participant, chosen, [](const Message &error) {
        if (!error.isEmpty())
            CloudKitCoordinator::sharedCloudKitCoordinator()->handleFatalCloudKitError(error, nullptr);
    });
}

void CloudKitManageShareSheetTableViewCellView::removeParticipant()
{
    QMessageBox *alert = makeAlert(window(), QStringLiteral("RemoveParticipantAlert"),
        text("_CloudKitManageShareSheet_RemoveParticipantMessage"),
        text("_CloudKitManageShareSheet_RemoveParticipantInformative"));
    alert->addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    QPushButton *remove =
        alert->addButton(L("CoreCommon", "_Common_RemoveButton"), QMessageBox::DestructiveRole);
    // The alert belongs to the window, not to the row, and a state change may replace the row
    // while the question is open. The handler therefore holds a guarded controller and a copy of
    // the participant, and nothing of the row itself.
    const QPointer<CloudKitManageShareController> controller = m_controller;
    const CloudKitShareParticipant participant = m_participant;
    connect(alert, &QMessageBox::buttonClicked, alert,
        [controller, participant, remove](QAbstractButton *button) {
            // Cancel, or a controller that ended in the meantime, leaves the participant in place.
            if (button != remove || !controller)
                return;
            controller->removeParticipant(participant, [](const Message &error) {
                if (!error.isEmpty())
                    CloudKitCoordinator::sharedCloudKitCoordinator()->handleFatalCloudKitError(
                        error, nullptr);
            });
        });
    alert->open();
}

void CloudKitManageShareSheetTableViewCellView::resendInvitation()
{
    if (m_sheet)
        m_sheet->sendInvitationToParticipant(m_participant);
}

// MARK: sheet

CloudKitManageShareSheet::CloudKitManageShareSheet(const QString &packagePath)
    : m_controller(new CloudKitManageShareController(packagePath, nullptr, this))
{
    // Connected before start(), so the first state is not missed. start() itself waits until
    // init() has made the page stack, without which update() returns and the state would not be
    // shown.
    connect(
        m_controller, &CloudKitManageShareController::stateChanged, this, &CloudKitManageShareSheet::update);
    init();
    m_controller->start();
}

CloudKitManageShareSheet::~CloudKitManageShareSheet()
{
    if (m_controller) {
        // Disconnected first: a signal sent during stop() or teardown() would otherwise run
        // update() on a sheet that is being destroyed. The explicit delete ends the controller
        // here, before the base destructor removes the dialog and its widgets.
        disconnect(m_controller, nullptr, this, nullptr);
        m_controller->stop();
        m_controller->teardown();
        delete m_controller;
    }
}

QString CloudKitManageShareSheet::titleForHeader() const
{
    // createSheet asks for the title during init(), before start(); a handler missing then gives
    // the plain title, and update() sets the header's title anew on later state changes.
    CloudKitCoordinatorDatabaseHandler *handler =
        m_controller ? m_controller->cloudKitDatabaseHandler() : nullptr;
    return text(handler && handler->zoneGroup().zonesAreInSharedDatabase
            ? "_CloudKitManageShareSheet_TitleForSharedDatabase"
            : "_CloudKitManageShareSheet_Title");
}

// Builds one page for each state contentViewForState knows, plus an empty one, and then the bottom
// bar. The root is given no size of its own, so createSheet falls back on its size hint, which for
// a stacked layout is large enough for the largest page.
QWidget *CloudKitManageShareSheet::manuallyCreateContentView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("CloudKitManageShareSheetContentView"));
    m_stack = new QStackedLayout(root);
    m_emptyView = new QWidget(root);
    m_stack->addWidget(m_emptyView);
    auto page = [root](const char *name) {
        auto *view = new QWidget(root);
        view->setObjectName(QLatin1String(name));
        auto *layout = new QVBoxLayout(view);
        layout->setContentsMargins(40, 20, 40, 20);
        layout->setSpacing(14);
        return view;
    };

    m_busyView = page("busyContentView");
    // An expanding spacer above and another below keep the bar and its text in the vertical
    // middle. layout() returns the plain QLayout type, which has addItem but no addStretch.
    m_busyView->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_busySpinner = new QProgressBar(m_busyView);
    m_busySpinner->setObjectName(QStringLiteral("busyContentProgressIndicator"));
    m_busySpinner->setTextVisible(false);
    m_busySpinner->setMaximumHeight(8);
    m_busyView->layout()->addWidget(m_busySpinner);
    m_busyLabel = centredText(QString(), m_busyView);
    m_busyLabel->setObjectName(QStringLiteral("busyProgressLabel"));
    m_busyView->layout()->addWidget(m_busyLabel);
    m_busyView->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Makes a page with logo, text and one button wired to the given member function, and returns
    // the page with its button. It captures local names by reference, so it must not outlive this
    // function.
    auto offer = [&](const char *name, const char *message, const char *button, const char *buttonName,
                     void (CloudKitManageShareSheet::*action)()) {
        QWidget *view = page(name);
        auto *layout = static_cast<QVBoxLayout *>(view->layout());
        layout->addStretch();
        layout->addWidget(logo(view, "logoView"));
        layout->addWidget(centredText(text(message), view));
        auto *push = new QPushButton(text(button), view);
        push->setObjectName(QLatin1String(buttonName));
        connect(push, &QPushButton::clicked, this, action);
        layout->addWidget(push, 0, Qt::AlignHCenter);
        layout->addStretch();
        return std::pair {view, push};
    };
    std::tie(m_enableView, m_enableButton) =
        offer("enableContentView", "_CloudKitManageShareSheet_EnableMessage",
            "_CloudKitManageShareSheet_EnableButton", "enableButton", &CloudKitManageShareSheet::enable);
    // Just the page is kept here, since its button needs no further handling after it is
    // connected.
    m_tooLargeView = offer("tooLargeToShareContentView", "_CloudKitManageShareSheet_TooLargeMessage",
        "_CloudKitManageShareSheet_ShowLimitsButton", "showLimitsButton",
        &CloudKitManageShareSheet::displayShareLimits)
                         .first;
    std::tie(m_noParticipantsView, m_noParticipantsInviteButton) = offer("noParticipantsContentView",
        "_CloudKitManageShareSheet_NoParticipantsMessage", "_CloudKitManageShareSheet_InviteButton",
        "noParticipantsContentInviteButton", &CloudKitManageShareSheet::inviteParticipant);

    m_participantsView = page("participantsContentView");
    m_participantsView->layout()->setContentsMargins(12, 12, 12, 12);
    m_table = new QTableWidget(0, 1, m_participantsView);
    m_table->setObjectName(QStringLiteral("participantsContentTableView"));
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_participantsView->layout()->addWidget(m_table);
    for (QWidget *view : {m_busyView.data(), m_enableView.data(), m_tooLargeView.data(),
             m_noParticipantsView.data(), m_participantsView.data()})
        m_stack->addWidget(view);

    auto *bar = new QWidget;
    // Of this size createSheet uses the height; the width follows the dialog.
    bar->resize(650, 44);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    auto button = [bar, buttons](const char *key, const char *name) {
        auto *push = new QPushButton(text(key), bar);
        push->setObjectName(QLatin1String(name));
        buttons->addWidget(push);
        return push;
    };
    m_limitsButton = button("_CloudKitManageShareSheet_LimitsButton", "limitsButtonInBottomBar");
    m_inviteButton = button("_CloudKitManageShareSheet_InviteButton", "inviteButtonInBottomBar");
    buttons->addStretch();
    m_disableButton = button("_CloudKitManageShareSheet_DisableButton", "disableButtonInBottomBar");
    m_doneButton = button("_CloudKitManageShareSheet_DoneButton", "doneButtonInBottomBar");
    m_doneButton->setDefault(true);
    connect(m_limitsButton, &QPushButton::clicked, this, &CloudKitManageShareSheet::displayShareLimits);
    connect(m_inviteButton, &QPushButton::clicked, this, &CloudKitManageShareSheet::inviteParticipant);
    connect(m_disableButton, &QPushButton::clicked, this, &CloudKitManageShareSheet::disable);
    connect(m_doneButton, &QPushButton::clicked, this, [this] { close(m_doneButton); });
    setBottomBarContentView(bar);
    // Nothing shows before the controller tells its first state.
    m_stack->setCurrentWidget(m_emptyView);
    // These two depend on the controller's answers and stay hidden until update() has asked; the
    // limits and Done buttons are visible from the start.
    m_inviteButton->hide();
    m_disableButton->hide();
    return root;
}

QWidget *CloudKitManageShareSheet::contentViewForState(int state) const
{
    switch (state) {
    case CloudKitManageShareController::Busy:
        return m_busyView;
    case CloudKitManageShareController::CanEnable:
        return m_enableView;
    case CloudKitManageShareController::TooLargeToShare:
        return m_tooLargeView;
    case CloudKitManageShareController::NoParticipants:
        return m_noParticipantsView;
    case CloudKitManageShareController::Participants:
        return m_participantsView;
    // A state without a page gives null, which update() turns into the empty page.
    default:
        return nullptr;
    }
}

// Brings the whole sheet in line with the controller and can be run at any time and repeatedly, as
// it derives everything from the present state and keeps no history.
void CloudKitManageShareSheet::update()
{
    if (!m_controller || !m_stack)
        return;
    QWidget *chosen = contentViewForState(m_controller->state());
    // Stays null for a state without a page, although the stack then shows the empty one.
    m_currentContentView = chosen;
    m_stack->setCurrentWidget(chosen ? chosen : m_emptyView.data());
    const bool busy = chosen && chosen == m_busyView;
    // A range from 0 to 0 makes a progress bar run without an end; 0 to 1 turns it back into a
    // still one.
    m_busySpinner->setRange(0, busy ? 0 : 1);
    m_doneButton->setEnabled(!busy);
    m_disableButton->setEnabled(!busy);
    m_limitsButton->setEnabled(!busy);
    if (busy)
        m_busyLabel->setText(m_controller->busyReasonString());
    if (chosen && chosen == m_participantsView)
        updateParticipantsView();
    // Needs both the right to manage and the list on show. The page without participants has an
    // invite button of its own, so the bar's button stays hidden there.
    m_inviteButton->setVisible(m_controller->canManageShareParticipants() && chosen == m_participantsView);
    // Hidden while busy even when sharing could be disabled, so no second request starts from here
    // during a running one.
    m_disableButton->setVisible(m_controller->canDisableSharing() && !busy);
    if (headerView())
        headerView()->setTitle(titleForHeader());
}

void CloudKitManageShareSheet::updateParticipantsView()
{
    if (!m_table || !m_controller)
        return;
    const QList<CloudKitShareParticipant> participants = m_controller->allParticipants();
    m_table->clearContents();
    m_table->setRowCount(int(participants.size()));
    for (int row = 0; row < participants.size(); ++row) {
        // setCellWidget hands the row to the table, which deletes the one it replaces; a pointer
        // got from cellViewAtRow is therefore not to be kept across an update.
        auto *cell = new CloudKitManageShareSheetTableViewCellView(participants.at(row), m_controller, this);
        m_table->setCellWidget(row, 0, cell);
        // At least 48 pixels: a row that asks for 40 gets 48, one that asks for 56 gets 56.
        m_table->setRowHeight(row, qMax(48, cell->sizeHint().height()));
    }
}

// Gives null when the table is gone or the row has no widget.
CloudKitManageShareSheetTableViewCellView *CloudKitManageShareSheet::cellViewAtRow(int row) const
{
    return m_table ? qobject_cast<CloudKitManageShareSheetTableViewCellView *>(m_table->cellWidget(row, 0))
                   : nullptr;
}

void CloudKitManageShareSheet::reportError(const Message &error)
{
    // An empty message stands for success, so completion handlers can pass on their result without
    // testing it.
    if (!error.isEmpty())
        CloudKitCoordinator::sharedCloudKitCoordinator()->handleFatalCloudKitError(error, nullptr);
}

// MARK: actions

void CloudKitManageShareSheet::enable()
{
    if (m_controller)
        m_controller->enableSharingWithCompletionHandler(
            [this](const Message &error) { reportError(error); });
}

void CloudKitManageShareSheet::disable()
{
    // Asks first and returns at once; the controller is called from the button's handler, on the
    // confirming button alone.
    QMessageBox *alert = makeAlert(sheet(), QStringLiteral("DisableSharingAlert"),
        L("CoreCloudKit", "_CloudKitManageShareController_DisableSharingMessage"),
        L("CoreCloudKit", "_CloudKitManageShareController_DisableSharingInformative"));
    alert->addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    QPushButton *confirm =
        alert->addButton(L("CoreCommon", "_Common_DisableButton"), QMessageBox::DestructiveRole);
    // Guards two waits: the user's answer and then the controller's. The sheet may end during
    // either, so it is checked again after both.
    const QPointer<CloudKitManageShareSheet> self(this);
    connect(alert, &QMessageBox::buttonClicked, alert, [self, confirm](QAbstractButton *button) {
        if (button != confirm || !self || !self->m_controller)
            return;
        self->m_controller->disableSharingWithCompletionHandler([self](const Message &error) {
            if (self)
                self->reportError(error);
        });
    });
    alert->open();
}

void CloudKitManageShareSheet::displayShareLimits()
{
    CloudKitCoordinatorDatabaseHandler *handler =
        m_controller ? m_controller->cloudKitDatabaseHandler() : nullptr;
    // Each step may be missing, and without a package or an own dialog nothing opens.
    CoreDataPackageController *package = handler ? handler->coreDataPackageController() : nullptr;
    if (!package || !sheet())
        return;
    auto *limits = new CloudKitDisplaySharingLimitsSheet(package->url());
    // Opened on this sheet's dialog, so it blocks this sheet and not the whole application. It
    // holds itself while open, which is why release() may follow directly; had it refused to open,
    // release() would delete it.
    limits->openAsSheetModalForWindow(sheet());
    limits->release();
}

void CloudKitManageShareSheet::inviteParticipant()
{
    if (!sheet())
        return;
    // Lives as the limits sheet does: opened on this dialog and released at once, it is deleted
    // after it has closed.
    auto *invite = new CloudKitManageShareSheetInviteSheet(this);
    invite->openAsSheetModalForWindow(sheet());
    invite->release();
}

void CloudKitManageShareSheet::sendInvitationToParticipant(const CloudKitShareParticipant &participant)
{
    if (!m_controller)
        return;
    // arg() applies to the short literal alone, not to the joined text, so a percent sign in the
    // translated sentence is not taken for a place marker.
    const QString informative = text("_CloudKitManageShareSheet_SendInviteInformative")
        + QStringLiteral("\r\r%1").arg(m_controller->representatitiveShareURL().toString(QUrl::FullyEncoded));
    QMessageBox *alert = makeAlert(sheet(), QStringLiteral("SendInvitationAlert"),
        text("_CloudKitManageShareSheet_SendInviteMessage"), informative);
    // Lets the user select the link in the alert and copy it by hand, whichever button is pressed
    // afterwards.
    alert->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton *mail =
        alert->addButton(text("_CloudKitManageShareSheet_InviteByMail"), QMessageBox::AcceptRole);
    QPushButton *message =
        alert->addButton(text("_CloudKitManageShareSheet_InviteByMessage"), QMessageBox::ActionRole);
    alert->addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    const QPointer<CloudKitManageShareSheet> self(this);
    // The participant is captured by value because the row that asked may be gone by the time a
    // button is pressed. Cancel matches neither button and does nothing.
    connect(alert, &QMessageBox::buttonClicked, alert,
        [self, mail, message, participant](QAbstractButton *button) {
            if (!self)
                return;
            if (button == mail)
                self->sendURLFromShareToParticipantByMail(participant);
            else if (button == message)
                self->sendURLFromShareToParticipantByMessage(participant);
        });
    alert->open();
}

// Tries the desktop's mail program first and falls back to the clipboard, so the user gets the
// link either way.
void CloudKitManageShareSheet::sendURLFromShareToParticipantByMail(
    const CloudKitShareParticipant &participant)
{
    if (!m_controller)
        return;
    const QString link = m_controller->representatitiveShareURL().toString(QUrl::FullyEncoded);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    QStringList arguments {QStringLiteral("--utf8"), QStringLiteral("--subject"),
        m_controller->subjectToUseForSharingService(), QStringLiteral("--body"), link};
    // The address goes last, as the recipient. If it does not pass the test it is left out, and
    // the message is prepared without a recipient for the user to fill in.
    if (isPlainMailAddress(participant.emailAddress.trimmed()))
        arguments.append(participant.emailAddress.trimmed());
    // The arguments are passed as a list, without a shell, so blanks or quotes in the subject need
    // no escaping. Success means that the program was started, not that a message was sent.
    if (!program.isEmpty() && QProcess::startDetached(program, arguments))
        return;
    QApplication::clipboard()->setText(link);
    QMessageBox *alert = makeAlert(sheet(), QStringLiteral("NoMailProgramAlert"),
        text("_CloudKitManageShareSheet_LinkCopiedMessage"), text("_CloudKitManageShareSheet_NoMailProgram"));
    alert->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    alert->open();
}

void CloudKitManageShareSheet::sendURLFromShareToParticipantByMessage(
    const CloudKitShareParticipant &participant)
{
    if (!m_controller)
        return;
    // No messaging service on this desktop: the link goes to the clipboard, for any message.
    QApplication::clipboard()->setText(m_controller->representatitiveShareURL().toString(QUrl::FullyEncoded));
    // The e-mail address comes first and the phone number second, each without surrounding blanks.
    // It is used for the alert's text alone: the link is already on the clipboard, and nothing is
    // sent from here.
    const QString recipient = !participant.emailAddress.trimmed().isEmpty()
        ? participant.emailAddress.trimmed()
        : participant.phoneNumber.trimmed();
    // With neither an address nor a number, a sentence without a place for the recipient is used,
    // so the alert shows no gap.
    const QString informative = recipient.isEmpty()
        ? text("_CloudKitManageShareSheet_LinkCopiedNoRecipient")
        : text("_CloudKitManageShareSheet_LinkCopiedInformative").arg(recipient);
    QMessageBox *alert = makeAlert(sheet(), QStringLiteral("LinkCopiedAlert"),
        text("_CloudKitManageShareSheet_LinkCopiedMessage"), informative);
    alert->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    alert->open();
}
