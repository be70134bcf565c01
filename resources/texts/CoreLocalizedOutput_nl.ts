<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="en">
<context>
    <name>CoreLocalizedOutput_nl</name>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Birth</source>
        <translation>geb.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Christening</source>
        <translation>ged.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Baptism</source>
        <translation>ged.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Death</source>
        <translation>ovl.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Burial</source>
        <translation>begr.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Marriage</source>
        <translation>tr.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Divorce</source>
        <translation>gesch.</translation>
    </message>
    <message>
        <source>_Output_AncestorDiagram_Name</source>
        <translation>Kwartierstaat</translation>
    </message>
    <message>
        <source>_Output_Header_CreatedOnDate</source>
        <translation>Gemaakt op %@</translation>
    </message>
    <message>
        <source>_Output_Date_About</source>
        <translation>omstr.</translation>
    </message>
    <message>
        <source>_Output_Date_Calculated</source>
        <translation>ber.</translation>
    </message>
    <message>
        <source>_Output_Date_Estimated</source>
        <translation>geschat</translation>
    </message>
    <message>
        <source>_Output_Date_Before</source>
        <translation>voor</translation>
    </message>
    <message>
        <source>_Output_Date_After</source>
        <translation>na</translation>
    </message>
    <message>
        <source>_Output_Date_From</source>
        <translation>vanaf</translation>
    </message>
    <message>
        <source>_Output_Date_To</source>
        <translation>tot</translation>
    </message>
    <message>
        <source>_Output_Date_Between</source>
        <translation>tussen %1$@ en %2$@</translation>
    </message>
    <message>
        <source>_Output_Date_FromTo</source>
        <translation>van %1$@ tot %2$@</translation>
    </message>
    <message>
        <source>_Output_Person_NoName</source>
        <translation>(geen naam)</translation>
    </message>
    <message>
        <source>_Output_Report_PageNumber</source>
        <translation>Pagina %1</translation>
    </message>
    <message>
        <source>_Output_PersonReport_Name</source>
        <translation>Persoonsrapport</translation>
    </message>
    <message>
        <source>_Output_Report_Names</source>
        <translation>Namen</translation>
    </message>
    <message>
        <source>_Output_Report_Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>_Output_Report_Gender</source>
        <translation>Geslacht</translation>
    </message>
    <message>
        <source>_Output_Report_Male</source>
        <translation>man</translation>
    </message>
    <message>
        <source>_Output_Report_Female</source>
        <translation>vrouw</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownGender</source>
        <translation>onbekend</translation>
    </message>
    <message>
        <source>_Output_Report_AncestorNumber</source>
        <translation>Kwartierstaatnummer</translation>
    </message>
    <message>
        <source>_Output_Report_Events</source>
        <translation>Gebeurtenissen</translation>
    </message>
    <message>
        <source>_Output_Report_Event</source>
        <translation>Gebeurtenis</translation>
    </message>
    <message>
        <source>_Output_Report_Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>_Output_Report_Place</source>
        <translation>Plaats</translation>
    </message>
    <message>
        <source>_Output_Report_Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>_Output_Report_Facts</source>
        <translation>Feiten</translation>
    </message>
    <message>
        <source>_Output_Report_Fact</source>
        <translation>Feit</translation>
    </message>
    <message>
        <source>_Output_Report_Value</source>
        <translation>Waarde</translation>
    </message>
    <message>
        <source>_Output_Report_Parents</source>
        <translation>Ouders</translation>
    </message>
    <message>
        <source>_Output_Report_Relation</source>
        <translation>Relatie</translation>
    </message>
    <message>
        <source>_Output_Report_Father</source>
        <translation>Vader</translation>
    </message>
    <message>
        <source>_Output_Report_Mother</source>
        <translation>Moeder</translation>
    </message>
    <message>
        <source>_Output_Report_Born</source>
        <translation>Geboren</translation>
    </message>
    <message>
        <source>_Output_Report_Died</source>
        <translation>Overleden</translation>
    </message>
    <message>
        <source>_Output_Report_PartnersAndChildren</source>
        <translation>Partners en kinderen</translation>
    </message>
    <message>
        <source>_Output_Report_FamilyWith</source>
        <translation>Gezin met %1</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownPartner</source>
        <translation>een onbekende partner</translation>
    </message>
    <message>
        <source>_Output_Report_Children</source>
        <translation>Kinderen</translation>
    </message>
    <message>
        <source>_Output_Report_Notes</source>
        <translation>Notities</translation>
    </message>
    <message>
        <source>_Output_Report_Sources</source>
        <translation>Bronnen</translation>
    </message>
    <message>
        <source>_Output_Report_SourcePage</source>
        <translation>p. %1</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Birth</source>
        <translation>Geboorte</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Christening</source>
        <translation>Doop</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Baptism</source>
        <translation>Doop</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Blessing</source>
        <translation>Zegening</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Adoption</source>
        <translation>Adoptie</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BarMitzvah</source>
        <translation>Bar mitswa</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BasMitzvah</source>
        <translation>Bat mitswa</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_FirstCommunion</source>
        <translation>Eerste communie</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Confirmation</source>
        <translation>Vormsel</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_AdultChristening</source>
        <translation>Volwassenendoop</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Graduation</source>
        <translation>Afstuderen</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_MilitaryService</source>
        <translation>Militaire dienst</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Ordination</source>
        <translation>Wijding</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Emigration</source>
        <translation>Emigratie</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Immigration</source>
        <translation>Immigratie</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Naturalization</source>
        <translation>Naturalisatie</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Residence</source>
        <translation>Woonplaats</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Census</source>
        <translation>Volkstelling</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Retirement</source>
        <translation>Pensionering</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Will</source>
        <translation>Testament</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Death</source>
        <translation>Overlijden</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Burial</source>
        <translation>Begrafenis</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Cremation</source>
        <translation>Crematie</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Probate</source>
        <translation>Erfrechtelijke afwikkeling</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Event</source>
        <translation>Gebeurtenis</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Engagement</source>
        <translation>Verloving</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageBanns</source>
        <translation>Ondertrouw</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageContract</source>
        <translation>Huwelijkscontract</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageLicense</source>
        <translation>Huwelijksvergunning</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageSettlement</source>
        <translation>Huwelijksregeling</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Marriage</source>
        <translation>Huwelijk</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Residence</source>
        <translation>Woonplaats</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Census</source>
        <translation>Volkstelling</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_DivorceFiled</source>
        <translation>Echtscheidingsverzoek</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Divorce</source>
        <translation>Echtscheiding</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Annulment</source>
        <translation>Nietigverklaring</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Event</source>
        <translation>Gebeurtenis</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Occupation</source>
        <translation>Beroep</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Education</source>
        <translation>Opleiding</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Religion</source>
        <translation>Religie</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Nationality</source>
        <translation>Nationaliteit</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Caste</source>
        <translation>Kaste</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_PhysicalDescription</source>
        <translation>Signalement</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Property</source>
        <translation>Bezit</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Fact</source>
        <translation>Feit</translation>
    </message>
    <message>
        <source>_Output_TreeDiagram_Name</source>
        <translation>Stamboom</translation>
    </message>
    <message>
        <source>_Output_HourglassDiagram_Name</source>
        <translation>Zandloperdiagram</translation>
    </message>
    <message>
        <source>_Output_DoubleAncestorDiagram_Name</source>
        <translation>Dubbele kwartierstaat</translation>
    </message>
    <message>
        <source>_Output_DescendantDiagram_Name</source>
        <translation>Parenteel</translation>
    </message>
    <message>
        <source>_Output_FanDiagram_Name</source>
        <translation>Waaierdiagram</translation>
    </message>
    <message>
        <source>_Output_GenogramDiagram_Name</source>
        <translation>Genogram</translation>
    </message>
    <message>
        <source>_Output_FractalAncestorDiagram_Name</source>
        <translation>Fractale kwartierstaat</translation>
    </message>
    <message>
        <source>_Output_TimelineDiagram_Name</source>
        <translation>Tijdlijn</translation>
    </message>
    <message>
        <source>_Output_NameDistributionDiagram_Name</source>
        <translation>Naamverdeling</translation>
    </message>
    <message>
        <source>_Output_RelationshipDiagram_Name</source>
        <translation>Verwantschapsdiagram</translation>
    </message>
    <message>
        <source>_Output_StatisticsDiagram_Name</source>
        <translation>Statistieken</translation>
    </message>
    <message>
        <source>_Output_NarrativeReport_Name</source>
        <translation>Levensverhaal</translation>
    </message>
    <message>
        <source>_Output_DescendancyReport_Name</source>
        <translation>Nakomelingenrapport</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Name</source>
        <translation>Gezinsblad</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_NoName</source>
        <translation>Naamloos gezin</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Husband</source>
        <translation>Echtgenoot</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Wife</source>
        <translation>Echtgenote</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_OtherPartner</source>
        <translation>Andere partner</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_FamilyEvents</source>
        <translation>Gebeurtenissen van het gezin</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Partners</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_Output_Report_WorldHistory</source>
        <translation>Wereldgeschiedenis</translation>
    </message>
    <message>
        <source>_Output_Report_Category</source>
        <translation>Categorie</translation>
    </message>
    <message>
        <source>_Output_DiagramReport_Name</source>
        <translation>Grafiek</translation>
    </message>
    <message>
        <source>_BookTemplate_Classic_DefaultTitle</source>
        <translation>Onze familiegeschiedenis</translation>
    </message>
    <message>
        <source>_BookTemplate_Modern_DefaultTitle</source>
        <translation>Familiekroniek</translation>
    </message>
    <message>
        <source>_BookTemplate_Colorful_DefaultTitle</source>
        <translation>Onze familie</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Preface</source>
        <translation>Voorwoord</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Appendix</source>
        <translation>Bijlage</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_First</source>
        <translation>Eerste hoofdstuk</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_AncestorsOf</source>
        <translation>Voorouders van %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_DescendantsOf</source>
        <translation>Nakomelingen van %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Parents</source>
        <translation>Ouders</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Children</source>
        <translation>Kinderen</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_NoSurname</source>
        <translation>Zonder achternaam</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Families</source>
        <translation>Gezinnen</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Name</source>
        <translation>Personenlijst</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Age</source>
        <translation>Leeftijd</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Name</source>
        <translation>Huwelijkslijst</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_OneCouple</source>
        <translation>%@ paar</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Couples</source>
        <translation>%@ paren</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Married</source>
        <translation>Huwelijk</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Divorced</source>
        <translation>Scheiding</translation>
    </message>
    <message>
        <source>_Output_ListReport_PrivatePerson</source>
        <translation>(privé)</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Name</source>
        <translation>Takenlijst</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneToDo</source>
        <translation>%@ taak</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDos</source>
        <translation>%@ taken</translation>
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
        <translation>Taak</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority</source>
        <translation>Prioriteit</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_DueDate</source>
        <translation>Vervalt</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Objects</source>
        <translation>Betreft</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_InProgress</source>
        <translation>Bezig</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Done</source>
        <translation>Klaar</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Low</source>
        <translation>Laag</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Normal</source>
        <translation>Normaal</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_High</source>
        <translation>Hoog</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Name</source>
        <translation>Bronnen</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneSource</source>
        <translation>%@ bron</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Sources</source>
        <translation>%@ bronnen</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneCitation</source>
        <translation>%@ vermelding</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Citations</source>
        <translation>%@ vermeldingen</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Source</source>
        <translation>Bron</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Author</source>
        <translation>Auteur</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_ReferenceNumber</source>
        <translation>Referentie</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Cited</source>
        <translation>Vermeld</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Untitled</source>
        <translation>Bron zonder titel</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Name</source>
        <translation>Kwartierstaat</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generations</source>
        <translation>%1 generaties</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_OneGeneration</source>
        <translation>1 generatie</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generation</source>
        <translation>Generatie %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Known</source>
        <translation>%1 van %2 voorouders bekend</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_SeeNumber</source>
        <translation>zie %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Number</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Married</source>
        <translation>Huwelijk</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Christened</source>
        <translation>ged.</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Buried</source>
        <translation>begr.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Name</source>
        <translation>Verwantschapsanalyse</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relatives</source>
        <translation>%1 verwanten</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_OneRelative</source>
        <translation>1 verwante</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NoRelatives</source>
        <translation>Geen verwanten langs de gekozen verwantschapslijnen.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relationship</source>
        <translation>Verwantschap</translation>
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
        <translation>Ouders</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandparents</source>
        <translation>Grootouders en verdere voorouders</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ParentsInLaw</source>
        <translation>Schoonouders</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandparentsInLaw</source>
        <translation>Aangetrouwde grootouders</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Children</source>
        <translation>Kinderen</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandchildren</source>
        <translation>Kleinkinderen en verdere nakomelingen</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ChildrenInLaw</source>
        <translation>Schoonkinderen</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandchildrenInLaw</source>
        <translation>Aangetrouwde kleinkinderen</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSisters</source>
        <translation>Broers en zussen</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSistersInLaw</source>
        <translation>Zwagers en schoonzussen</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNieces</source>
        <translation>Neven en nichten</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNiecesInLaw</source>
        <translation>Neven en nichten van de partners</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAunts</source>
        <translation>Ooms en tantes</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAuntsInLaw</source>
        <translation>Partners van ooms en tantes</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Cousins</source>
        <translation>Neven, nichten en hun nakomelingen</translation>
    </message>
    <message>
        <source>_Output_MapReport_Name</source>
        <translation>Plaatsen op de kaart</translation>
    </message>
    <message>
        <source>_Output_MapReport_PlacesWithCoordinates</source>
        <translation>%1 plaatsen, waarvan %2 met coördinaten</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoPlaces</source>
        <translation>Geen gebeurtenissen met een plaats.</translation>
    </message>
    <message>
        <source>_Output_MapReport_Latitude</source>
        <translation>Breedtegraad</translation>
    </message>
    <message>
        <source>_Output_MapReport_Longitude</source>
        <translation>Lengtegraad</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoCoordinates</source>
        <translation>geen coördinaten</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_LastNames</source>
        <translation>Meest voorkomende achternamen</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_FirstNames</source>
        <translation>Meest voorkomende voornamen</translation>
    </message>
    <message>
        <source>_Output_Relationship_Father</source>
        <translation>vader</translation>
    </message>
    <message>
        <source>_Output_Relationship_Mother</source>
        <translation>moeder</translation>
    </message>
    <message>
        <source>_Output_Relationship_Parent</source>
        <translation>ouder</translation>
    </message>
    <message>
        <source>_Output_Relationship_Son</source>
        <translation>zoon</translation>
    </message>
    <message>
        <source>_Output_Relationship_Daughter</source>
        <translation>dochter</translation>
    </message>
    <message>
        <source>_Output_Relationship_Child</source>
        <translation>kind</translation>
    </message>
    <message>
        <source>_Output_Relationship_Husband</source>
        <translation>man</translation>
    </message>
    <message>
        <source>_Output_Relationship_Wife</source>
        <translation>vrouw</translation>
    </message>
    <message>
        <source>_Output_Relationship_Partner</source>
        <translation>partner</translation>
    </message>
    <message>
        <source>_Output_Relationship_NotRelated</source>
        <translation>Geen verwantschap gevonden</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounMale</source>
        <translation>Hij</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounFemale</source>
        <translation>Zij</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounUnknown</source>
        <translation>Deze persoon</translation>
    </message>
    <message>
        <source>_Output_Narrative_And</source>
        <translation>en</translation>
    </message>
    <message>
        <source>_Output_Narrative_Born</source>
        <translation>%1 werd%2%3 geboren.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Baptised</source>
        <translation>%1 werd%2%3 gedoopt.</translation>
    </message>
    <message>
        <source>_Output_Narrative_SonOf</source>
        <translation>%1 was de zoon van %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DaughterOf</source>
        <translation>%1 was de dochter van %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_ChildOfUnknown</source>
        <translation>%1 was het kind van %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_AlsoKnownAs</source>
        <translation>%1 was ook bekend als %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_WorkedAs</source>
        <translation>%1 werkte als %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Residence</source>
        <translation>%1 woonde%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Emigration</source>
        <translation>%1 emigreerde%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Immigration</source>
        <translation>%1 immigreerde%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Naturalization</source>
        <translation>%1 werd%2%3 genaturaliseerd.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Graduation</source>
        <translation>%1 studeerde%2%3 af.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_MilitaryService</source>
        <translation>%1 deed%2%3 militaire dienst.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Confirmation</source>
        <translation>%1 werd%2%3 gevormd.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_FirstCommunion</source>
        <translation>%1 deed%2%3 de eerste communie.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Census</source>
        <translation>%1 werd%2%3 bij de volkstelling geteld.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Retirement</source>
        <translation>%1 ging%2%3 met pensioen.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Adoption</source>
        <translation>%1 werd%2%3 geadopteerd.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Ordination</source>
        <translation>%1 werd%2%3 gewijd.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OtherEvent</source>
        <translation>Vastgelegd%2%3: %4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_FurtherFacts</source>
        <translation>Verder vastgelegd: %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Married</source>
        <translation>%1 trouwde%3%4 met %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_MarriedUnknown</source>
        <translation>%1 trouwde%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_PartnerOf</source>
        <translation>%1 had een gezin met %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_CoupleHadChildren</source>
        <translation>Zij kregen %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_HadChildren</source>
        <translation>%1 kreeg %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OneChild</source>
        <translation>één kind</translation>
    </message>
    <message>
        <source>_Output_Narrative_Children</source>
        <translation>%1 kinderen</translation>
    </message>
    <message>
        <source>_Output_Narrative_Divorced</source>
        <translation>Zij scheidden%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Died</source>
        <translation>%1 overleed%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedAged</source>
        <translation>%1 overleed%2%3 op %4-jarige leeftijd.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Buried</source>
        <translation>%1 werd%2%3 begraven.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Cremated</source>
        <translation>%1 werd%2%3 gecremeerd.</translation>
    </message>
    <message>
        <source>_Output_Narrative_NothingKnown</source>
        <translation>Over het leven van %1 is weinig vastgelegd.</translation>
    </message>
    <message>
        <source>_Output_Narrative_LifeYears</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BornYear</source>
        <translation>geboren %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedYear</source>
        <translation>overleden %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_OnDay</source>
        <translation> op %1</translation>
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
        <translation> omstreeks %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Before</source>
        <translation> vóór %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_After</source>
        <translation> na %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_From</source>
        <translation> vanaf %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_To</source>
        <translation> tot %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Between</source>
        <translation> tussen %1 en %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_FromTo</source>
        <translation> van %1 tot %2</translation>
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
        <translation>%1 v.Chr.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Generation</source>
        <translation>Generatie %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Number</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Person</source>
        <translation>Nakomeling</translation>
    </message>
    <message>
        <source>_Output_Descendancy_SeeNumber</source>
        <translation>zie %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_ChildrenNumbers</source>
        <translation>Kinderen: %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Summary</source>
        <translation>%1 nakomelingen in %2 generaties</translation>
    </message>
    <message>
        <source>_Output_Descendancy_NoDescendants</source>
        <translation>Er zijn geen nakomelingen vastgelegd.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number2</source>
        <translation>twee</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number3</source>
        <translation>drie</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number4</source>
        <translation>vier</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number5</source>
        <translation>vijf</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number6</source>
        <translation>zes</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number7</source>
        <translation>zeven</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number8</source>
        <translation>acht</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number9</source>
        <translation>negen</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number10</source>
        <translation>tien</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number11</source>
        <translation>elf</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number12</source>
        <translation>twaalf</translation>
    </message>
    <message>
        <source>_Output_ListReport_Scope</source>
        <translation>Selectie: %@</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingToList</source>
        <translation>Er is niets te tonen: de database bevat nog geen gegevens voor dit rapport.</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingInScope</source>
        <translation>Er is niets te tonen: de selectie ‘%@’ bevat geen gegevens voor dit rapport.</translation>
    </message>
    <message>
        <source>_Output_ListReport_OnePerson</source>
        <translation>1 persoon</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons</source>
        <translation>%@ personen</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons_Header</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>_Output_ListReport_Who</source>
        <translation>Wie</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Name</source>
        <translation>Personenanalyse</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Overview</source>
        <translation>Overzicht</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_FirstNames</source>
        <translation>Voornamen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_LastNames</source>
        <translation>Achternamen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Genders</source>
        <translation>Geslachten</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthDecades</source>
        <translation>Geboorten per decennium</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthMonths</source>
        <translation>Geboorten per maand</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathDecades</source>
        <translation>Overlijdens per decennium</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_AgesAtDeath</source>
        <translation>Leeftijd bij overlijden</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_NumberOfChildren</source>
        <translation>Aantal kinderen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Occupations</source>
        <translation>Beroepen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthPlaces</source>
        <translation>Geboorteplaatsen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathPlaces</source>
        <translation>Plaatsen van overlijden</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Unknown</source>
        <translation>Onbekend</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeBand</source>
        <translation>%@–%@ jaar</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeAndMore</source>
        <translation>%@ jaar en ouder</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_NoChildren</source>
        <translation>Geen kinderen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_OneChild</source>
        <translation>1 kind</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Children</source>
        <translation>%@ kinderen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Count</source>
        <translation>Aantal</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Share</source>
        <translation>Aandeel</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Persons</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Living</source>
        <translation>Levend</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithBirthDate</source>
        <translation>Met geboortedatum</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithDeathDate</source>
        <translation>Met overlijdensdatum</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Surnames</source>
        <translation>Verschillende achternamen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Private</source>
        <translation>Als privé gemarkeerd</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_BirthYears</source>
        <translation>Geboortejaren</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AverageAge</source>
        <translation>Gemiddelde leeftijd bij overlijden</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Name</source>
        <translation>Gebeurtenissen</translation>
    </message>
    <message>
        <source>_Output_EventsReport_OneEvent</source>
        <translation>1 gebeurtenis</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Events</source>
        <translation>%@ gebeurtenissen</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Name</source>
        <translation>Opvallende personen</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestLives</source>
        <translation>Langste levens</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_ShortestLives</source>
        <translation>Jongst overleden</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_EarliestBorn</source>
        <translation>Vroegst geboren</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LatestBorn</source>
        <translation>Laatst geboren</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostChildren</source>
        <translation>Meeste kinderen</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostPartners</source>
        <translation>Meeste partners</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestMarriages</source>
        <translation>Langste huwelijken</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_YoungestParents</source>
        <translation>Jongste ouders</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OldestParents</source>
        <translation>Oudste ouders</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_AgeAtBirthOf</source>
        <translation>%@ bij de geboorte van %@</translation>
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
        <translation>Paar</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Figure</source>
        <translation>Waarde</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Married</source>
        <translation>Huwelijk</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Name</source>
        <translation>Jubilea</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneAnniversary</source>
        <translation>1 jubileum</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Anniversaries</source>
        <translation>%@ jubilea</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Day</source>
        <translation>Dag</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgo</source>
        <translation>Jaar geleden</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneYearAgo</source>
        <translation>1 jaar</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgoCount</source>
        <translation>%@ jaar</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Name</source>
        <translation>Plaatsen</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_OnePlace</source>
        <translation>1 plaats</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Places</source>
        <translation>%@ plaatsen</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_NoName</source>
        <translation>Plaats zonder naam</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Name</source>
        <translation>Plausibiliteit</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_OneProblem</source>
        <translation>1 probleem gevonden</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problems</source>
        <translation>%@ problemen gevonden</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoChecks</source>
        <translation>Er zijn geen controles gekozen: kies de controles in de opties van het rapport.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoProblems</source>
        <translation>De controles vonden niets onwaarschijnlijks.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Concerns</source>
        <translation>Betreft</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problem</source>
        <translation>Probleem</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Name</source>
        <translation>Inhoud</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Empty</source>
        <translation>Het boek heeft nog geen hoofdstukken.</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Name</source>
        <translation>Vermelde bronnen</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Empty</source>
        <translation>Het boek vermeldt geen bronnen.</translation>
    </message>
    <message>
        <source>_Output_BookTitlePage_Name</source>
        <translation>Titelpagina</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Name</source>
        <translation>Inleiding</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Placeholder</source>
        <translation>Schrijf hier de inleiding van uw boek: over wie het gaat, waar de familie vandaan kwam en wat de lezer erin zal vinden.</translation>
    </message>
    <message>
        <source>_Output_BookComment_Name</source>
        <translation>Opmerking</translation>
    </message>
    <message>
        <source>_Output_BookComment_Placeholder</source>
        <translation>Schrijf hier uw opmerking.</translation>
    </message>
    <message>
        <source>_Output_BookMediaPage_Name</source>
        <translation>Mediapagina</translation>
    </message>
    <message>
        <source>_Output_MediaGallery_Name</source>
        <translation>Mediagalerij</translation>
    </message>
    <message>
        <source>_Output_WebSite_Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>_Output_WebSite_Persons</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Surnames</source>
        <translation>Achternamen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Places</source>
        <translation>Plaatsen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Sources</source>
        <translation>Bronnen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Statistics</source>
        <translation>Statistieken</translation>
    </message>
    <message>
        <source>_Output_WebSite_Charts</source>
        <translation>Diagrammen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>_Output_WebSite_DownloadGedcom</source>
        <translation>Downloaden als GEDCOM</translation>
    </message>
    <message>
        <source>_Output_WebSite_StartPerson</source>
        <translation>Begin bij</translation>
    </message>
    <message>
        <source>_Output_WebSite_PersonsAndFamilies</source>
        <translation>%1 personen in %2 gezinnen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Family</source>
        <translation>Gezin</translation>
    </message>
    <message>
        <source>_Output_WebSite_FamilyPage</source>
        <translation>Gezinspagina</translation>
    </message>
    <message>
        <source>_Output_WebSite_Partners</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_Output_WebSite_Siblings</source>
        <translation>Broers en zussen</translation>
    </message>
    <message>
        <source>_Output_WebSite_AdditionalNames</source>
        <translation>Andere namen</translation>
    </message>
    <message>
        <source>_Output_WebSite_Media</source>
        <translation>Afbeeldingen en media</translation>
    </message>
    <message>
        <source>_Output_WebSite_Associates</source>
        <translation>Verwante personen</translation>
    </message>
    <message>
        <source>_Output_WebSite_LivingPerson</source>
        <translation>Details van levende personen worden niet getoond.</translation>
    </message>
    <message>
        <source>_Output_WebSite_CitedBy</source>
        <translation>Geciteerd voor</translation>
    </message>
    <message>
        <source>_Output_WebSite_EventsHere</source>
        <translation>Gebeurtenissen hier</translation>
    </message>
    <message>
        <source>_Output_WebSite_Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>_Output_WebSite_Address</source>
        <translation>Adres</translation>
    </message>
    <message>
        <source>_Output_WebSite_City</source>
        <translation>Plaats</translation>
    </message>
    <message>
        <source>_Output_WebSite_EMail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>_Output_WebSite_Phone</source>
        <translation>Telefoon</translation>
    </message>
    <message>
        <source>_Output_WebSite_CreatedWith</source>
        <translation>Gemaakt met Kinweave</translation>
    </message>
    <message>
        <source>_Output_WebSite_Language</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>_Output_WebSite_Count</source>
        <translation>Aantal</translation>
    </message>
    <message>
        <source>_Output_WebSite_NoEntries</source>
        <translation>Nog niets te tonen.</translation>
    </message>
    <message>
        <source>_Output_WebSite_AncestorChart</source>
        <translation>Voorouders</translation>
    </message>
    <message>
        <source>_Output_WebSite_DescendantChart</source>
        <translation>Nakomelingen</translation>
    </message>
</context>
</TS>
