#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QtTest>

// The text tables are edited by hand and merged often; a key written twice in one table shows only
// one of its texts, and nobody sees which; a message holding two keys loses one of them. Each key
// stands once per context, in a message of its own, with its text.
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
        QStringList malformed;
        for (const QString &table : tables) {
            QFile file(texts.filePath(table));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            QString context;
            QHash<QString, int> seen;
            int sources = 0;
            int translations = 0;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                    if (sources != 1 || translations != 1)
                        malformed << table + QStringLiteral(" line ") + QString::number(xml.lineNumber());
                    continue;
                }
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("message")) {
                    sources = translations = 0;
                } else if (xml.name() == QLatin1String("translation")) {
                    ++translations;
                } else if (xml.name() == QLatin1String("context")) {
                    seen.clear();
                } else if (xml.name() == QLatin1String("name")) {
                    context = xml.readElementText();
                } else if (xml.name() == QLatin1String("source")) {
                    ++sources;
                    const QString key = xml.readElementText();
                    if (++seen[key] == 2)
                        twice << table + QLatin1Char(':') + context + QLatin1Char(':') + key;
                }
            }
            QVERIFY2(!xml.hasError(), qPrintable(table + QStringLiteral(": ") + xml.errorString()));
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral(", "))));
        QVERIFY2(malformed.isEmpty(), qPrintable(malformed.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(TestTextTables)
#include "tst_texttables.moc"
