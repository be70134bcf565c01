/*
 * Declares the sheet for editing source repositories, with accessors that hand out its table,
 * model and name field; they give null until the content view has been built.
 */
#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/ManagementSheets/BaseManagementSheet.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include <QLineEdit>
#include <QPushButton>

class SourceRepository;

// The source repositories of a database: added, removed and renamed.
class EditSourceRepositoriesSheet : public BaseManagementSheet
{
    Q_OBJECT
public:
    explicit EditSourceRepositoriesSheet(ManagedObjectContext *context, QObject *parent = nullptr);

    QString titleForHeader() const override;
    QSize minSheetSize() const override { return QSize(420, 360); }

    void add();
    void remove();
    // Commits the name being typed, then posts the change notification, then lets the base class
    // close.
    void sheetWillClose() override;

    AquaSelectionInfoTableView *sourceRepositoriesTableView() const { return m_sourceRepositoriesTableView; }
    ManagementSheetObjectsModel *sourceRepositoriesArrayController() const
    {
        return m_sourceRepositoriesArrayController;
    }
    QLineEdit *nameTextField() const { return m_nameTextField; }
    // The last selected repository, or none.
    SourceRepository *selectedSourceRepository() const;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void selectionChanged();
    // Writes the field's text to the repository selected at that moment, if it differs.
    void nameEdited();

    // The sheet is the model's parent; the table and the name field are children of the content
    // view. A QPointer turns null when its object is destroyed.
    QPointer<ManagementSheetObjectsModel> m_sourceRepositoriesArrayController;
    QPointer<AquaSelectionInfoTableView> m_sourceRepositoriesTableView;
    QPointer<QLineEdit> m_nameTextField;
    QPointer<QPushButton> m_removeButton;
};
