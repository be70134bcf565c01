#pragma once

#include "app/Controls/AquaSelectionInfoOutlineView.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/TouchBar.h"
#include <QLineEdit>
#include <QMenu>

#include "KinweaveCore/Support/Message.h"

#include <QPointer>
#include <QTimer>

#include <functional>

class ChangeLogOutlineModel;
class DatabaseChangesController;
class ManagedObject;
class QComboBox;
struct ObjectsChange;

namespace ChangeLogPaneKeys {
inline constexpr char IncludedEntryTypes[] = "includedEntryTypes";
inline constexpr char IncludedEntryStates[] = "includedEntryStates";
inline constexpr char Sorting[] = "sorting";
inline constexpr char ExpandedItemURIs[] = "expandedItemURIs";
inline constexpr char LastUsedScrollRect[] = "lastUsedScrollRect";
inline constexpr char SuppressPurgeAlert[] = "SuppressPurgeChangeLogAlert";
inline constexpr char SuppressDeleteAlert[] = "SuppressDeleteChangeLogEntryAlert";
} // namespace ChangeLogPaneKeys

// Every recorded change of the database as an outline of records and their changes: filtered by
// words of the record's name, by kind of record and by whether it still exists, newest or oldest
// first; the record opens in its editor, entries are deleted and old ones purged (both after a
// question). A read-only database shows neither purge nor delete.
class ChangeLogPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    explicit ChangeLogPane(const FunctionPaneDescription &description);
    ~ChangeLogPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);

    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void paneWillBeRemoved() override;
    void teardown() override;
    int pathPaneBackgroundMode() const override { return 10; }
    QVariant classDefaultValueForKey(const QString &key) const override;
    void preferenceValueForKeyHasBeenChanged(const QString &key) override;
    QObject *touchBar() const override;

    // Actions.
    void reveal();
    void deleteLogEntry();
    void purgeAll();
    void purgeAllDeleted();
    // Purges what is older than now minus the interval.
    void purgeOlderThanSeconds(qint64 seconds);
    void openOptionsWidget(QWidget *sender);

    void rebuildFilterPredicate();
    DatabaseChangesController *databaseChangesController() const;
    AquaSelectionInfoOutlineView *outlineView() const { return m_outlineView; }
    ChangeLogOutlineModel *model() const { return m_model; }
    QLineEdit *searchField() const { return m_searchField; }
    ButtonBarButton *revealButton() const { return m_revealButton; }
    ButtonBarButton *deleteButton() const { return m_deleteButton; }
    ButtonBarPopUpButton *purgePopupButton() const { return m_purgePopupButton; }
    QMenu *purgeMenu() const { return m_purgeMenu; }
    QWidget *optionsView() const { return m_optionsView; }
    QList<ManagedObject *> selectedRecords() const;

private:
    void managedObjectContextDidChange(const ObjectsChange &change);
    void delayedRefreshObjects();
    void expandItemsAndRestoreScrollPosition();
    void selectionDidChange();
    void itemExpansionChanged(const QModelIndex &index, bool expanded);
    void updateTouchBar();
    void tellFailure(const Message &error);
    QWidget *window() const;
    QWidget *buildOptionsView();
    void runPurge(const std::function<bool(Message *)> &purge);

    QPointer<AquaSelectionInfoOutlineView> m_outlineView;
    ChangeLogOutlineModel *m_model = nullptr;
    QPointer<ButtonBarButton> m_revealButton;
    QPointer<ButtonBarButton> m_deleteButton;
    QPointer<ButtonBarButton> m_optionsButton;
    QPointer<ButtonBarPopUpButton> m_purgePopupButton;
    QPointer<QMenu> m_purgeMenu;
    QPointer<QLineEdit> m_searchField;
    QPointer<QWidget> m_optionsView;
    QPointer<ExternalViewWidget> m_optionsWidget;
    mutable QPointer<TouchBar> m_touchBar;
    QTimer m_refreshTimer;
    QTimer m_restoreTimer;
    // The restore waits for the first fetch; a refresh arriving first does it afterwards.
    bool m_restorePending = false;
    bool m_restoring = false;
    QMetaObject::Connection m_contextConnection;
};
