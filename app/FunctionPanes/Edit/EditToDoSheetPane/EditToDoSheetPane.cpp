/*
 * Adapts the shared one-object edit sheet to to-do records. Most overrides are short answers to
 * the base class: which entity and keys to use, and how to count, create, delete and describe a
 * record. The pane keeps no context of its own; each data method fetches it again and returns zero
 * or null, or does nothing, when there is none. Adding and deleting go through base class helpers,
 * while the wizard is opened here, through a class name looked up in the registry. The static
 * functions work from a description or a document alone, without a pane.
 */
#include "app/FunctionPanes/Edit/EditToDoSheetPane/EditToDoSheetPane.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(EditToDoSheetPane)

namespace {
// One source for the parameter key, so that the static display name and objectParameterKey() read
// the same entry of a description.
QString toDoKey()
{
    return QString::fromLatin1(MainWindowKeys::ToDoObjectAttributeKey);
}

QString text(const char *key)
{
    return L(EditToDoKeys::TextTable, key);
}

// Asks the registry by class name, so this file needs no header of the wizard sheet. The button's
// enabled state and openWizard() share this test and so cannot disagree about it.
bool canOpenWizard()
{
    return ClassRegistry::canCreate<BaseSheet, ManagedObjectContext *>(
        QString::fromLatin1(EditToDoKeys::ToDoWizardSheetClassName));
}
} // namespace

QString EditToDoSheetPaneNoToDoPlaceholderView::placeholderText() const
{
    return text("_EditToDoSheet_NoToDoPresentMessage");
}

EditToDoSheetPane::EditToDoSheetPane(const FunctionPaneDescription &description)
    : BaseObjectEditSheetPane(description)
{
}

// Null both when nothing is on screen and when the current object is not a to-do.
ToDo *EditToDoSheetPane::currentToDo() const
{
    return dynamic_cast<ToDo *>(currentObject());
}

QString EditToDoSheetPane::displayNameWithDescription(const FunctionPaneDescription &description)
{
    QString name = text("_EditToDoSheetPane");
    // The title is added only when the description leads to a to-do that has one: for "Call
    // archive" the result is the localized pane name, a space and "Call archive"; otherwise the
    // pane name stands alone.
    if (auto *toDo = dynamic_cast<ToDo *>(validObjectOfDescription(description, toDoKey()));
        toDo && !toDo->title().isEmpty())
        name += QLatin1Char(' ') + toDo->title();
    return name;
}

QImage EditToDoSheetPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditToDoMaskIcon"));
}

QString EditToDoSheetPane::handoffFunctionPaneIdentifier()
{
    return QString::fromLatin1(EditToDoKeys::HandoffIdentifier);
}

bool EditToDoSheetPane::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    ManagedObjectContext *context = inDocument ? inDocument->managedObjectContext() : nullptr;
    // The ID is looked up among to-dos only, so the ID of another kind of record is not accepted
    // here. If the user info lacks the key, the lookup gets an empty string.
    return context
        && context->objectForUniqueID(
            userInfo.value(QString::fromLatin1(EditToDoKeys::HandoffToDoIDKey)).toString(),
            QStringLiteral("ToDo"));
}

QString EditToDoSheetPane::objectParameterKey() const
{
    return toDoKey();
}

QString EditToDoSheetPane::listSubViewControllerName() const
{
    return QStringLiteral("SectionedToDoListSubViewController");
}

QString EditToDoSheetPane::listSplitterIdentifier() const
{
    return QString::fromLatin1(EditToDoKeys::ToDoListSplitter);
}

QString EditToDoSheetPane::entityName() const
{
    return QStringLiteral("ToDo");
}

QString EditToDoSheetPane::handoffObjectIDKey() const
{
    return QString::fromLatin1(EditToDoKeys::HandoffToDoIDKey);
}

int EditToDoSheetPane::objectCountInContext() const
{
    ManagedObjectContext *context = managedObjectContext();
    // Without a context the count is 0, which placeholderViewForNoRootObject() treats just like an
    // empty database.
    return context ? context->toDoCountInContext() : 0;
}

ManagedObject *EditToDoSheetPane::anyObjectInContext() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->anyToDoInContext() : nullptr;
}

ManagedObject *EditToDoSheetPane::createNewObject()
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->createNewToDo() : nullptr;
}

void EditToDoSheetPane::removeObject(ManagedObject *object)
{
    ManagedObjectContext *context = managedObjectContext();
    // The cast also yields null for a null object, so null and objects of other types are ignored.
    if (auto *toDo = dynamic_cast<ToDo *>(object); toDo && context)
        context->removeToDo(toDo);
}

QString EditToDoSheetPane::suppressDeleteAlertKey() const
{
    return QString::fromLatin1(ApplicationKeys::SuppressDeleteToDoAlertKey);
}

QString EditToDoSheetPane::deleteAlertMessageForObject(ManagedObject *object) const
{
    auto *toDo = dynamic_cast<ToDo *>(object);
    // arg() puts the title into the message's place marker; an object that is not a to-do leaves
    // that spot empty.
    return text("_DeleteToDoAlertMessage").arg(toDo ? toDo->titleOrUnnamedString() : QString());
}

void EditToDoSheetPane::addToDo()
{
    addObjectOrExplainReadOnly();
}

void EditToDoSheetPane::removeToDo()
{
    deleteSelectedObject();
}

void EditToDoSheetPane::openWizard()
{
    ManagedObjectContext *context = managedObjectContext();
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    // Checked again here because the button's state is set only while the bar is being populated
    // and this method is public. The window is required because the sheet opens modally on it.
    if (!context || !window || isInReadOnlyMode() || !canOpenWizard())
        return;
    if (BaseSheet *sheet = ClassRegistry::create<BaseSheet, ManagedObjectContext *>(
            QString::fromLatin1(EditToDoKeys::ToDoWizardSheetClassName), context)) {
        sheet->openAsSheetModalForWindow(window);
        // Comes last because the sheet is still used by the line above; nothing here touches it
        // after this call.
        sheet->release();
    }
}

QString EditToDoSheetPane::touchBarAddItemTitle() const
{
    return text("_EditToDoSheet_CreateToDoButton");
}

QString EditToDoSheetPane::largeListWidgetClassName() const
{
    return QString::fromLatin1(EditToDoKeys::LargeToDoListWidgetClassName);
}

void EditToDoSheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseObjectEditSheetPane::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // In read-only mode the add, remove and wizard buttons are left out, and only the large list
    // button below is added to what the base class put in.
    if (!isInReadOnlyMode()) {
        addStandardButtonsToBottomButtonBar(bar, QString::fromLatin1(EditToDoKeys::TextTable),
            QStringLiteral("_AddButton"), QStringLiteral("_RemoveButton"));
        // The button is made once and used again each time the bar is populated. If it has been
        // destroyed in the meantime, the QPointer is null and a new one is made.
        if (!m_wizardButton) {
            m_wizardButton =
                new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("WizardButton")),
                    text("_WizardButton"), QString(), this, [this](QWidget *) { openWizard(); });
            m_wizardButton->setObjectName(QStringLiteral("wizardButton"));
        }
        // The wizard comes with the research tools; until then the button cannot open it.
        m_wizardButton->setEnabled(canOpenWizard());
        bar->addView(m_wizardButton, true, ButtonBar::PositionCenter);
    }
    addLargeListButtonToBottomButtonBar(bar, QString::fromLatin1(EditToDoKeys::TextTable),
        QStringLiteral("_OpenLargeToDoListWidget"), QStringLiteral("OpenLargeToDoListWidget"));
}

void EditToDoSheetPane::teardown()
{
    // Harmless if the button was never made, as in a read-only database. The QPointer clears
    // itself on deletion, so a repeated teardown deletes null.
    delete m_wizardButton;
    BaseObjectEditSheetPane::teardown();
}

QStringList EditToDoSheetPane::contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *)
{
    // The first three views belong to to-dos; the last is a shared text view, and
    // keyForTextInTextObject() names the attribute for such text.
    return {QStringLiteral("EditToDoSheetPane_TitleContentView"),
        QStringLiteral("EditToDoSheetPane_InformationContentView"),
        QStringLiteral("EditToDoSheetPane_ToDoObjectsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_TextContentView")};
}

QWidget *EditToDoSheetPane::placeholderViewForNoRootObject()
{
    // With to-dos in the database but none on screen, the answer is null, since an invitation to
    // create the first one would be wrong.
    if (objectCountInContext() > 0)
        return nullptr;
    // The button's callback may run after the pane is gone, so it holds a guarded pointer instead
    // of a plain this.
    QPointer<EditToDoSheetPane> self(this);
    return new EditToDoSheetPaneNoToDoPlaceholderView(
        [self] {
            if (self)
                self->addToDo();
        },
        text("_EditToDoSheet_CreateToDoButton"));
}

QString EditToDoSheetPane::keyForTextInTextObject(EditSheetView *)
{
    return QString::fromLatin1(EditToDoKeys::NoteKey);
}

void EditToDoSheetPane::editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *object)
{
    // A record with an editor of its own in the functions replaces the path; any other extends it.
    ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), object, true);
}
