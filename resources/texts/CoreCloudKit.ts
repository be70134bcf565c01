<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreCloudKit</name>
    <message>
        <source>_CloudKit_NotAvailableOnThisSystem</source>
        <translation>Synchronising family trees through the cloud is not available on this system.</translation>
    </message>
    <message>
        <source>_CloudKit_NotSignedIn</source>
        <translation>No cloud account is signed in. Sign in to a CouchDB server in Preferences ▸ Cloud to synchronise family trees.</translation>
    </message>
    <message>
        <source>_CloudKit_UserNameMissing</source>
        <translation>Enter the user name of your account on the CouchDB server.</translation>
    </message>
    <message>
        <source>_CloudKit_AddressRefused</source>
        <translation>The address %1 cannot be used: it must begin with https:// (http:// only for a server on this computer) and hold no user name or password.</translation>
    </message>
    <message>
        <source>_CloudKit_NoSecretStore</source>
        <translation>Passwords cannot be kept on this computer because no keychain (secret service) answers. Start the desktop's keychain and sign in again.</translation>
    </message>
    <message>
        <source>_CloudKit_SignInRefused</source>
        <translation>The CouchDB server refused the sign-in: %1</translation>
    </message>
    <message>
        <source>_CloudKit_ServerUnreachable</source>
        <translation>The CouchDB server cannot be reached: %1</translation>
    </message>
    <message>
        <source>_CloudKit_MediaFileNotWritten</source>
        <translation>A medium’s file from the server could not be written into the database: %1</translation>
    </message>
    <message>
        <source>_CloudKit_ServerAnswered</source>
        <translation>The CouchDB server answered: %1</translation>
    </message>
    <message>
        <source>_CloudKit_CannotCreateDatabases</source>
        <translation>The account %1 may not create databases on this CouchDB server, so synchronisation cannot be turned on with it. Nothing was sent. Sign in with an account of the server's administrators, or ask them to turn synchronisation on.</translation>
    </message>
    <message>
        <source>_CloudKit_DatabaseGoneOnServer</source>
        <translation>The family tree's copy on the CouchDB server is gone.</translation>
    </message>
    <message>
        <source>_CloudKit_DatabaseOfOtherAccount</source>
        <translation>The family tree's copy on the CouchDB server belongs to another account.</translation>
    </message>
    <message>
        <source>_CloudKit_WritesRefused</source>
        <translation>The CouchDB server refused this account's changes (%1): the family tree is read-only for it.</translation>
    </message>
    <message>
        <source>_CloudKit_SyncCancelled</source>
        <translation>The synchronisation was cancelled; it goes on with the next one.</translation>
    </message>
    <message>
        <source>_CloudKit_NoSharedDrive</source>
        <translation>There is no shared drive to move family trees from on this system.</translation>
    </message>
    <message>
        <source>_CloudKit_SyncState_TurningOn</source>
        <translation>Turning on…</translation>
    </message>
    <message>
        <source>_CloudKit_SyncState_Downloading</source>
        <translation>Downloading…</translation>
    </message>
    <message>
        <source>_CloudKit_SyncState_DownloadingCount</source>
        <translation>%1 downloaded</translation>
    </message>
    <message>
        <source>_CloudKit_SyncState_Uploading</source>
        <translation>Uploading…</translation>
    </message>
    <message>
        <source>_CloudKit_SyncState_UploadingPercent</source>
        <translation>Uploading %1 %</translation>
    </message>
    <message>
        <source>_CloudKit_State_FirstUploadPending</source>
        <translation>Synchronisation is on; the first upload has not finished yet.</translation>
    </message>
    <message>
        <source>_CloudKit_State_Synchronised</source>
        <translation>Synchronised with %1.</translation>
    </message>
    <message>
        <source>_CloudKit_State_PausedSignedOut</source>
        <translation>Paused: no account is signed in. Changes are kept and go up once you sign in again.</translation>
    </message>
    <message>
        <source>_CloudKit_State_PausedUnreachable</source>
        <translation>Paused: %1 Changes are kept and go up once the server answers.</translation>
    </message>
    <message>
        <source>_CloudKit_State_ReadOnly</source>
        <translation>This account may only read this family tree: its changes stay here.</translation>
    </message>
    <message>
        <source>_CloudKit_State_ConflictsWaiting</source>
        <translation>%1 record(s) changed here and on the server wait unsynchronised until the conflict is resolved.</translation>
    </message>
    <message>
        <source>_CloudKit_ConflictExplanation</source>
        <translation>This record was changed on this computer and on the CouchDB server.</translation>
    </message>
    <message>
        <source>_CloudKit_WhatIsCloudKitString</source>
        <translation>Synchronisation keeps this family tree in step with a CouchDB server (your own, a relative's or a rented one), so that your other computers can download and edit it.</translation>
    </message>
    <message>
        <source>_CloudKit_ReallyDeleteDatabaseOnCloudKitMessage</source>
        <translation>Delete the family tree on the CouchDB server?</translation>
    </message>
    <message>
        <source>_CloudKit_ReallyDeleteDatabaseOnCloudKitInformative</source>
        <translation>The copy on the server is deleted for every computer; this computer's copy stays.</translation>
    </message>
    <message>
        <source>_CloudKit_ReallyStopSharingDatabaseOnCloudKitMessage</source>
        <translation>Stop sharing the family tree?</translation>
    </message>
    <message>
        <source>_CloudKit_ReallyStopSharingDatabaseOnCloudKitInformative</source>
        <translation>The family tree is no longer shared with you; this computer's copy stays.</translation>
    </message>
    <message>
        <source>_CloudKit_ShareOnOtherServer</source>
        <translation>This invitation is for the server %1. Sign in to that server in Preferences ▸ Cloud, then open the link again.</translation>
    </message>
    <message>
        <source>_CloudKit_NoInvitationForAccount</source>
        <translation>There is no invitation to this family tree for the account %1: it may have been taken back.</translation>
    </message>
    <message>
        <source>_CloudKit_InvalidShareLink</source>
        <translation>This is no link to a shared family tree: it must begin with kinweave://share and name a server the program may use.</translation>
    </message>
    <message>
        <source>_CloudKit_SharingLimits_NotSynchronised</source>
        <translation>The family tree is not synchronised, so it shares nothing.</translation>
    </message>
    <message>
        <source>_CloudKit_SharingLimits_Participants</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>_CloudKit_SharingLimits_Records</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>_CloudKit_SharingLimits_Bytes</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>_CloudKit_SharingLimits_Reached</source>
        <translation>This family tree has reached a limit of sharing on this server.</translation>
    </message>
    <message>
        <source>_CloudKit_SharingLimits_Near</source>
        <translation>This family tree uses more than 90 % of a limit of sharing on this server.</translation>
    </message>
    <message>
        <source>_CloudKit_SharingLimits_Within</source>
        <translation>This family tree is within the limits of sharing on this server.</translation>
    </message>
    <message>
        <source>_CloudKit_SharingLimits_Suggestion</source>
        <translation>Remove media files or participants that are no longer needed, or ask the administrator of the server to raise the limits of the family tree.</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_BusyReading</source>
        <translation>Reading who the family tree is shared with…</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_BusyEnabling</source>
        <translation>Starting to share…</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_BusyDisabling</source>
        <translation>Taking every participant away…</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_BusyChanging</source>
        <translation>Changing the permission…</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_BusyRemoving</source>
        <translation>Removing the participant…</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_BusyAdding</source>
        <translation>Inviting…</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_StatusOwner</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_StatusInvited</source>
        <translation>Invited</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_StatusAccepted</source>
        <translation>Accepted</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_StatusLeft</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_SharingSubject</source>
        <translation>The family tree “%1” is shared with you</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_OnlyOwner</source>
        <translation>Only the owner of this family tree may change who it is shared with.</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_CannotInviteOwner</source>
        <translation>The owner of the family tree cannot be invited to it.</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_TooManyParticipants</source>
        <translation>This family tree is shared with %1 accounts already, as many as the server allows.</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_NoAccount</source>
        <translation>No account with this address on %1</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_DisableSharingMessage</source>
        <translation>Stop sharing this family tree?</translation>
    </message>
    <message>
        <source>_CloudKitManageShareController_DisableSharingInformative</source>
        <translation>Every participant loses the family tree on the server; their own copies stay on their computers. You keep the tree.</translation>
    </message>
</context>
</TS>
