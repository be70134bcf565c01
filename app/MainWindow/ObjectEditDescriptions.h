#pragma once

#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include <QString>

class ManagedObject;
class PathPaneContainerController;

// The editor of each kind of model object: which pane edits it and under which parameter key the
// pane finds the object in its description.
//
// Person "EditPersonSheetPane" / "personObject", Family "EditFamilySheetPane" / "familyObject",
// Place "EditPlaceSheetPane" / "placeObject", Source "EditSourceSheetPane" / "sourceObject",
// ToDo "EditToDoSheetPane" / "toDoObject", PersonEvent "EditPersonEventSheetPane" /
// "personEventObject", PersonFact "EditPersonFactSheetPane" / "personFactObject", FamilyEvent
// "EditFamilyEventSheetPane" / "familyEventObject", and the media kinds MediaPicture, MediaPDF,
// MediaURL, MediaVideo, MediaAudio "Edit<Kind>MediaSheetPane" / "mediaObject". Every other kind of
// object has no editor.
class ObjectEditDescriptions
{
public:
    ObjectEditDescriptions() = delete;

    // A new description of the object's editor: the object's own context, the editor pane's name and
    // the object under the parameter key. None for an object without an editor (or none).
    static FunctionPaneDescription objectEditFunctionPaneDescription(const ManagedObject *object);
    static QString editorPaneNameForObject(const ManagedObject *object);
    // True when an editor pane for the object is built into this program, so a request to edit
    // it can be shown.
    static bool hasEditorForObject(const ManagedObject *object);
    static QString editorParameterKeyForObject(const ManagedObject *object);

    // An editor's request to edit another record: its editor is appended to the path (Back returns),
    // or with presentInPlace the path is changed to present it as the path's rule says. Nothing
    // happens, answering false, when the record's editor is not built into this program.
    static bool showEditorOfObject(
        PathPaneContainerController *path, ManagedObject *object, bool presentInPlace = false);

    // The object whose editor opens when an editor is asked for on object's behalf: a person event or
    // fact opens its person's editor, a family event its family's; none when it has no owner.
    static ManagedObject *objectToEditForObject(ManagedObject *object);
};

namespace MainWindowKeys {
// Parameter keys of the editor panes.
inline constexpr char PersonObjectAttributeKey[] = "personObject";
inline constexpr char FamilyObjectAttributeKey[] = "familyObject";
inline constexpr char PlaceObjectAttributeKey[] = "placeObject";
inline constexpr char SourceObjectAttributeKey[] = "sourceObject";
inline constexpr char ToDoObjectAttributeKey[] = "toDoObject";
inline constexpr char PersonEventObjectAttributeKey[] = "personEventObject";
inline constexpr char PersonFactObjectAttributeKey[] = "personFactObject";
inline constexpr char FamilyEventObjectAttributeKey[] = "familyEventObject";
inline constexpr char MediaObjectAttributeKey[] = "mediaObject";
} // namespace MainWindowKeys
