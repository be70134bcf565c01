#pragma once

#include "app/Controls/AquaSelectionContextualMenuDelegate.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/ProgressWindow.h"

#include <QAbstractTableModel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

// The rows of the backup list: one dictionary per backup with its "icon", "name", "date" (as
// shown), "dateForSorting", "version" and "url", newest first.
class BackupManagerSheet_RowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, DateColumn, VersionColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<QVariantMap> m_rows;
};

// The backups of every family tree, newest first, whatever their tree: a backup can be restored
// (into a new family tree beside the others, never over one that exists) or deleted, each after a
// question. A restore ends the sheet; a deletion leaves it open on the rest.
class BackupManagerSheet : public BaseSheet, public AquaSelectionContextualMenuDelegate
{
    Q_OBJECT
public:
    explicit BackupManagerSheet(QObject *parent = nullptr);
    ~BackupManagerSheet() override;

    BackupManagerSheet_RowsModel *arrayController() const { return m_arrayController; }
    AquaSelectionContextualTableView *tableView() const { return m_tableView; }
    QPushButton *restoreButton() const { return m_restoreButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    // The question the last restore or delete asked, while it is open.
    QMessageBox *openQuestion() const { return m_question; }
    // Where the last restore put the backup (empty when none was restored).
    QString restoredDatabasePath() const { return m_restoredPath; }

    // Rebuilds every row from the stored backups.
    void update();
    void restore();
    void remove();

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(480, 320); }
    void nibDidLoad() override;

    QMenu *menuForSelectedObjects(const QVariantList &objects) override;
    std::optional<QVariantList> selectedObjectsForContextualMenu() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    // The "url" of the last selected row, or empty.
    QString selectedBackup() const;
    void updateButtons();
    void ask(
        const char *message, const char *informative, const QString &confirm, std::function<void()> action);
    ProgressWindow::Pointer openProgress(
        const char *headline, const char *informative, const QString &backup) const;

    QPointer<BackupManagerSheet_RowsModel> m_arrayController;
    QPointer<AquaSelectionContextualTableView> m_tableView;
    QPointer<QPushButton> m_restoreButton;
    QPointer<QPushButton> m_deleteButton;
    QPointer<QMessageBox> m_question;
    QPointer<QMenu> m_menu;
    QString m_restoredPath;
};
