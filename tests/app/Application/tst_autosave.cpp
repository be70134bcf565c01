/*
 * Checks when the document controller has an autosave timer, which interval it gets and what one
 * firing does. No test waits for the timer: they read its state or call autoSaveTimerFired
 * themselves. The settings are shared by the whole process, so they are cleared before each test,
 * and the controller is expected to follow a change at once. Recording documents show the order of
 * saving, while the last test lets a real document write its package.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Application/Documents/MyDocument.h"

#include <QTimer>

namespace {
UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// A document that notes when it is asked to save and may close another document (or itself) then.
class RecordingDocument : public MyDocument
{
public:
    // All documents of a test write to the same list, which is how the order between them becomes
    // visible.
    RecordingDocument(const QString &name, QStringList *saves)
        : m_name(name)
        , m_saves(saves)
    {
    }
    bool autosaveDocument(Message *) override
    {
        m_saves->append(m_name);
        // The name is already noted, so a document that closes itself still counts as asked.
        // Nothing of this object is used after the call, as it may be the one that closed.
        if (closeOnSave)
            closeOnSave->close();
        return true;
    }
    MyDocument *closeOnSave = nullptr;

private:
    QString m_name;
    QStringList *m_saves;
};
} // namespace

class TestAutoSave : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and also before each data row.
    void init() { removeAllSettings(); }

    void theTimerFollowsItsSettings()
    {
        ControllerFixture fixture;
        fixture.controller->awakeFromNib();
        QVERIFY(!fixture.controller->autoSaveTimer()); // off as written at first launch

        defaults()->setBoolForKey(true, QLatin1String(ApplicationKeys::AutoSaveActiveKey));
        QTimer *timer = fixture.controller->autoSaveTimer();
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        // The test has set no interval so far, so these 10 minutes are the program's standard.
        QCOMPARE(timer->interval(), 10 * 60 * 1000);

        defaults()->setIntegerForKey(3, QLatin1String(ApplicationKeys::AutoSaveIntervalKey));
        // The timer is asked for again after each change, so the test does not rely on the
        // controller keeping the same object.
        QVERIFY(fixture.controller->autoSaveTimer());
        QCOMPARE(fixture.controller->autoSaveTimer()->interval(), 3 * 60 * 1000);

        defaults()->setBoolForKey(false, QLatin1String(ApplicationKeys::AutoSaveActiveKey));
        QVERIFY(!fixture.controller->autoSaveTimer());

        // Once ended, the timer no longer follows the settings.
        fixture.controller->terminateAutoSave();
        defaults()->setBoolForKey(true, QLatin1String(ApplicationKeys::AutoSaveActiveKey));
        QVERIFY(!fixture.controller->autoSaveTimer());
    }

    // Pairs a stored interval in minutes with the timer's milliseconds. Zero, negative numbers and
    // text without a number become one minute, while digits stored as text count as the number
    // they spell.
    void intervalsThatWouldNeverPauseAreLengthened_data()
    {
        QTest::addColumn<QVariant>("interval");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("zero") << QVariant(0) << 60 * 1000;
        QTest::newRow("negative") << QVariant(-5) << 60 * 1000;
        QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << 60 * 1000;
        QTest::newRow("as text") << QVariant(QStringLiteral("2")) << 2 * 60 * 1000;
        // 2 to the power of 40 minutes do not fit in the timer's int. The limit is rounded down to
        // whole minutes: 2147483647 / 60000 gives 35791, and 35791 * 60000 is 2147460000.
        QTest::newRow("beyond the timer")
            << QVariant(qint64(1) << 40) << (std::numeric_limits<int>::max() / 60000) * 60000;
    }

    void intervalsThatWouldNeverPauseAreLengthened()
    {
        QFETCH(QVariant, interval);
        QFETCH(int, milliseconds);
        // Unlike the test above, this one writes the settings before the controller exists, so it
        // covers the values read at launch and shows that launching does not overwrite them.
        defaults()->setBoolForKey(true, QLatin1String(ApplicationKeys::AutoSaveActiveKey));
        defaults()->setObjectForKey(interval, QLatin1String(ApplicationKeys::AutoSaveIntervalKey));
        ControllerFixture fixture;
        fixture.controller->awakeFromNib();
        QVERIFY(fixture.controller->autoSaveTimer());
        QCOMPARE(fixture.controller->autoSaveTimer()->interval(), milliseconds);
    }

    void everyOpenDocumentIsSavedInOrder()
    {
        ControllerFixture fixture;
        QStringList saves;
        auto *a = new RecordingDocument(QStringLiteral("A"), &saves);
        auto *b = new RecordingDocument(QStringLiteral("B"), &saves);
        auto *c = new RecordingDocument(QStringLiteral("C"), &saves);
        auto *d = new RecordingDocument(QStringLiteral("D"), &saves);
        for (MyDocument *document : {a, b, c, d})
            fixture.controller->addDocument(document);
        fixture.controller->autoSaveTimerFired();
        QCOMPARE(saves,
            QStringList(
                {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));

        // A document that closes while the others save: the closed one is not asked, and none is
        // skipped because the list became shorter.
        saves.clear();
        // A closes itself and B closes C, so C is gone before its turn, and B and D remain.
        // Walking the shrinking list by index would miss B: once A is gone, index 1 holds C.
        a->closeOnSave = a;
        b->closeOnSave = c;
        fixture.controller->autoSaveTimerFired();
        QCOMPARE(saves, QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}));
        QCOMPARE(fixture.controller->documents().size(), 2);
    }

    void changesAreWrittenToTheDatabase()
    {
        QTemporaryDir folder(databasesFolderTemplate());
        const QString path = folder.path() + QStringLiteral("/Saved.kwvpkg");
        // One person is saved here and one is added below, which makes the 2 expected at the end.
        makePackage(path, 1);
        ControllerFixture fixture;
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QCOMPARE(fixture.controller->documents().size(), 1);
        MyDocument *document = fixture.controller->documents().first();
        document->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Added"));
        // Shows that there is something to save; without it the opposite check after the firing
        // would prove nothing.
        QVERIFY(document->managedObjectContext()->hasChanges());

        fixture.controller->autoSaveTimerFired();
        QVERIFY(!document->managedObjectContext()->hasChanges());
        // Read from the package on disk and not from the open document, so the count proves that
        // the save arrived there.
        const QVariantMap metadata = CoreDataPackageController::metadataForPackageAtURL(path);
        QCOMPARE(
            metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataPersonCount)).toInt(),
            2);
    }
};

KW_TEST_MAIN(TestAutoSave)
#include "tst_autosave.moc"
