#pragma once

#include "KinweaveCore/Support/Message.h"

// The messages of the store, the packages and the databases folder: keys of the text table
// "CoreDatabase" (resources/texts/CoreDatabase.ts). The texts name what the user knows (a file or a
// folder); the SQLite message and the full path go in the message's detail.
namespace DatabaseMessages {
inline constexpr char Table[] = "CoreDatabase";

// The store file.
inline constexpr char FileMissing[] = "_Database_Error_FileMissing"; // %1 path
inline constexpr char FileUnreadable[] = "_Database_Error_FileUnreadable"; // %1 path
inline constexpr char NotADatabase[] = "_Database_Error_NotADatabase"; // %1 file name
inline constexpr char CannotOpen[] = "_Database_Error_CannotOpen";
inline constexpr char NewerVersion[] = "_Database_Error_NewerVersion";
inline constexpr char CannotChange[] = "_Database_Error_CannotChange";
inline constexpr char CannotPrepare[] = "_Database_Error_CannotPrepare";
inline constexpr char NotOpen[] = "_Database_Error_NotOpen";
inline constexpr char Damaged[] = "_Database_Error_Damaged";
inline constexpr char Incomplete[] = "_Database_Error_Incomplete"; // %1 file name, %2 what is missing
inline constexpr char ForeignContent[] = "_Database_Error_ForeignContent"; // %1 file name, %2 what
inline constexpr char ReadOnly[] = "_Database_Error_ReadOnly";
inline constexpr char CannotSave[] = "_Database_Error_CannotSave";
inline constexpr char DiskFull[] = "_Database_Error_DiskFull";
inline constexpr char NoMoreKeys[] = "_Database_Error_NoMoreKeys";

// The package folder.
inline constexpr char NotAPackage[] = "_Database_Error_NotAPackage"; // %1 file name
inline constexpr char DoesNotExist[] = "_Database_Error_DoesNotExist"; // %1 file name
inline constexpr char FolderReadOnly[] = "_Database_Error_FolderReadOnly"; // %1 file name
inline constexpr char CannotCreateFolder[] = "_Database_Error_CannotCreateFolder"; // %1 path
inline constexpr char NameTooLong[] = "_Database_Error_NameTooLong"; // %1 file name
inline constexpr char NameNotText[] = "_Database_Error_NameNotText"; // %1 file name read as Latin-1
// A place of the package that leads out of it (a link, another file system): %1 name, %2 the place.
inline constexpr char LeadsOutOfPackage[] = "_Database_Error_LeadsOutOfPackage";
// Why a package opened read-only: another open holds it for writing.
inline constexpr char InUse[] = "_Database_Notice_InUse"; // %1 name, %2 computer, %3 process
// %1 name, %2 computer, %3 process, %4 the lock file's name
inline constexpr char InUseOnOtherComputer[] = "_Database_Notice_InUseOnOtherComputer";
inline constexpr char CannotLock[] = "_Database_Notice_CannotLock"; // %1 name
inline constexpr char DiskFullForOpen[] = "_Database_Notice_DiskFull"; // %1 name
inline constexpr char DamagedCopy[] = "_Database_Notice_DamagedCopy"; // %1 name
// Rows changed by another program since the last save here: %1 name, %2 the tables.
inline constexpr char ChangedElsewhere[] = "_Database_Error_ChangedElsewhere";
inline constexpr char ChangedElsewhereQuestion[] = "_Database_Question_ChangedElsewhere";
inline constexpr char OpenReadOnlyButton[] = "_Database_Button_OpenReadOnly";
inline constexpr char TakeChangesButton[] = "_Database_Button_TakeChanges";
// Why a package opened read-only: the user chose to look at another program's changes only.
inline constexpr char ChangedElsewhereReadOnly[] = "_Database_Notice_ChangedElsewhereReadOnly"; // %1 name
// The offer to read what a damaged package still holds.
inline constexpr char OfferDamagedCopy[] = "_Database_Question_OpenDamagedCopy";
inline constexpr char OpenDamagedCopyButton[] = "_Database_Button_OpenDamagedCopy";

// The databases folder.
inline constexpr char FolderUnusable[] = "_Database_Error_FolderUnusable"; // %1 folder
inline constexpr char NotAllMoved[] = "_Database_Error_NotAllMoved";
inline constexpr char CloudNotAvailable[] = "_Database_Error_CloudNotAvailable";
// The cloud drive.
inline constexpr char DriveNeedsAccount[] = "_Database_Error_DriveNeedsAccount";
inline constexpr char DriveLooking[] = "_Database_Notice_DriveLooking";
inline constexpr char DriveNoDatabase[] = "_Database_Error_DriveNoDatabase"; // %1 user, %2 server
inline constexpr char DriveRefused[] = "_Database_Error_DriveRefused"; // %1 name, %2 the server's reason
inline constexpr char NotInDrive[] = "_Database_Error_NotInDrive"; // %1 name
inline constexpr char VersionNotCopied[] = "_Database_Error_VersionNotCopied"; // %1 name, %2 folder

// Moving, converting and backing up packages.
inline constexpr char CannotMove[] = "_Database_Error_CannotMove"; // %1 file name
inline constexpr char CannotCopy[] = "_Database_Error_CannotCopy"; // %1 file name
inline constexpr char CannotDelete[] = "_Database_Error_CannotDelete"; // %1 file name
inline constexpr char CannotConvert[] = "_Database_Error_CannotConvert"; // %1 file name
inline constexpr char CannotBackUp[] = "_Database_Error_CannotBackUp"; // %1 file name
inline constexpr char CannotRestore[] = "_Database_Error_CannotRestore"; // %1 file name
inline constexpr char NotABackup[] = "_Database_Error_NotABackup"; // %1 file name
inline constexpr char ChangesFromVersion0[] = "_DatabaseMigration_ChangesFromVersion0";

template<class... Args>
Message make(const char *key, const Args &...args)
{
    return Message::make(Table, key, args...);
}
} // namespace DatabaseMessages
