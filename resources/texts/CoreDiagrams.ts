<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreDiagrams</name>
    <message>
        <source>_DiagramPersonBoxObject_Style_Classic</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Style_Rounded</source>
        <translation>Rounded</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Style_Bordered</source>
        <translation>Bordered</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Style_Plain</source>
        <translation>Plain</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Coloring_None</source>
        <translation>No Colouring</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Coloring_Gender</source>
        <translation>By Gender</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Coloring_Generation</source>
        <translation>By Generation</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Coloring_Lineage</source>
        <translation>By Paternal and Maternal Line</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Shadow_None</source>
        <translation>No Shadow</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Shadow_Light</source>
        <translation>Light Shadow</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Shadow_Strong</source>
        <translation>Strong Shadow</translation>
    </message>
    <message>
        <source>_FanDiagramPersonObject_BackgroundMode_Plain</source>
        <translation>Plain</translation>
    </message>
    <message>
        <source>_FanDiagramPersonObject_BackgroundMode_Gradient</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>_FanDiagramPersonObject_BackgroundMode_GenerationRings</source>
        <translation>Generation Rings</translation>
    </message>
    <message>
        <source>_DiagramGenerator_Error_NoPerson</source>
        <translation>Choose a person in the list to see the chart.</translation>
    </message>
</context>
</TS>
