#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchPane.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "app/Controls/ProgressSpinner.h"

// The login form of the FamilySearch function. It remembers the account per tree (and over all
// trees), fills in name and password when the keychain holds the password, and after a login offers
// to keep the password there (OK, Later, Never). Once a user is logged in the pane becomes the
// dashboard by renaming its own description, so path and history keep their entry.
class FamilySearchLoginPane : public BaseFamilySearchPane, public FamilySearchLoginDelegate
{
    Q_OBJECT
    Q_PROPERTY(QLabel *topImageView MEMBER m_topImageView)
    Q_PROPERTY(QWidget *loginControlsContainerView MEMBER m_loginControlsContainerView)
    Q_PROPERTY(QGroupBox *createAccountBox MEMBER m_createAccountBox)
    Q_PROPERTY(ProgressSpinner *progressIndicator MEMBER m_progressIndicator)
    Q_PROPERTY(QPushButton *loginButton MEMBER m_loginButton)
    Q_PROPERTY(QPushButton *createAccountButton MEMBER m_createAccountButton)
    Q_PROPERTY(QLineEdit *userNameTextField MEMBER m_userNameTextField)
    Q_PROPERTY(QLineEdit *passwordTextField MEMBER m_passwordTextField)
    Q_PROPERTY(QCheckBox *autoLoginCheckbox MEMBER m_autoLoginCheckbox)
public:
    explicit FamilySearchLoginPane(const FunctionPaneDescription &description);
    ~FamilySearchLoginPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);

    void teardown() override;
    QString nibName() const override { return QString::fromLatin1(FamilySearchPaneKeys::LoginPaneName); }
    void nibDidLoad() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void didEndOrderInPaneAnimation() override;
    int pathPaneBackgroundMode() const override { return 500; }

    // Actions.
    void login();
    void createAccount();
    void autoLoginCheckboxChanged();

    // Login delegate.
    QString loginUserName() const override;
    QString loginPassword() const override;
    void loginDidComplete() override;
    void loginFailed(const Message &error) override;
    void loginCanceled() override;

    // Answers whether it asked (and proceeds once answered).
    bool askToStoreKeyInKeyChain();
    void proceedAfterLoginDidComplete();

    QLineEdit *userNameTextField() const { return m_userNameTextField; }
    QLineEdit *passwordTextField() const { return m_passwordTextField; }
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *createAccountButton() const { return m_createAccountButton; }
    QCheckBox *autoLoginCheckbox() const { return m_autoLoginCheckbox; }
    ProgressSpinner *progressIndicator() const { return m_progressIndicator; }
    // The alert or question on screen, if any.
    QMessageBox *openAlert() const { return m_alert; }

private:
    void setLoggingIn(bool loggingIn);
    void rememberAccount();
    void swapToDashboard();
    QMessageBox *alertOnWindow(const QString &objectName, const QString &message, const QString &informative);

    QPointer<QLabel> m_topImageView;
    QPointer<QWidget> m_loginControlsContainerView;
    QPointer<QGroupBox> m_createAccountBox;
    QPointer<ProgressSpinner> m_progressIndicator;
    QPointer<QPushButton> m_loginButton;
    QPointer<QPushButton> m_createAccountButton;
    QPointer<QLineEdit> m_userNameTextField;
    QPointer<QLineEdit> m_passwordTextField;
    QPointer<QCheckBox> m_autoLoginCheckbox;
    QPointer<QMessageBox> m_alert;
    QPointer<FamilySearchCoordinator> m_loginCoordinator;
    bool m_loggingIn = false;
    bool m_swapped = false;
};
