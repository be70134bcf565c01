<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreScopes</name>
    <message>
        <source>_Scopes_ScopeSelectionMenu_NoScope</source>
        <translation>No Scope</translation>
    </message>
    <message>
        <source>_Scopes_ScopeSelectionMenu_EditScopes</source>
        <translation>Edit Scopes…</translation>
    </message>
    <message>
        <source>_Scopes_Unnamed_Scope</source>
        <translation>Unnamed Scope</translation>
    </message>
    <message>
        <source>_Scopes_Description_NoFilters</source>
        <translation>No filters: every object is shown</translation>
    </message>
    <message>
        <source>_Scopes_Filter_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_Scopes_Filter_description</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_Scopes_Filter_gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>_Scopes_Filter_label</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>_Scopes_Filter_personEvent</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>_Scopes_Filter_familyEvent</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>_Scopes_Filter_eventPlace</source>
        <translation>Event at Place</translation>
    </message>
    <message>
        <source>_Scopes_Filter_relative</source>
        <translation>Relative</translation>
    </message>
    <message>
        <source>_Scopes_Filter_bookmarked</source>
        <translation>Bookmarked</translation>
    </message>
    <message>
        <source>_Scopes_Filter_private</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>_Scopes_Choice_contains</source>
        <translation>contains</translation>
    </message>
    <message>
        <source>_Scopes_Choice_beginsWith</source>
        <translation>begins with</translation>
    </message>
    <message>
        <source>_Scopes_Choice_is</source>
        <translation>is</translation>
    </message>
    <message>
        <source>_Scopes_Choice_doesNotContain</source>
        <translation>does not contain</translation>
    </message>
    <message>
        <source>_Scopes_Choice_male</source>
        <translation>male</translation>
    </message>
    <message>
        <source>_Scopes_Choice_female</source>
        <translation>female</translation>
    </message>
    <message>
        <source>_Scopes_Choice_unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>_Scopes_Choice_hasLabel</source>
        <translation>has label</translation>
    </message>
    <message>
        <source>_Scopes_Choice_hasNotLabel</source>
        <translation>does not have label</translation>
    </message>
    <message>
        <source>_Scopes_Choice_ancestorOf</source>
        <translation>is an ancestor of</translation>
    </message>
    <message>
        <source>_Scopes_Choice_descendantOf</source>
        <translation>is a descendant of</translation>
    </message>
    <message>
        <source>_Scopes_Choice_isSet</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>_Scopes_Choice_isNotSet</source>
        <translation>no</translation>
    </message>
    <message>
        <source>_Scopes_Placeholder_Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_Scopes_NoSelectedObject_Person</source>
        <translation>Choose a Person…</translation>
    </message>
    <message>
        <source>_Scopes_NoSelectedObject_Place</source>
        <translation>Choose a Place…</translation>
    </message>
    <message>
        <source>_Scopes_Default_BookmarkedPersons</source>
        <translation>Bookmarked Persons</translation>
    </message>
    <message>
        <source>_Scopes_Default_Women</source>
        <translation>Women</translation>
    </message>
    <message>
        <source>_Scopes_Default_Men</source>
        <translation>Men</translation>
    </message>
    <message>
        <source>_Scopes_Default_PrivatePersons</source>
        <translation>Private Persons</translation>
    </message>
    <message>
        <source>_Scopes_Default_BookmarkedFamilies</source>
        <translation>Bookmarked Families</translation>
    </message>
    <message>
        <source>_Scopes_Default_BookmarkedPlaces</source>
        <translation>Bookmarked Places</translation>
    </message>
    <message>
        <source>_Scopes_Default_BookmarkedSources</source>
        <translation>Bookmarked Sources</translation>
    </message>
    <message>
        <source>_Scopes_EditScopes_HeaderTitle</source>
        <translation>Edit Scopes</translation>
    </message>
    <message>
        <source>_Scopes_EditScopes_NameColumn</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_Scopes_EditScopes_DescriptionColumn</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>_Scopes_EditScopes_AddButton</source>
        <translation>Add Scope</translation>
    </message>
    <message>
        <source>_Scopes_EditScopes_EditButton</source>
        <translation>Edit…</translation>
    </message>
    <message>
        <source>_Scopes_EditScopes_NoScopes_InformativeString</source>
        <translation>No Scopes</translation>
    </message>
    <message>
        <source>_Scopes_EditScopes_DeleteScopeAlertMessage</source>
        <translation>Do you really want to delete the scope “%1”?</translation>
    </message>
    <message>
        <source>_Scopes_EditScope_HeaderTitle</source>
        <translation>Edit Scope</translation>
    </message>
    <message>
        <source>_Scopes_EditScope_ScopeName</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>_Scopes_EditScope_AddFilter</source>
        <translation>Add Filter</translation>
    </message>
    <message>
        <source>_Scopes_EditScope_NoFilters_Message</source>
        <translation>This scope has no filters yet. Add a filter with “Add Filter” to choose which objects the scope shows.</translation>
    </message>
    <message>
        <source>_Scopes_SelectScope_HeaderTitle</source>
        <translation>Select Scope</translation>
    </message>
    <message>
        <source>_Scopes_SelectScope_SelectButton</source>
        <translation>Select</translation>
    </message>
</context>
</TS>
