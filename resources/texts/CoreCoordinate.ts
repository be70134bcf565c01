<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreCoordinate</name>
    <message><source>_Coordinate_North</source><translation>North</translation></message>
    <message><source>_Coordinate_South</source><translation>South</translation></message>
    <message><source>_Coordinate_East</source><translation>East</translation></message>
    <message><source>_Coordinate_West</source><translation>West</translation></message>
</context>
</TS>
