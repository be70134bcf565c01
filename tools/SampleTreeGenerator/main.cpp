#include "SampleTree.h"

#include "Model/ConclusionType.h"
#include "Model/ManagedObjectContext.h"
#include "Packages/CoreDataPackageController.h"

#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

// kw_sample_tree_generator <package path>: writes the sample tree there, replacing what was there.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: kw_sample_tree_generator <package path>\n");
        return 2;
    }
    // Building must not touch the settings of whoever builds: the model reads its formats from a
    // fresh, empty set.
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());

    const QString target = QFileInfo(arguments.at(1)).absoluteFilePath();
    QDir(target).removeRecursively();
    QDir().mkpath(QFileInfo(target).absolutePath());

    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(target);
    QString error;
    if (!controller->open(&error)) {
        std::fprintf(stderr, "The sample tree cannot be created: %s\n", qPrintable(error));
        CoreDataPackageController::removePackageController(controller);
        return 1;
    }
    ManagedObjectContext *context = controller->managedObjectContext();
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    context->addStandardLabels();
    SampleTree::fill(context);
    const bool saved = controller->save(&error);
    CoreDataPackageController::removePackageController(controller);
    if (!saved) {
        std::fprintf(stderr, "The sample tree cannot be saved: %s\n", qPrintable(error));
        QDir(target).removeRecursively();
        return 1;
    }
    return 0;
}
