<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>KinshipAnalyserReportPane</name>
    <message>
        <source>_KinshipAnalyzerReportPaneName</source>
        <translation>Kinship Analysis</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_RootPersonIdentifier</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_PartnerIdentifier</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_PartnerEnabledCheckBoxTitle</source>
        <translation>Show partners</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_ParentsIdentifier</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_ParentsEnabledCheckBoxTitle</source>
        <translation>Show parents</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_GrandparentsDepthIdentifier</source>
        <translation>Grandparents</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_ParentsInLawIdentifier</source>
        <translation>Parents-in-law</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_ParentsInLawEnabledCheckBoxTitle</source>
        <translation>Show parents-in-law</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_GrandparentsInLawDepthIdentifier</source>
        <translation>Grandparents-in-law</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_ChildrenIdentifier</source>
        <translation>Children</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_ChildrenEnabledCheckBoxTitle</source>
        <translation>Show children</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_GrandchildrenDepthIdentifier</source>
        <translation>Grandchildren</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_ChildrenInlawIdentifier</source>
        <translation>Children-in-law</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_ChildrenInLawEnabledCheckBoxTitle</source>
        <translation>Show children-in-law</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_GrandchildrenInLawDepthIdentifier</source>
        <translation>Grandchildren-in-law</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_BrothersAndSistersIdentifier</source>
        <translation>Brothers and sisters</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_BrothersAndSistersEnabledCheckBoxTitle</source>
        <translation>Show brothers and sisters</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_BrothersAndSistersInLawIdentifier</source>
        <translation>Siblings-in-law</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_BrothersAndSistersInLawEnabledCheckBoxTitle</source>
        <translation>Show siblings-in-law</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_NephewsAndNeicesInLawDepthIdentifier</source>
        <translation>Nephews &amp; nieces in law</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_NephewsAndNeicesDepthIdentifier</source>
        <translation>Nephews and nieces</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_UnclesAndAuntsDepthIdentifier</source>
        <translation>Uncles and aunts</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_UnclesAndAuntsInLawIdentifier</source>
        <translation>Uncles &amp; aunts in law</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_UnclesAndAuntsInLawEnabledCheckBoxTitle</source>
        <translation>Show their partners</translation>
    </message>
    <message>
        <source>_KinshipAnalyzerReportPanePathOptionsView_SiblingsOfUnclesAndAuntsDepthIdentifier</source>
        <translation>Cousins</translation>
    </message>
</context>
</TS>
