/*
 * Holds styled text as a list of runs and converts it to and from QTextDocument and a data stream.
 * Appending joins neighbouring runs of the same look, and fixAttributes restores the rule that a
 * paragraph has a single alignment. What a character format can't express itself, the exact size
 * and the click attributes, travels in two user properties. charFormatOf and runOf are each
 * other's inverse and need to change together.
 */
#include "KinweaveCore/Reports/ReportRichText.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include "KinweaveCore/Support/UntrustedStream.h"

#include <QDataStream>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {
// Where a run's click attributes travel inside a QTextDocument.
constexpr int AttributesProperty = QTextFormat::UserProperty + 1;
// The run's size in drawing units, kept exactly (the font's pixel size is whole).
constexpr int FontSizeProperty = QTextFormat::UserProperty + 2;

// Alignment is not part of the result, since it belongs to the paragraph; writeToTextDocument sets
// it on the block.
QTextCharFormat charFormatOf(const ReportTextRun &run)
{
    QTextCharFormat format;
    format.setFont(run.font(), QTextCharFormat::FontPropertiesAll);
    // An empty family means the default one, but font() fills in a concrete name. Clearing it here
    // lets runOf read the family back as empty instead of fixing the default's name in the text.
    if (!run.fontFamily.isEmpty())
        format.setFontFamilies({run.fontFamily});
    else
        format.clearProperty(QTextFormat::FontFamilies);
    // A size of 10.5 gives the font a pixel size of 11; this property lets runOf get 10.5 back.
    format.setProperty(FontSizeProperty, run.fontSize);
    format.setForeground(run.color);
    if (!run.attributes.isEmpty()) {
        QVariantList list;
        for (const QVariantMap &attribute : run.attributes)
            list << attribute;
        format.setProperty(AttributesProperty, list);
    }
    return format;
}

// Returns a look without text; the alignment has to come from the block around it. The size is
// taken from the exact property if present, then from pixels, then from points, so formats that
// were not made by charFormatOf work too. Whatever the format doesn't say keeps the run's default.
ReportTextRun runOf(const QTextCharFormat &format, Qt::Alignment alignment)
{
    ReportTextRun run;
    const QStringList families = format.fontFamilies().toStringList();
    run.fontFamily = families.isEmpty() ? QString() : families.first();
    if (format.hasProperty(FontSizeProperty))
        run.fontSize = format.doubleProperty(FontSizeProperty);
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        run.fontSize = format.intProperty(QTextFormat::FontPixelSize);
    else if (format.hasProperty(QTextFormat::FontPointSize))
        run.fontSize = format.fontPointSize();
    run.weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : int(QFont::Normal);
    run.italic = format.fontItalic();
    if (format.foreground().style() != Qt::NoBrush)
        run.color = format.foreground().color();
    run.alignment = alignment;
    for (const QVariant &attribute : format.property(AttributesProperty).toList())
        run.attributes << attribute.toMap();
    return run;
}
} // namespace

// Brings size and weight into the range a QFont accepts: a size of 0 becomes 1 pixel and a weight
// of 0 becomes 1. The pixel size set here replaces the size the default font was made with.
QFont ReportTextRun::font() const
{
    QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(std::max<qreal>(1, fontSize));
    if (!fontFamily.isEmpty())
        font.setFamilies({fontFamily});
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Compares everything except the text. The attributes count as well, so two neighbouring links
// with different targets stay separate runs.
bool ReportTextRun::hasSameLook(const ReportTextRun &other) const
{
    return fontFamily == other.fontFamily && fontSize == other.fontSize && weight == other.weight
        && italic == other.italic && color == other.color && alignment == other.alignment
        && attributes == other.attributes;
}

ReportRichText::ReportRichText(const QString &text, const ReportTextRun &look)
{
    append(text, look);
}

// Runs without text can exist, for example after reading a stream, so a list with entries may
// still be empty text.
bool ReportRichText::isEmpty() const
{
    for (const ReportTextRun &run : m_runs) {
        if (!run.text.isEmpty())
            return false;
    }
    return true;
}

QString ReportRichText::plainText() const
{
    QString text;
    for (const ReportTextRun &run : m_runs)
        text += run.text;
    return text;
}

// Empty text is dropped, so this never creates an empty run. Text already present in the given
// look is ignored and replaced.
void ReportRichText::append(const QString &text, const ReportTextRun &look)
{
    if (text.isEmpty())
        return;
    if (!m_runs.isEmpty() && m_runs.last().hasSameLook(look)) {
        m_runs.last().text += text;
        return;
    }
    ReportTextRun run = look;
    run.text = text;
    m_runs << run;
}

void ReportRichText::append(const ReportRichText &other)
{
    for (const ReportTextRun &run : other.m_runs)
        append(run.text, run);
}

// Runs that differed only in colour now look the same, and fixAttributes joins them.
void ReportRichText::setColor(const QColor &color)
{
    for (ReportTextRun &run : m_runs)
        run.color = color;
    fixAttributes();
}

void ReportRichText::setAlignment(Qt::Alignment alignment)
{
    for (ReportTextRun &run : m_runs)
        run.alignment = alignment;
    fixAttributes();
}

// Cuts the runs at line breaks, gives each paragraph the alignment of its first run and joins
// equal neighbours again. With "A\nB" aligned left followed by "C\n" aligned right, C continues
// B's paragraph and so becomes left aligned. Runs without text disappear.
void ReportRichText::fixAttributes()
{
    QList<ReportTextRun> fixed;
    bool paragraphStart = true;
    Qt::Alignment paragraphAlignment = Qt::AlignLeft;
    for (const ReportTextRun &run : std::as_const(m_runs)) {
        // Each paragraph part of the run on its own: a paragraph begun inside the run keeps the
        // run's alignment, the part that continues an earlier paragraph takes that one's.
        qsizetype start = 0;
        while (start < run.text.size()) {
            const qsizetype end = run.text.indexOf(QLatin1Char('\n'), start);
            // The line break stays at the end of the part it closes; that is how the next part is
            // known to start a paragraph.
            const qsizetype length = end < 0 ? run.text.size() - start : end + 1 - start;
            ReportTextRun part = run;
            part.text = run.text.mid(start, length);
            start += length;
            if (paragraphStart)
                paragraphAlignment = run.alignment;
            part.alignment = paragraphAlignment;
            paragraphStart = part.text.endsWith(QLatin1Char('\n'));
            if (!fixed.isEmpty() && fixed.last().hasSameLook(part))
                fixed.last().text += part.text;
            else
                fixed << part;
        }
    }
    m_runs = fixed;
}

// The document has no parent, so the caller owns it and must delete it.
QTextDocument *ReportRichText::newTextDocument() const
{
    auto *document = new QTextDocument;
    writeToTextDocument(document);
    return document;
}

// The point size of the chosen font is taken as the size in drawing units, so 12 points become
// size 12; fontOfCharFormat does the reverse. A font set in pixels reports no positive point size,
// and its pixel size is used.
QTextCharFormat ReportRichText::charFormatForChosenFont(const QFont &font)
{
    ReportTextRun run;
    run.fontFamily = font.family();
    run.fontSize = font.pointSizeF() > 0 ? font.pointSizeF() : qreal(std::max(1, font.pixelSize()));
    run.weight = font.weight();
    run.italic = font.italic();
    QTextCharFormat format = charFormatOf(run);
    // The colour and the click attributes of the text stay as they are.
    format.clearForeground();
    format.clearProperty(AttributesProperty);
    return format;
}

// Gives the run's size as points rather than pixels, so that a font chooser shows the same number
// that charFormatForChosenFont will take back.
QFont ReportRichText::fontOfCharFormat(const QTextCharFormat &format)
{
    const ReportTextRun run = runOf(format, Qt::AlignLeft);
    QFont font = run.font();
    font.setPointSizeF(std::max<qreal>(1, run.fontSize));
    return font;
}

// Replaces the whole content of the document. Clearing leaves one empty block, so the first
// paragraph needs no insertBlock. Each block takes its alignment from the run that starts it.
void ReportRichText::writeToTextDocument(QTextDocument *document) const
{
    if (!document)
        return;
    document->clear();
    QTextCursor cursor(document);
    bool blockStarted = false;
    for (const ReportTextRun &run : m_runs) {
        const QTextCharFormat format = charFormatOf(run);
        const QStringList paragraphs = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0) {
                cursor.insertBlock();
                blockStarted = false;
            }
            // A paragraph begun by the run's last line break takes the look of what follows.
            if (i > 0 && i == paragraphs.size() - 1 && paragraphs.at(i).isEmpty())
                continue;
            if (!blockStarted) {
                QTextBlockFormat block;
                block.setAlignment(run.alignment);
                cursor.setBlockFormat(block);
                // Gives the block itself the look too, so that an empty paragraph keeps its font
                // and fromTextDocument can read it back.
                cursor.setBlockCharFormat(format);
                blockStarted = true;
            }
            if (!paragraphs.at(i).isEmpty())
                cursor.insertText(paragraphs.at(i), format);
        }
    }
}

// Rebuilds runs from the fragments of each block, and append joins those that look alike. A line
// break is added after every block but the last, so the text doesn't gain one on each round trip.
ReportRichText ReportRichText::fromTextDocument(const QTextDocument &document)
{
    ReportRichText text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // A block without a horizontal alignment counts as left aligned.
        const Qt::Alignment paragraphAlignment = alignment ? alignment : Qt::AlignLeft;
        // Starts with the block's own look, which the line break of an empty paragraph then takes;
        // otherwise the break takes the look of the last fragment.
        ReportTextRun last = runOf(block.charFormat(), paragraphAlignment);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            last = runOf(fragment.charFormat(), paragraphAlignment);
            text.append(fragment.text(), last);
        }
        if (block.next().isValid())
            text.append(QStringLiteral("\n"), last);
    }
    return text;
}

QDataStream &operator<<(QDataStream &stream, const ReportTextRun &run)
{
    stream << run.text << run.fontFamily << double(run.fontSize) << qint32(run.weight) << run.italic
           << run.color << qint32(run.alignment) << qint32(run.attributes.size());
    for (const QVariantMap &attribute : run.attributes)
        stream << attribute;
    return stream;
}

// Size and weight are checked before they reach the run. A failure leaves the run partly filled
// and the stream's status not Ok.
QDataStream &operator>>(QDataStream &stream, ReportTextRun &run)
{
    double size = 0;
    qint32 weight = 0;
    qint32 alignment = 0;
    qint32 attributeCount = 0;
    stream >> run.text >> run.fontFamily >> size >> weight >> run.italic;
    if (!UntrustedStream::readColor(stream, run.color))
        return stream;
    stream >> alignment >> attributeCount;
    // A size or weight no font has would be drawn with undefined results.
    if (!UntrustedStream::isWithin(size, 0, UntrustedStream::maximumFontSize) || weight < 0
        || weight > 1000) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    run.fontSize = size;
    run.weight = weight;
    run.alignment = Qt::Alignment(alignment);
    run.attributes.clear();
    // The limit bounds the loop when the count is damaged.
    if (attributeCount < 0 || attributeCount > 1000) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    for (qint32 i = 0; i < attributeCount && stream.status() == QDataStream::Ok; ++i) {
        QVariantMap attribute;
        if (!UntrustedStream::readVariantMap(stream, attribute))
            return stream;
        run.attributes << attribute;
    }
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const ReportRichText &text)
{
    stream << qint32(text.m_runs.size());
    for (const ReportTextRun &run : text.m_runs)
        stream << run;
    return stream;
}

// Replaces the runs already there. The loop ends at the first run that fails to read, so a count
// larger than the data does not keep it going; that last, incomplete run is still in the list,
// which makes the status the thing to check. Runs are stored as read, without joining equal ones.
QDataStream &operator>>(QDataStream &stream, ReportRichText &text)
{
    qint32 count = 0;
    stream >> count;
    text.m_runs.clear();
    if (count < 0 || count > 10000000) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        ReportTextRun run;
        stream >> run;
        text.m_runs << run;
    }
    return stream;
}
