#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/EditSheets/SharedContent/BaseManagementSheet.h"
#include "app/Lists/Scopes/ScopeEditView.h"
#include "app/Lists/Scopes/ScopesListModel.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

class Scope;

// The editor of one scope (its name and filters) on top of the scopes sheet. Done saves the edits,
// Cancel forgets them.
class ScopeEditSheet : public BaseSheet, public ScopeEditViewDelegateProtocol
{
    Q_OBJECT
public:
    explicit ScopeEditSheet(Scope *scope, QObject *parent = nullptr);

    ScopeEditView *scopeEditView() const { return m_scopeEditView; }
    QPushButton *doneButton() const { return m_doneButton; }
    // True once the sheet was ended by Done.
    bool wasSaved() const { return m_saved; }

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(800, 400); }
    void sheetWillAppear() override;
    void sheetWillClose() override;
    void settingsChangedInScopeEditView(ScopeEditView *view) override;

    void done();
    void cancel();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void updateDoneButton();

    Scope *m_scope = nullptr;
    QPointer<ScopeEditView> m_scopeEditView;
    QPointer<QPushButton> m_doneButton;
    QPointer<QPushButton> m_addFilterPopUpButton;
    bool m_saved = false;
};

// The scopes of one entity: add, edit and delete them. When it closes, "addedScope" holds the
// "uniqueID" of the scope added last here (empty when none), for the opener to choose.
class ScopesEditSheet : public BaseManagementSheet
{
    Q_OBJECT
    Q_PROPERTY(QString addedScope READ addedScopeUniqueID)
public:
    ScopesEditSheet(const QString &entityName, ManagedObjectContext *context);

    QString entityName() const { return m_entityName; }
    Scope *addedScope() const;
    QString addedScopeUniqueID() const { return m_addedScopeUniqueID; }
    AquaSelectionInfoTableView *scopesTableView() const { return m_scopesTableView; }
    ScopesListModel *scopesModel() const { return m_scopes; }
    // The editor while one is open.
    ScopeEditSheet *openScopeEditSheet() const
    {
        return m_editSheet && m_editSheet->isOpen() ? m_editSheet : nullptr;
    }
    QMessageBox *openQuestion() const { return m_openQuestion; }

    QString titleForHeader() const override;
    QSize minSheetSize() const override { return QSize(800, 400); }

    void addScope();
    void editScope();
    void deleteScope();
    void editScopeAtRow(int row);

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void updateButtons();
    Scope *selectedScope() const;
    void openEditor(Scope *scope, bool justAdded);

    QString m_entityName;
    QString m_addedScopeUniqueID;
    QPointer<AquaSelectionInfoTableView> m_scopesTableView;
    QPointer<ScopesListModel> m_scopes;
    QPointer<QPushButton> m_editScopeButton;
    QPointer<QPushButton> m_deleteScopeButton;
    QPointer<ScopeEditSheet> m_editSheet;
    QPointer<QMessageBox> m_openQuestion;
};
