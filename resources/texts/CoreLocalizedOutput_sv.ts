<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv" sourcelanguage="en">
<context>
    <name>CoreLocalizedOutput_sv</name>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Birth</source>
        <translation>f.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Christening</source>
        <translation>dpt.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Baptism</source>
        <translation>dpt.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Death</source>
        <translation>d.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Burial</source>
        <translation>begr.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Marriage</source>
        <translation>g.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Divorce</source>
        <translation>skild</translation>
    </message>
    <message>
        <source>_Output_AncestorDiagram_Name</source>
        <translation>Antavla</translation>
    </message>
    <message>
        <source>_Output_Header_CreatedOnDate</source>
        <translation>Skapad %@</translation>
    </message>
    <message>
        <source>_Output_Date_About</source>
        <translation>omkr.</translation>
    </message>
    <message>
        <source>_Output_Date_Calculated</source>
        <translation>ber.</translation>
    </message>
    <message>
        <source>_Output_Date_Estimated</source>
        <translation>uppsk.</translation>
    </message>
    <message>
        <source>_Output_Date_Before</source>
        <translation>före</translation>
    </message>
    <message>
        <source>_Output_Date_After</source>
        <translation>efter</translation>
    </message>
    <message>
        <source>_Output_Date_From</source>
        <translation>från</translation>
    </message>
    <message>
        <source>_Output_Date_To</source>
        <translation>till</translation>
    </message>
    <message>
        <source>_Output_Date_Between</source>
        <translation>mellan %1$@ och %2$@</translation>
    </message>
    <message>
        <source>_Output_Date_FromTo</source>
        <translation>från %1$@ till %2$@</translation>
    </message>
    <message>
        <source>_Output_Person_NoName</source>
        <translation>(namnlös)</translation>
    </message>
    <message>
        <source>_Output_Report_PageNumber</source>
        <translation>Sida %1</translation>
    </message>
    <message>
        <source>_Output_PersonReport_Name</source>
        <translation>Personrapport</translation>
    </message>
    <message>
        <source>_Output_Report_Names</source>
        <translation>Namn</translation>
    </message>
    <message>
        <source>_Output_Report_Name</source>
        <translation>Namn</translation>
    </message>
    <message>
        <source>_Output_Report_Gender</source>
        <translation>Kön</translation>
    </message>
    <message>
        <source>_Output_Report_Male</source>
        <translation>man</translation>
    </message>
    <message>
        <source>_Output_Report_Female</source>
        <translation>kvinna</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownGender</source>
        <translation>okänt</translation>
    </message>
    <message>
        <source>_Output_Report_AncestorNumber</source>
        <translation>Anornummer</translation>
    </message>
    <message>
        <source>_Output_Report_Events</source>
        <translation>Händelser</translation>
    </message>
    <message>
        <source>_Output_Report_Event</source>
        <translation>Händelse</translation>
    </message>
    <message>
        <source>_Output_Report_Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>_Output_Report_Place</source>
        <translation>Plats</translation>
    </message>
    <message>
        <source>_Output_Report_Details</source>
        <translation>Detaljer</translation>
    </message>
    <message>
        <source>_Output_Report_Facts</source>
        <translation>Fakta</translation>
    </message>
    <message>
        <source>_Output_Report_Fact</source>
        <translation>Fakta</translation>
    </message>
    <message>
        <source>_Output_Report_Value</source>
        <translation>Värde</translation>
    </message>
    <message>
        <source>_Output_Report_Parents</source>
        <translation>Föräldrar</translation>
    </message>
    <message>
        <source>_Output_Report_Relation</source>
        <translation>Relation</translation>
    </message>
    <message>
        <source>_Output_Report_Father</source>
        <translation>Far</translation>
    </message>
    <message>
        <source>_Output_Report_Mother</source>
        <translation>Mor</translation>
    </message>
    <message>
        <source>_Output_Report_Born</source>
        <translation>Född</translation>
    </message>
    <message>
        <source>_Output_Report_Died</source>
        <translation>Död</translation>
    </message>
    <message>
        <source>_Output_Report_PartnersAndChildren</source>
        <translation>Partner och barn</translation>
    </message>
    <message>
        <source>_Output_Report_FamilyWith</source>
        <translation>Familj med %1</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownPartner</source>
        <translation>okänd partner</translation>
    </message>
    <message>
        <source>_Output_Report_Children</source>
        <translation>Barn</translation>
    </message>
    <message>
        <source>_Output_Report_Notes</source>
        <translation>Anteckningar</translation>
    </message>
    <message>
        <source>_Output_Report_Sources</source>
        <translation>Källor</translation>
    </message>
    <message>
        <source>_Output_Report_SourcePage</source>
        <translation>s. %1</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Birth</source>
        <translation>Födelse</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Christening</source>
        <translation>Dop</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Baptism</source>
        <translation>Dop</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Blessing</source>
        <translation>Välsignelse</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Adoption</source>
        <translation>Adoption</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BarMitzvah</source>
        <translation>Bar mitzva</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BasMitzvah</source>
        <translation>Bat mitzva</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_FirstCommunion</source>
        <translation>Första nattvard</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Confirmation</source>
        <translation>Konfirmation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_AdultChristening</source>
        <translation>Vuxendop</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Graduation</source>
        <translation>Examen</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_MilitaryService</source>
        <translation>Militärtjänst</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Ordination</source>
        <translation>Prästvigning</translation>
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
        <translation>Medborgarskap</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Residence</source>
        <translation>Bostad</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Census</source>
        <translation>Folkräkning</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Retirement</source>
        <translation>Pension</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Will</source>
        <translation>Testamente</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Death</source>
        <translation>Död</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Burial</source>
        <translation>Begravning</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Cremation</source>
        <translation>Kremering</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Probate</source>
        <translation>Bouppteckning</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Event</source>
        <translation>Händelse</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Engagement</source>
        <translation>Förlovning</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageBanns</source>
        <translation>Lysning</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageContract</source>
        <translation>Äktenskapsförord</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageLicense</source>
        <translation>Äktenskapstillstånd</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageSettlement</source>
        <translation>Äktenskapsöverenskommelse</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Marriage</source>
        <translation>Vigsel</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Residence</source>
        <translation>Bostad</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Census</source>
        <translation>Folkräkning</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_DivorceFiled</source>
        <translation>Skilsmässoansökan</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Divorce</source>
        <translation>Skilsmässa</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Annulment</source>
        <translation>Annullering</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Event</source>
        <translation>Händelse</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Occupation</source>
        <translation>Yrke</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Education</source>
        <translation>Utbildning</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Religion</source>
        <translation>Religion</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Nationality</source>
        <translation>Nationalitet</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Caste</source>
        <translation>Kast</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_PhysicalDescription</source>
        <translation>Signalement</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Property</source>
        <translation>Egendom</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Fact</source>
        <translation>Fakta</translation>
    </message>
    <message>
        <source>_Output_TreeDiagram_Name</source>
        <translation>Släktträd</translation>
    </message>
    <message>
        <source>_Output_HourglassDiagram_Name</source>
        <translation>Timglasdiagram</translation>
    </message>
    <message>
        <source>_Output_DoubleAncestorDiagram_Name</source>
        <translation>Dubbel antavla</translation>
    </message>
    <message>
        <source>_Output_DescendantDiagram_Name</source>
        <translation>Stamtavla</translation>
    </message>
    <message>
        <source>_Output_FanDiagram_Name</source>
        <translation>Solfjäderdiagram</translation>
    </message>
    <message>
        <source>_Output_GenogramDiagram_Name</source>
        <translation>Genogram</translation>
    </message>
    <message>
        <source>_Output_FractalAncestorDiagram_Name</source>
        <translation>Fraktal antavla</translation>
    </message>
    <message>
        <source>_Output_TimelineDiagram_Name</source>
        <translation>Tidslinje</translation>
    </message>
    <message>
        <source>_Output_NameDistributionDiagram_Name</source>
        <translation>Namnfördelning</translation>
    </message>
    <message>
        <source>_Output_RelationshipDiagram_Name</source>
        <translation>Släktskapsdiagram</translation>
    </message>
    <message>
        <source>_Output_StatisticsDiagram_Name</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>_Output_NarrativeReport_Name</source>
        <translation>Livsberättelse</translation>
    </message>
    <message>
        <source>_Output_DescendancyReport_Name</source>
        <translation>Ättlingarapport</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Name</source>
        <translation>Familjeblad</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_NoName</source>
        <translation>Namnlös familj</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Husband</source>
        <translation>Make</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Wife</source>
        <translation>Maka</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_OtherPartner</source>
        <translation>Annan partner</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_FamilyEvents</source>
        <translation>Familjens händelser</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Partners</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_Report_WorldHistory</source>
        <translation>Världshistoria</translation>
    </message>
    <message>
        <source>_Output_Report_Category</source>
        <translation>Kategori</translation>
    </message>
    <message>
        <source>_Output_DiagramReport_Name</source>
        <translation>Diagram</translation>
    </message>
    <message>
        <source>_BookTemplate_Classic_DefaultTitle</source>
        <translation>Vår släkthistoria</translation>
    </message>
    <message>
        <source>_BookTemplate_Modern_DefaultTitle</source>
        <translation>Släktkrönika</translation>
    </message>
    <message>
        <source>_BookTemplate_Colorful_DefaultTitle</source>
        <translation>Vår familj</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Preface</source>
        <translation>Förord</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Appendix</source>
        <translation>Bilaga</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_First</source>
        <translation>Första kapitlet</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_AncestorsOf</source>
        <translation>Anfäder till %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_DescendantsOf</source>
        <translation>Ättlingar till %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Parents</source>
        <translation>Föräldrar</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Children</source>
        <translation>Barn</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_NoSurname</source>
        <translation>Utan efternamn</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Families</source>
        <translation>Familjer</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Name</source>
        <translation>Personlista</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Age</source>
        <translation>Ålder</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Name</source>
        <translation>Äktenskapslista</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_OneCouple</source>
        <translation>%@ par</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Couples</source>
        <translation>%@ par</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Married</source>
        <translation>Vigsel</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Divorced</source>
        <translation>Skilsmässa</translation>
    </message>
    <message>
        <source>_Output_ListReport_PrivatePerson</source>
        <translation>(privat)</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Name</source>
        <translation>Att göra-lista</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneToDo</source>
        <translation>%@ uppgift</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDos</source>
        <translation>%@ uppgifter</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneOpen</source>
        <translation>%@ öppen</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Open</source>
        <translation>%@ öppna</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDo</source>
        <translation>Uppgift</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority</source>
        <translation>Prioritet</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_DueDate</source>
        <translation>Förfaller</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Objects</source>
        <translation>Gäller</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Open</source>
        <translation>Öppen</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_InProgress</source>
        <translation>Pågår</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Done</source>
        <translation>Klar</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Low</source>
        <translation>Låg</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_High</source>
        <translation>Hög</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Name</source>
        <translation>Källor</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneSource</source>
        <translation>%@ källa</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Sources</source>
        <translation>%@ källor</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneCitation</source>
        <translation>%@ källhänvisning</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Citations</source>
        <translation>%@ källhänvisningar</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Source</source>
        <translation>Källa</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Author</source>
        <translation>Författare</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_ReferenceNumber</source>
        <translation>Referens</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Cited</source>
        <translation>Citerad</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Untitled</source>
        <translation>Källa utan titel</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Name</source>
        <translation>Antavla</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generations</source>
        <translation>%1 generationer</translation>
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
        <translation>%1 av %2 anor kända</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_SeeNumber</source>
        <translation>se %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Number</source>
        <translation>Nr</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Married</source>
        <translation>Vigsel</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Christened</source>
        <translation>döpt</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Buried</source>
        <translation>begr.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Name</source>
        <translation>Släktskapsanalys</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relatives</source>
        <translation>%1 släktingar</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_OneRelative</source>
        <translation>1 släkting</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NoRelatives</source>
        <translation>Inga släktingar längs de valda släktskapslinjerna.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relationship</source>
        <translation>Släktskap</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Generation</source>
        <translation>Gen.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Partners</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Parents</source>
        <translation>Föräldrar</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandparents</source>
        <translation>Far- och morföräldrar och tidigare anor</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ParentsInLaw</source>
        <translation>Svärföräldrar</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandparentsInLaw</source>
        <translation>Ingifta far- och morföräldrar</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Children</source>
        <translation>Barn</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandchildren</source>
        <translation>Barnbarn och senare ättlingar</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ChildrenInLaw</source>
        <translation>Svärsöner och svärdöttrar</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandchildrenInLaw</source>
        <translation>Ingifta barnbarn</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSisters</source>
        <translation>Bröder och systrar</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSistersInLaw</source>
        <translation>Svågrar och svägerskor</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNieces</source>
        <translation>Brors- och systerbarn</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNiecesInLaw</source>
        <translation>Partnernas brors- och systerbarn</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAunts</source>
        <translation>Farbröder, morbröder och fastrar, mostrar</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAuntsInLaw</source>
        <translation>Partner till farbröder, morbröder och fastrar, mostrar</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Cousins</source>
        <translation>Kusiner och deras ättlingar</translation>
    </message>
    <message>
        <source>_Output_MapReport_Name</source>
        <translation>Platser på kartan</translation>
    </message>
    <message>
        <source>_Output_MapReport_PlacesWithCoordinates</source>
        <translation>%1 platser, varav %2 med koordinater</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoPlaces</source>
        <translation>Inga händelser med en plats.</translation>
    </message>
    <message>
        <source>_Output_MapReport_Latitude</source>
        <translation>Latitud</translation>
    </message>
    <message>
        <source>_Output_MapReport_Longitude</source>
        <translation>Longitud</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoCoordinates</source>
        <translation>inga koordinater</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_LastNames</source>
        <translation>Vanligaste efternamn</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_FirstNames</source>
        <translation>Vanligaste förnamn</translation>
    </message>
    <message>
        <source>_Output_Relationship_Father</source>
        <translation>far</translation>
    </message>
    <message>
        <source>_Output_Relationship_Mother</source>
        <translation>mor</translation>
    </message>
    <message>
        <source>_Output_Relationship_Parent</source>
        <translation>förälder</translation>
    </message>
    <message>
        <source>_Output_Relationship_Son</source>
        <translation>son</translation>
    </message>
    <message>
        <source>_Output_Relationship_Daughter</source>
        <translation>dotter</translation>
    </message>
    <message>
        <source>_Output_Relationship_Child</source>
        <translation>barn</translation>
    </message>
    <message>
        <source>_Output_Relationship_Husband</source>
        <translation>make</translation>
    </message>
    <message>
        <source>_Output_Relationship_Wife</source>
        <translation>maka</translation>
    </message>
    <message>
        <source>_Output_Relationship_Partner</source>
        <translation>partner</translation>
    </message>
    <message>
        <source>_Output_Relationship_NotRelated</source>
        <translation>Inget släktskap hittades</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounMale</source>
        <translation>Han</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounFemale</source>
        <translation>Hon</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounUnknown</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>_Output_Narrative_And</source>
        <translation>och</translation>
    </message>
    <message>
        <source>_Output_Narrative_Born</source>
        <translation>%1 föddes%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Baptised</source>
        <translation>%1 döptes%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_SonOf</source>
        <translation>%1 var son till %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DaughterOf</source>
        <translation>%1 var dotter till %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_ChildOfUnknown</source>
        <translation>%1 var barn till %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_AlsoKnownAs</source>
        <translation>%1 var även känd som %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_WorkedAs</source>
        <translation>%1 arbetade som %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Residence</source>
        <translation>%1 bodde%3%2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Emigration</source>
        <translation>%1 emigrerade%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Immigration</source>
        <translation>%1 invandrade%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Naturalization</source>
        <translation>%1 blev medborgare%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Graduation</source>
        <translation>%1 tog examen%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_MilitaryService</source>
        <translation>%1 gjorde militärtjänst%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Confirmation</source>
        <translation>%1 konfirmerades%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_FirstCommunion</source>
        <translation>%1 tog emot första kommunionen%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Census</source>
        <translation>%1 togs upp i folkräkningen%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Retirement</source>
        <translation>%1 gick i pension%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Adoption</source>
        <translation>%1 adopterades%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Ordination</source>
        <translation>%1 prästvigdes%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OtherEvent</source>
        <translation>Antecknat%2%3: %4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_FurtherFacts</source>
        <translation>Även antecknat: %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Married</source>
        <translation>%1 gifte sig med %2%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_MarriedUnknown</source>
        <translation>%1 gifte sig%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_PartnerOf</source>
        <translation>%1 hade en familj med %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_CoupleHadChildren</source>
        <translation>De fick %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_HadChildren</source>
        <translation>%1 fick %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OneChild</source>
        <translation>ett barn</translation>
    </message>
    <message>
        <source>_Output_Narrative_Children</source>
        <translation>%1 barn</translation>
    </message>
    <message>
        <source>_Output_Narrative_Divorced</source>
        <translation>De skilde sig%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Died</source>
        <translation>%1 dog%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedAged</source>
        <translation>%1 dog%2%3 vid %4 års ålder.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Buried</source>
        <translation>%1 begravdes%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Cremated</source>
        <translation>%1 kremerades%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_NothingKnown</source>
        <translation>Om %1s liv finns lite antecknat.</translation>
    </message>
    <message>
        <source>_Output_Narrative_LifeYears</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BornYear</source>
        <translation>född %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedYear</source>
        <translation>död %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_OnDay</source>
        <translation> den %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InMonth</source>
        <translation> i %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InYear</source>
        <translation> %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_About</source>
        <translation> omkring %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Before</source>
        <translation> före %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_After</source>
        <translation> efter %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_From</source>
        <translation> från %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_To</source>
        <translation> till %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Between</source>
        <translation> mellan %1 och %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_FromTo</source>
        <translation> från %1 till %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_DateAsTyped</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>_Output_Narrative_InPlace</source>
        <translation> i %1</translation>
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
        <translation>%1 f.Kr.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Generation</source>
        <translation>Generation %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Number</source>
        <translation>Nr</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Person</source>
        <translation>Ättling</translation>
    </message>
    <message>
        <source>_Output_Descendancy_SeeNumber</source>
        <translation>se %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_ChildrenNumbers</source>
        <translation>Barn: %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Summary</source>
        <translation>%1 ättlingar i %2 generationer</translation>
    </message>
    <message>
        <source>_Output_Descendancy_NoDescendants</source>
        <translation>Inga ättlingar finns antecknade.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number2</source>
        <translation>två</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number3</source>
        <translation>tre</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number4</source>
        <translation>fyra</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number5</source>
        <translation>fem</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number6</source>
        <translation>sex</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number7</source>
        <translation>sju</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number8</source>
        <translation>åtta</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number9</source>
        <translation>nio</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number10</source>
        <translation>tio</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number11</source>
        <translation>elva</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number12</source>
        <translation>tolv</translation>
    </message>
    <message>
        <source>_Output_ListReport_Scope</source>
        <translation>Urval: %@</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingToList</source>
        <translation>Det finns inget att lista: databasen innehåller ännu inga poster för den här rapporten.</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingInScope</source>
        <translation>Det finns inget att lista: urvalet ”%@” innehåller inga poster för den här rapporten.</translation>
    </message>
    <message>
        <source>_Output_ListReport_OnePerson</source>
        <translation>1 person</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons</source>
        <translation>%@ personer</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons_Header</source>
        <translation>Personer</translation>
    </message>
    <message>
        <source>_Output_ListReport_Who</source>
        <translation>Vem</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Name</source>
        <translation>Personanalys</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Overview</source>
        <translation>Översikt</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_FirstNames</source>
        <translation>Förnamn</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_LastNames</source>
        <translation>Efternamn</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Genders</source>
        <translation>Kön</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthDecades</source>
        <translation>Födslar per årtionde</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthMonths</source>
        <translation>Födslar per månad</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathDecades</source>
        <translation>Dödsfall per årtionde</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_AgesAtDeath</source>
        <translation>Ålder vid död</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_NumberOfChildren</source>
        <translation>Antal barn</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Occupations</source>
        <translation>Yrken</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthPlaces</source>
        <translation>Födelseorter</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathPlaces</source>
        <translation>Dödsorter</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Unknown</source>
        <translation>Okänt</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeBand</source>
        <translation>%@–%@ år</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeAndMore</source>
        <translation>%@ år och äldre</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_NoChildren</source>
        <translation>Inga barn</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_OneChild</source>
        <translation>1 barn</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Children</source>
        <translation>%@ barn</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Count</source>
        <translation>Antal</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Share</source>
        <translation>Andel</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Persons</source>
        <translation>Personer</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Living</source>
        <translation>Levande</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithBirthDate</source>
        <translation>Med födelsedatum</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithDeathDate</source>
        <translation>Med dödsdatum</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Surnames</source>
        <translation>Olika efternamn</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Private</source>
        <translation>Markerade som privata</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_BirthYears</source>
        <translation>Födelseår</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AverageAge</source>
        <translation>Medelålder vid död</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Name</source>
        <translation>Händelser</translation>
    </message>
    <message>
        <source>_Output_EventsReport_OneEvent</source>
        <translation>1 händelse</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Events</source>
        <translation>%@ händelser</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Name</source>
        <translation>Anmärkningsvärda personer</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestLives</source>
        <translation>Längsta liv</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_ShortestLives</source>
        <translation>Yngst vid död</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_EarliestBorn</source>
        <translation>Tidigast födda</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LatestBorn</source>
        <translation>Senast födda</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostChildren</source>
        <translation>Flest barn</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostPartners</source>
        <translation>Flest partner</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestMarriages</source>
        <translation>Längsta äktenskap</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_YoungestParents</source>
        <translation>Yngsta föräldrar</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OldestParents</source>
        <translation>Äldsta föräldrar</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_AgeAtBirthOf</source>
        <translation>%@ vid %@s födelse</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OnePartner</source>
        <translation>1 partner</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Partners</source>
        <translation>%@ partner</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Couple</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Figure</source>
        <translation>Värde</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Married</source>
        <translation>Vigsel</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Name</source>
        <translation>Årsdagar</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneAnniversary</source>
        <translation>1 årsdag</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Anniversaries</source>
        <translation>%@ årsdagar</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Day</source>
        <translation>Dag</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgo</source>
        <translation>År sedan</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneYearAgo</source>
        <translation>1 år</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgoCount</source>
        <translation>%@ år</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Name</source>
        <translation>Platser</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_OnePlace</source>
        <translation>1 plats</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Places</source>
        <translation>%@ platser</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_NoName</source>
        <translation>Plats utan namn</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Name</source>
        <translation>Rimlighet</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_OneProblem</source>
        <translation>1 problem hittades</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problems</source>
        <translation>%@ problem hittades</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoChecks</source>
        <translation>Inga kontroller är valda: välj kontrollerna i rapportens alternativ.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoProblems</source>
        <translation>Kontrollerna hittade inget orimligt.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Concerns</source>
        <translation>Gäller</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Name</source>
        <translation>Innehåll</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Empty</source>
        <translation>Boken har ännu inga kapitel.</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Name</source>
        <translation>Citerade källor</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Empty</source>
        <translation>Boken citerar inga källor.</translation>
    </message>
    <message>
        <source>_Output_BookTitlePage_Name</source>
        <translation>Titelsida</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Name</source>
        <translation>Inledning</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Placeholder</source>
        <translation>Skriv inledningen till din bok här: vem den handlar om, var familjen kom ifrån och vad läsaren kommer att hitta i den.</translation>
    </message>
    <message>
        <source>_Output_BookComment_Name</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>_Output_BookComment_Placeholder</source>
        <translation>Skriv din kommentar här.</translation>
    </message>
    <message>
        <source>_Output_BookMediaPage_Name</source>
        <translation>Mediesida</translation>
    </message>
    <message>
        <source>_Output_MediaGallery_Name</source>
        <translation>Mediegalleri</translation>
    </message>
    <message>
        <source>_Output_WebSite_Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>_Output_WebSite_Persons</source>
        <translation>Personer</translation>
    </message>
    <message>
        <source>_Output_WebSite_Surnames</source>
        <translation>Efternamn</translation>
    </message>
    <message>
        <source>_Output_WebSite_Places</source>
        <translation>Platser</translation>
    </message>
    <message>
        <source>_Output_WebSite_Sources</source>
        <translation>Källor</translation>
    </message>
    <message>
        <source>_Output_WebSite_Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>_Output_WebSite_Charts</source>
        <translation>Diagram</translation>
    </message>
    <message>
        <source>_Output_WebSite_Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>_Output_WebSite_DownloadGedcom</source>
        <translation>Ladda ner som GEDCOM</translation>
    </message>
    <message>
        <source>_Output_WebSite_StartPerson</source>
        <translation>Börja med</translation>
    </message>
    <message>
        <source>_Output_WebSite_PersonsAndFamilies</source>
        <translation>%1 personer i %2 familjer</translation>
    </message>
    <message>
        <source>_Output_WebSite_Family</source>
        <translation>Familj</translation>
    </message>
    <message>
        <source>_Output_WebSite_FamilyPage</source>
        <translation>Familjesida</translation>
    </message>
    <message>
        <source>_Output_WebSite_Partners</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_WebSite_Siblings</source>
        <translation>Syskon</translation>
    </message>
    <message>
        <source>_Output_WebSite_AdditionalNames</source>
        <translation>Andra namn</translation>
    </message>
    <message>
        <source>_Output_WebSite_Media</source>
        <translation>Bilder och media</translation>
    </message>
    <message>
        <source>_Output_WebSite_Associates</source>
        <translation>Anknutna personer</translation>
    </message>
    <message>
        <source>_Output_WebSite_LivingPerson</source>
        <translation>Uppgifter om levande personer visas inte.</translation>
    </message>
    <message>
        <source>_Output_WebSite_CitedBy</source>
        <translation>Citerad för</translation>
    </message>
    <message>
        <source>_Output_WebSite_EventsHere</source>
        <translation>Händelser här</translation>
    </message>
    <message>
        <source>_Output_WebSite_Name</source>
        <translation>Namn</translation>
    </message>
    <message>
        <source>_Output_WebSite_Address</source>
        <translation>Adress</translation>
    </message>
    <message>
        <source>_Output_WebSite_City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>_Output_WebSite_EMail</source>
        <translation>E-post</translation>
    </message>
    <message>
        <source>_Output_WebSite_Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>_Output_WebSite_CreatedWith</source>
        <translation>Skapad med Kinweave</translation>
    </message>
    <message>
        <source>_Output_WebSite_Language</source>
        <translation>Språk</translation>
    </message>
    <message>
        <source>_Output_WebSite_Count</source>
        <translation>Antal</translation>
    </message>
    <message>
        <source>_Output_WebSite_NoEntries</source>
        <translation>Inget att visa än.</translation>
    </message>
    <message>
        <source>_Output_WebSite_AncestorChart</source>
        <translation>Anfäder</translation>
    </message>
    <message>
        <source>_Output_WebSite_DescendantChart</source>
        <translation>Ättlingar</translation>
    </message>
</context>
</TS>
