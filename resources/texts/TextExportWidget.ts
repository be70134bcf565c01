<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>TextExportWidget</name>
    <message>
        <source>_TextExportWidget_ExportButton</source>
        <translation>Save as Text…</translation>
    </message>
    <message>
        <source>_TextExportWidget_SavePanelTitle</source>
        <translation>Save Text</translation>
    </message>
    <message>
        <source>_TextExportWidget_TextFilesFilter</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>_TextExportWidget_SaveFailedTitle</source>
        <translation>Text Not Saved</translation>
    </message>
    <message>
        <source>_TextExportWidget_SaveFailedMessage</source>
        <translation>The text could not be saved as “%@”.</translation>
    </message>
    <message>
        <source>_TextExportWidget_NoFileName</source>
        <translation>No file name was given.</translation>
    </message>
    <message>
        <source>_TextExportWidget_CannotWrite</source>
        <translation>The file cannot be written: %@</translation>
    </message>
</context>
</TS>
