#include "tests/support/TestSupport.h"

#include "KinweaveCore/Dates/LocalizationManager.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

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

    // Charts and reports offered in a language come out wholly in it: every text of the English
    // table of the output has its translation, which keeps every place where something is filled
    // in (a language may name the person where English says "They"). The
    // plural forms of the narrative ("They were born") are optional: without one the singular
    // sentence is used.
    void everyOfferedReportLanguageIsComplete()
    {
        const QHash<QString, QString> english = outputTable(QStringLiteral("en"));
        QVERIFY(english.size() > 300);
        static const QRegularExpression mark(QStringLiteral("%(\\d+|@)"));
        const auto marksOf = [](const QString &text) {
            QStringList marks;
            for (const QRegularExpressionMatch &match : mark.globalMatch(text))
                marks << match.captured();
            marks.sort();
            return marks;
        };
        for (const QString &language : LocalizationManager::allAvailableLocalizationsIdentifiers()) {
            const QHash<QString, QString> table = outputTable(language);
            QStringList untranslated;
            QStringList wrongMarks;
            for (auto it = english.cbegin(); it != english.cend(); ++it) {
                if (it.key().endsWith(QLatin1String("_Plural")))
                    continue;
                const auto own = table.constFind(it.key());
                if (own == table.cend())
                    untranslated << it.key();
                else if (!containsAll(marksOf(own.value()), marksOf(it.value())))
                    wrongMarks << it.key();
            }
            untranslated.sort();
            QVERIFY2(untranslated.isEmpty(),
                qPrintable(language + QStringLiteral(": ") + untranslated.join(u' ')));
            QVERIFY2(
                wrongMarks.isEmpty(), qPrintable(language + QStringLiteral(": ") + wrongMarks.join(u' ')));
        }
    }

private:
    static bool containsAll(const QStringList &marks, const QStringList &needed)
    {
        return std::all_of(
            needed.cbegin(), needed.cend(), [&marks](const QString &mark) { return marks.contains(mark); });
    }

    static QHash<QString, QString> outputTable(const QString &language)
    {
        QHash<QString, QString> texts;
        QFile file(QStringLiteral(KW_TEST_DATA_DIR "/../../resources/texts/CoreLocalizedOutput_") + language
            + QStringLiteral(".ts"));
        if (!file.open(QIODevice::ReadOnly))
            return texts;
        QXmlStreamReader xml(&file);
        QString key;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("source"))
                key = xml.readElementText();
            else if (xml.name() == QLatin1String("translation"))
                texts.insert(key, xml.readElementText());
        }
        return texts;
    }
};

KW_TEST_MAIN(TestTextTables)
#include "tst_texttables.moc"
