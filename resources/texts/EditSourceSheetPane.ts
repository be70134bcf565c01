<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditSourceSheetPane</name>
    <message>
        <source>_EditSourceSheetPane</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_EditSourceSheet_NoSourcePresentMessage</source>
        <translation>There are no sources in this tree yet.</translation>
    </message>
    <message>
        <source>_EditSourceSheet_CreateSourceButton</source>
        <translation>New Source</translation>
    </message>
    <message>
        <source>_DeleteSourceAlertMessage</source>
        <translation>Do you really want to delete the source “%1”?</translation>
    </message>
    <message>
        <source>_AddButton</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>_RemoveButton</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_ManageFamilySearchSourcesButton</source>
        <translation>FamilySearch Sources</translation>
    </message>
    <message>
        <source>_OpenLargeSourceListWidget</source>
        <translation>All Sources</translation>
    </message>
    <message>
        <source>_InformationContentViewTitle</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>_SourceTitle</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_SourceAuthor</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>_SourcePublication</source>
        <translation>Publication</translation>
    </message>
    <message>
        <source>_SourceAbbreviation</source>
        <translation>Abbreviation</translation>
    </message>
    <message>
        <source>_SourceDate</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_SourcePlace</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_SourceAgency</source>
        <translation>Agency</translation>
    </message>
    <message>
        <source>_SourceReferenceNumber</source>
        <translation>Reference Number</translation>
    </message>
    <message>
        <source>_SourceReferenceType</source>
        <translation>Reference Type</translation>
    </message>
    <message>
        <source>_SourceRepository</source>
        <translation>Repository</translation>
    </message>
    <message>
        <source>_SourceObjectsContentViewTitle</source>
        <translation>Cited By</translation>
    </message>
    <message>
        <source>_NoSourceObjectsFound</source>
        <translation>No entries cite this source.</translation>
    </message>
    <message>
        <source>_EditEntryButton</source>
        <translation>Edit Entry</translation>
    </message>
    <message>
        <source>_RemoveEntryButton</source>
        <translation>Remove Citation</translation>
    </message>
    <message>
        <source>_AddNewObjectToSourceButton</source>
        <translation>Add Entry</translation>
    </message>
</context>
</TS>
