<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreFunctionPaneNames</name>
    <message>
        <source>_PaneCategory_Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>_PaneCategory_Charts</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>_PaneCategory_View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>_PaneCategory_Reports</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>_PaneCategory_ListReports</source>
        <translation>Lists</translation>
    </message>
    <message>
        <source>_PaneCategory_Publish</source>
        <translation>Publish</translation>
    </message>
    <message>
        <source>_FunctionTitle_EditFunctionsPlaceholder</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>_FunctionTitle_InteractiveTreeEditPaneName</source>
        <translation>Interactive Tree</translation>
    </message>
    <message>
        <source>_FunctionTitle_PersonListPaneName</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>_FunctionTitle_FamilyListPaneName</source>
        <translation>Families</translation>
    </message>
    <message>
        <source>_FunctionTitle_PlaceListPaneName</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>_FunctionTitle_SourceListPaneName</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_FunctionTitle_ToDosPaneName</source>
        <translation>To-Dos</translation>
    </message>
    <message>
        <source>_FunctionTitle_ChangeLogPane</source>
        <translation>Change Log</translation>
    </message>
    <message>
        <source>_FunctionTitle_FamilySearchPaneName</source>
        <translation>FamilySearch</translation>
    </message>
    <message>
        <source>_FunctionTitle_ResearchAssistantPaneName</source>
        <translation>Research Assistant</translation>
    </message>
    <message>
        <source>_FunctionTitle_ResearchAssistantPaneName_Abbreviated</source>
        <translation>Research</translation>
    </message>
    <message>
        <source>_FunctionTitle_SearchPaneName</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_FunctionTitle_WebSearchPaneName</source>
        <translation>Web Search</translation>
    </message>
    <message>
        <source>_FunctionTitle_DatabaseMaintenancePaneName</source>
        <translation>Database Maintenance</translation>
    </message>
    <message>
        <source>_FunctionTitle_DatabaseMaintenancePaneName_Abbreviated</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>_FunctionTitle_ChartsFunctionsPlaceholder</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>_FunctionTitle_TreeDiagramPaneName</source>
        <translation>Tree Chart</translation>
    </message>
    <message>
        <source>_FunctionTitle_HourglassDiagramPaneName</source>
        <translation>Hourglass Chart</translation>
    </message>
    <message>
        <source>_FunctionTitle_AncestorDiagramPaneName</source>
        <translation>Ancestor Chart</translation>
    </message>
    <message>
        <source>_FunctionTitle_DoubleAncestorDiagramPaneName</source>
        <translation>Double Ancestor Chart</translation>
    </message>
    <message>
        <source>_FunctionTitle_DoubleAncestorDiagramPaneName_Abbreviated</source>
        <translation>Double Ancestor</translation>
    </message>
    <message>
        <source>_FunctionTitle_DescendantDiagramPaneName</source>
        <translation>Descendant Chart</translation>
    </message>
    <message>
        <source>_FunctionTitle_FanDiagramPaneName</source>
        <translation>Fan Chart</translation>
    </message>
    <message>
        <source>_FunctionTitle_TimelineDiagramPaneName</source>
        <translation>Timeline Chart</translation>
    </message>
    <message>
        <source>_FunctionTitle_StatisticsDiagramPaneName</source>
        <translation>Statistic Maps</translation>
    </message>
    <message>
        <source>_FunctionTitle_GenogramDiagramPaneName</source>
        <translation>Genogram</translation>
    </message>
    <message>
        <source>_FunctionTitle_FractalHTreeDiagramPaneName</source>
        <translation>Fractal H-Tree</translation>
    </message>
    <message>
        <source>_FunctionTitle_FractalHVTreeDiagramPaneName</source>
        <translation>Fractal Tree (Alternating)</translation>
    </message>
    <message>
        <source>_FunctionTitle_FractalHVTreeDiagramPaneName_Abbreviated</source>
        <translation>Alternating Tree</translation>
    </message>
    <message>
        <source>_FunctionTitle_FractalTreeDiagramPaneName</source>
        <translation>Fractal Tree</translation>
    </message>
    <message>
        <source>_FunctionTitle_FractalCircularTreeDiagramPaneName</source>
        <translation>Circular Tree</translation>
    </message>
    <message>
        <source>_FunctionTitle_FractalSymmetricalTreeDiagramPaneName</source>
        <translation>Symmetrical Tree</translation>
    </message>
    <message>
        <source>_FunctionTitle_RelationshipDiagramPaneName</source>
        <translation>Relationship Chart</translation>
    </message>
    <message>
        <source>_FunctionTitle_NameDistributionDiagramPaneName</source>
        <translation>Name Distribution</translation>
    </message>
    <message>
        <source>_FunctionTitle_SavedDiagramsPaneName</source>
        <translation>Saved Charts</translation>
    </message>
    <message>
        <source>_FunctionTitle_ViewsFunctionsPlaceholder</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>_FunctionTitle_VirtualTreeDiagramPaneName</source>
        <translation>Virtual Tree</translation>
    </message>
    <message>
        <source>_FunctionTitle_VirtualGlobeChartPaneName</source>
        <translation>Virtual Globe</translation>
    </message>
    <message>
        <source>_FunctionTitle_MapsDiagramPaneName</source>
        <translation>Maps</translation>
    </message>
    <message>
        <source>_FunctionTitle_MediaGalleryName</source>
        <translation>Media Gallery</translation>
    </message>
    <message>
        <source>_FunctionTitle_FamilyQuizPaneName</source>
        <translation>Family Quiz</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportsFunctionsPlaceholder</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportPersonPaneName</source>
        <translation>Person Report</translation>
    </message>
    <message>
        <source>_FunctionTitle_FamilyGroupReportPaneName</source>
        <translation>Family Group Report</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportKinshipAnalyzerPaneName</source>
        <translation>Kinship Report</translation>
    </message>
    <message>
        <source>_FunctionTitle_NarrativeReportPaneName</source>
        <translation>Narrative Report</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportMapPaneName</source>
        <translation>Map Report</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportAhnentafelPaneName</source>
        <translation>Ahnentafel</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportDescendancyPaneName</source>
        <translation>Descendancy Report</translation>
    </message>
    <message>
        <source>_FunctionTitle_SavedReportsPaneName</source>
        <translation>Saved Reports</translation>
    </message>
    <message>
        <source>_FunctionTitle_ListReportsFunctionsPlaceholder</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportEventsPaneName</source>
        <translation>Events List</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportDistinctivePersonsName</source>
        <translation>Distinctive Persons</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportPlausilibityPaneName</source>
        <translation>Plausibility List</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportAnniversaryName</source>
        <translation>Anniversary List</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportPlacesPaneName</source>
        <translation>Places List</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportPersonAnalysisName</source>
        <translation>Person Analysis</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportPersonListPaneName</source>
        <translation>Persons List</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportMarriageListPaneName</source>
        <translation>Marriage List</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportToDoPaneName</source>
        <translation>To-Do List</translation>
    </message>
    <message>
        <source>_FunctionTitle_ReportSourcesPaneName</source>
        <translation>Sources List</translation>
    </message>
    <message>
        <source>_FunctionTitle_PublishFunctionsPlaceholder</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>_FunctionTitle_BooksPaneName</source>
        <translation>Books</translation>
    </message>
    <message>
        <source>_FunctionTitle_WebSitePaneName</source>
        <translation>Website Export</translation>
    </message>
    <message>
        <source>_FunctionTitle_KWVWebSitePaneName</source>
        <translation>Online Website</translation>
    </message>
    <message>
        <source>_FunctionTitle_ExportGEDCOMPaneName</source>
        <translation>GEDCOM Export</translation>
    </message>
    <message>
        <source>_FunctionTitle_Person_SingularCount</source>
        <translation>%d Person</translation>
    </message>
    <message>
        <source>_FunctionTitle_Person_PluralCount</source>
        <translation>%d Persons</translation>
    </message>
    <message>
        <source>_FunctionTitle_Family_SingularCount</source>
        <translation>%d Family</translation>
    </message>
    <message>
        <source>_FunctionTitle_Family_PluralCount</source>
        <translation>%d Families</translation>
    </message>
    <message>
        <source>_FunctionTitle_Place_SingularCount</source>
        <translation>%d Place</translation>
    </message>
    <message>
        <source>_FunctionTitle_Place_PluralCount</source>
        <translation>%d Places</translation>
    </message>
    <message>
        <source>_FunctionTitle_Source_SingularCount</source>
        <translation>%d Source</translation>
    </message>
    <message>
        <source>_FunctionTitle_Source_PluralCount</source>
        <translation>%d Sources</translation>
    </message>
    <message>
        <source>_FunctionTitle_ToDo_SingularCount</source>
        <translation>%d To-Do</translation>
    </message>
    <message>
        <source>_FunctionTitle_ToDo_PluralCount</source>
        <translation>%d To-Dos</translation>
    </message>
    <message>
        <source>_FunctionTitle_SavedChart_SingularCount</source>
        <translation>%d Saved Chart</translation>
    </message>
    <message>
        <source>_FunctionTitle_SavedChart_PluralCount</source>
        <translation>%d Saved Charts</translation>
    </message>
    <message>
        <source>_FunctionTitle_Media_SingularCount</source>
        <translation>%d Media Object</translation>
    </message>
    <message>
        <source>_FunctionTitle_Media_PluralCount</source>
        <translation>%d Media Objects</translation>
    </message>
    <message>
        <source>_FunctionTitle_SavedReport_SingularCount</source>
        <translation>%d Saved Report</translation>
    </message>
    <message>
        <source>_FunctionTitle_SavedReport_PluralCount</source>
        <translation>%d Saved Reports</translation>
    </message>
    <message>
        <source>_FunctionTitle_FamilySearchTaskResults_SingularCount</source>
        <translation>%d Result</translation>
    </message>
    <message>
        <source>_FunctionTitle_FamilySearchTaskResults_PluralCount</source>
        <translation>%d Results</translation>
    </message>
    <message>
        <source>_MoreFunctionPanesTitle</source>
        <translation>More</translation>
    </message>
    <message>
        <source>_UnavailableFunctionPane_Message</source>
        <translation>“%1” is not available yet in this version of Kinweave.</translation>
    </message>
    <message>
        <source>_EditPlaceholderPane_NewTreeWelcomeMessage</source>
        <translation>Welcome to your new family tree. Begin with yourself in the interactive tree.</translation>
    </message>
    <message>
        <source>_EditPlaceholderPane_NewTreeWelcomeMessage_InitialCloudKitDownloadInProgress</source>
        <translation>The shared family tree is being downloaded. Please wait a moment.</translation>
    </message>
</context>
</TS>
