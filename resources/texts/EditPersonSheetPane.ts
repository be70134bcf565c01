<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditPersonSheetPane</name>
    <message>
        <source>_OpenMapWidget</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>_OpenMiniTimelineWidget</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>_OpenPlausibilityWidget</source>
        <translation>Plausibility</translation>
    </message>
    <message>
        <source>_FamilySearchButton</source>
        <translation>FamilySearch</translation>
    </message>
    <message>
        <source>_DeletePersonAlertMessage</source>
        <translation>Do you want to delete %@? Their events, facts and names are deleted with them, and families left empty go as well.</translation>
    </message>
</context>
</TS>
