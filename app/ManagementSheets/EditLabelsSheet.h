#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/ManagementSheets/BaseManagementSheet.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include <QPushButton>

// The labels of a database: added, removed and renamed in the list.
class EditLabelsSheet : public BaseManagementSheet
{
    Q_OBJECT
public:
    explicit EditLabelsSheet(ManagedObjectContext *context, QObject *parent = nullptr);

    QString titleForHeader() const override;
    QSize minSheetSize() const override { return QSize(360, 320); }

    void add();
    void remove();
    // Every way of closing commits the typing first and tells that the labels may have changed.
    void sheetWillClose() override;
    // Gives the selected labels a colour ("#RRGGBB").
    void setColorOfSelection(const QString &color);

    AquaSelectionInfoTableView *labelsTableView() const { return m_labelsTableView; }
    ManagementSheetObjectsModel *labelsArrayController() const { return m_labelsArrayController; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<AquaSelectionInfoTableView> m_labelsTableView;
    QPointer<ManagementSheetObjectsModel> m_labelsArrayController;
    QPointer<QPushButton> m_removeButton;
    QPointer<QPushButton> m_colorButton;
};
