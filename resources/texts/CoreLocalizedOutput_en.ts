<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreLocalizedOutput_en</name>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Birth</source>
        <translation>b.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Christening</source>
        <translation>chr.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Baptism</source>
        <translation>bap.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Death</source>
        <translation>d.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Burial</source>
        <translation>bur.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Marriage</source>
        <translation>m.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Divorce</source>
        <translation>div.</translation>
    </message>
    <message>
        <source>_Output_AncestorDiagram_Name</source>
        <translation>Ancestor Chart</translation>
    </message>
    <message>
        <source>_Output_Header_CreatedOnDate</source>
        <translation>Created on %@</translation>
    </message>
    <message>
        <source>_Output_Date_About</source>
        <translation>abt.</translation>
    </message>
    <message>
        <source>_Output_Date_Calculated</source>
        <translation>calc.</translation>
    </message>
    <message>
        <source>_Output_Date_Estimated</source>
        <translation>est.</translation>
    </message>
    <message>
        <source>_Output_Date_Before</source>
        <translation>bef.</translation>
    </message>
    <message>
        <source>_Output_Date_After</source>
        <translation>aft.</translation>
    </message>
    <message>
        <source>_Output_Date_From</source>
        <translation>from</translation>
    </message>
    <message>
        <source>_Output_Date_To</source>
        <translation>to</translation>
    </message>
    <message>
        <source>_Output_Date_Between</source>
        <translation>between %1$@ and %2$@</translation>
    </message>
    <message>
        <source>_Output_Date_FromTo</source>
        <translation>from %1$@ to %2$@</translation>
    </message>
    <message>
        <source>_Output_Person_NoName</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>_Output_Report_PageNumber</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>_Output_PersonReport_Name</source>
        <translation>Person Report</translation>
    </message>
    <message>
        <source>_Output_Report_Names</source>
        <translation>Names</translation>
    </message>
    <message>
        <source>_Output_Report_Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_Output_Report_Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>_Output_Report_Male</source>
        <translation>male</translation>
    </message>
    <message>
        <source>_Output_Report_Female</source>
        <translation>female</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownGender</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>_Output_Report_AncestorNumber</source>
        <translation>Ancestor number</translation>
    </message>
    <message>
        <source>_Output_Report_Events</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>_Output_Report_Event</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>_Output_Report_Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_Output_Report_Place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_Output_Report_Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>_Output_Report_Facts</source>
        <translation>Facts</translation>
    </message>
    <message>
        <source>_Output_Report_Fact</source>
        <translation>Fact</translation>
    </message>
    <message>
        <source>_Output_Report_Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>_Output_Report_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Name</source>
        <translation>Person List</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Age</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Name</source>
        <translation>Marriage List</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_OneCouple</source>
        <translation>%@ couple</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Couples</source>
        <translation>%@ couples</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Married</source>
        <translation>Married</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Divorced</source>
        <translation>Divorced</translation>
    </message>
    <message>
        <source>_Output_ListReport_PrivatePerson</source>
        <translation>(private)</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Name</source>
        <translation>To-Do List</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneToDo</source>
        <translation>%@ to-do</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDos</source>
        <translation>%@ to-dos</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneOpen</source>
        <translation>%@ open</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Open</source>
        <translation>%@ open</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDo</source>
        <translation>To-do</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_DueDate</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Objects</source>
        <translation>About</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_InProgress</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Name</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneSource</source>
        <translation>%@ source</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Sources</source>
        <translation>%@ sources</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneCitation</source>
        <translation>%@ citation</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Citations</source>
        <translation>%@ citations</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Author</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_ReferenceNumber</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Cited</source>
        <translation>Cited</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Untitled</source>
        <translation>Untitled source</translation>
    </message>
    <message>
        <source>_Output_Report_Relation</source>
        <translation>Relation</translation>
    </message>
    <message>
        <source>_Output_Report_Father</source>
        <translation>Father</translation>
    </message>
    <message>
        <source>_Output_Report_Mother</source>
        <translation>Mother</translation>
    </message>
    <message>
        <source>_Output_Report_Born</source>
        <translation>Born</translation>
    </message>
    <message>
        <source>_Output_Report_Died</source>
        <translation>Died</translation>
    </message>
    <message>
        <source>_Output_Report_PartnersAndChildren</source>
        <translation>Partners and Children</translation>
    </message>
    <message>
        <source>_Output_Report_FamilyWith</source>
        <translation>Family with %1</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownPartner</source>
        <translation>an unknown partner</translation>
    </message>
    <message>
        <source>_Output_Report_Children</source>
        <translation>Children</translation>
    </message>
    <message>
        <source>_Output_Report_Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>_Output_Report_Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_Output_Report_SourcePage</source>
        <translation>page %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Name</source>
        <translation>Ahnentafel</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generations</source>
        <translation>%1 generations</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_OneGeneration</source>
        <translation>1 generation</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generation</source>
        <translation>Generation %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Known</source>
        <translation>%1 of %2 ancestors known</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_SeeNumber</source>
        <translation>see %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Number</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Married</source>
        <translation>Married</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Christened</source>
        <translation>chr.</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Buried</source>
        <translation>bur.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Name</source>
        <translation>Kinship Analysis</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relatives</source>
        <translation>%1 relatives</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_OneRelative</source>
        <translation>1 relative</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NoRelatives</source>
        <translation>No relatives along the chosen paths of kinship.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relationship</source>
        <translation>Relationship</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Generation</source>
        <translation>Gen.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Partners</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandparents</source>
        <translation>Grandparents and Earlier Ancestors</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ParentsInLaw</source>
        <translation>Parents-in-Law</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandparentsInLaw</source>
        <translation>Grandparents-in-Law</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Children</source>
        <translation>Children</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandchildren</source>
        <translation>Grandchildren and Later Descendants</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ChildrenInLaw</source>
        <translation>Children-in-Law</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandchildrenInLaw</source>
        <translation>Grandchildren-in-Law</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSisters</source>
        <translation>Brothers and Sisters</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSistersInLaw</source>
        <translation>Brothers- and Sisters-in-Law</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNieces</source>
        <translation>Nephews and Nieces</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNiecesInLaw</source>
        <translation>Nephews and Nieces of the Partners</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAunts</source>
        <translation>Uncles and Aunts</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAuntsInLaw</source>
        <translation>Partners of Uncles and Aunts</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Cousins</source>
        <translation>Cousins and Their Descendants</translation>
    </message>
    <message>
        <source>_Output_MapReport_Name</source>
        <translation>Places on the Map</translation>
    </message>
    <message>
        <source>_Output_MapReport_PlacesWithCoordinates</source>
        <translation>%1 places, %2 of them with coordinates</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoPlaces</source>
        <translation>No events with a place.</translation>
    </message>
    <message>
        <source>_Output_MapReport_Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>_Output_MapReport_Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoCoordinates</source>
        <translation>no coordinates</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Birth</source>
        <translation>Birth</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Christening</source>
        <translation>Christening</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Baptism</source>
        <translation>Baptism</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Blessing</source>
        <translation>Blessing</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Adoption</source>
        <translation>Adoption</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BarMitzvah</source>
        <translation>Bar Mitzvah</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BasMitzvah</source>
        <translation>Bat Mitzvah</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_FirstCommunion</source>
        <translation>First Communion</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_AdultChristening</source>
        <translation>Adult Christening</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Graduation</source>
        <translation>Graduation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_MilitaryService</source>
        <translation>Military Service</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Ordination</source>
        <translation>Ordination</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Emigration</source>
        <translation>Emigration</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Immigration</source>
        <translation>Immigration</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Naturalization</source>
        <translation>Naturalization</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Residence</source>
        <translation>Residence</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Census</source>
        <translation>Census</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Retirement</source>
        <translation>Retirement</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Will</source>
        <translation>Will</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Death</source>
        <translation>Death</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Burial</source>
        <translation>Burial</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Cremation</source>
        <translation>Cremation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Probate</source>
        <translation>Probate</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Event</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Engagement</source>
        <translation>Engagement</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageBanns</source>
        <translation>Marriage Banns</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageContract</source>
        <translation>Marriage Contract</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageLicense</source>
        <translation>Marriage License</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageSettlement</source>
        <translation>Marriage Settlement</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Marriage</source>
        <translation>Marriage</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Residence</source>
        <translation>Residence</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Census</source>
        <translation>Census</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_DivorceFiled</source>
        <translation>Divorce Filed</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Divorce</source>
        <translation>Divorce</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Annulment</source>
        <translation>Annulment</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Event</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Occupation</source>
        <translation>Occupation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Education</source>
        <translation>Education</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Religion</source>
        <translation>Religion</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Nationality</source>
        <translation>Nationality</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Caste</source>
        <translation>Caste</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_PhysicalDescription</source>
        <translation>Physical Description</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Property</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Fact</source>
        <translation>Fact</translation>
    </message>
    <message>
        <source>_Output_TreeDiagram_Name</source>
        <translation>Family Tree</translation>
    </message>
    <message>
        <source>_Output_HourglassDiagram_Name</source>
        <translation>Hourglass Chart</translation>
    </message>
    <message>
        <source>_Output_DoubleAncestorDiagram_Name</source>
        <translation>Double Ancestor Chart</translation>
    </message>
    <message>
        <source>_Output_DescendantDiagram_Name</source>
        <translation>Descendant Chart</translation>
    </message>
    <message>
        <source>_Output_FanDiagram_Name</source>
        <translation>Fan Chart</translation>
    </message>
    <message>
        <source>_Output_GenogramDiagram_Name</source>
        <translation>Genogram</translation>
    </message>
    <message>
        <source>_Output_FractalAncestorDiagram_Name</source>
        <translation>Fractal Ancestor Chart</translation>
    </message>
    <message>
        <source>_Output_TimelineDiagram_Name</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>_Output_NameDistributionDiagram_Name</source>
        <translation>Name Distribution</translation>
    </message>
    <message>
        <source>_Output_RelationshipDiagram_Name</source>
        <translation>Relationship Chart</translation>
    </message>
    <message>
        <source>_Output_StatisticsDiagram_Name</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_LastNames</source>
        <translation>Most Frequent Surnames</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_FirstNames</source>
        <translation>Most Frequent First Names</translation>
    </message>
    <message>
        <source>_Output_Relationship_Father</source>
        <translation>father</translation>
    </message>
    <message>
        <source>_Output_Relationship_Mother</source>
        <translation>mother</translation>
    </message>
    <message>
        <source>_Output_Relationship_Parent</source>
        <translation>parent</translation>
    </message>
    <message>
        <source>_Output_Relationship_Son</source>
        <translation>son</translation>
    </message>
    <message>
        <source>_Output_Relationship_Daughter</source>
        <translation>daughter</translation>
    </message>
    <message>
        <source>_Output_Relationship_Child</source>
        <translation>child</translation>
    </message>
    <message>
        <source>_Output_Relationship_Husband</source>
        <translation>husband</translation>
    </message>
    <message>
        <source>_Output_Relationship_Wife</source>
        <translation>wife</translation>
    </message>
    <message>
        <source>_Output_Relationship_Partner</source>
        <translation>partner</translation>
    </message>
    <message>
        <source>_Output_Relationship_NotRelated</source>
        <translation>No relationship found</translation>
    </message>
    <message>
        <source>_Output_NarrativeReport_Name</source>
        <translation>Narrative Report</translation>
    </message>
    <message>
        <source>_Output_DescendancyReport_Name</source>
        <translation>Descendancy Report</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounMale</source>
        <translation>He</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounFemale</source>
        <translation>She</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounUnknown</source>
        <translation>They</translation>
    </message>
    <message>
        <source>_Output_Narrative_And</source>
        <translation>and</translation>
    </message>
    <message>
        <source>_Output_Narrative_Born</source>
        <translation>%1 was born%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Born_Plural</source>
        <translation>%1 were born%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Baptised</source>
        <translation>%1 was baptised%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Baptised_Plural</source>
        <translation>%1 were baptised%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_SonOf</source>
        <translation>%1 was the son of %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DaughterOf</source>
        <translation>%1 was the daughter of %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_ChildOfUnknown</source>
        <translation>%1 was the child of %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_ChildOfUnknown_Plural</source>
        <translation>%1 were the child of %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_AlsoKnownAs</source>
        <translation>%1 was also known as %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_AlsoKnownAs_Plural</source>
        <translation>%1 were also known as %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_WorkedAs</source>
        <translation>%1 worked as %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Residence</source>
        <translation>%1 lived%3%2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Emigration</source>
        <translation>%1 emigrated%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Immigration</source>
        <translation>%1 immigrated%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Naturalization</source>
        <translation>%1 was naturalised%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Naturalization_Plural</source>
        <translation>%1 were naturalised%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Graduation</source>
        <translation>%1 graduated%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_MilitaryService</source>
        <translation>%1 served in the military%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Confirmation</source>
        <translation>%1 was confirmed%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Confirmation_Plural</source>
        <translation>%1 were confirmed%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_FirstCommunion</source>
        <translation>%1 received the first communion%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Census</source>
        <translation>%1 was recorded in the census%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Census_Plural</source>
        <translation>%1 were recorded in the census%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Retirement</source>
        <translation>%1 retired%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Adoption</source>
        <translation>%1 was adopted%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Adoption_Plural</source>
        <translation>%1 were adopted%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Ordination</source>
        <translation>%1 was ordained%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Ordination_Plural</source>
        <translation>%1 were ordained%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OtherEvent</source>
        <translation>Recorded%2%3: %4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_FurtherFacts</source>
        <translation>Also recorded: %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Married</source>
        <translation>%1 married %2%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_MarriedUnknown</source>
        <translation>%1 married%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_PartnerOf</source>
        <translation>%1 had a family with %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_CoupleHadChildren</source>
        <translation>They had %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_HadChildren</source>
        <translation>%1 had %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OneChild</source>
        <translation>one child</translation>
    </message>
    <message>
        <source>_Output_Narrative_Children</source>
        <translation>%1 children</translation>
    </message>
    <message>
        <source>_Output_Narrative_Divorced</source>
        <translation>They divorced%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Died</source>
        <translation>%1 died%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedAged</source>
        <translation>%1 died%2%3 at the age of %4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Buried</source>
        <translation>%1 was buried%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Buried_Plural</source>
        <translation>%1 were buried%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Cremated</source>
        <translation>%1 was cremated%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Cremated_Plural</source>
        <translation>%1 were cremated%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_NothingKnown</source>
        <translation>Little is recorded about the life of %1.</translation>
    </message>
    <message>
        <source>_Output_Narrative_LifeYears</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BornYear</source>
        <translation>born %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedYear</source>
        <translation>died %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_OnDay</source>
        <translation> on %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InMonth</source>
        <translation> in %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InYear</source>
        <translation> in %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_About</source>
        <translation> about %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Before</source>
        <translation> before %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_After</source>
        <translation> after %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_From</source>
        <translation> from %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_To</source>
        <translation> until %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Between</source>
        <translation> between %1 and %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_FromTo</source>
        <translation> from %1 to %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_DateAsTyped</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>_Output_Narrative_InPlace</source>
        <translation> in %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_DayMonthYear</source>
        <translation>%1 %2 %3</translation>
    </message>
    <message>
        <source>_Output_Narrative_MonthYear</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BeforeCommonEra</source>
        <translation>%1 B.C.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Generation</source>
        <translation>Generation %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Number</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Person</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>_Output_Descendancy_SeeNumber</source>
        <translation>see %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_ChildrenNumbers</source>
        <translation>Children: %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Summary</source>
        <translation>%1 descendants in %2 generations</translation>
    </message>
    <message>
        <source>_Output_Descendancy_NoDescendants</source>
        <translation>No descendants are recorded.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number2</source>
        <translation>two</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number3</source>
        <translation>three</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number4</source>
        <translation>four</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number5</source>
        <translation>five</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number6</source>
        <translation>six</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number7</source>
        <translation>seven</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number8</source>
        <translation>eight</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number9</source>
        <translation>nine</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number10</source>
        <translation>ten</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number11</source>
        <translation>eleven</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number12</source>
        <translation>twelve</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Name</source>
        <translation>Family Group Report</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_NoName</source>
        <translation>Unnamed family</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Husband</source>
        <translation>Husband</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Wife</source>
        <translation>Wife</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_OtherPartner</source>
        <translation>Other partner</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_FamilyEvents</source>
        <translation>Family events</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Partners</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_Output_Report_WorldHistory</source>
        <translation>World history</translation>
    </message>
    <message>
        <source>_Output_Report_Category</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>_Output_DiagramReport_Name</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>_Output_ListReport_Scope</source>
        <translation>Scope: %@</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingToList</source>
        <translation>There is nothing to list: the database holds no entries for this report yet.</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingInScope</source>
        <translation>There is nothing to list: the scope “%@” holds no entries for this report.</translation>
    </message>
    <message>
        <source>_Output_ListReport_OnePerson</source>
        <translation>1 person</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons</source>
        <translation>%@ persons</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons_Header</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>_Output_ListReport_Who</source>
        <translation>Who</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Name</source>
        <translation>Person Analysis</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Overview</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_FirstNames</source>
        <translation>First Names</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_LastNames</source>
        <translation>Surnames</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Genders</source>
        <translation>Genders</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthDecades</source>
        <translation>Births by Decade</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthMonths</source>
        <translation>Births by Month</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathDecades</source>
        <translation>Deaths by Decade</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_AgesAtDeath</source>
        <translation>Ages at Death</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_NumberOfChildren</source>
        <translation>Number of Children</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Occupations</source>
        <translation>Occupations</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthPlaces</source>
        <translation>Birth Places</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathPlaces</source>
        <translation>Death Places</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeBand</source>
        <translation>%@–%@ years</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeAndMore</source>
        <translation>%@ years and more</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_NoChildren</source>
        <translation>No children</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_OneChild</source>
        <translation>1 child</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Children</source>
        <translation>%@ children</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Count</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Persons</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Living</source>
        <translation>Living</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithBirthDate</source>
        <translation>With a birth date</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithDeathDate</source>
        <translation>With a death date</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Surnames</source>
        <translation>Different surnames</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Private</source>
        <translation>Marked as private</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_BirthYears</source>
        <translation>Birth years</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AverageAge</source>
        <translation>Average age at death</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Name</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>_Output_EventsReport_OneEvent</source>
        <translation>1 event</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Events</source>
        <translation>%@ events</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Name</source>
        <translation>Distinctive Persons</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestLives</source>
        <translation>Longest Lives</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_ShortestLives</source>
        <translation>Youngest at Death</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_EarliestBorn</source>
        <translation>Earliest Born</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LatestBorn</source>
        <translation>Latest Born</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostChildren</source>
        <translation>Most Children</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostPartners</source>
        <translation>Most Partners</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestMarriages</source>
        <translation>Longest Marriages</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_YoungestParents</source>
        <translation>Youngest Parents</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OldestParents</source>
        <translation>Oldest Parents</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_AgeAtBirthOf</source>
        <translation>%@ at the birth of %@</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OnePartner</source>
        <translation>1 partner</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Partners</source>
        <translation>%@ partners</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Couple</source>
        <translation>Couple</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Figure</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Married</source>
        <translation>Married</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Name</source>
        <translation>Anniversaries</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneAnniversary</source>
        <translation>1 anniversary</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Anniversaries</source>
        <translation>%@ anniversaries</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Day</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgo</source>
        <translation>Years ago</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneYearAgo</source>
        <translation>1 year</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgoCount</source>
        <translation>%@ years</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Name</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_OnePlace</source>
        <translation>1 place</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Places</source>
        <translation>%@ places</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_NoName</source>
        <translation>Place without a name</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Name</source>
        <translation>Plausibility</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_OneProblem</source>
        <translation>1 problem found</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problems</source>
        <translation>%@ problems found</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoChecks</source>
        <translation>No checks are chosen: choose the checks to run in the report's options.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoProblems</source>
        <translation>The checks found nothing implausible.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Concerns</source>
        <translation>Concerns</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problem</source>
        <translation>Problem</translation>
    </message>
    <!-- Book contents and sources -->
    <message>
        <source>_Output_TableOfContentsReport_Name</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Empty</source>
        <translation>The book has no chapters yet.</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Name</source>
        <translation>Sources Cited</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Empty</source>
        <translation>The book cites no sources.</translation>
    </message>
    <message>
        <source>_BookTemplate_Classic_DefaultTitle</source>
        <translation>Our Family History</translation>
    </message>
    <message>
        <source>_BookTemplate_Modern_DefaultTitle</source>
        <translation>Family Chronicle</translation>
    </message>
    <message>
        <source>_BookTemplate_Colorful_DefaultTitle</source>
        <translation>Our Family</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Preface</source>
        <translation>Preface</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Appendix</source>
        <translation>Appendix</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_First</source>
        <translation>First Chapter</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_AncestorsOf</source>
        <translation>Ancestors of %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_DescendantsOf</source>
        <translation>Descendants of %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Children</source>
        <translation>Children</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_NoSurname</source>
        <translation>Without Surname</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Families</source>
        <translation>Families</translation>
    </message>
    <!-- Book pages -->
    <message>
        <source>_Output_BookTitlePage_Name</source>
        <translation>Title Page</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Name</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Placeholder</source>
        <translation>Write the introduction of your book here: who it is about, where the family came from and what the reader will find in it.</translation>
    </message>
    <message>
        <source>_Output_BookComment_Name</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>_Output_BookComment_Placeholder</source>
        <translation>Write your comment here.</translation>
    </message>
    <message>
        <source>_Output_BookMediaPage_Name</source>
        <translation>Media Page</translation>
    </message>
    <message>
        <source>_Output_MediaGallery_Name</source>
        <translation>Media Gallery</translation>
    </message>
    <message>
        <source>_Output_WebSite_Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>_Output_WebSite_Persons</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>_Output_WebSite_Surnames</source>
        <translation>Surnames</translation>
    </message>
    <message>
        <source>_Output_WebSite_Places</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>_Output_WebSite_Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_Output_WebSite_Statistics</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>_Output_WebSite_Charts</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>_Output_WebSite_Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>_Output_WebSite_DownloadGedcom</source>
        <translation>Download as GEDCOM</translation>
    </message>
    <message>
        <source>_Output_WebSite_StartPerson</source>
        <translation>Start with</translation>
    </message>
    <message>
        <source>_Output_WebSite_PersonsAndFamilies</source>
        <translation>%1 persons in %2 families</translation>
    </message>
    <message>
        <source>_Output_WebSite_Family</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>_Output_WebSite_FamilyPage</source>
        <translation>Family page</translation>
    </message>
    <message>
        <source>_Output_WebSite_Partners</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_Output_WebSite_Siblings</source>
        <translation>Brothers and sisters</translation>
    </message>
    <message>
        <source>_Output_WebSite_AdditionalNames</source>
        <translation>Other names</translation>
    </message>
    <message>
        <source>_Output_WebSite_Media</source>
        <translation>Pictures and media</translation>
    </message>
    <message>
        <source>_Output_WebSite_Associates</source>
        <translation>Associates</translation>
    </message>
    <message>
        <source>_Output_WebSite_LivingPerson</source>
        <translation>The details of living persons are not shown.</translation>
    </message>
    <message>
        <source>_Output_WebSite_CitedBy</source>
        <translation>Cited for</translation>
    </message>
    <message>
        <source>_Output_WebSite_EventsHere</source>
        <translation>Events here</translation>
    </message>
    <message>
        <source>_Output_WebSite_Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_Output_WebSite_Address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>_Output_WebSite_City</source>
        <translation>City</translation>
    </message>
    <message>
        <source>_Output_WebSite_EMail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>_Output_WebSite_Phone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>_Output_WebSite_CreatedWith</source>
        <translation>Made with Kinweave</translation>
    </message>
    <message>
        <source>_Output_WebSite_Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>_Output_WebSite_Count</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>_Output_WebSite_NoEntries</source>
        <translation>Nothing to show yet.</translation>
    </message>
    <message>
        <source>_Output_WebSite_AncestorChart</source>
        <translation>Ancestors</translation>
    </message>
    <message>
        <source>_Output_WebSite_DescendantChart</source>
        <translation>Descendants</translation>
    </message>
</context>
</TS>
