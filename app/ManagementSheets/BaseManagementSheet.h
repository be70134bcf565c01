#pragma once

#include "app/MainWindow/BaseSheet.h"

#include <QPointer>

class AquaSelectionTableView;
class ManagedObject;
class ManagedObjectContext;
class ManagementSheetObjectsModel;
class QAbstractItemModel;
class QAbstractItemView;
class QPushButton;

namespace SharedContentKeys {
// Posted with no object by the sheets that change the labels and the source repositories.
inline constexpr char LabelsChangedNotificationName[] = "LabelsChanged";
inline constexpr char SourceRepositoriesChangedNotificationName[] = "SourceRepositoriesChanged";
} // namespace SharedContentKeys

// The base of the sheets that manage a small shared list of a database. The sheet's undo and redo
// are the database's, so Ctrl+Z in the sheet takes back what was done there as anywhere else.
class BaseManagementSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit BaseManagementSheet(ManagedObjectContext *context, QObject *parent = nullptr);

    ManagedObjectContext *context() const { return m_context; }
    bool isResizable() const override { return true; }
    void sheetWillAppear() override;

    // Commits what is being typed (in a list or a field) before the sheet goes on.
    void endEditing();
    // Commits what is being typed in a cell of a list.
    void endCellEditing();

protected:
    static void postNotification(const char *name);
    void commitCellEditingBeforeReset(QAbstractItemModel *model);
    // The sheets' lists: one row per object, selected whole, with the objects' icons.
    static void setUpList(
        AquaSelectionTableView *table, ManagementSheetObjectsModel *model, bool showHeader = false);
    // Selects the object's row alone and scrolls to it; an invalid index when it is not listed.
    static QModelIndex selectObject(
        QAbstractItemView *table, ManagementSheetObjectsModel *model, const ManagedObject *object);
    // The bar below the content: the given buttons on the left, Close on the right.
    void createBottomBar(int width, const QList<QPushButton *> &leftButtons);

private:
    QPointer<ManagedObjectContext> m_context;
    bool m_undoInstalled = false;
};
