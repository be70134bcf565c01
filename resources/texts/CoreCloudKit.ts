<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreCloudKit</name>
    <message>
        <source>_CloudKit_NotAvailableOnThisSystem</source>
        <translation>Synchronising family trees through the cloud is not available on this system.</translation>
    </message>
</context>
</TS>
