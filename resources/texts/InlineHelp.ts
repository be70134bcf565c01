<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>InlineHelp</name>
    <message>
        <source>_FamilySearchShowRecordsSheet_HelpString</source>
        <translation>Records of FamilySearch that may concern this person. Choose a record to see its page; set whether it concerns the person, keep it as a local source, or attach it as a source on FamilySearch in your browser. A record picture opens in a sheet of its own, where you keep it with the person's sources.</translation>
    </message>
    <message>
        <source>_FamilySearchPersonCompareViewSheet_HelpString</source>
        <translation>The local person is on the left, the FamilySearch person on the right. The buttons below open what FamilySearch keeps of the person; Other Person… compares another linked person.</translation>
    </message>
    <message>
        <source>_FamilySearchActionReasonSheet_HelpString</source>
        <translation>FamilySearch keeps a reason with every change so that other contributors understand it. The list shows the earlier changes of the same information.</translation>
    </message>
</context>
</TS>
