#pragma once

#include "app/FunctionPanes/Reports/BaseSubjectSelectReportFunctionPaneController.h"

class Person;

// The base of the reports of one person: the report beside the list of all persons. The person
// chosen is kept under "personObject"; Handoff carries its "personID".
class BasePersonSelectReportFunctionPaneController : public BaseSubjectSelectReportFunctionPaneController
{
    Q_OBJECT
public:
    explicit BasePersonSelectReportFunctionPaneController(const FunctionPaneDescription &description);
    ~BasePersonSelectReportFunctionPaneController() override;

    static const ListSubjectSelection::Kind &subjectKind();
    static Person *personOfDescription(const FunctionPaneDescription &description);
    // The row's title, and the description's person's full name after a blank when it has one.
    static QString displayNameOfRowWithDescription(
        const ReportPaneRow *row, const FunctionPaneDescription &description);
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);

    SectionedListSubViewController *sectionedPersonListSubViewController() const
    {
        return sectionedListSubViewController();
    }
    Person *selectedPerson() const;
    void setSelectedPerson(Person *person);
    Person *lastPersonUsedForRebuild() const;

    // How the generator gets the person: as its person, or as its one base object.
    virtual ReportPaneRow::Subject reportSubject() const { return ReportPaneRow::Subject::Person; }
    // The base's configuration, then the chosen person (none before the list has chosen).
    BaseReportGenerator *configuredReportGenerator() override;
};
