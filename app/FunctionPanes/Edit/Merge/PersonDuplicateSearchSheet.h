#pragma once

#include "app/Controls/TableViewDataSource.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/ProgressWindow.h"

#include "KinweaveCore/Merge/PersonDuplicateSearch.h"

#include <QPointer>

#include <memory>

class AquaSelectionContextualTableView;
class BaseFloatingWidget;
class Person;
class PersonMergeSheet;
class QPushButton;

// Runs a search for persons entered twice, lists each person with its possible duplicates (by
// name; the duplicates best first) and merges the pair the user picks, or the person with any
// other person. A merge updates the lists without searching again and selects the result that
// moved into the merged one's place.
class PersonDuplicateSearchSheet : public BaseSheet, public PersonDuplicateSearchDelegateProtocol
{
    Q_OBJECT
public:
    explicit PersonDuplicateSearchSheet(
        std::shared_ptr<PersonDuplicateSearch> search, QObject *parent = nullptr);
    ~PersonDuplicateSearchSheet() override;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(640, 420); }
    void nibDidLoad() override;
    // Searches first, then opens.
    void openAsSheetModalForWindow(QWidget *window, std::function<void(int)> completionHandler = {}) override;

    void personDuplicateSearchCheckedNumberOfPersons(
        PersonDuplicateSearch *search, int checked, int total) override;

    PersonDuplicateSearch *personDuplicateSearch() const { return m_search.get(); }
    // The results as listed, by name.
    const PersonDuplicateSearchResults &personDuplicateSearchResults() const { return m_results; }
    int selectedResultRow() const;
    int selectedCandidateRow() const;
    void selectResultRow(int row);
    void selectCandidateRow(int row);

    void mergePersons();
    void mergeWithOtherPerson();
    void showResultContext();
    void showSubResultContext();
    void mergeWithOtherPersonWidgetDidCommit(BaseFloatingWidget *widget);
    void mergeSheetChangedResults(PersonMergeSheet *sheet);
    void showContextForPerson(Person *person, QWidget *view);

    AquaSelectionContextualTableView *resultsTableView() const { return m_resultsTable; }
    AquaSelectionContextualTableView *subResultsTableView() const { return m_candidatesTable; }
    // Present only while a long search runs.
    ProgressWindow *progressWindow() const { return m_progress.get(); }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    // The two lists' answers.
    class ResultsSource;
    class CandidatesSource;

    void setResults(const PersonDuplicateSearchResults &results);
    void resultSelectionChanged();
    void updateButtons();
    void openMergeSheet(Person *person1, Person *person2);
    const PersonDuplicateSearchResult *selectedResult() const;

    std::shared_ptr<PersonDuplicateSearch> m_search;
    PersonDuplicateSearchResults m_results;
    std::unique_ptr<ResultsSource> m_resultsSource;
    std::unique_ptr<CandidatesSource> m_candidatesSource;
    TableViewDataSourceModel *m_resultsModel = nullptr;
    TableViewDataSourceModel *m_candidatesModel = nullptr;
    ProgressWindow::Pointer m_progress;
    // The widgets live in the sheet window, which can go before this object.
    QPointer<AquaSelectionContextualTableView> m_resultsTable;
    QPointer<AquaSelectionContextualTableView> m_candidatesTable;
    QPointer<QPushButton> m_mergeButton;
    QPointer<QPushButton> m_otherPersonButton;
    QPointer<QPushButton> m_resultContextButton;
    QPointer<QPushButton> m_candidateContextButton;
};
