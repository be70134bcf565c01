<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ScanPictureSheet</name>
    <message>
        <source>_ScanPictureSheet_Title</source>
        <translation>Scan a Picture</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_Flatbed</source>
        <translation>Flatbed</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_PositiveTransparency</source>
        <translation>Positive Transparency</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_NegativTransparency</source>
        <translation>Negative Transparency</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_DocumentFeeder</source>
        <translation>Document Feeder</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_NoScannerFoundMenuItem</source>
        <translation>No Scanner Found</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_ScannedPictureTitle</source>
        <translation>Scanned Picture</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_ScannerLabel</source>
        <translation>Scanner:</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_FunctionalUnitLabel</source>
        <translation>Scan from:</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_ResolutionLabel</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_ScanButton</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_ScannerErrorTitle</source>
        <translation>The scanner reported a problem.</translation>
    </message>
    <message>
        <source>_ScanPictureSheet_NoTemporaryFile</source>
        <translation>There is no private folder for the scanned picture. Check that the cache folder belongs to you and can be written to.</translation>
    </message>
</context>
</TS>
