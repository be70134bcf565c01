<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreSourceRelations</name>
    <message>
        <source>_SourceRelation_Quality_Unreliable</source>
        <translation>Unreliable Source</translation>
    </message>
    <message>
        <source>_SourceRelation_Quality_Questionable</source>
        <translation>Questionable Source</translation>
    </message>
    <message>
        <source>_SourceRelation_Quality_Reliable</source>
        <translation>Reliable Source</translation>
    </message>
    <message>
        <source>_SourceRelation_Information_Unknown</source>
        <translation>Unknown Information</translation>
    </message>
    <message>
        <source>_SourceRelation_Information_Primary</source>
        <translation>Primary Information</translation>
    </message>
    <message>
        <source>_SourceRelation_Information_Secondary</source>
        <translation>Secondary Information</translation>
    </message>
    <message>
        <source>_SourceRelation_Evidence_Unknown</source>
        <translation>Unknown Evidence</translation>
    </message>
    <message>
        <source>_SourceRelation_Evidence_Direct</source>
        <translation>Direct Evidence</translation>
    </message>
    <message>
        <source>_SourceRelation_Evidence_Indirect</source>
        <translation>Indirect Evidence</translation>
    </message>
    <message>
        <source>_SourceRelation_Evidence_Negative</source>
        <translation>Negative Evidence</translation>
    </message>
    <message>
        <source>_SourceRelation_NoNotes</source>
        <translation>No notes</translation>
    </message>
    <message>
        <source>_SourceRelation_OneNote</source>
        <translation>1 note</translation>
    </message>
    <message>
        <source>_SourceRelation_NotesCount</source>
        <translation>%1 notes</translation>
    </message>
</context>
</TS>
