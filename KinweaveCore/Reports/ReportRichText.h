#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariantMap>

class QDataStream;
class QTextCharFormat;
class QTextDocument;

// One run of a report text: characters that share one look. Sizes are drawing units (points on
// paper). The alignment belongs to the run's paragraph; the attributes are what a click on the run
// answers besides its element's own (an object to open, say).
struct ReportTextRun
{
    QString text;
    // Empty: the program's standard family.
    QString fontFamily;
    qreal fontSize = 11;
    int weight = QFont::Normal;
    bool italic = false;
    // With alpha.
    QColor color = QColor(Qt::black);
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<QVariantMap> attributes;

    // The run's font, sized in drawing units and without hinting, so it measures alike on every
    // device.
    QFont font() const;
    // Everything but the text.
    bool hasSameLook(const ReportTextRun &other) const;
    bool operator==(const ReportTextRun &other) const = default;
};

// A rich text of reports: runs in order; a "\n" inside a run ends a paragraph. It goes into a
// QTextDocument (which the report editor edits) and comes back from one unchanged.
class ReportRichText
{
public:
    ReportRichText() = default;
    ReportRichText(const QString &text, const ReportTextRun &look);
    // The runs as they are, not joined.
    static ReportRichText fromRuns(const QList<ReportTextRun> &runs)
    {
        ReportRichText text;
        text.m_runs = runs;
        return text;
    }

    const QList<ReportTextRun> &runs() const { return m_runs; }
    bool isEmpty() const;
    QString plainText() const;

    // Appends text in the look of look (its text is ignored); a run of the same look goes on.
    void append(const QString &text, const ReportTextRun &look);
    void append(const ReportRichText &other);
    void appendRun(const ReportTextRun &run) { append(run.text, run); }
    // The same text with every run's colour, and the alignment of every paragraph, replaced.
    void setColor(const QColor &color);
    void setAlignment(Qt::Alignment alignment);

    // Drops empty runs, joins neighbours of one look and gives every run of a paragraph the
    // alignment of the paragraph's first run (a paragraph has one alignment).
    void fixAttributes();

    // A new document holding the text, one block per paragraph.
    QTextDocument *newTextDocument() const;
    void writeToTextDocument(QTextDocument *document) const;
    static ReportRichText fromTextDocument(const QTextDocument &document);
    // What merging a font chosen for a run (its point size the run's size) into a document's text
    // changes: family, size, weight and slant come back from the document as the chosen ones.
    static QTextCharFormat charFormatForChosenFont(const QFont &font);
    // The run look of a document's character format, for showing it in a font chooser.
    static QFont fontOfCharFormat(const QTextCharFormat &format);

    bool operator==(const ReportRichText &other) const = default;

    friend QDataStream &operator<<(QDataStream &stream, const ReportRichText &text);
    friend QDataStream &operator>>(QDataStream &stream, ReportRichText &text);

private:
    QList<ReportTextRun> m_runs;
};

QDataStream &operator<<(QDataStream &stream, const ReportTextRun &run);
QDataStream &operator>>(QDataStream &stream, ReportTextRun &run);
