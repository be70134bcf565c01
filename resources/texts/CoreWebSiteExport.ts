<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreWebSiteExport</name>
    <message>
        <source>_WebSiteExport_DefaultWebSiteTitle</source>
        <translation>Our Family Tree</translation>
    </message>
    <message>
        <source>_WebSiteExport_GeneralPreferencesButton</source>
        <translation>General</translation>
    </message>
    <message>
        <source>_WebSiteExport_StartPersonButton</source>
        <translation>Start Person</translation>
    </message>
    <message>
        <source>_WebSiteExport_ThemesButton</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>_WebSiteExport_SubsectionOrderButton</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>_WebSiteExport_ContactButton</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>_WebSiteExport_PropertiesButton</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>_WebSiteExport_OpenExportSheetButton</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>_WebSiteExport_StartUploadButton</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>_WebSiteExport_StartReplaceButton</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>_WebSiteExport_ReloadButton</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>_WebSiteExport_OpenInWebBrowserButton</source>
        <translation>Browser</translation>
    </message>
    <message>
        <source>_WebSiteExport_PreviewHeadline</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>_WebSiteExport_PreviewHeadlineSubtitle</source>
        <translation>of your family web site</translation>
    </message>
    <message>
        <source>_WebSiteExport_CantDisplayLinkInPreviewMessage</source>
        <translation>This link cannot be shown in the preview.</translation>
    </message>
    <message>
        <source>_WebSiteExport_CantDisplayLinkInPreviewInformative</source>
        <translation>The preview shows only the pages of your web site. Links to other web sites and new windows open once the site is published.</translation>
    </message>
    <message>
        <source>_WebSiteExport_PreviewFailed</source>
        <translation>The preview could not be made.</translation>
    </message>
    <message>
        <source>_WebSiteExport_PreviewUnavailable</source>
        <translation>The preview needs the web engine, which could not be loaded.</translation>
    </message>
    <message>
        <source>_WebSiteExport_TitleLabel</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>_WebSiteExport_CommentLabel</source>
        <translation>Welcome text:</translation>
    </message>
    <message>
        <source>_WebSiteExport_EmblemLabel</source>
        <translation>Emblem:</translation>
    </message>
    <message>
        <source>_WebSiteExport_SelectEmblemButton</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>_WebSiteExport_RemoveEmblemButton</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_WebSiteExport_PrivacyGroup</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>_WebSiteExport_HideLivingPersonDetails</source>
        <translation>Hide details of living persons</translation>
    </message>
    <message>
        <source>_WebSiteExport_HideInformationsMarkedAsPrivate</source>
        <translation>Hide information marked as private</translation>
    </message>
    <message>
        <source>_WebSiteExport_ShowWebSiteCreatedWith</source>
        <translation>Show “Made with Kinweave”</translation>
    </message>
    <message>
        <source>_WebSiteExport_ShowCreationDate</source>
        <translation>Show the date of creation</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportGedcomFile</source>
        <translation>Offer a GEDCOM file to download</translation>
    </message>
    <message>
        <source>_WebSiteExport_MediaGroup</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportPictures</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportVideos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportPDFs</source>
        <translation>PDF documents</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportAudios</source>
        <translation>Sound recordings</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportURLs</source>
        <translation>Web links</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportCharts</source>
        <translation>Charts of the start person</translation>
    </message>
    <message>
        <source>_WebSiteExport_ReducePictureSize</source>
        <translation>Reduce the size of pictures</translation>
    </message>
    <message>
        <source>_WebSiteExport_LanguagesTitle</source>
        <translation>Languages</translation>
    </message>
    <message>
        <source>_WebSiteExport_PersonPageTitle</source>
        <translation>Person pages</translation>
    </message>
    <message>
        <source>_WebSiteExport_FamilyPageTitle</source>
        <translation>Family pages</translation>
    </message>
    <message>
        <source>_WebSiteExport_StatisticsPageTitle</source>
        <translation>Statistics page</translation>
    </message>
    <message>
        <source>_WebSiteExport_ContactName</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>_WebSiteExport_ContactAddress</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>_WebSiteExport_ContactCity</source>
        <translation>City:</translation>
    </message>
    <message>
        <source>_WebSiteExport_ContactEMail</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>_WebSiteExport_ContactPhoneNumber</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>_WebSiteExport_ThemeName_Water</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>_WebSiteExport_ThemeName_Parchment</source>
        <translation>Parchment</translation>
    </message>
    <message>
        <source>_WebSiteExport_ThemeName_Slate</source>
        <translation>Slate</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Events</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Facts</source>
        <translation>Facts</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Families</source>
        <translation>Partners and children</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Siblings</source>
        <translation>Brothers and sisters</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_AdditionalNames</source>
        <translation>Other names</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Associates</source>
        <translation>Associates</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Media</source>
        <translation>Pictures and media</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Partners</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_WebSiteExport_Subsection_Children</source>
        <translation>Children</translation>
    </message>
    <message>
        <source>_WebSiteExport_Progress_Preparing</source>
        <translation>Collecting the persons to publish</translation>
    </message>
    <message>
        <source>_WebSiteExport_Progress_Pages</source>
        <translation>Writing the pages</translation>
    </message>
    <message>
        <source>_WebSiteExport_Progress_PageCount</source>
        <translation>%1 of %2 pages</translation>
    </message>
    <message>
        <source>_WebSiteExport_Progress_Media</source>
        <translation>Copying the media</translation>
    </message>
    <message>
        <source>_WebSiteExport_Progress_Statistics</source>
        <translation>Drawing the statistics</translation>
    </message>
    <message>
        <source>_WebSiteExport_Error_NoTheme</source>
        <translation>The theme “%1” is not installed.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Error_FolderNotOurs</source>
        <translation>The folder “%1” holds other files. Choose an empty folder or one this program wrote a web site into.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Error_CannotCreateFolder</source>
        <translation>The folder “%1” could not be made.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Error_CannotWrite</source>
        <translation>The file “%1” could not be written.</translation>
    </message>
    <message>
        <source>_WebSiteExport_PropertyGroup_Colours</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>_WebSiteExport_Property_AccentColor</source>
        <translation>Accent colour</translation>
    </message>
    <message>
        <source>_WebSiteExport_Property_BackgroundColor</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>_WebSiteExport_Property_FontSize</source>
        <translation>Text size</translation>
    </message>
    <message>
        <source>_WebSiteExport_PreviewNoDisplay</source>
        <translation>Web pages cannot be shown on this display. “Browser” opens the preview in your web browser.</translation>
    </message>
    <message>
        <source>_WebSiteExport_PreviewAdministrator</source>
        <translation>Web pages are not shown while the program runs as the administrator. “Browser” opens the preview in your web browser.</translation>
    </message>
    <message>
        <source>_WebSiteExport_PropertyGroup_Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_WebSiteExport_PropertyGroup_Shapes</source>
        <translation>Shapes and pictures</translation>
    </message>
    <message>
        <source>_WebSiteExport_Property_CardColor</source>
        <translation>Box colour</translation>
    </message>
    <message>
        <source>_WebSiteExport_Property_HeadingFont</source>
        <translation>Heading font</translation>
    </message>
    <message>
        <source>_WebSiteExport_Property_HeadingFont_Serif</source>
        <translation>Serif</translation>
    </message>
    <message>
        <source>_WebSiteExport_Property_HeadingFont_Sans</source>
        <translation>Sans serif</translation>
    </message>
    <message>
        <source>_WebSiteExport_Property_HeadingFont_Mono</source>
        <translation>Typewriter</translation>
    </message>
    <message>
        <source>_WebSiteExport_Property_CardRadius</source>
        <translation>Corner rounding</translation>
    </message>
    <message>
        <source>_WebSiteExport_Property_PageBackgroundImage</source>
        <translation>Page picture</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_Reset_To_Theme_Defaults</source>
        <translation>Reset to Theme Defaults</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_Edit_Backgound_Image</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_PageBackgroundImageRepeatKey</source>
        <translation>Repeat:</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_PageBackgroundImagePositionKey</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_PageBackgroundImageWidthKey</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_PageBackgroundImageHeightKey</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_PageBackgroundImageSizeUnit_Auto</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_PageBackgroundImageSizeUnit_Pixel</source>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_PageBackgroundImageSizeUnit_Percent</source>
        <translation>Percent</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_PageBackgroundImage_ResetToDefaults</source>
        <translation>No Picture, Default Placement</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_ImageRepeat_Repeat</source>
        <translation>Tiled</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_ImageRepeat_NoRepeat</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_ImageRepeat_RepeatX</source>
        <translation>Across</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_ImageRepeat_RepeatY</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_ImagePosition_CenterTop</source>
        <translation>Top, centred</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_ImagePosition_Center</source>
        <translation>Centred</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_ImagePosition_LeftTop</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_ImagePosition_CenterBottom</source>
        <translation>Bottom, centred</translation>
    </message>
    <message>
        <source>_WebSiteExport_NoEmblenSelectedMessage</source>
        <translation>Drop a picture here</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_ImageNotStored</source>
        <translation>The picture could not be kept for the web site.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Properties_ChooseImageTitle</source>
        <translation>Page Picture</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportToSheet_Title</source>
        <translation>Export the Web Site</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_MenuItemTitle_Burn</source>
        <translation>Disc</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_MenuItemTitle_Save</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_MenuItemTitle_Upload</source>
        <translation>FTP Server</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_Explanation</source>
        <translation>Burn the web site to a CD or DVD that opens in any browser. Without a disc drive the site is written as a disc image file.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_DiscName</source>
        <translation>Disc name:</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_Button</source>
        <translation>Burn…</translation>
    </message>
    <message>
        <source>_WebSiteExport_Save_Explanation</source>
        <translation>Save the web site into a folder of its own, named after the site, inside the folder you choose.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Save_Destination</source>
        <translation>Save into:</translation>
    </message>
    <message>
        <source>_WebSiteExport_Save_NoFolder</source>
        <translation>No folder chosen</translation>
    </message>
    <message>
        <source>_WebSiteExport_Save_ChooseButton</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>_WebSiteExport_Save_ExportButton</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>_WebSiteExport_FTP_Explanation</source>
        <translation>Upload the web site to your web space on an FTP server.</translation>
    </message>
    <message>
        <source>_WebSiteExport_FTP_User</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>_WebSiteExport_FTP_Password</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>_WebSiteExport_FTP_Server</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>_WebSiteExport_FTP_Port</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>_WebSiteExport_FTP_Path</source>
        <translation>Folder on the server:</translation>
    </message>
    <message>
        <source>_WebSiteExport_FTP_UseTLS</source>
        <translation>Encrypt the connection (TLS)</translation>
    </message>
    <message>
        <source>_WebSiteExport_FTP_PlainWarning</source>
        <translation>Without TLS your password and the pages travel readable by anyone on the way.</translation>
    </message>
    <message>
        <source>_WebSiteExport_FTP_NoKeychain</source>
        <translation>No keychain answers on this desktop: the password cannot be kept and must be typed for each upload.</translation>
    </message>
    <message>
        <source>_WebSiteExport_FTP_UploadButton</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_Preparing_Upload</source>
        <translation>Preparing the upload…</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_Uploaded_X_Of_Y_MB</source>
        <translation>%.1f of %.1f MB uploaded</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_Upload_Finished</source>
        <translation>The web site was uploaded</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_Upload_To_Server_Finished_In</source>
        <translation>The upload to %@ took %@.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_Upload_Failed</source>
        <translation>The upload failed</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_Upload_Export_Failed</source>
        <translation>The web site could not be prepared for the upload</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_Upload_Export_Failed_Informative_Text</source>
        <translation>Nothing was uploaded.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_Upload_Server_X_NotTrusted_Continue</source>
        <translation>The certificate of %@ is not trusted. Upload anyway?</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_Upload_Server_X_NotTrusted_Continue_InformativeText</source>
        <translation>No authority known to this computer vouches for the server's certificate. Go on only when you know that your server uses a certificate of its own: otherwise someone on the way could read your password. OK trusts this one certificate for this upload.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_Upload_InvalidAddress</source>
        <translation>The server address cannot be used</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportDirectoryAlreadyExistsMessage</source>
        <translation>“%@” exists already</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportDirectoryAlreadyExistsInformative</source>
        <translation>Replace it with the new web site? The folder is replaced only once the new site has been written whole.</translation>
    </message>
    <message>
        <source>_WebSiteExport_ProgressWindow_Headline</source>
        <translation>Exporting the web site</translation>
    </message>
    <message>
        <source>_WebSiteSaveToDiskProgressWindow_Preparing</source>
        <translation>Preparing the pages…</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportTo_Export_Successful</source>
        <translation>The web site was saved</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportTo_Export_Successful_Informative_Text</source>
        <translation>It is in the folder “%@”.</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportTo_Open_Folder</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportTo_Open_In_Browser</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportTo_Export_Failed</source>
        <translation>The web site could not be saved</translation>
    </message>
    <message>
        <source>_WebSiteExport_ExportTo_Export_Failed_Informative_Text</source>
        <translation>Nothing was changed in the folder you chose.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_ToDrive</source>
        <translation>Burn “%@” to the disc in %@?</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_ToDriveInformative</source>
        <translation>Insert a blank or rewritable disc first. A disc image file can be written instead.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_NoDrive</source>
        <translation>No disc drive was found</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_NoDriveInformative</source>
        <translation>The web site can be written as a disc image file instead, to burn later or to open as a disc.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_BurnButton</source>
        <translation>Burn</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_WriteImageButton</source>
        <translation>Write Disc Image…</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_Progress</source>
        <translation>Writing “%@”…</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_Finished</source>
        <translation>The disc was written</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_FinishedImage</source>
        <translation>The disc image was written</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_Failed</source>
        <translation>The disc could not be written</translation>
    </message>
    <message>
        <source>_WebSiteExport_Burn_NoProgram</source>
        <translation>Discs are written by the program xorriso, which is not installed.</translation>
    </message>
    <message>
        <source>_FTPUpload_Error_UnsupportedScheme</source>
        <translation>“%@://” is no FTP address: type the server with “ftp://” or “ftps://” in front, or without either.</translation>
    </message>
    <message>
        <source>_FTPUpload_Error_CredentialsInAddress</source>
        <translation>The server address must not hold a user name or password: they have fields of their own.</translation>
    </message>
    <message>
        <source>_FTPUpload_Error_InvalidAddress</source>
        <translation>“%@” is no server address.</translation>
    </message>
    <message>
        <source>_FTPUpload_Error_ServerSaid</source>
        <translation>The server answered: %@</translation>
    </message>
    <message>
        <source>_FTPUpload_Error_CannotRead</source>
        <translation>“%@” could not be read.</translation>
    </message>
    <message>
        <source>_FTPUpload_Error_Transfer</source>
        <translation>The transfer failed: %@</translation>
    </message>
    <message>
        <source>_WebSiteExport_DeleteTreeButton</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>_WebSiteExport_EditTreeButton</source>
        <translation>Edit Tree</translation>
    </message>
    <message>
        <source>_WebSiteExport_EditUserButton</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_TitleForHeader_KWVLogin</source>
        <translation>Log In to Your Web Space</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_TitleForHeader_KWVRegistration</source>
        <translation>Connect a Web Space</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_TitleForHeader_KWVTreeEdit</source>
        <translation>Edit Tree</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_TitleForHeader_KWVTreeUpload</source>
        <translation>New Tree Online</translation>
    </message>
    <message>
        <source>_WebSiteExport_Export_TitleForHeader_KWVUserEdit</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Client_Error</source>
        <translation>The web space refused the request.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Client_Error_Informative_Text</source>
        <translation>%1

You will be logged out; log in again to continue.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Connection_Error</source>
        <translation>The web space cannot be reached.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Delete_Tree</source>
        <translation>Delete this tree from your web space?</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Delete_Tree_Failed</source>
        <translation>The tree could not be deleted.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Delete_Tree_With_Name</source>
        <translation>The web site of “%1” will be removed from the web space. This cannot be undone.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Double_Action</source>
        <translation>What do you want to do with “%1”?</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Double_Action_Informative_Text</source>
        <translation>You can replace the web site of “%1” by the open database, open it in the browser or change its name, password and visibility.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_Email</source>
        <translation>The e-mail address is not valid.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_EmptySite</source>
        <translation>The web site holds no files.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_Encryption</source>
        <translation>The web site could not be encrypted.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_Garbage</source>
        <translation>The web space answered with something that is not a WebDAV answer.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_NoAccount</source>
        <translation>The web space does not accept this name and password. Make the account on the service's page first, then connect it here.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_NoSecretStore</source>
        <translation>The password cannot be kept: no keyring (secret service) is available on this computer.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_NoTree</source>
        <translation>The web space holds no such tree.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_NoWebSpace</source>
        <translation>This address is no WebDAV folder.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_Password_Empty</source>
        <translation>Please enter a password.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_Password_Mismatch</source>
        <translation>The passwords do not match.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_ReadFile</source>
        <translation>The file “%1” of the web site could not be read.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_Refused</source>
        <translation>The web space refused: %1</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_ServerAddress</source>
        <translation>The web space's address must start with https:// (http:// only for this computer) and carry no name or password.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_TreeExists</source>
        <translation>A tree named “%1” is already there.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_TreeName</source>
        <translation>A tree name holds letters, digits, “-” and “_” only.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_TreePasswordUnknown</source>
        <translation>This computer does not know the tree's password. Set it again in Edit Tree.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_UserEmpty</source>
        <translation>Please enter the user name.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Error_WrongLogin</source>
        <translation>The user name or password is wrong.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Export_Failed</source>
        <translation>The web site could not be written. The hosted tree was not changed.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Failed</source>
        <translation>The upload failed. The hosted tree was not changed.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Get_Trees_Failed</source>
        <translation>The list of trees could not be loaded.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Get_User_Profile_Failed</source>
        <translation>The account could not be loaded.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Open_In_Browser</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Progress_Preparing</source>
        <translation>Preparing the upload…</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Progress_Publishing</source>
        <translation>Putting the new web site online…</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Replace_Tree</source>
        <translation>Replace this tree?</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Replace_Tree_With_Name</source>
        <translation>The web site of “%1” will be replaced by the open database.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Replace_Tree_With_Name_From_Other_Database</source>
        <translation>“%1” was uploaded from another database. Its web site will be replaced by the open database.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Server_Error</source>
        <translation>The web space failed.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Server_Error_Informative_Text</source>
        <translation>%1

You will be logged out; try again later.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Successful</source>
        <translation>The tree is online.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Successful_Informative_Text</source>
        <translation>The web site was uploaded to your web space.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Unknown_Error</source>
        <translation>The web space answered in an unexpected way.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Unknown_Error_Informative_Text</source>
        <translation>%1

You will be logged out.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Upload_Again</source>
        <translation>Upload the tree again?</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVExport_Upload_Again_Informative_Text</source>
        <translation>The password of “%1” changed, so its web site was taken down. Upload it again to put it online with the new protection.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVLoadingTrees</source>
        <translation>Loading the trees…</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVLoginView_LoginButton</source>
        <translation>Log In…</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVLoginView_Message</source>
        <translation>Publish your family trees on a web space of your own: any WebDAV folder that your hosting service offers or your own server shares.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVLoginView_RegisterButton</source>
        <translation>Connect a Web Space…</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVLogin_Forgot</source>
        <translation>Forgot your password?</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVLogin_LoginButton</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVLogin_Password</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVLogin_Server</source>
        <translation>WebDAV folder:</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVLogin_User</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVNoTreesInstructionsView_Message</source>
        <translation>No tree is online yet. Click “New Tree” to publish the open database.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVRegistration_Explanation</source>
        <translation>Make the account on your hosting service's page, then connect it here.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVRegistration_PublicAddress</source>
        <translation>Public address:</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVRegistration_PublicAddress_Placeholder</source>
        <translation>where visitors see the folder (optional)</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVRegistration_RegisterButton</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVRegistration_SignUpLink</source>
        <translation>Make an account</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTreeEdit_SaveButton</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTreeUpload_ContinueButton</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTree_Hide</source>
        <translation>Hide the tree (its address cannot be guessed)</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTree_Name</source>
        <translation>Tree name:</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTree_UsePassword</source>
        <translation>Protect by a password</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTreesColumn_Database</source>
        <translation>This Database</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTreesColumn_Hidden</source>
        <translation>Hidden</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTreesColumn_Name</source>
        <translation>Tree</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTreesColumn_Protected</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTreesColumn_Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTrees_NotUploaded</source>
        <translation>Not uploaded</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTrees_Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVTrees_Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVUserEdit_AccountLink</source>
        <translation>Change the password on the service</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVUserEdit_Explanation</source>
        <translation>The name and password are the ones this computer logs in with; leave the password empty to keep it. The web space's own password is changed on its account page.</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVUserEdit_NewPassword</source>
        <translation>New password:</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWVUserEdit_SaveButton</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWV_ConfirmPassword</source>
        <translation>Confirm:</translation>
    </message>
    <message>
        <source>_WebSiteExport_KWV_Email</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>_WebSiteExport_LogoutButton</source>
        <translation>Log Out</translation>
    </message>
    <message>
        <source>_WebSiteExport_NewTreeButton</source>
        <translation>New Tree</translation>
    </message>
    <message>
        <source>_WebSiteExport_OpenInBrowserButton</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>_WebSiteExport_Protected_OpenButton</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>_WebSiteExport_Protected_Prompt</source>
        <translation>This family tree is protected. Please enter its password.</translation>
    </message>
    <message>
        <source>_WebSiteExport_Protected_Title</source>
        <translation>Protected Family Tree</translation>
    </message>
    <message>
        <source>_WebSiteExport_Protected_WrongPassword</source>
        <translation>The password is wrong.</translation>
    </message>
    <message>
        <source>_WebSiteExport_ReplaceTreeButton</source>
        <translation>Replace</translation>
    </message>
</context>
</TS>
