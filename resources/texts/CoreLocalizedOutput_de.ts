<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CoreLocalizedOutput_de</name>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Birth</source>
        <translation>geb.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Christening</source>
        <translation>get.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Baptism</source>
        <translation>get.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Death</source>
        <translation>gest.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Burial</source>
        <translation>beerd.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Marriage</source>
        <translation>verh.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Divorce</source>
        <translation>gesch.</translation>
    </message>
    <message>
        <source>_Output_AncestorDiagram_Name</source>
        <translation>Vorfahrentafel</translation>
    </message>
    <message>
        <source>_Output_Header_CreatedOnDate</source>
        <translation>Erstellt am %@</translation>
    </message>
    <message>
        <source>_Output_Date_About</source>
        <translation>um</translation>
    </message>
    <message>
        <source>_Output_Date_Calculated</source>
        <translation>errechn.</translation>
    </message>
    <message>
        <source>_Output_Date_Estimated</source>
        <translation>gesch.</translation>
    </message>
    <message>
        <source>_Output_Date_Before</source>
        <translation>vor</translation>
    </message>
    <message>
        <source>_Output_Date_After</source>
        <translation>nach</translation>
    </message>
    <message>
        <source>_Output_Date_From</source>
        <translation>ab</translation>
    </message>
    <message>
        <source>_Output_Date_To</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>_Output_Date_Between</source>
        <translation>zwischen %1$@ und %2$@</translation>
    </message>
    <message>
        <source>_Output_Date_FromTo</source>
        <translation>von %1$@ bis %2$@</translation>
    </message>
    <message>
        <source>_Output_Person_NoName</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>_Output_Report_PageNumber</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>_Output_PersonReport_Name</source>
        <translation>Personenbericht</translation>
    </message>
    <message>
        <source>_Output_Report_Names</source>
        <translation>Namen</translation>
    </message>
    <message>
        <source>_Output_Report_Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_Output_Report_Gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>_Output_Report_Male</source>
        <translation>männlich</translation>
    </message>
    <message>
        <source>_Output_Report_Female</source>
        <translation>weiblich</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownGender</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>_Output_Report_AncestorNumber</source>
        <translation>Ahnennummer</translation>
    </message>
    <message>
        <source>_Output_Report_Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>_Output_Report_Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <source>_Output_Report_Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>_Output_Report_Place</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>_Output_Report_Details</source>
        <translation>Einzelheiten</translation>
    </message>
    <message>
        <source>_Output_Report_Facts</source>
        <translation>Fakten</translation>
    </message>
    <message>
        <source>_Output_Report_Fact</source>
        <translation>Fakt</translation>
    </message>
    <message>
        <source>_Output_Report_Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>_Output_Report_Parents</source>
        <translation>Eltern</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Name</source>
        <translation>Personenliste</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Age</source>
        <translation>Alter</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Name</source>
        <translation>Ehenliste</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_OneCouple</source>
        <translation>%@ Paar</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Couples</source>
        <translation>%@ Paare</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Married</source>
        <translation>Heirat</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Divorced</source>
        <translation>Scheidung</translation>
    </message>
    <message>
        <source>_Output_ListReport_PrivatePerson</source>
        <translation>(privat)</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Name</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneToDo</source>
        <translation>%@ Aufgabe</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDos</source>
        <translation>%@ Aufgaben</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneOpen</source>
        <translation>%@ offen</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Open</source>
        <translation>%@ offen</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDo</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_DueDate</source>
        <translation>Fällig</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Objects</source>
        <translation>Betrifft</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_InProgress</source>
        <translation>In Arbeit</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Name</source>
        <translation>Quellen</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneSource</source>
        <translation>%@ Quelle</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Sources</source>
        <translation>%@ Quellen</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneCitation</source>
        <translation>%@ Zitat</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Citations</source>
        <translation>%@ Zitate</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_ReferenceNumber</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Cited</source>
        <translation>Zitiert</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Untitled</source>
        <translation>Quelle ohne Titel</translation>
    </message>
    <message>
        <source>_Output_Report_Relation</source>
        <translation>Beziehung</translation>
    </message>
    <message>
        <source>_Output_Report_Father</source>
        <translation>Vater</translation>
    </message>
    <message>
        <source>_Output_Report_Mother</source>
        <translation>Mutter</translation>
    </message>
    <message>
        <source>_Output_Report_Born</source>
        <translation>Geboren</translation>
    </message>
    <message>
        <source>_Output_Report_Died</source>
        <translation>Gestorben</translation>
    </message>
    <message>
        <source>_Output_Report_PartnersAndChildren</source>
        <translation>Partner und Kinder</translation>
    </message>
    <message>
        <source>_Output_Report_FamilyWith</source>
        <translation>Familie mit %1</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownPartner</source>
        <translation>unbekanntem Partner</translation>
    </message>
    <message>
        <source>_Output_Report_Children</source>
        <translation>Kinder</translation>
    </message>
    <message>
        <source>_Output_Report_Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>_Output_Report_Sources</source>
        <translation>Quellen</translation>
    </message>
    <message>
        <source>_Output_Report_SourcePage</source>
        <translation>S. %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Name</source>
        <translation>Ahnentafel</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generations</source>
        <translation>%1 Generationen</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_OneGeneration</source>
        <translation>1 Generation</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generation</source>
        <translation>Generation %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Known</source>
        <translation>%1 von %2 Vorfahren bekannt</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_SeeNumber</source>
        <translation>siehe %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Number</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Married</source>
        <translation>Heirat</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Christened</source>
        <translation>get.</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Buried</source>
        <translation>begr.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Name</source>
        <translation>Verwandtschaftsanalyse</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relatives</source>
        <translation>%1 Verwandte</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_OneRelative</source>
        <translation>1 Verwandter</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NoRelatives</source>
        <translation>Keine Verwandten auf den gewählten Verwandtschaftswegen.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relationship</source>
        <translation>Verwandtschaft</translation>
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
        <translation>Eltern</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandparents</source>
        <translation>Großeltern und frühere Vorfahren</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ParentsInLaw</source>
        <translation>Schwiegereltern</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandparentsInLaw</source>
        <translation>Schwiegergroßeltern</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Children</source>
        <translation>Kinder</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandchildren</source>
        <translation>Enkel und spätere Nachkommen</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ChildrenInLaw</source>
        <translation>Schwiegerkinder</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandchildrenInLaw</source>
        <translation>Partner der Enkel</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSisters</source>
        <translation>Geschwister</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSistersInLaw</source>
        <translation>Schwäger und Schwägerinnen</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNieces</source>
        <translation>Neffen und Nichten</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNiecesInLaw</source>
        <translation>Neffen und Nichten der Partner</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAunts</source>
        <translation>Onkel und Tanten</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAuntsInLaw</source>
        <translation>Partner der Onkel und Tanten</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Cousins</source>
        <translation>Cousins, Cousinen und ihre Nachkommen</translation>
    </message>
    <message>
        <source>_Output_MapReport_Name</source>
        <translation>Orte auf der Karte</translation>
    </message>
    <message>
        <source>_Output_MapReport_PlacesWithCoordinates</source>
        <translation>%1 Orte, davon %2 mit Koordinaten</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoPlaces</source>
        <translation>Keine Ereignisse mit Ort.</translation>
    </message>
    <message>
        <source>_Output_MapReport_Latitude</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>_Output_MapReport_Longitude</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoCoordinates</source>
        <translation>keine Koordinaten</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Birth</source>
        <translation>Geburt</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Christening</source>
        <translation>Taufe</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Baptism</source>
        <translation>Taufe</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Blessing</source>
        <translation>Segnung</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Adoption</source>
        <translation>Adoption</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BarMitzvah</source>
        <translation>Bar Mizwa</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BasMitzvah</source>
        <translation>Bat Mizwa</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_FirstCommunion</source>
        <translation>Erstkommunion</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Confirmation</source>
        <translation>Konfirmation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_AdultChristening</source>
        <translation>Erwachsenentaufe</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Graduation</source>
        <translation>Abschluss</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_MilitaryService</source>
        <translation>Militärdienst</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Ordination</source>
        <translation>Ordination</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Emigration</source>
        <translation>Auswanderung</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Immigration</source>
        <translation>Einwanderung</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Naturalization</source>
        <translation>Einbürgerung</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Residence</source>
        <translation>Wohnort</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Census</source>
        <translation>Volkszählung</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Retirement</source>
        <translation>Ruhestand</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Will</source>
        <translation>Testament</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Death</source>
        <translation>Tod</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Burial</source>
        <translation>Beerdigung</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Cremation</source>
        <translation>Einäscherung</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Probate</source>
        <translation>Testamentseröffnung</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Engagement</source>
        <translation>Verlobung</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageBanns</source>
        <translation>Aufgebot</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageContract</source>
        <translation>Ehevertrag</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageLicense</source>
        <translation>Heiratserlaubnis</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageSettlement</source>
        <translation>Ehevereinbarung</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Marriage</source>
        <translation>Heirat</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Residence</source>
        <translation>Wohnort</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Census</source>
        <translation>Volkszählung</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_DivorceFiled</source>
        <translation>Scheidungsantrag</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Divorce</source>
        <translation>Scheidung</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Annulment</source>
        <translation>Annullierung</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Occupation</source>
        <translation>Beruf</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Education</source>
        <translation>Ausbildung</translation>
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
        <translation>Staatsangehörigkeit</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Caste</source>
        <translation>Kaste</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_PhysicalDescription</source>
        <translation>Personenbeschreibung</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Property</source>
        <translation>Besitz</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Fact</source>
        <translation>Fakt</translation>
    </message>
    <message>
        <source>_Output_TreeDiagram_Name</source>
        <translation>Stammbaum</translation>
    </message>
    <message>
        <source>_Output_HourglassDiagram_Name</source>
        <translation>Sanduhrdiagramm</translation>
    </message>
    <message>
        <source>_Output_DoubleAncestorDiagram_Name</source>
        <translation>Doppelte Vorfahrentafel</translation>
    </message>
    <message>
        <source>_Output_DescendantDiagram_Name</source>
        <translation>Nachfahrentafel</translation>
    </message>
    <message>
        <source>_Output_FanDiagram_Name</source>
        <translation>Fächerdiagramm</translation>
    </message>
    <message>
        <source>_Output_GenogramDiagram_Name</source>
        <translation>Genogramm</translation>
    </message>
    <message>
        <source>_Output_FractalAncestorDiagram_Name</source>
        <translation>Fraktale Vorfahrentafel</translation>
    </message>
    <message>
        <source>_Output_TimelineDiagram_Name</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>_Output_NameDistributionDiagram_Name</source>
        <translation>Namensverteilung</translation>
    </message>
    <message>
        <source>_Output_RelationshipDiagram_Name</source>
        <translation>Verwandtschaftsdiagramm</translation>
    </message>
    <message>
        <source>_Output_StatisticsDiagram_Name</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_LastNames</source>
        <translation>Häufigste Nachnamen</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_FirstNames</source>
        <translation>Häufigste Vornamen</translation>
    </message>
    <message>
        <source>_Output_Relationship_Father</source>
        <translation>Vater</translation>
    </message>
    <message>
        <source>_Output_Relationship_Mother</source>
        <translation>Mutter</translation>
    </message>
    <message>
        <source>_Output_Relationship_Parent</source>
        <translation>Elternteil</translation>
    </message>
    <message>
        <source>_Output_Relationship_Son</source>
        <translation>Sohn</translation>
    </message>
    <message>
        <source>_Output_Relationship_Daughter</source>
        <translation>Tochter</translation>
    </message>
    <message>
        <source>_Output_Relationship_Child</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>_Output_Relationship_Husband</source>
        <translation>Ehemann</translation>
    </message>
    <message>
        <source>_Output_Relationship_Wife</source>
        <translation>Ehefrau</translation>
    </message>
    <message>
        <source>_Output_Relationship_Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_Relationship_NotRelated</source>
        <translation>Keine Verwandtschaft gefunden</translation>
    </message>
    <message>
        <source>_Output_NarrativeReport_Name</source>
        <translation>Lebensgeschichte</translation>
    </message>
    <message>
        <source>_Output_DescendancyReport_Name</source>
        <translation>Nachkommenbericht</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounMale</source>
        <translation>Er</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounFemale</source>
        <translation>Sie</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounUnknown</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>_Output_Narrative_And</source>
        <translation>und</translation>
    </message>
    <message>
        <source>_Output_Narrative_Born</source>
        <translation>%1 wurde%2%3 geboren.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Baptised</source>
        <translation>%1 wurde%2%3 getauft.</translation>
    </message>
    <message>
        <source>_Output_Narrative_SonOf</source>
        <translation>%1 war der Sohn von %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DaughterOf</source>
        <translation>%1 war die Tochter von %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_ChildOfUnknown</source>
        <translation>%1 war das Kind von %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_AlsoKnownAs</source>
        <translation>%1 war auch bekannt als %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_WorkedAs</source>
        <translation>%1 arbeitete als %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Residence</source>
        <translation>%1 lebte%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Emigration</source>
        <translation>%1 wanderte%2%3 aus.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Immigration</source>
        <translation>%1 wanderte%2%3 ein.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Naturalization</source>
        <translation>%1 wurde%2%3 eingebürgert.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Graduation</source>
        <translation>%1 schloss%2%3 die Ausbildung ab.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_MilitaryService</source>
        <translation>%1 leistete%2%3 Militärdienst.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Confirmation</source>
        <translation>%1 wurde%2%3 konfirmiert.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_FirstCommunion</source>
        <translation>%1 empfing%2%3 die Erstkommunion.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Census</source>
        <translation>%1 wurde%2%3 bei einer Volkszählung erfasst.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Retirement</source>
        <translation>%1 ging%2%3 in den Ruhestand.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Adoption</source>
        <translation>%1 wurde%2%3 adoptiert.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Ordination</source>
        <translation>%1 wurde%2%3 ordiniert.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OtherEvent</source>
        <translation>Verzeichnet%2%3: %4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_FurtherFacts</source>
        <translation>Außerdem verzeichnet: %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Married</source>
        <translation>%1 heiratete%3%4 %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_MarriedUnknown</source>
        <translation>%1 heiratete%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_PartnerOf</source>
        <translation>%1 gründete eine Familie mit %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_CoupleHadChildren</source>
        <translation>Sie hatten %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_HadChildren</source>
        <translation>%1 hatte %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OneChild</source>
        <translation>ein Kind</translation>
    </message>
    <message>
        <source>_Output_Narrative_Children</source>
        <translation>%1 Kinder</translation>
    </message>
    <message>
        <source>_Output_Narrative_Divorced</source>
        <translation>Sie wurden%2%3 geschieden.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Died</source>
        <translation>%1 starb%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedAged</source>
        <translation>%1 starb%2%3 im Alter von %4 Jahren.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Buried</source>
        <translation>%1 wurde%2%3 begraben.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Cremated</source>
        <translation>%1 wurde%2%3 eingeäschert.</translation>
    </message>
    <message>
        <source>_Output_Narrative_NothingKnown</source>
        <translation>Über das Leben von %1 ist wenig verzeichnet.</translation>
    </message>
    <message>
        <source>_Output_Narrative_LifeYears</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BornYear</source>
        <translation>geb. %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedYear</source>
        <translation>gest. %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_OnDay</source>
        <translation> am %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InMonth</source>
        <translation> im %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InYear</source>
        <translation> %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_About</source>
        <translation> um %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Before</source>
        <translation> vor %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_After</source>
        <translation> nach %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_From</source>
        <translation> ab %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_To</source>
        <translation> bis %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Between</source>
        <translation> zwischen %1 und %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_FromTo</source>
        <translation> von %1 bis %2</translation>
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
        <translation>%1. %2 %3</translation>
    </message>
    <message>
        <source>_Output_Narrative_MonthYear</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BeforeCommonEra</source>
        <translation>%1 v. Chr.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Generation</source>
        <translation>Generation %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Number</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Person</source>
        <translation>Nachkomme</translation>
    </message>
    <message>
        <source>_Output_Descendancy_SeeNumber</source>
        <translation>siehe %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_ChildrenNumbers</source>
        <translation>Kinder: %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Summary</source>
        <translation>%1 Nachkommen in %2 Generationen</translation>
    </message>
    <message>
        <source>_Output_Descendancy_NoDescendants</source>
        <translation>Es sind keine Nachkommen verzeichnet.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number2</source>
        <translation>zwei</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number3</source>
        <translation>drei</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number4</source>
        <translation>vier</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number5</source>
        <translation>fünf</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number6</source>
        <translation>sechs</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number7</source>
        <translation>sieben</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number8</source>
        <translation>acht</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number9</source>
        <translation>neun</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number10</source>
        <translation>zehn</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number11</source>
        <translation>elf</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number12</source>
        <translation>zwölf</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Name</source>
        <translation>Familienbogen</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_NoName</source>
        <translation>Unbenannte Familie</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Husband</source>
        <translation>Ehemann</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Wife</source>
        <translation>Ehefrau</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_OtherPartner</source>
        <translation>Weitere Partner</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_FamilyEvents</source>
        <translation>Ereignisse der Familie</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Partners</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_Report_WorldHistory</source>
        <translation>Weltgeschichte</translation>
    </message>
    <message>
        <source>_Output_Report_Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>_Output_DiagramReport_Name</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>_Output_ListReport_Scope</source>
        <translation>Bereich: %@</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingToList</source>
        <translation>Es gibt nichts aufzulisten: Die Datenbank enthält noch keine Einträge für diesen Bericht.</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingInScope</source>
        <translation>Es gibt nichts aufzulisten: Der Bereich „%@“ enthält keine Einträge für diesen Bericht.</translation>
    </message>
    <message>
        <source>_Output_ListReport_OnePerson</source>
        <translation>1 Person</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons</source>
        <translation>%@ Personen</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons_Header</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>_Output_ListReport_Who</source>
        <translation>Wer</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Name</source>
        <translation>Personenanalyse</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Overview</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_FirstNames</source>
        <translation>Vornamen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_LastNames</source>
        <translation>Nachnamen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Genders</source>
        <translation>Geschlechter</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthDecades</source>
        <translation>Geburten nach Jahrzehnt</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthMonths</source>
        <translation>Geburten nach Monat</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathDecades</source>
        <translation>Todesfälle nach Jahrzehnt</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_AgesAtDeath</source>
        <translation>Sterbealter</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_NumberOfChildren</source>
        <translation>Anzahl der Kinder</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Occupations</source>
        <translation>Berufe</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthPlaces</source>
        <translation>Geburtsorte</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathPlaces</source>
        <translation>Sterbeorte</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeBand</source>
        <translation>%@–%@ Jahre</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeAndMore</source>
        <translation>%@ Jahre und älter</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_NoChildren</source>
        <translation>Keine Kinder</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_OneChild</source>
        <translation>1 Kind</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Children</source>
        <translation>%@ Kinder</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Count</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Persons</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Living</source>
        <translation>Lebend</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithBirthDate</source>
        <translation>Mit Geburtsdatum</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithDeathDate</source>
        <translation>Mit Sterbedatum</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Surnames</source>
        <translation>Verschiedene Nachnamen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Private</source>
        <translation>Als privat markiert</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_BirthYears</source>
        <translation>Geburtsjahre</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AverageAge</source>
        <translation>Durchschnittliches Sterbealter</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Name</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>_Output_EventsReport_OneEvent</source>
        <translation>1 Ereignis</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Events</source>
        <translation>%@ Ereignisse</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Name</source>
        <translation>Besondere Personen</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestLives</source>
        <translation>Längste Leben</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_ShortestLives</source>
        <translation>Jüngste beim Tod</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_EarliestBorn</source>
        <translation>Früheste Geburten</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LatestBorn</source>
        <translation>Späteste Geburten</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostChildren</source>
        <translation>Meiste Kinder</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostPartners</source>
        <translation>Meiste Partner</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestMarriages</source>
        <translation>Längste Ehen</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_YoungestParents</source>
        <translation>Jüngste Eltern</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OldestParents</source>
        <translation>Älteste Eltern</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_AgeAtBirthOf</source>
        <translation>%@ bei der Geburt von %@</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OnePartner</source>
        <translation>1 Partner</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Partners</source>
        <translation>%@ Partner</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Couple</source>
        <translation>Paar</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Figure</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Married</source>
        <translation>Heirat</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Name</source>
        <translation>Jahrestage</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneAnniversary</source>
        <translation>1 Jahrestag</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Anniversaries</source>
        <translation>%@ Jahrestage</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgo</source>
        <translation>Jahre her</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneYearAgo</source>
        <translation>1 Jahr</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgoCount</source>
        <translation>%@ Jahre</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Name</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_OnePlace</source>
        <translation>1 Ort</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Places</source>
        <translation>%@ Orte</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_NoName</source>
        <translation>Ort ohne Namen</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Name</source>
        <translation>Plausibilität</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_OneProblem</source>
        <translation>1 Problem gefunden</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problems</source>
        <translation>%@ Probleme gefunden</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoChecks</source>
        <translation>Keine Prüfungen gewählt: Wählen Sie die Prüfungen in den Optionen des Berichts.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoProblems</source>
        <translation>Die Prüfungen haben nichts Unplausibles gefunden.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Concerns</source>
        <translation>Betrifft</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problem</source>
        <translation>Problem</translation>
    </message>
    <!-- Book contents and sources -->
    <message>
        <source>_Output_TableOfContentsReport_Name</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Empty</source>
        <translation>Das Buch hat noch keine Kapitel.</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Name</source>
        <translation>Zitierte Quellen</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Empty</source>
        <translation>Das Buch zitiert keine Quellen.</translation>
    </message>
    <message>
        <source>_BookTemplate_Classic_DefaultTitle</source>
        <translation>Unsere Familiengeschichte</translation>
    </message>
    <message>
        <source>_BookTemplate_Modern_DefaultTitle</source>
        <translation>Familienchronik</translation>
    </message>
    <message>
        <source>_BookTemplate_Colorful_DefaultTitle</source>
        <translation>Unsere Familie</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Preface</source>
        <translation>Vorwort</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Appendix</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_First</source>
        <translation>Erstes Kapitel</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_AncestorsOf</source>
        <translation>Vorfahren von %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_DescendantsOf</source>
        <translation>Nachkommen von %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Parents</source>
        <translation>Eltern</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Children</source>
        <translation>Kinder</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_NoSurname</source>
        <translation>Ohne Nachnamen</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Families</source>
        <translation>Familien</translation>
    </message>
    <!-- Book pages -->
    <message>
        <source>_Output_BookTitlePage_Name</source>
        <translation>Titelseite</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Name</source>
        <translation>Einleitung</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Placeholder</source>
        <translation>Schreiben Sie hier die Einleitung Ihres Buches: von wem es handelt, woher die Familie stammt und was der Leser darin findet.</translation>
    </message>
    <message>
        <source>_Output_BookComment_Name</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>_Output_BookComment_Placeholder</source>
        <translation>Schreiben Sie hier Ihren Kommentar.</translation>
    </message>
    <message>
        <source>_Output_BookMediaPage_Name</source>
        <translation>Medienseite</translation>
    </message>
    <message>
        <source>_Output_MediaGallery_Name</source>
        <translation>Mediengalerie</translation>
    </message>
    <message>
        <source>_Output_WebSite_Home</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>_Output_WebSite_Persons</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Surnames</source>
        <translation>Nachnamen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Places</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>_Output_WebSite_Sources</source>
        <translation>Quellen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>_Output_WebSite_Charts</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>_Output_WebSite_Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>_Output_WebSite_DownloadGedcom</source>
        <translation>Als GEDCOM herunterladen</translation>
    </message>
    <message>
        <source>_Output_WebSite_StartPerson</source>
        <translation>Beginnen Sie mit</translation>
    </message>
    <message>
        <source>_Output_WebSite_PersonsAndFamilies</source>
        <translation>%1 Personen in %2 Familien</translation>
    </message>
    <message>
        <source>_Output_WebSite_Family</source>
        <translation>Familie</translation>
    </message>
    <message>
        <source>_Output_WebSite_FamilyPage</source>
        <translation>Familienseite</translation>
    </message>
    <message>
        <source>_Output_WebSite_Partners</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_WebSite_Siblings</source>
        <translation>Geschwister</translation>
    </message>
    <message>
        <source>_Output_WebSite_AdditionalNames</source>
        <translation>Weitere Namen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Media</source>
        <translation>Bilder und Medien</translation>
    </message>
    <message>
        <source>_Output_WebSite_Associates</source>
        <translation>Verbundene Personen</translation>
    </message>
    <message>
        <source>_Output_WebSite_LivingPerson</source>
        <translation>Details lebender Personen werden nicht gezeigt.</translation>
    </message>
    <message>
        <source>_Output_WebSite_CitedBy</source>
        <translation>Zitiert für</translation>
    </message>
    <message>
        <source>_Output_WebSite_EventsHere</source>
        <translation>Ereignisse hier</translation>
    </message>
    <message>
        <source>_Output_WebSite_Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_Output_WebSite_Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>_Output_WebSite_City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>_Output_WebSite_EMail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>_Output_WebSite_Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>_Output_WebSite_CreatedWith</source>
        <translation>Erstellt mit Kinweave</translation>
    </message>
    <message>
        <source>_Output_WebSite_Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>_Output_WebSite_Count</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>_Output_WebSite_NoEntries</source>
        <translation>Noch nichts zu zeigen.</translation>
    </message>
    <message>
        <source>_Output_WebSite_AncestorChart</source>
        <translation>Vorfahren</translation>
    </message>
    <message>
        <source>_Output_WebSite_DescendantChart</source>
        <translation>Nachkommen</translation>
    </message>
</context>
</TS>
