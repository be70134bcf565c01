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
</context>
</TS>
