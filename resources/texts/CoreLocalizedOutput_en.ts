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
</context>
</TS>
