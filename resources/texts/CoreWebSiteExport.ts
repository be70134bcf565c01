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
</context>
</TS>
