<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreMerge</name>
    <message>
        <source>_Merge_Error_CannotOpenDatabase</source>
        <translation>The database %@ could not be opened for the merge. Nothing was changed.</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_DropObject</source>
        <translation>Drop</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_AddAsNewObject</source>
        <translation>Add as New</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_SelectOtherObject</source>
        <translation>Select Other…</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_MergeWithSelectedObject</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_PersonToMerge_Header</source>
        <translation>Person to merge</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_FamilyToMerge_Header</source>
        <translation>Family to merge</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_SourceToMerge_Header</source>
        <translation>Source to merge</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_PossiblyMatchingPerson_Header</source>
        <translation>Possibly the same person in your family tree</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_PossiblyMatchingFamily_Header</source>
        <translation>Possibly the same family in your family tree</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_PossiblyMatchingSource_Header</source>
        <translation>Possibly the same source in your family tree</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_PossiblyMatchingObjectDescription_Person</source>
        <translation>Select the person of your family tree that is the person to merge.</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_PossiblyMatchingObjectDescription_Family</source>
        <translation>Select the family of your family tree that is the family to merge.</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_PossiblyMatchingObjectDescription_Source</source>
        <translation>Select the source of your family tree that is the source to merge.</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_DropObject_Alert_MessageText</source>
        <translation>Drop this entry?</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_DropObject_Alert_InformativeText</source>
        <translation>%@ will not be brought into your family tree.</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_DropObject_Alert_DropButtonTitle</source>
        <translation>Drop</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_AddAsNewObject_Alert_MessageText</source>
        <translation>Add this entry as a new one?</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_AddAsNewObject_Alert_InformativeText</source>
        <translation>%@ will be added to your family tree as a new entry.</translation>
    </message>
    <message>
        <source>_Merge_QueryMatchingObject_AddAsNewObject_Alert_AddAsNewObjectButtonTitle</source>
        <translation>Add as New</translation>
    </message>
    <message>
        <source>_Merge_SelectCorrectObject_PlaceToMerge_Header</source>
        <translation>Place to merge</translation>
    </message>
    <message>
        <source>_Merge_SelectCorrectObject_PossiblyMatchingPlace_Header</source>
        <translation>Places of your family tree with this name</translation>
    </message>
    <message>
        <source>_Merge_SelectCorrectObject_SelectPlace_Description</source>
        <translation>Select the place of your family tree that is the place to merge.</translation>
    </message>
    <message>
        <source>_Merge_SelectCorrectObject_SelectObject</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>_Merge_Error_SameDatabase</source>
        <translation>%@ is the database that is open: a database cannot be merged into itself.</translation>
    </message>
    <message>
        <source>_Merge_Error_DatabaseInUse</source>
        <translation>The database %@ is open in another window. Close it there to merge it.</translation>
    </message>
    <message>
        <source>_Merge_Error_CannotReadFile</source>
        <translation>The file %@ cannot be read.</translation>
    </message>
    <message>
        <source>_Merge_Error_NoTemporaryFolder</source>
        <translation>No temporary folder could be made for the GEDCOM file.</translation>
    </message>
    <message>
        <source>_Merge_Error_CannotImportGedcom</source>
        <translation>The GEDCOM file %@ could not be read. Nothing was changed.</translation>
    </message>
    <message>
        <source>_Merge_Error_ReadOnlyDatabase</source>
        <translation>The open database is read-only: nothing can be merged into it.</translation>
    </message>
    <message>
        <source>_Merge_Error_UnknownMode</source>
        <translation>This kind of merge is not known.</translation>
    </message>
    <message>
        <source>_Merge_Error_FailureReason_Unchanged</source>
        <translation>The open database was left as it was.</translation>
    </message>
    <message>
        <source>_Merge_Conflict_Property</source>
        <translation>%@</translation>
    </message>
    <message>
        <source>_Merge_Conflict_Explanation</source>
        <translation>%@ has different values in the two databases. Choose the one to keep.</translation>
    </message>
    <message>
        <source>_Merge_Conflict_OpenDatabase</source>
        <translation>Open database</translation>
    </message>
    <message>
        <source>_Merge_UndoActionName</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>_Merge_Results_Persons</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>_Merge_Results_Families</source>
        <translation>Families</translation>
    </message>
    <message>
        <source>_Merge_Results_Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_Merge_Results_Places</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>_Merge_ObjectDescription_WithDate</source>
        <translation>%1$@ (%2$@)</translation>
    </message>
    <message>
        <source>_Merge_SheetTitle</source>
        <translation>Merge Databases or GEDCOM Files</translation>
    </message>
    <message>
        <source>_Merge_SelectMergeModeView_HeaderText</source>
        <translation>What do you want to merge into this database?</translation>
    </message>
    <message>
        <source>_Merge_SelectMergeModeView_Description</source>
        <translation>The records of the other database or file are compared with the records of this one. Matching records are merged, the others added. Nothing is saved until you save the database, and Undo takes the whole merge back.</translation>
    </message>
    <message>
        <source>_Merge_SelectMergeModeView_Package</source>
        <translation>Another Database…</translation>
    </message>
    <message>
        <source>_Merge_SelectMergeModeView_Gedcom</source>
        <translation>A GEDCOM File…</translation>
    </message>
    <message>
        <source>_Merge_SelectFileURLView_HeaderText_KWVPKG</source>
        <translation>Choose the database to merge</translation>
    </message>
    <message>
        <source>_Merge_SelectFileURLView_HeaderText_GEDCOM</source>
        <translation>Choose the GEDCOM file to merge</translation>
    </message>
    <message>
        <source>_Merge_SelectFileURLView_Description</source>
        <translation>Drop the file onto the area below or choose it.</translation>
    </message>
    <message>
        <source>_Merge_SelectFileURLView_ChooseButton</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>_Merge_SelectGedcomMediaFolderURLView_HeaderText</source>
        <translation>Where are the media files of the GEDCOM file?</translation>
    </message>
    <message>
        <source>_Merge_SelectGedcomMediaFolderURLView_Description</source>
        <translation>Drop the folder that holds the pictures and documents the GEDCOM file names, or choose it. Skip to merge without media.</translation>
    </message>
    <message>
        <source>_Merge_SelectGedcomMediaFolderURL_ButtonText</source>
        <translation>Use Folder</translation>
    </message>
    <message>
        <source>_Merge_SkipMediaImport_ButtonText</source>
        <translation>Skip Media</translation>
    </message>
    <message>
        <source>_Merge_ImportGedcomProgressView_Headline</source>
        <translation>Reading the GEDCOM file</translation>
    </message>
    <message>
        <source>_Merge_ProgressView_Headline</source>
        <translation>Merging</translation>
    </message>
    <message>
        <source>_Merge_ProgressView_Merged_Added_Object</source>
        <translation>Added %@</translation>
    </message>
    <message>
        <source>_Merge_ProgressView_Merged_Object_With_Object</source>
        <translation>Merged %1$@ with %2$@</translation>
    </message>
    <message>
        <source>_Merge_ProgressView_Merged_ObjectCount_Of_TotalObjectCount_ObjectType</source>
        <translation>%1$d of %2$d (%3$@)</translation>
    </message>
    <message>
        <source>_Merge_MergeFinishedView_HeaderText</source>
        <translation>The merge is done</translation>
    </message>
    <message>
        <source>_Merge_MergeFinishedView_DescriptionText</source>
        <translation>This is what the merge brought into the database. Undo takes it all back; save the database to keep it.</translation>
    </message>
    <message>
        <source>_Merge_MergeFinishedView_Column_Kind</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>_Merge_MergeFinishedView_Column_Added</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>_Merge_MergeFinishedView_Column_Merged</source>
        <translation>Merged</translation>
    </message>
    <message>
        <source>_Merge_MergeFinishedView_Column_Dropped</source>
        <translation>Dropped</translation>
    </message>
    <message>
        <source>_Merge_MergeFinishedView_Column_NotAsked</source>
        <translation>Not asked</translation>
    </message>
    <message>
        <source>_Merge_MergeFailedView_HeaderText</source>
        <translation>The merge failed</translation>
    </message>
    <message>
        <source>_Merge_Query_NoStep</source>
        <translation>No question step</translation>
    </message>
</context>
</TS>
