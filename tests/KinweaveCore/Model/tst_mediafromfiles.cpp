/*
 * Gives files of several kinds to a person and checks which of them become media, of which entity,
 * and where their bytes end up. fileOfKind() writes a sample to disk and hands back its path,
 * which the tests pass to canCreateNewMediaWithPath() and createNewMediaWithPath(); the two have
 * to agree. One test works in an opened package with a media folder. The other uses a bare
 * context, where the PDF is turned down and the picture's bytes are held by the record.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"

#include <QDir>
#include <QImage>

namespace {
// True only when the file opens and takes all the bytes; a short write gives false. The QFile
// closes, and so flushes, when it goes out of scope.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Files of every kind a user drops, in a folder of their own.
QString fileOfKind(const QString &kind)
{
    const QString folder = TestEnvironment::current()->path() + QStringLiteral("/dropped");
    QDir().mkpath(folder);
    if (kind == QLatin1String("picture")) {
        // The thumbnail checks below start from this size of 40 by 30.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder + QStringLiteral("/Grandmother.png");
        image.save(path);
        return path;
    }
    // The sound's header contains zero bytes, so its length of 16 is passed explicitly; otherwise
    // the text would end at the first zero. With the 28 zeros added it is 44 bytes long.
    const struct
    {
        const char *kind;
        const char *name;
        QByteArray data;
    } files[] = {
        {"pdf", "Certificate.pdf", QByteArray("%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n")},
        {"sound", "Interview.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(28, '\0')},
        {"text", "Notes.txt", QByteArray("just some words")},
        {"fake picture", "Broken.png", QByteArray("this is no picture")},
    };
    for (const auto &file : files)
        if (kind == QLatin1String(file.kind)) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(file.name);
            writeFile(path, file.data);
            return path;
        }
    // The kind "missing" is not in the table and ends here, with a path at which nothing was
    // written.
    return folder + QStringLiteral("/missing.png");
}
} // namespace

// Media made from files a user gives a record (a drop on its pictures).
class TestMediaFromFiles : public QObject
{
    Q_OBJECT

private slots:
    void filesBecomeMediaOfTheirKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("entity");
        QTest::newRow("picture") << "picture"
                                 << "MediaPicture";
        QTest::newRow("pdf") << "pdf"
                             << "MediaPDF";
        QTest::newRow("sound") << "sound"
                               << "MediaAudio";
        // An empty entity means that the file must be refused.
        QTest::newRow("plain text") << "text" << QString();
        // Broken.png has the extension of a picture but plain words inside, so the name alone must
        // not decide.
        QTest::newRow("picture that is none") << "fake picture" << QString();
        QTest::newRow("missing file") << "missing" << QString();
    }

    void filesBecomeMediaOfTheirKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, entity);
        const QString path = TestEnvironment::current()->path() + QStringLiteral("/Media.kwvpkg");
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        Message error;
        QVERIFY2(package->open(&error), qPrintable(error.logLine()));
        ManagedObjectContext *context = package->managedObjectContext();
        Person *person = context->createNewPerson();
        const QString file = fileOfKind(kind);

        // The question asked beforehand and the attempt itself must give the same answer, for
        // refused files as well.
        QCOMPARE(person->canCreateNewMediaWithPath(file), !entity.isEmpty());
        BaseMedia *media = person->createNewMediaWithPath(file);
        QCOMPARE(media != nullptr, !entity.isEmpty());
        if (media) {
            QCOMPARE(media->entityName(), entity);
            QCOMPARE(media->title(), QFileInfo(file).completeBaseName());
            QCOMPARE(person->allMedia(), QList<BaseMedia *> {media});
            // The copy lives in the database's own folder, under a name of its own.
            const QString copy = QDir(package->mediaFolderPath()).filePath(media->fileIdentifier());
            QVERIFY(media->fileIdentifier() != QFileInfo(file).fileName());
            QVERIFY(QFileInfo::exists(copy));
            QCOMPARE(QFileInfo(copy).size(), QFileInfo(file).size());
            // The picture already fits into 100 by 100, so it keeps its size instead of being
            // enlarged.
            if (auto *picture = dynamic_cast<MediaPicture *>(media))
                QCOMPARE(picture->thumbnailWithSize(QSize(100, 100)).size(), QSize(40, 30));
        } else {
            QVERIFY(person->allMedia().isEmpty());
        }
        // Each row asks for the same package path, so the controller is given up before the next
        // row starts.
        CoreDataPackageController::removePackageController(package);
    }

    void aDatabaseWithoutFolderKeepsOnlyPictures()
    {
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        QVERIFY(!person->canCreateNewMediaWithPath(fileOfKind(QStringLiteral("pdf"))));
        auto *picture = dynamic_cast<MediaPicture *>(
            person->createNewMediaWithPath(fileOfKind(QStringLiteral("picture"))));
        QVERIFY(picture);
        QVERIFY(!picture->pictureData().isEmpty());
        // 40 by 30 is halved to fit the square of 20, which gives 20 by 15.
        QCOMPARE(person->bestThumbnailImageWithSize(QSize(20, 20)).size(), QSize(20, 15));
        // The medium and its link are one step back.
        context.processPendingChanges();
        context.undoManager()->undo();
        QVERIFY(person->allMedia().isEmpty());
    }
};

KW_TEST_MAIN(TestMediaFromFiles)
#include "tst_mediafromfiles.moc"
