#include "tools/SampleTreeGenerator/SampleTree.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

// kw_sample_tree_generator <package path> [<GEDCOM file>]: imports the sample tree's GEDCOM file (the
// one compiled into the generator unless another is named) into a new package there, replacing what
// was there. Any failure leaves no package and ends with status 1, which fails the build.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::fprintf(stderr, "usage: kw_sample_tree_generator <package path> [<GEDCOM file>]\n");
        return 2;
    }
    // Building must not touch the settings of whoever builds: the model reads its formats from a
    // fresh, empty set.
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());

    const QString target = QFileInfo(arguments.at(1)).absoluteFilePath();
    const QString gedcom =
        arguments.size() == 3 ? arguments.at(2) : QLatin1String(SampleTree::GedcomResourcePath);
    QDir(target).removeRecursively();
    QDir().mkpath(QFileInfo(target).absolutePath());

    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(target);
    Message openError;
    if (!controller->open(&openError)) {
        std::fprintf(stderr, "The sample tree cannot be created: %s\n", qPrintable(openError.logLine()));
        CoreDataPackageController::removePackageController(controller);
        QDir(target).removeRecursively();
        return 1;
    }
    ManagedObjectContext *context = controller->managedObjectContext();
    // What a new database gets before anything is entered.
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    context->addStandardLabels();
    QString error;
    const bool imported = SampleTree::importGedcom(context, gedcom, &error);
    Message saveError;
    const bool saved = imported && controller->save(&saveError);
    if (imported && !saved)
        error = saveError.logLine();
    CoreDataPackageController::removePackageController(controller);
    if (!saved) {
        std::fprintf(
            stderr, "The sample tree cannot be %s: %s\n", imported ? "saved" : "imported", qPrintable(error));
        QDir(target).removeRecursively();
        return 1;
    }
    return 0;
}
