/*
 * Narrows the general report-beside-a-list controller to families. One shared record of keys and
 * names describes the subject kind, and both the constructor and the static checks pass it on, so
 * they agree on where a family is stored. The remaining methods convert between the general
 * subject and Family, and hand the selected family to the report generator.
 */
#include "app/FunctionPanes/Reports/BaseFamilySelectReportFunctionPaneController.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"

namespace K = ReportPaneKeys;

const ListSubjectSelection::Kind &BaseFamilySelectReportFunctionPaneController::subjectKind()
{
    // Built on the first call and shared from then on, so the returned reference stays valid. The
    // values are positional: swapping two of the strings would still compile but break the
    // lookups.
    static const ListSubjectSelection::Kind kind {QStringLiteral("Family"),
        QString::fromLatin1(K::FamilyObjectKey), QString::fromLatin1(K::HandoffFamilyIDKey),
        QString::fromLatin1(K::FamilyListSubViewControllerName)};
    return kind;
}

BaseFamilySelectReportFunctionPaneController::BaseFamilySelectReportFunctionPaneController(
    const FunctionPaneDescription &description)
    : BaseSubjectSelectReportFunctionPaneController(description, subjectKind(),
        QString::fromLatin1(K::FamilyListSplitter),
        {[](ManagedObjectContext *context) -> ManagedObject * {
             // Gives null when there is no start person or isAlive() is false; the test order
             // keeps a null person from being dereferenced.
             Person *start = context->startPerson();
             return start && start->isAlive() ? start->representativeFamily() : nullptr;
         },
            [](ManagedObjectContext *context) -> ManagedObject * {
                // Does not depend on a start person, so it can still find a family where the first
                // lookup gives null.
                return context->anyFamilyInContext();
            }})
{
}

BaseFamilySelectReportFunctionPaneController::~BaseFamilySelectReportFunctionPaneController() = default;

Family *BaseFamilySelectReportFunctionPaneController::familyOfDescription(
    const FunctionPaneDescription &description)
{
    // The cast gives null for a missing subject and for one that is not a Family, so callers must
    // test the result.
    return dynamic_cast<Family *>(ListSubjectSelection::subjectOfDescription(description, subjectKind()));
}

QString BaseFamilySelectReportFunctionPaneController::displayNameOfRowWithDescription(
    const ReportPaneRow *row, const FunctionPaneDescription &description)
{
    Family *family = familyOfDescription(description);
    // An empty name stands for a description without a family.
    return displayNameOfRow(row, family ? family->familyName() : QString());
}

bool BaseFamilySelectReportFunctionPaneController::isPaneValidForFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    return ListSubjectSelection::isPaneValidForFunctionPaneDescription(description, subjectKind());
}

bool BaseFamilySelectReportFunctionPaneController::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    return ListSubjectSelection::canUpdateWithHandoffUserInformation(userInfo, inDocument, subjectKind());
}

Family *BaseFamilySelectReportFunctionPaneController::selectedFamily() const
{
    return dynamic_cast<Family *>(selectedSubject());
}

void BaseFamilySelectReportFunctionPaneController::setSelectedFamily(Family *family)
{
    setSelectedSubject(family);
}

Family *BaseFamilySelectReportFunctionPaneController::lastFamilyUsedForRebuild() const
{
    return dynamic_cast<Family *>(lastSubjectUsedForRebuild());
}

BaseReportGenerator *BaseFamilySelectReportFunctionPaneController::configuredReportGenerator()
{
    // The qualified call runs the base version; without the qualifier this method would call
    // itself endlessly.
    BaseReportGenerator *generator =
        BaseSubjectSelectReportFunctionPaneController::configuredReportGenerator();
    // The base may return no generator, and that null is passed on to the caller.
    if (generator)
        generator->setFamily(selectedFamily());
    return generator;
}
