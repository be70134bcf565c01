<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CoreDatabase</name>
    <message>
        <source>_Database_Error_FileMissing</source>
        <translation>The database file “%1” does not exist.</translation>
    </message>
    <message>
        <source>_Database_Error_FileUnreadable</source>
        <translation>The database file “%1” cannot be read.</translation>
    </message>
    <message>
        <source>_Database_Error_NotADatabase</source>
        <translation>“%1” is not a Kinweave database.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotOpen</source>
        <translation>The database cannot be opened.</translation>
    </message>
    <message>
        <source>_Database_Error_NewerVersion</source>
        <translation>This database was written by a newer version of Kinweave and cannot be opened by this one.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotChange</source>
        <translation>The database cannot be changed.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotPrepare</source>
        <translation>The database cannot be prepared.</translation>
    </message>
    <message>
        <source>_Database_Error_NotOpen</source>
        <translation>The database is not open.</translation>
    </message>
    <message>
        <source>_Database_Error_Damaged</source>
        <translation>The database is damaged and cannot be read.</translation>
    </message>
    <message>
        <source>_Database_Error_Incomplete</source>
        <translation>“%1” cannot be opened because part of the database is missing: %2.</translation>
    </message>
    <message>
        <source>_Database_Error_ForeignContent</source>
        <translation>“%1” is not opened because it holds things Kinweave did not put there: %2.</translation>
    </message>
    <message>
        <source>_Database_Error_ReadOnly</source>
        <translation>The database is read-only.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotSave</source>
        <translation>The database could not be saved.</translation>
    </message>
    <message>
        <source>_Database_Error_DiskFull</source>
        <translation>The database could not be saved because the disk is full.</translation>
    </message>
    <message>
        <source>_Database_Error_NoMoreKeys</source>
        <translation>The database cannot take any more new entries: it has given out every number it has for them. Nothing was saved. Export the tree as a GEDCOM file and import it into a new database to go on.</translation>
    </message>
    <message>
        <source>_Database_Error_NotAPackage</source>
        <translation>“%1” is not a Kinweave database package.</translation>
    </message>
    <message>
        <source>_Database_Error_DoesNotExist</source>
        <translation>The database “%1” does not exist.</translation>
    </message>
    <message>
        <source>_Database_Error_FolderReadOnly</source>
        <translation>The database “%1” cannot be created here: the folder is read-only.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotCreateFolder</source>
        <translation>The database folder “%1” cannot be created.</translation>
    </message>
    <message>
        <source>_Database_Error_NameTooLong</source>
        <translation>The name “%1” is too long for a file name. Choose a shorter name.</translation>
    </message>
    <message>
        <source>_Database_Error_NameNotText</source>
        <translation>The name of the database “%1” is not written in UTF-8, the encoding of file names on this computer, so Kinweave cannot open it. Rename the database folder, for example in the file manager, and open it again.</translation>
    </message>
    <message>
        <source>_Database_Error_LeadsOutOfPackage</source>
        <translation>“%1” cannot be opened: “%2” in it leads to a place outside the database (a link, or another disk mounted there). Kinweave never follows what leads out of a database, so that nothing outside it is read, changed or removed. Remove or replace “%2”, for example in the file manager, and open the database again.</translation>
    </message>
    <message>
        <source>_Database_Notice_InUse</source>
        <translation>“%1” is open for changes in another Kinweave on this computer (“%2”, process %3), so it opens read-only here. Close it there and open it again here to make changes.</translation>
    </message>
    <message>
        <source>_Database_Notice_InUseOnOtherComputer</source>
        <translation>“%1” is open for changes in Kinweave on the computer “%2” (process %3), so it opens read-only here. Close it there and open it again here to make changes. If Kinweave no longer runs on “%2”, remove the file “%4” from the database folder.</translation>
    </message>
    <message>
        <source>_Database_Notice_CannotLock</source>
        <translation>“%1” opens read-only: Kinweave cannot mark it as being changed here, so another Kinweave could change it at the same time.</translation>
    </message>
    <message>
        <source>_Database_Notice_DiskFull</source>
        <translation>“%1” cannot be opened for changes because the disk is full. Make room on the disk and open it again to make changes.</translation>
    </message>
    <message>
        <source>_Database_Notice_DamagedCopy</source>
        <translation>This is a read-only copy of the damaged database “%1” with everything that could still be read. Export what you need from it, for example as a GEDCOM file. The damaged database was left as it was.</translation>
    </message>
    <message>
        <source>_Database_Error_ChangedElsewhere</source>
        <translation>“%1” was changed by another program since Kinweave last saved it: what it holds in %2 is not what Kinweave saved there. The change may be wanted, or damage.</translation>
    </message>
    <message>
        <source>_Database_Question_ChangedElsewhere</source>
        <translation>Open it read-only to look at it first, or take the changes as the database’s own. Kinweave changes nothing until you choose.</translation>
    </message>
    <message>
        <source>_Database_Button_OpenReadOnly</source>
        <translation>Open Read-Only</translation>
    </message>
    <message>
        <source>_Database_Button_TakeChanges</source>
        <translation>Take the Changes</translation>
    </message>
    <message>
        <source>_Database_Notice_ChangedElsewhereReadOnly</source>
        <translation>“%1” is open read-only because another program changed it. Close it and open it again to take the changes.</translation>
    </message>
    <message>
        <source>_Database_Question_OpenDamagedCopy</source>
        <translation>Kinweave can open a read-only copy of it with everything that can still be read, so that you can export what it holds. The damaged database stays as it is.</translation>
    </message>
    <message>
        <source>_Database_Button_OpenDamagedCopy</source>
        <translation>Open a Read-Only Copy</translation>
    </message>
    <message>
        <source>_Database_Error_FolderUnusable</source>
        <translation>The folder “%1” cannot be used for databases.</translation>
    </message>
    <message>
        <source>_Database_Error_NotAllMoved</source>
        <translation>Some databases could not be moved to the new folder.</translation>
    </message>
    <message>
        <source>_Database_Error_CloudNotAvailable</source>
        <translation>Databases cannot be kept in the cloud on this computer.</translation>
    </message>
    <message>
        <source>_Database_Error_DriveNeedsAccount</source>
        <translation>Sign in to a cloud account in Preferences ▸ Cloud to keep databases in the cloud drive.</translation>
    </message>
    <message>
        <source>_Database_Notice_DriveLooking</source>
        <translation>Looking for the account’s private database on the server…</translation>
    </message>
    <message>
        <source>_Database_Error_DriveNoDatabase</source>
        <translation>The account “%1” has no private database on %2, and only the server’s administrators may make one.</translation>
    </message>
    <message>
        <source>_Database_Error_DriveRefused</source>
        <translation>The server refused “%1”: %2</translation>
    </message>
    <message>
        <source>_Database_Error_NotInDrive</source>
        <translation>The database “%1” is not in the cloud drive.</translation>
    </message>
    <message>
        <source>_Database_Error_VersionNotCopied</source>
        <translation>The version of “%1” could not be copied to “%2”. No version was resolved or removed.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotMove</source>
        <translation>The database “%1” cannot be written to its new place. It was left as it was.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotCopy</source>
        <translation>A copy of the database “%1” cannot be written there. Nothing was written.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotDelete</source>
        <translation>The database “%1” cannot be removed completely. Check that you may change the databases folder.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotConvert</source>
        <translation>The database “%1” cannot be converted to the format of this version. It was left as it was.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotBackUp</source>
        <translation>No backup of the database “%1” could be made.</translation>
    </message>
    <message>
        <source>_Database_Error_CannotRestore</source>
        <translation>The backup “%1” cannot be restored.</translation>
    </message>
    <message>
        <source>_Database_Error_NotABackup</source>
        <translation>“%1” is not one of the stored backups.</translation>
    </message>
    <message>
        <source>_DatabaseMigration_ChangesFromVersion0</source>
        <translation>The database becomes a package that keeps its media files beside the data.</translation>
    </message>
</context>
</TS>
