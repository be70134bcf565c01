#pragma once

#include <QString>

class ConflictResolutionControllerConflict;
class CoreDataPackageController;
class MergeController;
class MergeControllerDatabase;
class MergeUserQuery;
class ProgressWindowProtocol;
class Message;

// What the merge controller asks of the wizard that shows it, one step at a time; the wizard answers
// with the controller's delegateDid… calls. A missing answer is the default one (nothing happens).
class MergeControllerDelegateProtocol
{
public:
    virtual ~MergeControllerDelegateProtocol() = default;

    virtual CoreDataPackageController *currentCoreDataPackageController() { return nullptr; }
    virtual void askDelegateForMergeModeForMergeController(MergeController *) { }
    virtual void askDelegateForFileURLForMergeMode(int /*mode*/, MergeController *) { }
    virtual void askDelegateForGedcomMediaFolderURLForMergeController(
        MergeController *, MergeControllerDatabase *)
    {
    }
    // The display the GEDCOM import drives; none imports without one.
    virtual ProgressWindowProtocol *showAndReturnProgressForGedcomImportForMergeController(MergeController *)
    {
        return nullptr;
    }
    virtual void mergeControllerStartedMerging(MergeController *) { }
    virtual void mergeControllerWillCancelMerging(MergeController *) { }
    virtual void mergeControllerCanceledMerging(MergeController *) { }
    virtual void mergeControllerFailedMerging(MergeController *, const Message & /*error*/) { }
    virtual void mergeControllerFinishedMerging(MergeController *) { }
    virtual void mergeControllerDidMerge(MergeController *, int /*merged*/, int /*total*/,
        const QString & /*primaryObjectID*/, const QString & /*secondaryObjectID*/, bool /*wasAdded*/)
    {
    }
    virtual void mergeControllerRequestsClose(MergeController *) { }
    virtual void presentUserQuery(MergeUserQuery *, MergeController *) { }
    virtual void presentConflict(ConflictResolutionControllerConflict *, MergeController *) { }
    virtual void showProgressForMergeController(MergeController *) { }
};
