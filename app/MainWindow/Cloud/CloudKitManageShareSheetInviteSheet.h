#pragma once

#include "app/MainWindow/BaseSheet.h"

#include <QPointer>

class CloudKitManageShareSheet;
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

// Looks up the account of a new participant by e-mail address or phone number, adds it to the
// share with read-and-write permission, and hands it to the share sheet to send the invitation.
// After a failure the sheet is usable again with what was typed.
class CloudKitManageShareSheetInviteSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit CloudKitManageShareSheetInviteSheet(CloudKitManageShareSheet *shareSheet);

    CloudKitManageShareSheet *cloudKitManageShareSheet() const { return m_shareSheet; }
    QPushButton *inviteButton() const { return m_inviteButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QProgressBar *spinningProgressIndicator() const { return m_spinner; }
    // Tag 0 (the first item): e-mail address; tag 1: phone number.
    QComboBox *invitationInfoTypePopUp() const { return m_typePopUp; }
    QLineEdit *invitationInfoTextField() const { return m_textField; }

    QString titleForHeader() const override;
    QSize minSheetSize() const override { return QSize(460, 230); }
    void nibDidLoad() override;

    void updateButtons();
    void invite();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void setWorking(bool working);

    QPointer<CloudKitManageShareSheet> m_shareSheet;
    QPointer<QPushButton> m_inviteButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QProgressBar> m_spinner;
    QPointer<QComboBox> m_typePopUp;
    QPointer<QLineEdit> m_textField;
    bool m_working = false;
};
