<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditToDoSheetPane</name>
    <message>
        <source>_EditToDoSheetPane</source>
        <translation>To-Dos</translation>
    </message>
    <message>
        <source>_EditToDoSheet_NoToDoPresentMessage</source>
        <translation>There are no to-dos in this tree yet.</translation>
    </message>
    <message>
        <source>_EditToDoSheet_CreateToDoButton</source>
        <translation>New To-Do</translation>
    </message>
    <message>
        <source>_DeleteToDoAlertMessage</source>
        <translation>Do you really want to delete the to-do “%1”?</translation>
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
        <source>_WizardButton</source>
        <translation>To-Do Wizard</translation>
    </message>
    <message>
        <source>_OpenLargeToDoListWidget</source>
        <translation>All To-Dos</translation>
    </message>
    <message>
        <source>_InformationContentViewTitle</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>_ToDoTitle</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_ToDoDate</source>
        <translation>Due Date</translation>
    </message>
    <message>
        <source>_ToDo_Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_ToDo_Priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>_ToDo_Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>_ToDoObjectsContentViewTitle</source>
        <translation>Assigned Entries</translation>
    </message>
    <message>
        <source>_NoToDoObjectsFound</source>
        <translation>This to-do is not assigned to any entry.</translation>
    </message>
    <message>
        <source>_EditEntryButton</source>
        <translation>Edit Entry</translation>
    </message>
    <message>
        <source>_RemoveEntryButton</source>
        <translation>Remove from To-Do</translation>
    </message>
    <message>
        <source>_AddNewEntryToToDo</source>
        <translation>Assign Entry</translation>
    </message>
</context>
</TS>
