#include "TestSupport.h"

#include "ApplicationTestDoubles.h"

#include "Application/ApplicationBundle.h"
#include "Application/ApplicationUserDefaultsKeys.h"

#include "Model/Coordinate.h"
#include "Model/Event.h"
#include "Model/Family.h"
#include "Model/Note.h"
#include "Model/Place.h"
#include "Model/Source.h"
#include "Model/SourceRelation.h"
#include "Packages/DatabasesManager.h"
#include "Packages/DatabasesManagerDatabaseInfo.h"

#include <QDir>

namespace {
UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString sampleTreePath()
{
    return DatabasesManager::sharedDatabasesManager()->localDatabasesURL()
        + QStringLiteral("/Sample Tree.kwvpkg");
}

int generationsAbove(const Person *person)
{
    int deepest = 0;
    for (const Person *parent : person->allParents())
        deepest = std::max(deepest, generationsAbove(parent));
    return deepest + 1;
}
} // namespace

class TestSampleTree : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        removeAllSettings();
        ApplicationBundle::resetResourceSearchPaths();
        QDir(DatabasesManager::sharedDatabasesManager()->localDatabasesURL()).removeRecursively();
    }

    void theSampleTreeIsARealFamily()
    {
        ControllerFixture fixture;
        fixture.controller->copySampleTreeIfNecessary();
        QVERIFY(QFileInfo(sampleTreePath()).isDir());
        // The copy is the user's: it can be changed.
        QVERIFY(QFileInfo(sampleTreePath() + QStringLiteral("/Database.sqlite")).permissions()
            & QFileDevice::WriteOwner);

        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(sampleTreePath());
        QString error;
        QVERIFY2(package->open(&error), qPrintable(error));
        QVERIFY(!package->isInReadOnlyMode());
        ManagedObjectContext *context = package->managedObjectContext();
        QVERIFY(context->personCountInContext() >= 10);
        QVERIFY(context->familyCountInContext() >= 3);
        Person *start = context->startPerson();
        QVERIFY(start);
        QVERIFY(generationsAbove(start) >= 4);
        for (Person *person : context->allPersonsInContext()) {
            QVERIFY2(!person->birthDate().isEmpty(), qPrintable(person->fullName()));
            QVERIFY(person->birthDateAsDate().isValid());
        }
        const auto places = context->objectsOfEntityAs<Place>(QStringLiteral("Place"));
        QVERIFY(places.size() >= 3);
        for (const Place *place : places) {
            QVERIFY(place->coordinate());
            QVERIFY(place->coordinate()->latitude() != 0.0 || place->coordinate()->longitude() != 0.0);
            QVERIFY(!place->events().isEmpty());
        }
        int citations = 0;
        for (const Source *source : context->objectsOfEntityAs<Source>(QStringLiteral("Source")))
            citations = std::max(citations, int(source->sourceRelations().size()));
        QVERIFY(citations >= 2);
        QVERIFY(context->countForEntity(QStringLiteral("Note")) >= 1);
        QVERIFY(!start->familiesWithPersonAsChild().isEmpty());
        QVERIFY(!start->familiesWithPersonAsChild().first()->marriageDate().isEmpty());
        CoreDataPackageController::removePackageController(package);

        // The package counts its records like any saved database.
        const auto *info =
            DatabasesManager::sharedDatabasesManager()->databaseInfoForDatabaseURL(sampleTreePath());
        QVERIFY(info);
        QVERIFY(info->personCount() >= 10);
    }

    void theSampleTreeIsCopiedOnce()
    {
        ControllerFixture fixture;
        fixture.controller->copySampleTreeIfNecessary();
        QVERIFY(defaults()->boolForKey(QLatin1String(SampleTreeHasBeenCopiedKey)));
        QVERIFY(QDir(sampleTreePath()).removeRecursively());
        fixture.controller->copySampleTreeIfNecessary();
        QVERIFY(!QFileInfo::exists(sampleTreePath()));
    }

    void aMissingResourceLeavesTheFlagUnset()
    {
        QTemporaryDir empty;
        ApplicationBundle::setResourceSearchPaths({empty.path()});
        ControllerFixture fixture;
        fixture.controller->copySampleTreeIfNecessary();
        QVERIFY(!defaults()->hasKey(QLatin1String(SampleTreeHasBeenCopiedKey)));
        QVERIFY(!QFileInfo::exists(sampleTreePath()));

        // Once the program has it, the next launch copies it.
        ApplicationBundle::resetResourceSearchPaths();
        fixture.controller->copySampleTreeIfNecessary();
        QVERIFY(QFileInfo(sampleTreePath()).isDir());
    }

    void aDatabaseOfTheUserWithThatNameStays()
    {
        makePackage(sampleTreePath(), 1);
        ControllerFixture fixture;
        fixture.controller->copySampleTreeIfNecessary();
        QVERIFY(defaults()->boolForKey(QLatin1String(SampleTreeHasBeenCopiedKey)));
        const QVariantMap metadata = CoreDataPackageController::metadataForPackageAtURL(sampleTreePath());
        QCOMPARE(metadata.value(QLatin1String(coreDataPackageController_MetadataPersonCount)).toInt(), 1);
        // No half-made copy is left behind either.
        const QStringList entries = QDir(DatabasesManager::sharedDatabasesManager()->localDatabasesURL())
                                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(entries, QStringList({QStringLiteral("Sample Tree.kwvpkg")}));
    }
};

KW_TEST_MAIN(TestSampleTree)
#include "tst_sampletree.moc"
