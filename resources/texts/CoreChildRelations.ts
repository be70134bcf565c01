<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreChildRelations</name>
    <message>
        <source>_ChildRelationType_Biological</source>
        <translation>Biological</translation>
    </message>
    <message>
        <source>_ChildRelationType_Adopted</source>
        <translation>Adopted</translation>
    </message>
    <message>
        <source>_ChildRelationType_Step</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>_ChildRelationType_Foster</source>
        <translation>Foster</translation>
    </message>
</context>
</TS>
