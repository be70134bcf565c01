/*
 * Declares the dialogs in which a user logs in to a web space, registers or edits an account, and
 * names or edits a tree. One base class holds the pane, the error line, the action button and the
 * content widget, and leaves the fields, the button title and the action itself to virtual
 * methods. Two middle classes add the fields that account sheets or tree sheets have in common,
 * and the concrete sheets fill the remaining hooks. The two edit sheets also carry the tree or
 * profile they work on.
 */
#pragma once

#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/WebSite/WebSiteExportKWVServerControllerDelegateProtocol.h"
#include "KinweaveCore/WebSite/WebSiteExportKWVTreeObject.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVariantMap>

class QFormLayout;
class WebSiteExportKWVPane;
class WebSiteExportKWVServerController;

// What the five sheets of the web-space pane share: they pass what the user typed to the pane's
// server controller unchanged (it checks the input), and show its refusal in their error line with
// the typed values kept. Cancel drops the request in flight, so no answer arrives for it.
class WebSiteExportKWVBaseSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit WebSiteExportKWVBaseSheet(WebSiteExportKWVPane *pane);

    // Null once the pane has been destroyed, because the pointer behind it is guarded; check it
    // before use.
    WebSiteExportKWVPane *webSiteExportKWVPane() const { return m_pane; }
    QLabel *errorTextField() const { return m_errorTextField; }
    QPushButton *actionButton() const { return m_actionButton; }

    virtual void presentError(const WebSiteExportKWVError &error);
    virtual void cancelAction();

    bool isResizable() const override { return false; }
    QString nibName() const override { return QString(); }

protected:
    // The pane's reference to this sheet is cleared (cancel); true when it still held it.
    virtual bool forgetInPane() = 0;
    // Closed by Escape or the close box: as Cancel.
    void sheetWillClose() override;
    // Each concrete sheet forwards this to its own public method, such as loginAction() or
    // saveAction(), so shared code can start the step without knowing which sheet it has.
    virtual void action() = 0;
    // A localization key, not the text to display. The overrides return string literals, so the
    // pointer stays valid and must not be freed.
    virtual const char *actionTitleKey() const = 0;
    virtual void addFields(QFormLayout *form) = 0;
    QWidget *manuallyCreateContentView() override;
    WebSiteExportKWVServerController *server() const;
    // Fields are plain unless the caller passes true for secure, so a password field has to ask
    // for it explicitly.
    QLineEdit *field(QFormLayout *form, const char *labelKey, const char *name, bool secure = false);
    QCheckBox *checkBox(QFormLayout *form, const char *labelKey, const char *name);
    // All the concrete sheets override this, so the base's work reaches a sheet only where its
    // override calls the base version.
    void sheetWillAppear() override;
    // The explanation below the fields (empty: none).
    virtual QString explanation() const { return QString(); }

    // Guarded pointers own nothing: they start null and return to null when Qt deletes the object,
    // for example with its parent widget. The accessors above can therefore return null too.
    QPointer<WebSiteExportKWVPane> m_pane;
    QPointer<QLabel> m_errorTextField;
    QPointer<QPushButton> m_actionButton;
    QPointer<QWidget> m_content;
};

// Unlike the other sheets, this one replaces presentError() and cancelAction(), so a change to
// either in the base must be checked against these overrides as well.
class WebSiteExportKWVLoginSheet : public WebSiteExportKWVBaseSheet
{
    Q_OBJECT
public:
    explicit WebSiteExportKWVLoginSheet(WebSiteExportKWVPane *pane);
    QString titleForHeader() const override;
    void presentError(const WebSiteExportKWVError &error) override;
    void cancelAction() override;
    void loginAction();
    void forgotLoginPassword();

    QLineEdit *serverTextField() const { return m_serverTextField; }
    QLineEdit *userNameTextField() const { return m_userNameTextField; }
    QLineEdit *passwordSecureTextField() const { return m_passwordSecureTextField; }
    QProgressBar *loginProgressIndicator() const { return m_loginProgressIndicator; }

protected:
    bool forgetInPane() override;
    void action() override { loginAction(); }
    const char *actionTitleKey() const override { return "_WebSiteExport_KWVLogin_LoginButton"; }
    void addFields(QFormLayout *form) override;
    // The empty body keeps the base version from running for this sheet; its own hook is
    // sheetDidAppear(), which comes once the sheet is on screen.
    void sheetWillAppear() override { }
    void sheetDidAppear() override;

private:
    QPointer<QLineEdit> m_serverTextField;
    QPointer<QLineEdit> m_userNameTextField;
    QPointer<QLineEdit> m_passwordSecureTextField;
    QPointer<QProgressBar> m_loginProgressIndicator;
    QPointer<QLabel> m_forgotLink;
};

// The account sheets share their fields: user, password typed twice, e-mail; and an explanation
// that links to the service's page when it has a secure one.
class WebSiteExportKWVAccountSheet : public WebSiteExportKWVBaseSheet
{
    Q_OBJECT
public:
    using WebSiteExportKWVBaseSheet::WebSiteExportKWVBaseSheet;
    QLineEdit *userTextField() const { return m_userTextField; }
    QLineEdit *passwordSecureTextField() const { return m_passwordSecureTextField; }
    QLineEdit *confirmPasswordSecureTextField() const { return m_confirmPasswordSecureTextField; }
    QLineEdit *emailTextField() const { return m_emailTextField; }

protected:
    // Not an override of addFields(): each account sheet defines that itself and calls this helper
    // where the shared fields belong, which leaves it free to put its own fields before or after
    // them. The password label is a parameter so that each sheet can word it differently.
    void addAccountFields(QFormLayout *form, const char *passwordLabelKey);
    // Takes three localization keys, not finished texts. Being static, it can use nothing of the
    // sheet, so whatever it needs has to come from the arguments or from global state.
    static QString explanationLinking(const char *explanationKey, const char *pageKey, const char *linkKey);

    QPointer<QLineEdit> m_userTextField;
    QPointer<QLineEdit> m_passwordSecureTextField;
    QPointer<QLineEdit> m_confirmPasswordSecureTextField;
    QPointer<QLineEdit> m_emailTextField;
};

// Adds a server field and a public field to the account fields; the sheet that edits an existing
// account has neither.
class WebSiteExportKWVRegisterNewUserSheet : public WebSiteExportKWVAccountSheet
{
    Q_OBJECT
public:
    explicit WebSiteExportKWVRegisterNewUserSheet(WebSiteExportKWVPane *pane);
    QString titleForHeader() const override;
    void registerUser();

    QLineEdit *serverTextField() const { return m_serverTextField; }
    QLineEdit *publicTextField() const { return m_publicTextField; }

protected:
    bool forgetInPane() override;
    void action() override { registerUser(); }
    const char *actionTitleKey() const override { return "_WebSiteExport_KWVRegistration_RegisterButton"; }
    void addFields(QFormLayout *form) override;
    void sheetWillAppear() override;
    QString explanation() const override;

private:
    QPointer<QLineEdit> m_serverTextField;
    QPointer<QLineEdit> m_publicTextField;
};

// The tree sheets share their fields: name, use-password box with two password fields, hide box.
class WebSiteExportKWVTreeSheet : public WebSiteExportKWVBaseSheet
{
    Q_OBJECT
public:
    using WebSiteExportKWVBaseSheet::WebSiteExportKWVBaseSheet;
    QLineEdit *treeNameTextField() const { return m_treeNameTextField; }
    QCheckBox *usePasswordCheckBoxButton() const { return m_usePasswordCheckBoxButton; }
    QLineEdit *passwordSecureTextField() const { return m_passwordSecureTextField; }
    QLineEdit *confirmPasswordSecureTextField() const { return m_confirmPasswordSecureTextField; }
    QCheckBox *hideTreeCheckBoxButton() const { return m_hideTreeCheckBoxButton; }
    // Virtual because the edit sheet reacts to the box in its own way; the sheet for a new tree
    // uses this version.
    virtual void toggleUsePassword(QCheckBox *sender);

protected:
    // Neither tree sheet overrides this, so a field added here appears in both of them.
    void addFields(QFormLayout *form) override;
    QString trimmedName() const;

    QPointer<QLineEdit> m_treeNameTextField;
    QPointer<QCheckBox> m_usePasswordCheckBoxButton;
    QPointer<QLineEdit> m_passwordSecureTextField;
    QPointer<QLineEdit> m_confirmPasswordSecureTextField;
    QPointer<QCheckBox> m_hideTreeCheckBoxButton;
};

class WebSiteExportKWVRegisterNewTreeSheet : public WebSiteExportKWVTreeSheet
{
    Q_OBJECT
public:
    explicit WebSiteExportKWVRegisterNewTreeSheet(WebSiteExportKWVPane *pane);
    QString titleForHeader() const override;
    void continueAction();
    // The site's title with every character left out that a tree name may not hold.
    static QString treeNameFromTitle(const QString &title);

protected:
    bool forgetInPane() override;
    void action() override { continueAction(); }
    const char *actionTitleKey() const override { return "_WebSiteExport_KWVTreeUpload_ContinueButton"; }
    void sheetWillAppear() override;
};

class WebSiteExportKWVEditTreeSheet : public WebSiteExportKWVTreeSheet
{
    Q_OBJECT
public:
    WebSiteExportKWVEditTreeSheet(WebSiteExportKWVPane *pane, const WebSiteExportKWVTreeObject *tree);
    QString titleForHeader() const override;
    void saveAction();
    void toggleUsePassword(QCheckBox *sender) override;
    // Points into the sheet itself, so it must not be kept beyond the sheet's lifetime.
    const WebSiteExportKWVTreeObject *treeObject() const { return &m_treeObject; }

protected:
    bool forgetInPane() override;
    void action() override { saveAction(); }
    const char *actionTitleKey() const override { return "_WebSiteExport_KWVTreeEdit_SaveButton"; }
    void sheetWillAppear() override;

private:
    // Held by value: the sheet stores no pointer to the tree object passed to its constructor.
    WebSiteExportKWVTreeObject m_treeObject;
};

class WebSiteExportKWVEditUserSheet : public WebSiteExportKWVAccountSheet
{
    Q_OBJECT
public:
    WebSiteExportKWVEditUserSheet(WebSiteExportKWVPane *pane, const QVariantMap &userProfile);
    QString titleForHeader() const override;
    void editUser();
    // Returns a copy of the map, so a caller that changes the result leaves the sheet's profile as
    // it was.
    QVariantMap userProfile() const { return m_userProfile; }

protected:
    bool forgetInPane() override;
    void action() override { editUser(); }
    const char *actionTitleKey() const override { return "_WebSiteExport_KWVUserEdit_SaveButton"; }
    void addFields(QFormLayout *form) override;
    void sheetWillAppear() override;
    QString explanation() const override;

private:
    QVariantMap m_userProfile;
};
