<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreContacts</name>
    <message>
        <source>_VCard_Error_CannotOpen</source>
        <translation>The file “%1” could not be opened.</translation>
    </message>
    <message>
        <source>_VCard_Error_NotAContactsFile</source>
        <translation>The file “%1” is not a contacts file (vCard).</translation>
    </message>
    <message>
        <source>_VCard_Error_Damaged</source>
        <translation>The contacts file “%1” is damaged (line %2). No contact was read from it.</translation>
    </message>
    <message>
        <source>_VCard_Error_NoContacts</source>
        <translation>The file “%1” holds no contacts.</translation>
    </message>
</context>
</TS>
