/*
 * Runs the login form: it fills in the remembered account, starts a login at the coordinator with
 * the pane itself as delegate, and turns into the dashboard once a user is logged in. login() sets
 * m_loggingIn and hands over; loginFailed() and loginCanceled() clear it, while loginDidComplete()
 * leaves it set until a question about the password is answered. proceedAfterLoginDidComplete()
 * then remembers the account and swaps the pane. A login finished elsewhere reaches the same swap
 * through a notification, which is ignored while m_loggingIn is set. teardown() has to cut the
 * delegate, alert and observer before the pane goes.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchLoginPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QDesktopServices>
#include <QPixmap>

KW_REGISTER_FUNCTION_PANE(FamilySearchLoginPane)

namespace {

QString text(const char *key)
{
    return L(FamilySearchPaneKeys::TextTable, key);
}

QString commonText(const char *key)
{
    return L("CoreCommon", key);
}

QPixmap listIcon()
{
    return QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FamilySearchListIcon"))
                                  .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

FamilySearchLoginPane::FamilySearchLoginPane(const FunctionPaneDescription &description)
    : BaseFamilySearchPane(description)
{
}

FamilySearchLoginPane::~FamilySearchLoginPane()
{
    // Virtual calls in a destructor stop at this class anyway; the qualified name says so openly.
    FamilySearchLoginPane::teardown();
}

QString FamilySearchLoginPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_FamilySearchLoginPaneName");
}

void FamilySearchLoginPane::teardown()
{
    // A login may still be running. Its coordinator holds this pane as delegate and could
    // otherwise answer an object that is gone.
    if (m_loginCoordinator)
        m_loginCoordinator->forgetLoginDelegate(this);
    m_loginCoordinator = nullptr;
    if (m_alert) {
        // Disconnected before closing: close() emits finished, and the alert about a password that
        // cannot be kept would answer that with proceedAfterLoginDidComplete(), swapping panes in
        // the middle of the teardown.
        m_alert->disconnect(this);
        m_alert->close();
        m_alert->deleteLater();
    }
    // From here on the form counts as absent: login() returns early and the delegate's getters
    // answer with empty strings.
    m_progressIndicator = nullptr;
    m_loginButton = nullptr;
    m_userNameTextField = nullptr;
    m_passwordTextField = nullptr;
    // The observer's closure captures this pane, so it must not outlive it.
    NotificationCenter::defaultCenter()->removeObserver(this);
    BaseFamilySearchPane::teardown();
}

// Wires up whichever widgets the loaded form has set; each pointer is checked, so a form without
// one of them still works for the rest.
void FamilySearchLoginPane::nibDidLoad()
{
    BaseFamilySearchPane::nibDidLoad();
    ApplicationTexts::localizeInterfaceTexts(contentView(), QLatin1String(FamilySearchPaneKeys::TextTable));
    if (m_topImageView)
        m_topImageView->setPixmap(
            QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FamilySearchListIcon"))
                                   .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    if (m_progressIndicator)
        m_progressIndicator->hide();
    if (m_loginButton)
        connect(m_loginButton, &QPushButton::clicked, this, [this] { login(); });
    // Return takes the same way as the button. Only the button is disabled during a login, so it
    // is the m_loggingIn check in login() that stops a second Return.
    if (m_passwordTextField)
        connect(m_passwordTextField, &QLineEdit::returnPressed, this, [this] { login(); });
    if (m_createAccountButton)
        connect(m_createAccountButton, &QPushButton::clicked, this, [this] { createAccount(); });
    // clicked, not toggled: the setChecked() that later shows the stored setting emits no clicked,
    // so showing the setting does not write it back.
    if (m_autoLoginCheckbox)
        connect(m_autoLoginCheckbox, &QCheckBox::clicked, this, [this] { autoLoginCheckboxChanged(); });
}

void FamilySearchLoginPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFamilySearchPane::pathPaneContainerControllerDidFinishAddingPane();
    const QString tree = treeName();
    // The account used last for this tree wins over the one used last in any tree. If this tree
    // remembers "user1" and the last login elsewhere was "user2", the form offers "user1"; a tree
    // that remembers none gets "user2".
    QString account = FamilySearchCoordinator::lastUsedAccountNameForTreeName(tree);
    if (account.isEmpty())
        account = FamilySearchCoordinator::lastUsedAccountName();
    const QString password = FamilySearchCoordinator::passwordForUserAccountNameFromKeychain(account);
    // Without a stored password the form stays as it was loaded, the account included.
    if (!account.isEmpty() && !password.isEmpty() && m_userNameTextField && m_passwordTextField) {
        m_userNameTextField->setText(account);
        m_passwordTextField->setText(password);
    }
    if (m_autoLoginCheckbox)
        m_autoLoginCheckbox->setChecked(FamilySearchCoordinator::isAutoLoginEnabledForTreeName(tree));
    countPaneUsage();
    FamilySearchCoordinator *familySearch = coordinator();
    if (familySearch) {
        // A login finished elsewhere (the tree's automatic one) turns this pane too.
        NotificationCenter::defaultCenter()->addObserver(this,
            QLatin1String(FamilySearchKeys::FamilySearchDidLogInNotificationName),
            static_cast<const QObject *>(familySearch), [this](const Notification &) {
                // During this pane's own login the notification is left alone: loginDidComplete()
                // may still have to ask about the password, and an early swap would remove the
                // question together with the pane.
                if (!m_loggingIn)
                    swapToDashboard();
            });
    }
    // A user who was logged in before the pane opened causes no new notification, so the state is
    // asked for directly. This stays the last step because the swap replaces the pane.
    if (familySearch && familySearch->isLoggedIn())
        swapToDashboard();
}

void FamilySearchLoginPane::didEndOrderInPaneAnimation()
{
    BaseFamilySearchPane::didEndOrderInPaneAnimation();
    // Waits for the end of the animation, and leaves the focus alone when a remembered account has
    // been filled in.
    if (m_userNameTextField && m_userNameTextField->text().isEmpty())
        m_userNameTextField->setFocus(Qt::OtherFocusReason);
}

// Only prepares the alert: the caller adds the buttons, connects the answer and calls open().
// m_alert lets teardown() close it; as a QPointer it turns null by itself once the closed alert is
// deleted.
QMessageBox *FamilySearchLoginPane::alertOnWindow(
    const QString &objectName, const QString &message, const QString &informative)
{
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    auto *alert = new QMessageBox(window);
    alert->setObjectName(objectName);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    alert->setText(message);
    alert->setInformativeText(informative);
    alert->setIconPixmap(listIcon());
    m_alert = alert;
    return alert;
}

void FamilySearchLoginPane::login()
{
    // Counted before the checks, so attempts with an empty field or during a running login count
    // too.
    WidgetUsageStatistics::incrementCounterForStatsKey(QStringLiteral("FamilySearchLogin"));
    FamilySearchCoordinator *familySearch = coordinator();
    if (!m_userNameTextField || !m_passwordTextField || !familySearch || m_loggingIn)
        return;
    // The texts are not trimmed: a single blank counts as filled in and goes to the service as
    // typed.
    if (m_userNameTextField->text().isEmpty() || m_passwordTextField->text().isEmpty()) {
        QMessageBox *alert = alertOnWindow(QStringLiteral("FamilySearchEnterUserNameAndPasswordAlert"),
            text("_FamilySearchLogin_EnterUserNameAndPasswordMessage"),
            text("_FamilySearchLogin_EnterUserNameAndPasswordInformative"));
        alert->addButton(commonText("_Common_OKButton"), QMessageBox::AcceptRole);
        alert->open();
        return;
    }
    // Busy state and coordinator are set before the call, so an answer that arrives within
    // loginWithDelegate() finds them set and can reset them. Set afterwards, they would leave the
    // form busy after the login had ended.
    setLoggingIn(true);
    m_loginCoordinator = familySearch;
    familySearch->loginWithDelegate(this);
}

// The flag is kept even when the widgets are missing, since login() and the notification observer
// depend on it and not on the button.
void FamilySearchLoginPane::setLoggingIn(bool loggingIn)
{
    m_loggingIn = loggingIn;
    if (m_progressIndicator) {
        m_progressIndicator->setVisible(loggingIn);
        if (loggingIn)
            m_progressIndicator->startAnimation();
        else
            m_progressIndicator->stopAnimation();
    }
    if (m_loginButton)
        m_loginButton->setEnabled(!loggingIn);
}

// Read when the coordinator asks, not when the login was started.
QString FamilySearchLoginPane::loginUserName() const
{
    return m_userNameTextField ? m_userNameTextField->text() : QString();
}

QString FamilySearchLoginPane::loginPassword() const
{
    return m_passwordTextField ? m_passwordTextField->text() : QString();
}

// A cancelled login only frees the form again; the user gets no alert for it.
void FamilySearchLoginPane::loginCanceled()
{
    m_loginCoordinator = nullptr;
    setLoggingIn(false);
}

void FamilySearchLoginPane::loginFailed(const Message &error)
{
    // The form is usable again before the alert opens, so the user can correct the entry and retry
    // as soon as it is closed.
    m_loginCoordinator = nullptr;
    setLoggingIn(false);
    // The reason is shown too: a wrong password, a missing key and an unreachable service each ask
    // for something else.
    QMessageBox *alert = alertOnWindow(QStringLiteral("FamilySearchLoginFailedAlert"),
        text("_FamilySearchLoginPane_LoginFailedMessage"),
        text("_FamilySearchLoginPane_LoginFailedInformative") + QStringLiteral("\n\n") + error.text());
    alert->addButton(QMessageBox::Ok);
    alert->open();
}

void FamilySearchLoginPane::loginDidComplete()
{
    // The login is over, so teardown() has no delegate left to withdraw. m_loggingIn stays set on
    // purpose: while a question is open the button remains disabled and the notification cannot
    // swap the pane.
    m_loginCoordinator = nullptr;
    if (!askToStoreKeyInKeyChain())
        proceedAfterLoginDidComplete();
}

// Stores the account twice, once for all trees and once for this tree, which are the two places
// the form looks in when it opens. It reads the text field and therefore has to run before the
// swap.
void FamilySearchLoginPane::rememberAccount()
{
    if (!m_userNameTextField)
        return;
    const QString account = m_userNameTextField->text();
    FamilySearchCoordinator::setLastUsedAccountName(account);
    FamilySearchCoordinator::setLastUsedAccountName(account, treeName());
}

// Returns false when there is nothing to ask or no window to ask in; the caller then proceeds
// itself. After true, the answer to the alert proceeds, so the caller must not do it as well.
bool FamilySearchLoginPane::askToStoreKeyInKeyChain()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    // A content view that is its own window has not been placed in a main window, so there is
    // nothing to attach a sheet to.
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    if (defaults->boolForKey(QLatin1String(FamilySearchKeys::NeverStorePasswordInKeyChainKey)) || !window
        || window == contentView() || !m_userNameTextField || !m_passwordTextField)
        return false;
    const QString account = m_userNameTextField->text();
    const QString password = m_passwordTextField->text();
    // A password that is already stored unchanged raises no question. If "a" is stored and the
    // user logged in with "b", the question comes again, and OK replaces the stored one.
    if (password == FamilySearchCoordinator::passwordForUserAccountNameFromKeychain(account))
        return false;
    if (!FamilySearchCoordinator::canStorePasswords()) {
        // Nothing to ask: the user learns why the password will be asked for again.
        QMessageBox *alert = alertOnWindow(QStringLiteral("FamilySearchPasswordCannotBeKeptAlert"),
            text("_FamilySearchLogin_PasswordCannotBeKeptMessage"),
            text("_FamilySearchLogin_PasswordCannotBeKeptInformative"));
        alert->addButton(commonText("_Common_OKButton"), QMessageBox::AcceptRole);
        // The swap to the dashboard would take the alert with the pane: it waits for the answer.
        connect(alert, &QMessageBox::finished, this, [this](int) { proceedAfterLoginDidComplete(); });
        alert->open();
        return true;
    }
    QMessageBox *question = alertOnWindow(QStringLiteral("FamilySearchStorePasswordQuestion"),
        text("_FamilySearchLogin_StorePasswordInKeyChainMessage"),
        text("_FamilySearchLogin_StorePasswordInKeyChainInformative"));
    QAbstractButton *ok = question->addButton(commonText("_Common_OKButton"), QMessageBox::AcceptRole);
    question->addButton(commonText("_Common_LaterButton"), QMessageBox::RejectRole);
    QAbstractButton *never =
        question->addButton(commonText("_Common_NeverButton"), QMessageBox::DestructiveRole);
    // addButton() with a text returns a QPushButton, so the cast holds; the variable has the base
    // type only to be compared with the clicked button.
    question->setDefaultButton(static_cast<QPushButton *>(ok));
    // Account and password are captured as values, so what gets stored is what the question was
    // about, even if the fields change while it is open.
    connect(question, &QMessageBox::buttonClicked, this,
        [this, ok, never, account, password](QAbstractButton *button) {
            if (button == ok) {
                FamilySearchCoordinator::setLastUsedAccountName(account);
                FamilySearchCoordinator::setLastUsedAccountName(account, treeName());
                FamilySearchCoordinator::setPassword(password, account);
            } else if (button == never) {
                // Later stores nothing, so the next login asks again. Never sets the flag that is
                // tested at the top of this method, for all accounts and trees.
                UserDefaults::standardUserDefaults()->setBoolForKey(
                    true, QLatin1String(FamilySearchKeys::NeverStorePasswordInKeyChainKey));
            }
            proceedAfterLoginDidComplete();
        });
    question->open();
    return true;
}

// The order matters: the account is read from the form first, then the busy state ends, and the
// swap comes last because it replaces the pane. Without a container the swap does nothing and the
// form is left ready for use.
void FamilySearchLoginPane::proceedAfterLoginDidComplete()
{
    rememberAccount();
    setLoggingIn(false);
    swapToDashboard();
}

void FamilySearchLoginPane::swapToDashboard()
{
    // The pane's own login and a notification can both lead here, but the panes may be rebuilt
    // only once.
    if (m_swapped)
        return;
    PathPaneContainerController *controller = pathPaneContainerController();
    if (!controller)
        return;
    // Set only after the container was found, so an attempt made too early does not block a later
    // one.
    m_swapped = true;
    // The same description becomes the dashboard's: path and history keep their entry. The rebuild
    // replaces this pane, so nothing of it is touched afterwards.
    functionPaneDescription().setFunctionPaneName(QLatin1String(FamilySearchPaneKeys::StartPaneName));
    controller->rebuildPanes();
}

// The setting belongs to the tree, not to the account, and is stored at the click without waiting
// for a login.
void FamilySearchLoginPane::autoLoginCheckboxChanged()
{
    if (m_autoLoginCheckbox)
        FamilySearchCoordinator::setIsAutoLoginEnabled(m_autoLoginCheckbox->isChecked(), treeName());
}

void FamilySearchLoginPane::createAccount()
{
    WidgetUsageStatistics::incrementCounterForStatsKey(QStringLiteral("FamilySearchCreateAccount"));
    QDesktopServices::openUrl(FamilySearchCoordinator::webSiteAddressForPath(QStringLiteral("/register/")));
}
