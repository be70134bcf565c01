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
</context>
</TS>
