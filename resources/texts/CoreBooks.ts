<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreBooks</name>
    <message>
        <source>_BookChapter_DefaultTitle_Preface</source>
        <translation>Preface</translation>
    </message>
    <message>
        <source>_BookChapter_DefaultTitle_Content</source>
        <translation>Chapter</translation>
    </message>
    <message>
        <source>_BookChapter_DefaultTitle_Appendix</source>
        <translation>Appendix</translation>
    </message>
    <message>
        <source>_BookPersonSection_DefaultTitle</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_BookFamilySection_DefaultTitle</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedSection_SubTitle_ObjectsCount</source>
        <translation>%1 persons and families</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Chapter_Content</source>
        <translation>This chapter is empty.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Person</source>
        <translation>No person has been chosen.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Family</source>
        <translation>No family has been chosen.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Target_Person</source>
        <translation>No second person has been chosen.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Reports</source>
        <translation>This section holds no reports.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Persons</source>
        <translation>This section covers no persons.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Families</source>
        <translation>This section covers no families.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Objects</source>
        <translation>No persons or families have been chosen for this report.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_Report_Not_Available</source>
        <translation>This kind of report or chart is not available in this version.</translation>
    </message>
</context>
</TS>
