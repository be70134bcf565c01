#include "KinweaveCore/Media/MediaPDFPages.h"

#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <csignal>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString writeScript(const QString &path, const QByteArray &body)
{
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void writeDocument(const QString &path, const QColor &colour)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, writer.width(), writer.height()), colour);
}

// A small document whose one page draws eleven million lines, from a compressed stream.
QByteArray endlessDrawing()
{
    QByteArray strokes;
    strokes.reserve(11000000 * 8);
    for (int i = 0; i < 11000000; ++i)
        strokes += "0 0 m 1 1 l S\n";
    const QByteArray compressed = qCompress(strokes, 9).mid(4); // zlib data without Qt's length
    return "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
           "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R >> endobj\n"
           "4 0 obj << /Length "
        + QByteArray::number(compressed.size()) + " /Filter /FlateDecode >>\nstream\n" + compressed
        + "\nendstream endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
}

} // namespace

// The first pages of PDF files come from a helper program the program ends at its time limit: a
// crafted document costs at most that once, and a helper that answers nonsense gives no picture.
class TestMediaPDFPages : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void init()
    {
        MediaPDFPages::setHelperPath(QString());
        MediaPDFPages::setTimeLimit(10000);
    }

    void aDocumentIsDrawnFittedOnPaper()
    {
        const QString path = folder.filePath(QStringLiteral("red.pdf"));
        writeDocument(path, QColor(200, 20, 20));
        MediaPDFPages::Outcome outcome;
        const QImage page = MediaPDFPages::renderFirstPage(path, QSize(256, 256), &outcome);
        QCOMPARE(int(outcome), int(MediaPDFPages::Outcome::Drawn));
        QCOMPARE(page.height(), 256);
        QVERIFY(page.width() < 256 && page.width() > 150);
        const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
        QVERIFY2(middle.red() > 150 && middle.green() < 80, qPrintable(middle.name()));
        QVERIFY(!MediaPDFPages::hasFailed(path));
    }

    // Documents the library takes for ever, or cannot read, are ended or refused within the limit;
    // the same file is not tried again until it changes.
    void hostileDocumentsCostTheLimitOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a page tree that lists itself")
            << QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                          "2 0 obj << /Type /Pages /Kids [2 0 R] /Count 1 >> endobj\n"
                          "trailer << /Root 1 0 R >>\n%%EOF\n");
        QTest::newRow("eleven million lines on a page") << endlessDrawing();
        QTest::newRow("no document at all") << QByteArray("%PDF-1.4 nothing follows");
    }

    void hostileDocumentsCostTheLimitOnce()
    {
        QFETCH(QByteArray, bytes);
        MediaPDFPages::setTimeLimit(1500);
        const QString path =
            folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));
        writeFile(path, bytes);
        QElapsedTimer timer;
        timer.start();
        MediaPDFPages::Outcome outcome;
        QVERIFY(MediaPDFPages::renderFirstPage(path, QSize(256, 256), &outcome).isNull());
        QVERIFY2(timer.elapsed() < 1500 + 4000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(outcome != MediaPDFPages::Outcome::Drawn);
        QVERIFY(MediaPDFPages::hasFailed(path));
        QVERIFY(!MediaPDFPages::failureMessage(outcome).isEmpty());
        timer.restart();
        QVERIFY(MediaPDFPages::renderFirstPage(path, QSize(256, 256)).isNull());
        QVERIFY(timer.elapsed() < 200);
        // Replaced by a readable document, the file is drawn.
        writeDocument(path, Qt::blue);
        QVERIFY(!MediaPDFPages::hasFailed(path));
        QVERIFY(!MediaPDFPages::renderFirstPage(path, QSize(64, 64)).isNull());
    }

    // A helper that stalls is ended (not left running); one that answers pictures larger than asked,
    // or short, gives none; one that is missing is not the file's fault, so the file is tried again.
    void helpersThatMisbehave()
    {
        const QString path = folder.filePath(QStringLiteral("plain.pdf"));
        writeDocument(path, Qt::green);
        const QString pidFile = folder.filePath(QStringLiteral("helper.pid"));
        MediaPDFPages::setHelperPath(writeScript(folder.filePath(QStringLiteral("stalls")),
            "echo $$ > '" + pidFile.toUtf8() + "'\nexec sleep 30"));
        MediaPDFPages::setTimeLimit(500);
        MediaPDFPages::Outcome outcome;
        QVERIFY(MediaPDFPages::renderFirstPage(path, QSize(64, 64), &outcome).isNull());
        QCOMPARE(int(outcome), int(MediaPDFPages::Outcome::TimedOut));
        QFile pid(pidFile);
        QVERIFY(pid.open(QIODevice::ReadOnly));
        QCOMPARE(::kill(pid.readAll().trimmed().toInt(), 0), -1); // gone

        writeDocument(path, Qt::green); // a changed file is tried again
        MediaPDFPages::setHelperPath(writeScript(folder.filePath(QStringLiteral("oversized")),
            "printf 'KWPDFPAGE1\\377\\377\\000\\000\\001\\000\\000\\000'"));
        QVERIFY(MediaPDFPages::renderFirstPage(path, QSize(64, 64), &outcome).isNull());
        QCOMPARE(int(outcome), int(MediaPDFPages::Outcome::Failed));

        writeDocument(path, Qt::green);
        MediaPDFPages::setHelperPath(folder.filePath(QStringLiteral("no such helper")));
        QVERIFY(MediaPDFPages::renderFirstPage(path, QSize(64, 64), &outcome).isNull());
        QCOMPARE(int(outcome), int(MediaPDFPages::Outcome::Failed));
        QVERIFY(!MediaPDFPages::hasFailed(path));
        MediaPDFPages::setHelperPath(QString());
        QVERIFY(!MediaPDFPages::renderFirstPage(path, QSize(64, 64)).isNull());
    }
};

KW_TEST_MAIN(TestMediaPDFPages)
#include "tst_mediapdfpages.moc"
