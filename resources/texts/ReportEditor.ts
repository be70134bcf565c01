<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ReportEditor</name>
    <message>
        <source>_ReportEditor_TextEditor_Title</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_ReportEditor_ImageEditor_Title</source>
        <translation>Picture title</translation>
    </message>
    <message>
        <source>_ReportEditor_SectionEditor_Title</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>_ReportEditor_CellEditor_Title</source>
        <translation>Table cell</translation>
    </message>
    <message>
        <source>_ReportEditor_TextColorButton</source>
        <translation>Colour…</translation>
    </message>
    <message>
        <source>_ReportEditor_TextFontButton</source>
        <translation>Font…</translation>
    </message>
    <message>
        <source>_ReportEditor_ImageWidth</source>
        <translation>Width (pt):</translation>
    </message>
    <message>
        <source>_ReportEditor_ImageHeight</source>
        <translation>Height (pt):</translation>
    </message>
    <message>
        <source>_ReportEditor_DeleteImage</source>
        <translation>Delete Picture</translation>
    </message>
    <message>
        <source>_ReportEditor_DeleteSection</source>
        <translation>Delete Section</translation>
    </message>
    <message>
        <source>_ReportEditor_DeleteRow</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>_ReportEditor_BackgroundColor</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>_ReportEditor_BorderColor</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>_ReportEditor_BorderWidth</source>
        <translation>Width (pt)</translation>
    </message>
    <message>
        <source>_ReportEditor_TopBorder</source>
        <translation>Top:</translation>
    </message>
    <message>
        <source>_ReportEditor_BottomBorder</source>
        <translation>Bottom:</translation>
    </message>
    <message>
        <source>_ReportEditor_LeftBorder</source>
        <translation>Left:</translation>
    </message>
    <message>
        <source>_ReportEditor_RightBorder</source>
        <translation>Right:</translation>
    </message>
</context>
</TS>
