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
        <source>_CloudKit_SharingNotOffered</source>
        <translation>Sharing family trees through invitations is not offered with a CouchDB server.</translation>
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
</context>
</TS>
