#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchChangeHistoryViewDelegate.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchSourceCells.h"

#include "KinweaveCore/FamilySearch/FamilySearchCollaboration.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringList>
#include <QWidget>

class FamilySearchChangeHistoryView;
class FamilySearchCoordinator;
class InlineHelpWidgetButton;

// One change: title, date and contributors at the left, the changed values at the right, the reason
// below; the restore and contributor buttons in an area of their own at the right.
class FamilySearchChangeHistoryViewTableViewCell : public FamilySearchSourceCellView
{
    Q_OBJECT
public:
    FamilySearchChangeHistoryViewTableViewCell(const FamilySearchPersonChangesReadJobResult &change,
        FamilySearchChangeHistoryView *view, const QRect &frame);
    ~FamilySearchChangeHistoryViewTableViewCell() override;

    static QFont largeBoldFont();
    static QFont largeFont();
    static QFont normalFont();
    static constexpr int buttonAreaWidth = 128;
    // Whether a row keeps the button area free: restoring allowed, or a contributor to show.
    static bool rowHasButtons(
        const FamilySearchPersonChangesReadJobResult &change, FamilySearchChangeHistoryView *view);
    static int requiredHeightForWidth(int width, const FamilySearchPersonChangesReadJobResult &change,
        FamilySearchChangeHistoryView *forChangeHistoryView);

    const FamilySearchPersonChangesReadJobResult &changesReadJobResult() const { return m_change; }
    QPushButton *restoreButton() const { return m_restoreButton; }
    QPushButton *agentButton() const { return m_agentButton; }
    void teardown();

protected:
    QList<Block> blocks() const override;

private:
    void restore();
    void showAgent();

    FamilySearchPersonChangesReadJobResult m_change;
    QPointer<FamilySearchChangeHistoryView> m_view;
    QPointer<QPushButton> m_restoreButton;
    QPointer<QPushButton> m_agentButton;
    bool m_confirming = false;
};

// The change history of one person of the tree, optionally only of some object types and objects;
// a change is restored after the user agreed.
class FamilySearchChangeHistoryView : public QWidget, public FamilySearchJobDelegate
{
    Q_OBJECT
public:
    FamilySearchChangeHistoryView(QWidget *superview, const QString &personFamilySearchID,
        FamilySearchCoordinator *coordinator, const QStringList &filterObjectTypes,
        const QStringList &filterObjectIDs);
    // With changes already read: shown at once, nothing read.
    FamilySearchChangeHistoryView(QWidget *superview, const QString &personFamilySearchID,
        const QList<FamilySearchPersonChangesReadJobResult> &changesReadJobResults,
        FamilySearchCoordinator *coordinator, const QStringList &filterObjectTypes,
        const QStringList &filterObjectIDs);
    ~FamilySearchChangeHistoryView() override;

    FamilySearchCoordinator *familySearchCoordinator() const { return m_coordinator; }
    void setDelegate(FamilySearchChangeHistoryViewDelegate *delegate, QObject *guard);
    FamilySearchChangeHistoryViewDelegate *delegate() const { return m_delegateGuard ? m_delegate : nullptr; }
    bool canRestoreChanges();

    const std::optional<QList<FamilySearchPersonChangesReadJobResult>> &changeResults() const
    {
        return m_changeResults;
    }
    AquaSelectionInfoTableView *tableView() const { return m_tableView; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    FamilySearchChangeHistoryViewTableViewCell *cell(int row) const;
    bool isReading() const { return m_changesReadJob != nullptr; }
    bool isRestoring() const { return m_restoreChangeJob != nullptr; }

    // Restores on the service and reads the history again (the cell's button asks first).
    void restoreChange(const FamilySearchPersonChangesReadJobResult &change);

    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    void build();
    void update();
    void teardownTableView();
    void releaseJob(QPointer<FamilySearchJob> &job);

    QPointer<FamilySearchCoordinator> m_coordinator;
    FamilySearchChangeHistoryViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    std::optional<QList<FamilySearchPersonChangesReadJobResult>> m_changeResults;
    QString m_personFamilySearchID;
    QPointer<FamilySearchJob> m_changesReadJob;
    QStringList m_filterObjectTypes;
    QStringList m_filterObjectIDs;
    QPointer<AquaSelectionInfoTableView> m_tableView;
    QStandardItemModel m_model;
    FamilySearchSourceTables::LazyCells *m_cells = nullptr;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<InlineHelpWidgetButton> m_helpButton;
    QPointer<FamilySearchJob> m_restoreChangeJob;
    std::optional<FamilySearchPersonChangesReadJobResult> m_currentRestoringChange;
    // The last read's refusal, shown in place of "no changes".
    QString m_readError;
};

// The history in a popover.
class FamilySearchChangeHistoryViewWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    FamilySearchChangeHistoryViewWidget(FamilySearchCoordinator *coordinator,
        const QString &personFamilySearchID, QWidget *windowForSheets, QObject *historyViewDelegate);
    FamilySearchChangeHistoryViewWidget(FamilySearchCoordinator *coordinator,
        const QString &personFamilySearchID,
        const QList<FamilySearchPersonChangesReadJobResult> &changeJobResults, QWidget *windowForSheets,
        QObject *historyViewDelegate);

    FamilySearchChangeHistoryView *changeHistoryView() const { return m_changeHistoryView; }

private:
    QWidget *makeContent();
    void showHistoryView(QWidget *content, FamilySearchChangeHistoryView *view, QObject *historyViewDelegate);
    QPointer<FamilySearchChangeHistoryView> m_changeHistoryView;
};

// One contributor: name, identifier, account, e-mail (with a button that writes to it), mailing
// address and phone, each where the service gives it.
class FamilySearchDisplayAgentView : public QWidget, public FamilySearchJobDelegate
{
    Q_OBJECT
public:
    FamilySearchDisplayAgentView(
        QWidget *superview, const QString &agentID, FamilySearchCoordinator *coordinator);
    ~FamilySearchDisplayAgentView() override;

    // The "mailto:" address of a plain e-mail address (one "@", nothing that could add headers or
    // recipients); empty for anything else.
    static QUrl mailAddressURL(const QString &emailAddress);

    QWidget *containerView() const { return m_containerView; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    QLabel *nameTextField() const { return m_nameTextField; }
    QLabel *idTextField() const { return m_idTextField; }
    QLabel *emailTextField() const { return m_emailTextField; }
    QLabel *accountTextField() const { return m_accountTextField; }
    QLabel *mailingAddressTextField() const { return m_mailingAddressTextField; }
    QLabel *phoneNumberTextField() const { return m_phoneNumberTextField; }
    QLabel *failureTextField() const { return m_failureTextField; }
    QPushButton *sendEmailButton() const { return m_sendEmailButton; }
    void sendEmail();

    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    void releaseJob();

    QPointer<FamilySearchCoordinator> m_coordinator;
    QPointer<FamilySearchAgentReadJob> m_agentReadJob;
    QString m_agentID;
    std::optional<AgentFamilySearchEntry> m_agentEntry;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QWidget> m_containerView;
    QPointer<QLabel> m_nameTextField;
    QPointer<QLabel> m_idTextField;
    QPointer<QLabel> m_emailTextField;
    QPointer<QLabel> m_mailingAddressTextField;
    QPointer<QLabel> m_phoneNumberTextField;
    QPointer<QLabel> m_accountTextField;
    QPointer<QLabel> m_failureTextField;
    QPointer<QPushButton> m_sendEmailButton;
};

class FamilySearchDisplayAgentViewWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    FamilySearchDisplayAgentViewWidget(const QString &agentID, FamilySearchCoordinator *coordinator);
    FamilySearchDisplayAgentView *agentView() const { return m_agentView; }

private:
    QPointer<FamilySearchDisplayAgentView> m_agentView;
};
