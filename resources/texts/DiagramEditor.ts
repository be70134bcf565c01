<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>DiagramEditor</name>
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
