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
    <message>
        <source>_FamilySearchManageSourcesViewSheet_HelpString</source>
        <translation>Your FamilySearch source box keeps sources you can attach to persons. Sort them into collections, add or edit them, copy sources of this database up or copy a FamilySearch source down as a local source.</translation>
    </message>
    <message>
        <source>_FamilySearchAddEditSourceDescriptionSheet_HelpString</source>
        <translation>A source needs a title. The web page, citation and note are optional.</translation>
    </message>
    <message>
        <source>_FamilySearchChooseSourceView_HelpString</source>
        <translation>Choose a source of your source box. Sources the person already cites are not offered.</translation>
    </message>
    <message>
        <source>_FamilySearchManageSourceReferencesViewSheet_HelpString</source>
        <translation>The sources of the person on FamilySearch beside the citations of the person in this database. Every change on FamilySearch asks for a reason.</translation>
    </message>
    <message>
        <source>_FamilySearchChangeHistoryView_HelpString</source>
        <translation>Every change of this person on FamilySearch: who changed what, when and why. Restore undoes a change on FamilySearch where the service allows it; Contributor shows who made it.</translation>
    </message>
    <message>
        <source>_FamilySearchDiscussionsViewSheet_HelpString</source>
        <translation>Discussions of this person on FamilySearch. Choose a discussion to read its comments and answer it; start a new one with New Discussion. You can delete only what you wrote.</translation>
    </message>
</context>
</TS>
