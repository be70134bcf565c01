<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BaseTabbedEditWidgets</name>
    <message>
        <source>_PersonEditWidget_NameAndGenderTabViewName</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_PersonEditWidget_EventsTabViewName</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>_PersonEditWidget_NotesTabViewName</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>_PersonEditWidget_MediaTabViewName</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>_PersonEditWidget_FirstName</source>
        <translation>First Name</translation>
    </message>
    <message>
        <source>_PersonEditWidget_MiddleName</source>
        <translation>Middle Name</translation>
    </message>
    <message>
        <source>_PersonEditWidget_LastName</source>
        <translation>Last Name</translation>
    </message>
    <message>
        <source>_PersonEditWidget_NamePrefix</source>
        <translation>Prefix</translation>
    </message>
    <message>
        <source>_PersonEditWidget_NameSuffix</source>
        <translation>Suffix</translation>
    </message>
    <message>
        <source>_PersonEditWidget_MarriedName</source>
        <translation>Married Name</translation>
    </message>
    <message>
        <source>_PersonEditWidget_Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>_PersonEditWidget_BirthDate</source>
        <translation>Birth</translation>
    </message>
    <message>
        <source>_PersonEditWidget_DeathDate</source>
        <translation>Death</translation>
    </message>
    <message>
        <source>_PersonEditWidget_Labels</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>_PersonEditWidget_AddEvent</source>
        <translation>Add an event</translation>
    </message>
    <message>
        <source>_PersonEditWidget_RemoveEvent</source>
        <translation>Remove the selected events</translation>
    </message>
    <message>
        <source>_PersonEditWidget_AssignPlace</source>
        <translation>Place…</translation>
    </message>
    <message>
        <source>_PersonEditWidget_EditEvent</source>
        <translation>Edit…</translation>
    </message>
    <message>
        <source>_PersonEditWidget_EventTypeColumn</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>_PersonEditWidget_EventDateColumn</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_PersonEditWidget_EventPlaceColumn</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_PersonEditWidget_RemoveEventAlertMessage</source>
        <translation>Do you really want to remove the event “%@”?</translation>
    </message>
    <message>
        <source>_PersonEditWidget_RemoveEventsAlertMessage</source>
        <translation>Do you really want to remove the %@ selected events?</translation>
    </message>
    <message>
        <source>_PersonEditWidget_AddNote</source>
        <translation>Add a note</translation>
    </message>
    <message>
        <source>_PersonEditWidget_RemoveNote</source>
        <translation>Remove the selected note</translation>
    </message>
    <message>
        <source>_PersonEditWidget_NoteColumn</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>_PersonEditWidget_AddMedia</source>
        <translation>Add media</translation>
    </message>
    <message>
        <source>_PersonEditWidget_RemoveMedia</source>
        <translation>Remove the medium in front</translation>
    </message>
    <message>
        <source>_PersonEditWidget_DeletePersonButton</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>_BaseTabbedEditWidget_AddToDoButton</source>
        <translation>To-Do…</translation>
    </message>
    <message>
        <source>_PersonEditWidget_EditPersonButton</source>
        <translation>Edit Person</translation>
    </message>
    <message>
        <source>_PersonEditWidget_DeletePersonAlertBoxButton</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>_PersonEditWidget_DeletePersonAlertBoxHeadline</source>
        <translation>Delete this person?</translation>
    </message>
    <message>
        <source>_PersonEditWidget_DeletePersonAlertBoxInformative</source>
        <translation>The person is removed from the family tree, with the families left empty. Edit ▸ Undo brings it back.</translation>
    </message>
</context>
</TS>
