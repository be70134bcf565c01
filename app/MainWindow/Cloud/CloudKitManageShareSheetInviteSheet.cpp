/*
 * Asks for an email address or phone number and adds the account found for it to the share managed
 * by the sheet that opened this one. The content view and the button bar are built in code, and
 * the length of the typed text decides whether inviting is possible. An invitation runs through
 * two asynchronous steps on the share controller, first the lookup and then the adding, with the
 * controls disabled throughout. On success this sheet closes and the share sheet takes over
 * sending the invitation; on an error the controls come back and the coordinator handles the
 * message.
 */
#include "app/MainWindow/Cloud/CloudKitManageShareSheetInviteSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/Cloud/CloudKitManageShareSheet.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"

#include "platform/Localization.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}
} // namespace

CloudKitManageShareSheetInviteSheet::CloudKitManageShareSheetInviteSheet(CloudKitManageShareSheet *shareSheet)
    : m_shareSheet(shareSheet)
{
    init();
}

QString CloudKitManageShareSheetInviteSheet::titleForHeader() const
{
    return text("_CloudKitManageShareSheetInviteSheet_Title");
}

QWidget *CloudKitManageShareSheetInviteSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("CloudKitManageShareSheetInviteSheetContentView"));
    view->resize(minSheetSize() - QSize(0, 82)); // the header and the bottom bar take the rest
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 12);
    auto *prompt = new QLabel(text("_CloudKitManageShareSheetInviteSheet_Prompt"), view);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    auto *line = new QHBoxLayout;
    m_typePopUp = new QComboBox(view);
    m_typePopUp->setObjectName(QStringLiteral("invitationInfoTypePopUp"));
    // The item data, not the position, tells invite() which lookup to use: 1 means phone, anything
    // else email.
    m_typePopUp->addItem(text("_CloudKitManageShareSheetInviteSheet_TypeEmail"), 0);
    m_typePopUp->addItem(text("_CloudKitManageShareSheetInviteSheet_TypePhone"), 1);
    line->addWidget(m_typePopUp);
    m_textField = new QLineEdit(view);
    m_textField->setObjectName(QStringLiteral("invitationInfoTextField"));
    line->addWidget(m_textField, 1);
    layout->addLayout(line);
    m_spinner = new QProgressBar(view);
    m_spinner->setObjectName(QStringLiteral("spinningProgressIndicator"));
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumHeight(6);
    m_spinner->setRange(0, 1);
    layout->addWidget(m_spinner);
    layout->addStretch();

    auto *bar = new QWidget;
    bar->resize(460, 44);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    buttons->addStretch();
    m_cancelButton = new QPushButton(L("CoreCommon", "_Common_CancelButton"), bar);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(m_cancelButton);
    m_inviteButton = new QPushButton(text("_CloudKitManageShareSheetInviteSheet_InviteButton"), bar);
    m_inviteButton->setObjectName(QStringLiteral("inviteButton"));
    m_inviteButton->setDefault(true);
    buttons->addWidget(m_inviteButton);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { close(m_cancelButton); });
    connect(m_inviteButton, &QPushButton::clicked, this, &CloudKitManageShareSheetInviteSheet::invite);
    setBottomBarContentView(bar);
    return view;
}

void CloudKitManageShareSheetInviteSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    // Sets the state for the initial text, since textChanged fires only on later edits. The text
    // field must already exist here, because the connection below uses it.
    updateButtons();
    connect(m_textField, &QLineEdit::textChanged, this, &CloudKitManageShareSheetInviteSheet::updateButtons);
}

void CloudKitManageShareSheetInviteSheet::updateButtons()
{
    if (m_inviteButton && m_textField)
        m_inviteButton->setEnabled(!m_working && m_textField->text().size() > 5);
}

void CloudKitManageShareSheetInviteSheet::setWorking(bool working)
{
    // Set before updateButtons() runs below, which reads it. The invite button is left out of the
    // loop because its state also depends on the text.
    m_working = working;
    for (QWidget *control : {static_cast<QWidget *>(m_typePopUp.data()),
             static_cast<QWidget *>(m_textField.data()), static_cast<QWidget *>(m_cancelButton.data())}) {
        if (control)
            control->setEnabled(!working);
    }
    // A range of 0 to 0 makes QProgressBar show its moving busy indicator; 0 to 1 ends it.
    if (m_spinner)
        m_spinner->setRange(0, working ? 0 : 1);
    updateButtons();
}

void CloudKitManageShareSheetInviteSheet::invite()
{
    CloudKitManageShareController *controller =
        m_shareSheet ? m_shareSheet->cloudKitManageShareController() : nullptr;
    if (!controller || m_working || m_textField->text().size() <= 5)
        return;
    setWorking(true);
    const QPointer<CloudKitManageShareSheetInviteSheet> self(this);
    // While the work runs the sheet holds itself; the answers find it gone once it was closed.
    auto failed = [self](const Message &error, bool withHandler) {
        // The error is still passed on when this sheet is gone, but then without a database
        // handler. A failed lookup asks for the handler, a failed adding does not.
        if (self)
            self->setWorking(false);
        CloudKitCoordinator *coordinator = CloudKitCoordinator::sharedCloudKitCoordinator();
        CloudKitManageShareController *controller =
            self && self->m_shareSheet ? self->m_shareSheet->cloudKitManageShareController() : nullptr;
        coordinator->handleFatalCloudKitError(
            error, withHandler && controller ? controller->cloudKitDatabaseHandler() : nullptr);
    };
    auto found = [self, failed](const Message &error, const CloudKitShareParticipant &participant) {
        if (!error.isEmpty()) {
            failed(error, true);
            return;
        }
        if (!self || !self->m_shareSheet || !self->m_shareSheet->cloudKitManageShareController())
            return;
        // The result arrives as a const reference, so a copy carries the read and write
        // permission. The inner callback captures that copy by value, as it may run after this one
        // has returned.
        CloudKitShareParticipant invited = participant;
        invited.permission = CloudKitShareParticipant::PermissionReadWrite;
        self->m_shareSheet->cloudKitManageShareController()->addParticipant(
            invited, [self, failed, invited](const Message &error) {
                if (!error.isEmpty()) {
                    failed(error, false);
                    return;
                }
                if (!self)
                    return;
                // Copied before close(), so that nothing afterwards has to read a member of this
                // sheet, which may no longer exist.
                const QPointer<CloudKitManageShareSheet> shareSheet = self->m_shareSheet;
                self->close(self->m_inviteButton);
                if (shareSheet)
                    shareSheet->sendInvitationToParticipant(invited);
            });
    };
    if (m_typePopUp->currentData().toInt() == 1)
        controller->lookupParticipantForPhoneNumber(m_textField->text(), found);
    else
        controller->lookupParticipantForEmail(m_textField->text(), found);
}
