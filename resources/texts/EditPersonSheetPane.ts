<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditPersonSheetPane</name>
    <message>
        <source>_OpenMapWidget</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>_OpenMiniTimelineWidget</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>_OpenPlausibilityWidget</source>
        <translation>Plausibility</translation>
    </message>
    <message>
        <source>_FamilySearchButton</source>
        <translation>FamilySearch</translation>
    </message>
    <message>
        <source>_EditPersonSheetPaneName</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_EditPersonSheet_NoPersonsPresentMessage</source>
        <translation>There is no person in this family tree yet.</translation>
    </message>
    <message>
        <source>_EditPersonSheet_CreatePersonButton</source>
        <translation>Add a Person</translation>
    </message>
    <message>
        <source>_DeletePersonAlertMessage</source>
        <translation>Do you really want to delete “%@”?</translation>
    </message>
    <message>
        <source>_TouchBar_AddPerson</source>
        <translation>New Person</translation>
    </message>
    <message>
        <source>_NameContentView_Title</source>
        <translation>Name</translation>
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
        <source>_GenderPopupButton</source>
        <translation>Gender:</translation>
    </message>
    <message>
        <source>_GenderPopupButtonMale</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>_GenderPopupButtonFemale</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>_GenderPopupButtonUnknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>_AdditionalNamesContentView_Title</source>
        <translation>Additional Names</translation>
    </message>
    <message>
        <source>_AddAdditionalNameButton</source>
        <translation>Add Name</translation>
    </message>
    <message>
        <source>_RemoveAdditionalNameButton</source>
        <translation>Remove Name</translation>
    </message>
    <message>
        <source>_NoActionsAvailableForAdditionalNameButton</source>
        <translation>No Actions Available</translation>
    </message>
    <message>
        <source>_SelectPresetAdditionalNames</source>
        <translation>Choose the kinds of names that always have a row for every person:</translation>
    </message>
    <message>
        <source>_AgeDisplayString</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>_PreviousPerson_FromFather_Son</source>
        <translation>Son of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_FromFather_Daugther</source>
        <translation>Daughter of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_FromMother_Son</source>
        <translation>Son of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_FromMother_Daugther</source>
        <translation>Daughter of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_FromSon_Father</source>
        <translation>Father of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_FromDaughter_Father</source>
        <translation>Father of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_FromSon_Mother</source>
        <translation>Mother of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_FromDaughter_Mother</source>
        <translation>Mother of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_MalePartner</source>
        <translation>Partner of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_FemalePartner</source>
        <translation>Partner of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_SisterOf</source>
        <translation>Sister of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_BrotherOf</source>
        <translation>Brother of %@</translation>
    </message>
</context>
</TS>
