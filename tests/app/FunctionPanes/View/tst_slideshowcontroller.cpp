#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/View/SlideshowController.h"

#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QSignalSpy>

namespace {

// Pictures named "A", "B", … with the dates given (an empty text: no date), in that order.
struct Pictures
{
    explicit Pictures(const QList<std::pair<const char *, const char *>> &namesAndDates)
    {
        for (const auto &[name, date] : namesAndDates) {
            auto *picture = context.insertNew<MediaPicture>(MediaPicture::entityNameOfClass());
            picture->setTitle(QString::fromLatin1(name));
            picture->setCreationDate(QDateTime::fromString(QString::fromLatin1(date), Qt::ISODate));
            objects.append(picture);
        }
    }
    explicit Pictures(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *picture = context.insertNew<MediaPicture>(MediaPicture::entityNameOfClass());
            picture->setTitle(QString(QChar(u'A' + i)));
            objects.append(picture);
        }
    }
    static QString titles(const QList<BaseObject *> &objects)
    {
        QStringList names;
        for (BaseObject *object : objects)
            names.append(static_cast<MediaPicture *>(object)->title());
        return names.join(QLatin1Char(' '));
    }
    ManagedObjectContext context;
    QList<BaseObject *> objects;
};

QString title(BaseObject *object)
{
    return object ? static_cast<MediaPicture *>(object)->title() : QStringLiteral("none");
}

} // namespace

class TestSlideshowController : public QObject
{
    Q_OBJECT

private slots:
    void sortingOrders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");
        // Given as: "b2" 2001, "a10" none, "A1" 1999, "a2" 2001 (the same day as "b2").
        QTest::newRow("by date, undated first, equal dates keep their order") << 0 << "a10 A1 b2 a2";
        QTest::newRow("by description, in the language's order") << 1 << "A1 a10 a2 b2";
        QTest::newRow("any other order keeps the given one") << 7 << "b2 a10 A1 a2";
    }
    void sortingOrders()
    {
        QFETCH(int, order);
        QFETCH(QString, expected);
        Pictures pictures({{"b2", "2001-05-01T10:00:00"}, {"a10", ""}, {"A1", "1999-01-01T00:00:00"},
            {"a2", "2001-05-01T10:00:00"}});
        QCOMPARE(Pictures::titles(SlideshowController::sortedObjects(pictures.objects, order)), expected);
    }

    void theRandomOrderFollowsItsSeed()
    {
        Pictures pictures(12);
        const QList<BaseObject *> first = SlideshowController::sortedObjects(pictures.objects, 2, 7u);
        QCOMPARE(SlideshowController::sortedObjects(pictures.objects, 2, 7u), first);
        QVERIFY(SlideshowController::sortedObjects(pictures.objects, 2, 8u) != first);
        QVERIFY(first != pictures.objects);
        // A shuffle: every picture once.
        QList<BaseObject *> sorted = first;
        std::sort(sorted.begin(), sorted.end());
        QList<BaseObject *> given = pictures.objects;
        std::sort(given.begin(), given.end());
        QCOMPARE(sorted, given);

        // The show takes the seed it is given.
        SlideshowController controller;
        controller.setSortingOrder(2);
        controller.setRandomSeed(7u);
        controller.setObjects(pictures.objects);
        QCOMPARE(controller.objects(), first);
        QCOMPARE(controller.currentObject(), first.first());
    }

    // Each row: the number of pictures, the steps taken ("n" next, "p" previous, "f" first,
    // "t" the advance timer firing, "x" play/pause), then the picture shown, the index, whether
    // each step is possible, whether the show is paused, and how many times a picture was shown.
    void stepping_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("canNext");
        QTest::addColumn<bool>("canPrevious");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("shows");

        QTest::newRow("one picture: it runs at the start, no step possible")
            << 1 << ""
            << "A" << 0 << false << false << false << 1;
        QTest::newRow("one picture: the first advance pauses on it")
            << 1 << "t"
            << "A" << 0 << false << false << true << 1;
        QTest::newRow("one picture: play then starts over from the first")
            << 1 << "tx"
            << "A" << 0 << false << false << false << 2;
        QTest::newRow("one picture: pause and play again") << 1 << "xx"
                                                           << "A" << 0 << false << false << false << 2;
        QTest::newRow("three: the timer moves on") << 3 << "t"
                                                   << "B" << 1 << true << true << false << 2;
        QTest::newRow("three: pausing at the last by itself") << 3 << "ttt"
                                                              << "C" << 2 << false << true << true << 3;
        QTest::newRow("next at the last changes nothing") << 3 << "nnn"
                                                          << "C" << 2 << false << true << true << 3;
        QTest::newRow("previous at the first changes nothing") << 3 << "p"
                                                               << "A" << 0 << true << false << false << 1;
        QTest::newRow("back and forth") << 3 << "nnpp"
                                        << "A" << 0 << true << false << false << 5;
        QTest::newRow("a pause holds while stepping by hand") << 3 << "xn"
                                                              << "B" << 1 << true << true << true << 2;
        QTest::newRow("play at the end starts from the first") << 3 << "tttx"
                                                               << "A" << 0 << true << false << false << 4;
        QTest::newRow("first from the middle") << 3 << "nf"
                                               << "A" << 0 << true << false << false << 3;
    }
    void stepping()
    {
        QFETCH(int, count);
        QFETCH(QString, steps);
        Pictures pictures(count);
        SlideshowController controller;
        controller.setSortingOrder(-1);
        int shows = 0;
        // A quick advance moves on once and then waits again.
        bool quickAdvance = false;
        connect(&controller, &SlideshowController::objectShown, this, [&] {
            ++shows;
            if (quickAdvance) {
                quickAdvance = false;
                controller.setSecondsToNextObject(60);
            }
        });
        controller.setObjects(pictures.objects);
        for (QChar step : steps) {
            switch (step.unicode()) {
            case 'n':
                controller.showNextObject();
                break;
            case 'p':
                controller.showPreviousObject();
                break;
            case 'f':
                controller.showFirstObject();
                break;
            case 'x':
                controller.playPause();
                break;
            case 't': {
                // The advance as the timer makes it, at a short interval.
                QVERIFY(!controller.isPaused());
                const int before = shows;
                const int index = controller.currentObjectIndex();
                quickAdvance = true;
                controller.setSecondsToNextObject(0.01);
                QTRY_VERIFY(shows > before || controller.isPaused());
                quickAdvance = false;
                if (shows == before)
                    QCOMPARE(controller.currentObjectIndex(), index);
                controller.setSecondsToNextObject(60);
                break;
            }
            }
        }
        QTEST(title(controller.currentObject()), "shown");
        QTEST(controller.currentObjectIndex(), "index");
        QTEST(controller.canShowNextObject(), "canNext");
        QTEST(controller.canShowPreviousObject(), "canPrevious");
        QTEST(controller.isPaused(), "paused");
        QTEST(shows, "shows");
    }

    void aStepByHandGivesTheNewPictureAFullInterval()
    {
        Pictures pictures(3);
        SlideshowController controller;
        controller.setSortingOrder(-1);
        controller.setSecondsToNextObject(2);
        controller.setObjects(pictures.objects);
        QTRY_VERIFY(controller.millisecondsToNextObject() < 1500);
        for (auto step : {&SlideshowController::showNextObject, &SlideshowController::showPreviousObject,
                 &SlideshowController::showFirstObject}) {
            (controller.*step)();
            QVERIFY(controller.millisecondsToNextObject() > 1900);
            QTRY_VERIFY(controller.millisecondsToNextObject() < 1900);
        }
        controller.playPause();
        QCOMPARE(controller.millisecondsToNextObject(), -1);
    }

    void picturesDeletedDuringTheShowLeaveIt()
    {
        Pictures pictures(4);
        SlideshowController controller;
        controller.setSortingOrder(-1);
        controller.setObjects(pictures.objects);
        controller.showNextObject();
        controller.showNextObject(); // "C"
        controller.removeObjects({pictures.objects.at(0)});
        QCOMPARE(title(controller.currentObject()), QStringLiteral("C"));
        QCOMPARE(controller.currentObjectIndex(), 1);
        controller.removeObjects({pictures.objects.at(2)});
        QCOMPARE(title(controller.currentObject()), QStringLiteral("D"));
        QCOMPARE(controller.currentObjectIndex(), 1);
        controller.removeObjects({pictures.objects.at(1), pictures.objects.at(3)});
        QCOMPARE(controller.currentObject(), nullptr);
        QVERIFY(controller.isPaused());
        QVERIFY(!controller.canShowNextObject() && !controller.canShowPreviousObject());
    }
};

KW_TEST_MAIN(TestSlideshowController)
#include "tst_slideshowcontroller.moc"
