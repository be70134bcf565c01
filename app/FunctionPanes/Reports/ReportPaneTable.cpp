/*
 * Holds one constant row per report pane and answers two lookups over it, by pane class name and
 * by generator class name. Both lookups walk the list from rows() and hand out pointers into it,
 * which stay good because the list is a function-local static that is not changed after it is
 * built. ReportPane keeps such a pointer in a static of its own. A null result means that no row
 * matched, and ReportPane then answers with fallbacks such as the class name or an empty string.
 */
#include "app/FunctionPanes/Reports/ReportPaneTable.h"

namespace {
using B = ReportPaneRow::Base;
using S = ReportPaneRow::Subject;
constexpr char Reports[] = "Reports";
constexpr char ListReports[] = "ListReports";
// Rows whose title lives elsewhere name their own table instead, as EventsReportPane does with
// "CoreEventsReport".
constexpr char MainTable[] = "Localizable";
// Rows with this presenter class still carry an options nib name of their own, so ReportPane asks
// for the same class with a different file for each of them.
constexpr char Plain[] = "OptionsPresenter";
} // namespace

// The list is built on the first call, so it does not depend on the order in which other static
// objects are set up. Values are matched to the fields of ReportPaneRow by position, and two
// swapped strings still compile, so a new row must follow the struct's order exactly. The strings
// cannot be derived from one another: AnniversaryReportPane has the Handoff identifier
// "AnniversaryReportGenerator", and PersonListReportPane saves under "PersonListReportPaneV2". A
// row ending in 800, true, nullptr caps the continuous page at 800, regenerates on scope changes
// and saves under its class name.
const QList<ReportPaneRow> &ReportPaneTable::rows()
{
    // clang-format off
    static const QList<ReportPaneRow> table = {
        {"PersonReportPane", Reports, B::Person, "PersonReportGenerator", S::Person,
            "PersonReportOptionsPresenter", "PersonReportOptionsPresenter",
            "_PersonReportPaneName", MainTable, "PersonReportMaskIcon", "PersonReportPane", 0, false, nullptr},
        {"FamilyGroupReportPane", Reports, B::Family, "FamilyGroupReportGenerator", S::Family,
            "FamilyGroupReportOptionsPresenter", "FamilyGroupReportOptionsPresenter",
            "_FamilyGroupReportPaneName", MainTable, "FamilyGroupReportMaskIcon", "FamilyGroupReportPane", 0,
            false, nullptr},
        {"KinshipAnalyzerReportPane", Reports, B::Person, "KinshipAnalyzerReportGenerator", S::Person,
            "KinshipAnalyzerReportOptionsPresenter", "KinshipAnalyzerReportOptionsPresenter",
            "_KinshipAnalyzerReportPaneName", "KinshipAnalyserReportPane", "KinshipReportMaskIcon",
            "KinshipAnalyzerReportPane", 0, false, nullptr},
        {"NarrativeReportPane", Reports, B::Person, "NarrativeReportGenerator", S::Person, Plain,
            "NarrativeReportOptionsPresenter", "_NarrativeReportPaneName", MainTable, "NarrativeReportMaskIcon",
            "NarrativeReportPane", 0, false, nullptr},
        {"MapReportPane", Reports, B::Person, "MapReportGenerator", S::BaseObjects, Plain,
            "MapReportOptionsPresenter", "_MapReportPaneName", MainTable, "MapReportMaskIcon", "MapReportPane",
            0, false, nullptr},
        {"AhnentafelReportPane", Reports, B::Person, "AhnentafelReportGenerator", S::Person, Plain,
            "AhnentafelReportOptionsPresenter", "_AhnentafelReportGeneratorTitle", "CoreAhnentafelReport",
            "AhnentafelReportMaskIcon", "AhnentafelReportPane", 0, false, nullptr},
        {"DescendancyReportPane", Reports, B::Person, "DescendancyReportGenerator", S::Person, Plain,
            "DescendancyReportOptionsPresenter", "_DescendancyReportPaneName", MainTable,
            "DescendancyReportMaskIcon", "DescendancyReportPane", 0, false, nullptr},

        {"EventsReportPane", ListReports, B::Fullsize, "EventsReportGenerator", S::None,
            "EventsReportOptionsPresenter", "EventsReportOptionsPresenter", "_EventsReportTitle",
            "CoreEventsReport", "EventsReportMaskIcon", "EventsReportPane", 800, true, nullptr},
        {"DistinctivePersonReportPane", ListReports, B::Fullsize, "DistinctivePersonReportGenerator", S::None,
            "DistinctivePersonsReportOptionsPresenter", "DistinctivePersonsReportOptionsPresenter",
            "_DistinctivePersonReportTitle", "CoreDistinctivePersonsReport", "DistinctiveReportMaskIcon",
            "DistinctivePersonReportPane", 800, true, nullptr},
        {"PlausibilityReportPane", ListReports, B::Fullsize, "PlausibilityReportGenerator", S::None,
            "PlausibilityReportOptionsPresenter", "PlausibilityReportOptionsPresenter",
            "_PlausibilityReportPaneName", MainTable, "PlausibilityReportMaskIcon", "PlausibilityReportPane",
            800, false, nullptr},
        {"AnniversaryReportPane", ListReports, B::Fullsize, "AnniversaryReportGenerator", S::None,
            "AnniversaryReportOptionsPresenter", "AnniversaryReportOptionsPresenter",
            "_AnniversaryReportGeneratorTitle", "CoreAnniversaryReport", "AnniversaryReportMaskIcon",
            "AnniversaryReportGenerator", 800, true, nullptr},
        {"PlacesReportPane", ListReports, B::Fullsize, "PlacesReportGenerator", S::None,
            "PlacesReportOptionsPresenter", "PlacesReportOptionsPresenter", "_PlacesReportGeneratorTitle",
            "CorePlacesReport", "PlacesReportMaskIcon", "PlacesReportPane", 0, true, nullptr},
        {"PersonAnalysisReportPane", ListReports, B::Fullsize, "PersonAnalysisReportGenerator", S::None,
            "PersonAnalysisOptionsPresenter", "PersonAnalysisReportOptionsPresenter.nib",
            "_PersonAnalysisReportGeneratorTitle", "CorePersonAnalysisReport", "PersonAnalysisReportMaskIcon",
            "PersonAnalysisReportGenerator", 800, false, nullptr},
        {"PersonListReportPane", ListReports, B::Fullsize, "PersonListReportGenerator", S::None,
            "PersonListReportOptionsPresenter", "PersonListReportOptionsPresenter", "_PersonListReportPaneName",
            MainTable, "PersonListReportMaskIcon", "PersonListReportPane", 0, true, "PersonListReportPaneV2"},
        {"MarriageListReportPane", ListReports, B::Fullsize, "MarriageListReportGenerator", S::None,
            "MarriageListReportOptionsPresenter", "MarriageListReportOptionsPresenter",
            "_MarriageListReportPaneName", MainTable, "MarriageListReportMaskIcon", "MarriageListReportPane", 0,
            true, nullptr},
        {"ToDoReportPane", ListReports, B::Fullsize, "ToDoReportGenerator", S::None,
            "ToDoReportOptionsPresenter", "ToDoReportOptionsPresenter", "_ToDoReportPaneName", MainTable,
            "ToDoReportMaskIcon", "ToDoReportPane", 0, true, nullptr},
        {"SourcesReportPane", ListReports, B::Fullsize, "SourcesReportGenerator", S::None,
            "SourceReportOptionsPresenter", "SourcesReportOptionsPresenter", "_SourcesReportGeneratorTitle",
            "CoreSourcesReport", "SourcesReportMaskIcon", "SourcesReportPane", 0, true, nullptr},
    };
    // clang-format on
    return table;
}

// The comparison is exact and case-sensitive. ReportPane passes the name from the pane's meta
// object, so a pane class without Q_OBJECT would be looked up under its base's name and miss its
// row.
const ReportPaneRow *ReportPaneTable::rowForPane(const QString &paneClassName)
{
    // The row must be taken by reference, since its address is returned; the address of a copy
    // would dangle.
    for (const ReportPaneRow &row : rows())
        if (QLatin1String(row.paneClassName) == paneClassName)
            return &row;
    return nullptr;
}

// Finds the row from the generator's side, for callers that have no pane. "SourcesReportGenerator"
// leads to the presenter "SourceReportOptionsPresenter", a name that could not be formed from the
// generator's. Should two rows ever name the same generator, the earlier one wins.
const ReportPaneRow *ReportPaneTable::rowForGenerator(const QString &generatorClassName)
{
    for (const ReportPaneRow &row : rows())
        if (QLatin1String(row.generatorClassName) == generatorClassName)
            return &row;
    // Callers must expect null for a name that is in no row.
    return nullptr;
}
