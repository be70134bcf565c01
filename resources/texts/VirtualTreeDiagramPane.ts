<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>VirtualTreeDiagramPane</name>
    <message><source>_VirtualTreeDiagramPaneName</source><translation>Virtual Tree</translation></message>
    <message><source>_NoPersonsFoundMessage</source><translation>There are no persons to show in the virtual tree</translation></message>
    <message><source>_NoOpenGLMessage</source><translation>The virtual tree needs OpenGL, which this display does not offer.</translation></message>
    <message><source>_CollectModeButton</source><translation>Persons</translation></message>
    <message><source>_CollectMode_TwoGenerations</source><translation>Two Generations</translation></message>
    <message><source>_CollectMode_ThreeGenerations</source><translation>Three Generations</translation></message>
    <message><source>_CollectMode_AllGenerations</source><translation>All Connected Persons</translation></message>
    <message><source>_PersonScopeButton</source><translation>Relatives</translation></message>
    <message><source>_VirtualTreeOptions_PersonObjects</source><translation>Persons as:</translation></message>
    <message><source>_VirtualTreeOptions_PersonObjects_Cards</source><translation>Cards</translation></message>
    <message><source>_VirtualTreeOptions_PersonObjects_Cubes</source><translation>Cubes</translation></message>
    <message><source>_VirtualTreeOptions_PersonObjects_Pillars</source><translation>Pillars</translation></message>
    <message><source>_VirtualTreeOptions_PersonColors</source><translation>Person colours:</translation></message>
    <message><source>_VirtualTreeOptions_Colors_Neutral</source><translation>One colour</translation></message>
    <message><source>_VirtualTreeOptions_Colors_Generation</source><translation>By generation</translation></message>
    <message><source>_VirtualTreeOptions_Colors_Lineage</source><translation>By lineage</translation></message>
    <message><source>_VirtualTreeOptions_Colors_GenderPale</source><translation>By gender (pale)</translation></message>
    <message><source>_VirtualTreeOptions_Colors_Gender</source><translation>By gender</translation></message>
    <message><source>_VirtualTreeOptions_EnlargeBookmarkedPersons</source><translation>Enlarge bookmarked persons</translation></message>
    <message><source>_VirtualTreeOptions_ShowDeadPersonsDarker</source><translation>Show the dead darker</translation></message>
    <message><source>_VirtualTreeOptions_ViewPersonPictures</source><translation>Show pictures of persons</translation></message>
    <message><source>_VirtualTreeOptions_FamilyObjects</source><translation>Families as:</translation></message>
    <message><source>_VirtualTreeOptions_FamilyObjects_None</source><translation>Hidden</translation></message>
    <message><source>_VirtualTreeOptions_FamilyObjects_Small</source><translation>Small joints</translation></message>
    <message><source>_VirtualTreeOptions_FamilyObjects_Large</source><translation>Large joints</translation></message>
    <message><source>_VirtualTreeOptions_FamilyColors</source><translation>Family colours:</translation></message>
    <message><source>_VirtualTreeOptions_Colors_Gold</source><translation>Gold</translation></message>
    <message><source>_VirtualTreeOptions_EnlargeBookmarkedFamilies</source><translation>Enlarge bookmarked families</translation></message>
    <message><source>_VirtualTreeOptions_ConnectionColors</source><translation>Line colours:</translation></message>
    <message><source>_VirtualTreeOptions_Colors_White</source><translation>White</translation></message>
    <message><source>_VirtualTreeOptions_Colors_Grey</source><translation>Grey</translation></message>
    <message><source>_VirtualTreeOptions_Colors_ChildGeneration</source><translation>By generation</translation></message>
    <message><source>_VirtualTreeOptions_Colors_PersonGender</source><translation>By gender</translation></message>
    <message><source>_VirtualTreeOptions_ConnectionThickness</source><translation>Line thickness:</translation></message>
    <message><source>_VirtualTreeOptions_Thin</source><translation>Thin</translation></message>
    <message><source>_VirtualTreeOptions_Medium</source><translation>Medium</translation></message>
    <message><source>_VirtualTreeOptions_Thick</source><translation>Thick</translation></message>
    <message><source>_VirtualTreeOptions_Lighting</source><translation>Lighting:</translation></message>
    <message><source>_VirtualTreeOptions_Lighting_None</source><translation>None</translation></message>
    <message><source>_VirtualTreeOptions_Lighting_One</source><translation>One light</translation></message>
    <message><source>_VirtualTreeOptions_Lighting_Two</source><translation>Two lights</translation></message>
    <message><source>_VirtualTreeOptions_Background</source><translation>Background:</translation></message>
    <message><source>_VirtualTreeOptions_Background_Black</source><translation>Black</translation></message>
    <message><source>_VirtualTreeOptions_Background_White</source><translation>White</translation></message>
    <message><source>_VirtualTreeOptions_Background_Midnight</source><translation>Midnight blue</translation></message>
    <message><source>_VirtualTreeOptions_Background_Grey</source><translation>Grey</translation></message>
</context>
</TS>
