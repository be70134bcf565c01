#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchOrdinances.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

class FamilySearchCoordinator;
class FamilySearchManageEntryOrdinancesSheet;

// The relatives an ordinance names: the spouse of a sealing to a spouse (type 1), the father and
// mother of a sealing to parents (type 2), each with its gender sign; nothing for type 0 or when an
// entry is missing.
class FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView : public QWidget
{
    Q_OBJECT
public:
    explicit FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView(QWidget *parent = nullptr);
    enum Type { Nothing = 0, OneSpouse = 1, TwoParents = 2 };
    void setType(int type);
    int type() const { return m_type; }
    void setPersonFamilySearchEntries(const QList<PersonFamilySearchEntry> &entries);
    const QList<PersonFamilySearchEntry> &personFamilySearchEntries() const { return m_entries; }
    // The names drawn, top to bottom (what the user reads).
    QStringList drawnNames() const;
    QSize sizeHint() const override { return QSize(220, 40); }

    // What an ordinance shows: its type decides, the entries are looked up in that order and the list
    // ends at the first identifier without one.
    static std::pair<int, QList<PersonFamilySearchEntry>> furtherPersonsForOrdinance(
        const FamilySearchOrdinance &ordinance,
        const std::function<const PersonFamilySearchEntry *(const QString &)> &entryForID);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_type = Nothing;
    QList<PersonFamilySearchEntry> m_entries;
};

// One ordinance in the entry sheet's list.
class FamilySearchManageEntryOrdinancesSheetTableViewCell : public QWidget
{
    Q_OBJECT
public:
    FamilySearchManageEntryOrdinancesSheetTableViewCell(FamilySearchManageEntryOrdinancesSheet *sheet,
        const FamilySearchOrdinance &ordinance, QWidget *parent);
    const FamilySearchOrdinance &ordinance() const { return m_ordinance; }
    // Shows the controller's tick and whether the ordinance can be ticked at all.
    void updateCheckBox();
    QCheckBox *checkBox() const { return m_checkBox; }
    QLabel *ordinanceNameTextField() const { return m_ordinanceNameTextField; }
    QLabel *ordinanceStateTextField() const { return m_ordinanceStateTextField; }
    QLabel *ordinanceTempleAndDateTextField() const { return m_ordinanceTempleAndDateTextField; }
    FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView *furtherPersonsView() const
    {
        return m_furtherPersonsView;
    }

private:
    QPointer<FamilySearchManageEntryOrdinancesSheet> m_ordinancesSheet;
    FamilySearchOrdinance m_ordinance;
    QCheckBox *m_checkBox;
    QLabel *m_ordinanceNameTextField;
    QLabel *m_ordinanceStateTextField;
    QLabel *m_ordinanceTempleAndDateTextField;
    FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView *m_furtherPersonsView;
};

// The temple ordinances of one person of the service's tree: tick ordinances and reserve them (after
// accepting the policy), share them with the temple, unreserve all of the person's reservations
// (after a question) or print the family ordinance card, which opens in the desktop's PDF viewer.
// Every button waits while the list is read or a request runs.
class FamilySearchManageEntryOrdinancesSheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    FamilySearchManageEntryOrdinancesSheet(FamilySearchCoordinator *coordinator, const QString &personID,
        bool allowsOpeningOfFamilySearchCompareSheet);
    ~FamilySearchManageEntryOrdinancesSheet() override;

    using BaseFamilySearchSheet::openAsSheetModalForWindow;
    Q_INVOKABLE void openAsSheetModalForWindow(QWidget *window);

    FamilySearchManageEntryOrdinancesController *manageEntryOrdinancesController() const
    {
        return m_controller;
    }
    bool allowsOpeningOfFamilySearchCompareSheet() const { return m_allowsCompare; }
    QLabel *personNameTextField() const { return m_personNameTextField; }
    QPushButton *showPersonContextButton() const { return m_showPersonContextButton; }
    QPushButton *showFamilySearchCompareSheetButton() const { return m_showFamilySearchCompareSheetButton; }
    QWidget *outerContentView() const { return m_outerContentView; }
    QTableWidget *ordinancesTableView() const { return m_ordinancesTableView; }
    QPushButton *reserveButton() const { return m_reserveButton; }
    QPushButton *shareWithTempleButton() const { return m_shareWithTempleButton; }
    QPushButton *deleteAllReservationsButton() const { return m_deleteAllReservationsButton; }
    QPushButton *printButton() const { return m_printButton; }
    QLabel *messageLabel() const { return m_messageLabel; }
    FamilySearchManageEntryOrdinancesSheetTableViewCell *cellForRow(int row) const;

    void ordinanceHasBeenChecked(const FamilySearchOrdinance &ordinance);
    void ordinanceHasBeenUnchecked(const FamilySearchOrdinance &ordinance);
    void reserveOrdinance();
    void reserveOrdinanceToChurch();
    void deleteAllReservations();
    void printOrdinance();
    void selectAll();
    void showPersonContext(QWidget *sender);
    void showFamilySearchCompareSheet();

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(820, 300); }
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void sheetWillClose() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void controllerStateDidChange(int state);
    void updateButtonsForChangedCheckboxes();
    void reloadTable();
    void delayedConsumePDF();
    void stopController();

    QPointer<FamilySearchCoordinator> m_coordinator;
    QString m_personID;
    bool m_allowsCompare;
    QPointer<FamilySearchManageEntryOrdinancesController> m_controller;
    QTimer m_consumePDF;

    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_personNameTextField;
    QPointer<QPushButton> m_showPersonContextButton;
    QPointer<QPushButton> m_showFamilySearchCompareSheetButton;
    QPointer<QWidget> m_outerContentView;
    QPointer<QTableWidget> m_ordinancesTableView;
    QPointer<QPushButton> m_reserveButton;
    QPointer<QPushButton> m_shareWithTempleButton;
    QPointer<QPushButton> m_deleteAllReservationsButton;
    QPointer<QPushButton> m_printButton;
    QPointer<QLabel> m_messageLabel;
};
