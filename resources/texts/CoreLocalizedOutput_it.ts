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
</context>
</TS>
