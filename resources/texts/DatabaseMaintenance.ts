<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>DatabaseMaintenance</name>
    <message>
        <source>_DatabaseMaintenancePaneName</source>
        <translation>Database Maintenance</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_SearchAndReplaceTitle</source>
        <translation>Search and Replace</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_SearchAndReplaceDescription</source>
        <translation>Find a text in the names of persons, in events, places, notes or sources, and replace it in the records you choose.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_SearchAndReplaceButton</source>
        <translation>Search and Replace…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_CustomConclusionTypesTitle</source>
        <translation>Event and Fact Types</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_CustomConclusionTypesDescription</source>
        <translation>Add, rename and remove the types of person events, person facts and family events, and give them their GEDCOM tags.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_EditPersonEventTypesButton</source>
        <translation>Person Events…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_EditPersonFactTypesButton</source>
        <translation>Person Facts…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_EditFamilyEventTypesButton</source>
        <translation>Family Events…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_FailedDatesTitle</source>
        <translation>Dates That Cannot Be Read</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_FailedDatesDescription</source>
        <translation>List the dates of events, sources and to-dos that are not dates Kinweave can read, and open the record that holds one to correct it.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_FailedDatesButton</source>
        <translation>Show Dates…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_DateFormatsTitle</source>
        <translation>Date Formats</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_DateFormatsDescription</source>
        <translation>Write every event date of the database in one date format. Dates that the format cannot hold without losing something are left as they are.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_DateFormatsButton</source>
        <translation>Change Date Formats…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_NameFormatsTitle</source>
        <translation>Name Formats</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_NameFormatsDescription</source>
        <translation>Change the capitals of first names, last names, middle names, prefixes and suffixes of every person, for instance from VAN DER BERG to Van Der Berg.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_NameFormatsButton</source>
        <translation>Change Name Formats…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_EmptyEntriesTitle</source>
        <translation>Empty Entries</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_EmptyEntriesDescription</source>
        <translation>Find persons, families, events, places, sources and other records that hold nothing, and remove them.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_EmptyEntriesButton</source>
        <translation>Find Empty Entries…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_FamilyGenderSwitchTitle</source>
        <translation>Partner Roles</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_FamilyGenderSwitchDescription</source>
        <translation>Find families in which a woman stands in the role of the man or a man in the role of the woman, and swap the partners.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_FamilyGenderSwitchButton</source>
        <translation>Check Partner Roles…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_DuplicateSearchTitle</source>
        <translation>Duplicate Persons</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_DuplicateSearchDescription</source>
        <translation>Find persons who may have been entered twice, and merge them.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_DuplicateSearchButton</source>
        <translation>Find Duplicates…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_OptimizeMediaTitle</source>
        <translation>Optimize Media</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_OptimizeMediaDescription</source>
        <translation>Make oversized pictures smaller, so that the database takes less room. The pictures keep their look on screen and in print.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_OptimizeMediaButton</source>
        <translation>Optimize Media…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_RewriteFailed</source>
        <translation>The change was refused, so nothing was changed.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenance_RewriteFailedHeadline</source>
        <translation>The database could not be changed</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceDateFormats_HeaderTitle</source>
        <translation>Date Formats</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceDateFormats_Explanation</source>
        <translation>Every event date that the chosen format can hold is written in it. Dates that would lose a detail, and texts that are not dates, stay as they are.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceDateFormats_NewFormatLabel</source>
        <translation>New date format:</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceDateFormats_AdjustButton</source>
        <translation>Change Dates</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceDateFormats_AskMessage</source>
        <translation>Change the dates of every event?</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceDateFormats_AskInformative</source>
        <translation>Every event date that can be written as %1 without losing anything will be written so. You can undo it with Edit ▸ Undo.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceDateFormats_UndoActionName</source>
        <translation>Change Date Formats</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceDateFormats_AdjustDatesCompletedHeadline</source>
        <translation>The dates have been changed</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceDateFormats_AdjustDatesCompletedInformative</source>
        <translation>%1 dates were written in the new format. %2 dates were left as they are because the format cannot show all they hold, %3 because the format cannot write them at all, and %4 texts are not dates.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_HeaderTitle</source>
        <translation>Name Formats</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_Explanation</source>
        <translation>Choose how each part of the names of every person and every additional name is to be written.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_FirstName</source>
        <translation>First names:</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_LastName</source>
        <translation>Last names:</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_NameMiddle</source>
        <translation>Middle names:</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_NamePrefix</source>
        <translation>Prefixes:</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_NameSuffix</source>
        <translation>Suffixes:</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_Unchanged</source>
        <translation>Leave unchanged</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_Capitalized</source>
        <translation>Capitalized (Van Der Berg)</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_UpperCase</source>
        <translation>Upper case (VAN DER BERG)</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_LowerCase</source>
        <translation>Lower case (van der berg)</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_AdjustButton</source>
        <translation>Change Names</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_AskMessage</source>
        <translation>Change the names of every person?</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_AskInformative</source>
        <translation>The chosen name parts of every person and every additional name will be rewritten. You can undo it with Edit ▸ Undo.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_UndoActionName</source>
        <translation>Change Name Formats</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_AdjustNamesCompletedHeadline</source>
        <translation>The names have been changed</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceNameFormats_AdjustNamesCompletedInformative</source>
        <translation>%1 names were changed, %2 names were already written so.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFamilyGenderSwitch_HeaderTitle</source>
        <translation>Partner Roles</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFamilyGenderSwitch_SwitchButton</source>
        <translation>Swap Partners</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFamilyGenderSwitch_FamiliesFound</source>
        <translation>%1 families have partners in the role of the other gender. Swap Partners puts each partner into the role of their gender.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFamilyGenderSwitch_NoFamiliesFound</source>
        <translation>Every family has its partners in the roles of their genders.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFamilyGenderSwitch_AskMessage</source>
        <translation>Swap the partners of these families?</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFamilyGenderSwitch_AskInformative</source>
        <translation>The partners of %1 families will change their roles. You can undo it with Edit ▸ Undo.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFamilyGenderSwitch_UndoActionName</source>
        <translation>Swap Partners</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFamilyGenderSwitch_SwitchedMessage</source>
        <translation>The partners have been swapped</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFamilyGenderSwitch_SwitchedInformative</source>
        <translation>The partners of %1 families now stand in the roles of their genders.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_HeaderTitle</source>
        <translation>Empty Entries</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_KindColumn</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_DescriptionColumn</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_RemoveSelectedButton</source>
        <translation>Remove Selected</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_ShowButton</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_RemoveAllButton</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_EmptyEntriesFoundInformative</source>
        <translation>%1 entries hold nothing.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_NoEmptyEntriesFoundInformative</source>
        <translation>The database has no empty entries.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_AskMessage</source>
        <translation>Remove every empty entry?</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_AskInformative</source>
        <translation>%1 entries that hold nothing will be removed. You can undo it with Edit ▸ Undo.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_UndoActionName</source>
        <translation>Remove Empty Entries</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_RemovedAllMessage</source>
        <translation>The empty entries have been removed</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceEmptyEntries_RemovedAllInformative</source>
        <translation>%1 empty entries were removed.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFailedDates_HeaderTitle</source>
        <translation>Dates That Cannot Be Read</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFailedDates_KindColumn</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFailedDates_ObjectColumn</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFailedDates_DateColumn</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFailedDates_ShowButton</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceFailedDates_AllDatesInterpretable</source>
        <translation>Every date of the database can be read.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceOptimizeMedia_HeaderTitle</source>
        <translation>Optimize Media</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceOptimizeMedia_WorkingStatusText</source>
        <translation>Looking through the pictures of the database…</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceOptimizeMedia_DoneStatusText</source>
        <translation>%1 pictures were made smaller, %2 pictures were left as they were. Save the database to keep the change.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_HeaderTitle</source>
        <translation>Search and Replace</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_ObjectLabel</source>
        <translation>Search in:</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_SearchLabel</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_ReplaceLabel</source>
        <translation>Replace with:</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_Contains</source>
        <translation>contains</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_BeginsWith</source>
        <translation>begins with</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_EndsWith</source>
        <translation>ends with</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_WholeValue</source>
        <translation>is the whole value</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_IgnoreCase</source>
        <translation>ignoring case</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_MatchCase</source>
        <translation>matching case</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_ObjectColumn</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_ValuesColumn</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_NoMatches</source>
        <translation>No entry matches.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_ReplaceButton</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_AskMessage</source>
        <translation>Replace the text in the checked entries?</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_AskInformative</source>
        <translation>The text will be replaced in %1 entries. You can undo it with Edit ▸ Undo.</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_UndoActionName</source>
        <translation>Search and Replace</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_SuccessHeadline</source>
        <translation>The text has been replaced</translation>
    </message>
    <message>
        <source>_DatabaseMaintenanceSearchAndReplace_SuccessText</source>
        <translation>The text was replaced in %1 entries.</translation>
    </message>
</context>
</TS>
