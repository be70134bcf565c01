<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreCommon</name>
    <message>
        <source>_Common_OKButton</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>_Common_CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>_Common_CloseButton</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>_Common_CopyButton</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>_Common_DeleteButton</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>_Common_DisableButton</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>_Common_Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>_Common_ImportButton</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>_Common_LaterButton</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>_Common_NeverButton</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>_Common_NextButton</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>_Common_OpenButton</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>_Common_PreviousButton</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>_Common_QuitButton</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>_Common_RemoveButton</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_Common_ReplaceButton</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>_Common_ResetButton</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>_Common_RetryButton</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>_Common_SelectButton</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>_Common_StopSharingButton</source>
        <translation>Stop Sharing</translation>
    </message>
    <message>
        <source>_Common_Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>_Common_Female</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>_Common_UnknownGender</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>_Common_Man</source>
        <translation>Man</translation>
    </message>
    <message>
        <source>_Common_Woman</source>
        <translation>Woman</translation>
    </message>
    <message>
        <source>_Common_Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Common_Partner1</source>
        <translation>Partner 1</translation>
    </message>
    <message>
        <source>_Common_Partner2</source>
        <translation>Partner 2</translation>
    </message>
    <message>
        <source>_Common_Partners</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_Common_Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_Common_Family</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>_Common_Families</source>
        <translation>Families</translation>
    </message>
    <message>
        <source>_Common_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_Common_Children</source>
        <translation>Children</translation>
    </message>
    <message>
        <source>_Common_BrothersAndSisters</source>
        <translation>Brothers and Sisters</translation>
    </message>
    <message>
        <source>_Common_PersonEvents</source>
        <translation>Person Events</translation>
    </message>
    <message>
        <source>_Common_FamilyEvents</source>
        <translation>Family Events</translation>
    </message>
    <message>
        <source>_Common_PersonFacts</source>
        <translation>Person Facts</translation>
    </message>
    <message>
        <source>_Common_FirstName</source>
        <translation>First Name</translation>
    </message>
    <message>
        <source>_Common_LastName</source>
        <translation>Last Name</translation>
    </message>
    <message>
        <source>_Common_Age</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>_Common_Kekule</source>
        <translation>Kekule Number</translation>
    </message>
    <message>
        <source>_Common_Generation</source>
        <translation>Generation</translation>
    </message>
    <message>
        <source>_Common_BirthDate</source>
        <translation>Birth Date</translation>
    </message>
    <message>
        <source>_Common_BirthPlace</source>
        <translation>Birth Place</translation>
    </message>
    <message>
        <source>_Common_ChristeningDate</source>
        <translation>Christening Date</translation>
    </message>
    <message>
        <source>_Common_DeathDate</source>
        <translation>Death Date</translation>
    </message>
    <message>
        <source>_Common_DeathPlace</source>
        <translation>Death Place</translation>
    </message>
    <message>
        <source>_Common_MarriageDate</source>
        <translation>Marriage Date</translation>
    </message>
    <message>
        <source>_Common_MarriagePlace</source>
        <translation>Marriage Place</translation>
    </message>
    <message>
        <source>_Common_Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_Common_Place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_Common_Country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>_Common_County</source>
        <translation>County</translation>
    </message>
    <message>
        <source>_Common_State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>_Common_EventsAtThisPlace</source>
        <translation>Events at this Place</translation>
    </message>
    <message>
        <source>_Common_Abbreviation</source>
        <translation>Abbreviation</translation>
    </message>
    <message>
        <source>_Common_Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>_Common_Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_Common_Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_Common_Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>_Common_Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>_Common_Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>_Common_ChangeDate</source>
        <translation>Change Date</translation>
    </message>
    <message>
        <source>_Common_CreationDate</source>
        <translation>Creation Date</translation>
    </message>
    <message>
        <source>_Common_Assigned_Entries</source>
        <translation>Assigned Entries</translation>
    </message>
    <message>
        <source>_Common_None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>_Common_Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>_Common_UnknownPerson</source>
        <translation>Unknown Person</translation>
    </message>
    <message>
        <source>_Common_UnnamedPerson</source>
        <translation>Unnamed Person</translation>
    </message>
    <message>
        <source>_Common_UnnamedFamily</source>
        <translation>Unnamed Family</translation>
    </message>
    <message>
        <source>_Common_UnnamedPlace</source>
        <translation>Unnamed Place</translation>
    </message>
    <message>
        <source>_Common_UnnamedSource</source>
        <translation>Unnamed Source</translation>
    </message>
    <message>
        <source>_Common_UnnamedTitle</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>_Common_ContextualMenu_ChangeLabel</source>
        <translation>Change Label</translation>
    </message>
    <message>
        <source>_Common_Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_Common_Search_Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>_Common_Search_Menu_Title</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_Common_Search_Options</source>
        <translation>Search Options</translation>
    </message>
    <message>
        <source>_Common_Search_Recent</source>
        <translation>Recent Searches</translation>
    </message>
    <message>
        <source>_Common_Sorting_ByDate</source>
        <translation>By Date</translation>
    </message>
    <message>
        <source>_Common_Sorting_ByFirstName</source>
        <translation>By First Name</translation>
    </message>
    <message>
        <source>_Common_Sorting_ByLastName</source>
        <translation>By Last Name</translation>
    </message>
    <message>
        <source>_Common_SaveButton</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>_Common_DiscardButton</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>_Common_Age_OneYear</source>
        <translation>1 year</translation>
    </message>
    <message>
        <source>_Common_Age_Years</source>
        <translation>%d years</translation>
    </message>
    <message>
        <source>_Common_Age_OneMonth</source>
        <translation>1 month</translation>
    </message>
    <message>
        <source>_Common_Age_Months</source>
        <translation>%d months</translation>
    </message>
    <message>
        <source>_Common_Age_OneDay</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>_Common_Age_Days</source>
        <translation>%d days</translation>
    </message>
    <message>
        <source>_Common_TextFormat_BoldButton</source>
        <translation>B</translation>
    </message>
    <message>
        <source>_Common_TextFormat_ItalicButton</source>
        <translation>I</translation>
    </message>
    <message>
        <source>_Common_TextFormat_Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>_Common_TextFormat_Italic</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>_Common_TextFormat_AlignLeft</source>
        <translation>Align Left</translation>
    </message>
    <message>
        <source>_Common_TextFormat_AlignCenter</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>_Common_TextFormat_AlignRight</source>
        <translation>Align Right</translation>
    </message>
</context>
</TS>
