<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreObjectDescriptions</name>
    <message>
        <source>_ObjectType_Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_ObjectType_Event</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>_ObjectType_PersonEvent</source>
        <translation>Person Event</translation>
    </message>
    <message>
        <source>_ObjectType_FamilyEvent</source>
        <translation>Family Event</translation>
    </message>
    <message>
        <source>_ObjectType_PersonFact</source>
        <translation>Person Fact</translation>
    </message>
    <message>
        <source>_ObjectType_Family</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>_ObjectType_Place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_ObjectType_Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>_ObjectType_Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>_ObjectType_SourceRelation</source>
        <translation>Citation</translation>
    </message>
    <message>
        <source>_ObjectType_ToDo</source>
        <translation>To-do</translation>
    </message>
    <message>
        <source>_ObjectType_AdditionalName</source>
        <translation>Additional Name</translation>
    </message>
    <message>
        <source>_ObjectType_MediaPicture</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>_ObjectType_MediaPDF</source>
        <translation>PDF Document</translation>
    </message>
    <message>
        <source>_ObjectType_MediaURL</source>
        <translation>Web Link</translation>
    </message>
    <message>
        <source>_ObjectType_MediaAudio</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>_ObjectType_MediaVideo</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>_ObjectType_SourceRepository</source>
        <translation>Source Repository</translation>
    </message>
    <message>
        <source>_ObjectType_Label</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>_ObjectProperty_Person_cached_fullName</source>
        <translation>Name (all parts)</translation>
    </message>
    <message>
        <source>_ObjectProperty_Person_firstName</source>
        <translation>First Name</translation>
    </message>
    <message>
        <source>_ObjectProperty_Person_lastName</source>
        <translation>Last Name</translation>
    </message>
    <message>
        <source>_ObjectProperty_Person_nameMiddle</source>
        <translation>Middle Name</translation>
    </message>
    <message>
        <source>_ObjectProperty_Person_namePrefix</source>
        <translation>Name Prefix</translation>
    </message>
    <message>
        <source>_ObjectProperty_Person_nameSuffix</source>
        <translation>Name Suffix</translation>
    </message>
    <message>
        <source>_ObjectProperty_Event_date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_ObjectProperty_Event_description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>_ObjectProperty_Event_agency</source>
        <translation>Agency</translation>
    </message>
    <message>
        <source>_ObjectProperty_Event_address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>_ObjectProperty_Event_cause</source>
        <translation>Cause</translation>
    </message>
    <message>
        <source>_ObjectProperty_Place_place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_ObjectProperty_Place_county</source>
        <translation>County</translation>
    </message>
    <message>
        <source>_ObjectProperty_Place_state</source>
        <translation>State</translation>
    </message>
    <message>
        <source>_ObjectProperty_Place_country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>_ObjectProperty_Note_text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_ObjectProperty_Source_title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_ObjectProperty_Source_abbreviation</source>
        <translation>Abbreviation</translation>
    </message>
    <message>
        <source>_ObjectProperty_Source_agency</source>
        <translation>Agency</translation>
    </message>
    <message>
        <source>_ObjectProperty_Source_author</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>_ObjectProperty_Source_date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_ObjectProperty_Source_place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_ObjectProperty_Source_referenceNumber</source>
        <translation>Reference Number</translation>
    </message>
    <message>
        <source>_ObjectProperty_Source_referenceType</source>
        <translation>Reference Type</translation>
    </message>
    <message>
        <source>_ObjectProperty_Source_publication</source>
        <translation>Publication</translation>
    </message>
    <message>
        <source>_ObjectProperty_Source_text</source>
        <translation>Text</translation>
    </message>
</context>
</TS>
