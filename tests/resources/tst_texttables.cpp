#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QtTest>

// The text tables are edited by hand and merged often; a key written twice in one table shows only
// one of its texts, and nobody sees which. Each key stands once per context.
class TestTextTables : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyStandsOncePerContext()
    {
        const QDir texts(QStringLiteral(KW_TEST_DATA_DIR "/../../resources/texts"));
        const QStringList tables = texts.entryList({QStringLiteral("*.ts")}, QDir::Files);
        QVERIFY(!tables.isEmpty());
        QStringList twice;
        for (const QString &table : tables) {
            QFile file(texts.filePath(table));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            QString context;
            QHash<QString, int> seen;
            while (!xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("context")) {
                    seen.clear();
                } else if (xml.name() == QLatin1String("name")) {
                    context = xml.readElementText();
                } else if (xml.name() == QLatin1String("source")) {
                    const QString key = xml.readElementText();
                    if (++seen[key] == 2)
                        twice << table + QLatin1Char(':') + context + QLatin1Char(':') + key;
                }
            }
            QVERIFY2(!xml.hasError(), qPrintable(table + QStringLiteral(": ") + xml.errorString()));
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(TestTextTables)
#include "tst_texttables.moc"
