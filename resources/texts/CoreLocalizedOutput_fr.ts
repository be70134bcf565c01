<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CoreLocalizedOutput_fr</name>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Birth</source>
        <translation>né(e)</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Christening</source>
        <translation>bapt.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Baptism</source>
        <translation>bapt.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Death</source>
        <translation>déc.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Burial</source>
        <translation>inh.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Marriage</source>
        <translation>mar.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Divorce</source>
        <translation>div.</translation>
    </message>
    <message>
        <source>_Output_AncestorDiagram_Name</source>
        <translation>Arbre d'ascendance</translation>
    </message>
    <message>
        <source>_Output_Header_CreatedOnDate</source>
        <translation>Créé le %@</translation>
    </message>
    <message>
        <source>_Output_Date_About</source>
        <translation>vers</translation>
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
        <translation>av.</translation>
    </message>
    <message>
        <source>_Output_Date_After</source>
        <translation>apr.</translation>
    </message>
    <message>
        <source>_Output_Date_From</source>
        <translation>depuis</translation>
    </message>
    <message>
        <source>_Output_Date_To</source>
        <translation>jusqu'à</translation>
    </message>
    <message>
        <source>_Output_Date_Between</source>
        <translation>entre %1$@ et %2$@</translation>
    </message>
    <message>
        <source>_Output_Date_FromTo</source>
        <translation>de %1$@ à %2$@</translation>
    </message>
    <message>
        <source>_Output_Person_NoName</source>
        <translation>(sans nom)</translation>
    </message>
    <message>
        <source>_Output_TreeDiagram_Name</source>
        <translation>Arbre familial</translation>
    </message>
    <message>
        <source>_Output_HourglassDiagram_Name</source>
        <translation>Arbre en sablier</translation>
    </message>
    <message>
        <source>_Output_DoubleAncestorDiagram_Name</source>
        <translation>Double arbre d’ascendance</translation>
    </message>
    <message>
        <source>_Output_DescendantDiagram_Name</source>
        <translation>Arbre de descendance</translation>
    </message>
    <message>
        <source>_Output_FanDiagram_Name</source>
        <translation>Arbre en éventail</translation>
    </message>
    <message>
        <source>_Output_GenogramDiagram_Name</source>
        <translation>Génogramme</translation>
    </message>
    <message>
        <source>_Output_FractalAncestorDiagram_Name</source>
        <translation>Arbre d’ascendance fractal</translation>
    </message>
    <message>
        <source>_Output_TimelineDiagram_Name</source>
        <translation>Frise chronologique</translation>
    </message>
    <message>
        <source>_Output_NameDistributionDiagram_Name</source>
        <translation>Répartition des noms</translation>
    </message>
    <message>
        <source>_Output_RelationshipDiagram_Name</source>
        <translation>Diagramme de parenté</translation>
    </message>
    <message>
        <source>_Output_StatisticsDiagram_Name</source>
        <translation>Statistiques</translation>
    </message>
</context>
</TS>
