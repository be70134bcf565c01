#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/EditSheets/SharedContent/BaseManagementSheet.h"
#include "app/Lists/Scopes/ScopesListModel.h"

#include <QPointer>
#include <QPushButton>

class Scope;
class ScopeSelectionSheet;

class ScopeSelectionSheetDelegateProtocol
{
public:
    virtual ~ScopeSelectionSheetDelegateProtocol() = default;
    // The user chose this scope; the sheet closes right after.
    virtual void scopeSelectionSheetDidSelectScope(ScopeSelectionSheet *sheet, Scope *scope) = 0;
    // The scope whose row is selected when the sheet is shown (none: no row).
    virtual Scope *initialScopeToSelectForScopeSelectionSheet(ScopeSelectionSheet *sheet)
    {
        Q_UNUSED(sheet);
        return nullptr;
    }
};

// Lets the user pick one scope of an entity (to choose the objects of an export or a book item);
// the delegate receives the choice. Cancel closes without telling it anything; Edit Scopes opens
// the scopes editor on top, and the list follows what is changed there.
class ScopeSelectionSheet : public BaseManagementSheet
{
    Q_OBJECT
public:
    ScopeSelectionSheet(const QString &entityName, ManagedObjectContext *context);

    // Not owned; it must outlive the open sheet.
    void setDelegate(ScopeSelectionSheetDelegateProtocol *delegate) { m_delegate = delegate; }
    ScopeSelectionSheetDelegateProtocol *delegate() const { return m_delegate; }
    QString entityName() const { return m_entityName; }
    AquaSelectionInfoTableView *scopesTableView() const { return m_scopesTableView; }
    ScopesListModel *scopesModel() const { return m_scopes; }
    QPushButton *selectScopeButton() const { return m_selectScopeButton; }

    QString titleForHeader() const override;
    QSize minSheetSize() const override { return QSize(800, 400); }
    void sheetWillAppear() override;

    void selectScope();
    void cancel();
    void editScopes();
    // Chooses the scope of the row; a row outside the list does nothing.
    void selectScopeAtRow(int row);

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void updateButtons();

    QString m_entityName;
    ScopeSelectionSheetDelegateProtocol *m_delegate = nullptr;
    QPointer<AquaSelectionInfoTableView> m_scopesTableView;
    QPointer<ScopesListModel> m_scopes;
    QPointer<QPushButton> m_selectScopeButton;
};
