<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>SharedEditSheetContentSubViews</name>
    <message>
        <source>_AddBookmarkMenuItem</source>
        <translation>Add Bookmark</translation>
    </message>
    <message>
        <source>_EditSheet_ReadOnly_EmptyPlaceholder</source>
        <translation>None</translation>
    </message>
    <message>
        <source>_RemoveBookmarkMenuItem</source>
        <translation>Remove Bookmark</translation>
    </message>
    <message>
        <source>_SetStartPersonMenuItem</source>
        <translation>Set as Start Person</translation>
    </message>
    <message>
        <source>_MarkAsPrivateMenuItem</source>
        <translation>Mark as Private</translation>
    </message>
    <message>
        <source>_MarkAsNotPrivateMenuItem</source>
        <translation>Mark as Not Private</translation>
    </message>
    <message>
        <source>_BookmarksMenuItem</source>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <source>_NoBookmarksFoundMenuItem</source>
        <translation>No Bookmarks</translation>
    </message>
    <message>
        <source>_IsPrivateLabel</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_TextContentView_Title</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_TextContentView_Placeholder</source>
        <translation>No text yet. Click to write one.</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_PlaceContentView_Title</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_PlaceTextField</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_CountyTextField</source>
        <translation>County</translation>
    </message>
    <message>
        <source>_StateTextField</source>
        <translation>State</translation>
    </message>
    <message>
        <source>_CountryTextField</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>_CoordinateLatitudeTextField</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>_CoordinateLongitudeTextField</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_PlaceContentView_SelectExistingPlace</source>
        <translation>Choose Place</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_PlaceContentView_EditPlace</source>
        <translation>Edit Place</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_PlaceContentView_LookupCoordinate</source>
        <translation>Look Up Coordinate</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_ChangeAndCreationDate_Title</source>
        <translation>Dates</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_ChangeAndCreationDate_ChangeCreationDate</source>
        <translation>Created %1, last changed %2</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_ChangeAndCreationDate_CreationDate</source>
        <translation>Created %1</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_ChangeAndCreationDate_ChangeDate</source>
        <translation>Last changed %1</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_NotesContentView_Title</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>_NoNotesFound</source>
        <translation>No notes. Click to add one.</translation>
    </message>
    <message>
        <source>_AddNewNoteButton</source>
        <translation>Add Note</translation>
    </message>
    <message>
        <source>_RemoveNoteButton</source>
        <translation>Remove Note</translation>
    </message>
    <message>
        <source>_NoteOptionsButtonToolTip</source>
        <translation>Note options</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_SourcesContentView_Title</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_SourcesContentView_SourceTitleHeader</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_SourcesContentView_SourceTitleToolTip</source>
        <translation>The title of the source itself: changing it here renames the source for every record that cites it.</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_SourcesContentView_CitationNotesHeader</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_SourcesContentView_CitationQualityHeader</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>_NoSourcesFound</source>
        <translation>No sources. Click to add one.</translation>
    </message>
    <message>
        <source>_AddNewSourcesPopUpMenu</source>
        <translation>Add Source</translation>
    </message>
    <message>
        <source>_AddNewSourceMenuItem</source>
        <translation>Add New Source</translation>
    </message>
    <message>
        <source>_AddExistingSourceMenuItem</source>
        <translation>Add Existing Source…</translation>
    </message>
    <message>
        <source>_PasteSourceRelationMenuItem</source>
        <translation>Paste Citation</translation>
    </message>
    <message>
        <source>_EditSourceButton</source>
        <translation>Edit Source</translation>
    </message>
    <message>
        <source>_RemoveSourceButton</source>
        <translation>Delete Source…</translation>
    </message>
    <message>
        <source>_RemoveSourceRelationButton</source>
        <translation>Remove Citation</translation>
    </message>
    <message>
        <source>_CopySourceRelationButton</source>
        <translation>Copy Citation</translation>
    </message>
    <message>
        <source>_DeleteSourceAlertMessage</source>
        <translation>Do you really want to delete the source “%1”? It is removed from every record that cites it.</translation>
    </message>
    <message>
        <source>_DoNotAskAgainCheckBox</source>
        <translation>Do not ask again</translation>
    </message>
    <message>
        <source>_CertaintyWidget_SourceLabel</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>_CertaintyWidget_InformationLabel</source>
        <translation>Information:</translation>
    </message>
    <message>
        <source>_CertaintyWidget_EvidenceLabel</source>
        <translation>Evidence:</translation>
    </message>
    <message>
        <source>_NotesWidget_AddNote</source>
        <translation>Add Note</translation>
    </message>
    <message>
        <source>_NotesWidget_DeleteNote</source>
        <translation>Delete Note</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_ToDosContentView_Title</source>
        <translation>To-Dos</translation>
    </message>
    <message>
        <source>_NoToDosFound</source>
        <translation>No to-dos. Click to add one.</translation>
    </message>
    <message>
        <source>_AddToDoButton</source>
        <translation>Add To-Do</translation>
    </message>
    <message>
        <source>_EditToDoButton</source>
        <translation>Edit To-Do</translation>
    </message>
    <message>
        <source>_RemoveToDoButton</source>
        <translation>Delete To-Do…</translation>
    </message>
    <message>
        <source>_RemoveToDoFromObjectButton</source>
        <translation>Detach To-Do</translation>
    </message>
    <message>
        <source>_ToDoStatusSubmenu</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_ToDoPrioritySubmenu</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>_DeleteToDoAlertMessage</source>
        <translation>Do you really want to delete the to-do “%1”? It is removed from every record it is attached to.</translation>
    </message>
    <message>
        <source>_AddToDoWidget_DueDate</source>
        <translation>Due date:</translation>
    </message>
    <message>
        <source>_AddToDoWidget_Priority</source>
        <translation>Priority:</translation>
    </message>
    <message>
        <source>_AddToDoWidget_Type</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>_AddToDoWidget_Note</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>_AddToDoWidget_AddNew</source>
        <translation>Add New To-Do</translation>
    </message>
    <message>
        <source>_AddToDoWidget_ExistingToDos</source>
        <translation>Or attach an existing to-do:</translation>
    </message>
    <message>
        <source>_AddToDoWidget_AddExisting</source>
        <translation>Attach Selected To-Do</translation>
    </message>
    <message>
        <source>_AddToDoWidget_NoExistingToDosFound</source>
        <translation>No to-dos in this database.</translation>
    </message>
    <message>
        <source>_SourceRelationsWidget_AddSource</source>
        <translation>Add Source…</translation>
    </message>
    <message>
        <source>_SourceRelationsWidget_NoSourcesFoundInformative</source>
        <translation>No sources are cited for %1.</translation>
    </message>
    <message>
        <source>_ReferenceNumbersWidget_ReferenceNumber</source>
        <translation>Reference number:</translation>
    </message>
    <message>
        <source>_ReferenceNumbersWidget_AncestralFileNumber</source>
        <translation>Ancestral file number:</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_LabelsContentView_Title</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>_EditLabelsButton</source>
        <translation>Edit Labels…</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_Associates_Title</source>
        <translation>Associates</translation>
    </message>
    <message>
        <source>_NoAssociatesFound</source>
        <translation>No associates. Click to add one.</translation>
    </message>
    <message>
        <source>_AddNewAssociateRelationPopUpMenu</source>
        <translation>Add Associate</translation>
    </message>
    <message>
        <source>_AddNewPersonAsAssociate</source>
        <translation>New Person</translation>
    </message>
    <message>
        <source>_AddExistingPersonAsAssociate</source>
        <translation>Existing Person</translation>
    </message>
    <message>
        <source>_RemoveAssociateRelationButton</source>
        <translation>Remove Relation</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_MediaContentView_Title</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>_AddMediaButton</source>
        <translation>Add Media</translation>
    </message>
    <message>
        <source>_SlideshowMediaButton</source>
        <translation>Slideshow</translation>
    </message>
    <message>
        <source>_NoMediaFoundPlaceholderText</source>
        <translation>No media yet. Click here or drop pictures and files to add some.</translation>
    </message>
    <message>
        <source>_EditMediaMenuItem</source>
        <translation>Edit Medium</translation>
    </message>
    <message>
        <source>_DeleteMediaMenuItem</source>
        <translation>Delete Medium</translation>
    </message>
    <message>
        <source>_SetStandardMediaMenuItem</source>
        <translation>Make Standard Medium</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_MediaRelations_Title</source>
        <translation>Belongs To</translation>
    </message>
    <message>
        <source>_AddNewObjectToMediaButton</source>
        <translation>Add to Record</translation>
    </message>
    <message>
        <source>_EditMediaRelationButton</source>
        <translation>Edit Record</translation>
    </message>
    <message>
        <source>_RemoveMediaRelationButton</source>
        <translation>Remove from Record</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_MediaRelations_LastRelationHeadline</source>
        <translation>Delete the medium?</translation>
    </message>
    <message>
        <source>_SharedEditSheetContentSubView_MediaRelations_LastRelationMessage</source>
        <translation>This is the last record the medium belongs to. Removing it deletes the medium from the family tree.</translation>
    </message>
</context>
</TS>
