/*
 * Lets the user sign in to and out of a document server and shows how the account stands.
 * CloudKitCoordinator holds the account; the pane keeps just the running sign-in and its last
 * error. signIn() passes the fields on and gets its answer in a callback, signOut() returns
 * directly, and both end in update(), which derives the enabled controls and the status text. The
 * coordinator's accountStatusChanged signal leads to update() as well, so changes made elsewhere
 * show up too.
 */
#include "app/Application/Preferences/PreferencePaneCloudKit.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/Support/ServiceAddress.h"

#include "platform/ClassRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(PreferencePaneCloudKit, BRPreferencePane)

PreferencePaneCloudKit::PreferencePaneCloudKit()
{
    // The signal can arrive before the view is built; update() allows for that by testing
    // m_status.
    connect(CloudKitCoordinator::sharedCloudKitCoordinator(), &CloudKitCoordinator::accountStatusChanged,
        this, [this] { update(); });
}

PreferencePaneCloudKit::~PreferencePaneCloudKit() = default;

QWidget *PreferencePaneCloudKit::manuallyCreateContentView()
{
    QWidget *view = makePaneView(nibName());
    auto *layout = static_cast<QVBoxLayout *>(view->layout());
    auto *intro = new QLabel(text("_PreferencePaneCloudKit_Introduction"), view);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    m_address = new QLineEdit(view);
    m_address->setObjectName(QStringLiteral("cloudServerAddressField"));
    m_address->setPlaceholderText(QStringLiteral("https://couch.example.org"));
    form->addRow(text("_PreferencePaneCloudKit_AddressLabel"), m_address);
    m_user = new QLineEdit(view);
    m_user->setObjectName(QStringLiteral("cloudUserNameField"));
    form->addRow(text("_PreferencePaneCloudKit_UserLabel"), m_user);
    m_password = new QLineEdit(view);
    m_password->setObjectName(QStringLiteral("cloudPasswordField"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(text("_PreferencePaneCloudKit_PasswordLabel"), m_password);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    m_signIn = new QPushButton(text("_PreferencePaneCloudKit_SignInButton"), view);
    m_signIn->setObjectName(QStringLiteral("cloudSignInButton"));
    connect(m_signIn, &QPushButton::clicked, this, &PreferencePaneCloudKit::signIn);
    // Return in the password field does the same as the button. A second trigger during a running
    // sign-in is stopped by the test of m_signingIn in signIn().
    connect(m_password, &QLineEdit::returnPressed, this, &PreferencePaneCloudKit::signIn);
    buttons->addWidget(m_signIn);
    m_signOut = new QPushButton(text("_PreferencePaneCloudKit_SignOutButton"), view);
    m_signOut->setObjectName(QStringLiteral("cloudSignOutButton"));
    connect(m_signOut, &QPushButton::clicked, this, &PreferencePaneCloudKit::signOut);
    buttons->addWidget(m_signOut);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_status = new QLabel(view);
    m_status->setObjectName(QStringLiteral("cloudStatusLabel"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);
    layout->addStretch();
    view->setMinimumWidth(520);
    // This has to come after all controls are made, since update() uses them all and gives up
    // while m_status is missing.
    update();
    return view;
}

void PreferencePaneCloudKit::update()
{
    BRPreferencePane::update();
    // The label is the last control to be created, so its presence stands for that of the fields
    // and buttons used below.
    if (!m_status)
        return;
    CloudKitCoordinator *coordinator = CloudKitCoordinator::sharedCloudKitCoordinator();
    const bool signedIn = coordinator->isCloudKitAvailable();
    // Busy covers this pane's own request as well as a status check the coordinator is running;
    // either one locks all the controls.
    const bool busy = m_signingIn || coordinator->isUpdatingCloudKitAccountStatus();
    // Address and user name are filled in only where the field is empty, so a status change does
    // not overwrite what the user is typing.
    if (m_address->text().isEmpty() && !coordinator->serverAddress().isEmpty())
        m_address->setText(coordinator->serverAddress().toString());
    if (m_user->text().isEmpty())
        m_user->setText(coordinator->userName());
    m_address->setEnabled(!signedIn && !busy);
    m_user->setEnabled(!signedIn && !busy);
    m_password->setEnabled(!signedIn && !busy);
    m_signIn->setEnabled(!signedIn && !busy);
    m_signOut->setEnabled(signedIn && !busy);
    // The order sets what wins: work in progress, then the signed-in account, then the last error,
    // and last the coordinator's reason. An old error thus never covers a working account.
    if (busy)
        m_status->setText(text("_PreferencePaneCloudKit_SigningIn"));
    else if (signedIn)
        m_status->setText(
            text("_PreferencePaneCloudKit_SignedInAs")
                .arg(coordinator->userName(), ServiceAddress::loggable(coordinator->serverAddress())));
    else if (!m_lastError.isEmpty())
        m_status->setText(m_lastError);
    else
        m_status->setText(coordinator->notAvailableReasonToDisplayToUser());
}

void PreferencePaneCloudKit::signIn()
{
    if (m_signingIn || !m_address)
        return;
    // Set before the coordinator is called: if the callback ran within that call, setting the flag
    // afterwards would leave the pane busy for good.
    m_signingIn = true;
    m_lastError.clear();
    // The answer may come after the pane is gone; the guarded pointer then turns null and the
    // callback does nothing.
    const QPointer<PreferencePaneCloudKit> self(this);
    CloudKitCoordinator::sharedCloudKitCoordinator()->signIn(QUrl(m_address->text().trimmed()),
        m_user->text().trimmed(), m_password->text(), [self](const Message &error) {
            if (!self)
                return;
            // An empty message means success. After a failure the password stays in its field, so
            // the user can correct the entries and try again.
            self->m_signingIn = false;
            self->m_lastError = error.text();
            // The keychain has it now (or the sign-in failed): the field keeps no copy.
            if (error.isEmpty() && self->m_password)
                self->m_password->clear();
            self->update();
        });
    // Shows the busy state at once, without waiting for the answer.
    update();
}

void PreferencePaneCloudKit::signOut()
{
    // Otherwise update() would show the error of an earlier sign-in in place of the coordinator's
    // reason.
    m_lastError.clear();
    CloudKitCoordinator::sharedCloudKitCoordinator()->signOut();
    update();
}
