<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreToDos</name>
    <message>
        <source>_ToDo_Type_General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>_ToDo_Type_Correspondence</source>
        <translation>Correspondence</translation>
    </message>
    <message>
        <source>_ToDo_Type_Research</source>
        <translation>Research</translation>
    </message>
    <message>
        <source>_ToDo_Type_Other</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>_ToDo_Priority_Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>_ToDo_Priority_Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>_ToDo_Priority_High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>_ToDo_Status_Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>_ToDo_Status_InProgress</source>
        <translation>In Progress</translation>
    </message>
    <message>
        <source>_ToDo_Status_Done</source>
        <translation>Done</translation>
    </message>
</context>
</TS>
