/*
 * Runs two stacked sheets: a list of one entity's scopes, and an editor for a single scope on top
 * of it. Adding inserts the scope into the context first, so the editor works on an existing
 * object whether it adds or edits. The editor ends through close(), and sheetWillClose drops the
 * edits unless done() has set m_saved; the list sheet then reads wasSaved() to keep or delete a
 * scope just added. While an editor or a question is open, the scope is remembered by its unique
 * ID and looked up again afterwards.
 */
#include "app/Lists/Scopes/ScopesEditSheet.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/Lists/Scopes/ScopesListModel.h"

#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

KW_REGISTER_CLASS(ScopesEditSheet, BaseSheet, QString, ManagedObjectContext *)

namespace {
QString scopesText(const char *key)
{
    return L("CoreScopes", key);
}

QString commonText(const char *key)
{
    return L("CoreCommon", key);
}
} // namespace

// m_scope is set before init(), since manuallyCreateContentView builds the edit view from it.
ScopeEditSheet::ScopeEditSheet(Scope *scope, QObject *parent)
    : BaseSheet(parent)
    , m_scope(scope)
{
    init();
}

QString ScopeEditSheet::titleForHeader() const
{
    return scopesText("_Scopes_EditScope_HeaderTitle");
}

QWidget *ScopeEditSheet::manuallyCreateContentView()
{
    m_scopeEditView = new ScopeEditView(m_scope);
    m_scopeEditView->resize(800, 400);
    // As delegate, the sheet hears of changed settings through settingsChangedInScopeEditView,
    // which keeps the Done button up to date during editing.
    m_scopeEditView->setDelegate(this);

    auto *bar = new QWidget;
    bar->resize(800, 44);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    m_addFilterPopUpButton = new QPushButton(scopesText("_Scopes_EditScope_AddFilter"), bar);
    m_addFilterPopUpButton->setObjectName(QStringLiteral("addFilterButton"));
    auto *menu = new QMenu(m_addFilterPopUpButton);
    menu->setObjectName(QStringLiteral("addFilterMenu"));
    m_addFilterPopUpButton->setMenu(menu);
    buttons->addWidget(m_addFilterPopUpButton);
    buttons->addStretch();
    auto *cancelButton = new QPushButton(commonText("_Common_CancelButton"), bar);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(cancelButton);
    m_doneButton = new QPushButton(commonText("_Common_Done"), bar);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    m_doneButton->setDefault(true);
    buttons->addWidget(m_doneButton);
    connect(cancelButton, &QPushButton::clicked, this, &ScopeEditSheet::cancel);
    connect(m_doneButton, &QPushButton::clicked, this, &ScopeEditSheet::done);
    setBottomBarContentView(bar);
    return m_scopeEditView;
}

void ScopeEditSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    updateDoneButton();
    // The menu is filled while it is still empty, so a second appearance doesn't add the filter
    // entries twice.
    if (m_addFilterPopUpButton && m_scopeEditView && m_addFilterPopUpButton->menu()->isEmpty())
        m_scopeEditView->addMenuItemsForAddFilter(m_addFilterPopUpButton->menu());
}

void ScopeEditSheet::settingsChangedInScopeEditView(ScopeEditView *)
{
    updateDoneButton();
}

// Enables Done just when checkSettings() accepts the current settings. It runs before the sheet
// appears and after each change the edit view reports.
void ScopeEditSheet::updateDoneButton()
{
    if (m_doneButton && m_scopeEditView)
        m_doneButton->setEnabled(m_scopeEditView->checkSettings());
}

// Checks the settings again, so a direct call with settings that checkSettings() refuses saves
// nothing and leaves the sheet open.
void ScopeEditSheet::done()
{
    if (!m_scopeEditView || !m_scopeEditView->checkSettings())
        return;
    m_scopeEditView->saveChanges();
    // Has to be set before close(), because sheetWillClose would otherwise call discardChanges()
    // after the save.
    m_saved = true;
    close(this);
}

void ScopeEditSheet::cancel()
{
    close(this);
}

void ScopeEditSheet::sheetWillClose()
{
    // However the sheet ends without Done (Cancel, Escape), its edits are forgotten.
    if (!m_saved && m_scopeEditView)
        m_scopeEditView->discardChanges();
    BaseSheet::sheetWillClose();
}

ScopesEditSheet::ScopesEditSheet(const QString &entityName, ManagedObjectContext *context)
    : BaseScopesListSheet(entityName, context)
{
    init();
}

QString ScopesEditSheet::titleForHeader() const
{
    return scopesText("_Scopes_EditScopes_HeaderTitle");
}

QWidget *ScopesEditSheet::manuallyCreateContentView()
{
    // Comes first because the shortcuts and connections below need m_scopesTableView and m_scopes.
    QWidget *view = createScopesListView();
    // Return edits like the Edit button; the delete keys delete like the Delete button.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(keys, m_scopesTableView, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, &ScopesEditSheet::editScope);
    // As with the keys above, WidgetShortcut limits these to the table itself having the focus;
    // they don't fire while another widget of the sheet has it.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)})
        connect(new QShortcut(keys, m_scopesTableView, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, &ScopesEditSheet::deleteScope);

    auto *addButton = new QPushButton(scopesText("_Scopes_EditScopes_AddButton"));
    addButton->setObjectName(QStringLiteral("addScopeButton"));
    m_editScopeButton = new QPushButton(scopesText("_Scopes_EditScopes_EditButton"));
    m_editScopeButton->setObjectName(QStringLiteral("editScopeButton"));
    m_deleteScopeButton = new QPushButton(commonText("_Common_DeleteButton"));
    m_deleteScopeButton->setObjectName(QStringLiteral("deleteScopeButton"));
    createBottomBar(800, {addButton, m_editScopeButton, m_deleteScopeButton});
    connect(addButton, &QPushButton::clicked, this, &ScopesEditSheet::addScope);
    connect(m_editScopeButton, &QPushButton::clicked, this, &ScopesEditSheet::editScope);
    connect(m_deleteScopeButton, &QPushButton::clicked, this, &ScopesEditSheet::deleteScope);
    connect(m_scopesTableView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { editScopeAtRow(index.row()); });
    // The connection belongs to the selection model the table has now. Setting another model on
    // the table would give it a new one, and the buttons would no longer follow the selection.
    connect(m_scopesTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ScopesEditSheet::updateButtons);
    // A model reset clears the selection without a selectionChanged signal, so the buttons need
    // this second trigger.
    connect(m_scopes, &QAbstractItemModel::modelReset, this, &ScopesEditSheet::updateButtons);

    updateButtons();
    return view;
}

void ScopesEditSheet::sheetDidAppear()
{
    BaseScopesListSheet::sheetDidAppear();
    // The button that ends the sheet has the focus first.
    if (auto *done = sheet() ? sheet()->findChild<QPushButton *>(QStringLiteral("closeButton")) : nullptr)
        done->setFocus();
}

// Editing and deleting need a selected scope and a writable context. The methods behind the
// buttons test this themselves too, because the shortcuts and direct calls don't pass through the
// disabled buttons.
void ScopesEditSheet::updateButtons()
{
    const bool selected = selectedScope() != nullptr;
    const bool writable = context() && !context()->isReadOnly();
    if (m_editScopeButton)
        m_editScopeButton->setEnabled(selected && writable);
    if (m_deleteScopeButton)
        m_deleteScopeButton->setEnabled(selected && writable);
}

// Looks the scope up anew on each call; the answer is null when no ID is remembered or the ID
// doesn't lead to a Scope.
Scope *ScopesEditSheet::addedScope() const
{
    if (m_addedScopeUniqueID.isEmpty() || !context())
        return nullptr;
    return dynamic_cast<Scope *>(
        context()->objectForUniqueID(m_addedScopeUniqueID, Scope::entityNameOfClass()));
}

// An editor already open stops the method before the insert. If only openEditor refused, the new
// scope would stay in the context without ever being edited.
void ScopesEditSheet::addScope()
{
    ManagedObjectContext *ctx = context();
    if (!ctx || ctx->isReadOnly() || openScopeEditSheet())
        return;
    auto *scope = ctx->insertNew<Scope>();
    if (!scope)
        return;
    // The entity has to be set before the fetch, as the model's filter compares it with the
    // sheet's entity. Fetching at once, not after the delayed refresh, gives the new scope a row
    // that can be selected.
    scope->setScopeEntity(m_entityName);
    ctx->processPendingChanges();
    m_scopes->fetch();
    selectObject(m_scopesTableView, m_scopes, scope);
    openEditor(scope, true);
}

void ScopesEditSheet::editScope()
{
    if (Scope *scope = selectedScope())
        openEditor(scope, false);
}

void ScopesEditSheet::editScopeAtRow(int row)
{
    if (auto *scope = static_cast<Scope *>(m_scopes ? m_scopes->objectAtRow(row) : nullptr))
        openEditor(scope, false);
}

// Opens the editor, one at a time, and settles what becomes of the scope when it ends. A scope
// just added is deleted unless it was saved; an existing one needs nothing more here, because the
// editor has already saved or discarded its edits.
void ScopesEditSheet::openEditor(Scope *scope, bool justAdded)
{
    if (!scope || openScopeEditSheet() || !context() || context()->isReadOnly())
        return;
    auto *editor = new ScopeEditSheet(scope);
    m_editSheet = editor;
    // The callback runs when the editor ends, and by then any of these objects may be gone. The
    // guarded pointers turn null in that case, and the ID finds the scope without relying on an
    // old pointer.
    QPointer<ManagedObjectContext> guardedContext(context());
    const QString id = scope->uniqueID();
    QPointer<ScopesEditSheet> self(this);
    QPointer<ScopeEditSheet> guardedEditor(editor);
    editor->openAsSheetModalForWindow(sheet(), [self, guardedEditor, guardedContext, id, justAdded](int) {
        if (!self || !guardedContext)
            return;
        auto *edited =
            dynamic_cast<Scope *>(guardedContext->objectForUniqueID(id, Scope::entityNameOfClass()));
        // An editor that no longer exists counts as not saved, so a scope just added is then
        // deleted.
        const bool saved = guardedEditor && guardedEditor->wasSaved();
        // Cancel after Add leaves nothing behind.
        if (justAdded && !saved) {
            if (edited && edited->isAlive())
                guardedContext->deleteObject(edited);
            return;
        }
        if (justAdded && edited && edited->isAlive()) {
            // An unnamed scope keeps the name its editor showed.
            if (edited->scopeName().isEmpty())
                edited->setScopeName(edited->scopeNameToDisplay());
            self->m_addedScopeUniqueID = id;
        }
    });
    editor->release();
}

// The deletion itself happens in the callback handed to the question. m_openQuestion keeps a
// second question from opening while one is there.
void ScopesEditSheet::deleteScope()
{
    Scope *scope = selectedScope();
    ManagedObjectContext *ctx = context();
    if (!scope || !ctx || ctx->isReadOnly() || m_openQuestion)
        return;
    const QString id = scope->uniqueID();
    QPointer<ManagedObjectContext> guardedContext(ctx);
    QPointer<ScopesEditSheet> self(this);
    m_openQuestion = askBeforeDeleting(sheet(),
        scopesText("_Scopes_EditScopes_DeleteScopeAlertMessage").arg(scope->scopeNameToDisplay()),
        QString::fromLatin1(ApplicationKeys::SuppressDeleteScopesAlertKey), [guardedContext, id, self] {
            if (!guardedContext)
                return;
            // The scope may have been deleted in the meantime, hence the new lookup. Only the
            // context is needed for deleting; the sheet may already be gone.
            if (auto *doomed =
                    dynamic_cast<Scope *>(guardedContext->objectForUniqueID(id, Scope::entityNameOfClass()));
                doomed && doomed->isAlive()) {
                guardedContext->deleteObject(doomed);
                // Without this, the opener would be handed the ID of a scope that was just
                // deleted.
                if (self && self->m_addedScopeUniqueID == id)
                    self->m_addedScopeUniqueID.clear();
            }
        });
}
