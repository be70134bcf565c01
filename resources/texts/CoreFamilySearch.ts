<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreFamilySearch</name>
    <message>
        <source>_FamilySearch_Error_Disabled</source>
        <translation>FamilySearch is switched off. Switch it on under Preferences ▸ FamilySearch.</translation>
    </message>
    <message>
        <source>_SourceBoxDefaultCollectionTitle</source>
        <translation>Unsorted</translation>
    </message>
    <message>
        <source>_SourceReferenceTag_Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_SourceReferenceTag_Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>_SourceReferenceTag_Birth</source>
        <translation>Birth</translation>
    </message>
    <message>
        <source>_SourceReferenceTag_Christening</source>
        <translation>Christening</translation>
    </message>
    <message>
        <source>_SourceReferenceTag_Death</source>
        <translation>Death</translation>
    </message>
    <message>
        <source>_SourceReferenceTag_Burial</source>
        <translation>Burial</translation>
    </message>
    <message>
        <source>_SourceReferenceReasonPrefix</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <source>_CopyFamilySearchSourceToLocalUndoName</source>
        <translation>Copy FamilySearch Source</translation>
    </message>
    <message>
        <source>_AddLocalCitationUndoName</source>
        <translation>Add Citation</translation>
    </message>
    <message>
        <source>_RemoveLocalCitationUndoName</source>
        <translation>Remove Citation</translation>
    </message>
    <message>
        <source>_FamilySearch_Error_NoApplicationKey</source>
        <translation>No FamilySearch application key is set. Enter the key under Preferences ▸ FamilySearch.</translation>
    </message>
    <message>
        <source>_FamilySearch_Error_AddressRefused</source>
        <translation>The FamilySearch address %1 is not used: only encrypted (https) addresses are allowed, and plain ones only to this computer. Correct it under Preferences ▸ FamilySearch.</translation>
    </message>
    <message>
        <source>_FamilySearch_Error_LoginRefused</source>
        <translation>FamilySearch refused the login: %1</translation>
    </message>
    <message>
        <source>_FamilySearch_Error_RequestRefused</source>
        <translation>FamilySearch refused the request: %1</translation>
    </message>
    <message>
        <source>_FamilySearch_Error_WriteRefused</source>
        <translation>FamilySearch refused the change: %1</translation>
    </message>
    <message>
        <source>_FamilySearch_Error_Unreachable</source>
        <translation>FamilySearch could not be reached: %1</translation>
    </message>
    <message>
        <source>_FamilySearch_Error_SessionEnded</source>
        <translation>The FamilySearch session has ended (%1). Log in again.</translation>
    </message>
    <message>
        <source>_FamilySearch_Error_UnreadableAnswer</source>
        <translation>FamilySearch gave an answer that cannot be read: %1</translation>
    </message>
    <message>
        <source>_FamilySearch_Error_NotLoggedIn</source>
        <translation>You are not logged in to FamilySearch.</translation>
    </message>
    <message>
        <source>_FamilySearch_Error_TooManyRequests</source>
        <translation>FamilySearch is busy and asked to wait too often. Try again later.</translation>
    </message>
    <message>
        <source>_CompareSection_Names</source>
        <translation>Names</translation>
    </message>
    <message>
        <source>_CompareSection_Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>_CompareSection_Birth</source>
        <translation>Birth</translation>
    </message>
    <message>
        <source>_CompareSection_Christening</source>
        <translation>Christening</translation>
    </message>
    <message>
        <source>_CompareSection_Death</source>
        <translation>Death</translation>
    </message>
    <message>
        <source>_CompareSection_Burial</source>
        <translation>Burial</translation>
    </message>
    <message>
        <source>_CompareSection_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_CompareSection_Partners</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_CompareSection_Children</source>
        <translation>Children</translation>
    </message>
    <message>
        <source>_Compare_Gender_Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>_Compare_Gender_Female</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>_Compare_Gender_Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>_Compare_Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_Compare_Place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_Compare_Undo_Reject</source>
        <translation>Reject FamilySearch Match</translation>
    </message>
    <message>
        <source>_Compare_Undo_CreateLocalPerson</source>
        <translation>Add Person from FamilySearch</translation>
    </message>
    <message>
        <source>_Compare_Undo_TakeDate</source>
        <translation>Take Date from FamilySearch</translation>
    </message>
    <message>
        <source>_Compare_Undo_TakePlace</source>
        <translation>Take Place from FamilySearch</translation>
    </message>
    <message>
        <source>_Compare_Undo_TakeGender</source>
        <translation>Take Gender from FamilySearch</translation>
    </message>
    <message>
        <source>_Compare_Undo_TakeName</source>
        <translation>Take Name from FamilySearch</translation>
    </message>
    <message>
        <source>_Compare_Undo_Remove</source>
        <translation>Remove Value</translation>
    </message>
    <message>
        <source>_Compare_Reason_SendDate</source>
        <translation>Why do you change the date on FamilySearch?</translation>
    </message>
    <message>
        <source>_Compare_Reason_SendPlace</source>
        <translation>Why do you change the place on FamilySearch?</translation>
    </message>
    <message>
        <source>_Compare_Reason_SendName</source>
        <translation>Why do you change the name on FamilySearch?</translation>
    </message>
    <message>
        <source>_Compare_Reason_RemoveName</source>
        <translation>Why do you remove this name from FamilySearch?</translation>
    </message>
    <message>
        <source>_Compare_Reason_SendGender</source>
        <translation>Why do you change the gender on FamilySearch?</translation>
    </message>
    <message>
        <source>_Compare_Reason_SendRelationship</source>
        <translation>Why do you add this relationship on FamilySearch?</translation>
    </message>
    <message>
        <source>_Compare_Reason_RemoveRelationship</source>
        <translation>Why do you remove this relationship from FamilySearch?</translation>
    </message>
    <message>
        <source>_Compare_Reason_NotAMatch</source>
        <translation>Why are these two persons not the same person?</translation>
    </message>
    <message>
        <source>_Compare_SelectPlace_Question</source>
        <translation>Which place of FamilySearch is “%1”?</translation>
    </message>
    <message>
        <source>_Compare_Reason_Remove</source>
        <translation>Why do you remove this from FamilySearch?</translation>
    </message>
    <message>
        <source>_Compare_TakeName_Question</source>
        <translation>Take “%1” from FamilySearch as</translation>
    </message>
    <message>
        <source>_Compare_TakeName_Replace</source>
        <translation>The person’s name</translation>
    </message>
    <message>
        <source>_Compare_TakeName_Add</source>
        <translation>An additional name</translation>
    </message>
    <message>
        <source>_Compare_Reason_Merge</source>
        <translation>Why are these two persons the same person?</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasks_UpdatedSection</source>
        <translation>Changed on FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasks_MatchedSection</source>
        <translation>Possible matches</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasks_FurtherInformationSection</source>
        <translation>Further information on FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasks_OneMatch</source>
        <translation>1 possible match</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasks_Matches</source>
        <translation>%1 possible matches</translation>
    </message>
    <message>
        <source>_FamilySearchFurtherInformation_Birth</source>
        <translation>Birth</translation>
    </message>
    <message>
        <source>_FamilySearchFurtherInformation_Christening</source>
        <translation>Christening</translation>
    </message>
    <message>
        <source>_FamilySearchFurtherInformation_Death</source>
        <translation>Death</translation>
    </message>
    <message>
        <source>_FamilySearchFurtherInformation_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_FamilySearchFurtherInformation_Partners</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_Ordinance_Baptism</source>
        <translation>Baptism</translation>
    </message>
    <message>
        <source>_Ordinance_Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>_Ordinance_Initiatory</source>
        <translation>Initiatory</translation>
    </message>
    <message>
        <source>_Ordinance_Endowment</source>
        <translation>Endowment</translation>
    </message>
    <message>
        <source>_Ordinance_SealingToParents</source>
        <translation>Sealing to Parents</translation>
    </message>
    <message>
        <source>_Ordinance_SealingToSpouse</source>
        <translation>Sealing to Spouse</translation>
    </message>
    <message>
        <source>_Ordinance_LDSPrefix</source>
        <translation>LDS %1</translation>
    </message>
    <message>
        <source>_OrdinanceStatus_Ready</source>
        <translation>Ready to reserve</translation>
    </message>
    <message>
        <source>_OrdinanceStatus_Reserved</source>
        <translation>Reserved</translation>
    </message>
    <message>
        <source>_OrdinanceStatus_ReservedByYou</source>
        <translation>Reserved by you</translation>
    </message>
    <message>
        <source>_OrdinanceStatus_SharedWithTemple</source>
        <translation>Shared with the temple</translation>
    </message>
    <message>
        <source>_OrdinanceStatus_Completed</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>_OrdinanceStatus_NotAvailable</source>
        <translation>Not available</translation>
    </message>
    <message>
        <source>_OrdinanceStatus_Other</source>
        <translation>Needs more information</translation>
    </message>
    <message>
        <source>_NoReservedOrdinancesFoundPlaceholder</source>
        <translation>You have no reserved ordinances.</translation>
    </message>
    <message>
        <source>_NoReservableOrdinancesFoundPlaceholder</source>
        <translation>No persons of this database have ordinances ready to reserve.</translation>
    </message>
    <message>
        <source>_OrdinancesCountReadyForReserve_OneSingular</source>
        <translation>One ordinance ready</translation>
    </message>
    <message>
        <source>_OrdinancesCountReadyForReserve_Plural</source>
        <translation>%1 ordinances ready</translation>
    </message>
    <message>
        <source>_FamilySearchReservations_DeleteAllMessage</source>
        <translation>Unreserve all ordinances of this person?</translation>
    </message>
    <message>
        <source>_FamilySearchReservations_DeleteAllInformative</source>
        <translation>The ordinances become available to others again.</translation>
    </message>
    <message>
        <source>_FamilySearchReservations_UnreserveButton</source>
        <translation>Unreserve</translation>
    </message>
</context>
</TS>
