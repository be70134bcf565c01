<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>_MyDocumentController_SampleTreeName</source>
        <translation>Sample Tree</translation>
    </message>
    <message>
        <source>_QuickStartGuideFileName</source>
        <translation>manual_EN.pdf</translation>
    </message>
    <message>
        <source>_MyDocumentController_UserGuideMissingMessage</source>
        <translation>The user guide is not installed with this copy of Kinweave.</translation>
    </message>
    <message>
        <source>_MyDocumentController_AnnouncementMoreButton</source>
        <translation>More…</translation>
    </message>
    <message>
        <source>_CloudKit_SyncInProgressAskIfQuitMessage</source>
        <translation>A family tree is being synchronised.</translation>
    </message>
    <message>
        <source>_CloudKit_SyncInProgressAskIfQuitInformative</source>
        <translation>If you quit now, the synchronisation stops and continues the next time you open Kinweave. Do you want to quit anyway?</translation>
    </message>
    <message>
        <source>_WelcomeWindow_Title</source>
        <translation>Welcome to Kinweave</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneralName</source>
        <translation>General</translation>
    </message>
    <message>
        <source>_PreferencePaneCloudKitName</source>
        <translation>Cloud</translation>
    </message>
    <message>
        <source>_PreferencePaneCategoryConfigurations</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source>_PreferencePaneNameDatabase</source>
        <translation>Databases</translation>
    </message>
    <message>
        <source>_PreferencePaneColorName</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>_PreferencePaneMapsName</source>
        <translation>Maps</translation>
    </message>
    <message>
        <source>_PreferencePaneDateFormatsName</source>
        <translation>Date Formats</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormatName</source>
        <translation>Names</translation>
    </message>
    <message>
        <source>_PreferencePaneNamePDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFamilySearch</source>
        <translation>FamilySearch</translation>
    </message>
    <message>
        <source>_PreferencePaneNameHistory</source>
        <translation>History</translation>
    </message>
    <message>
        <source>_PreferencePaneDefaultValues</source>
        <translation>Default Values</translation>
    </message>
    <message>
        <source>_ButtonBar_MoreInformationButtonTitle</source>
        <translation>More</translation>
    </message>
    <message>
        <source>_BaseFunctionPaneController_AddToDoButton</source>
        <translation>To-Do</translation>
    </message>
    <message>
        <source>_BaseFunctionPaneController_AddToDoButtonToolTop</source>
        <translation>Add a to-do for what this pane shows</translation>
    </message>
    <message>
        <source>_BaseFunctionPaneController_ChangeLogButton</source>
        <translation>Change Log</translation>
    </message>
    <message>
        <source>_BaseFunctionPaneController_ChangeLogButtonToolTop</source>
        <translation>Show the changes made to this entry</translation>
    </message>
</context>
</TS>
