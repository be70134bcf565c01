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
</context>
</TS>
