<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AvailableTreesLayer</name>
    <message>
        <source>_AvailableTreesLayer_CouldNotRenameMessage</source>
        <translation>This name is already in use.</translation>
    </message>
    <message>
        <source>_AvailableTreesLayer_CouldNotRenameInformative</source>
        <translation>Another family tree in your databases folder has this name. Please choose another one.</translation>
    </message>
</context>
</TS>
