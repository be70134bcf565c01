#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

// The cloud account: the address of a document server (the user's own, a relative's or a rented
// one), the user's name there and the password, with which the program signs in. The password goes
// to the keychain only; the field is emptied once the sign-in went through.
class PreferencePaneCloudKit : public BRPreferencePane
{
    Q_OBJECT
public:
    PreferencePaneCloudKit();
    ~PreferencePaneCloudKit() override;

    void update() override;
    void signIn();
    void signOut();

    QLineEdit *addressField() const { return m_address; }
    QLineEdit *userField() const { return m_user; }
    QLineEdit *passwordField() const { return m_password; }
    QLabel *statusLabel() const { return m_status; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<QLineEdit> m_address;
    QPointer<QLineEdit> m_user;
    QPointer<QLineEdit> m_password;
    QPointer<QPushButton> m_signIn;
    QPointer<QPushButton> m_signOut;
    QPointer<QLabel> m_status;
    bool m_signingIn = false;
    QString m_lastError;
};
