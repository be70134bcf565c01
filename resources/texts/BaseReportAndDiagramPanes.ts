<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BaseReportAndDiagramPanes</name>
    <message>
        <source>_BaseDiagramFunctionPaneController_StyleButton</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackgroundButton</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_EditButton</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SizeToFitButton</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SizeToFitButtonToolTip</source>
        <translation>Show the whole chart</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ZoomSliderToolTip</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ShareButton</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ShareButtonToolTip</source>
        <translation>Print, save or export the chart</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_LanguageButton</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_PrintMenu</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SaveAsDiagram</source>
        <translation>Save as Chart…</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SaveAsPNG</source>
        <translation>Export as PNG Image…</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SaveAsPDF</source>
        <translation>Export as PDF…</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ZoomToRootObjectButton</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ZoomToRootObjectButtonToolTip</source>
        <translation>Show the chart's person at full size</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_LanguageTitle</source>
        <translation>Language of the chart:</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_LanguageReformatDates</source>
        <translation>Write the dates in this language</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_StyleButton</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_PaginationButton</source>
        <translation>Pagination</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_PageBackgroundButton</source>
        <translation>Page Background</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_StyleTitle</source>
        <translation>Style of the report:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_UseTextualStyle</source>
        <translation>Text only, without graphics</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_IncludeCitations</source>
        <translation>Include source citations</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_FontScaling</source>
        <translation>Text size:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_Emblems</source>
        <translation>Pictures beside the title:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_ChooseEmblem</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_RemoveEmblem</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_LanguageTitle</source>
        <translation>Language of the report:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_LanguageReformatDates</source>
        <translation>Write the dates in this language</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_UseSeparatePages</source>
        <translation>Show separate pages as printed</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_PageSetup</source>
        <translation>Page Setup…</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_ShowPageNumbers</source>
        <translation>Show page numbers</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_PageNumberAlignment</source>
        <translation>Page number:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_Opacity</source>
        <translation>Opacity:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_Border</source>
        <translation>Border:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_BorderColor</source>
        <translation>Border color:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_TopOrnament</source>
        <translation>Ornament above:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_BottomOrnament</source>
        <translation>Ornament below:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_Watermark</source>
        <translation>Watermark:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_ChooseWatermark</source>
        <translation>Choose Picture…</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_RemoveWatermark</source>
        <translation>Remove Picture</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_WatermarkSize</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_WatermarkPosition</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>_DiagramOptions_Events</source>
        <translation>Events and facts shown:</translation>
    </message>
    <message>
        <source>_DiagramOptions_AncestorGenerations</source>
        <translation>Generations up:</translation>
    </message>
    <message>
        <source>_DiagramOptions_DescendantGenerations</source>
        <translation>Generations down:</translation>
    </message>
    <message>
        <source>_DiagramOptions_ShowSiblings</source>
        <translation>Show brothers and sisters</translation>
    </message>
    <message>
        <source>_DiagramOptions_ParentGenerations</source>
        <translation>Ancestors:</translation>
    </message>
    <message>
        <source>_DiagramOptions_ChildGenerations</source>
        <translation>Descendants:</translation>
    </message>
    <message>
        <source>_DiagramOptions_Generations</source>
        <translation>Generations:</translation>
    </message>
    <message>
        <source>_DiagramOptions_ShowPartners</source>
        <translation>Show partners</translation>
    </message>
    <message>
        <source>_DiagramOptions_FanAngle</source>
        <translation>Opening:</translation>
    </message>
    <message>
        <source>_DiagramOptions_AlignMode</source>
        <translation>Figure:</translation>
    </message>
    <message>
        <source>_DiagramOptions_Scope</source>
        <translation>Persons:</translation>
    </message>
    <message>
        <source>_DiagramOptions_ChartStyle</source>
        <translation>Drawn as:</translation>
    </message>
    <message>
        <source>_DiagramOptions_NumberOfNames</source>
        <translation>Names listed:</translation>
    </message>
    <message>
        <source>_DiagramOptions_Header</source>
        <translation>Header</translation>
    </message>
    <message>
        <source>_DiagramOptions_ShowHeaderTitle</source>
        <translation>Show the title</translation>
    </message>
    <message>
        <source>_DiagramOptions_ShowHeaderDate</source>
        <translation>Show the date of creation</translation>
    </message>
    <message>
        <source>_DiagramOptions_FanAngle_180</source>
        <translation>Half circle</translation>
    </message>
    <message>
        <source>_DiagramOptions_FanAngle_240</source>
        <translation>Two thirds of a circle</translation>
    </message>
    <message>
        <source>_DiagramOptions_FanAngle_360</source>
        <translation>Full circle</translation>
    </message>
    <message>
        <source>_DiagramOptions_ChartStyle_Automatic</source>
        <translation>As the statistic suits</translation>
    </message>
    <message>
        <source>_DiagramOptions_ChartStyle_Bars</source>
        <translation>Bars</translation>
    </message>
    <message>
        <source>_DiagramOptions_ChartStyle_Pie</source>
        <translation>Pie</translation>
    </message>
    <message>
        <source>_DiagramStyleOptions_PersonBoxTitle</source>
        <translation>Person Boxes</translation>
    </message>
    <message>
        <source>_DiagramStyleOptions_LineTitle</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>_DiagramStyleOptions_FanPersonTitle</source>
        <translation>Fan Segments</translation>
    </message>
    <message>
        <source>_DiagramStyleOptions_TimelinePersonTitle</source>
        <translation>Timeline Bars</translation>
    </message>
    <message>
        <source>_DiagramStyleOptions_Font</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>_DiagramStyleOptions_Coloring</source>
        <translation>Colouring:</translation>
    </message>
    <message>
        <source>_DiagramStyleOptions_Shadow</source>
        <translation>Shadow:</translation>
    </message>
    <message>
        <source>_DiagramStyleOptions_LineStyle</source>
        <translation>Line style:</translation>
    </message>
    <message>
        <source>_DiagramStyleOptions_BackgroundMode</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_EditPersonButtton</source>
        <translation>Edit Person</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_TreeDiagramButtton</source>
        <translation>Tree Chart</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_FanDiagramButtton</source>
        <translation>Fan Chart</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_AncestorDiagramButtton</source>
        <translation>Ancestor Chart</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_DescendantDiagramButtton</source>
        <translation>Descendant Chart</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_HourglassDiagramButtton</source>
        <translation>Hourglass Chart</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_VirtualTreeButtton</source>
        <translation>Virtual Tree</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_TouchBarShare</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_EnableBackdrop</source>
        <translation>Show a backdrop behind the chart</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_AddBackdrop</source>
        <translation>Add Image…</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_RemoveBackdrop</source>
        <translation>Remove Image</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackdropPadding</source>
        <translation>Padding:</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackdropOpacity</source>
        <translation>Opacity:</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackdropTint</source>
        <translation>Tint:</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ResetTint</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackdropBorder</source>
        <translation>Border:</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackdropBorderNone</source>
        <translation>None</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackdropBorderLine</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackdropBorderDoubleLine</source>
        <translation>Double Line</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SelectBackdropFile</source>
        <translation>Choose an image to use as a backdrop</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackdropFileTypes</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackdropUnreadableMessage</source>
        <translation>The image could not be used as a backdrop.</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackdropUnreadableInformative</source>
        <translation>“%1” is not an image Kinweave can read, or it could not be kept in your backdrops folder.</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SharingFailedMessage</source>
        <translation>The chart could not be shared.</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SharingFailedInformative</source>
        <translation>“%1” could not be started.</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_EditButton</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_ShareButton</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_ShareButtonToolTip</source>
        <translation>Print, save or share the report</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_PrintMenu</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_Save</source>
        <translation>Save Report…</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_SaveAsPDF</source>
        <translation>Save as PDF…</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_PDFFailedMessage</source>
        <translation>The PDF file of the report could not be made.</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_SharingFailedMessage</source>
        <translation>The report could not be shared.</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_SharingFailedInformative</source>
        <translation>“%1” could not be started.</translation>
    </message>
    <message>
        <source>_AhnentafelReportOptions_Generations</source>
        <translation>Generations:</translation>
    </message>
    <message>
        <source>_AhnentafelReportOptions_ShowPlaces</source>
        <translation>Show the places of the events</translation>
    </message>
    <message>
        <source>_AhnentafelReportOptions_ShowMarriages</source>
        <translation>Show the parents' marriages</translation>
    </message>
    <message>
        <source>_MapReportOptions_IncludePlacesWithoutCoordinates</source>
        <translation>List places without coordinates</translation>
    </message>
    <message>
        <source>_NarrativeReportOptions_ShowParents</source>
        <translation>Name the parents</translation>
    </message>
    <message>
        <source>_NarrativeReportOptions_ShowFamilies</source>
        <translation>Tell of partners and children</translation>
    </message>
    <message>
        <source>_NarrativeReportOptions_ShowNotes</source>
        <translation>Add the person's notes</translation>
    </message>
    <message>
        <source>_DescendancyReportOptions_Generations</source>
        <translation>Generations</translation>
    </message>
    <message>
        <source>_DescendancyReportOptions_ShowPartners</source>
        <translation>Show partners and marriages</translation>
    </message>
    <message>
        <source>_DescendancyReportOptions_ShowPlaces</source>
        <translation>Show places</translation>
    </message>
    <message>
        <source>_ReportOptions_PersonBoxStyle</source>
        <translation>Person box style:</translation>
    </message>
    <message>
        <source>_ReportOptions_PersonBoxShadow</source>
        <translation>Shadow:</translation>
    </message>
    <message>
        <source>_ReportOptions_PersonBoxColoring</source>
        <translation>Colouring:</translation>
    </message>
    <message>
        <source>_ReportOptions_HistoryCategories</source>
        <translation>World-history categories:</translation>
    </message>
    <message>
        <source>_ReportOptions_ShowChildrensPartners</source>
        <translation>Show the children's partners</translation>
    </message>
    <message>
        <source>_ReportOptions_ShowSources</source>
        <translation>Show the sources cited</translation>
    </message>
    <message>
        <source>_ReportOptions_ShowNotes</source>
        <translation>Show notes</translation>
    </message>
    <message>
        <source>_ListReportOptions_SortBy</source>
        <translation>Sort by:</translation>
    </message>
    <message>
        <source>_ListReportOptions_SortByLastName</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>_ListReportOptions_SortByFirstName</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>_ListReportOptions_SortByBirthDate</source>
        <translation>Birth date</translation>
    </message>
    <message>
        <source>_ListReportOptions_SortByFamilyName</source>
        <translation>Family name</translation>
    </message>
    <message>
        <source>_ListReportOptions_SortByMarriageDate</source>
        <translation>Marriage date</translation>
    </message>
    <message>
        <source>_ListReportOptions_SortByDueDate</source>
        <translation>Due date</translation>
    </message>
    <message>
        <source>_ListReportOptions_SortByPriority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>_ListReportOptions_SortByTitle</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_ListReportOptions_SortByCitations</source>
        <translation>Number of citations</translation>
    </message>
    <message>
        <source>_ListReportOptions_ShowPlaces</source>
        <translation>Show places</translation>
    </message>
    <message>
        <source>_ListReportOptions_ShowAge</source>
        <translation>Show age</translation>
    </message>
    <message>
        <source>_ListReportOptions_ShowParents</source>
        <translation>Show parents</translation>
    </message>
    <message>
        <source>_ListReportOptions_ShowChildrenCount</source>
        <translation>Show number of children</translation>
    </message>
    <message>
        <source>_ListReportOptions_HideCompletedToDos</source>
        <translation>Hide completed to-dos</translation>
    </message>
    <message>
        <source>_ListReportOptions_ShowToDoNotes</source>
        <translation>Show notes</translation>
    </message>
    <message>
        <source>_ListReportOptions_ShowAuthor</source>
        <translation>Show author</translation>
    </message>
    <message>
        <source>_ListReportOptions_HideUncitedSources</source>
        <translation>Hide sources that are not cited</translation>
    </message>
    <message>
        <source>_ListReportOptions_HidePrivateInfo</source>
        <translation>Hide information marked as private</translation>
    </message>
    <message>
        <source>_ListReportOptions_PlausibilityChecks</source>
        <translation>Checks:</translation>
    </message>
    <message>
        <source>_ListReportOptions_EntriesPerCategory</source>
        <translation>Persons per list:</translation>
    </message>
    <message>
        <source>_ListReportOptions_Analyse</source>
        <translation>Analyse:</translation>
    </message>
    <message>
        <source>_ListReportOptions_OnlyShowCounts</source>
        <translation>Only show the number of persons</translation>
    </message>
</context>
</TS>
