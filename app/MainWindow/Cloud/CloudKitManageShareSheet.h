#pragma once

#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/CloudKit/CloudKitManageShareController.h"

#include <QPointer>
#include <QWidget>

class CloudKitManageShareSheet;
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QToolButton>

// The row of one participant in the share sheet: icon, name (bold for this account), permission,
// acceptance status and the row's options (remove, send the invitation again).
class CloudKitManageShareSheetTableViewCellView : public QWidget
{
    Q_OBJECT
public:
    CloudKitManageShareSheetTableViewCellView(const CloudKitShareParticipant &participant,
        CloudKitManageShareController *controller, CloudKitManageShareSheet *sheet,
        QWidget *parent = nullptr);

    CloudKitShareParticipant participant() const { return m_participant; }
    QLabel *textField() const { return m_name; }
    QComboBox *readWritePermissionPopupButton() const { return m_permission; }
    QToolButton *participantOptionsButton() const { return m_options; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *participantImageView() const { return m_image; }

    // The permission chosen in the pop-up: sent only when it differs from the participant's.
    void permissionButtonDidChange();
    void removeParticipant();
    void resendInvitation();

private:
    CloudKitShareParticipant m_participant;
    QPointer<CloudKitManageShareController> m_controller;
    QPointer<CloudKitManageShareSheet> m_sheet;
    QLabel *m_image = nullptr;
    QLabel *m_name = nullptr;
    QComboBox *m_permission = nullptr;
    QToolButton *m_options = nullptr;
    QLabel *m_status = nullptr;
};

// Lets the owner of a synchronised tree share it with accounts of the same server, and shows a
// participant the share: one content view per state of the share controller (busy, switch sharing
// on, too large, nobody invited, the participants), invitations sent by mail or copied for a
// message, and the sharing limits.
class CloudKitManageShareSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit CloudKitManageShareSheet(const QString &packagePath);
    ~CloudKitManageShareSheet() override;

    CloudKitManageShareController *cloudKitManageShareController() const { return m_controller; }
    QWidget *currentContentView() const { return m_currentContentView; }
    QWidget *busyContentView() const { return m_busyView; }
    QWidget *enableContentView() const { return m_enableView; }
    QWidget *tooLargeToShareContentView() const { return m_tooLargeView; }
    QWidget *noParticipantsContentView() const { return m_noParticipantsView; }
    QWidget *participantsContentView() const { return m_participantsView; }
    QTableWidget *participantsContentTableView() const { return m_table; }
    QLabel *busyProgressLabel() const { return m_busyLabel; }
    QProgressBar *busyContentProgressIndicator() const { return m_busySpinner; }
    QPushButton *enableButton() const { return m_enableButton; }
    QPushButton *noParticipantsContentInviteButton() const { return m_noParticipantsInviteButton; }
    QPushButton *inviteButtonInBottomBar() const { return m_inviteButton; }
    QPushButton *disableButtonInBottomBar() const { return m_disableButton; }
    QPushButton *doneButtonInBottomBar() const { return m_doneButton; }
    QPushButton *limitsButtonInBottomBar() const { return m_limitsButton; }
    // The row view of a participant row, once built.
    CloudKitManageShareSheetTableViewCellView *cellViewAtRow(int row) const;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(650, 530); }
    QSize maxSheetSize() const override { return QSize(2000, 2000); }

    void update();
    void updateParticipantsView();

    void enable();
    void disable();
    void inviteParticipant();
    void displayShareLimits();
    // Offers to send the share's link to the participant by mail or by message.
    void sendInvitationToParticipant(const CloudKitShareParticipant &participant);
    void sendURLFromShareToParticipantByMail(const CloudKitShareParticipant &participant);
    void sendURLFromShareToParticipantByMessage(const CloudKitShareParticipant &participant);

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QWidget *contentViewForState(int state) const;
    void reportError(const Message &error);

    QPointer<CloudKitManageShareController> m_controller;
    QPointer<QStackedLayout> m_stack;
    QPointer<QWidget> m_emptyView;
    QPointer<QWidget> m_currentContentView;
    QPointer<QWidget> m_busyView;
    QPointer<QWidget> m_enableView;
    QPointer<QWidget> m_tooLargeView;
    QPointer<QWidget> m_noParticipantsView;
    QPointer<QWidget> m_participantsView;
    QPointer<QTableWidget> m_table;
    QPointer<QLabel> m_busyLabel;
    QPointer<QProgressBar> m_busySpinner;
    QPointer<QPushButton> m_enableButton;
    QPointer<QPushButton> m_noParticipantsInviteButton;
    QPointer<QPushButton> m_inviteButton;
    QPointer<QPushButton> m_disableButton;
    QPointer<QPushButton> m_doneButton;
    QPointer<QPushButton> m_limitsButton;
};
