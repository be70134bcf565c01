<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreChangeLog</name>
    <message>
        <source>_ChangeLog_NoValue</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>_ChangeLog_DataValue</source>
        <translation>(data)</translation>
    </message>
    <message>
        <source>_ChangeLog_Yes</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>_ChangeLog_No</source>
        <translation>no</translation>
    </message>
    <message>
        <source>_ChangeLog_ObjectCreated</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>_ChangeLog_ObjectDeleted</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>_ChangeLog_PartAdded</source>
        <translation>Added %1</translation>
    </message>
    <message>
        <source>_ChangeLog_PartRemoved</source>
        <translation>Removed %1</translation>
    </message>
    <message>
        <source>_ChangeLog_ValueChanged</source>
        <translation>%1: %2 → %3</translation>
    </message>
</context>
</TS>
