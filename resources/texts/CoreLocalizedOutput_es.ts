<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>CoreLocalizedOutput_es</name>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Birth</source>
        <translation>n.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Christening</source>
        <translation>baut.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Baptism</source>
        <translation>baut.</translation>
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
        <translation>c.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Divorce</source>
        <translation>div.</translation>
    </message>
    <message>
        <source>_Output_AncestorDiagram_Name</source>
        <translation>Árbol de antepasados</translation>
    </message>
    <message>
        <source>_Output_Header_CreatedOnDate</source>
        <translation>Creado el %@</translation>
    </message>
    <message>
        <source>_Output_Date_About</source>
        <translation>hacia</translation>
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
        <translation>antes de</translation>
    </message>
    <message>
        <source>_Output_Date_After</source>
        <translation>después de</translation>
    </message>
    <message>
        <source>_Output_Date_From</source>
        <translation>desde</translation>
    </message>
    <message>
        <source>_Output_Date_To</source>
        <translation>hasta</translation>
    </message>
    <message>
        <source>_Output_Date_Between</source>
        <translation>entre %1$@ y %2$@</translation>
    </message>
    <message>
        <source>_Output_Date_FromTo</source>
        <translation>de %1$@ a %2$@</translation>
    </message>
    <message>
        <source>_Output_Person_NoName</source>
        <translation>(sin nombre)</translation>
    </message>
    <message>
        <source>_Output_Report_PageNumber</source>
        <translation>Página %1</translation>
    </message>
    <message>
        <source>_Output_PersonReport_Name</source>
        <translation>Informe de persona</translation>
    </message>
    <message>
        <source>_Output_Report_Names</source>
        <translation>Nombres</translation>
    </message>
    <message>
        <source>_Output_Report_Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>_Output_Report_Gender</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>_Output_Report_Male</source>
        <translation>masculino</translation>
    </message>
    <message>
        <source>_Output_Report_Female</source>
        <translation>femenino</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownGender</source>
        <translation>desconocido</translation>
    </message>
    <message>
        <source>_Output_Report_AncestorNumber</source>
        <translation>Número de ancestro</translation>
    </message>
    <message>
        <source>_Output_Report_Events</source>
        <translation>Eventos</translation>
    </message>
    <message>
        <source>_Output_Report_Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>_Output_Report_Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>_Output_Report_Place</source>
        <translation>Lugar</translation>
    </message>
    <message>
        <source>_Output_Report_Details</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>_Output_Report_Facts</source>
        <translation>Hechos</translation>
    </message>
    <message>
        <source>_Output_Report_Fact</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>_Output_Report_Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>_Output_Report_Parents</source>
        <translation>Padres</translation>
    </message>
    <message>
        <source>_Output_Report_Relation</source>
        <translation>Relación</translation>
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
        <translation>Nacimiento</translation>
    </message>
    <message>
        <source>_Output_Report_Died</source>
        <translation>Defunción</translation>
    </message>
    <message>
        <source>_Output_Report_PartnersAndChildren</source>
        <translation>Parejas e hijos</translation>
    </message>
    <message>
        <source>_Output_Report_FamilyWith</source>
        <translation>Familia con %1</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownPartner</source>
        <translation>una pareja desconocida</translation>
    </message>
    <message>
        <source>_Output_Report_Children</source>
        <translation>Hijos</translation>
    </message>
    <message>
        <source>_Output_Report_Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <source>_Output_Report_Sources</source>
        <translation>Fuentes</translation>
    </message>
    <message>
        <source>_Output_Report_SourcePage</source>
        <translation>pág. %1</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Birth</source>
        <translation>Nacimiento</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Christening</source>
        <translation>Bautizo</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Baptism</source>
        <translation>Bautismo</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Blessing</source>
        <translation>Bendición</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Adoption</source>
        <translation>Adopción</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BarMitzvah</source>
        <translation>Bar Mitzvá</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BasMitzvah</source>
        <translation>Bat Mitzvá</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_FirstCommunion</source>
        <translation>Primera comunión</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Confirmation</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_AdultChristening</source>
        <translation>Bautismo de adulto</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Graduation</source>
        <translation>Graduación</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_MilitaryService</source>
        <translation>Servicio militar</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Ordination</source>
        <translation>Ordenación</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Emigration</source>
        <translation>Emigración</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Immigration</source>
        <translation>Inmigración</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Naturalization</source>
        <translation>Naturalización</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Residence</source>
        <translation>Residencia</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Census</source>
        <translation>Censo</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Retirement</source>
        <translation>Jubilación</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Will</source>
        <translation>Testamento</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Death</source>
        <translation>Defunción</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Burial</source>
        <translation>Entierro</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Cremation</source>
        <translation>Cremación</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Probate</source>
        <translation>Validación testamentaria</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Engagement</source>
        <translation>Compromiso</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageBanns</source>
        <translation>Amonestaciones</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageContract</source>
        <translation>Contrato matrimonial</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageLicense</source>
        <translation>Licencia matrimonial</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageSettlement</source>
        <translation>Acuerdo matrimonial</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Marriage</source>
        <translation>Matrimonio</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Residence</source>
        <translation>Residencia</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Census</source>
        <translation>Censo</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_DivorceFiled</source>
        <translation>Demanda de divorcio</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Divorce</source>
        <translation>Divorcio</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Annulment</source>
        <translation>Anulación</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Occupation</source>
        <translation>Ocupación</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Education</source>
        <translation>Educación</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Religion</source>
        <translation>Religión</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Nationality</source>
        <translation>Nacionalidad</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Caste</source>
        <translation>Casta</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_PhysicalDescription</source>
        <translation>Descripción física</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Property</source>
        <translation>Propiedad</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Fact</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>_Output_TreeDiagram_Name</source>
        <translation>Árbol familiar</translation>
    </message>
    <message>
        <source>_Output_HourglassDiagram_Name</source>
        <translation>Gráfico de reloj de arena</translation>
    </message>
    <message>
        <source>_Output_DoubleAncestorDiagram_Name</source>
        <translation>Árbol doble de antepasados</translation>
    </message>
    <message>
        <source>_Output_DescendantDiagram_Name</source>
        <translation>Árbol de descendientes</translation>
    </message>
    <message>
        <source>_Output_FanDiagram_Name</source>
        <translation>Gráfico de abanico</translation>
    </message>
    <message>
        <source>_Output_GenogramDiagram_Name</source>
        <translation>Genograma</translation>
    </message>
    <message>
        <source>_Output_FractalAncestorDiagram_Name</source>
        <translation>Árbol fractal de antepasados</translation>
    </message>
    <message>
        <source>_Output_TimelineDiagram_Name</source>
        <translation>Cronología</translation>
    </message>
    <message>
        <source>_Output_NameDistributionDiagram_Name</source>
        <translation>Distribución de nombres</translation>
    </message>
    <message>
        <source>_Output_RelationshipDiagram_Name</source>
        <translation>Gráfico de parentesco</translation>
    </message>
    <message>
        <source>_Output_StatisticsDiagram_Name</source>
        <translation>Estadísticas</translation>
    </message>
    <message>
        <source>_Output_NarrativeReport_Name</source>
        <translation>Historia de vida</translation>
    </message>
    <message>
        <source>_Output_DescendancyReport_Name</source>
        <translation>Informe de descendencia</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Name</source>
        <translation>Informe de grupo familiar</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_NoName</source>
        <translation>Familia sin nombre</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Husband</source>
        <translation>Esposo</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Wife</source>
        <translation>Esposa</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_OtherPartner</source>
        <translation>Otra pareja</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_FamilyEvents</source>
        <translation>Eventos de la familia</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Partners</source>
        <translation>Parejas</translation>
    </message>
    <message>
        <source>_Output_Report_WorldHistory</source>
        <translation>Historia universal</translation>
    </message>
    <message>
        <source>_Output_Report_Category</source>
        <translation>Categoría</translation>
    </message>
    <message>
        <source>_Output_DiagramReport_Name</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>_BookTemplate_Classic_DefaultTitle</source>
        <translation>Nuestra historia familiar</translation>
    </message>
    <message>
        <source>_BookTemplate_Modern_DefaultTitle</source>
        <translation>Crónica familiar</translation>
    </message>
    <message>
        <source>_BookTemplate_Colorful_DefaultTitle</source>
        <translation>Nuestra familia</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Preface</source>
        <translation>Prefacio</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Appendix</source>
        <translation>Apéndice</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_First</source>
        <translation>Primer capítulo</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_AncestorsOf</source>
        <translation>Antepasados de %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_DescendantsOf</source>
        <translation>Descendientes de %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Parents</source>
        <translation>Padres</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Children</source>
        <translation>Hijos</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_NoSurname</source>
        <translation>Sin apellido</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Families</source>
        <translation>Familias</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Name</source>
        <translation>Lista de personas</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Age</source>
        <translation>Edad</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Name</source>
        <translation>Lista de matrimonios</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_OneCouple</source>
        <translation>%@ pareja</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Couples</source>
        <translation>%@ parejas</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Partner</source>
        <translation>Cónyuge</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Married</source>
        <translation>Matrimonio</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Divorced</source>
        <translation>Divorcio</translation>
    </message>
    <message>
        <source>_Output_ListReport_PrivatePerson</source>
        <translation>(privado)</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Name</source>
        <translation>Lista de tareas</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneToDo</source>
        <translation>%@ tarea</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDos</source>
        <translation>%@ tareas</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneOpen</source>
        <translation>%@ abierta</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Open</source>
        <translation>%@ abiertas</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDo</source>
        <translation>Tarea</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority</source>
        <translation>Prioridad</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_DueDate</source>
        <translation>Vence</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Objects</source>
        <translation>Se refiere a</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Open</source>
        <translation>Abierta</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_InProgress</source>
        <translation>En curso</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Done</source>
        <translation>Hecha</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Low</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Name</source>
        <translation>Fuentes</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneSource</source>
        <translation>%@ fuente</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Sources</source>
        <translation>%@ fuentes</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneCitation</source>
        <translation>%@ cita</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Citations</source>
        <translation>%@ citas</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Source</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_ReferenceNumber</source>
        <translation>Referencia</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Cited</source>
        <translation>Citada</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Untitled</source>
        <translation>Fuente sin título</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Name</source>
        <translation>Ahnentafel</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generations</source>
        <translation>%1 generaciones</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_OneGeneration</source>
        <translation>1 generación</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generation</source>
        <translation>Generación %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Known</source>
        <translation>%1 de %2 antepasados conocidos</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_SeeNumber</source>
        <translation>véase %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Number</source>
        <translation>N.º</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Married</source>
        <translation>Matrimonio</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Christened</source>
        <translation>baut.</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Buried</source>
        <translation>sep.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Name</source>
        <translation>Análisis de parentesco</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relatives</source>
        <translation>%1 parientes</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_OneRelative</source>
        <translation>1 pariente</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NoRelatives</source>
        <translation>No hay parientes en las líneas de parentesco elegidas.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relationship</source>
        <translation>Parentesco</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Generation</source>
        <translation>Gen.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Partners</source>
        <translation>Cónyuges</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Parents</source>
        <translation>Padres</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandparents</source>
        <translation>Abuelos y antepasados anteriores</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ParentsInLaw</source>
        <translation>Suegros</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandparentsInLaw</source>
        <translation>Abuelos políticos</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Children</source>
        <translation>Hijos</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandchildren</source>
        <translation>Nietos y descendientes posteriores</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ChildrenInLaw</source>
        <translation>Yernos y nueras</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandchildrenInLaw</source>
        <translation>Nietos políticos</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSisters</source>
        <translation>Hermanos y hermanas</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSistersInLaw</source>
        <translation>Cuñados y cuñadas</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNieces</source>
        <translation>Sobrinos y sobrinas</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNiecesInLaw</source>
        <translation>Sobrinos y sobrinas de los cónyuges</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAunts</source>
        <translation>Tíos y tías</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAuntsInLaw</source>
        <translation>Cónyuges de tíos y tías</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Cousins</source>
        <translation>Primos y sus descendientes</translation>
    </message>
    <message>
        <source>_Output_MapReport_Name</source>
        <translation>Lugares en el mapa</translation>
    </message>
    <message>
        <source>_Output_MapReport_PlacesWithCoordinates</source>
        <translation>%1 lugares, %2 de ellos con coordenadas</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoPlaces</source>
        <translation>Ningún evento con lugar.</translation>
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
        <translation>sin coordenadas</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_LastNames</source>
        <translation>Apellidos más frecuentes</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_FirstNames</source>
        <translation>Nombres más frecuentes</translation>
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
        <translation>progenitor</translation>
    </message>
    <message>
        <source>_Output_Relationship_Son</source>
        <translation>hijo</translation>
    </message>
    <message>
        <source>_Output_Relationship_Daughter</source>
        <translation>hija</translation>
    </message>
    <message>
        <source>_Output_Relationship_Child</source>
        <translation>hijo/a</translation>
    </message>
    <message>
        <source>_Output_Relationship_Husband</source>
        <translation>marido</translation>
    </message>
    <message>
        <source>_Output_Relationship_Wife</source>
        <translation>esposa</translation>
    </message>
    <message>
        <source>_Output_Relationship_Partner</source>
        <translation>pareja</translation>
    </message>
    <message>
        <source>_Output_Relationship_NotRelated</source>
        <translation>No se encontró ningún parentesco</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounMale</source>
        <translation>Él</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounFemale</source>
        <translation>Ella</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounUnknown</source>
        <translation>Esta persona</translation>
    </message>
    <message>
        <source>_Output_Narrative_And</source>
        <translation>y</translation>
    </message>
    <message>
        <source>_Output_Narrative_Born</source>
        <translation>%1 nació%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Baptised</source>
        <translation>%1 fue bautizado/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_SonOf</source>
        <translation>%1 era hijo de %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DaughterOf</source>
        <translation>%1 era hija de %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_ChildOfUnknown</source>
        <translation>%1 era hijo/a de %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_AlsoKnownAs</source>
        <translation>%1 también era conocido/a como %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_WorkedAs</source>
        <translation>%1 trabajó como %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Residence</source>
        <translation>%1 vivió%3%2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Emigration</source>
        <translation>%1 emigró%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Immigration</source>
        <translation>%1 inmigró%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Naturalization</source>
        <translation>%1 se naturalizó%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Graduation</source>
        <translation>%1 se graduó%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_MilitaryService</source>
        <translation>%1 hizo el servicio militar%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Confirmation</source>
        <translation>%1 fue confirmado/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_FirstCommunion</source>
        <translation>%1 hizo la primera comunión%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Census</source>
        <translation>%1 figura en el censo%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Retirement</source>
        <translation>%1 se jubiló%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Adoption</source>
        <translation>%1 fue adoptado/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Ordination</source>
        <translation>%1 fue ordenado/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OtherEvent</source>
        <translation>Registrado%2%3: %4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_FurtherFacts</source>
        <translation>También registrado: %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Married</source>
        <translation>%1 se casó con %2%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_MarriedUnknown</source>
        <translation>%1 se casó%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_PartnerOf</source>
        <translation>%1 formó una familia con %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_CoupleHadChildren</source>
        <translation>Tuvieron %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_HadChildren</source>
        <translation>%1 tuvo %2: %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OneChild</source>
        <translation>un hijo</translation>
    </message>
    <message>
        <source>_Output_Narrative_Children</source>
        <translation>%1 hijos</translation>
    </message>
    <message>
        <source>_Output_Narrative_Divorced</source>
        <translation>Se divorciaron%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Died</source>
        <translation>%1 murió%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedAged</source>
        <translation>%1 murió%2%3 a la edad de %4 años.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Buried</source>
        <translation>%1 fue sepultado/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Cremated</source>
        <translation>%1 fue incinerado/a%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_NothingKnown</source>
        <translation>Poco se sabe de la vida de %1.</translation>
    </message>
    <message>
        <source>_Output_Narrative_LifeYears</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BornYear</source>
        <translation>nacido/a en %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedYear</source>
        <translation>fallecido/a en %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_OnDay</source>
        <translation> el %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InMonth</source>
        <translation> en %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InYear</source>
        <translation> en %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_About</source>
        <translation> hacia %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Before</source>
        <translation> antes de %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_After</source>
        <translation> después de %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_From</source>
        <translation> desde %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_To</source>
        <translation> hasta %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Between</source>
        <translation> entre %1 y %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_FromTo</source>
        <translation> de %1 a %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_DateAsTyped</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>_Output_Narrative_InPlace</source>
        <translation> en %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_DayMonthYear</source>
        <translation>%1 de %2 de %3</translation>
    </message>
    <message>
        <source>_Output_Narrative_MonthYear</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BeforeCommonEra</source>
        <translation>%1 a. C.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Generation</source>
        <translation>Generación %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Number</source>
        <translation>N.º</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Person</source>
        <translation>Descendiente</translation>
    </message>
    <message>
        <source>_Output_Descendancy_SeeNumber</source>
        <translation>véase %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_ChildrenNumbers</source>
        <translation>Hijos: %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Summary</source>
        <translation>%1 descendientes en %2 generaciones</translation>
    </message>
    <message>
        <source>_Output_Descendancy_NoDescendants</source>
        <translation>No hay descendientes registrados.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Partner</source>
        <translation>Cónyuge</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number2</source>
        <translation>dos</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number3</source>
        <translation>tres</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number4</source>
        <translation>cuatro</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number5</source>
        <translation>cinco</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number6</source>
        <translation>seis</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number7</source>
        <translation>siete</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number8</source>
        <translation>ocho</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number9</source>
        <translation>nueve</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number10</source>
        <translation>diez</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number11</source>
        <translation>once</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number12</source>
        <translation>doce</translation>
    </message>
    <message>
        <source>_Output_ListReport_Scope</source>
        <translation>Selección: %@</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingToList</source>
        <translation>No hay nada que listar: la base de datos aún no contiene entradas para este informe.</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingInScope</source>
        <translation>No hay nada que listar: la selección «%@» no contiene entradas para este informe.</translation>
    </message>
    <message>
        <source>_Output_ListReport_OnePerson</source>
        <translation>1 persona</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons</source>
        <translation>%@ personas</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons_Header</source>
        <translation>Personas</translation>
    </message>
    <message>
        <source>_Output_ListReport_Who</source>
        <translation>Quién</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Name</source>
        <translation>Análisis de personas</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Overview</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_FirstNames</source>
        <translation>Nombres</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_LastNames</source>
        <translation>Apellidos</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Genders</source>
        <translation>Sexos</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthDecades</source>
        <translation>Nacimientos por década</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthMonths</source>
        <translation>Nacimientos por mes</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathDecades</source>
        <translation>Defunciones por década</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_AgesAtDeath</source>
        <translation>Edades al morir</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_NumberOfChildren</source>
        <translation>Número de hijos</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Occupations</source>
        <translation>Ocupaciones</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthPlaces</source>
        <translation>Lugares de nacimiento</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathPlaces</source>
        <translation>Lugares de defunción</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeBand</source>
        <translation>%@–%@ años</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeAndMore</source>
        <translation>%@ años y más</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_NoChildren</source>
        <translation>Sin hijos</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_OneChild</source>
        <translation>1 hijo</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Children</source>
        <translation>%@ hijos</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Count</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Share</source>
        <translation>Proporción</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Persons</source>
        <translation>Personas</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Living</source>
        <translation>Vivas</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithBirthDate</source>
        <translation>Con fecha de nacimiento</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithDeathDate</source>
        <translation>Con fecha de defunción</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Surnames</source>
        <translation>Apellidos distintos</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Private</source>
        <translation>Marcadas como privadas</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_BirthYears</source>
        <translation>Años de nacimiento</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AverageAge</source>
        <translation>Edad media al morir</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Name</source>
        <translation>Eventos</translation>
    </message>
    <message>
        <source>_Output_EventsReport_OneEvent</source>
        <translation>1 evento</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Events</source>
        <translation>%@ eventos</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Name</source>
        <translation>Personas destacadas</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestLives</source>
        <translation>Vidas más largas</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_ShortestLives</source>
        <translation>Muertos más jóvenes</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_EarliestBorn</source>
        <translation>Nacidos antes</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LatestBorn</source>
        <translation>Nacidos después</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostChildren</source>
        <translation>Más hijos</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostPartners</source>
        <translation>Más cónyuges</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestMarriages</source>
        <translation>Matrimonios más largos</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_YoungestParents</source>
        <translation>Padres más jóvenes</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OldestParents</source>
        <translation>Padres de más edad</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_AgeAtBirthOf</source>
        <translation>%@ al nacer %@</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OnePartner</source>
        <translation>1 cónyuge</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Partners</source>
        <translation>%@ cónyuges</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Couple</source>
        <translation>Pareja</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Figure</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Married</source>
        <translation>Matrimonio</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Name</source>
        <translation>Aniversarios</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneAnniversary</source>
        <translation>1 aniversario</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Anniversaries</source>
        <translation>%@ aniversarios</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgo</source>
        <translation>Hace</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneYearAgo</source>
        <translation>1 año</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgoCount</source>
        <translation>%@ años</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Name</source>
        <translation>Lugares</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_OnePlace</source>
        <translation>1 lugar</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Places</source>
        <translation>%@ lugares</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_NoName</source>
        <translation>Lugar sin nombre</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Name</source>
        <translation>Verosimilitud</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_OneProblem</source>
        <translation>1 problema encontrado</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problems</source>
        <translation>%@ problemas encontrados</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoChecks</source>
        <translation>No se ha elegido ninguna comprobación: elija las comprobaciones en las opciones del informe.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoProblems</source>
        <translation>Las comprobaciones no encontraron nada inverosímil.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Concerns</source>
        <translation>Se refiere a</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Name</source>
        <translation>Índice</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Empty</source>
        <translation>El libro aún no tiene capítulos.</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Name</source>
        <translation>Fuentes citadas</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Empty</source>
        <translation>El libro no cita ninguna fuente.</translation>
    </message>
    <message>
        <source>_Output_BookTitlePage_Name</source>
        <translation>Portada</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Name</source>
        <translation>Introducción</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Placeholder</source>
        <translation>Escriba aquí la introducción de su libro: de quién trata, de dónde procede la familia y qué encontrará el lector.</translation>
    </message>
    <message>
        <source>_Output_BookComment_Name</source>
        <translation>Comentario</translation>
    </message>
    <message>
        <source>_Output_BookComment_Placeholder</source>
        <translation>Escriba aquí su comentario.</translation>
    </message>
    <message>
        <source>_Output_BookMediaPage_Name</source>
        <translation>Página de medios</translation>
    </message>
    <message>
        <source>_Output_MediaGallery_Name</source>
        <translation>Galería de medios</translation>
    </message>
    <message>
        <source>_Output_WebSite_Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>_Output_WebSite_Persons</source>
        <translation>Personas</translation>
    </message>
    <message>
        <source>_Output_WebSite_Surnames</source>
        <translation>Apellidos</translation>
    </message>
    <message>
        <source>_Output_WebSite_Places</source>
        <translation>Lugares</translation>
    </message>
    <message>
        <source>_Output_WebSite_Sources</source>
        <translation>Fuentes</translation>
    </message>
    <message>
        <source>_Output_WebSite_Statistics</source>
        <translation>Estadísticas</translation>
    </message>
    <message>
        <source>_Output_WebSite_Charts</source>
        <translation>Gráficos</translation>
    </message>
    <message>
        <source>_Output_WebSite_Contact</source>
        <translation>Contacto</translation>
    </message>
    <message>
        <source>_Output_WebSite_DownloadGedcom</source>
        <translation>Descargar como GEDCOM</translation>
    </message>
    <message>
        <source>_Output_WebSite_StartPerson</source>
        <translation>Empezar con</translation>
    </message>
    <message>
        <source>_Output_WebSite_PersonsAndFamilies</source>
        <translation>%1 personas en %2 familias</translation>
    </message>
    <message>
        <source>_Output_WebSite_Family</source>
        <translation>Familia</translation>
    </message>
    <message>
        <source>_Output_WebSite_FamilyPage</source>
        <translation>Página de la familia</translation>
    </message>
    <message>
        <source>_Output_WebSite_Partners</source>
        <translation>Parejas</translation>
    </message>
    <message>
        <source>_Output_WebSite_Siblings</source>
        <translation>Hermanos</translation>
    </message>
    <message>
        <source>_Output_WebSite_AdditionalNames</source>
        <translation>Otros nombres</translation>
    </message>
    <message>
        <source>_Output_WebSite_Media</source>
        <translation>Imágenes y medios</translation>
    </message>
    <message>
        <source>_Output_WebSite_Associates</source>
        <translation>Personas relacionadas</translation>
    </message>
    <message>
        <source>_Output_WebSite_LivingPerson</source>
        <translation>No se muestran los detalles de personas vivas.</translation>
    </message>
    <message>
        <source>_Output_WebSite_CitedBy</source>
        <translation>Citado para</translation>
    </message>
    <message>
        <source>_Output_WebSite_EventsHere</source>
        <translation>Eventos aquí</translation>
    </message>
    <message>
        <source>_Output_WebSite_Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>_Output_WebSite_Address</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>_Output_WebSite_City</source>
        <translation>Ciudad</translation>
    </message>
    <message>
        <source>_Output_WebSite_EMail</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>_Output_WebSite_Phone</source>
        <translation>Teléfono</translation>
    </message>
    <message>
        <source>_Output_WebSite_CreatedWith</source>
        <translation>Hecho con Kinweave</translation>
    </message>
    <message>
        <source>_Output_WebSite_Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>_Output_WebSite_Count</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>_Output_WebSite_NoEntries</source>
        <translation>Nada que mostrar todavía.</translation>
    </message>
    <message>
        <source>_Output_WebSite_AncestorChart</source>
        <translation>Antepasados</translation>
    </message>
    <message>
        <source>_Output_WebSite_DescendantChart</source>
        <translation>Descendientes</translation>
    </message>
</context>
</TS>
