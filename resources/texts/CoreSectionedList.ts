<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreSectionedList</name>
    <message>
        <source>_SectionedList_Sectioning_LastName</source>
        <translation>Last Name</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_FirstName</source>
        <translation>First Name</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_FullName</source>
        <translation>Name (no sections)</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_BirthDecade</source>
        <translation>Birth Decade</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_DeathDecade</source>
        <translation>Death Decade</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_FamilyName</source>
        <translation>Family Name</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_MarriageDecade</source>
        <translation>Marriage Decade</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_NumberOfChildren</source>
        <translation>Number of Children</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_PlaceName</source>
        <translation>Place Name</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_Country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_Coordinate</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_Author</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_Priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>_SectionedList_Sectioning_Kind</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>_SectionedList_NoLastName</source>
        <translation>No Last Name</translation>
    </message>
    <message>
        <source>_SectionedList_NoFirstName</source>
        <translation>No First Name</translation>
    </message>
    <message>
        <source>_SectionedList_NoBirthDate</source>
        <translation>No Birth Date</translation>
    </message>
    <message>
        <source>_SectionedList_NoDeathDate</source>
        <translation>No Death Date</translation>
    </message>
    <message>
        <source>_SectionedList_NoFamilyName</source>
        <translation>No Names</translation>
    </message>
    <message>
        <source>_SectionedList_NoMarriageDate</source>
        <translation>No Marriage Date</translation>
    </message>
    <message>
        <source>_SectionedList_NoPlaceName</source>
        <translation>No Place Name</translation>
    </message>
    <message>
        <source>_SectionedList_NoCountry</source>
        <translation>No Country</translation>
    </message>
    <message>
        <source>_SectionedList_NoState</source>
        <translation>No State</translation>
    </message>
    <message>
        <source>_SectionedList_NoTitle</source>
        <translation>No Title</translation>
    </message>
    <message>
        <source>_SectionedList_NoAuthor</source>
        <translation>No Author</translation>
    </message>
    <message>
        <source>_SectionedList_DecadeSectionName</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>_SectionedList_ChildrenSectionName</source>
        <translation>%1 Children</translation>
    </message>
    <message>
        <source>_SectionedList_Gender_Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>_SectionedList_Gender_Female</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>_SectionedList_Gender_Unknown</source>
        <translation>Unknown Gender</translation>
    </message>
    <message>
        <source>_SectionedList_WithCoordinate</source>
        <translation>With Coordinates</translation>
    </message>
    <message>
        <source>_SectionedList_WithoutCoordinate</source>
        <translation>Without Coordinates</translation>
    </message>
    <message>
        <source>_SectionedList_Status_Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>_SectionedList_Status_InProgress</source>
        <translation>In Progress</translation>
    </message>
    <message>
        <source>_SectionedList_Status_Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>_SectionedList_Priority_Low</source>
        <translation>Low Priority</translation>
    </message>
    <message>
        <source>_SectionedList_Priority_Normal</source>
        <translation>Normal Priority</translation>
    </message>
    <message>
        <source>_SectionedList_Priority_High</source>
        <translation>High Priority</translation>
    </message>
    <message>
        <source>_SectionedList_NoSearchResults</source>
        <translation>No matching entries</translation>
    </message>
    <message>
        <source>_SectionedList_Empty_Person</source>
        <translation>No persons</translation>
    </message>
    <message>
        <source>_SectionedList_Empty_Family</source>
        <translation>No families</translation>
    </message>
    <message>
        <source>_SectionedList_Empty_Place</source>
        <translation>No places</translation>
    </message>
    <message>
        <source>_SectionedList_Empty_Source</source>
        <translation>No sources</translation>
    </message>
    <message>
        <source>_SectionedList_Empty_ToDo</source>
        <translation>No to-dos</translation>
    </message>
    <message>
        <source>_SectionedList_Empty_BaseMedia</source>
        <translation>No media</translation>
    </message>
    <message>
        <source>_SectionedList_Empty_BaseObject</source>
        <translation>No entries</translation>
    </message>
    <message>
        <source>_SectionedList_Empty_MediaContainer</source>
        <translation>No entries</translation>
    </message>
    <message>
        <source>_SectionedList_Empty_SourceContainer</source>
        <translation>No entries</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_Person</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_Family</source>
        <translation>Families</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_Place</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_Source</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_ToDo</source>
        <translation>To-Dos</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_PersonEvent</source>
        <translation>Person Events</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_FamilyEvent</source>
        <translation>Family Events</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_PersonFact</source>
        <translation>Facts</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_Note</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_SourceRelation</source>
        <translation>Citations</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_SourceRepository</source>
        <translation>Repositories</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_MediaPicture</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_MediaPDF</source>
        <translation>PDF Documents</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_MediaURL</source>
        <translation>Web Links</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_MediaVideo</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>_SectionedList_Kind_MediaAudio</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_Title</source>
        <translation>Search in</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_FullName</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_AdditionalNames</source>
        <translation>Additional last names</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_BirthDate</source>
        <translation>Birth date</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_BirthPlace</source>
        <translation>Birth place</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_GedcomID</source>
        <translation>GEDCOM ID</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_PartnerNames</source>
        <translation>Partner names</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_ChildNames</source>
        <translation>Children's names</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_MarriageDate</source>
        <translation>Marriage date</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_PlaceName</source>
        <translation>Place name</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_County</source>
        <translation>County</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_Country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_TitleField</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_Author</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_Abbreviation</source>
        <translation>Abbreviation</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_ReferenceNumber</source>
        <translation>Reference number</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_DueDate</source>
        <translation>Due date</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>_SectionedList_SearchOptions_Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_All_Persons</source>
        <translation>All Persons</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_Scopes</source>
        <translation>Scopes</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_AddBookmarkMenuItem</source>
        <translation>Add Bookmark</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_RemoveBookmarkMenuItem</source>
        <translation>Remove Bookmark</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_SetStartPersonMenuItem</source>
        <translation>Set as Start Person</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_SetIsPrivateInformation</source>
        <translation>Mark as Private</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_SetIsNotPrivateInformation</source>
        <translation>Mark as Not Private</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_DeletePerson</source>
        <translation>Delete Person…</translation>
    </message>
    <message>
        <source>_SectionedList_FamilyList_All_Families</source>
        <translation>All Families</translation>
    </message>
    <message>
        <source>_SectionedList_FamilyList_Scopes</source>
        <translation>Scopes</translation>
    </message>
    <message>
        <source>_SectionedList_SectionedFamilyList_AddBookmarkMenuItem</source>
        <translation>Add Bookmark</translation>
    </message>
    <message>
        <source>_SectionedList_SectionedFamilyList_RemoveBookmarkMenuItem</source>
        <translation>Remove Bookmark</translation>
    </message>
    <message>
        <source>_SectionedList_SectionedFamilyList_SetIsPrivateInformation</source>
        <translation>Mark as Private</translation>
    </message>
    <message>
        <source>_SectionedList_SectionedFamilyList_SetIsNotPrivateInformation</source>
        <translation>Mark as Not Private</translation>
    </message>
    <message>
        <source>_SectionedList_SectionedFamilyList_DeleteFamily</source>
        <translation>Delete Family…</translation>
    </message>
    <message>
        <source>_SectionedList_SourceList_All_Sources</source>
        <translation>All Sources</translation>
    </message>
    <message>
        <source>_SectionedList_SourceList_Scopes</source>
        <translation>Scopes</translation>
    </message>
    <message>
        <source>_SectionedList_SourceList_AddBookmarkMenuItem</source>
        <translation>Add Bookmark</translation>
    </message>
    <message>
        <source>_SectionedList_SourceList_RemoveBookmarkMenuItem</source>
        <translation>Remove Bookmark</translation>
    </message>
    <message>
        <source>_SectionedList_SourceList_SetIsPrivateInformation</source>
        <translation>Mark as Private</translation>
    </message>
    <message>
        <source>_SectionedList_SourceList_SetIsNotPrivateInformation</source>
        <translation>Mark as Not Private</translation>
    </message>
    <message>
        <source>_SectionedList_SourceList_DeleteSource</source>
        <translation>Delete Source…</translation>
    </message>
    <message>
        <source>_SectionedList_PlaceList_All_Places</source>
        <translation>All Places</translation>
    </message>
    <message>
        <source>_SectionedList_PlaceList_Scopes</source>
        <translation>Scopes</translation>
    </message>
    <message>
        <source>_SectionedList_PlaceList_DeletePlace</source>
        <translation>Delete Place…</translation>
    </message>
    <message>
        <source>_SectionedList_ToDoList_All_ToDos</source>
        <translation>All To-Dos</translation>
    </message>
    <message>
        <source>_SectionedList_ToDoList_Scopes</source>
        <translation>Scopes</translation>
    </message>
    <message>
        <source>_SectionedList_ToDoList_DeleteToDo</source>
        <translation>Delete To-Do…</translation>
    </message>
    <message>
        <source>_SectionedList_MediaList_All_BaseMedia</source>
        <translation>All Media</translation>
    </message>
    <message>
        <source>_SectionedList_MediaList_Scopes</source>
        <translation>Scopes</translation>
    </message>
    <message>
        <source>_SectionedList_BaseObjectList_All_BaseObjects</source>
        <translation>All Objects</translation>
    </message>
    <message>
        <source>_SectionedList_BaseObjectList_Scopes</source>
        <translation>Scopes</translation>
    </message>
    <message>
        <source>_SectionedList_CommonList_Section_By_Label_NoSection</source>
        <translation>No Label</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_Section_By_FirstName_NoSection</source>
        <translation>No First Name</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_Section_By_LastName_NoSection</source>
        <translation>No Last Name</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_Section_By_BirthDate_NoSection</source>
        <translation>No Birth Date</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_Section_By_ChristeningDate_NoSection</source>
        <translation>No Christening Date</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_Section_By_DeathDate_NoSection</source>
        <translation>No Death Date</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_Section_By_BirthPlace_NoSection</source>
        <translation>No Birth Place</translation>
    </message>
    <message>
        <source>_SectionedList_PersonList_Section_By_DeathPlace_NoSection</source>
        <translation>No Death Place</translation>
    </message>
    <message>
        <source>_SectionedList_FamilyList_Section_By_Man_LastName_NoSection</source>
        <translation>No Last Name</translation>
    </message>
    <message>
        <source>_SectionedList_FamilyList_Section_By_Woman_LastName_NoSection</source>
        <translation>No Last Name</translation>
    </message>
    <message>
        <source>_SectionedList_FamilyList_Section_By_MarriageDate_NoSection</source>
        <translation>No Marriage Date</translation>
    </message>
    <message>
        <source>_SectionedList_FamilyList_Section_By_MarriagePlace_NoSection</source>
        <translation>No Marriage Place</translation>
    </message>
    <message>
        <source>_SectionedList_SourceList_Section_By_Date_NoSection</source>
        <translation>No Date</translation>
    </message>
    <message>
        <source>_SectionedList_SourceList_Section_By_Place_NoSection</source>
        <translation>No Place</translation>
    </message>
    <message>
        <source>_SectionedList_ToDoList_Section_By_Status_NoSection</source>
        <translation>No Status</translation>
    </message>
    <message>
        <source>_SectionedList_ToDoList_Section_By_Priority_NoSection</source>
        <translation>No Priority</translation>
    </message>
    <message>
        <source>_SectionedList_PlaceList_Section_By_County_NoSection</source>
        <translation>No County</translation>
    </message>
    <message>
        <source>_SectionedList_PlaceList_Section_By_State_NoSection</source>
        <translation>No State</translation>
    </message>
    <message>
        <source>_SectionedList_PlaceList_Section_By_Country_NoSection</source>
        <translation>No Country</translation>
    </message>
    <message>
        <source>_SectionedList_PlaceList_Section_By_EventsCount_NoSection</source>
        <translation>No Events</translation>
    </message>
    <message>
        <source>_SectionedList_PlaceList_Section_By_EventsCount_One</source>
        <translation>1 Event</translation>
    </message>
    <message>
        <source>_SectionedList_PlaceList_Section_By_EventsCount</source>
        <translation>%1 Events</translation>
    </message>
</context>
</TS>
