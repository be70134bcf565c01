#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/TableViewDataSource.h"
#include "app/FunctionPanes/Edit/Search/SearchPaneSearchOptionsView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include <QButtonGroup>
#include <QLabel>
#include <QVariantAnimation>

#include <QList>
#include <QPointer>
#include <QTimer>

// The database search: a mode (everything, persons, families, sources, media), a few rows of criteria
// and the matching objects, found again 0.1 s after the last change; Edit or a double click opens a
// hit's editor. Mode and criteria travel with the window's history.
class SearchPane : public BaseFunctionPaneController, public TableViewDataSource
{
    Q_OBJECT
public:
    explicit SearchPane(const FunctionPaneDescription &description);
    ~SearchPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);

    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void didEndOrderInPaneAnimation() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void teardown() override;
    int pathPaneBackgroundMode() const override { return 10; }

    int searchMode() const;
    void setSearchMode(int mode);
    void searchModeChanged();
    void valuesDidChange();
    void delayedValuesDidChange();
    void edit();
    bool isSearchPending() const { return m_timerForDelayedSearch.isActive(); }

    // The criteria remembered in the description (the rows read and write them).
    QVariant rememberedValue(const QString &key) const;
    void setRememberedValue(const QString &key, const QVariant &value);
    // A label of the database by its identifier, as a key-value object; none when it is gone.
    QVariant labelForIdentifier(const QString &identifier) const;
    // The labels pop-up's items: no label, a separator, then the labels by title.
    void fillLabelsPopUp(class QComboBox *popUp) const;

    SearchPaneSearchOptionsView *topView() const { return m_topView; }
    AquaSelectionInfoTableView *listTableView() const { return m_listTableView; }
    QButtonGroup *searchModeMatrix() const { return m_searchModeMatrix; }
    ButtonBarButton *editButton() const { return m_editButton; }
    QLabel *foundEntriesCountTextField() const { return m_foundEntriesCountTextField; }
    const QList<ManagedObject *> &results() const { return m_results; }
    QStringList columnIdentifiers() const;

    // The result list.
    int numberOfRowsInTableView() const override;
    QVariant tableViewObjectValue(const QString &column, int row) const override;

private:
    struct ResultColumn
    {
        QString identifier;
        QString title;
        int width = 0;
        QString valueKey;
        QString sortKey;
    };
    QString sortPreferencesKey() const;
    void buildRows(int mode);
    void removeCustomColumns();
    void rebuildModel();
    void buildKeyViewChain();
    void resizeTopViewToHeight(int height);
    void sortResults();
    void selectionDidChange();
    QList<ManagedObject *> selectedObjects() const;

    QPointer<SearchPaneSearchOptionsView> m_topView;
    QPointer<AquaSelectionInfoTableView> m_listTableView;
    QPointer<QButtonGroup> m_searchModeMatrix;
    QPointer<ButtonBarButton> m_editButton;
    QPointer<QLabel> m_foundEntriesCountTextField;
    QPointer<QVariantAnimation> m_topBarAnimation;
    QTimer m_timerForDelayedSearch;
    TableViewDataSourceModel *m_model = nullptr;
    QList<ResultColumn> m_columns;
    QList<ManagedObject *> m_results;
    QString m_sortKey;
    bool m_sortAscending = true;
    bool m_rowsBuilt = false;
};
