<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditFamilySheetPane</name>
    <message>
        <source>_EditFamilySheetPane_ChildsBorderBarView_ChildRelation</source>
        <translation>Relation to the Parents</translation>
    </message>
    <message>
        <source>_SelectPresetEvents</source>
        <translation>Every family shows a row for these events, ready to be filled in:</translation>
    </message>
    <message>
        <source>_EditFamilySheetPaneName</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>_EditFamilySheet_NoFamilyPresentMessage</source>
        <translation>There is no family in this family tree yet.</translation>
    </message>
    <message>
        <source>_EditFamilySheet_CreateFamilyButton</source>
        <translation>Create First Family</translation>
    </message>
    <message>
        <source>_OpenPersonContextViewWidget</source>
        <translation>Context</translation>
    </message>
    <message>
        <source>_OpenHistoryWidget</source>
        <translation>History</translation>
    </message>
    <message>
        <source>_OpenLargeFamilyListWidget</source>
        <translation>All Families</translation>
    </message>
    <message>
        <source>_FurtherActionsButton</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>_AddNewFamily</source>
        <translation>Add New Family</translation>
    </message>
    <message>
        <source>_DeleteFamily</source>
        <translation>Delete Family…</translation>
    </message>
    <message>
        <source>_DeleteFamilyAlertMessage</source>
        <translation>Do you really want to delete the family “%@”?</translation>
    </message>
    <message>
        <source>_FirstNameTextField</source>
        <translation>First Name:</translation>
    </message>
    <message>
        <source>_LastNameTextField</source>
        <translation>Last Name:</translation>
    </message>
    <message>
        <source>_NameMiddleTextField</source>
        <translation>Middle Name:</translation>
    </message>
    <message>
        <source>_NamePrefixTextField</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>_NameSuffixTextField</source>
        <translation>Suffix:</translation>
    </message>
    <message>
        <source>_MarriedNameTextField</source>
        <translation>Married Name:</translation>
    </message>
    <message>
        <source>_AddNewManButton</source>
        <translation>Add Man</translation>
    </message>
    <message>
        <source>_AddNewWomanButton</source>
        <translation>Add Woman</translation>
    </message>
    <message>
        <source>_AddNewChildButton</source>
        <translation>Add Child</translation>
    </message>
    <message>
        <source>_EditFamilySheet_TouchBar_JumpToRelatives</source>
        <translation>Relatives</translation>
    </message>
    <message>
        <source>_AddExistingManButton</source>
        <translation>Choose an Existing Person…</translation>
    </message>
    <message>
        <source>_AddExistingWomanButton</source>
        <translation>Choose an Existing Person…</translation>
    </message>
    <message>
        <source>_PersonOptionsMenuTitle</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>_DeletePersonFromFamilyMenuItem</source>
        <translation>Remove from Family</translation>
    </message>
    <message>
        <source>_DeletePersonMenuItem</source>
        <translation>Delete Person…</translation>
    </message>
    <message>
        <source>_EditPersonButton</source>
        <translation>Edit Person</translation>
    </message>
    <message>
        <source>_FamilyEventsContentViewTitle</source>
        <translation>Family Events</translation>
    </message>
    <message>
        <source>_NoFamilyEventsFoundPlaceholder</source>
        <translation>No family events yet.</translation>
    </message>
    <message>
        <source>_AddFamilyEventButton</source>
        <translation>Add Family Event</translation>
    </message>
    <message>
        <source>_EditFamilyEventButton</source>
        <translation>Edit Family Event…</translation>
    </message>
    <message>
        <source>_RemoveFamilyEventButton</source>
        <translation>Remove Family Event</translation>
    </message>
    <message>
        <source>_EditFamilySheetPane_ParentsBorderBarView_AddFather</source>
        <translation>Add Father of %@</translation>
    </message>
    <message>
        <source>_EditFamilySheetPane_ParentsBorderBarView_AddMother</source>
        <translation>Add Mother of %@</translation>
    </message>
    <message>
        <source>_EditFamilySheetPane_ParentsBorderBarView_AddParents</source>
        <translation>Add Parents of %@</translation>
    </message>
    <message>
        <source>_ActionsMenuAddNewPersonAsParent</source>
        <translation>Add New Person as Parent</translation>
    </message>
    <message>
        <source>_ActionsMenuAddExistingPersonAsParent</source>
        <translation>Choose Existing Person as Parent…</translation>
    </message>
    <message>
        <source>_EditFamilySheetPane_ParentsBorderBarView_ActionsMenuEditFamily</source>
        <translation>Edit Family “%@”</translation>
    </message>
    <message>
        <source>_EditFamilySheetPane_ParentsBorderBarView_ActionsMenuEditPerson</source>
        <translation>Edit Person</translation>
    </message>
    <message>
        <source>_ActionsMenuDeletePerson</source>
        <translation>Delete Person</translation>
    </message>
    <message>
        <source>_ActionsMenuRemovePersonFromFamily</source>
        <translation>Remove from Family</translation>
    </message>
    <message>
        <source>_EditPersonSheetPane_ChildsBorderBarView_AddChild</source>
        <translation>Add Child</translation>
    </message>
    <message>
        <source>_ActionsMenuAddNewPersonAsChild</source>
        <translation>Add New Person as Child</translation>
    </message>
    <message>
        <source>_ActionsMenuAddExistingPersonAsChild</source>
        <translation>Choose Existing Person as Child…</translation>
    </message>
    <message>
        <source>_EditFamilySheetPane_ChildsBorderBarView_ActionsMenuEditFamily</source>
        <translation>Edit Family “%@”</translation>
    </message>
    <message>
        <source>_EditFamilySheetPane_ChildsBorderBarView_ActionsMenuNewFamily</source>
        <translation>New Family with This Person</translation>
    </message>
    <message>
        <source>_EditFamilySheetPane_ChildsBorderBarView_ActionsMenuEditPerson</source>
        <translation>Edit Person</translation>
    </message>
</context>
</TS>
