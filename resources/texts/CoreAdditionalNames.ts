<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreAdditionalNames</name>
    <message>
        <source>_AdditionalName_Type_MaidenName</source>
        <translation>Maiden Name</translation>
    </message>
    <message>
        <source>_AdditionalName_Type_ArtistsName</source>
        <translation>Artist's Name</translation>
    </message>
    <message>
        <source>_AdditionalName_Type_Other</source>
        <translation>Other Name</translation>
    </message>
    <message>
        <source>_AdditionalName_Type_MarriedName</source>
        <translation>Married Name</translation>
    </message>
    <message>
        <source>_AdditionalName_Type_DoubleBarrelledName</source>
        <translation>Double-Barrelled Name</translation>
    </message>
    <message>
        <source>_AdditionalName_Type_FamilyName</source>
        <translation>Family Name</translation>
    </message>
    <message>
        <source>_AdditionalName_Type_NameVariation</source>
        <translation>Name Variation</translation>
    </message>
    <message>
        <source>_AdditionalName_Type_Nickname</source>
        <translation>Nickname</translation>
    </message>
    <message>
        <source>_AdditionalName_Type_AdoptiveName</source>
        <translation>Adoptive Name</translation>
    </message>
    <message>
        <source>_AdditionalName_Type_FormalName</source>
        <translation>Formal Name</translation>
    </message>
    <message>
        <source>_AdditionalName_Type_ReligiousName</source>
        <translation>Religious Name</translation>
    </message>
</context>
</TS>
