<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreLDSEvents</name>
    <message>
        <source>_LDSStatus_NONE</source>
        <translation>No Status</translation>
    </message>
    <message>
        <source>_LDSStatus_BIC</source>
        <translation>Born in the Covenant</translation>
    </message>
    <message>
        <source>_LDSStatus_CANCELED</source>
        <translation>Sealing Cancelled</translation>
    </message>
    <message>
        <source>_LDSStatus_CHILD</source>
        <translation>Died as a Child</translation>
    </message>
    <message>
        <source>_LDSStatus_COMPLETED</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>_LDSStatus_DNS</source>
        <translation>Do Not Seal</translation>
    </message>
    <message>
        <source>_LDSStatus_DNS/CAN</source>
        <translation>Do Not Seal, Cancelled</translation>
    </message>
    <message>
        <source>_LDSStatus_EXCLUDED</source>
        <translation>Excluded</translation>
    </message>
    <message>
        <source>_LDSStatus_INFANT</source>
        <translation>Died as an Infant</translation>
    </message>
    <message>
        <source>_LDSStatus_PRE-1970</source>
        <translation>Completed before 1970</translation>
    </message>
    <message>
        <source>_LDSStatus_STILLBORN</source>
        <translation>Stillborn</translation>
    </message>
    <message>
        <source>_LDSStatus_SUBMITTED</source>
        <translation>Submitted</translation>
    </message>
    <message>
        <source>_LDSStatus_UNCLEARED</source>
        <translation>Uncleared</translation>
    </message>
</context>
</TS>
