/*
 * Turns a list of elements into pages in two steps: one tall layout of all elements at the first
 * format's content width, then cuts through it at the breaks that layout offers. A page stores
 * just its range within the tall layout; its pieces are placed when first needed and dropped once
 * enough other pages have been used. Changes set a flag, and the next page query lays out again
 * with the last formats, but layoutWithPageFormats must have run once before there are any pages.
 * Archives hold elements and settings, not the layout.
 */
#include "KinweaveCore/Reports/ReportController.h"

#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportControllerDelegateProtocol.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportsLogging.h"

#include "platform/SoftCheck.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {
// Tolerance for comparing heights that are sums of fractions, so that rounding alone neither
// pushes fitting content to the next page nor adds an empty one.
constexpr qreal epsilon = 0.01;
// Checked before an element count read from data sizes a list.
constexpr qint32 maximumArchivedElements = 10000000;
} // namespace

ReportController::ReportController()
    : m_renderer(std::make_shared<ReportPageBackgroundRenderer>())
{
}

ReportController::~ReportController()
{
    // Pieces keep rows laid out for their page alone, whose cells lead to the elements.
    m_pages.clear();
    m_root.reset();
    // The elements are shared and can outlive the controller, so their pointers back to it are
    // cleared.
    adoptElements(false);
}

void ReportController::adoptElements(bool adopt)
{
    for (const std::shared_ptr<ReportBaseElement> &element : std::as_const(m_elements))
        element->m_controller = adopt ? this : nullptr;
}

void ReportController::setReportElements(const ReportElementList &elements)
{
    // Released before the check below, which leaves out elements that have a controller; those
    // this report already holds can thus be set again.
    adoptElements(false);
    m_elements.clear();
    for (const std::shared_ptr<ReportBaseElement> &element : elements) {
        if (!element || element->m_container || element->m_controller)
            continue;
        m_elements << element;
    }
    adoptElements(true);
    setNeedsLayout();
}

QList<ReportBaseElement *> ReportController::reportElements() const
{
    QList<ReportBaseElement *> elements;
    elements.reserve(m_elements.size());
    for (const std::shared_ptr<ReportBaseElement> &element : m_elements)
        elements << element.get();
    return elements;
}

void ReportController::removeReportElement(ReportBaseElement *element)
{
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        if (m_elements.at(i).get() == element) {
            // Cleared while the element is surely alive: the list may hold the last reference to
            // it.
            element->m_controller = nullptr;
            m_elements.removeAt(i);
            // Null, because the element may be gone by now; a delegate has to accept a change
            // without an element.
            elementDidChange(nullptr);
            return;
        }
    }
}

void ReportController::setPageBackgroundRenderer(std::shared_ptr<ReportPageBackgroundRenderer> renderer)
{
    // Null gives a plain renderer, so m_renderer stays set, as reading an archive into it
    // requires.
    m_renderer = renderer ? std::move(renderer) : std::make_shared<ReportPageBackgroundRenderer>();
}

// Nothing is laid out here: several edits in a row cost one layout, made at the next page query.
// The delegate is told before that layout happens.
void ReportController::elementDidChange(ReportBaseElement *element)
{
    setNeedsLayout();
    if (m_delegate)
        m_delegate->reportControllerDidChangeElement(this, element);
}

// Lays out from scratch. Without elements or formats there are no pages, yet the layout counts as
// done, so elements set later are laid out with these formats at the next query.
void ReportController::layoutWithPageFormats(QList<ReportPageFormat> &formats)
{
    m_formats = formats;
    m_laidOut = true;
    m_needsLayout = false;
    // Pieces point to layouts under m_root, so they go before it.
    m_pages.clear();
    m_placedPages.clear();
    m_root.reset();
    if (m_elements.isEmpty() || m_formats.isEmpty())
        return;
    const ReportPageFormat &first = m_formats.first();
    ReportLayoutContext context;
    // An unbounded page has no height to fit into; the huge number keeps this limit from shrinking
    // or splitting anything.
    context.maximumUnbreakableHeight = first.isUnbounded() ? 1e9 : first.contentRect().height();
    m_root = std::make_unique<ReportStackLayout>(
        nullptr, reportElements(), first.contentRect().width(), QMarginsF(), context);
    std::vector<ReportBreak> breaks;
    breaks.reserve(size_t(m_elements.size()) * 4);
    m_root->appendBreaks(breaks, 0);
    paginate(breaks, m_root->height());
}

// Cuts the tall layout into pages; breaks must come in ascending y, as the scan stops at the first
// one too far down. Example: height 1000, 700 available, breaks at 300 (good), 650 (poor) and 720
// (good), nothing repeated. Page one ends at 300, since a good break beats a later poor one. From
// 300 the remaining 700 fits, so page two takes it all. With 20 repeated at the break at 300, 720
// would not fit: page two would end at 720 and a third would take the rest.
void ReportController::paginate(const std::vector<ReportBreak> &breaks, qreal height)
{
    qreal start = 0;
    qreal repeated = 0;
    size_t next = 0;
    // The second condition gives content of no height one page.
    while (start < height - epsilon || m_pages.empty()) {
        // Pages beyond the list use the last format: with 2 formats, page index 5 takes the format
        // at index 1.
        const ReportPageFormat &format =
            m_formats.at(std::min<qsizetype>(qsizetype(m_pages.size()), m_formats.size() - 1));
        Page page;
        page.format = format;
        page.from = start;
        const qreal available = format.contentRect().height();
        if (format.isUnbounded() || height - start + repeated <= available + epsilon) {
            page.to = height;
            m_pages.push_back(std::move(page));
            break;
        }
        // Breaks at or above the page's start would give a page without content. Skipping them
        // makes every cut lie below the start, which is what ends the loop.
        while (next < breaks.size() && breaks[next].y <= start + epsilon)
            ++next;
        qsizetype good = -1;
        qsizetype poor = -1;
        qsizetype forced = -1;
        size_t i = next;
        for (; i < breaks.size() && breaks[i].y - start + repeated <= available + epsilon; ++i) {
            if (breaks[i].y <= start + epsilon)
                continue;
            if (breaks[i].quality == ReportBreak::Forced) {
                forced = qsizetype(i);
                break;
            }
            if (breaks[i].quality == ReportBreak::Good)
                good = qsizetype(i);
            else
                poor = qsizetype(i);
        }
        // Within a kind the lowest fitting break wins, as later ones overwrite earlier ones in the
        // scan.
        qsizetype chosen = forced >= 0 ? forced : good >= 0 ? good : poor;
        // Nothing fits: what cannot be broken goes on the page as it is.
        if (chosen < 0 && next < breaks.size())
            chosen = qsizetype(next);
        // No break is left below the start, so the rest goes on this page even if it is too tall.
        if (chosen < 0) {
            page.to = height;
            m_pages.push_back(std::move(page));
            break;
        }
        page.to = breaks[size_t(chosen)].y;
        m_pages.push_back(std::move(page));
        start = breaks[size_t(chosen)].y;
        // Height that the next page spends on repeated rows before its own content; it is added
        // wherever that page's content is measured.
        repeated = breaks[size_t(chosen)].repeatedHeight;
        next = size_t(chosen) + 1;
    }
}

// Does nothing before the first layoutWithPageFormats, when no formats are known. Passes a copy
// because the callee assigns its argument to m_formats.
void ReportController::layoutIfNeeded()
{
    if (m_needsLayout && m_laidOut) {
        QList<ReportPageFormat> formats = m_formats;
        layoutWithPageFormats(formats);
    }
}

int ReportController::pageCount() const
{
    const_cast<ReportController *>(this)->layoutIfNeeded();
    return int(m_pages.size());
}

ReportPageFormat ReportController::pageFormatOfPage(int page) const
{
    const_cast<ReportController *>(this)->layoutIfNeeded();
    KW_CHECK(page >= 0 && page < int(m_pages.size()), return ReportPageFormat());
    const Page &laidOut = m_pages[size_t(page)];
    ReportPageFormat format = laidOut.format;
    if (format.isUnbounded()) {
        const QRectF content = format.contentRect();
        // The content ends above whichever reaches further in, margin or border. With the
        // content's top at 40, 1200 used and 36 here, the page is 1276 high.
        const qreal bottomMargin = std::max(format.margins().bottom(), format.borderWidths().bottom());
        const qreal used = m_root ? laidOut.to - laidOut.from : 0;
        format.setPageSize(QSizeF(format.pageSize().width(), content.top() + used + bottomMargin));
    }
    return format;
}

// Keeps m_placedPages in order of use. After pages 0 to 8 are asked for in turn, page 0 has lost
// its pieces; asking for 1 and then 9 drops page 2, as 1 has moved to the end. The page asked for
// is last in the list, so it is not the one dropped.
const std::vector<ReportPagePiece> &ReportController::piecesOfPage(int page)
{
    static const std::vector<ReportPagePiece> none;
    layoutIfNeeded();
    KW_CHECK(page >= 0 && page < int(m_pages.size()), return none);
    Page &laidOut = m_pages[size_t(page)];
    const auto kept = std::find(m_placedPages.begin(), m_placedPages.end(), page);
    if (kept != m_placedPages.end())
        m_placedPages.erase(kept);
    m_placedPages.push_back(page);
    // Memory stays that of a few pages however long the report: the page left longest ago lets go
    // of its pieces (and of the rows and lines laid out for it alone).
    if (m_placedPages.size() > size_t(placedPagesKept)) {
        Page &dropped = m_pages[size_t(m_placedPages.front())];
        dropped.placed = false;
        // Swapping with an empty vector frees the memory, which clear() would keep as capacity.
        std::vector<ReportPagePiece>().swap(dropped.pieces);
        m_placedPages.erase(m_placedPages.begin());
    }
    if (!laidOut.placed && m_root) {
        laidOut.placed = true;
        m_root->placePart(laidOut.from, laidOut.to, laidOut.format.contentRect().topLeft(), laidOut.pieces);
    }
    return laidOut.pieces;
}

void ReportController::drawPage(int page, const QRectF &dirtyRect, QPainter *painter)
{
    if (!painter || page < 0 || page >= pageCount())
        return;
    const ReportPageFormat format = pageFormatOfPage(page);
    // The printed number, not the index: with a first number of 5, page index 2 shows 7.
    const int number = m_startPageNumber + page;
    painter->save();
    if (m_renderer)
        m_renderer->setPageIndexInReport(page);
    if (m_renderer)
        m_renderer->drawPageBackground(painter, format, number);
    // Widened by 2 points, like each piece below, so that strokes reaching slightly outside a
    // rectangle are redrawn too. An invalid dirtyRect leaves this invalid and draws the whole
    // page.
    const QRectF dirty = dirtyRect.isValid() ? dirtyRect.adjusted(-2, -2, 2, 2) : QRectF();
    // Parents come first, so children are painted over their backgrounds. The loop walks the
    // page's own vector: a delegate called from it must not bring about a new layout, which would
    // clear that vector.
    for (const ReportPagePiece &piece : piecesOfPage(page)) {
        if (dirty.isValid() && !dirty.intersects(piece.rect.adjusted(-2, -2, 2, 2)))
            continue;
        piece.layout->drawPiece(painter, piece);
        if (m_delegate && piece.layout->element()) {
            painter->save();
            painter->translate(piece.rect.topLeft());
            m_delegate->reportControllerDrawAdditionalBordersForElement(
                this, piece.layout->element(), piece.rect.size(), painter);
            painter->restore();
        }
    }
    if (m_renderer) {
        // The renderer is shared, so its index is set again instead of being relied on after the
        // elements were drawn.
        m_renderer->setPageIndexInReport(page);
        m_renderer->drawPageForeground(painter, format, number);
    }
    painter->restore();
}

ReportBaseElement *ReportController::elementAtPosition(
    const QPointF &position, int page, QList<QVariantMap> *attributes)
{
    if (attributes)
        attributes->clear();
    if (page < 0 || page >= pageCount())
        return nullptr;
    const std::vector<ReportPagePiece> &pieces = piecesOfPage(page);
    ReportBaseElement *found = nullptr;
    // Backwards, because parents precede their children: the first hit is the innermost. The walk
    // goes on outwards until attributes turn up, so a text without any inside a cell with some
    // answers the text as element and the cell's attributes.
    for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
        if (!it->layout->element() || !it->rect.contains(position))
            continue;
        if (!found)
            found = it->layout->element();
        const QList<QVariantMap> here = it->layout->attributesAtPoint(*it, position);
        if (!here.isEmpty()) {
            if (attributes)
                *attributes = here;
            break;
        }
    }
    return found;
}

// The order and the fixed-size types are the format: any change here needs the same change in
// reportControllerFromData and a new archiveVersion.
QByteArray ReportController::dataFromReportController() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream.writeRawData(archiveMagic, 4);
    stream << archiveVersion;
    stream << bool(m_style);
    if (m_style)
        stream << m_style->identifier() << double(m_style->fontScaling());
    stream << bool(m_renderer);
    if (m_renderer)
        stream << *m_renderer;
    stream << qint32(m_startPageNumber) << qint32(m_elements.size());
    for (const std::shared_ptr<ReportBaseElement> &element : m_elements)
        ReportBaseElement::writeElement(stream, *element);
    return data;
}

// Builds a controller step by step and returns it only when every part was read; any refusal
// discards what was built. The result has no pages until layoutWithPageFormats is called.
std::unique_ptr<ReportController> ReportController::reportControllerFromData(const QByteArray &data)
{
    auto refuse = [](const char *why) {
        qCWarning(lcReports) << "Report data not read:" << why;
        return std::unique_ptr<ReportController>();
    };
    QDataStream stream(data);
    stream.setVersion(QDataStream::Qt_6_4);
    char magic[4] = {};
    if (stream.readRawData(magic, 4) != 4 || std::memcmp(magic, archiveMagic, 4) != 0)
        return refuse("not report data");
    quint32 version = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok)
        return refuse("cut short");
    // Both cases are refused; they are told apart only for the log line.
    if (version > archiveVersion)
        return refuse("written by a newer version of the program");
    if (version != archiveVersion)
        return refuse("unknown version");
    auto controller = std::make_unique<ReportController>();
    bool hasStyle = false;
    stream >> hasStyle;
    if (hasStyle) {
        QString identifier;
        double scaling = 1;
        stream >> identifier >> scaling;
        controller->m_style = BaseReportGeneratorBaseStyle::newStyleWithIdentifier(identifier);
        controller->m_style->setFontScaling(scaling);
    }
    bool hasRenderer = false;
    stream >> hasRenderer;
    if (hasRenderer)
        stream >> *controller->m_renderer;
    qint32 startPage = 1;
    qint32 count = 0;
    stream >> startPage >> count;
    // A stream keeps its first error, so this one check also covers the style and renderer fields
    // read above.
    if (stream.status() != QDataStream::Ok || count < 0 || count > maximumArchivedElements)
        return refuse("damaged header");
    controller->m_startPageNumber = startPage;
    ReportElementList elements;
    elements.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        std::shared_ptr<ReportBaseElement> element = ReportBaseElement::readElement(stream);
        if (!element || stream.status() != QDataStream::Ok)
            return refuse("damaged element");
        elements << element;
    }
    controller->setReportElements(elements);
    return controller;
}
