#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/TableViewDataSource.h"

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QPointer>
#include <QWidget>

class AquaSelectionTableView;
class FamilySearchCoordinator;
class FamilySearchPersonMatchJob;
class ManagedObjectContext;
class Person;
class QLabel;
class QPushButton;

// The persons of the FamilySearch tree that may be duplicates of the one a local person is linked
// to, with their scores: shown as given at once, then as the service answers them anew (leaving out
// those rejected before). A rejection is kept on the local person and told to the service; Reject
// All asks first.
class FamilySearchPossiblePersonMatchesView : public QWidget,
                                              public FamilySearchJobDelegate,
                                              public TableViewDataSource
{
    Q_OBJECT
public:
    FamilySearchPossiblePersonMatchesView(const QRect &frame, FamilySearchCoordinator *coordinator,
        Person *localPersonForPossibleMatches, const QList<FamilySearchMatchResult> &possibleMatchResults,
        QWidget *windowForSheet, QWidget *parent = nullptr);
    ~FamilySearchPossiblePersonMatchesView() override;

    const QList<FamilySearchMatchResult> &possibleMatchResults() const { return m_possibleMatchResults; }
    void setPossibleMatchResults(const QList<FamilySearchMatchResult> &results);
    AquaSelectionTableView *tableView() const { return m_tableView; }
    QPushButton *rejectAllResultsButton() const { return m_rejectAllResultsButton; }
    QPushButton *rejectResultButton() const { return m_rejectResultButton; }
    QPushButton *compareButton() const { return m_compareButton; }
    QLabel *messageLabel() const { return m_messageLabel; }
    FamilySearchPersonMatchJob *matchJob() const;
    // The question Reject All asks while it is open.
    QWidget *openQuestion() const { return m_question; }

    void update();
    void rejectAllResults();
    void rejectResult();
    void comparePerson();

    int numberOfRowsInTableView() const override { return int(m_possibleMatchResults.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;

private:
    void matchJobDidComplete(FamilySearchJob *job);
    void matchJobDidFail(FamilySearchJob *job, const Message &error);
    void reject(const QStringList &ids);
    void updateButtons();
    int selectedRow() const;
    Person *localPerson() const;

    QPointer<FamilySearchCoordinator> m_coordinator;
    Person *m_localPerson;
    QPointer<ManagedObjectContext> m_context;
    QPointer<QWidget> m_windowForSheet;
    QList<FamilySearchMatchResult> m_possibleMatchResults;
    AquaSelectionTableView *m_tableView;
    TableViewDataSourceModel *m_model;
    QLabel *m_messageLabel;
    QPushButton *m_rejectAllResultsButton;
    QPushButton *m_rejectResultButton;
    QPushButton *m_compareButton;
    QPointer<FamilySearchPersonMatchJob> m_matchJob;
    QPointer<QWidget> m_question;
};

class FamilySearchPossiblePersonMatchesViewWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    FamilySearchPossiblePersonMatchesViewWidget(FamilySearchCoordinator *coordinator,
        Person *localPersonForPossibleMatches, const QList<FamilySearchMatchResult> &possibleMatchResults,
        QWidget *windowForSheet);
    ~FamilySearchPossiblePersonMatchesViewWidget() override;

    FamilySearchPossiblePersonMatchesView *possibleMatchesView() const { return m_view; }

private:
    QPointer<FamilySearchPossiblePersonMatchesView> m_view;
};
