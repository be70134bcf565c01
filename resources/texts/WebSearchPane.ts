<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>WebSearchPane</name>
    <message>
        <source>_WebSearchPane_SearchParametersName</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebViewName</source>
        <translation>Web Page</translation>
    </message>
    <message>
        <source>_WebSearchPane_SearchEngineLabel</source>
        <translation>Search on:</translation>
    </message>
    <message>
        <source>_WebSearchPane_FirstNameLabel</source>
        <translation>First Name:</translation>
    </message>
    <message>
        <source>_WebSearchPane_MiddleNameLabel</source>
        <translation>Middle Name:</translation>
    </message>
    <message>
        <source>_WebSearchPane_LastNameLabel</source>
        <translation>Last Name:</translation>
    </message>
    <message>
        <source>_WebSearchPane_BirthDateLabel</source>
        <translation>Birth Date:</translation>
    </message>
    <message>
        <source>_WebSearchPane_BirthPlaceLabel</source>
        <translation>Birth Place:</translation>
    </message>
    <message>
        <source>_WebSearchPane_DeathDateLabel</source>
        <translation>Death Date:</translation>
    </message>
    <message>
        <source>_WebSearchPane_DeathPlaceLabel</source>
        <translation>Death Place:</translation>
    </message>
    <message>
        <source>_WebSearchPane_SearchButton</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebViewMissing</source>
        <translation>The web page cannot be shown: the program's web part is missing.</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebView_URLTextFieldPlaceholder</source>
        <translation>Web address</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebView_SetAsFirstName</source>
        <translation>Set as First Name</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebView_SetAsMiddleName</source>
        <translation>Set as Middle Name</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebView_SetAsLastName</source>
        <translation>Set as Last Name</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebView_SetAsBirthDate</source>
        <translation>Set as Birth Date</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebView_SetAsDeathDate</source>
        <translation>Set as Death Date</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebView_SetAsBirthPlace</source>
        <translation>Set as Birth Place</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebView_SetAsDeathPlace</source>
        <translation>Set as Death Place</translation>
    </message>
    <message>
        <source>_WebSearchPane_WebView_AddAsNote</source>
        <translation>Add as Note</translation>
    </message>
    <message>
        <source>_WebBrowserWidget_OpenInBrowser</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>_WikiAPIInterface_LocalizationIdentifier</source>
        <translation>en</translation>
    </message>
</context>
</TS>
