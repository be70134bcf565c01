<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditFamilyEventSheetPane</name>
    <message>
        <source>_EditFamilyEventSheetPane_EventPropertiesContentView_Title</source>
        <translation>Family Event</translation>
    </message>
    <message>
        <source>_TypeTextField</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>_DateTextField</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_DescriptionTextField</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>_AddressTextField</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>_AgencyTextField</source>
        <translation>Agency</translation>
    </message>
    <message>
        <source>_CauseTextField</source>
        <translation>Cause</translation>
    </message>
    <message>
        <source>_LDSTemplePopUp</source>
        <translation>Temple</translation>
    </message>
    <message>
        <source>_LDSStatusPopUp</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_FurtherActionsButton</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>_DeleteEvent</source>
        <translation>Delete Event</translation>
    </message>
</context>
</TS>
