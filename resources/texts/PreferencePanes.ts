<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>PreferencePanes</name>
    <message>
        <source>_PreferencePaneGeneral_StartupLabel</source>
        <translation>At start-up, open:</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_StartupWelcomeWindow</source>
        <translation>The welcome window</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_StartupLastDatabase</source>
        <translation>The family tree used last</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_StartupNothing</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_ReopenStartupWindow</source>
        <translation>Show the welcome window when the last family tree is closed</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_AutoSaveActive</source>
        <translation>Save open family trees automatically every</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_AutoSaveMinutesSuffix</source>
        <translation> minutes</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_CreateAutomaticBackups</source>
        <translation>Make a backup of a family tree when it is saved</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_AnimateGUIElements</source>
        <translation>Animate panes and function bars</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_BrelinStatsCheckbox</source>
        <translation>Count how often the parts of the program are used</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_BrelinStatsInformative</source>
        <translation>The counts stay on this computer and are never sent anywhere. Switching counting off forgets what was counted.</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_ResetAllWarningsButton</source>
        <translation>Reset All Warnings</translation>
    </message>
    <message>
        <source>_PreferencePaneGeneral_ResetAllWarningsInformative</source>
        <translation>Every question you chose not to be asked again, such as before deleting a person, is asked again.</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_FolderLabel</source>
        <translation>Family trees are kept in this folder:</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_ChooseFolderButton</source>
        <translation>Choose Folder…</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_StandardFolderButton</source>
        <translation>Use Standard Folder</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_FolderInformative</source>
        <translation>The welcome window lists the family trees of this folder. The folder can only be changed while no family tree is open.</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_DatabasesInUseMessage</source>
        <translation>The folder of the family trees cannot be changed while a family tree is open.</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_DatabasesInUseInformative</source>
        <translation>Close every open family tree and try again.</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_MigrateToNewFolderMessage</source>
        <translation>Move your family trees to the new folder?</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_MigrateToNewFolderInformative</source>
        <translation>The family trees of the current folder can be moved to the new folder, or stay where they are. Family trees that stay are no longer listed in the welcome window.</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_MigrateToNewFolderMigrateButton</source>
        <translation>Move Family Trees</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_MigrateToNewFolderDoNotMigrateButton</source>
        <translation>Do Not Move</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_FolderNotUsableMessage</source>
        <translation>The folder cannot be used for your family trees.</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_ReselectDatabaseFolder</source>
        <translation>The folder of your family trees cannot be found. Choose it again, or cancel to use the standard folder.</translation>
    </message>
    <message>
        <source>_PreferencePaneDatabase_ReselectDatabaseFolderButton</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>_PreferencePaneDateFormats_Explanation</source>
        <translation>Dates are read in all of these formats, and written in the first one. Drag a format to change the order.</translation>
    </message>
    <message>
        <source>_PreferencePaneDateFormats_FormatColumn</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>_PreferencePaneDateFormats_SampleColumn</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>_PreferencePaneDateFormats_AddButton</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>_PreferencePaneDateFormats_RemoveButton</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_PreferencePaneDateFormats_StandardButton</source>
        <translation>Standard Formats</translation>
    </message>
    <message>
        <source>_PreferencePaneDateFormats_NotationHelp</source>
        <translation>d or dd: day, m or mm: month as a number, mmm or mmmm: month name, yy or yyyy: year. Every format needs a year.</translation>
    </message>
    <message>
        <source>_PreferencePaneDefaultValues_Explanation</source>
        <translation>New citations of sources start with these values.</translation>
    </message>
    <message>
        <source>_PreferencePaneDefaultValues_QualityLabel</source>
        <translation>Quality of the source:</translation>
    </message>
    <message>
        <source>_PreferencePaneDefaultValues_InformationLabel</source>
        <translation>Information:</translation>
    </message>
    <message>
        <source>_PreferencePaneDefaultValues_EvidenceLabel</source>
        <translation>Evidence:</translation>
    </message>
    <message>
        <source>_PreferencePaneDefaultValues_DefaultValueMenuTitle</source>
        <translation>%@</translation>
    </message>
    <message>
        <source>_PreferencePaneCategoryConfigurations_Explanation</source>
        <translation>Choose which functions each category offers, and drag them into the order you like.</translation>
    </message>
    <message>
        <source>_PreferencePaneCategoryConfigurations_CategoryLabel</source>
        <translation>Category:</translation>
    </message>
    <message>
        <source>_PreferencePaneCategoryConfigurations_NameColumn</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>_PreferencePaneCategoryConfigurations_EnabledColumn</source>
        <translation>Shown</translation>
    </message>
    <message>
        <source>_PreferencePaneCategoryConfigurations_ResetButton</source>
        <translation>Reset All Categories</translation>
    </message>
    <message>
        <source>_PreferencePaneColors_ManColor</source>
        <translation>Men:</translation>
    </message>
    <message>
        <source>_PreferencePaneColors_WomanColor</source>
        <translation>Women:</translation>
    </message>
    <message>
        <source>_PreferencePaneColors_UnknownGenderColor</source>
        <translation>Unknown gender:</translation>
    </message>
    <message>
        <source>_PreferencePaneColors_ChildColor</source>
        <translation>Children:</translation>
    </message>
    <message>
        <source>_PreferencePaneColors_ResetButton</source>
        <translation>Standard Colours</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_UseFamilySearch</source>
        <translation>Use FamilySearch</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_UseFamilySearchHelp</source>
        <translation>Switching FamilySearch off logs every open tree out.</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_ServiceGroup</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_APIAddress</source>
        <translation>Service address:</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_IdentityAddress</source>
        <translation>Login address:</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_WebSiteAddress</source>
        <translation>Web site:</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_ApplicationKey</source>
        <translation>Application key:</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_ApplicationKeyHelp</source>
        <translation>FamilySearch gives every approved program a key of its own. None is built in: enter the key you were given.</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_AddressRule</source>
        <translation>Only encrypted (https) addresses are used; plain ones only to this computer.</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_TasksGroup</source>
        <translation>After logging in, look in the background for</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_TaskMatch</source>
        <translation>possible matches of persons not linked yet</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_TaskCheckUpdate</source>
        <translation>changes of linked persons</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_TaskCheckFurtherInfo</source>
        <translation>further information of linked persons:</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_TaskParents</source>
        <translation>parents</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_TaskPartners</source>
        <translation>partners</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_TaskEvents</source>
        <translation>events</translation>
    </message>
    <message>
        <source>_PreferencePaneFamilySearch_TaskOrdinances</source>
        <translation>temple ordinances that are ready</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_NamesHeading</source>
        <translation>Names</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_DisplayLabel</source>
        <translation>Show names as:</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_SortingLabel</source>
        <translation>Sort names by:</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_FirstMiddleLast</source>
        <translation>First Middle Last</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_LastCommaFirst</source>
        <translation>Last, First Middle</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_FirstMiddleLASTUpper</source>
        <translation>First Middle LAST</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_LastFirstMiddle</source>
        <translation>Last First Middle</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_SortingIncludesPrefix</source>
        <translation>Sort last names with their prefix (“van”, “de”)</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_LastNameForChildrenAndParents</source>
        <translation>Give new children and parents the family’s last name</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_LastNameForPartners</source>
        <translation>Give new partners their partner’s last name</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_EditorsHeading</source>
        <translation>Person and family editors</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_PersonNumberLabel</source>
        <translation>Number below the name:</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_PersonNumberNone</source>
        <translation>None</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_PersonNumberGedcom</source>
        <translation>GEDCOM ID</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_PersonNumberFamilySearch</source>
        <translation>FamilySearch ID</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_PersonNumberReference</source>
        <translation>Reference Number</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_PersonNumberAncestralFile</source>
        <translation>Ancestral File Number</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_PartnerTitlesLabel</source>
        <translation>Titles of the partners:</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_PartnerTitlesByGender</source>
        <translation>Man and Woman</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_PartnerTitlesNumbered</source>
        <translation>Partner 1 and Partner 2</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_PartnerTitlesNone</source>
        <translation>No Titles</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_TilesHeightLabel</source>
        <translation>Height of the relatives’ tiles:</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_TilesHeightSuffix</source>
        <translation> points</translation>
    </message>
    <message>
        <source>_PreferencePaneNameFormat_ShowPersonContext</source>
        <translation>Show the family around the person above the person list</translation>
    </message>
    <message>
        <source>_PreferencePanePDF_Explanation</source>
        <translation>These settings apply to every PDF file of a report, a book or a chart.</translation>
    </message>
    <message>
        <source>_PreferencePanePDF_AuthorLabel</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>_PreferencePanePDF_AuthorPlaceholder</source>
        <translation>Named as the author of the file</translation>
    </message>
    <message>
        <source>_PreferencePanePDF_Archival</source>
        <translation>Write PDF files for archiving (PDF/A)</translation>
    </message>
    <message>
        <source>_PreferencePanePDF_ArchivalInformative</source>
        <translation>Archival files (PDF/A-1b) hold everything needed to show them the same way in years to come.</translation>
    </message>
    <message>
        <source>_PreferencePaneCloudKit_Introduction</source>
        <translation>Synchronise family trees through a CouchDB server: your own, a relative's or a rented one. Each family tree becomes a database of your account there. The password is kept in the desktop's keychain only.</translation>
    </message>
    <message>
        <source>_PreferencePaneCloudKit_AddressLabel</source>
        <translation>Server address:</translation>
    </message>
    <message>
        <source>_PreferencePaneCloudKit_UserLabel</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>_PreferencePaneCloudKit_PasswordLabel</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>_PreferencePaneCloudKit_SignInButton</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>_PreferencePaneCloudKit_SignOutButton</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>_PreferencePaneCloudKit_SigningIn</source>
        <translation>Signing in…</translation>
    </message>
    <message>
        <source>_PreferencePaneCloudKit_SignedInAs</source>
        <translation>Signed in as %1 on %2.</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_TileServerGroup</source>
        <translation>Map tiles of the globe</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_TileServerAddress</source>
        <translation>Tile server:</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_TileServerAddressPlaceholder</source>
        <translation>None: the offline world map is drawn</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_TileServerAddressHelp</source>
        <translation>The base address of a server with the globe's tiles under /national/zoom/row/column.png and /international/zoom/row/column.png. Leave it empty to draw the map from the world map in the program.</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_TileServerAddressRefused</source>
        <translation>This address cannot be used: give an https address (http only to this computer), without a user name, password, query or fragment. The previous address is kept.</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_GeocoderGroup</source>
        <translation>Looking up coordinates on the network</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_GeocoderAddress</source>
        <translation>Geocoder address:</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_GeocoderAddressPlaceholder</source>
        <translation>https://secure.geonames.org</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_GeocoderAccount</source>
        <translation>Account name:</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_GeocoderHelp</source>
        <translation>A geocoder that answers GeoNames searches adds places with their population and other names to the coordinate lookup. Without address or account name the lookup answers from this database and the built-in list of places only.</translation>
    </message>
    <message>
        <source>_PreferencePaneMaps_GeocoderAddressRefused</source>
        <translation>This address cannot be used: it must begin with https:// (http:// only for this computer) and carry no user name, password or query.</translation>
    </message>
</context>
</TS>
