/*
 * Tells whether an object's database is read-only and puts the Discard or Cancel question for
 * edits that cannot be kept there.
 */
#include "app/MainWindow/EditsInReadOnlyDatabase.h"

#include "app/Controls/ChoiceQuestion.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/Localization.h"

bool EditsInReadOnlyDatabase::objectIsInReadOnlyDatabase(const ManagedObject *object)
{
    // Each missing link, from a null object to a context without a package, ends in false, so such
    // an object counts as not read-only.
    ManagedObjectContext *context = object ? object->managedObjectContext() : nullptr;
    CoreDataPackageController *package = context ? context->coreDataPackageController() : nullptr;
    return package && package->isInReadOnlyMode();
}

QMessageBox *EditsInReadOnlyDatabase::askToDiscard(QWidget *window, const QString &message,
    const QString &informative, std::function<void(bool discard)> answered)
{
    return askChoiceQuestion(window, message, informative,
        {L("CoreCommon", "_Common_DiscardButton"), L("CoreCommon", "_Common_CancelButton")},
        [answered = std::move(answered)](int answer) {
            // The answer is the button's position in the list above: 0 is Discard, while 1
            // (Cancel) and every other value give false.
            if (answered)
                answered(answer == 0);
        });
}
