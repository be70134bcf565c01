/*
 * Keeps a book page's rich text as plain runs, turns it into a small versioned archive and back,
 * and shows it as a single text element. Text enters through setText, which strips the attributes,
 * or through setTextData, which replaces the current text even when the data cannot be read.
 * textData writes the fields in the order in which setTextData reads them, so the two have to
 * change together. The introduction and comment pages share all of this and supply their own name
 * and placeholder.
 */
#include "KinweaveCore/Books/BookTextPageReportGenerator.h"

#include "KinweaveCore/Books/BookCommentReportGenerator.h"
#include "KinweaveCore/Books/BookIntroductionReportGenerator.h"
#include "KinweaveCore/Books/BooksLogging.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include <QDataStream>
#include <QIODevice>

KW_REGISTER_REPORT_GENERATOR(BookIntroductionReportGenerator)
KW_REGISTER_REPORT_GENERATOR(BookCommentReportGenerator)

namespace {
// The text's archive: "KWBT", quint32 version, qint32 run count, then per run its text, font family,
// size, weight, slant, colour (ARGB) and alignment. Only those: a page's text carries no links or
// other attributes, so reading it back makes nothing but plain values.
constexpr char textMagic[] = "KWBT";
// Raise this when the archive's fields change: the reader refuses a version above its own, and the
// fields carry no lengths by which it could skip one it does not know.
constexpr quint32 textFormatVersion = 1;
// This is 1,048,576 runs. A larger or negative count is refused before the first run is read, so a
// damaged count cannot drive the loop.
constexpr qint32 maximumRunCount = 1 << 20;
} // namespace

BookTextPageReportGenerator::BookTextPageReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BookPageReportGenerator(context, parent)
{
}

BookTextPageReportGenerator::~BookTextPageReportGenerator() = default;

void BookTextPageReportGenerator::setText(const ReportRichText &text)
{
    ReportRichText kept;
    // Each run is taken by value, so clearing its attributes leaves the caller's text as it was.
    for (ReportTextRun run : text.runs()) {
        run.attributes.clear();
        kept.appendRun(run);
    }
    kept.fixAttributes();
    m_text = kept;
}

QByteArray BookTextPageReportGenerator::textData() const
{
    if (m_text.isEmpty())
        return QByteArray();
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // Pinning the stream version keeps the encoding the same under later Qt releases; the reader
    // has to set the same one.
    out.setVersion(QDataStream::Qt_6_4);
    out.writeRawData(textMagic, 4);
    out << textFormatVersion << qint32(m_text.runs().size());
    for (const ReportTextRun &run : m_text.runs()) {
        out << run.text << run.fontFamily << double(run.fontSize) << qint32(run.weight) << run.italic
            << quint32(run.color.rgba()) << qint32(run.alignment);
    }
    return data;
}

void BookTextPageReportGenerator::setTextData(const QByteArray &data)
{
    // The old text goes first, so each early return below leaves the page without text, not with
    // the previous one.
    m_text = ReportRichText();
    if (data.isEmpty())
        return;
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_4);
    char magic[4] = {};
    quint32 version = 0;
    qint32 count = 0;
    if (in.readRawData(magic, 4) != 4 || memcmp(magic, textMagic, 4) != 0) {
        qCWarning(lcBooks) << "A book page's text is not read: not a text archive";
        return;
    }
    in >> version >> count;
    if (version > textFormatVersion || count < 0 || count > maximumRunCount) {
        qCWarning(lcBooks) << "A book page's text is not read: version" << version << "runs" << count;
        return;
    }
    // The runs gather in a local text that replaces m_text only after the last one is read: if the
    // third of five runs is cut short, the first two are dropped as well.
    ReportRichText text;
    for (qint32 i = 0; i < count; ++i) {
        ReportTextRun run;
        double size = 0;
        qint32 weight = 0;
        quint32 rgba = 0;
        qint32 alignment = 0;
        in >> run.text >> run.fontFamily >> size >> weight >> run.italic >> rgba >> alignment;
        if (in.status() != QDataStream::Ok) {
            qCWarning(lcBooks) << "A book page's text is not read: the data are damaged";
            return;
        }
        // The size must lie between 0 and 1000, both excluded: 999 stays, while 0, 1000 and a
        // value that is not a number become 11.
        run.fontSize = size > 0 && size < 1000 ? size : 11;
        run.weight = std::clamp<qint32>(weight, 1, 1000);
        run.color = QColor::fromRgba(rgba);
        run.alignment = Qt::Alignment(alignment) & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
        text.appendRun(run);
    }
    m_text = text;
}

ReportElementList BookTextPageReportGenerator::buildReportElements(Message *)
{
    const auto look = style();
    // This is a copy, so filling in the placeholder leaves m_text empty and textData still returns
    // empty data.
    ReportRichText shown = m_text;
    if (shown.isEmpty()) {
        // Until the user writes the page, it says what belongs there, quietly.
        ReportTextRun quiet = look->runForRole(ReportTextRole::Body);
        quiet.italic = true;
        quiet.color = look->runForRole(ReportTextRole::Small).color;
        shown = ReportRichText(placeholder(), quiet);
    }
    auto element = std::make_shared<ReportTextElement>(shown);
    element->setSpacingAfter(look->spacingAfterRole(ReportTextRole::Body));
    return {element};
}

BookIntroductionReportGenerator::BookIntroductionReportGenerator(
    ManagedObjectContext *context, QObject *parent)
    : BookTextPageReportGenerator(context, parent)
{
}

QString BookIntroductionReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

QString BookIntroductionReportGenerator::placeholder() const
{
    return localizedText("_Output_BookIntroduction_Placeholder");
}

BookCommentReportGenerator::BookCommentReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BookTextPageReportGenerator(context, parent)
{
}

QString BookCommentReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

QString BookCommentReportGenerator::placeholder() const
{
    return localizedText("_Output_BookComment_Placeholder");
}
