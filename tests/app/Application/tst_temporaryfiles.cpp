/*
 * Checks how createTemporaryFileForData makes temporary files: where they land, how they are
 * named, which permissions they get and when none is made. Each test builds a ControllerFixture,
 * asks its controller for files and then looks at the disk itself, with modeOf for permissions and
 * contentsOf for bytes, instead of relying on the returned path alone. An empty returned path
 * stands for a refusal, after which nothing may have been written or recorded.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "KinweaveCore/Packages/DatabasesManager.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <cstdlib>
#include <sys/stat.h>

namespace {
// Uses lstat, so a symbolic link reports on itself and not on its target. The mask keeps setuid,
// setgid and sticky beside the permission bits, so 0700 matches only when none of those is set;
// the -1 of a failed call matches no mode.
int modeOf(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// An unreadable file and an empty one both give an empty array, so only a comparison with
// non-empty bytes proves a write.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestTemporaryFiles : public QObject
{
    Q_OBJECT

private slots:
    void aFileIsWrittenInThePrivateFolder()
    {
        ControllerFixture fixture;
        fixture.controller->awakeFromNib();
        const QByteArray data("\x89PNG picture bytes", 18);
        const QString path = fixture.controller->createTemporaryFileForData(data, QStringLiteral("png"));
        const QString folder = DatabasesManager::pathToKinweaveTempFolder();
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
        QVERIFY(QRegularExpression(QStringLiteral("^Temp[0-9a-f]{16}\\.png$"))
                    .match(QFileInfo(path).fileName())
                    .hasMatch());
        QCOMPARE(contentsOf(path), data);
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(fixture.controller->temporaryFilePaths(), QStringList({path}));
    }

    void namesCanNeitherCollideNorBeGuessed()
    {
        ControllerFixture fixture;
        QSet<QString> names;
        for (int i = 0; i < 500; ++i) {
            const QString path =
                fixture.controller->createTemporaryFileForData(QByteArray::number(i), QStringLiteral("tmp"));
            QVERIFY(!path.isEmpty());
            names.insert(path);
            QCOMPARE(contentsOf(path), QByteArray::number(i));
        }
        QCOMPARE(names.size(), 500);
        // The C library's generator, seeded alike, does not decide the name.
        std::srand(42);
        const QString first = fixture.controller->createTemporaryFileForData("a", QStringLiteral("tmp"));
        std::srand(42);
        const QString second = fixture.controller->createTemporaryFileForData("b", QStringLiteral("tmp"));
        QVERIFY(first != second);
        // The second call must not have overwritten the first file.
        QCOMPARE(contentsOf(first), QByteArray("a"));
    }

    void suffixesCannotLeadElsewhere_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("extension");
        QTest::newRow("plain") << "m4a"
                               << "m4a";
        QTest::newRow("climbing") << "../../evil"
                                  << "evil";
        QTest::newRow("separator") << "a/b"
                                   << "ab";
        QTest::newRow("dots only") << ".."
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("double") << "tar.gz"
                                << "tar.gz";
    }

    void suffixesCannotLeadElsewhere()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, extension);
        ControllerFixture fixture;
        const QString path = fixture.controller->createTemporaryFileForData("x", suffix);
        QCOMPARE(QFileInfo(path).absolutePath(), DatabasesManager::pathToKinweaveTempFolder());
        const QString name = QFileInfo(path).fileName();
        // "Temp" and 16 hex digits make 20 characters, so what follows is the dot and the
        // extension: "../../evil" leaves ".evil", and an empty extension leaves no trailing dot.
        QCOMPARE(name.mid(20), extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    }

    void aFolderThatIsNotPrivateGetsNothing()
    {
        ControllerFixture fixture;
        const QString folder = DatabasesManager::pathToKinweaveTempFolder();
        QTemporaryDir elsewhere;
        QVERIFY(QDir(folder).removeRecursively());
        // The real folder has to go first, since a link cannot be made over an existing entry. A
        // write through the link would show up in elsewhere.
        QVERIFY(QFile::link(elsewhere.path(), folder));
        const QString path = fixture.controller->createTemporaryFileForData("secret", QStringLiteral("txt"));
        QVERIFY(path.isEmpty());
        QVERIFY(fixture.controller->temporaryFilePaths().isEmpty());
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        // Removes the link itself, not the folder it points to.
        QVERIFY(QFile::remove(folder));
        QVERIFY(!DatabasesManager::pathToKinweaveTempFolder().isEmpty());
    }
};

KW_TEST_MAIN(TestTemporaryFiles)
#include "tst_temporaryfiles.moc"
