#pragma once

#include "app/FunctionPanes/Publish/ExportGEDCOM/ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson.h"
#include "app/Lists/Scopes/ScopeSelectionSheet.h"
#include "app/MainWindow/BaseSheet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class AquaSelectionInfoTableView;
class CoreDataPackageController;
class ExportGEDCOMPane;
class ManagedObjectContext;
class Person;
class QAbstractTableModel;

namespace ExportGEDCOMPersonSelection {
class AvailablePersonsModel;
class SelectedPersonsModel;
} // namespace ExportGEDCOMPersonSelection

// Chooses the persons of a GEDCOM export: every person on the left (searchable), the chosen ones on
// the right, each with how far its relatives go along. A person stands on one side only: adding
// moves it to the right, removing moves it back. Done hands the choice to the pane.
class ExportGEDCOMPane_PersonSelectionSheet : public BaseSheet, public ScopeSelectionSheetDelegateProtocol
{
    Q_OBJECT
public:
    using SelectedPerson = ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson;

    ExportGEDCOMPane_PersonSelectionSheet(
        CoreDataPackageController *packageController, ManagedObjectContext *context, ExportGEDCOMPane *pane);
    ~ExportGEDCOMPane_PersonSelectionSheet() override;

    // A restored selection: its persons leave the available list, so none is added twice.
    void setSelectedPersons(const SelectedPerson::List &selection);
    SelectedPerson::List selectedPersons() const;
    // The persons of the available list as shown (filtered by the search, sorted by name).
    QList<Person *> shownAvailablePersons() const;

    // Actions.
    void addToSelectedPersons();
    void removeFromSelectedPersons();
    void removeAllSelectedPersons();
    void searchStringChanged();
    void selectPersonsFromScope();
    void done();
    void availablePersonsTableViewDoubleClicked();
    void selectedPersonsTableViewDoubleClicked();
    // The export mode of the selected entries (the mode pop-up).
    void setExportModeOfSelectedEntries(int mode);

    void scopeSelectionSheetDidSelectScope(ScopeSelectionSheet *sheet, Scope *scope) override;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(800, 400); }

    AquaSelectionInfoTableView *availablePersonsTableView() const { return m_availableTable; }
    AquaSelectionInfoTableView *selectedPersonsTableView() const { return m_selectedTable; }
    QLineEdit *availablePersonsSearchField() const { return m_searchField; }
    QComboBox *exportModePopUp() const { return m_modePopUp; }
    QPushButton *doneButton() const { return m_doneButton; }
    ScopeSelectionSheet *scopeSheet() const { return m_scopeSheet; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void rearrange();
    void updateModePopUp();
    QList<int> selectedRows(AquaSelectionInfoTableView *table) const;

    CoreDataPackageController *m_packageController;
    ManagedObjectContext *m_context;
    QPointer<ExportGEDCOMPane> m_pane;
    QList<Person *> m_allPersons;
    ExportGEDCOMPersonSelection::AvailablePersonsModel *m_availableModel = nullptr;
    ExportGEDCOMPersonSelection::SelectedPersonsModel *m_selectedModel = nullptr;
    QPointer<AquaSelectionInfoTableView> m_availableTable;
    QPointer<AquaSelectionInfoTableView> m_selectedTable;
    QPointer<QLineEdit> m_searchField;
    QPointer<QComboBox> m_modePopUp;
    QPointer<QPushButton> m_doneButton;
    QPointer<ScopeSelectionSheet> m_scopeSheet;
};
