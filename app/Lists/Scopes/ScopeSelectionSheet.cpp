/*
 * Shows a table of an entity's scopes in a sheet and hands the chosen one to a delegate. The
 * content view builds the model, table and buttons and then fetches the scopes; each time the
 * sheet appears, the delegate's initial scope is selected. A double click and the select button
 * both end in selectScopeAtRow, which tells the delegate and closes the sheet. The select button
 * is enabled only while a row is selected.
 */
#include "app/Lists/Scopes/ScopeSelectionSheet.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Lists/Scopes/ScopesEditSheet.h"
#include "app/Lists/Scopes/ScopesListModel.h"

#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString scopesText(const char *key)
{
    return L("CoreScopes", key);
}
} // namespace

ScopeSelectionSheet::ScopeSelectionSheet(const QString &entityName, ManagedObjectContext *context)
    : BaseManagementSheet(context)
    , m_entityName(entityName)
{
    // Called from this constructor's body, when m_entityName is set and virtual calls already
    // reach this class's overrides.
    init();
}

QString ScopeSelectionSheet::titleForHeader() const
{
    return scopesText("_Scopes_SelectScope_HeaderTitle");
}

QWidget *ScopeSelectionSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->resize(800, 400);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 12);
    m_scopes = new ScopesListModel(context(), m_entityName, this);
    m_scopesTableView = new AquaSelectionInfoTableView(view);
    m_scopesTableView->setObjectName(QStringLiteral("scopesTableView"));
    m_scopesTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    setUpList(m_scopesTableView, m_scopes, true);
    m_scopes->setUpTable(m_scopesTableView);
    layout->addWidget(m_scopesTableView);
    connect(m_scopesTableView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { selectScopeAtRow(index.row()); });
    // Connected after the list is set up, because a view that gets a new model also gets a new
    // selection model, and a connection made earlier would stay with the old one.
    connect(m_scopesTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ScopeSelectionSheet::updateButtons);
    // A model reset clears the selection without a selectionChanged signal, so the button state
    // needs this second trigger.
    connect(m_scopes, &QAbstractItemModel::modelReset, this, &ScopeSelectionSheet::updateButtons);

    auto *bar = new QWidget;
    bar->resize(800, 44);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    auto *editButton = new QPushButton(scopesText("_Scopes_ScopeSelectionMenu_EditScopes"), bar);
    editButton->setObjectName(QStringLiteral("editScopesButton"));
    buttons->addWidget(editButton);
    buttons->addStretch();
    auto *cancelButton = new QPushButton(L("CoreCommon", "_Common_CancelButton"), bar);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(cancelButton);
    m_selectScopeButton = new QPushButton(scopesText("_Scopes_SelectScope_SelectButton"), bar);
    m_selectScopeButton->setObjectName(QStringLiteral("selectScopeButton"));
    buttons->addWidget(m_selectScopeButton);
    connect(editButton, &QPushButton::clicked, this, &ScopeSelectionSheet::editScopes);
    connect(cancelButton, &QPushButton::clicked, this, &ScopeSelectionSheet::cancel);
    connect(m_selectScopeButton, &QPushButton::clicked, this, &ScopeSelectionSheet::selectScope);
    setBottomBarContentView(bar);

    // Fetched last, so that the table, the buttons and their connections are in place for any
    // reset this causes.
    m_scopes->fetch();
    return view;
}

void ScopeSelectionSheet::sheetWillAppear()
{
    BaseManagementSheet::sheetWillAppear();
    // A scope of another entity (or none) selects no row.
    Scope *initial = m_delegate ? m_delegate->initialScopeToSelectForScopeSelectionSheet(this) : nullptr;
    if (m_scopesTableView && m_scopes) {
        // A sheet shown again starts from the delegate's answer, not from the row left selected
        // last time. A negative row means the scope is not in this list.
        m_scopesTableView->clearSelection();
        if (initial && m_scopes->rowOfObject(initial) >= 0)
            selectObject(m_scopesTableView, m_scopes, initial);
    }
    updateButtons();
}

void ScopeSelectionSheet::updateButtons()
{
    // The table's signals are connected before the select button is made, so a call may come while
    // there is no button yet.
    if (m_selectScopeButton && m_scopesTableView)
        m_selectScopeButton->setEnabled(!m_scopesTableView->selectionModel()->selectedRows().isEmpty());
}

void ScopeSelectionSheet::selectScope()
{
    if (!m_scopesTableView)
        return;
    // The table allows a single selection, so the first row is the chosen one.
    const QModelIndexList rows = m_scopesTableView->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        selectScopeAtRow(rows.first().row());
}

void ScopeSelectionSheet::selectScopeAtRow(int row)
{
    Scope *scope = m_scopes ? m_scopes->scopeAtRow(row) : nullptr;
    // Once the sheet is closed, a further double click or button press must not report a second
    // choice to the delegate.
    if (!scope || !isOpen())
        return;
    // The delegate hears of the choice while the sheet is still open, so it can still query the
    // sheet it is given.
    if (m_delegate)
        m_delegate->scopeSelectionSheetDidSelectScope(this, scope);
    close(this);
}

void ScopeSelectionSheet::cancel()
{
    close(this);
}

void ScopeSelectionSheet::editScopes()
{
    if (!context())
        return;
    auto *editor = new ScopesEditSheet(m_entityName, context());
    // The editor gets the same entity and context as this list and opens over this sheet's own
    // window, which stays open beneath it.
    editor->openAsSheetModalForWindow(sheet());
    editor->release();
}
