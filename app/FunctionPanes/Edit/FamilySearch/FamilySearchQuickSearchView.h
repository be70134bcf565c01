#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/TableViewDataSource.h"

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QPointer>
#include <QWidget>

class AquaSelectionInfoTableView;
class FamilySearchCoordinator;
class FamilySearchSearchPersonsJob;
class ManagedObjectContext;
class Person;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;

// A short search of the FamilySearch tree for a local person not found there: first and last name,
// birth and death date, filled in from the person and searched at once. A double click on a result
// compares the person with it. Without a name nothing is searched (dates alone find too much); a
// failed search says why, apart from finding nothing.
class FamilySearchQuickSearchView : public QWidget, public FamilySearchJobDelegate, public TableViewDataSource
{
    Q_OBJECT
public:
    FamilySearchQuickSearchView(QWidget *superview, QWidget *windowForSheets,
        FamilySearchCoordinator *coordinator, Person *localPersonToPin);
    ~FamilySearchQuickSearchView() override;

    QLineEdit *firstNameTextField() const { return m_firstNameTextField; }
    QLineEdit *lastNameTextField() const { return m_lastNameTextField; }
    QLineEdit *birthDateTextField() const { return m_birthDateTextField; }
    QLineEdit *deathDateTextField() const { return m_deathDateTextField; }
    QPushButton *searchButton() const { return m_searchButton; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    AquaSelectionInfoTableView *tableView() const { return m_tableView; }
    const QList<FamilySearchMatchResult> &searchResults() const { return m_results; }
    FamilySearchSearchPersonsJob *currentSearchJob() const;
    QString emptyListText() const;

    void searchButtonChanged();
    void openCompareSheet(int row);

    int numberOfRowsInTableView() const override { return int(m_results.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;

private:
    void searchJobDidComplete(FamilySearchJob *job);
    void searchJobDidFail(FamilySearchJob *job, const Message &error);
    void setResults(const QList<FamilySearchMatchResult> &results);
    void cancelJob();
    Person *localPerson() const;

    QPointer<FamilySearchCoordinator> m_coordinator;
    Person *m_localPerson;
    QPointer<ManagedObjectContext> m_context;
    QPointer<QWidget> m_windowForSheets;
    QLineEdit *m_firstNameTextField;
    QLineEdit *m_lastNameTextField;
    QLineEdit *m_birthDateTextField;
    QLineEdit *m_deathDateTextField;
    QPushButton *m_searchButton;
    QProgressBar *m_progressIndicator;
    AquaSelectionInfoTableView *m_tableView;
    TableViewDataSourceModel *m_model;
    QList<FamilySearchMatchResult> m_results;
    QPointer<FamilySearchSearchPersonsJob> m_currentSearchJob;
};

class FamilySearchQuickSearchViewWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    FamilySearchQuickSearchViewWidget(
        FamilySearchCoordinator *coordinator, Person *localPerson, QWidget *windowForSheets);
    ~FamilySearchQuickSearchViewWidget() override;

    FamilySearchQuickSearchView *searchView() const { return m_searchView; }

private:
    QPointer<FamilySearchQuickSearchView> m_searchView;
};
