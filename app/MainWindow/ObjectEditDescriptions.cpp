/*
 * Finds the pane that edits a model object by looking up the object's entity in one fixed table,
 * and opens that pane on a path. A request to show an editor first checks that the pane's class
 * can be created, then builds the description and hands it to the path. Turning an event or fact
 * into its owner is a separate step that uses C++ types instead of the table. Showing an editor
 * does not apply that step, so a caller who wants the owner's editor must ask for the owner first.
 */
#include "app/MainWindow/ObjectEditDescriptions.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"

namespace {
// One row of the table. Its strings last as long as the program, so rows can be handed out by
// pointer and nobody frees them.
struct Editor
{
    const char *entityName;
    const char *paneName;
    const char *parameterKey;
};

// Most specific kinds first: an object takes the first entry its entity is a kind of.
const Editor editors[] = {
    {"Person", "EditPersonSheetPane", MainWindowKeys::PersonObjectAttributeKey},
    {"Family", "EditFamilySheetPane", MainWindowKeys::FamilyObjectAttributeKey},
    {"Place", "EditPlaceSheetPane", MainWindowKeys::PlaceObjectAttributeKey},
    {"Source", "EditSourceSheetPane", MainWindowKeys::SourceObjectAttributeKey},
    {"ToDo", "EditToDoSheetPane", MainWindowKeys::ToDoObjectAttributeKey},
    {"PersonEvent", "EditPersonEventSheetPane", MainWindowKeys::PersonEventObjectAttributeKey},
    {"PersonFact", "EditPersonFactSheetPane", MainWindowKeys::PersonFactObjectAttributeKey},
    {"FamilyEvent", "EditFamilyEventSheetPane", MainWindowKeys::FamilyEventObjectAttributeKey},
    {"MediaPicture", "EditPictureMediaSheetPane", MainWindowKeys::MediaObjectAttributeKey},
    {"MediaPDF", "EditPDFMediaSheetPane", MainWindowKeys::MediaObjectAttributeKey},
    {"MediaURL", "EditURLMediaSheetPane", MainWindowKeys::MediaObjectAttributeKey},
    {"MediaVideo", "EditVideoMediaSheetPane", MainWindowKeys::MediaObjectAttributeKey},
    {"MediaAudio", "EditAudioMediaSheetPane", MainWindowKeys::MediaObjectAttributeKey},
};

const Editor *editorFor(const ManagedObject *object)
{
    if (!object)
        return nullptr;
    for (const Editor &editor : editors) {
        if (object->isKindOfEntity(QString::fromLatin1(editor.entityName)))
            return &editor;
    }
    return nullptr;
}
} // namespace

FunctionPaneDescription ObjectEditDescriptions::objectEditFunctionPaneDescription(const ManagedObject *object)
{
    const Editor *editor = editorFor(object);
    // Also covers a null object, for which the lookup finds nothing, so object can be dereferenced
    // below.
    if (!editor)
        return FunctionPaneDescription();
    FunctionPaneDescription description(
        QString::fromLatin1(editor->paneName), object->managedObjectContext());
    description.setLocalFunctionPaneAttribute(QString::fromLatin1(editor->parameterKey), kvcVariant(object));
    return description;
}

QString ObjectEditDescriptions::editorPaneNameForObject(const ManagedObject *object)
{
    const Editor *editor = editorFor(object);
    return editor ? QString::fromLatin1(editor->paneName) : QString();
}

bool ObjectEditDescriptions::hasEditorForObject(const ManagedObject *object)
{
    const Editor *editor = editorFor(object);
    // Stricter than having a pane name: the table may name a pane whose class is not registered,
    // and then the name is still answered but this is false.
    return editor && ClassRegistry::canCreate<FunctionPaneClass>(QString::fromLatin1(editor->paneName));
}

bool ObjectEditDescriptions::showEditorOfObject(
    PathPaneContainerController *path, ManagedObject *object, bool presentInPlace)
{
    // A null object or one without a row fails here too, so the description built below is never
    // the empty one.
    if (!path || !hasEditorForObject(object))
        return false;
    const FunctionPaneDescription description = objectEditFunctionPaneDescription(object);
    if (presentInPlace)
        path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
    else
        path->appendFunctionPaneWithFunctionPaneDescription(description);
    return true;
}

QString ObjectEditDescriptions::editorParameterKeyForObject(const ManagedObject *object)
{
    const Editor *editor = editorFor(object);
    return editor ? QString::fromLatin1(editor->parameterKey) : QString();
}

// Works by C++ type. An object that is none of the three kinds comes back unchanged. When the
// owner is null, the later casts of null give null again, so null is returned.
ManagedObject *ObjectEditDescriptions::objectToEditForObject(ManagedObject *object)
{
    if (auto *event = dynamic_cast<PersonEvent *>(object))
        object = event->person();
    if (auto *fact = dynamic_cast<PersonFact *>(object))
        object = fact->person();
    if (auto *event = dynamic_cast<FamilyEvent *>(object))
        object = event->family();
    return object;
}
