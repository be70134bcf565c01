<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditFamilySheetPane</name>
    <message>
        <source>_EditFamilySheetPane_ChildsBorderBarView_ChildRelation</source>
        <translation>Relation to the Parents</translation>
    </message>
    <message>
        <source>_SelectPresetEvents</source>
        <translation>Every family shows a row for these events, ready to be filled in:</translation>
    </message>
</context>
</TS>
