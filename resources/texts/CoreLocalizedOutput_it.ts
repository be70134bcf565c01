<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>CoreLocalizedOutput_it</name>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Birth</source>
        <translation>n.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Christening</source>
        <translation>batt.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Baptism</source>
        <translation>batt.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Death</source>
        <translation>m.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Burial</source>
        <translation>sep.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Marriage</source>
        <translation>sp.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Divorce</source>
        <translation>div.</translation>
    </message>
    <message>
        <source>_Output_AncestorDiagram_Name</source>
        <translation>Albero degli antenati</translation>
    </message>
    <message>
        <source>_Output_Header_CreatedOnDate</source>
        <translation>Creato il %@</translation>
    </message>
    <message>
        <source>_Output_Date_About</source>
        <translation>circa</translation>
    </message>
    <message>
        <source>_Output_Date_Calculated</source>
        <translation>calc.</translation>
    </message>
    <message>
        <source>_Output_Date_Estimated</source>
        <translation>stim.</translation>
    </message>
    <message>
        <source>_Output_Date_Before</source>
        <translation>prima del</translation>
    </message>
    <message>
        <source>_Output_Date_After</source>
        <translation>dopo il</translation>
    </message>
    <message>
        <source>_Output_Date_From</source>
        <translation>dal</translation>
    </message>
    <message>
        <source>_Output_Date_To</source>
        <translation>al</translation>
    </message>
    <message>
        <source>_Output_Date_Between</source>
        <translation>tra %1$@ e %2$@</translation>
    </message>
    <message>
        <source>_Output_Date_FromTo</source>
        <translation>dal %1$@ al %2$@</translation>
    </message>
    <message>
        <source>_Output_Person_NoName</source>
        <translation>(senza nome)</translation>
    </message>
    <message>
        <source>_Output_Report_PageNumber</source>
        <translation>Pagina %1</translation>
    </message>
    <message>
        <source>_Output_PersonReport_Name</source>
        <translation>Rapporto sulla persona</translation>
    </message>
    <message>
        <source>_Output_Report_Names</source>
        <translation>Nomi</translation>
    </message>
    <message>
        <source>_Output_Report_Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>_Output_Report_Gender</source>
        <translation>Sesso</translation>
    </message>
    <message>
        <source>_Output_Report_Male</source>
        <translation>maschile</translation>
    </message>
    <message>
        <source>_Output_Report_Female</source>
        <translation>femminile</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownGender</source>
        <translation>sconosciuto</translation>
    </message>
    <message>
        <source>_Output_Report_AncestorNumber</source>
        <translation>Numero di antenato</translation>
    </message>
    <message>
        <source>_Output_Report_Events</source>
        <translation>Eventi</translation>
    </message>
    <message>
        <source>_Output_Report_Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>_Output_Report_Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>_Output_Report_Place</source>
        <translation>Luogo</translation>
    </message>
    <message>
        <source>_Output_Report_Details</source>
        <translation>Dettagli</translation>
    </message>
    <message>
        <source>_Output_Report_Facts</source>
        <translation>Fatti</translation>
    </message>
    <message>
        <source>_Output_Report_Fact</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>_Output_Report_Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>_Output_Report_Parents</source>
        <translation>Genitori</translation>
    </message>
    <message>
        <source>_Output_Report_Relation</source>
        <translation>Relazione</translation>
    </message>
    <message>
        <source>_Output_Report_Father</source>
        <translation>Padre</translation>
    </message>
    <message>
        <source>_Output_Report_Mother</source>
        <translation>Madre</translation>
    </message>
    <message>
        <source>_Output_Report_Born</source>
        <translation>Nascita</translation>
    </message>
    <message>
        <source>_Output_Report_Died</source>
        <translation>Morte</translation>
    </message>
    <message>
        <source>_Output_Report_PartnersAndChildren</source>
        <translation>Partner e figli</translation>
    </message>
    <message>
        <source>_Output_Report_FamilyWith</source>
        <translation>Famiglia con %1</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownPartner</source>
        <translation>un partner sconosciuto</translation>
    </message>
    <message>
        <source>_Output_Report_Children</source>
        <translation>Figli</translation>
    </message>
    <message>
        <source>_Output_Report_Notes</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>_Output_Report_Sources</source>
        <translation>Fonti</translation>
    </message>
    <message>
        <source>_Output_Report_SourcePage</source>
        <translation>p. %1</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Birth</source>
        <translation>Nascita</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Christening</source>
        <translation>Battesimo</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Baptism</source>
        <translation>Battesimo</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Blessing</source>
        <translation>Benedizione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Adoption</source>
        <translation>Adozione</translation>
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
        <translation>Prima comunione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Confirmation</source>
        <translation>Cresima</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_AdultChristening</source>
        <translation>Battesimo da adulto</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Graduation</source>
        <translation>Diploma</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_MilitaryService</source>
        <translation>Servizio militare</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Ordination</source>
        <translation>Ordinazione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Emigration</source>
        <translation>Emigrazione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Immigration</source>
        <translation>Immigrazione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Naturalization</source>
        <translation>Naturalizzazione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Residence</source>
        <translation>Residenza</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Census</source>
        <translation>Censimento</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Retirement</source>
        <translation>Pensionamento</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Will</source>
        <translation>Testamento</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Death</source>
        <translation>Morte</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Burial</source>
        <translation>Sepoltura</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Cremation</source>
        <translation>Cremazione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Probate</source>
        <translation>Omologazione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Engagement</source>
        <translation>Fidanzamento</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageBanns</source>
        <translation>Pubblicazioni</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageContract</source>
        <translation>Contratto di matrimonio</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageLicense</source>
        <translation>Licenza di matrimonio</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageSettlement</source>
        <translation>Accordo matrimoniale</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Marriage</source>
        <translation>Matrimonio</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Residence</source>
        <translation>Residenza</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Census</source>
        <translation>Censimento</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_DivorceFiled</source>
        <translation>Istanza di divorzio</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Divorce</source>
        <translation>Divorzio</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Annulment</source>
        <translation>Annullamento</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Occupation</source>
        <translation>Professione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Education</source>
        <translation>Istruzione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Religion</source>
        <translation>Religione</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Title</source>
        <translation>Titolo</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Nationality</source>
        <translation>Nazionalità</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Caste</source>
        <translation>Casta</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_PhysicalDescription</source>
        <translation>Descrizione fisica</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Property</source>
        <translation>Proprietà</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Fact</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>_Output_TreeDiagram_Name</source>
        <translation>Albero genealogico</translation>
    </message>
    <message>
        <source>_Output_HourglassDiagram_Name</source>
        <translation>Diagramma a clessidra</translation>
    </message>
    <message>
        <source>_Output_DoubleAncestorDiagram_Name</source>
        <translation>Doppio albero degli antenati</translation>
    </message>
    <message>
        <source>_Output_DescendantDiagram_Name</source>
        <translation>Albero dei discendenti</translation>
    </message>
    <message>
        <source>_Output_FanDiagram_Name</source>
        <translation>Diagramma a ventaglio</translation>
    </message>
    <message>
        <source>_Output_GenogramDiagram_Name</source>
        <translation>Genogramma</translation>
    </message>
    <message>
        <source>_Output_FractalAncestorDiagram_Name</source>
        <translation>Albero frattale degli antenati</translation>
    </message>
    <message>
        <source>_Output_TimelineDiagram_Name</source>
        <translation>Linea del tempo</translation>
    </message>
    <message>
        <source>_Output_NameDistributionDiagram_Name</source>
        <translation>Distribuzione dei nomi</translation>
    </message>
    <message>
        <source>_Output_RelationshipDiagram_Name</source>
        <translation>Diagramma di parentela</translation>
    </message>
    <message>
        <source>_Output_StatisticsDiagram_Name</source>
        <translation>Statistiche</translation>
    </message>
    <message>
        <source>_Output_NarrativeReport_Name</source>
        <translation>Storia di vita</translation>
    </message>
    <message>
        <source>_Output_DescendancyReport_Name</source>
        <translation>Rapporto di discendenza</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Name</source>
        <translation>Scheda familiare</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_NoName</source>
        <translation>Famiglia senza nome</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Husband</source>
        <translation>Marito</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Wife</source>
        <translation>Moglie</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_OtherPartner</source>
        <translation>Altro partner</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_FamilyEvents</source>
        <translation>Eventi della famiglia</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Partners</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_Report_WorldHistory</source>
        <translation>Storia del mondo</translation>
    </message>
    <message>
        <source>_Output_Report_Category</source>
        <translation>Categoria</translation>
    </message>
    <message>
        <source>_Output_DiagramReport_Name</source>
        <translation>Grafico</translation>
    </message>
    <message>
        <source>_BookTemplate_Classic_DefaultTitle</source>
        <translation>La nostra storia di famiglia</translation>
    </message>
    <message>
        <source>_BookTemplate_Modern_DefaultTitle</source>
        <translation>Cronaca di famiglia</translation>
    </message>
    <message>
        <source>_BookTemplate_Colorful_DefaultTitle</source>
        <translation>La nostra famiglia</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Preface</source>
        <translation>Prefazione</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Appendix</source>
        <translation>Appendice</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_First</source>
        <translation>Primo capitolo</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_AncestorsOf</source>
        <translation>Antenati di %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_DescendantsOf</source>
        <translation>Discendenti di %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Parents</source>
        <translation>Genitori</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Children</source>
        <translation>Figli</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_NoSurname</source>
        <translation>Senza cognome</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Families</source>
        <translation>Famiglie</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Name</source>
        <translation>Elenco delle persone</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Age</source>
        <translation>Età</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Name</source>
        <translation>Elenco dei matrimoni</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_OneCouple</source>
        <translation>%@ coppia</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Couples</source>
        <translation>%@ coppie</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Partner</source>
        <translation>Coniuge</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Married</source>
        <translation>Matrimonio</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Divorced</source>
        <translation>Divorzio</translation>
    </message>
    <message>
        <source>_Output_ListReport_PrivatePerson</source>
        <translation>(privato)</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Name</source>
        <translation>Elenco delle attività</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneToDo</source>
        <translation>%@ attività</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDos</source>
        <translation>%@ attività</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneOpen</source>
        <translation>%@ aperta</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Open</source>
        <translation>%@ aperte</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDo</source>
        <translation>Attività</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority</source>
        <translation>Priorità</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_DueDate</source>
        <translation>Scadenza</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Objects</source>
        <translation>Riguarda</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Open</source>
        <translation>Aperta</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_InProgress</source>
        <translation>In corso</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Done</source>
        <translation>Completata</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Low</source>
        <translation>Bassa</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Name</source>
        <translation>Fonti</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneSource</source>
        <translation>%@ fonte</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Sources</source>
        <translation>%@ fonti</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneCitation</source>
        <translation>%@ citazione</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Citations</source>
        <translation>%@ citazioni</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Source</source>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Author</source>
        <translation>Autore</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_ReferenceNumber</source>
        <translation>Riferimento</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Cited</source>
        <translation>Citata</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Untitled</source>
        <translation>Fonte senza titolo</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Name</source>
        <translation>Ahnentafel</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generations</source>
        <translation>%1 generazioni</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_OneGeneration</source>
        <translation>1 generazione</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generation</source>
        <translation>Generazione %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Known</source>
        <translation>%1 antenati noti su %2</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_SeeNumber</source>
        <translation>vedi %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Number</source>
        <translation>N.</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Married</source>
        <translation>Matrimonio</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Christened</source>
        <translation>batt.</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Buried</source>
        <translation>sep.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Name</source>
        <translation>Analisi della parentela</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relatives</source>
        <translation>%1 parenti</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_OneRelative</source>
        <translation>1 parente</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NoRelatives</source>
        <translation>Nessun parente lungo le linee di parentela scelte.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relationship</source>
        <translation>Parentela</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Generation</source>
        <translation>Gen.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Partners</source>
        <translation>Coniugi</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Parents</source>
        <translation>Genitori</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandparents</source>
        <translation>Nonni e antenati precedenti</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ParentsInLaw</source>
        <translation>Suoceri</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandparentsInLaw</source>
        <translation>Nonni acquisiti</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Children</source>
        <translation>Figli</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandchildren</source>
        <translation>Nipoti e discendenti successivi</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ChildrenInLaw</source>
        <translation>Generi e nuore</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandchildrenInLaw</source>
        <translation>Nipoti acquisiti</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSisters</source>
        <translation>Fratelli e sorelle</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSistersInLaw</source>
        <translation>Cognati e cognate</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNieces</source>
        <translation>Nipoti (figli di fratelli e sorelle)</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNiecesInLaw</source>
        <translation>Nipoti dei coniugi</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAunts</source>
        <translation>Zii e zie</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAuntsInLaw</source>
        <translation>Coniugi di zii e zie</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Cousins</source>
        <translation>Cugini e i loro discendenti</translation>
    </message>
    <message>
        <source>_Output_MapReport_Name</source>
        <translation>Luoghi sulla mappa</translation>
    </message>
    <message>
        <source>_Output_MapReport_PlacesWithCoordinates</source>
        <translation>%1 luoghi, %2 dei quali con coordinate</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoPlaces</source>
        <translation>Nessun evento con un luogo.</translation>
    </message>
    <message>
        <source>_Output_MapReport_Latitude</source>
        <translation>Latitudine</translation>
    </message>
    <message>
        <source>_Output_MapReport_Longitude</source>
        <translation>Longitudine</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoCoordinates</source>
        <translation>senza coordinate</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_LastNames</source>
        <translation>Cognomi più frequenti</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_FirstNames</source>
        <translation>Nomi più frequenti</translation>
    </message>
    <message>
        <source>_Output_Relationship_Father</source>
        <translation>padre</translation>
    </message>
    <message>
        <source>_Output_Relationship_Mother</source>
        <translation>madre</translation>
    </message>
    <message>
        <source>_Output_Relationship_Parent</source>
        <translation>genitore</translation>
    </message>
    <message>
        <source>_Output_Relationship_Son</source>
        <translation>figlio</translation>
    </message>
    <message>
        <source>_Output_Relationship_Daughter</source>
        <translation>figlia</translation>
    </message>
    <message>
        <source>_Output_Relationship_Child</source>
        <translation>figlio/a</translation>
    </message>
    <message>
        <source>_Output_Relationship_Husband</source>
        <translation>marito</translation>
    </message>
    <message>
        <source>_Output_Relationship_Wife</source>
        <translation>moglie</translation>
    </message>
    <message>
        <source>_Output_Relationship_Partner</source>
        <translation>partner</translation>
    </message>
    <message>
        <source>_Output_Relationship_NotRelated</source>
        <translation>Nessuna parentela trovata</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounMale</source>
        <translation>Lui</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounFemale</source>
        <translation>Lei</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounUnknown</source>
        <translation>Questa persona</translation>
    </message>
    <message>
        <source>_Output_Narrative_And</source>
        <translation>e</translation>
    </message>
    <message>
        <source>_Output_Narrative_Born</source>
        <translation>%1 è nato/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Baptised</source>
        <translation>%1 è stato/a battezzato/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_SonOf</source>
        <translation>%1 era figlio di %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DaughterOf</source>
        <translation>%1 era figlia di %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_ChildOfUnknown</source>
        <translation>%1 era figlio/a di %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_AlsoKnownAs</source>
        <translation>%1 era conosciuto/a anche come %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_WorkedAs</source>
        <translation>%1 ha lavorato come %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Residence</source>
        <translation>%1 ha vissuto%3%2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Emigration</source>
        <translation>%1 è emigrato/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Immigration</source>
        <translation>%1 è immigrato/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Naturalization</source>
        <translation>%1 è stato/a naturalizzato/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Graduation</source>
        <translation>%1 si è diplomato/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_MilitaryService</source>
        <translation>%1 ha prestato servizio militare%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Confirmation</source>
        <translation>%1 è stato/a cresimato/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_FirstCommunion</source>
        <translation>%1 ha ricevuto la prima comunione%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Census</source>
        <translation>%1 è stato/a registrato/a nel censimento%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Retirement</source>
        <translation>%1 è andato/a in pensione%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Adoption</source>
        <translation>%1 è stato/a adottato/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Ordination</source>
        <translation>%1 è stato/a ordinato/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OtherEvent</source>
        <translation>Registrato%2%3: %4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_FurtherFacts</source>
        <translation>Registrato inoltre: %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Married</source>
        <translation>%1 ha sposato %2%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_MarriedUnknown</source>
        <translation>%1 si è sposato/a%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_PartnerOf</source>
        <translation>%1 ha avuto una famiglia con %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_CoupleHadChildren</source>
        <translation>Hanno avuto %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_HadChildren</source>
        <translation>%1 ha avuto %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OneChild</source>
        <translation>un figlio</translation>
    </message>
    <message>
        <source>_Output_Narrative_Children</source>
        <translation>%1 figli</translation>
    </message>
    <message>
        <source>_Output_Narrative_Divorced</source>
        <translation>Hanno divorziato%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Died</source>
        <translation>%1 è morto/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedAged</source>
        <translation>%1 è morto/a%2%3 all’età di %4 anni.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Buried</source>
        <translation>%1 è stato/a sepolto/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Cremated</source>
        <translation>%1 è stato/a cremato/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_NothingKnown</source>
        <translation>Della vita di %1 si sa poco.</translation>
    </message>
    <message>
        <source>_Output_Narrative_LifeYears</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BornYear</source>
        <translation>nato/a nel %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedYear</source>
        <translation>morto/a nel %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_OnDay</source>
        <translation> il %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InMonth</source>
        <translation> nel %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InYear</source>
        <translation> nel %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_About</source>
        <translation> verso il %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Before</source>
        <translation> prima del %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_After</source>
        <translation> dopo il %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_From</source>
        <translation> dal %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_To</source>
        <translation> fino al %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Between</source>
        <translation> tra il %1 e il %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_FromTo</source>
        <translation> dal %1 al %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_DateAsTyped</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>_Output_Narrative_InPlace</source>
        <translation> a %1</translation>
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
        <translation>%1 a.C.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Generation</source>
        <translation>Generazione %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Number</source>
        <translation>N.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Person</source>
        <translation>Discendente</translation>
    </message>
    <message>
        <source>_Output_Descendancy_SeeNumber</source>
        <translation>vedi %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_ChildrenNumbers</source>
        <translation>Figli: %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Summary</source>
        <translation>%1 discendenti in %2 generazioni</translation>
    </message>
    <message>
        <source>_Output_Descendancy_NoDescendants</source>
        <translation>Nessun discendente registrato.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Partner</source>
        <translation>Coniuge</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number2</source>
        <translation>due</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number3</source>
        <translation>tre</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number4</source>
        <translation>quattro</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number5</source>
        <translation>cinque</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number6</source>
        <translation>sei</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number7</source>
        <translation>sette</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number8</source>
        <translation>otto</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number9</source>
        <translation>nove</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number10</source>
        <translation>dieci</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number11</source>
        <translation>undici</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number12</source>
        <translation>dodici</translation>
    </message>
    <message>
        <source>_Output_ListReport_Scope</source>
        <translation>Selezione: %@</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingToList</source>
        <translation>Niente da elencare: il database non contiene ancora voci per questo rapporto.</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingInScope</source>
        <translation>Niente da elencare: la selezione «%@» non contiene voci per questo rapporto.</translation>
    </message>
    <message>
        <source>_Output_ListReport_OnePerson</source>
        <translation>1 persona</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons</source>
        <translation>%@ persone</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons_Header</source>
        <translation>Persone</translation>
    </message>
    <message>
        <source>_Output_ListReport_Who</source>
        <translation>Chi</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Name</source>
        <translation>Analisi delle persone</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Overview</source>
        <translation>Panoramica</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_FirstNames</source>
        <translation>Nomi</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_LastNames</source>
        <translation>Cognomi</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Genders</source>
        <translation>Sessi</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthDecades</source>
        <translation>Nascite per decennio</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthMonths</source>
        <translation>Nascite per mese</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathDecades</source>
        <translation>Decessi per decennio</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_AgesAtDeath</source>
        <translation>Età al decesso</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_NumberOfChildren</source>
        <translation>Numero di figli</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Occupations</source>
        <translation>Professioni</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthPlaces</source>
        <translation>Luoghi di nascita</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathPlaces</source>
        <translation>Luoghi di decesso</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Unknown</source>
        <translation>Sconosciuto</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeBand</source>
        <translation>%@–%@ anni</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeAndMore</source>
        <translation>%@ anni e oltre</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_NoChildren</source>
        <translation>Nessun figlio</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_OneChild</source>
        <translation>1 figlio</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Children</source>
        <translation>%@ figli</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Count</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Share</source>
        <translation>Quota</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Persons</source>
        <translation>Persone</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Living</source>
        <translation>Viventi</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithBirthDate</source>
        <translation>Con data di nascita</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithDeathDate</source>
        <translation>Con data di decesso</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Surnames</source>
        <translation>Cognomi diversi</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Private</source>
        <translation>Contrassegnate come private</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_BirthYears</source>
        <translation>Anni di nascita</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AverageAge</source>
        <translation>Età media al decesso</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Name</source>
        <translation>Eventi</translation>
    </message>
    <message>
        <source>_Output_EventsReport_OneEvent</source>
        <translation>1 evento</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Events</source>
        <translation>%@ eventi</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Name</source>
        <translation>Persone notevoli</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestLives</source>
        <translation>Vite più lunghe</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_ShortestLives</source>
        <translation>Morti più giovani</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_EarliestBorn</source>
        <translation>Nati per primi</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LatestBorn</source>
        <translation>Nati per ultimi</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostChildren</source>
        <translation>Più figli</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostPartners</source>
        <translation>Più coniugi</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestMarriages</source>
        <translation>Matrimoni più lunghi</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_YoungestParents</source>
        <translation>Genitori più giovani</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OldestParents</source>
        <translation>Genitori più anziani</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_AgeAtBirthOf</source>
        <translation>%@ alla nascita di %@</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OnePartner</source>
        <translation>1 coniuge</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Partners</source>
        <translation>%@ coniugi</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Couple</source>
        <translation>Coppia</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Figure</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Married</source>
        <translation>Matrimonio</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Name</source>
        <translation>Anniversari</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneAnniversary</source>
        <translation>1 anniversario</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Anniversaries</source>
        <translation>%@ anniversari</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Day</source>
        <translation>Giorno</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgo</source>
        <translation>Anni fa</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneYearAgo</source>
        <translation>1 anno</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgoCount</source>
        <translation>%@ anni</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Name</source>
        <translation>Luoghi</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_OnePlace</source>
        <translation>1 luogo</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Places</source>
        <translation>%@ luoghi</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_NoName</source>
        <translation>Luogo senza nome</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Name</source>
        <translation>Plausibilità</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_OneProblem</source>
        <translation>1 problema trovato</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problems</source>
        <translation>%@ problemi trovati</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoChecks</source>
        <translation>Nessun controllo scelto: scegliere i controlli nelle opzioni del rapporto.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoProblems</source>
        <translation>I controlli non hanno trovato nulla di inverosimile.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Concerns</source>
        <translation>Riguarda</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Name</source>
        <translation>Indice</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Empty</source>
        <translation>Il libro non ha ancora capitoli.</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Name</source>
        <translation>Fonti citate</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Empty</source>
        <translation>Il libro non cita alcuna fonte.</translation>
    </message>
    <message>
        <source>_Output_BookTitlePage_Name</source>
        <translation>Frontespizio</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Name</source>
        <translation>Introduzione</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Placeholder</source>
        <translation>Scrivi qui l’introduzione del tuo libro: di chi parla, da dove viene la famiglia e che cosa vi troverà il lettore.</translation>
    </message>
    <message>
        <source>_Output_BookComment_Name</source>
        <translation>Commento</translation>
    </message>
    <message>
        <source>_Output_BookComment_Placeholder</source>
        <translation>Scrivi qui il tuo commento.</translation>
    </message>
    <message>
        <source>_Output_BookMediaPage_Name</source>
        <translation>Pagina multimediale</translation>
    </message>
    <message>
        <source>_Output_MediaGallery_Name</source>
        <translation>Galleria multimediale</translation>
    </message>
    <message>
        <source>_Output_WebSite_Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>_Output_WebSite_Persons</source>
        <translation>Persone</translation>
    </message>
    <message>
        <source>_Output_WebSite_Surnames</source>
        <translation>Cognomi</translation>
    </message>
    <message>
        <source>_Output_WebSite_Places</source>
        <translation>Luoghi</translation>
    </message>
    <message>
        <source>_Output_WebSite_Sources</source>
        <translation>Fonti</translation>
    </message>
    <message>
        <source>_Output_WebSite_Statistics</source>
        <translation>Statistiche</translation>
    </message>
    <message>
        <source>_Output_WebSite_Charts</source>
        <translation>Grafici</translation>
    </message>
    <message>
        <source>_Output_WebSite_Contact</source>
        <translation>Contatto</translation>
    </message>
    <message>
        <source>_Output_WebSite_DownloadGedcom</source>
        <translation>Scarica come GEDCOM</translation>
    </message>
    <message>
        <source>_Output_WebSite_StartPerson</source>
        <translation>Inizia con</translation>
    </message>
    <message>
        <source>_Output_WebSite_PersonsAndFamilies</source>
        <translation>%1 persone in %2 famiglie</translation>
    </message>
    <message>
        <source>_Output_WebSite_Family</source>
        <translation>Famiglia</translation>
    </message>
    <message>
        <source>_Output_WebSite_FamilyPage</source>
        <translation>Pagina della famiglia</translation>
    </message>
    <message>
        <source>_Output_WebSite_Partners</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>_Output_WebSite_Siblings</source>
        <translation>Fratelli e sorelle</translation>
    </message>
    <message>
        <source>_Output_WebSite_AdditionalNames</source>
        <translation>Altri nomi</translation>
    </message>
    <message>
        <source>_Output_WebSite_Media</source>
        <translation>Immagini e media</translation>
    </message>
    <message>
        <source>_Output_WebSite_Associates</source>
        <translation>Persone collegate</translation>
    </message>
    <message>
        <source>_Output_WebSite_LivingPerson</source>
        <translation>I dettagli delle persone viventi non sono mostrati.</translation>
    </message>
    <message>
        <source>_Output_WebSite_CitedBy</source>
        <translation>Citato per</translation>
    </message>
    <message>
        <source>_Output_WebSite_EventsHere</source>
        <translation>Eventi qui</translation>
    </message>
    <message>
        <source>_Output_WebSite_Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>_Output_WebSite_Address</source>
        <translation>Indirizzo</translation>
    </message>
    <message>
        <source>_Output_WebSite_City</source>
        <translation>Città</translation>
    </message>
    <message>
        <source>_Output_WebSite_EMail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>_Output_WebSite_Phone</source>
        <translation>Telefono</translation>
    </message>
    <message>
        <source>_Output_WebSite_CreatedWith</source>
        <translation>Creato con Kinweave</translation>
    </message>
    <message>
        <source>_Output_WebSite_Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>_Output_WebSite_Count</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>_Output_WebSite_NoEntries</source>
        <translation>Ancora niente da mostrare.</translation>
    </message>
    <message>
        <source>_Output_WebSite_AncestorChart</source>
        <translation>Antenati</translation>
    </message>
    <message>
        <source>_Output_WebSite_DescendantChart</source>
        <translation>Discendenti</translation>
    </message>
</context>
</TS>
