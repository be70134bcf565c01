<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>FamilySearch</name>
    <message>
        <source>_FamilySearchLoginPaneName</source>
        <translation>FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_Title</source>
        <translation>Log in to FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_UserName</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_Password</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_AutoLogin</source>
        <translation>Log in automatically when this tree opens</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_LoginButton</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_CreateAccountText</source>
        <translation>No FamilySearch account yet? An account is free.</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_CreateAccountButton</source>
        <translation>Create Account…</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_EnterUserNameAndPasswordMessage</source>
        <translation>Enter your user name and password.</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_EnterUserNameAndPasswordInformative</source>
        <translation>Both are needed to log in to FamilySearch.</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_LoginFailedMessage</source>
        <translation>The login to FamilySearch failed.</translation>
    </message>
    <message>
        <source>_FamilySearchLoginPane_LoginFailedInformative</source>
        <translation>Check your user name and password, and that the computer is online.</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_StorePasswordInKeyChainMessage</source>
        <translation>Keep the password in your keychain?</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_StorePasswordInKeyChainInformative</source>
        <translation>The desktop's keychain keeps the password, so that you need not type it again and the tree can log in when it opens. Nothing else stores it.</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_PasswordCannotBeKeptMessage</source>
        <translation>The password cannot be kept.</translation>
    </message>
    <message>
        <source>_FamilySearchLogin_PasswordCannotBeKeptInformative</source>
        <translation>No keychain (secret service) runs on this desktop, so the password is asked for at every login.</translation>
    </message>
    <message>
        <source>_FamilySearchError_Message</source>
        <translation>FamilySearch</translation>
    </message>
    <message>
        <source>_ChangeHistoryButton</source>
        <translation>Change History…</translation>
    </message>
    <message>
        <source>_CompareButton</source>
        <translation>Compare…</translation>
    </message>
    <message>
        <source>_DetailsButton</source>
        <translation>Details…</translation>
    </message>
    <message>
        <source>_DiscussionsButton</source>
        <translation>Discussions…</translation>
    </message>
    <message>
        <source>_DiscussionsCount</source>
        <translation>Discussions: %1</translation>
    </message>
    <message>
        <source>_DiscussionsNotAllowedHelpText</source>
        <translation>Discussions are not shared for living persons or without permission to change the tree.</translation>
    </message>
    <message>
        <source>_DownloadRelativesButton</source>
        <translation>Download Relatives…</translation>
    </message>
    <message>
        <source>_DuplicatesCount</source>
        <translation>Possible duplicates: %1</translation>
    </message>
    <message>
        <source>_FamilySearchActionReasonSheet_Title</source>
        <translation>Reason for the Change</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_Title</source>
        <translation>Record Hints</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_TitleColumn</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_ScoreColumn</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_StatusColumn</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_StatusPending</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_StatusAccepted</source>
        <translation>Accepted</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_StatusRejected</source>
        <translation>Rejected</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_OpenInBrowserButton</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_AddLocalSourceButton</source>
        <translation>Local Source</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_NewLocalSourceItem</source>
        <translation>New Source from the Record</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_AttachToLocalSourcesItem</source>
        <translation>Attach to Sources…</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_AttachOnFamilySearchButton</source>
        <translation>Attach as Source on FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_SourceAddedAlertMessage</source>
        <translation>The source has been added.</translation>
    </message>
    <message>
        <source>_FamilySearchShowRecordsSheet_SourceAddedAlertInformative</source>
        <translation>A new source with a link to the record now belongs to the person.</translation>
    </message>
    <message>
        <source>_FamilySearchDownloadRecordImageSheet_Title</source>
        <translation>Record Picture</translation>
    </message>
    <message>
        <source>_FamilySearchDownloadRecordImageSheet_KeepButton</source>
        <translation>Keep the Picture</translation>
    </message>
    <message>
        <source>_FamilySearchDownloadRecordImageSheet_NewSourceItem</source>
        <translation>In a New Source of the Person</translation>
    </message>
    <message>
        <source>_FamilySearchDownloadRecordImageSheet_AttachToSourcesItem</source>
        <translation>In Sources…</translation>
    </message>
    <message>
        <source>_FamilySearchSelectPlaceEntrySheet_Title</source>
        <translation>Choose the Place</translation>
    </message>
    <message>
        <source>_FamilySearchSelectPlaceEntrySheet_SelectButton</source>
        <translation>Use This Place</translation>
    </message>
    <message>
        <source>_FamilySearchSelectPlaceEntrySheet_SkipButton</source>
        <translation>Send the Text as It Is</translation>
    </message>
    <message>
        <source>_FamilySearchSelectPlaceEntrySheet_NameColumn</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_FamilySearchSelectPlaceEntrySheet_FullNameColumn</source>
        <translation>Full Name</translation>
    </message>
    <message>
        <source>_FamilySearchPinToSpecificFamilySearchIDView_AlreadyPinned</source>
        <translation>The person is already linked to this FamilySearch ID.</translation>
    </message>
    <message>
        <source>_FamilySearchPinToSpecificFamilySearchIDView_DidAssignFamilySearchID</source>
        <translation>The person is now linked to the FamilySearch person.</translation>
    </message>
    <message>
        <source>_FamilySearchPinToSpecificFamilySearchIDView_EnterFamilySearchID</source>
        <translation>Enter the ID of the FamilySearch person to link this person to (for example KWCB-HZV).</translation>
    </message>
    <message>
        <source>_FamilySearchPinToSpecificFamilySearchIDView_FamilySearchIDLabel</source>
        <translation>FamilySearch ID:</translation>
    </message>
    <message>
        <source>_FamilySearchPinToSpecificFamilySearchIDView_FamilySearchIDNotFound</source>
        <translation>FamilySearch knows no person with this ID. Check the ID and try again.</translation>
    </message>
    <message>
        <source>_FamilySearchPinToSpecificFamilySearchIDView_NoFamilySearchIDEntered</source>
        <translation>Please enter a FamilySearch ID.</translation>
    </message>
    <message>
        <source>_FamilySearchPinToSpecificFamilySearchIDView_PinButton</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>_FamilySearchPinToSpecificFamilySearchIDView_UsedByPerson</source>
        <translation>This FamilySearch ID is already linked to %1.</translation>
    </message>
    <message>
        <source>_FamilySearchStatus_Matches_Headline</source>
        <translation>Possible matches on FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchStatus_MergedInto</source>
        <translation>FamilySearch merged this person into %1.</translation>
    </message>
    <message>
        <source>_FamilySearchStatus_NotFound_Headline</source>
        <translation>Not found on FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchStatus_NotFound_Text</source>
        <translation>FamilySearch found no matching person. Link the person to a FamilySearch ID, search for it, or add it to the tree.</translation>
    </message>
    <message>
        <source>_FamilySearchStatus_PinnedAndUpdated_Headline</source>
        <translation>Changed on FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchStatus_PinnedAndUpdated_Text</source>
        <translation>The linked FamilySearch person changed since you last marked it as current. Compare the two to take over the changes.</translation>
    </message>
    <message>
        <source>_FamilySearchStatus_Pinned_Headline</source>
        <translation>Linked to FamilySearch:</translation>
    </message>
    <message>
        <source>_FamilySearchStatus_Processing</source>
        <translation>Asking FamilySearch…</translation>
    </message>
    <message>
        <source>_MarkAsCurrentButton</source>
        <translation>Mark as Current</translation>
    </message>
    <message>
        <source>_MatchColumn_BirthDate</source>
        <translation>Birth</translation>
    </message>
    <message>
        <source>_MatchColumn_DeathDate</source>
        <translation>Death</translation>
    </message>
    <message>
        <source>_MatchColumn_Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_MatchColumn_Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>_OpenOnFamilySearchButton</source>
        <translation>Open Web Page</translation>
    </message>
    <message>
        <source>_OrdinancesButton</source>
        <translation>Temple Ordinances…</translation>
    </message>
    <message>
        <source>_PendingRecordHintsCount</source>
        <translation>Pending: %1</translation>
    </message>
    <message>
        <source>_PinButton</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>_PinToFamilySearchIDButton</source>
        <translation>Link to ID…</translation>
    </message>
    <message>
        <source>_PossibleDuplicatesButton</source>
        <translation>Possible Duplicates…</translation>
    </message>
    <message>
        <source>_ReadyOrdinancesCount</source>
        <translation>Ready: %1</translation>
    </message>
    <message>
        <source>_RecordHintsButton</source>
        <translation>Record Hints…</translation>
    </message>
    <message>
        <source>_RecordHintsCount</source>
        <translation>Hints: %1</translation>
    </message>
    <message>
        <source>_RejectAllButton</source>
        <translation>Reject All</translation>
    </message>
    <message>
        <source>_RemoveRejectedResultsButton</source>
        <translation>Reset Rejected</translation>
    </message>
    <message>
        <source>_SearchButton</source>
        <translation>Search…</translation>
    </message>
    <message>
        <source>_SourcesButton</source>
        <translation>Sources…</translation>
    </message>
    <message>
        <source>_SourcesCount</source>
        <translation>Sources: %1</translation>
    </message>
    <message>
        <source>_UnpinButton</source>
        <translation>Unlink</translation>
    </message>
    <message>
        <source>_UnpinPersonAlertHeadline</source>
        <translation>Unlink the person from FamilySearch?</translation>
    </message>
    <message>
        <source>_UnpinPersonAlertText</source>
        <translation>The person stays in your database and on FamilySearch; only the link between them ends.</translation>
    </message>
    <message>
        <source>_UploadPersonButton</source>
        <translation>Add to FamilySearch</translation>
    </message>
    <message>
        <source>_SelectOtherPersonButton</source>
        <translation>Other Person…</translation>
    </message>
    <message>
        <source>_ShowPersonContextButton</source>
        <translation>Family…</translation>
    </message>
    <message>
        <source>_EditLocalPersonButton</source>
        <translation>Edit Person</translation>
    </message>
    <message>
        <source>_CloseButton</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>_CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>_SubmitWithNoReasonButton</source>
        <translation>No Reason</translation>
    </message>
    <message>
        <source>_SubmitReasonButton</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>_LocalDatabase</source>
        <translation>This Database</translation>
    </message>
    <message>
        <source>_FamilySearchDatabase</source>
        <translation>FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareView_InformationPresentButNotPinnedMessage</source>
        <translation>This person and the FamilySearch person are not linked yet. Link them if they are the same person.</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareView_PinButton</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareView_RejectButton</source>
        <translation>Not a Match</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareView_ShouldMergeMessage</source>
        <translation>This person is linked to another FamilySearch person. If both are the same person, merge them on FamilySearch.</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareView_MergeButton</source>
        <translation>Merge…</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView_AddAsLocalPersonMessage</source>
        <translation>This FamilySearch person is not in your database.</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView_AddAsLocalPersonButton</source>
        <translation>Add to Database</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView_CompareToLocalButton</source>
        <translation>Compare with a Person of the Database…</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView_AddAsFamilySearchPersonMessage</source>
        <translation>This person is not on FamilySearch yet.</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView_AddAsFamilySearchPersonButton</source>
        <translation>Add to FamilySearch</translation>
    </message>
    <message>
        <source>_MergeSheet_Title</source>
        <translation>Merge FamilySearch Persons</translation>
    </message>
    <message>
        <source>_MergeSheet_MergeButton</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>_Merge_PersonMergeHint</source>
        <translation>The two persons disagree on these values. For each, choose the one the merged person keeps: the arrow points to it.</translation>
    </message>
    <message>
        <source>_Merge_TargetPerson</source>
        <translation>Person that Stays</translation>
    </message>
    <message>
        <source>_Merge_DuplicatePerson</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>_FamilySearchStartPaneName</source>
        <translation>FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchStartPane_SearchButton</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPaneName</source>
        <translation>Search FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_SearchParametersName</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_ResultsListName</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_FirstName</source>
        <translation>First name:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_LastName</source>
        <translation>Last name:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_BirthDate</source>
        <translation>Birth date:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_BirthPlace</source>
        <translation>Birth place:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_DeathDate</source>
        <translation>Death date:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_DeathPlace</source>
        <translation>Death place:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_FatherFirstName</source>
        <translation>Father&apos;s first name:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_FatherLastName</source>
        <translation>Father&apos;s last name:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_MotherFirstName</source>
        <translation>Mother&apos;s first name:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_MotherLastName</source>
        <translation>Mother&apos;s last name:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_SearchButton</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_MoreResultsButton</source>
        <translation>More Results</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_ResetButton</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>_FamilySearchPersonSearchPane_NoResults</source>
        <translation>No persons found</translation>
    </message>
    <message>
        <source>_ScoreTableColumnName</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>_NameTableColumnName</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_BirthDateTableColumnName</source>
        <translation>Birth</translation>
    </message>
    <message>
        <source>_BirthPlaceTableColumnName</source>
        <translation>Birth Place</translation>
    </message>
    <message>
        <source>_DeathDateTableColumnName</source>
        <translation>Death</translation>
    </message>
    <message>
        <source>_FamilySearchIDTableColumnName</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>_FamilySearchQuickSearchView_FirstName</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>_FamilySearchQuickSearchView_LastName</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>_FamilySearchQuickSearchView_BirthDate</source>
        <translation>Birth date</translation>
    </message>
    <message>
        <source>_FamilySearchQuickSearchView_DeathDate</source>
        <translation>Death date</translation>
    </message>
    <message>
        <source>_FamilySearchQuickSearchView_EnterSearchValuesMessage</source>
        <translation>Enter a first or last name to search</translation>
    </message>
    <message>
        <source>_FamilySearchQuickSearchView_NoResultsMessage</source>
        <translation>No persons found</translation>
    </message>
    <message>
        <source>_FamilySearchQuickSearchView_SearchFailedMessage</source>
        <translation>The search failed: %@</translation>
    </message>
    <message>
        <source>_FamilySearchPersonDetailsWidget_Name</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonDetailsWidget_FamilySearchID</source>
        <translation>FamilySearch ID:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonDetailsWidget_Birth</source>
        <translation>Birth:</translation>
    </message>
    <message>
        <source>_FamilySearchPersonDetailsWidget_Death</source>
        <translation>Death:</translation>
    </message>
    <message>
        <source>_FamilySearchPossiblePersonMatchesView_Message</source>
        <translation>These persons of the FamilySearch tree may be the same person. Compare them, or reject those that are not.</translation>
    </message>
    <message>
        <source>_RejectAllMatchResultsButton</source>
        <translation>Reject All</translation>
    </message>
    <message>
        <source>_RejectMatchResultButton</source>
        <translation>Reject</translation>
    </message>
    <message>
        <source>_FamilySearchPossiblePersonMatchesView_RejectAllTitle</source>
        <translation>Reject all possible duplicates?</translation>
    </message>
    <message>
        <source>_FamilySearchPossiblePersonMatchesView_RejectAllQuestion</source>
        <translation>Every person in the list is marked as not the same person, here and on FamilySearch.</translation>
    </message>
    <message>
        <source>_FamilySearchPossiblePersonMatchesView_RejectUndo</source>
        <translation>Reject Possible Duplicates</translation>
    </message>
    <message>
        <source>_FamilySearchPossiblePersonMatchesView_NotAMatchReason</source>
        <translation>Not the same person.</translation>
    </message>
    <message>
        <source>_FamilySearchStartPane_AllResultsButton</source>
        <translation>All Results</translation>
    </message>
    <message>
        <source>_FamilySearchStartPane_LogoutButton</source>
        <translation>Log Out</translation>
    </message>
    <message>
        <source>_FamilySearchStartPane_UserProfileButton</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>_FamilySearchStartPane_DisplayPersonOnFamilySearchButton</source>
        <translation>My Person</translation>
    </message>
    <message>
        <source>_FamilySearchStartPane_OpenOrdinancesButton</source>
        <translation>Ordinances</translation>
    </message>
    <message>
        <source>_FamilySearchStartPane_StartAutoDownloadMessage</source>
        <translation>Download your family from FamilySearch?</translation>
    </message>
    <message>
        <source>_FamilySearchStartPane_StartAutoDownloadInformative</source>
        <translation>This database holds no persons yet. Kinweave can download you and your relatives from the FamilySearch tree to begin with.</translation>
    </message>
    <message>
        <source>_FamilySearchStartPane_LogoutMessage</source>
        <translation>Log out of FamilySearch?</translation>
    </message>
    <message>
        <source>_FamilySearchStartPane_LogoutInformative</source>
        <translation>The checks running in the background stop, and what they found is forgotten.</translation>
    </message>
    <message>
        <source>_FamilySearchStatistics_MatchedPersons</source>
        <translation>Linked to FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchStatistics_NotMatchedPersons</source>
        <translation>No match found</translation>
    </message>
    <message>
        <source>_FamilySearchStatistics_PossiblyMatchedPersons</source>
        <translation>Possible matches</translation>
    </message>
    <message>
        <source>_FamilySearchStatistics_UpdatedPersons</source>
        <translation>Changed on FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchStatistics_FurtherInformationPersons</source>
        <translation>Further information</translation>
    </message>
    <message>
        <source>_FamilySearchStatistics_TaskOff</source>
        <translation>Switched off in the preferences</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasksListPaneName</source>
        <translation>FamilySearch Results</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasksListPane_SortingLabel</source>
        <translation>Sort by:</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasksListPaneMatchRowView_RejectAllMatchesButton</source>
        <translation>Reject All</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasksListPaneMatchRowView_ShowLocalPersonButton</source>
        <translation>Show Person</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasksListPaneMatchRowView_ShowMatchesButton</source>
        <translation>Show Matches</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasksListPaneUpdateRowViewView_MarkAsCurrentButton</source>
        <translation>Mark as Current</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasksListPaneUpdateRowViewView_ShowChangesButton</source>
        <translation>Show Changes</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasksListPaneFurtherInformationRowView_CompareButton</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>_FamilySearchBackgroundTasksListPaneFurtherInformationRowView_RejectAllFurtherInformation</source>
        <translation>Not Interested</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_Title</source>
        <translation>Download from FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_RootPerson</source>
        <translation>Starting with %1</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_Mode</source>
        <translation>Download:</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_ModeAncestors</source>
        <translation>Ancestors</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_ModeDescendants</source>
        <translation>Descendants</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_ModeBoth</source>
        <translation>Ancestors and Descendants</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_Generations</source>
        <translation>Generations:</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_BeginButton</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_PreviewButton</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_PersonsDownloaded</source>
        <translation>%1 persons downloaded</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_NotAllPersonsConnectedToFamilySearchMessage</source>
        <translation>Not every person of this family is linked to FamilySearch.</translation>
    </message>
    <message>
        <source>_FamilySearchAutoDownloadPersonsSheet_NotAllPersonsConnectedToFamilySearchInformative</source>
        <translation>Persons that are not linked cannot be recognised, so the download may add them a second time. Download anyway?</translation>
    </message>
    <message>
        <source>_FamilySearchManageEntryOrdinancesSheet_Title</source>
        <translation>Temple Ordinances</translation>
    </message>
    <message>
        <source>_FamilySearchManageEntryOrdinancesSheet_ReserveButton</source>
        <translation>Reserve</translation>
    </message>
    <message>
        <source>_FamilySearchManageEntryOrdinancesSheet_ShareWithTempleButton</source>
        <translation>Share with Temple</translation>
    </message>
    <message>
        <source>_FamilySearchManageEntryOrdinancesSheet_DeleteAllButton</source>
        <translation>Unreserve All</translation>
    </message>
    <message>
        <source>_FamilySearchManageEntryOrdinancesSheet_PrintButton</source>
        <translation>Print Card</translation>
    </message>
    <message>
        <source>_FamilySearchManageEntryOrdinancesSheet_PersonContextButton</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>_FamilySearchManageEntryOrdinancesSheet_CompareButton</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>_FamilySearchManageEntryOrdinancesSheet_CardNotWritten</source>
        <translation>The ordinance card could not be saved for viewing.</translation>
    </message>
    <message>
        <source>_FamilySearchOrdinancesPolicySheet_Title</source>
        <translation>Ordinance Policy</translation>
    </message>
    <message>
        <source>_FamilySearchOrdinancesPolicySheet_AcceptButton</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>_FamilySearchOrdinancesPolicySheet_DeclineButton</source>
        <translation>Decline</translation>
    </message>
    <message>
        <source>_FamilySearchManageOrdinancesSheet_Title</source>
        <translation>Temple Ordinances</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesViewSheet_Title</source>
        <translation>My FamilySearch Sources</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_CollectionsTitle</source>
        <translation>Collections</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_SourcesTitle</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_AddCollectionButton</source>
        <translation>Add Collection…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_RenameCollectionButton</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_RemoveCollectionButton</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_AddSourceButton</source>
        <translation>Add Source…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_EditSourceButton</source>
        <translation>Edit…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_RemoveSourceButton</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_MoveSourceButton</source>
        <translation>Move to…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_CopyLocalSourcesButton</source>
        <translation>Copy Local Sources…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_CopyLocalSourcesOKButton</source>
        <translation>Copy to FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_CopySourceToLocalButton</source>
        <translation>Copy to Local Database</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_DeleteCollectionHeadline</source>
        <translation>Remove this collection?</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_DeleteCollectionText</source>
        <translation>The empty collection is removed from your FamilySearch source box.</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_DeleteSourceHeadline</source>
        <translation>Remove this source?</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_DeleteSourceText</source>
        <translation>The source is removed from your FamilySearch source box.</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_CopySourceToLocalHeadline</source>
        <translation>Copy this source to your database?</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesView_CopySourceToLocalText</source>
        <translation>A new local source is made with the title, citation and note of the FamilySearch source.</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesViewSourceDescriptionCellView_ShowWebSiteButton</source>
        <translation>Web Page</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourcesViewSourceDescriptionCellView_ShowContributorButton</source>
        <translation>Contributor</translation>
    </message>
    <message>
        <source>_FamilySearchAddRenameUserDefinedCollectionWidget_AddSourceExplanation</source>
        <translation>Name of the new collection:</translation>
    </message>
    <message>
        <source>_FamilySearchAddRenameUserDefinedCollectionWidget_RenameSourceExplanation</source>
        <translation>New name of the collection:</translation>
    </message>
    <message>
        <source>_FamilySearchAddEditSourceDescriptionSheet_Title</source>
        <translation>FamilySearch Source</translation>
    </message>
    <message>
        <source>_FamilySearchAddEditSourceDescriptionSheet_TitleLabel</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>_FamilySearchAddEditSourceDescriptionSheet_WebPageLabel</source>
        <translation>Web page:</translation>
    </message>
    <message>
        <source>_FamilySearchAddEditSourceDescriptionSheet_CitationLabel</source>
        <translation>Citation:</translation>
    </message>
    <message>
        <source>_FamilySearchAddEditSourceDescriptionSheet_NoteLabel</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>_FamilySearchAddEditSourceDescriptionSheet_TitleMissingHeadline</source>
        <translation>The source needs a title</translation>
    </message>
    <message>
        <source>_FamilySearchAddEditSourceDescriptionSheet_TitleMissingText</source>
        <translation>Enter a title before you save the source.</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesViewSheet_Title</source>
        <translation>FamilySearch Sources</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_FamilySearchTitle</source>
        <translation>On FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_LocalTitle</source>
        <translation>In this database</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_EmptyListString</source>
        <translation>No sources on FamilySearch</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_AttachFromSourceBoxButton</source>
        <translation>Attach from My Sources…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_CreateNewSourceButton</source>
        <translation>New Source…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_DeleteReferenceButton</source>
        <translation>Detach…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_MoveToMySourceBoxButton</source>
        <translation>Add to My Sources</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_CopyToLocalButton</source>
        <translation>Copy to Local</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_AddLocalCitationButton</source>
        <translation>Add Citation…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_DeleteLocalCitationButton</source>
        <translation>Remove Citation</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_UploadLocalCitationButton</source>
        <translation>Upload to FamilySearch…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_AttachReasonTitle</source>
        <translation>Why do you attach “%1”?</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_DeleteReasonTitle</source>
        <translation>Why do you detach “%1”?</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_DeleteLocalCitationHeadline</source>
        <translation>Remove this citation?</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesView_DeleteLocalCitationText</source>
        <translation>The citation is removed from the person in this database.</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesTableViewCellView_EditTagsButton</source>
        <translation>Tags…</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesTableViewCellView_ShowWebSiteButton</source>
        <translation>Web Page</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesTableViewCellView_ContributorButton</source>
        <translation>Contributor</translation>
    </message>
    <message>
        <source>_FamilySearchEditSourceReferenceTagsWidget_Headline</source>
        <translation>What does this source support?</translation>
    </message>
    <message>
        <source>_FamilySearchChooseSourceView_SearchPlaceholder</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_FamilySearchManageOrdinancesSheet_ReservedTab</source>
        <translation>My Reservations</translation>
    </message>
    <message>
        <source>_FamilySearchManageOrdinancesSheet_ReadyTab</source>
        <translation>Ready in This Database</translation>
    </message>
    <message>
        <source>_FamilySearchManageOrdinancesSheet_FilterAll</source>
        <translation>All</translation>
    </message>
    <message>
        <source>_FamilySearchManageOrdinancesSheet_FilterReservedByMe</source>
        <translation>Reserved by Me</translation>
    </message>
    <message>
        <source>_FamilySearchManageOrdinancesSheet_FilterShared</source>
        <translation>Shared with Temple</translation>
    </message>
    <message>
        <source>_FamilySearchManageOrdinancesSheet_SearchRunning</source>
        <translation>Looking for ordinances ready to reserve…</translation>
    </message>
    <message>
        <source>_FamilySearchManageOrdinancesSheet_ReservedOn</source>
        <translation>Reserved %1</translation>
    </message>
    <message>
        <source>_FamilySearchChangeHistoryView_NoChangesFound</source>
        <translation>No changes found.</translation>
    </message>
    <message>
        <source>_FamilySearchChangeHistoryView_RestoreChangeButton</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>_FamilySearchChangeHistoryView_ContributorButton</source>
        <translation>Contributor</translation>
    </message>
    <message>
        <source>_FamilySearchChangeHistoryView_ConfirmRestoreButton</source>
        <translation>Really Restore?</translation>
    </message>
    <message>
        <source>_FamilySearchChangeHistoryView_RestoreChangeText</source>
        <translation>FamilySearch undoes the change “%1” for everyone who works on this person.</translation>
    </message>
    <message>
        <source>_FamilySearchDisplayAgentView_Name</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>_FamilySearchDisplayAgentView_ID</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>_FamilySearchDisplayAgentView_Account</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>_FamilySearchDisplayAgentView_Email</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>_FamilySearchDisplayAgentView_Address</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>_FamilySearchDisplayAgentView_Phone</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>_FamilySearchDisplayAgentView_SendEmailButton</source>
        <translation>Send E-mail…</translation>
    </message>
    <message>
        <source>_FamilySearchDisplayAgentView_ReadFailed</source>
        <translation>The contributor could not be read: %1</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsViewSheet_Title</source>
        <translation>FamilySearch Discussions</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsView_NoDiscussionsMessage</source>
        <translation>No discussions yet.</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsView_NoCommentsMessage</source>
        <translation>No comments yet.</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsView_NewDiscussionButton</source>
        <translation>New Discussion…</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsView_DeleteDiscussionButton</source>
        <translation>Delete Discussion</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsView_DeleteCommentButton</source>
        <translation>Delete Comment</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsView_PostCommentButton</source>
        <translation>Post Comment</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsView_DeleteDiscussionsHeadline</source>
        <translation>Delete this discussion?</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsView_DeleteDiscussionsText</source>
        <translation>The discussion and all its comments are deleted on FamilySearch.</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsView_DeleteCommentHeadline</source>
        <translation>Delete this comment?</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsView_DeleteCommentText</source>
        <translation>The comment is deleted on FamilySearch.</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionCreateViewSheet_Title</source>
        <translation>New Discussion</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionCreateViewSheet_PostButton</source>
        <translation>Post</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionCreateView_TitleLabel</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionCreateView_DetailsLabel</source>
        <translation>Details:</translation>
    </message>
</context>
</TS>
