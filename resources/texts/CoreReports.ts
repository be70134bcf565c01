<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreReports</name>
    <message>
        <source>_ReportStyle_Light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>_ReportStyle_Classic</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>_ReportStyle_Colorful</source>
        <translation>Colorful</translation>
    </message>
    <message>
        <source>_ReportOrnament_Flourish</source>
        <translation>Flourish</translation>
    </message>
    <message>
        <source>_ReportOrnament_Vine</source>
        <translation>Vine</translation>
    </message>
    <message>
        <source>_ReportOrnament_Diamonds</source>
        <translation>Diamonds</translation>
    </message>
    <message>
        <source>_ReportOrnament_Waves</source>
        <translation>Waves</translation>
    </message>
    <message>
        <source>_ReportOrnament_Laurel</source>
        <translation>Laurel</translation>
    </message>
    <message>
        <source>_ReportPageBorder_None</source>
        <translation>No Border</translation>
    </message>
    <message>
        <source>_ReportPageBorder_ThinLine</source>
        <translation>Thin Line</translation>
    </message>
    <message>
        <source>_ReportPageBorder_DoubleLine</source>
        <translation>Double Line</translation>
    </message>
    <message>
        <source>_ReportPageBorder_ThickAndThin</source>
        <translation>Thick and Thin Line</translation>
    </message>
    <message>
        <source>_ReportPageBorder_Rounded</source>
        <translation>Rounded</translation>
    </message>
    <message>
        <source>_ReportPageBorder_Corners</source>
        <translation>Ornamented Corners</translation>
    </message>
    <message>
        <source>_ReportPageNumber_Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>_ReportPageNumber_Centered</source>
        <translation>Centered</translation>
    </message>
    <message>
        <source>_ReportPageNumber_Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>_ReportPageNumber_Outside</source>
        <translation>Outer Edge</translation>
    </message>
    <message>
        <source>_ReportWatermark_TopLeft</source>
        <translation>Top Left</translation>
    </message>
    <message>
        <source>_ReportWatermark_Top</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>_ReportWatermark_TopRight</source>
        <translation>Top Right</translation>
    </message>
    <message>
        <source>_ReportWatermark_Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>_ReportWatermark_Center</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>_ReportWatermark_Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>_ReportWatermark_BottomLeft</source>
        <translation>Bottom Left</translation>
    </message>
    <message>
        <source>_ReportWatermark_Bottom</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>_ReportWatermark_BottomRight</source>
        <translation>Bottom Right</translation>
    </message>
    <message>
        <source>_Report_Error_NoDatabase</source>
        <translation>The report cannot be made without a database.</translation>
    </message>
    <message>
        <source>_Report_Error_NoPersonSelected</source>
        <translation>Choose a person to make the report about.</translation>
    </message>
    <message>
        <source>_ReportContainer_Error_NoReport</source>
        <translation>The report could not be made.</translation>
    </message>
    <message>
        <source>_ReportPDFWriter_Error_NoPages</source>
        <translation>The PDF file could not be made.</translation>
    </message>
    <message>
        <source>_Report_Error_NoFamilySelected</source>
        <translation>Choose a family to make the report about.</translation>
    </message>
    <message>
        <source>_DiagramReport_Error_NoChart</source>
        <translation>The chart of this section is not available.</translation>
    </message>
    <message>
        <source>_DiagramReport_Error_EmptyChart</source>
        <translation>The chart has nothing to show.</translation>
    </message>
</context>
</TS>
