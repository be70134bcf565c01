<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BaseReportAndDiagramPanes</name>
    <message>
        <source>_BaseDiagramFunctionPaneController_StyleButton</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_BackgroundButton</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_EditButton</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SizeToFitButton</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SizeToFitButtonToolTip</source>
        <translation>Show the whole chart</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ZoomSliderToolTip</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ShareButton</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ShareButtonToolTip</source>
        <translation>Print, save or export the chart</translation>
    </message>
    <message>
        <source>_BaseReportFunctionPaneController_LanguageButton</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_PrintMenu</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SaveAsDiagram</source>
        <translation>Save as Chart…</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SaveAsPNG</source>
        <translation>Export as PNG Image…</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_SaveAsPDF</source>
        <translation>Export as PDF…</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ZoomToRootObjectButton</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_ZoomToRootObjectButtonToolTip</source>
        <translation>Show the chart's person at full size</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_LanguageTitle</source>
        <translation>Language of the chart:</translation>
    </message>
    <message>
        <source>_BaseDiagramFunctionPaneController_LanguageReformatDates</source>
        <translation>Write the dates in this language</translation>
    </message>
</context>
</TS>
