<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>DiagramEditor</name>
    <message>
        <source>_DiagramEditViewInspector_MixedSelection</source>
        <translation>The selected objects are of different kinds.</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_ImageUnreadable</source>
        <translation>The picture cannot be read.</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_ImageUnreadableInformative</source>
        <translation>“%1” is not a picture in a format the program can read (JPEG, PNG or TIFF), or it is damaged.</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_AlignCenter</source>
        <translation>Centred</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_AlignLeft</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_AlignRight</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_Alignment</source>
        <translation>Alignment:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_BackdropTitle</source>
        <translation>Backdrop</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_Background</source>
        <translation>Fill:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_BackgroundMode</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_BarChart</source>
        <translation>Bars</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_BarColor</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_Border</source>
        <translation>Border:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_BorderDoubleLine</source>
        <translation>Double line</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_BorderLine</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_BorderMode</source>
        <translation>Border:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_BorderNone</source>
        <translation>None</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_BorderWidth</source>
        <translation>Border width:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_BoxTitle</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_ChartHeight</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_ChartStyle</source>
        <translation>Shown as:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_ChartTitle</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_ChartTitleHeading</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_ChartWidth</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_ChooseFont</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_Coloring</source>
        <translation>Colouring:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_CornerRadius</source>
        <translation>Corner radius:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_EnabledColumn</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_EventsSection</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_FactsSection</source>
        <translation>Facts</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_FanPersonTitle</source>
        <translation>Fan Segment</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_Font</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_GridTitle</source>
        <translation>Time Grid</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_LineColor</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_LineStyle</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_LineTitle</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_LineWidth</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_NameFlowTitle</source>
        <translation>Name Chart</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_NoImage</source>
        <translation>No image</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_NoSelectionHint</source>
        <translation>Select objects in the chart to change how they look.</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_NotesSection</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_ObjectsCount</source>
        <translation>Objects:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_Opacity</source>
        <translation>Opacity:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_PagesAcross</source>
        <translation>Pages across:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_PagesDown</source>
        <translation>Pages down:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_PersonBoxTitle</source>
        <translation>Person Box</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_PieChart</source>
        <translation>Pie</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_SelectImage</source>
        <translation>Choose Image…</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_Shadow</source>
        <translation>Shadow:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_ShowsLabels</source>
        <translation>Show the decades</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_Style</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_TextColor</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_TextColumn</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_TextTitle</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_TimelinePersonTitle</source>
        <translation>Life Bar</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_Tint</source>
        <translation>Tint:</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_Title</source>
        <translation>Inspector</translation>
    </message>
    <message>
        <source>_DiagramEditViewInspector_TypeColumn</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>_DiagramEditorWindowTitle</source>
        <translation>Chart Editor – %1</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_AddText</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_AddLine</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_AddArrowLine</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_AddBox</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_DeleteObjects</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_BringToFront</source>
        <translation>To Front</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_SendToBack</source>
        <translation>To Back</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_SizeToFit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_SaveAsPNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_SaveAsPDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>_DiagramEditorToolbar_NewTextObjectText</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_DiagramEditor_SaveMessageText</source>
        <translation>Do you want to keep this chart as a saved chart?</translation>
    </message>
    <message>
        <source>_DiagramEditor_SaveInformativeText</source>
        <translation>A saved chart stays in the database with your changes. You find it under Charts, Saved Charts.</translation>
    </message>
    <message>
        <source>_DiagramEditor_ReadOnlyMessageText</source>
        <translation>Your changes to this chart cannot be kept.</translation>
    </message>
    <message>
        <source>_DiagramEditor_ReadOnlyInformativeText</source>
        <translation>The database is open read-only, so the saved chart cannot be changed. Discard the changes, or cancel to keep editing.</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_Title</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_PagesAcross</source>
        <translation>Pages across:</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_PagesDown</source>
        <translation>Pages down:</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_SizeToFitAndCenterOnPages</source>
        <translation>Size to Fit on Pages</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_PageSetup</source>
        <translation>Page Setup…</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_OmitEmptyPages</source>
        <translation>Leave out empty pages</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_PrintPageNumbers</source>
        <translation>Print page numbers</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_PrintCutMarks</source>
        <translation>Print cut marks</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_PageOverlap</source>
        <translation>Overlap of neighbouring pages:</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_PageOverlapPoints</source>
        <translation>%1 pt</translation>
    </message>
    <message>
        <source>_DiagramEditViewPageConfiguration_MorePagesRequiredClickOnSizeToFitWarning</source>
        <translation>You asked for %1 × %2 pages, but the chart needs %3 × %4. Click “Size to Fit on Pages” to fit it onto the pages you asked for.</translation>
    </message>
</context>
</TS>
