<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AvailableTreesLayer</name>
    <message>
        <source>_AvailableTreesLayer_CouldNotRenameMessage</source>
        <translation>This name is already in use.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_CouldNotRenameInformative</source>
        <translation>Another family tree in your databases folder has this name. Please choose another one.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_SelectFileToMigrate</source>
        <translation>Select “%1” to take it into your databases folder.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RenameNotPossibleMessage</source>
        <translation>The family tree cannot be renamed while it is open.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RenameNotPossibleInformative</source>
        <translation>Close its window first, then rename it here.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RenameMessage</source>
        <translation>Rename the family tree</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RenameInformative</source>
        <translation>Enter the new name of the family tree.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RenameButton</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_DeleteMessage</source>
        <translation>Do you really want to delete this family tree?</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_DeleteInformative</source>
        <translation>The family tree and all its media are removed from this computer. This cannot be undone; your backups are kept.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_iCloudDeleteInformative</source>
        <translation>The family tree is removed from your cloud drive and from all your computers. This cannot be undone.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_iCloudDeleteButton</source>
        <translation>Delete Everywhere</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_CloudKitSharedZoneDeleteMessage</source>
        <translation>Do you really want to stop using this shared family tree?</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_SharedCloudKitDeleteInformative</source>
        <translation>You can delete the copy on this computer only, or also stop taking part in the sharing.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_CloudKitSharedZoneDeleteInformative</source>
        <translation>You will no longer take part in the sharing of this family tree.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_CloudKitDeleteLocalAndStopSharingCloudKitButton</source>
        <translation>Delete and Stop Sharing</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_CloudKitDeleteOnlyLocalButton</source>
        <translation>Delete Only Here</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_CloudKitDeleteInformative</source>
        <translation>You can delete the copy on this computer only, or also the copy in the cloud.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_CloudKitDeleteLocalAndCloudKitButton</source>
        <translation>Delete Here and in the Cloud</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_CloudKitZoneDeleteInformative</source>
        <translation>The family tree is removed from the cloud. This cannot be undone.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_DeleteNotPossibleMessage</source>
        <translation>The family tree cannot be deleted while it is open.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_DeleteNotPossibleInformative</source>
        <translation>Close its window first, then delete it here.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RemoveOnCloudKitMessage</source>
        <translation>Stop synchronising this family tree?</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RemoveOnCloudKitInformative</source>
        <translation>The copy in the cloud is removed; the family tree stays on this computer.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RemoveOnCloudKitButton</source>
        <translation>Stop Synchronising</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RemoveSharedOnCloudKitMessage</source>
        <translation>Stop taking part in this shared family tree?</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RemoveSharedOnCloudKitInformative</source>
        <translation>The family tree stays on this computer, no longer shared.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RemoveSharedOnCloudKitButton</source>
        <translation>Stop Sharing</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RemoveFromiCloudMessage</source>
        <translation>Move this family tree out of the cloud drive?</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_RemoveFromiCloudInformative</source>
        <translation>It will be kept on this computer only.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_iCloudRemoveButton</source>
        <translation>Move to This Computer</translation>
    </message>
</context>
</TS>
