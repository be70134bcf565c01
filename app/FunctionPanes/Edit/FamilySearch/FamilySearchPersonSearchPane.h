#pragma once

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/TableViewDataSource.h"
#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchPane.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QList>
#include <QMetaType>
#include <QPointer>

class FamilySearchPersonSearchPane_ResultsList;
class FamilySearchSearchPersonsJob;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;

Q_DECLARE_METATYPE(QList<FamilySearchMatchResult>)

namespace FamilySearchPaneKeys {
// The pane description's local attribute that keeps the last results across visits.
inline constexpr char LastSearchResultsKey[] = "lastSearchResults";
} // namespace FamilySearchPaneKeys

// Searches the FamilySearch tree for persons: the search form, always 280 points high, above the
// list of results. It leaves the path when the document logs out.
class FamilySearchPersonSearchPane : public BaseFamilySearchPane
{
    Q_OBJECT
public:
    static constexpr qint64 formHeight = 280;

    explicit FamilySearchPersonSearchPane(const FunctionPaneDescription &description);
    ~FamilySearchPersonSearchPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool displayLoadingScreenPriorToOpen() { return false; }

    bool manuallyCreateContentView() override;
    void teardown() override;
    QStringList subViewControllerClassNames() const override;
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds, FunctionPaneContainerView *container) override;
    // The form keeps its height.
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *, qint64, const QRectF &) override
    {
    }
    void preferenceValueForKeyHasBeenChanged(const QString &) override { }
    void pathPaneContainerControllerDidFinishAddingPane() override;
    int pathPaneBackgroundMode() const override { return 1000; }

private:
    void didLogOut();
    bool m_removed = false;
};

// The search form: ten fields, Search, More Results and Reset. A new search cancels the one
// running; the results go to the list below, a kept answer first.
class FamilySearchPersonSearchPane_SearchParameters : public BaseFunctionPaneContainerSubViewController,
                                                      public FamilySearchJobDelegate
{
    Q_OBJECT
public:
    explicit FamilySearchPersonSearchPane_SearchParameters(FunctionPaneContainerView *container);
    ~FamilySearchPersonSearchPane_SearchParameters() override;

    bool manuallyCreateContentView() override;
    void teardown() override;
    void subViewWillBeRemoved() override;
    int backgroundMode() const override { return 11; }
    QString subViewDisplayName() const override;
    static bool canClose() { return false; }
    QString nameForSavingPreferences() const override;

    void searchNow();
    void queryMoreResults();
    void resetSearchProperties();
    FamilySearchPersonSearchPane_ResultsList *resultsList() const;

    // The fields in the order the search takes them.
    QList<QLineEdit *> fields() const;
    QLineEdit *field(const char *name) const;
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *moreResultsButton() const { return m_moreResultsButton; }
    QPushButton *resetButton() const { return m_resetButton; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    FamilySearchSearchPersonsJob *searchJob() const;

    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;
    void familySearchJobDidFoundCacheResponse(FamilySearchJob *job) override;

private:
    void cancelJob();
    void setSearching(bool searching);
    FamilySearchCoordinator *coordinator() const;

    QList<QLineEdit *> m_fields;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QPushButton> m_searchButton;
    QPointer<QPushButton> m_moreResultsButton;
    QPointer<QPushButton> m_resetButton;
    QPointer<FamilySearchSearchPersonsJob> m_searchJob;
};

// The results, best first: a double click opens the compare sheet of the result, the details
// button of a row its details popover.
class FamilySearchPersonSearchPane_ResultsList : public BaseFunctionPaneContainerSubViewController,
                                                 public TableViewDataSource
{
    Q_OBJECT
public:
    explicit FamilySearchPersonSearchPane_ResultsList(FunctionPaneContainerView *container);
    ~FamilySearchPersonSearchPane_ResultsList() override;

    bool manuallyCreateContentView() override;
    QString subViewDisplayName() const override;

    // Shows the results sorted by score and keeps them in the pane description.
    void setSearchResults(const QList<FamilySearchMatchResult> &results);
    const QList<FamilySearchMatchResult> &arrangedResults() const { return m_results; }
    AquaSelectionContextualTableView *tableView() const { return m_tableView; }

    // A double click on a cell: the compare sheet, unless the column is a button's.
    void tableViewDoubleClicked(const QModelIndex &index);
    void openCompareView(int row);
    void openDetailsView(int row);

    int numberOfRowsInTableView() const override { return int(m_results.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;

private:
    FamilySearchCoordinator *coordinator() const;

    QPointer<AquaSelectionContextualTableView> m_tableView;
    TableViewDataSourceModel *m_model = nullptr;
    QList<FamilySearchMatchResult> m_results;
};
