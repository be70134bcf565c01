/*
 * Sends styled report text through its conversions and through line layout, and checks what comes
 * out. Text built run by run goes into a QTextDocument and a QDataStream, and what is read back
 * must equal the original. Text edited in the document must come back split into the right runs.
 * The layout tests break text at a given width and look up the run under a point. They check with
 * a small tolerance, not with exact positions, so they do not depend on font metrics.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Reports/ReportRichText.h"
#include "KinweaveCore/Reports/ReportTextLines.h"

#include <QDataStream>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

// Qt Test keeps the values of a data column by their meta type, so the class needs one to be a
// column.
Q_DECLARE_METATYPE(ReportRichText)

namespace {
// Text, font family and attributes stay at their defaults; a test that needs them sets them on the
// returned run.
ReportTextRun look(
    qreal size, int weight, bool italic, const QColor &color, Qt::Alignment alignment = Qt::AlignLeft)
{
    ReportTextRun run;
    run.fontSize = size;
    run.weight = weight;
    run.italic = italic;
    run.color = color;
    run.alignment = alignment;
    return run;
}
} // namespace

class TestReportRichText : public QObject
{
    Q_OBJECT
private slots:
    void roundTripsThroughTextDocument_data()
    {
        QTest::addColumn<ReportRichText>("text");
        ReportRichText plain(QStringLiteral("Johann Müller"), look(10, QFont::Normal, false, Qt::black));
        QTest::newRow("one run") << plain;

        ReportRichText looks;
        looks.append(QStringLiteral("Born "), look(10, QFont::Normal, false, Qt::black));
        looks.append(QStringLiteral("12 March 1850"), look(10, QFont::DemiBold, false, QColor(120, 20, 20)));
        looks.append(QStringLiteral(" in Heidelberg"), look(10, QFont::Normal, true, QColor(0, 0, 255, 96)));
        // A size of 7.5 would come back changed if any step rounded sizes to whole points.
        looks.append(QStringLiteral(" [1]"), look(7.5, QFont::Normal, false, QColor(110, 110, 110)));
        QTest::newRow("weights, slants, colours with alpha, fractional size") << looks;

        ReportRichText paragraphs;
        paragraphs.append(
            QStringLiteral("Centred title\n"), look(18, QFont::Bold, false, Qt::black, Qt::AlignHCenter));
        // A run of a lone line break makes an empty paragraph, which must keep a look of its own.
        paragraphs.append(QStringLiteral("\n"), look(10, QFont::Normal, false, Qt::black));
        paragraphs.append(QStringLiteral("Right"), look(10, QFont::Normal, false, Qt::black, Qt::AlignRight));
        // The run crosses a paragraph end, so its alignment applies on both sides of the break.
        paragraphs.append(QStringLiteral(" still right\nLeft"),
            look(10, QFont::Light, false, Qt::darkGreen, Qt::AlignRight));
        // A QTextDocument holds the alignment per block, so each paragraph must have one alignment
        // before the text can be compared with its copy.
        paragraphs.fixAttributes();
        QTest::newRow("paragraphs with their alignments and an empty one") << paragraphs;

        ReportTextRun link = look(10, QFont::Normal, false, QColor(30, 70, 130));
        link.fontFamily = QStringLiteral("serif");
        link.attributes << QVariantMap {
            {QStringLiteral("REPORTCONTROLLER_OBJECT_ID_ATTRIBUTE"), QStringLiteral("x://Person/1")}};
        ReportRichText linked(QStringLiteral("Father: "), look(10, QFont::Normal, false, Qt::black));
        linked.append(QStringLiteral("Wilhelm Müller"), link);
        QTest::newRow("a family and the attributes of a run") << linked;
    }
    void roundTripsThroughTextDocument()
    {
        QFETCH(ReportRichText, text);
        // The document comes as a plain pointer that the caller owns.
        std::unique_ptr<QTextDocument> document(text.newTextDocument());
        QCOMPARE(document->toPlainText(), text.plainText());
        QCOMPARE(ReportRichText::fromTextDocument(*document), text);

        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out << text;
        QDataStream in(data);
        ReportRichText read;
        in >> read;
        // Reading past the end of the data sets another status, so a reader that expects more than
        // was written fails here.
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(read, text);
    }

    void editsInTheDocumentComeBack()
    {
        ReportRichText text(QStringLiteral("Anna Schmidt"), look(10, QFont::Normal, false, Qt::black));
        std::unique_ptr<QTextDocument> document(text.newTextDocument());
        QTextCursor cursor(document.get());
        // "Anna " has five characters, so 5 to 12 selects the seven of "Schmidt".
        cursor.setPosition(5);
        cursor.setPosition(12, QTextCursor::KeepAnchor);
        QTextCharFormat red;
        red.setForeground(QColor(200, 0, 0, 128));
        red.setFontItalic(true);
        // Merging changes only the properties set in the format, which is why the size of 10 is
        // still expected below.
        cursor.mergeCharFormat(red);
        const ReportRichText edited = ReportRichText::fromTextDocument(*document);
        QCOMPARE(edited.runs().size(), 2);
        QCOMPARE(edited.runs().at(1).text, QStringLiteral("Schmidt"));
        QCOMPARE(edited.runs().at(1).color, QColor(200, 0, 0, 128));
        QVERIFY(edited.runs().at(1).italic);
        QCOMPARE(edited.runs().at(1).fontSize, 10.0);
    }

    void fixingGivesEachParagraphTheAlignmentOfItsStart()
    {
        ReportRichText text;
        text.append(QStringLiteral("a"), look(10, QFont::Normal, false, Qt::black, Qt::AlignHCenter));
        text.append(QStringLiteral("b\nc"), look(10, QFont::Normal, false, Qt::black, Qt::AlignRight));
        text.append(QString(), look(12, QFont::Bold, false, Qt::black));
        text.fixAttributes();
        // Three runs become two. The paragraph "ab" starts centred, so "b" and its line break
        // become centred and join "a"; "c" starts in the right-aligned run and stays right. The
        // empty bold run vanishes.
        QCOMPARE(text.runs().size(), 2);
        QCOMPARE(text.runs().at(0).text, QStringLiteral("ab\n"));
        QCOMPARE(text.runs().at(0).alignment, Qt::AlignHCenter);
        QCOMPARE(text.runs().at(1).text, QStringLiteral("c"));
        QCOMPARE(text.runs().at(1).alignment, Qt::AlignRight);
    }

    void linesBreakBetweenWordsAndWithinWordsWiderThanALine()
    {
        const ReportTextRun body = look(10, QFont::Normal, false, Qt::black);
        ReportRichText words(QStringLiteral("one two three four five six seven eight nine ten"), body);
        std::shared_ptr<const ReportTextLines> lines = ReportTextLines::layout(words, 60);
        QVERIFY(lines->lines().size() > 2);
        QString joined;
        for (const ReportTextLines::Segment &segment : lines->segments()) {
            // The 0.01 allows for rounding in the sums of widths.
            QVERIFY2(segment.x + segment.width <= 60.01, qPrintable(segment.text));
            QVERIFY(!segment.text.endsWith(QLatin1Char(' ')));
            // Segments do not end in the space they were broken at, so one is put back before
            // comparing with the whole text.
            joined += segment.text + QLatin1Char(' ');
        }
        QCOMPARE(joined.simplified(), words.plainText());

        // Forty letters without a space leave no word boundary, so the layout has to break inside
        // the word.
        ReportRichText longWord(QString(40, QLatin1Char('x')), body);
        lines = ReportTextLines::layout(longWord, 50);
        QVERIFY(lines->lines().size() > 1);
        for (const ReportTextLines::Segment &segment : lines->segments())
            QVERIFY(segment.width <= 50.01);

        // An empty text takes no room, an ended paragraph begins an empty line.
        QCOMPARE(ReportTextLines::layout(ReportRichText(), 100)->height(), 0.0);
        QCOMPARE(ReportTextLines::layout(ReportRichText(QStringLiteral("a\n"), body), 100)->lines().size(),
            size_t(2));
    }

    void aRunIsFoundUnderThePoint()
    {
        ReportTextRun link = look(10, QFont::Normal, false, Qt::blue);
        link.attributes << QVariantMap {{QStringLiteral("k"), 1}};
        ReportRichText text(QStringLiteral("Father: "), look(10, QFont::Normal, false, Qt::black));
        text.append(QStringLiteral("Wilhelm"), link);
        // The width of 400 leaves the whole text on one line with room to spare, so that segment 1
        // is the name and x = 399 lies behind the text.
        std::shared_ptr<const ReportTextLines> lines = ReportTextLines::layout(text, 400);
        const ReportTextLines::Segment &name = lines->segments().at(1);
        const qreal middle = lines->lines().front().height / 2;
        QCOMPARE(lines->runAtPoint(QPointF(name.x + name.width / 2, middle)), 1);
        QCOMPARE(lines->runAtPoint(QPointF(1, middle)), 0);
        // The answer is the index of the run, and -1 where the line has no text.
        QCOMPARE(lines->runAtPoint(QPointF(399, middle)), -1);
    }
};

KW_TEST_MAIN(TestReportRichText)
#include "tst_reportrichtext.moc"
