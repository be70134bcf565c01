<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>SharedEditSheetContentSubViews</name>
    <message>
        <source>_IsPrivateLabel</source>
        <translation>Private</translation>
    </message>
</context>
</TS>
