<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>LargeSectionedMultiColumnBaseListWidget</name>
    <message>
        <source>_LargeSectionedMultiColumnBaseListWidget_AddButton</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>_LargeSectionedMultiColumnBaseListWidget_OptionsButton</source>
        <translation>Columns and Sections</translation>
    </message>
    <message>
        <source>_LargeSectionedMultiColumnBaseListWidget_UseSections</source>
        <translation>Show Sections</translation>
    </message>
    <message>
        <source>_LargeSectionedMultiColumnBaseListWidget_ShowColumns</source>
        <translation>Show Columns</translation>
    </message>
</context>
</TS>
