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
        <source>_PreviousPerson_FromFather_Child</source>
        <translation>Child of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_FromMother_Child</source>
        <translation>Child of %@</translation>
    </message>
    <message>
        <source>_PreviousPerson_SiblingOf</source>
        <translation>Sibling of %@</translation>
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
    <message>
        <source>_EditPersonSheetPane_ParentsBorderBarView_AddFather</source>
        <translation>Add Father</translation>
    </message>
    <message>
        <source>_EditPersonSheetPane_ParentsBorderBarView_AddMother</source>
        <translation>Add Mother</translation>
    </message>
    <message>
        <source>_EditPersonSheetPane_ParentsBorderBarView_AddFatherWithName</source>
        <translation>Add Father of %@</translation>
    </message>
    <message>
        <source>_EditPersonSheetPane_ParentsBorderBarView_AddMotherWithName</source>
        <translation>Add Mother of %@</translation>
    </message>
    <message>
        <source>_OldestAncestorsButton</source>
        <translation>Oldest Ancestors</translation>
    </message>
    <message>
        <source>_AddFurtherFatherButton</source>
        <translation>Add Another Father</translation>
    </message>
    <message>
        <source>_AddFurtherMotherButton</source>
        <translation>Add Another Mother</translation>
    </message>
    <message>
        <source>_BrotherOrSisterOfFamilyMenuItem</source>
        <translation>Brothers and Sisters of %@</translation>
    </message>
    <message>
        <source>_AddBrotherMenuItem</source>
        <translation>Add Brother</translation>
    </message>
    <message>
        <source>_AddSisterMenuItem</source>
        <translation>Add Sister</translation>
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
        <source>_ActionsMenuEditFamily</source>
        <translation>Edit Family</translation>
    </message>
    <message>
        <source>_ActionsMenuEditParentFamily</source>
        <translation>Edit Family of Parents</translation>
    </message>
    <message>
        <source>_ActionsMenuEditPartnerFamily</source>
        <translation>Edit Own Family</translation>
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
        <source>_EditPersonSheetPane_ParentsBorderBarView_DuplicateFamilyInformative</source>
        <translation>Merge the two families?</translation>
    </message>
    <message>
        <source>_EditPersonSheetPane_ParentsBorderBarView_DuplicateFamilyMessage</source>
        <translation>%@ and %@ now have two families. Merge them into one, keeping the children, events, notes, sources, media and labels of both?</translation>
    </message>
    <message>
        <source>_EditPersonSheetPane_ParentsBorderBarView_DuplicateFamilyMergeButton</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>_EditPersonSheetPane_PartnersAndChildsBorderBarView_AddPartner</source>
        <translation>Add Partner</translation>
    </message>
    <message>
        <source>_EditPersonSheetPane_PartnersAndChildsBorderBarView_AddChild</source>
        <translation>Add Child</translation>
    </message>
    <message>
        <source>_YoungestDescendantsButton</source>
        <translation>Youngest Descendants</translation>
    </message>
    <message>
        <source>_AddNewFurtherPartnerMenuItem</source>
        <translation>Add New Partner</translation>
    </message>
    <message>
        <source>_AddExistingFurtherPartnerMenuItem</source>
        <translation>Choose Existing Person as Partner…</translation>
    </message>
    <message>
        <source>_AddFurtherPartnerButton</source>
        <translation>+</translation>
    </message>
    <message>
        <source>_PartnersBorderBarLabel</source>
        <translation>Partners</translation>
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
        <source>_ActionsMenuAddNewPersonAsPartner</source>
        <translation>Add New Person as Partner</translation>
    </message>
    <message>
        <source>_ActionsMenuAddExistingPersonAsPartner</source>
        <translation>Choose Existing Person as Partner…</translation>
    </message>
    <message>
        <source>_PersonEventsContentView_Title</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>_PersonEventsContentView_NoEventsPresentPlaceholder</source>
        <translation>No events</translation>
    </message>
    <message>
        <source>_AddPersonEventButton</source>
        <translation>Add Event</translation>
    </message>
    <message>
        <source>_EditPersonEventButton</source>
        <translation>Edit Event…</translation>
    </message>
    <message>
        <source>_RemovePersonEventButton</source>
        <translation>Remove Event</translation>
    </message>
    <message>
        <source>_RemovePlaceholderPersonEventButton</source>
        <translation>Clear Event</translation>
    </message>
    <message>
        <source>_SelectPresetEvents</source>
        <translation>Every person shows a row for these events, ready to be filled in:</translation>
    </message>
    <message>
        <source>_AdditionalFamilyEventsContentView_Title</source>
        <translation>Family Events</translation>
    </message>
    <message>
        <source>_NoPartnerFoundPlaceholder</source>
        <translation>Not a partner in any family</translation>
    </message>
    <message>
        <source>_NoFamilyEventsFoundPlaceholder</source>
        <translation>No family events</translation>
    </message>
    <message>
        <source>_NoPartnerFound</source>
        <translation>No partner</translation>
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
        <source>_RemovePlaceholderFamilyEventButton</source>
        <translation>Clear Family Event</translation>
    </message>
    <message>
        <source>_EditFamilyButton</source>
        <translation>Edit Family…</translation>
    </message>
    <message>
        <source>_PersonFactsContentView_Title</source>
        <translation>Facts</translation>
    </message>
    <message>
        <source>_PersonFactsContentView_NoFactsPresentPlaceholder</source>
        <translation>No facts</translation>
    </message>
    <message>
        <source>_AddPersonFactButton</source>
        <translation>Add Fact</translation>
    </message>
    <message>
        <source>_EditPersonFactButton</source>
        <translation>Edit Fact…</translation>
    </message>
    <message>
        <source>_RemovePersonFactButton</source>
        <translation>Remove Fact</translation>
    </message>
    <message>
        <source>_RemovePlaceholderPersonFactButton</source>
        <translation>Clear Fact</translation>
    </message>
    <message>
        <source>_SelectPresetFacts</source>
        <translation>Every person shows a row for these facts, ready to be filled in:</translation>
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
        <source>_OpenLargePersonListWidget</source>
        <translation>All Persons</translation>
    </message>
    <message>
        <source>_FurtherActionsButton</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>_AddNewPerson</source>
        <translation>Add New Person</translation>
    </message>
    <message>
        <source>_DeletePerson</source>
        <translation>Delete Person…</translation>
    </message>
    <message>
        <source>_MarkAsStartPerson</source>
        <translation>Mark as Start Person</translation>
    </message>
    <message>
        <source>_SearchForDuplicatePersons</source>
        <translation>Search for Duplicates…</translation>
    </message>
    <message>
        <source>_ShowReferenceNumbers</source>
        <translation>Reference Numbers…</translation>
    </message>
    <message>
        <source>_AssignKekuleNumbers</source>
        <translation>Assign Ancestor Numbers from This Person</translation>
    </message>
    <message>
        <source>_ResetKekuleNumbers</source>
        <translation>Reset All Ancestor Numbers</translation>
    </message>
    <message>
        <source>_EditPersonSheet_TouchBar_AddRelatives</source>
        <translation>Add Relatives</translation>
    </message>
    <message>
        <source>_EditPersonSheet_TouchBar_JumpToRelatives</source>
        <translation>Relatives</translation>
    </message>
    <message>
        <source>_MarkAsPrivateMenuItem</source>
        <translation>Mark as Private</translation>
    </message>
    <message>
        <source>_MarkAsNotPrivateMenuItem</source>
        <translation>Mark as Not Private</translation>
    </message>
</context>
</TS>
