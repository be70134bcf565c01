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
    <message>
        <source>_FractalAncestorDiagram_AlignMode_Tree</source>
        <translation>Tree</translation>
    </message>
    <message>
        <source>_FractalAncestorDiagram_AlignMode_Circular</source>
        <translation>Circular</translation>
    </message>
    <message>
        <source>_FractalAncestorDiagram_AlignMode_Symmetrical</source>
        <translation>Symmetrical</translation>
    </message>
    <message>
        <source>_FractalAncestorDiagram_AlignMode_HorizontalHVTree</source>
        <translation>H-V Tree, Across First</translation>
    </message>
    <message>
        <source>_FractalAncestorDiagram_AlignMode_VerticalHVTree</source>
        <translation>H-V Tree, Upright First</translation>
    </message>
    <message>
        <source>_FractalAncestorDiagram_AlignMode_HorizontalHTree</source>
        <translation>H-Tree, Across First</translation>
    </message>
    <message>
        <source>_FractalAncestorDiagram_AlignMode_VerticalHTree</source>
        <translation>H-Tree, Upright First</translation>
    </message>
    <message>
        <source>_TimelineDiagramGenerator_Error_NoDates</source>
        <translation>No person in this scope has a date of birth or death.</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_AgesAtDeath</source>
        <translation>Ages at Death</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_AgesAtDeath_Description</source>
        <translation>How old persons were when they died, in groups of ten years. Only persons with a date of birth and of death are counted.</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_BirthsPerDecade</source>
        <translation>Births per Decade</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_BirthsPerDecade_Description</source>
        <translation>How many persons were born in each decade, by their date of birth.</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_MenAndWomen</source>
        <translation>Men and Women</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_MenAndWomen_Description</source>
        <translation>The share of men, women and persons whose gender is not known.</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_ChildrenPerFamily</source>
        <translation>Children per Family</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_ChildrenPerFamily_Description</source>
        <translation>How many families have no child, one child, two children and so on.</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_AgeAtFirstMarriage</source>
        <translation>Age at First Marriage</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_AgeAtFirstMarriage_Description</source>
        <translation>How old persons were at their first marriage, in groups of five years, from the dates of birth and of marriage.</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_LifeExpectancyPerCentury</source>
        <translation>Life Span per Century</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_LifeExpectancyPerCentury_Description</source>
        <translation>The average age at death of the persons born in each century.</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_BirthMonths</source>
        <translation>Months of Birth</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_BirthMonths_Description</source>
        <translation>In which month of the year persons were born; dates that give a year alone are left out.</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_BirthPlaces</source>
        <translation>Places of Birth</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_BirthPlaces_Description</source>
        <translation>The twenty places where most persons were born.</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_Men</source>
        <translation>Men</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_Women</source>
        <translation>Women</translation>
    </message>
    <message>
        <source>_StatisticsDiagram_UnknownGender</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>_DiagramShapeLineObject_Style_Elbow</source>
        <translation>Right-Angled</translation>
    </message>
    <message>
        <source>_DiagramShapeLineObject_Style_Straight</source>
        <translation>Straight</translation>
    </message>
    <message>
        <source>_DiagramShapeLineObject_Style_Curved</source>
        <translation>Curved</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_PreviewName</source>
        <translation>Jane Doe</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_PreviewRow</source>
        <translation>* 1900</translation>
    </message>
    <message>
        <source>_DiagramPersonBoxObject_Note</source>
        <translation>Note</translation>
    </message>
</context>
</TS>
