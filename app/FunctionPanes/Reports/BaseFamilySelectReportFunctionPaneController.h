#pragma once

#include "app/FunctionPanes/Reports/BaseSubjectSelectReportFunctionPaneController.h"

class Family;

// The base of the reports of one family: the report beside the list of all families. The family
// chosen is kept under "familyObject"; Handoff carries its "familyID".
class BaseFamilySelectReportFunctionPaneController : public BaseSubjectSelectReportFunctionPaneController
{
    Q_OBJECT
public:
    explicit BaseFamilySelectReportFunctionPaneController(const FunctionPaneDescription &description);
    ~BaseFamilySelectReportFunctionPaneController() override;

    static const ListSubjectSelection::Kind &subjectKind();
    static Family *familyOfDescription(const FunctionPaneDescription &description);
    // The row's title, and the description's family's name after a blank when it has one.
    static QString displayNameOfRowWithDescription(
        const ReportPaneRow *row, const FunctionPaneDescription &description);
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);

    SectionedListSubViewController *sectionedFamilyListSubViewController() const
    {
        return sectionedListSubViewController();
    }
    Family *selectedFamily() const;
    void setSelectedFamily(Family *family);
    Family *lastFamilyUsedForRebuild() const;

    // The base's configuration, then the chosen family (none before the list has chosen).
    BaseReportGenerator *configuredReportGenerator() override;
};
