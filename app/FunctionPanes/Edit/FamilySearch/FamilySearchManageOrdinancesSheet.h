#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageEntryOrdinancesSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchOrdinances.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

class FamilySearchManageOrdinancesSheet;
class Person;

// A person of the user's reservation list: name, birth, the date reserved, one mark per ordinance
// type (lit when reserved) and, for a single sealing, the spouse or parents it names.
class FamilySearchManageOrdinancesSheetReservedOrdinanceTableViewCell : public QWidget
{
    Q_OBJECT
public:
    FamilySearchManageOrdinancesSheetReservedOrdinanceTableViewCell(FamilySearchManageOrdinancesSheet *sheet,
        const FamilySearchManageOrdinancesControllerReservedResult &result, QWidget *parent = nullptr);
    const FamilySearchManageOrdinancesControllerReservedResult &result() const { return m_result; }
    QLabel *nameTextField() const { return m_nameTextField; }
    QLabel *birthDateTextField() const { return m_birthDateTextField; }
    QLabel *reservedDateTextField() const { return m_reservedDateTextField; }
    QLabel *iconViewForType(int type) const { return m_iconViews.value(type); }
    FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView *furtherPersonsView() const
    {
        return m_furtherPersonsView;
    }
    void editOrdinancesForPersonFromReservationList();

private:
    QPointer<FamilySearchManageOrdinancesSheet> m_manageOrdinancesSheet;
    FamilySearchManageOrdinancesControllerReservedResult m_result;
    QLabel *m_nameTextField;
    QLabel *m_birthDateTextField;
    QLabel *m_reservedDateTextField;
    QList<QLabel *> m_iconViews;
    FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView *m_furtherPersonsView;
};

// A person of the database with ordinances ready to reserve: name, birth and how many are ready.
class FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell : public QWidget
{
    Q_OBJECT
public:
    FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell(
        FamilySearchManageOrdinancesSheet *sheet, Person *person, int readyCount, QWidget *parent = nullptr);
    Person *person() const { return m_person; }
    QLabel *nameTextField() const { return m_nameTextField; }
    QLabel *birthDateTextField() const { return m_birthDateTextField; }
    QLabel *readyOrdinancesCountTextField() const { return m_readyOrdinancesCountTextField; }
    QPushButton *editButton() const { return m_editButton; }
    void editOrdinancesForPersonFromReadyList();
    // The count's text: none for 0, the singular text for 1, the plural format otherwise.
    static QString readyCountText(int count);

private:
    QPointer<FamilySearchManageOrdinancesSheet> m_manageOrdinancesSheet;
    Person *m_person;
    QLabel *m_nameTextField;
    QLabel *m_birthDateTextField;
    QLabel *m_readyOrdinancesCountTextField;
    QPushButton *m_editButton;
};

// The user's temple ordinances: the reservations on the service (filtered by the segments above
// the list) and the persons of this database the background search found ready, with its progress.
// Each row opens the person's ordinances sheet over this one.
class FamilySearchManageOrdinancesSheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    explicit FamilySearchManageOrdinancesSheet(FamilySearchCoordinator *coordinator);
    ~FamilySearchManageOrdinancesSheet() override;

    using BaseFamilySearchSheet::openAsSheetModalForWindow;
    Q_INVOKABLE void openAsSheetModalForWindow(QWidget *window);

    FamilySearchManageOrdinancesController *manageOrdinancesController() const { return m_controller; }
    QWidget *outerContentView() const { return m_outerContentView; }
    QTabWidget *tabView() const { return m_tabView; }
    QTabBar *reservedOrdinancesFilterSegmentedControl() const { return m_filter; }
    AquaSelectionInfoTableView *reservedOrdinancesTableView() const { return m_reservedTable; }
    AquaSelectionInfoTableView *personsWithReadyOrdinancesTableView() const { return m_readyTable; }
    QLabel *ordinancesBackgroundTaskIsRunningMessage() const { return m_taskMessage; }
    QLabel *ordinancesBackgroundTaskProgressNumbersMessage() const { return m_taskNumbers; }
    FamilySearchManageOrdinancesSheetReservedOrdinanceTableViewCell *reservedCell(int row) const;
    FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell *readyCell(int row) const;

    void openEntryOrdinancesSheet(const QString &familySearchID, QWidget *from);
    // A background task reported: only the ordinance task of this coordinator refreshes the list.
    void backgroundTaskDidUpdate(QObject *task);

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(950, 400); }
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void sheetWillClose() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void controllerStateDidChange(int state);
    void reloadReservedTable();
    void reloadReadyTable();
    void stopController();

    QPointer<FamilySearchCoordinator> m_coordinator;
    QPointer<FamilySearchManageOrdinancesController> m_controller;
    QPointer<QProgressBar> m_progressIndictor;
    QPointer<QWidget> m_outerContentView;
    QPointer<QTabWidget> m_tabView;
    QPointer<QTabBar> m_filter;
    QPointer<AquaSelectionInfoTableView> m_reservedTable;
    QPointer<AquaSelectionInfoTableView> m_readyTable;
    QStandardItemModel *m_reservedModel = nullptr;
    QStandardItemModel *m_readyModel = nullptr;
    QPointer<QProgressBar> m_taskIndicator;
    QPointer<QLabel> m_taskMessage;
    QPointer<QLabel> m_taskNumbers;
};
