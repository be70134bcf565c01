#include "KinweaveCore/Reports/ReportTextLines.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// The room between lines, as a share of the letters' height.
constexpr qreal lineSpacingFactor = 1.18;
// Enough words of every font of a long report (three quarters of a table of 2^18); a cache that
// grows beyond, or whose letters would, starts anew.
constexpr qsizetype maximumCachedWords = 3 << 16;
constexpr size_t maximumCachedLetters = size_t(1) << 22;
constexpr qsizetype maximumCachedWordLength = 24;

// The widths of the words met in one font, in a table of 16-byte entries over one pool of their
// letters: a long report meets a few hundred thousand words, which a hash of texts would keep in
// about 90 bytes each.
class WordWidths
{
public:
    // The width of the word, or a negative one when it is not kept.
    qreal find(QStringView word, size_t hash) const
    {
        if (m_slots.empty())
            return -1;
        const size_t mask = m_slots.size() - 1;
        const quint16 tag = tagOf(hash);
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot &s = m_slots[slot];
            if (s.length == 0)
                return -1;
            if (s.tag == tag && s.length == word.size()
                && std::equal(word.begin(), word.end(), m_letters.begin() + s.offset))
                return s.width;
        }
    }
    void insert(QStringView word, size_t hash, qreal width)
    {
        // Long words are mostly one of a kind (a descendant's number, a web address): measured
        // each time, they leave the room to the words that come again.
        if (word.isEmpty() || word.size() > maximumCachedWordLength)
            return;
        if (m_count >= maximumCachedWords || m_letters.size() + size_t(word.size()) > maximumCachedLetters)
            clear();
        if (4 * size_t(m_count + 1) > 3 * m_slots.size())
            grow();
        place(hash, Slot {width, quint32(m_letters.size()), quint16(word.size()), tagOf(hash)});
        m_letters.insert(m_letters.end(), word.begin(), word.end());
        ++m_count;
    }

private:
    struct Slot
    {
        qreal width = 0;
        quint32 offset = 0;
        quint16 length = 0; // none kept here when 0
        quint16 tag = 0;
    };
    static_assert(sizeof(Slot) == 16);
    static quint16 tagOf(size_t hash) { return quint16(hash >> 48) ^ quint16(hash >> 16); }
    void place(size_t hash, const Slot &entry)
    {
        const size_t mask = m_slots.size() - 1;
        size_t slot = hash & mask;
        while (m_slots[slot].length != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = entry;
    }
    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(1024, 2 * m_slots.size()));
        old.swap(m_slots);
        for (const Slot &entry : old)
            if (entry.length != 0)
                place(qHash(QStringView(m_letters.data() + entry.offset, entry.length)), entry);
    }
    void clear()
    {
        m_slots.assign(m_slots.size(), Slot());
        m_letters.clear();
        m_count = 0;
    }

    std::vector<Slot> m_slots; // a power of two, at most three quarters used
    std::vector<QChar> m_letters;
    qsizetype m_count = 0;
};

struct FontMeasures
{
    explicit FontMeasures(const QFont &font)
        : font(font)
        , metrics(font)
        , space(metrics.horizontalAdvance(QLatin1Char(' ')))
        , ascent(metrics.ascent())
        , descent(metrics.descent())
    {
    }
    qreal advance(QStringView word)
    {
        const size_t hash = qHash(word);
        if (const qreal known = words.find(word, hash); known >= 0)
            return known;
        const qreal width = metrics.horizontalAdvance(QString::fromRawData(word.data(), word.size()));
        words.insert(word, hash, width);
        return width;
    }

    // The font every layout in this look draws with (copies share it).
    QFont font;
    QFontMetricsF metrics;
    qreal space;
    qreal ascent;
    qreal descent;
    WordWidths words;
};

// What sets a run's font apart: its family, pixel size, weight and slant.
struct FontKey
{
    QString family;
    int size;
    int weight;
    bool italic;
    bool operator==(const FontKey &other) const = default;
};

// Hashes the same fields that operator== compares; a field added to one belongs in the other, or
// equal keys could hash apart.
size_t qHash(const FontKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.family, key.size, key.weight, key.italic);
}

// Reports are laid out on the main thread, and benchmarks and tests on theirs: each thread keeps its
// own measures, so no lock is needed.
QHash<FontKey, std::shared_ptr<FontMeasures>> &measuresByFont()
{
    thread_local QHash<FontKey, std::shared_ptr<FontMeasures>> measures;
    return measures;
}

FontKey keyOf(const ReportTextRun &run)
{
    // Sizes are rounded to whole numbers and kept at 1 or more: 11.6 becomes 12 and 0.3 becomes 1.
    // Runs whose sizes round alike share the font of the first one met.
    return {run.fontFamily, std::max(1, int(std::lround(run.fontSize))), run.weight, run.italic};
}

// A font is made only for a look not met before: making one costs more than laying out a short text.
FontMeasures *measuresFor(const ReportTextRun &run)
{
    // The reference is good only until the hash changes. The returned pointer survives later
    // insertions, because the measures live behind a shared_ptr, but not clearMeasureCache on the
    // same thread.
    std::shared_ptr<FontMeasures> &measures = measuresByFont()[keyOf(run)];
    if (!measures)
        measures = std::make_shared<FontMeasures>(run.font());
    return measures.get();
}

// A piece of a paragraph in one run: a word, a part of one, or the spaces between words (a view of
// the run's text, which outlives the layout).
struct Item
{
    int run;
    QStringView text;
    qreal width;
    bool isSpace;
};

// A no-break space is not listed, so it stays inside its word and no line is broken at it.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000);
}
} // namespace

// Empties the calling thread's cache only. Lines already laid out keep copies of their fonts and
// still draw.
void ReportTextLines::clearMeasureCache()
{
    measuresByFont().clear();
}

std::shared_ptr<const ReportTextLines> ReportTextLines::layout(const ReportRichText &text, qreal width)
{
    return layout(text, width, true);
}

std::shared_ptr<const ReportTextLines> ReportTextLines::measure(const ReportRichText &text, qreal width)
{
    return layout(text, width, false);
}

std::shared_ptr<const ReportTextLines> ReportTextLines::layout(
    const ReportRichText &text, qreal width, bool toDraw)
{
    auto lines = std::make_shared<ReportTextLines>();
    lines->m_width = width;
    std::vector<FontMeasures *> measures;
    measures.reserve(text.runs().size());
    for (const ReportTextRun &run : text.runs())
        measures.push_back(measuresFor(run));
    if (toDraw) {
        lines->m_runs = text.runs();
        lines->m_fonts.reserve(measures.size());
        for (const FontMeasures *measure : measures)
            lines->m_fonts.push_back(measure->font);
        // The text is drawn from the segments; the runs keep only their looks.
        for (ReportTextRun &run : lines->m_runs)
            run.text.clear();
    }

    qreal y = 0;
    std::vector<Item> items;
    std::vector<Item> lineItems;
    int paragraphRun = 0;

    auto finishLine = [&](std::vector<Item> &onLine, int emptyLineRun) {
        // Spaces at the end of a line take no room.
        while (!onLine.empty() && onLine.back().isSpace)
            onLine.pop_back();
        qreal ascent = 0;
        qreal descent = 0;
        qreal lineWidth = 0;
        for (const Item &item : onLine) {
            ascent = std::max(ascent, measures[item.run]->ascent);
            descent = std::max(descent, measures[item.run]->descent);
            lineWidth += item.width;
        }
        const int alignmentRun = onLine.empty() ? emptyLineRun : onLine.front().run;
        if (onLine.empty() && emptyLineRun >= 0 && emptyLineRun < int(measures.size())) {
            ascent = measures[emptyLineRun]->ascent;
            descent = measures[emptyLineRun]->descent;
        }
        const qreal height = (ascent + descent) * lineSpacingFactor;
        Line line;
        line.top = y;
        line.height = height;
        line.baseline = y + (height - ascent - descent) / 2 + ascent;
        line.firstSegment = int(lines->m_segments.size());
        line.segmentCount = 0;
        if (!toDraw) {
            lines->m_lines.push_back(line);
            y += height;
            onLine.clear();
            return;
        }
        qreal x = 0;
        if (alignmentRun >= 0 && alignmentRun < lines->m_runs.size()) {
            const Qt::Alignment alignment = lines->m_runs.at(alignmentRun).alignment;
            if (alignment & Qt::AlignRight)
                x = std::max<qreal>(0, width - lineWidth);
            else if (alignment & Qt::AlignHCenter)
                x = std::max<qreal>(0, (width - lineWidth) / 2);
        }
        for (const Item &item : onLine) {
            if (lines->m_segments.size() > size_t(line.firstSegment)
                && lines->m_segments.back().run == item.run) {
                Segment &segment = lines->m_segments.back();
                segment.text += item.text;
                segment.width += item.width;
            } else {
                lines->m_segments.push_back({item.run, item.text.toString(), x, item.width});
            }
            x += item.width;
        }
        line.segmentCount = int(lines->m_segments.size()) - line.firstSegment;
        lines->m_lines.push_back(line);
        y += height;
        onLine.clear();
    };

    auto layoutParagraph = [&]() {
        lineItems.clear();
        qreal x = 0;
        bool hasContent = false;
        size_t i = 0;
        while (i < items.size()) {
            if (items[i].isSpace) {
                if (hasContent) {
                    lineItems.push_back(items[i]);
                    x += items[i].width;
                }
                ++i;
                continue;
            }
            // A word: the items up to the next space, which may change run inside it.
            size_t end = i;
            qreal wordWidth = 0;
            while (end < items.size() && !items[end].isSpace)
                wordWidth += items[end++].width;
            if (hasContent && x + wordWidth > width + 0.001) {
                finishLine(lineItems, paragraphRun);
                x = 0;
                hasContent = false;
            }
            if (!hasContent && wordWidth > width + 0.001) {
                // Wider than a line: broken between its letters.
                for (size_t k = i; k < end; ++k) {
                    const Item &item = items[k];
                    FontMeasures *m = measures[item.run];
                    qsizetype start = 0;
                    while (start < item.text.size()) {
                        qsizetype length = item.text.at(start).isHighSurrogate() ? 2 : 1;
                        const QStringView letter = item.text.mid(start, length);
                        const qreal letterWidth = m->advance(letter);
                        if (hasContent && x + letterWidth > width + 0.001) {
                            finishLine(lineItems, paragraphRun);
                            x = 0;
                            hasContent = false;
                        }
                        if (!lineItems.empty() && lineItems.back().run == item.run
                            && !lineItems.back().isSpace
                            && lineItems.back().text.data() + lineItems.back().text.size() == letter.data()) {
                            lineItems.back().text = QStringView(
                                lineItems.back().text.data(), lineItems.back().text.size() + letter.size());
                            lineItems.back().width += letterWidth;
                        } else {
                            lineItems.push_back({item.run, letter, letterWidth, false});
                        }
                        x += letterWidth;
                        hasContent = true;
                        start += length;
                    }
                }
            } else {
                for (size_t k = i; k < end; ++k)
                    lineItems.push_back(items[k]);
                x += wordWidth;
                hasContent = true;
            }
            i = end;
        }
        finishLine(lineItems, paragraphRun);
        items.clear();
    };

    bool paragraphOpen = false;
    for (int r = 0; r < text.runs().size(); ++r) {
        const QString &runText = text.runs().at(r).text;
        FontMeasures *m = measures[r];
        qsizetype position = 0;
        const qsizetype size = runText.size();
        while (position < size) {
            const QChar c = runText.at(position);
            if (!paragraphOpen) {
                paragraphRun = r;
                paragraphOpen = true;
            }
            if (c == QLatin1Char('\n')) {
                layoutParagraph();
                paragraphOpen = false;
                ++position;
                continue;
            }
            qsizetype end = position;
            const bool space = isSpace(c);
            while (end < size && runText.at(end) != QLatin1Char('\n') && isSpace(runText.at(end)) == space)
                ++end;
            const QStringView piece = QStringView(runText).mid(position, end - position);
            const qreal pieceWidth = space ? m->space * qreal(piece.size()) : m->advance(piece);
            items.push_back({r, piece, pieceWidth, space});
            position = end;
        }
    }
    if (paragraphOpen) {
        layoutParagraph();
    } else if (!text.runs().isEmpty() && text.runs().last().text.endsWith(QLatin1Char('\n'))) {
        // A text that ends its last paragraph begins an empty one, as a text document does.
        paragraphRun = int(text.runs().size()) - 1;
        layoutParagraph();
    }
    lines->m_height = y;
    return lines;
}

void ReportTextLines::draw(QPainter *painter, const QPointF &origin, qreal from, qreal to) const
{
    if (!painter)
        return;
    int currentRun = -1;
    for (const Line &line : m_lines) {
        // A line belongs to the part its top falls in and is drawn whole there. With tops 0, 14
        // and 28, the part from 14 to 28 draws only the second line; the 0.01 absorbs rounding in
        // the part's bounds.
        if (line.top + 0.01 < from)
            continue;
        // The tops ascend, so no later line can fall in this part.
        if (line.top >= to - 0.01)
            break;
        for (int s = line.firstSegment; s < line.firstSegment + line.segmentCount; ++s) {
            const Segment &segment = m_segments[size_t(s)];
            if (segment.run != currentRun) {
                currentRun = segment.run;
                painter->setFont(m_fonts[size_t(currentRun)]);
                painter->setPen(m_runs.at(currentRun).color);
            }
            painter->drawText(
                QPointF(origin.x() + segment.x, origin.y() + line.baseline - from), segment.text);
        }
    }
}

// Takes a point in the text's own coordinates and returns -1 when it lies beside or between the
// segments, or outside the lines. Lower edges count and upper ones do not, so a point on the
// border of two lines belongs to the lower line.
int ReportTextLines::runAtPoint(const QPointF &point) const
{
    for (const Line &line : m_lines) {
        if (point.y() < line.top || point.y() >= line.top + line.height)
            continue;
        for (int s = line.firstSegment; s < line.firstSegment + line.segmentCount; ++s) {
            const Segment &segment = m_segments[size_t(s)];
            if (point.x() >= segment.x && point.x() < segment.x + segment.width)
                return segment.run;
        }
        return -1;
    }
    return -1;
}
