/*
 * Builds the forms for logging in, registering or editing an account, and registering or editing a
 * hosted tree. The base sheet lays out the rows, the explanation, the error label and the buttons,
 * and asks virtual methods for whatever differs. Confirming disables the button and passes the
 * typed values to the server controller, which is reached through the pane; presentError() enables
 * the button again for another try. The pane keeps one pointer for each kind of sheet, and
 * forgetInPane() clears it only if it still names this sheet, which also tells the closing code
 * whether requests need stopping.
 */
#include "app/FunctionPanes/Publish/WebSiteHosting/WebSiteExportKWVSheets.h"

#include "app/Controls/WidgetUsageStatistics.h"
#include "app/FunctionPanes/Publish/WebSiteHosting/WebSiteExportKWVPane.h"
#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportKWVServerController.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return L(WebSiteExportKWVPaneKeys::TextTable, key);
}

// Nothing is cached here, so a changed setting is seen at the next call. A setting may be missing,
// which is why links are built only after testing the result.
QString setting(const char *key)
{
    return UserDefaults::standardUserDefaults()->stringForKey(QLatin1String(key));
}

// Used for both the content and the button bar, so that the two stay equally wide.
constexpr int sheetWidth = 480;

} // namespace

// MARK: shared

WebSiteExportKWVBaseSheet::WebSiteExportKWVBaseSheet(WebSiteExportKWVPane *pane)
    : BaseSheet(pane)
    , m_pane(pane)
{
}

// Looked up afresh at each use because the pane holds the controller in a QPointer. The result is
// null without a pane or after the controller is gone, so each caller tests it before going on.
WebSiteExportKWVServerController *WebSiteExportKWVBaseSheet::server() const
{
    return m_pane ? m_pane->KWVServerController() : nullptr;
}

// Assembles the sheet from top to bottom: rows, explanation, error label, then the button bar,
// which is set apart from the content. It relies on addFields(), explanation() and
// actionTitleKey() of the concrete sheet, so it must not run before that sheet's constructor has
// been entered.
QWidget *WebSiteExportKWVBaseSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    m_content = view;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 12);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    addFields(form);
    // The form has no parent until this call, so form->parentWidget() is null while addFields()
    // runs and the new widgets start without a parent. Adding the form moves them under view,
    // which from then on deletes them. Do not show a row widget inside addFields(): it would open
    // as a window of its own.
    layout->addLayout(form);
    // A sheet without an explanation gets no label at all, so no empty gap appears. Rich text is
    // set explicitly because the note may contain a link, which the label opens in the browser
    // itself.
    if (const QString note = explanation(); !note.isEmpty()) {
        auto *label = new QLabel(note, view);
        label->setObjectName(QStringLiteral("explanationTextField"));
        label->setWordWrap(true);
        label->setOpenExternalLinks(true);
        label->setTextFormat(Qt::RichText);
        layout->addWidget(label);
    }
    m_errorTextField = new QLabel(view);
    m_errorTextField->setObjectName(QStringLiteral("errorTextField"));
    m_errorTextField->setWordWrap(true);
    m_errorTextField->setStyleSheet(QStringLiteral("color: #b00020;"));
    // Reserves room for two lines: with a line spacing of 16 pixels the label is at least 32 high,
    // so a short message and a wrapped one of two lines take the same space.
    m_errorTextField->setMinimumHeight(2 * m_errorTextField->fontMetrics().lineSpacing());
    // The sheet keeps its height when the error shows.
    QSizePolicy keep = m_errorTextField->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_errorTextField->setSizePolicy(keep);
    m_errorTextField->hide();
    layout->addWidget(m_errorTextField);
    layout->addStretch();
    QPushButton *confirm = nullptr;
    // The helper returns the confirm button through its out parameter. Cancel calls the virtual
    // cancelAction(), so a subclass can tidy up its own widgets first.
    QWidget *bar = SheetControls::cancelAndConfirmBar(this, text(actionTitleKey()),
        QStringLiteral("actionButton"), sheetWidth, &confirm, [this] { cancelAction(); });
    m_actionButton = confirm;
    m_actionButton->setEnabled(true);
    // The enabled state doubles as the mark of a request under way: the actions switch the button
    // off before they call the server, so a second click cannot send the same request twice.
    connect(m_actionButton, &QPushButton::clicked, this, [this] {
        if (m_actionButton && m_actionButton->isEnabled())
            action();
    });
    setBottomBarContentView(bar);
    view->resize(sheetWidth, view->sizeHint().height());
    return view;
}

// Adds one row and returns its editor. The label comes from the text table, while name becomes the
// object name, by which the widget can be found independently of the language.
QLineEdit *WebSiteExportKWVBaseSheet::field(
    QFormLayout *form, const char *labelKey, const char *name, bool secure)
{
    auto *edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(QLatin1String(name));
    if (secure)
        edit->setEchoMode(QLineEdit::Password);
    form->addRow(text(labelKey), edit);
    return edit;
}

QCheckBox *WebSiteExportKWVBaseSheet::checkBox(QFormLayout *form, const char *labelKey, const char *name)
{
    auto *box = new QCheckBox(text(labelKey), form->parentWidget());
    box->setObjectName(QLatin1String(name));
    // The empty label keeps the box in the field column, in line with the editors above and below
    // it.
    form->addRow(QString(), box);
    return box;
}

void WebSiteExportKWVBaseSheet::sheetWillAppear()
{
    WidgetUsageStatistics::countUseOf(this);
}

// Shows the message and enables the button again, which the action had switched off. Without this
// a failed request would leave the sheet with no way to try again but cancelling.
void WebSiteExportKWVBaseSheet::presentError(const WebSiteExportKWVError &error)
{
    if (m_errorTextField) {
        m_errorTextField->setText(error.localizedDescription);
        m_errorTextField->show();
    }
    if (m_actionButton)
        m_actionButton->setEnabled(true);
}

// Covers a sheet that is closed by other means than its Cancel button. Requests are stopped only
// if the pane still pointed to this sheet: after cancelAction(), or once another sheet has taken
// the place, forgetInPane() returns false and running requests are left alone.
void WebSiteExportKWVBaseSheet::sheetWillClose()
{
    if (forgetInPane())
        if (WebSiteExportKWVServerController *controller = server())
            controller->stopAllKWVServerHandlers();
    release();
}

// The pane's pointer is cleared first, so sheetWillClose() finds nothing to forget and does not
// stop the requests a second time. Stopping them before close() keeps a late answer from meeting a
// sheet that is going away.
void WebSiteExportKWVBaseSheet::cancelAction()
{
    forgetInPane();
    if (WebSiteExportKWVServerController *controller = server())
        controller->stopAllKWVServerHandlers();
    close();
    release();
}

// MARK: log in

WebSiteExportKWVLoginSheet::WebSiteExportKWVLoginSheet(WebSiteExportKWVPane *pane)
    : WebSiteExportKWVBaseSheet(pane)
{
    // Called in the concrete class because virtual calls made while a base constructor runs do not
    // reach the overrides of the derived class; the title and rows of this sheet would be out of
    // reach there.
    init();
}

QString WebSiteExportKWVLoginSheet::titleForHeader() const
{
    return text("_WebSiteExport_Export_TitleForHeader_KWVLogin");
}

void WebSiteExportKWVLoginSheet::addFields(QFormLayout *form)
{
    m_serverTextField = field(form, "_WebSiteExport_KWVLogin_Server", "serverTextField");
    m_serverTextField->setPlaceholderText(QStringLiteral("https://"));
    m_userNameTextField = field(form, "_WebSiteExport_KWVLogin_User", "userNameTextField");
    m_passwordSecureTextField =
        field(form, "_WebSiteExport_KWVLogin_Password", "passwordSecureTextField", true);
    m_loginProgressIndicator =
        SheetControls::busyIndicator(form->parentWidget(), QStringLiteral("loginProgressIndicator"));
    // Keeps the indicator's row at full height while it is hidden, so the fields do not jump when
    // a login starts or ends.
    QSizePolicy keep = m_loginProgressIndicator->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_loginProgressIndicator->setSizePolicy(keep);
    m_loginProgressIndicator->hide();
    form->addRow(QString(), m_loginProgressIndicator);
    // The service's page for a forgotten password, when the settings name one.
    const QString account = setting(WebSiteExportKWVKeys::AccountURL);
    if (!account.isEmpty()) {
        // The target "forgot" is only a marker and no address. The label does not open links
        // itself, so a click arrives as linkActivated and the handler decides what to open.
        m_forgotLink = new QLabel(
            QStringLiteral("<a href=\"forgot\">%1</a>").arg(text("_WebSiteExport_KWVLogin_Forgot")),
            form->parentWidget());
        m_forgotLink->setObjectName(QStringLiteral("forgotPasswordLink"));
        connect(m_forgotLink, &QLabel::linkActivated, this, &WebSiteExportKWVLoginSheet::forgotLoginPassword);
        form->addRow(QString(), m_forgotLink);
    }
}

void WebSiteExportKWVLoginSheet::sheetDidAppear()
{
    WidgetUsageStatistics::countUseOf(this);
    // The address comes from the controller, so one that is already set need not be typed again.
    // The cursor then goes to the first field still to be filled: the server if its field is
    // empty, otherwise the user name.
    if (WebSiteExportKWVServerController *controller = server())
        m_serverTextField->setText(controller->serverURL().toString());
    if (m_serverTextField->text().isEmpty())
        m_serverTextField->setFocus();
    else
        m_userNameTextField->setFocus();
}

void WebSiteExportKWVLoginSheet::loginAction()
{
    WebSiteExportKWVServerController *controller = server();
    if (!controller)
        return;
    m_actionButton->setEnabled(false);
    m_loginProgressIndicator->show();
    // The address has to be set before loginUser(), which has no server argument. This sheet asks
    // only for the server, so the public address is taken from the settings.
    controller->setServerAddress(m_serverTextField->text(), setting(WebSiteExportKWVKeys::PublicURL));
    controller->loginUser(m_userNameTextField->text(), m_passwordSecureTextField->text());
}

void WebSiteExportKWVLoginSheet::presentError(const WebSiteExportKWVError &error)
{
    WebSiteExportKWVBaseSheet::presentError(error);
    if (m_loginProgressIndicator)
        m_loginProgressIndicator->hide();
}

void WebSiteExportKWVLoginSheet::cancelAction()
{
    if (m_loginProgressIndicator)
        m_loginProgressIndicator->hide();
    WebSiteExportKWVBaseSheet::cancelAction();
}

// Returns true only for the sheet the pane currently knows, and only once, since the pointer is
// null afterwards. The closing code uses the result to decide whether to stop the server's
// requests.
bool WebSiteExportKWVLoginSheet::forgetInPane()
{
    if (!m_pane || m_pane->loginSheet() != this)
        return false;
    m_pane->setLoginSheet(nullptr);
    return true;
}

void WebSiteExportKWVLoginSheet::forgotLoginPassword()
{
    // Read into a local before cancelAction(), which releases the sheet; after that call only
    // locals are used. Only an https page is handed to the browser.
    const QUrl page(setting(WebSiteExportKWVKeys::AccountURL));
    cancelAction();
    if (page.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(page);
}

// MARK: account sheets

void WebSiteExportKWVAccountSheet::addAccountFields(QFormLayout *form, const char *passwordLabelKey)
{
    m_userTextField = field(form, "_WebSiteExport_KWVLogin_User", "userTextField");
    m_passwordSecureTextField = field(form, passwordLabelKey, "passwordSecureTextField", true);
    m_confirmPasswordSecureTextField =
        field(form, "_WebSiteExport_KWV_ConfirmPassword", "confirmPasswordSecureTextField", true);
    m_emailTextField = field(form, "_WebSiteExport_KWV_Email", "emailTextField");
}

// Returns the plain text unless the setting holds an https address, in which case a link is
// appended.
QString WebSiteExportKWVAccountSheet::explanationLinking(
    const char *explanationKey, const char *pageKey, const char *linkKey)
{
    const QUrl page(setting(pageKey));
    QString note = text(explanationKey);
    // Both values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls a %20 in the encoded address would itself be taken for a marker. Escaping
    // keeps the address within its attribute: a=1&b=2 becomes a=1&amp;b=2.
    if (page.scheme() == QLatin1String("https"))
        note += QStringLiteral(" <a href=\"%1\">%2</a>")
                    .arg(page.toString(QUrl::FullyEncoded).toHtmlEscaped(), text(linkKey));
    return note;
}

// MARK: register an account

WebSiteExportKWVRegisterNewUserSheet::WebSiteExportKWVRegisterNewUserSheet(WebSiteExportKWVPane *pane)
    : WebSiteExportKWVAccountSheet(pane)
{
    init();
}

QString WebSiteExportKWVRegisterNewUserSheet::titleForHeader() const
{
    return text("_WebSiteExport_Export_TitleForHeader_KWVRegistration");
}

void WebSiteExportKWVRegisterNewUserSheet::addFields(QFormLayout *form)
{
    m_serverTextField = field(form, "_WebSiteExport_KWVLogin_Server", "serverTextField");
    m_serverTextField->setPlaceholderText(QStringLiteral("https://"));
    m_publicTextField = field(form, "_WebSiteExport_KWVRegistration_PublicAddress", "publicTextField");
    m_publicTextField->setPlaceholderText(text("_WebSiteExport_KWVRegistration_PublicAddress_Placeholder"));
    addAccountFields(form, "_WebSiteExport_KWVLogin_Password");
}

QString WebSiteExportKWVRegisterNewUserSheet::explanation() const
{
    return explanationLinking("_WebSiteExport_KWVRegistration_Explanation", WebSiteExportKWVKeys::SignUpURL,
        "_WebSiteExport_KWVRegistration_SignUpLink");
}

void WebSiteExportKWVRegisterNewUserSheet::sheetWillAppear()
{
    WebSiteExportKWVBaseSheet::sheetWillAppear();
    m_serverTextField->setText(setting(WebSiteExportKWVKeys::ServerURL));
    m_publicTextField->setText(setting(WebSiteExportKWVKeys::PublicURL));
    // The address book can only fill in the e-mail field: a null result, or no controller, leaves
    // the field as it is.
    if (WebSiteExportKWVServerController *controller = server())
        if (const QString email = controller->userEmailAddressFromAddressBook(); !email.isNull())
            m_emailTextField->setText(email);
}

void WebSiteExportKWVRegisterNewUserSheet::registerUser()
{
    WebSiteExportKWVServerController *controller = server();
    if (!controller)
        return;
    m_actionButton->setEnabled(false);
    // Sets both addresses before the account is requested, since registerNewUser() takes neither.
    // The two passwords are passed on unchecked by this sheet, so a mismatch has to come back as
    // an error through presentError().
    controller->setServerAddress(m_serverTextField->text(), m_publicTextField->text());
    controller->registerNewUser(m_userTextField->text(), m_passwordSecureTextField->text(),
        m_confirmPasswordSecureTextField->text(), m_emailTextField->text());
}

bool WebSiteExportKWVRegisterNewUserSheet::forgetInPane()
{
    if (!m_pane || m_pane->registerNewUserSheet() != this)
        return false;
    m_pane->setRegisterNewUserSheet(nullptr);
    return true;
}

// MARK: tree sheets

void WebSiteExportKWVTreeSheet::addFields(QFormLayout *form)
{
    m_treeNameTextField = field(form, "_WebSiteExport_KWVTree_Name", "treeNameTextField");
    m_usePasswordCheckBoxButton =
        checkBox(form, "_WebSiteExport_KWVTree_UsePassword", "usePasswordCheckBoxButton");
    m_passwordSecureTextField =
        field(form, "_WebSiteExport_KWVLogin_Password", "passwordSecureTextField", true);
    m_confirmPasswordSecureTextField =
        field(form, "_WebSiteExport_KWV_ConfirmPassword", "confirmPasswordSecureTextField", true);
    m_hideTreeCheckBoxButton = checkBox(form, "_WebSiteExport_KWVTree_Hide", "hideTreeCheckBoxButton");
    // Matches the unticked box by hand, because toggled is sent only on a change and not for the
    // initial state.
    m_passwordSecureTextField->setEnabled(false);
    m_confirmPasswordSecureTextField->setEnabled(false);
    // toggleUsePassword() is virtual, so the same connection reaches the override of the sheet for
    // editing a tree.
    connect(m_usePasswordCheckBoxButton, &QCheckBox::toggled, this,
        [this] { toggleUsePassword(m_usePasswordCheckBoxButton); });
}

void WebSiteExportKWVTreeSheet::toggleUsePassword(QCheckBox *sender)
{
    const bool on = sender && sender->isChecked();
    m_passwordSecureTextField->setEnabled(on);
    m_confirmPasswordSecureTextField->setEnabled(on);
}

QString WebSiteExportKWVTreeSheet::trimmedName() const
{
    return m_treeNameTextField->text().trimmed();
}

WebSiteExportKWVRegisterNewTreeSheet::WebSiteExportKWVRegisterNewTreeSheet(WebSiteExportKWVPane *pane)
    : WebSiteExportKWVTreeSheet(pane)
{
    init();
}

QString WebSiteExportKWVRegisterNewTreeSheet::titleForHeader() const
{
    return text("_WebSiteExport_Export_TitleForHeader_KWVTreeUpload");
}

// Keeps letters, digits and the special characters the server controller allows, in their order,
// and drops the rest. With "-" allowed and "*" not, "A-B*2" becomes "A-B2". A title with no usable
// character gives an empty name.
QString WebSiteExportKWVRegisterNewTreeSheet::treeNameFromTitle(const QString &title)
{
    const QString allowed = WebSiteExportKWVServerController::allowedSpecialCharactersForTreeName();
    QString name;
    for (const QChar c : title)
        if (c.isLetterOrNumber() || allowed.contains(c))
            name += c;
    return name;
}

void WebSiteExportKWVRegisterNewTreeSheet::sheetWillAppear()
{
    WebSiteExportKWVTreeSheet::sheetWillAppear();
    if (m_pane && m_pane->configuredWebSiteExportController())
        m_treeNameTextField->setText(
            treeNameFromTitle(m_pane->configuredWebSiteExportController()->webSiteTitle()));
}

// Text left in the disabled password fields does not count: with the box unticked, null strings
// are sent instead. The pane can be used without a test here because server() returns a controller
// only when there is a pane.
void WebSiteExportKWVRegisterNewTreeSheet::continueAction()
{
    WebSiteExportKWVServerController *controller = server();
    if (!controller)
        return;
    m_actionButton->setEnabled(false);
    const bool usePassword = m_usePasswordCheckBoxButton->isChecked();
    controller->registerNewTree(trimmedName(), usePassword ? m_passwordSecureTextField->text() : QString(),
        usePassword ? m_confirmPasswordSecureTextField->text() : QString(),
        m_hideTreeCheckBoxButton->isChecked(), m_pane->packageDatabaseIdentifier());
}

bool WebSiteExportKWVRegisterNewTreeSheet::forgetInPane()
{
    if (!m_pane || m_pane->registerNewTreeSheet() != this)
        return false;
    m_pane->setRegisterNewTreeSheet(nullptr);
    return true;
}

WebSiteExportKWVEditTreeSheet::WebSiteExportKWVEditTreeSheet(
    WebSiteExportKWVPane *pane, const WebSiteExportKWVTreeObject *tree)
    : WebSiteExportKWVTreeSheet(pane)
{
    // Copies the tree's values, so the sheet does not depend on the pane's object staying alive
    // while it is open. This comes before init(), and a null tree leaves the copy at its defaults.
    if (tree)
        m_treeObject.setFromMap(tree->toMap());
    init();
}

QString WebSiteExportKWVEditTreeSheet::titleForHeader() const
{
    return text("_WebSiteExport_Export_TitleForHeader_KWVTreeEdit");
}

void WebSiteExportKWVEditTreeSheet::sheetWillAppear()
{
    WebSiteExportKWVTreeSheet::sheetWillAppear();
    m_treeNameTextField->setText(m_treeObject.treeName().trimmed());
    const QString password = m_treeObject.treePassword();
    // Without the blocker setChecked() would send toggled and run toggleUsePassword() in the
    // middle of filling the form. The fields are therefore enabled by hand below. A null password
    // means the tree has none, so the box stays unticked.
    const QSignalBlocker blocker(m_usePasswordCheckBoxButton);
    m_usePasswordCheckBoxButton->setChecked(!password.isNull());
    m_passwordSecureTextField->setEnabled(!password.isNull());
    m_confirmPasswordSecureTextField->setEnabled(!password.isNull());
    m_passwordSecureTextField->setText(password);
    m_confirmPasswordSecureTextField->setText(password);
    // The box asks whether to hide the tree, the opposite of what the tree object stores, hence
    // the negation.
    m_hideTreeCheckBoxButton->setChecked(!m_treeObject.isPublic());
}

// Unticking also empties both fields, so ticking the box again starts without the old password,
// and saveAction() refuses to save until a new one is typed.
void WebSiteExportKWVEditTreeSheet::toggleUsePassword(QCheckBox *sender)
{
    WebSiteExportKWVTreeSheet::toggleUsePassword(sender);
    if (sender && !sender->isChecked()) {
        m_passwordSecureTextField->clear();
        m_confirmPasswordSecureTextField->clear();
    }
}

void WebSiteExportKWVEditTreeSheet::saveAction()
{
    WebSiteExportKWVServerController *controller = server();
    if (!controller)
        return;
    m_actionButton->setEnabled(false);
    const QString name = trimmedName();
    // Null stands for an unchanged name. For a tree stored as "Garden", typing " Garden " is
    // trimmed to the same name and gives null, while "Orchard" is passed on as the new name.
    const QString newName = name != m_treeObject.treeName() ? name : QString();
    const bool usePassword = m_usePasswordCheckBoxButton->isChecked();
    // Caught here before anything is sent. As no server answer will follow to enable the button,
    // it has to be switched on again before returning.
    if (usePassword && m_passwordSecureTextField->text().isEmpty()) {
        m_errorTextField->setText(text("_WebSiteExport_KWVExport_Error_Password_Empty"));
        m_errorTextField->show();
        m_actionButton->setEnabled(true);
        return;
    }
    controller->editTree(m_treeObject.treeName(), newName,
        usePassword ? m_passwordSecureTextField->text() : QStringLiteral(""),
        usePassword ? m_confirmPasswordSecureTextField->text() : QStringLiteral(""),
        m_hideTreeCheckBoxButton->isChecked(), QString());
}

bool WebSiteExportKWVEditTreeSheet::forgetInPane()
{
    if (!m_pane || m_pane->editTreeSheet() != this)
        return false;
    m_pane->setEditTreeSheet(nullptr);
    return true;
}

// MARK: edit the account

WebSiteExportKWVEditUserSheet::WebSiteExportKWVEditUserSheet(
    WebSiteExportKWVPane *pane, const QVariantMap &userProfile)
    : WebSiteExportKWVAccountSheet(pane)
    , m_userProfile(userProfile)
{
    init();
}

QString WebSiteExportKWVEditUserSheet::titleForHeader() const
{
    return text("_WebSiteExport_Export_TitleForHeader_KWVUserEdit");
}

void WebSiteExportKWVEditUserSheet::addFields(QFormLayout *form)
{
    addAccountFields(form, "_WebSiteExport_KWVUserEdit_NewPassword");
}

QString WebSiteExportKWVEditUserSheet::explanation() const
{
    return explanationLinking("_WebSiteExport_KWVUserEdit_Explanation", WebSiteExportKWVKeys::AccountURL,
        "_WebSiteExport_KWVUserEdit_AccountLink");
}

void WebSiteExportKWVEditUserSheet::sheetWillAppear()
{
    WebSiteExportKWVBaseSheet::sheetWillAppear();
    m_userTextField->setText(m_userProfile.value(QStringLiteral("name")).toString());
    // The password is never shown again: empty fields keep it.
    m_passwordSecureTextField->clear();
    m_confirmPasswordSecureTextField->clear();
    // A profile without this entry leaves the field untouched.
    if (m_userProfile.contains(QStringLiteral("emailaddress")))
        m_emailTextField->setText(m_userProfile.value(QStringLiteral("emailaddress")).toString());
}

void WebSiteExportKWVEditUserSheet::editUser()
{
    WebSiteExportKWVServerController *controller = server();
    if (!controller)
        return;
    m_actionButton->setEnabled(false);
    const QString user = controller->user();
    const QString typedUser = m_userTextField->text();
    const QString typedEmail = m_emailTextField->text();
    // The name and e-mail are sent only if they differ from the known values; null stands for
    // unchanged. QString treats null and empty as equal, so a blank field for a profile without an
    // e-mail also counts as unchanged. The current name comes from the controller and not from the
    // profile.
    controller->editUser(user, typedUser == user ? QString() : typedUser, m_passwordSecureTextField->text(),
        m_confirmPasswordSecureTextField->text(),
        typedEmail == m_userProfile.value(QStringLiteral("emailaddress")).toString() ? QString()
                                                                                     : typedEmail);
}

bool WebSiteExportKWVEditUserSheet::forgetInPane()
{
    if (!m_pane || m_pane->editUserSheet() != this)
        return false;
    m_pane->setEditUserSheet(nullptr);
    return true;
}
