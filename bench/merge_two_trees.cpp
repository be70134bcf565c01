// Two generated trees of 10,000 persons (a third of the other one new people) merged, every question answered
// with its best candidate, as a user who accepts each proposal would: the whole merge, from opening the other
// package to the finished step, and the share the matching takes.
#include "BenchSupport.h"
#include "TreeGenerator.h"

#include "KinweaveCore/CloudKit/ConflictResolutionController.h"
#include "KinweaveCore/Merge/MergeController.h"
#include "KinweaveCore/Merge/MergeControllerDelegateProtocol.h"
#include "KinweaveCore/Merge/MergeUserQuery.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// The merge runs through callbacks, and each of these answers at once, by calling back into the
// controller or by settling the query or conflict it was given. Only the finished and the failed
// callback end the event loop in main, which then reads the counters.
class AcceptingDelegate : public MergeControllerDelegateProtocol
{
public:
    QString file;
    // Borrowed from main. Both ending callbacks dereference it unchecked, so it has to be set
    // before beginMerge.
    QEventLoop *loop = nullptr;
    int questions = 0;
    int conflicts = 0;
    // Milliseconds on clock, not a time of day. It stays 0 when merging never starts.
    qint64 startedAt = 0;
    QElapsedTimer clock;

    void askDelegateForMergeModeForMergeController(MergeController *controller) override
    {
        controller->delegateDidSelectMergeMode(MergeController::DatabasePackage);
    }
    void askDelegateForFileURLForMergeMode(int, MergeController *controller) override
    {
        controller->delegateDidSelectFileURL(file);
    }
    void mergeControllerStartedMerging(MergeController *) override { startedAt = clock.elapsed(); }
    void presentUserQuery(MergeUserQuery *query, MergeController *controller) override
    {
        // Counted before the type is known, so a query of neither type below is counted too and
        // finished without a selection.
        ++questions;
        if (auto *matching = dynamic_cast<MergeMatchingObjectUserQuery *>(query)) {
            matching->selectCompareObjectInformationAtIndex(0);
            matching->setResult(MergeMatchingObjectUserQuery::Merge);
        } else if (auto *select = dynamic_cast<MergeSelectCorrectObjectUserQuery *>(query)) {
            select->selectPossibleObjectInformationAtIndex(0);
        }
        controller->delegateDidFinishUserQuery(query, false);
    }
    void presentConflict(ConflictResolutionControllerConflict *conflict, MergeController *) override
    {
        ++conflicts;
        // Each property is resolved before the conflict is marked, because marking it passes
        // control on to the completion block.
        for (const auto &property : conflict->conflictPropertiesToPresent())
            conflict->setResolution(property.key, ConflictResolutionControllerConflict::Property::Left);
        conflict->markAsResolvedAndCallCompletionBlock();
    }
    void mergeControllerFinishedMerging(MergeController *) override { loop->quit(); }
    void mergeControllerFailedMerging(MergeController *, const Message &error) override
    {
        // A failure has to end the loop as well, otherwise main would wait in exec() for good.
        std::fprintf(stderr, "merge failed: %s\n", qPrintable(error.logLine()));
        loop->quit();
    }
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int persons = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Other.kwvpkg"));
    {
        // The merge later reaches this tree through its path alone, so it is saved, closed and its
        // controller removed before the block ends.
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        package->open();
        BenchFamilies::generate(package->managedObjectContext(), persons, persons / 5);
        // A third of the other tree is other people: they and their families come in as new.
        int index = 0;
        for (Person *person : package->managedObjectContext()->allPersonsInContext()) {
            // Indexes 0, 3, 6 and so on get the prefix: 3,334 of 10,000 persons.
            if (index++ % 3 == 0)
                person->setFirstName(QStringLiteral("Other ") + person->firstName());
        }
        package->save();
        package->close();
        CoreDataPackageController::removePackageController(package);
    }
    ManagedObjectContext open;
    BenchFamilies::generate(&open, persons, persons / 5);
    // Work left over from generating is done here, before the clock starts, and does not count as
    // merging time.
    open.processPendingChanges();
    QCoreApplication::processEvents();
    const int before = open.personCountInContext();

    AcceptingDelegate delegate;
    delegate.file = path;
    // The controller points to the delegate and the delegate to this loop. Declared in this order,
    // the controller is destroyed first, while both still exist.
    QEventLoop loop;
    delegate.loop = &loop;
    MergeController controller;
    controller.setPrimaryContext(&open);
    controller.setDelegate(&delegate);
    delegate.clock.start();
    controller.beginMerge();
    loop.exec();
    // Taken straight after the loop ends, so neither printing the figures nor the undo below is
    // part of the total.
    const double seconds = double(delegate.clock.elapsed()) / 1000.0;
    figure("merge_open_other_package", double(delegate.startedAt) / 1000.0, "s");
    figure("merge_questions", delegate.questions, "questions");
    figure("merge_conflicts", delegate.conflicts, "conflicts");
    figure("merge_persons_after", open.personCountInContext(), "persons");
    figure("merge_persons_before", before, "persons");
    figure("merge_families_after", open.familyCountInContext(), "families");
    const bool within = figureWithin("merge_two_trees_total", seconds, 5.0, "s");
    // One undo step is taken back. The person count printed next can be compared with
    // merge_persons_before.
    open.undoManager()->undo();
    open.processPendingChanges();
    figure("merge_persons_after_undo", open.personCountInContext(), "persons");
    return within ? 0 : 1;
}
