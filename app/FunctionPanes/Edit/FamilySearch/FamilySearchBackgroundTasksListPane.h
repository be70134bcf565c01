#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchPane.h"

#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasksListController.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QScrollArea>

class FamilySearchBackgroundTasksListPaneBaseRowView;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The rows of the list as a column of persistent views in a scroll area: rows are inserted, removed
// and moved as views, never rebuilt; a change that is not the first build or typing slides in.
class FamilySearchBackgroundTasksTableView : public QScrollArea
{
    Q_OBJECT
public:
    explicit FamilySearchBackgroundTasksTableView(QWidget *parent = nullptr);

    void reloadData(const QList<FamilySearchBackgroundTasksListPaneBaseRowView *> &views);
    void insertRow(int index, FamilySearchBackgroundTasksListPaneBaseRowView *view, bool animated);
    void removeRow(int index, bool animated);
    void moveRow(int from, int to);
    int numberOfRows() const;
    FamilySearchBackgroundTasksListPaneBaseRowView *viewAtRow(int row) const;
    // How many row changes were animated so far.
    int animatedChanges() const { return m_animatedChanges; }

private:
    QWidget *m_container = nullptr;
    QVBoxLayout *m_layout = nullptr;
    int m_animatedChanges = 0;
};

// The list of what the background tasks found: a section per task with its persons, filtered by a
// search field and ordered by a pop-up; each row a view of its own with its kind's buttons. Rows
// cannot be selected; a double click on a person opens the person's editor. The pane leaves the
// path at the logout, and when it is opened without a login.
class FamilySearchBackgroundTasksListPane : public BaseFamilySearchPane,
                                            public FamilySearchBackgroundTasksListControllerDelegate
{
    Q_OBJECT
public:
    explicit FamilySearchBackgroundTasksListPane(const FunctionPaneDescription &description);
    ~FamilySearchBackgroundTasksListPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);

    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    void teardown() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    QVariant classDefaultValueForKey(const QString &key) const override;
    void preferenceValueForKeyHasBeenChanged(const QString &) override { }

    void familySearchBackgroundTasksListControllerDidUpdate(
        FamilySearchBackgroundTasksListController *) override;
    void updateTableViewAndDisableAnimation(bool disableAnimation);
    void buildRowViewsAndDisableAnimation(bool disableAnimation);
    FamilySearchBackgroundTasksListPaneBaseRowView *createRowViewForRow(
        const FamilySearchBackgroundTasksListRow &row);
    void rowViewDoubleClicked(FamilySearchBackgroundTasksListPaneBaseRowView *view);
    void sortingChanged();
    // Opens the person's editor after this pane.
    void showPersonEditor(Person *person);

    FamilySearchBackgroundTasksListController *listController() const { return m_listController; }
    FamilySearchBackgroundTasksTableView *tableView() const { return m_tableView; }
    QLineEdit *searchField() const { return m_searchField; }
    QComboBox *sortingPopupButton() const { return m_sortingPopupButton; }
    const QList<FamilySearchBackgroundTasksListRow> &currentRows() const { return m_currentRows; }
    const QList<FamilySearchBackgroundTasksListPaneBaseRowView *> &currentRowViews() const
    {
        return m_currentRowViews;
    }
    // Whether the last build slid its changes in.
    bool lastBuildWasAnimated() const { return m_lastBuildWasAnimated; }

    // The diff of the views, for any rows and a view maker: keeps the views of rows still listed,
    // drops the others, makes the missing ones and reports each step to the table.
    struct TableChanges
    {
        QList<int> removed;
        QList<int> inserted;
        QList<FamilySearchBackgroundTasksListPaneBaseRowView *> insertedViews; // in the order of inserted
        QList<std::pair<int, int>> moved;
    };
    using RowViewMaker = std::function<FamilySearchBackgroundTasksListPaneBaseRowView *(
        const FamilySearchBackgroundTasksListRow &)>;
    static TableChanges diffRowViews(const QList<FamilySearchBackgroundTasksListRow> &rows,
        QList<FamilySearchBackgroundTasksListPaneBaseRowView *> &views,
        QHash<QString, FamilySearchBackgroundTasksListPaneBaseRowView *> &viewsByIdentifier,
        const RowViewMaker &make, QList<FamilySearchBackgroundTasksListPaneBaseRowView *> *dropped);

private:
    void checkIfLoggedIn();
    void removeFromPath();

    FamilySearchBackgroundTasksListController *m_listController = nullptr;
    QList<FamilySearchBackgroundTasksListRow> m_currentRows;
    QList<FamilySearchBackgroundTasksListPaneBaseRowView *> m_currentRowViews;
    QHash<QString, FamilySearchBackgroundTasksListPaneBaseRowView *> m_identifierToRowViewMap;
    bool m_isFirstRebuild = true;
    bool m_lastBuildWasAnimated = false;
    bool m_removed = false;
    QPointer<FamilySearchBackgroundTasksTableView> m_tableView;
    QPointer<QLineEdit> m_searchField;
    QPointer<QComboBox> m_sortingPopupButton;
    QPointer<QLabel> m_sortingLabel;
};
