#pragma once

#include "app/MainWindow/BaseSheet.h"

#include <QLineEdit>
#include <QListView>
#include <QPointer>

class ManagedObject;
class ManagedObjectContext;
class ObjectDescriptionIndex;
class ObjectDescriptionListModel;
class PreferenceSavingArrayController;
class QLineEdit;

// The sheet that moves the objects of one kind between an available list and a bookmarked list. It
// writes "isBookmarked" into the context, so undo and saving stay with the document.
class QuickAccessControllerEditBookmarksDialog : public BaseSheet
{
    Q_OBJECT
public:
    // entityName: "Person", "Family", "Source" or "BaseMedia".
    QuickAccessControllerEditBookmarksDialog(
        ManagedObjectContext *context, const QString &entityName, QObject *parent = nullptr);

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(500, 400); }

    void add();
    void remove();
    void searchStringChanged();

    QListView *availableTableView() const { return m_availableTableView; }
    QListView *bookmarkedTableView() const { return m_bookmarkedTableView; }
    QLineEdit *availablePersonsSearchField() const { return m_searchField; }
    PreferenceSavingArrayController *availableController() const { return m_availableController; }
    PreferenceSavingArrayController *bookmarkedController() const { return m_bookmarkedController; }
    // The objects each list shows, in their order.
    QList<ManagedObject *> availableObjects() const;
    QList<ManagedObject *> bookmarkedObjects() const;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void reload();
    // Arranges in the controller what its predicate would fetch and shows it in the list, the
    // selection kept.
    void reloadList(PreferenceSavingArrayController *controller, QListView *list);
    // Selects in the list what the controller has selected and scrolls to the first of it.
    void showSelection(PreferenceSavingArrayController *controller, QListView *list);
    void setBookmarkedOfSelection(QListView *list, bool bookmarked);
    QList<ManagedObject *> objectsOfList(QListView *list, bool selectedOnly) const;
    ObjectDescriptionListModel *modelOf(QListView *list) const;

    QPointer<ManagedObjectContext> m_context;
    QString m_entityName;
    QPointer<QListView> m_availableTableView;
    QPointer<QListView> m_bookmarkedTableView;
    QPointer<QLineEdit> m_searchField;
    PreferenceSavingArrayController *m_availableController = nullptr;
    PreferenceSavingArrayController *m_bookmarkedController = nullptr;
    ObjectDescriptionListModel *m_availableRows = nullptr;
    ObjectDescriptionListModel *m_bookmarkedRows = nullptr;
    ObjectDescriptionIndex *m_index = nullptr;
    // While a list is refilled its selection signals are not the user's.
    bool m_reloadingList = false;
};
