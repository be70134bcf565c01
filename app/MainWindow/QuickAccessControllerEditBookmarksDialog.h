#pragma once

#include "app/MainWindow/BaseSheet.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include <vector>

class ManagedObject;
class ManagedObjectContext;
class PreferenceSavingArrayController;
class QLineEdit;
class QListWidget;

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

    QListWidget *availableTableView() const { return m_availableTableView; }
    QListWidget *bookmarkedTableView() const { return m_bookmarkedTableView; }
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
    // Fetches into the controller and shows its objects in the list, the selection kept.
    void reloadList(PreferenceSavingArrayController *controller, QListWidget *list);
    // Selects in the list what the controller has selected and scrolls to the first of it.
    void showSelection(PreferenceSavingArrayController *controller, QListWidget *list);
    void setBookmarkedOfSelection(QListWidget *list, bool bookmarked);
    QList<ManagedObject *> objectsOfList(QListWidget *list, bool selectedOnly) const;
    // The primary keys of the objects a list shows, by row.
    std::vector<qint64> &keysOf(QListWidget *list);
    const std::vector<qint64> &keysOf(QListWidget *list) const;

    QPointer<ManagedObjectContext> m_context;
    QString m_entityName;
    QPointer<QListWidget> m_availableTableView;
    QPointer<QListWidget> m_bookmarkedTableView;
    QPointer<QLineEdit> m_searchField;
    std::vector<qint64> m_availableKeys;
    std::vector<qint64> m_bookmarkedKeys;
    PreferenceSavingArrayController *m_availableController = nullptr;
    PreferenceSavingArrayController *m_bookmarkedController = nullptr;
    // While a list is refilled its selection signals are not the user's.
    bool m_reloadingList = false;
};
