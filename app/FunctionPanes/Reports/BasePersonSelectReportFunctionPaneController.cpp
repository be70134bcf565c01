/*
 * Ties the generic subject-selecting report base to persons. The constructor hands that base a
 * kind naming the Person entity and its keys, the list's splitter name and two ways to find a
 * person, and the static functions pass the same kind to ListSubjectSelection. Subjects come back
 * as generic managed objects and are narrowed to Person here. When the report is configured, the
 * chosen person reaches the generator in one of two forms, picked by reportSubject().
 */
#include "app/FunctionPanes/Reports/BasePersonSelectReportFunctionPaneController.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"

namespace K = ReportPaneKeys;

const ListSubjectSelection::Kind &BasePersonSelectReportFunctionPaneController::subjectKind()
{
    // Built on the first call and kept for the rest of the program, so the reference handed to the
    // base and to the static functions stays valid.
    static const ListSubjectSelection::Kind kind {QStringLiteral("Person"),
        QString::fromLatin1(K::PersonObjectKey), QString::fromLatin1(K::HandoffPersonIDKey),
        QString::fromLatin1(K::PersonListSubViewControllerName)};
    return kind;
}

BasePersonSelectReportFunctionPaneController::BasePersonSelectReportFunctionPaneController(
    const FunctionPaneDescription &description)
    : BaseSubjectSelectReportFunctionPaneController(description, subjectKind(),
        QString::fromLatin1(K::PersonListSplitter),
        {[](ManagedObjectContext *context) -> ManagedObject * { return context->startPerson(); },
            [](ManagedObjectContext *context) -> ManagedObject * {
                return context->anyPersonInContext();
            }})
{
}

BasePersonSelectReportFunctionPaneController::~BasePersonSelectReportFunctionPaneController() = default;

Person *BasePersonSelectReportFunctionPaneController::personOfDescription(
    const FunctionPaneDescription &description)
{
    // The cast gives null both when the description yields no subject and when the subject is not
    // a Person, so callers have one case to test.
    return dynamic_cast<Person *>(ListSubjectSelection::subjectOfDescription(description, subjectKind()));
}

QString BasePersonSelectReportFunctionPaneController::displayNameOfRowWithDescription(
    const ReportPaneRow *row, const FunctionPaneDescription &description)
{
    Person *person = personOfDescription(description);
    return displayNameOfRow(row, person ? person->fullName() : QString());
}

bool BasePersonSelectReportFunctionPaneController::isPaneValidForFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    return ListSubjectSelection::isPaneValidForFunctionPaneDescription(description, subjectKind());
}

bool BasePersonSelectReportFunctionPaneController::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    return ListSubjectSelection::canUpdateWithHandoffUserInformation(userInfo, inDocument, subjectKind());
}

Person *BasePersonSelectReportFunctionPaneController::selectedPerson() const
{
    return dynamic_cast<Person *>(selectedSubject());
}

void BasePersonSelectReportFunctionPaneController::setSelectedPerson(Person *person)
{
    setSelectedSubject(person);
}

Person *BasePersonSelectReportFunctionPaneController::lastPersonUsedForRebuild() const
{
    return dynamic_cast<Person *>(lastSubjectUsedForRebuild());
}

BaseReportGenerator *BasePersonSelectReportFunctionPaneController::configuredReportGenerator()
{
    BaseReportGenerator *generator =
        BaseSubjectSelectReportFunctionPaneController::configuredReportGenerator();
    // The base returns null when there is no generator; there is then nothing to give the person
    // to.
    if (!generator)
        return nullptr;
    Person *person = selectedPerson();
    // The generator is kept between rebuilds, so the case of no person is set as well and replaces
    // an earlier choice. As base objects, no person becomes an empty list and not a list holding
    // null; the other branch passes the null itself.
    if (reportSubject() == ReportPaneRow::Subject::BaseObjects)
        generator->setBaseObjects(person ? QList<BaseObject *> {person} : QList<BaseObject *>());
    else
        generator->setPerson(person);
    return generator;
}
