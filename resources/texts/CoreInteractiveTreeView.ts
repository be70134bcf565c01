<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreInteractiveTreeView</name>
    <message>
        <source>_InteractiveTreeView_Action_Edit</source>
        <translation>Edit Person</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_EditFamily</source>
        <translation>Edit Family</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_SetAsRoot</source>
        <translation>Set as Root</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddRelative</source>
        <translation>Add Relative</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddFather</source>
        <translation>New Father</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddMother</source>
        <translation>New Mother</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddPartner</source>
        <translation>New Partner</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddChild</source>
        <translation>New Child</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddBrother</source>
        <translation>New Brother</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddSister</source>
        <translation>New Sister</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddExistingRelative</source>
        <translation>Existing Person</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddExistingFather</source>
        <translation>As Father…</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddExistingMother</source>
        <translation>As Mother…</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddExistingPartner</source>
        <translation>As Partner…</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddExistingChild</source>
        <translation>Existing Person as Child…</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_AddExistingSibling</source>
        <translation>As Brother or Sister…</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_Delete</source>
        <translation>Delete Person</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_CompareWithFamilySearch</source>
        <translation>Compare with FamilySearch</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_ShowFamilySearchMatches</source>
        <translation>Show FamilySearch Matches</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_Action_UploadToFamilySearch</source>
        <translation>Upload to FamilySearch</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_ChooseFamily_Title</source>
        <translation>Which family should the child of %@ belong to?</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_ChooseFamily_Informative</source>
        <translation>The person is a partner in several families.</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_ChooseFamily_WithPartnerFormat</source>
        <translation>With %@</translation>
    </message>
    <message>
        <source>_InteractiveTreeView_ChooseFamily_WithoutPartner</source>
        <translation>Without a partner</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_CreateFirstPersonOverlayView_Title</source>
        <translation>This family tree is empty</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_CreateFirstPersonOverlayView_Message</source>
        <translation>Start with yourself or with the person your research is about; parents, partners and children are added from there.</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_CreateFirstPersonOverlayView_ReadOnlyMessage</source>
        <translation>The database is read-only, so no person can be added.</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_CreateFirstPersonOverlayView_CreateFirstPersonButton</source>
        <translation>Create First Person</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_BirthFormat</source>
        <translation>b. %@</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_DeathFormat</source>
        <translation>d. %@</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_LifeSpanFormat</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_UnnamedPerson</source>
        <translation>Unnamed person</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_RootGeneration</source>
        <translation>Root person</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_FamilySearchPerson</source>
        <translation>FamilySearch person</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_ZoomIn</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_ZoomOut</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>_InteractiveTreeView3DViewer_FocusButton</source>
        <translation>Show the Family of This Person</translation>
    </message>
</context>
</TS>
