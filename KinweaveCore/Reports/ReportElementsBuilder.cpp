/*
 * Turns texts, pictures and records into a flat, ordered list of styled report elements that a
 * generator collects at the end with takeElements. New elements pass through addElement, which
 * puts them into the open section if there is one and otherwise at the end of the list. Looks and
 * three colours are read from the style once, at construction, and shared by the text and cell
 * methods. Citations get numbers as their marks are made, so addCitationsList belongs after the
 * last text that cites something. Tables and sections join the list before they are filled, and
 * their contents follow through the shared pointer.
 */
#include "KinweaveCore/Reports/ReportElementsBuilder.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Reports/ReportImageElement.h"
#include "KinweaveCore/Reports/ReportSectionElement.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

namespace {
namespace K = ReportStyleKeys;
using R = ReportTextRole;

// Room in points: above a heading, after a table, the height of a title's pictures.
constexpr qreal headingSpacingBefore = 16;
// Also used after sections, so a section and a table leave the same room below them.
constexpr qreal tableSpacingAfter = 14;
constexpr qreal titleImageHeight = 56;
constexpr qreal ruleHeight = 0.75;
} // namespace

// The style must not be null: the colours and looks are read from it here. They are read through
// m_style because the parameter has already been moved from, which works because m_style is
// declared before the colours.
ReportElementsBuilder::ReportElementsBuilder(std::shared_ptr<const BaseReportGeneratorBaseStyle> style,
    std::shared_ptr<const LocalizationManager> localizationManager)
    : m_style(std::move(style))
    , m_localizationManager(std::move(localizationManager))
    , m_ruleColor(m_style->colorWithKey(QString::fromLatin1(K::RuleColorKey)))
    , m_accentColor(m_style->colorWithKey(QString::fromLatin1(K::AccentColorKey)))
    , m_tableHeaderBackgroundColor(
          m_style->colorWithKey(QString::fromLatin1(K::TableHeaderBackgroundColorKey)))
{
    // The list index is the role's number. A role with a higher number than CitationMark is not
    // read here, and look would answer it with the Body look.
    for (int role = 0; role <= int(R::CitationMark); ++role)
        m_looks << m_style->runForRole(ReportTextRole(role));
}

// The reference points into m_looks, which is filled only in the constructor, so it holds as long
// as the builder lives. A caller that wants a variation must copy the run first.
const ReportTextRun &ReportElementsBuilder::look(ReportTextRole role) const
{
    const int index = int(role);
    return m_looks.at(index >= 0 && index < m_looks.size() ? index : int(R::Body));
}

ReportElementsBuilder::~ReportElementsBuilder() = default;

ReportRichText ReportElementsBuilder::text(const QString &text, ReportTextRole role) const
{
    return ReportRichText(text, look(role));
}

// Only the colour comes from the Link role. Everything else stays as in the given role, so a link
// in a table cell keeps the cell's text look.
ReportTextRun ReportElementsBuilder::linkLook(ReportTextRole role) const
{
    ReportTextRun run = look(role);
    run.color = look(R::Link).color;
    return run;
}

ReportRichText ReportElementsBuilder::linkText(
    const QString &text, const ManagedObject *object, ReportTextRole role) const
{
    ReportTextRun run = linkLook(role);
    // The ID goes on a copy of the run, so the shared looks stay free of object attributes.
    // Without an object the text has the link colour but carries no ID.
    if (object)
        run.attributes << ReportBaseElement::objectIDAttribute(object->objectIDString());
    return ReportRichText(text, run);
}

void ReportElementsBuilder::addElement(const std::shared_ptr<ReportBaseElement> &element)
{
    if (!element)
        return;
    if (m_openSection)
        m_openSection->addElement(element);
    else
        m_elements << element;
}

// Without pictures the title and subtitle are added directly, in the alignment they came with.
// With at least one picture they are centred in the middle cell of a one-row table. The rule
// follows in both cases.
void ReportElementsBuilder::addTitle(
    const ReportRichText &title, const QString &subtitle, const QImage &leftImage, const QImage &rightImage)
{
    ReportRichText centredTitle = title;
    ReportRichText centredSubtitle = text(subtitle, R::Subtitle);
    const bool pictures = !leftImage.isNull() || !rightImage.isNull();
    if (pictures) {
        centredTitle.setAlignment(Qt::AlignHCenter);
        centredSubtitle.setAlignment(Qt::AlignHCenter);
    }
    auto titleElement = std::make_shared<ReportTextElement>(centredTitle);
    titleElement->setSpacingAfter(m_style->spacingAfterRole(R::Title));
    auto subtitleElement = std::make_shared<ReportTextElement>(centredSubtitle);
    subtitleElement->setSpacingAfter(6);
    if (!pictures) {
        addElement(titleElement);
        if (!subtitle.isEmpty())
            addElement(subtitleElement);
    } else {
        // The pictures stand in the outer columns, the title between them.
        auto table = std::make_shared<ReportTableElement>();
        table->setColumnWidths({1, 4, 1});
        // A null image still gives a cell, an empty one, so the row has its three columns and the
        // title stays in the middle when only one picture is given.
        auto pictureCell = [](const QImage &image) {
            auto cell = std::make_shared<ReportTableCellElement>();
            if (!image.isNull()) {
                // Pictures are scaled up as well as down to the fixed height: 200 by 100 becomes
                // 112 by 56. The width limit of 1000 matters only for extremely wide ones: 4000 by
                // 100 becomes 1000 by 25.
                const QSizeF size =
                    QSizeF(image.size()).scaled(QSizeF(1000, titleImageHeight), Qt::KeepAspectRatio);
                auto picture = std::make_shared<ReportImageElement>(image, size);
                cell->addElement(picture);
            }
            return cell;
        };
        auto middle = std::make_shared<ReportTableCellElement>();
        middle->addElement(titleElement);
        if (!subtitle.isEmpty())
            middle->addElement(subtitleElement);
        table->addRow({pictureCell(leftImage), middle, pictureCell(rightImage)});
        table->setSpacingAfter(6);
        addElement(table);
    }
    // A rule under the title.
    auto rule = std::make_shared<ReportSectionElement>();
    rule->setPadding(QMarginsF(0, ruleHeight, 0, 0));
    rule->setBackgroundColor(m_style->colorWithKey(QString::fromLatin1(K::AccentColorKey)));
    rule->setSpacingAfter(m_style->spacingAfterRole(R::Subtitle));
    addElement(rule);
}

std::shared_ptr<ReportTextElement> ReportElementsBuilder::addHeading(
    const QString &heading, ReportTextRole role)
{
    auto element = std::make_shared<ReportTextElement>(text(heading, role));
    // A main heading gets 16 points above it, a heading of any other role 8.
    element->setSpacingBefore(role == R::Heading ? headingSpacingBefore : headingSpacingBefore / 2);
    element->setSpacingAfter(m_style->spacingAfterRole(role));
    element->setKeepWithNext(true);
    addElement(element);
    return element;
}

// The role decides only the room after the paragraph; the text keeps the looks it already has.
std::shared_ptr<ReportTextElement> ReportElementsBuilder::addParagraph(
    const ReportRichText &paragraph, ReportTextRole spacingRole)
{
    auto element = std::make_shared<ReportTextElement>(paragraph);
    element->setSpacingAfter(m_style->spacingAfterRole(spacingRole));
    addElement(element);
    return element;
}

// Header and body cells differ in padding, background and bottom border. Empty content gives a
// cell without a text element, which addTable uses as the pattern for its packed rows.
std::shared_ptr<ReportTableCellElement> ReportElementsBuilder::newCell(
    const ReportRichText &content, bool header) const
{
    auto cell = std::make_shared<ReportTableCellElement>();
    cell->setPadding(QMarginsF(5, header ? 4 : 3.5, 5, header ? 4 : 3.5));
    if (header) {
        cell->setBackgroundColor(m_tableHeaderBackgroundColor);
        cell->setBorderWidths(QMarginsF(0, 0, 0, 0.9));
        cell->setBottomBorderColor(m_accentColor);
    } else {
        cell->setBorderWidths(QMarginsF(0, 0, 0, 0.5));
        cell->setBottomBorderColor(m_ruleColor);
    }
    if (!content.isEmpty())
        cell->addElement(std::make_shared<ReportTextElement>(content));
    return cell;
}

std::shared_ptr<ReportTableElement> ReportElementsBuilder::addTable(
    const QStringList &headers, const QList<qreal> &columnWidths)
{
    auto table = std::make_shared<ReportTableElement>();
    table->setColumnWidths(columnWidths);
    // Its rows are kept as their texts until they are drawn: a list may have millions of cells.
    table->setPackedCell(newCell(ReportRichText(), false));
    // Header cells are real cells, unlike the packed body rows. With no headers there is neither a
    // header row nor a header count, as in the citations list.
    if (!headers.isEmpty()) {
        ReportTableElement::Row row;
        for (qsizetype i = 0; i < headers.size(); ++i)
            row << newCell(text(headers.at(i), R::TableHeader), true);
        table->addRow(row);
        table->setHeaderRowsCount(1);
    }
    table->setSpacingAfter(tableSpacingAfter);
    addElement(table);
    return table;
}

void ReportElementsBuilder::addTableRow(
    ReportTableElement *table, const QList<ReportRichText> &cells, const ManagedObject *object)
{
    if (!table)
        return;
    // Packed rows hand over the texts and one object ID for the whole row, with an empty string
    // for no object. Otherwise real cells are built and each one carries the ID, so that the whole
    // row answers to it.
    if (table->hasPackedCell()) {
        table->addPackedRow(cells, object ? object->objectIDString() : QString());
        return;
    }
    ReportTableElement::Row row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        std::shared_ptr<ReportTableCellElement> cell = newCell(cells.at(i), false);
        if (object)
            cell->addObjectIDAttribute(object->objectIDString());
        row << cell;
    }
    table->addRow(row);
}

std::shared_ptr<ReportTableElement> ReportElementsBuilder::addDetailsTable(
    const QList<QPair<QString, ReportRichText>> &rows)
{
    auto table = std::make_shared<ReportTableElement>();
    table->setColumnWidths({1, 3});
    for (const auto &[label, value] : rows) {
        // Labels have the size and weight of table text but the colour of the Small role, which
        // sets them apart from the values.
        ReportRichText labelText = text(label, R::TableBody);
        labelText.setColor(look(R::Small).color);
        table->addRow({newCell(labelText, false), newCell(value, false)});
    }
    table->setSpacingAfter(tableSpacingAfter);
    addElement(table);
    return table;
}

std::shared_ptr<ReportSectionElement> ReportElementsBuilder::beginSection(bool tinted)
{
    // Closing the previous section first means sections begun here follow one another and never
    // nest.
    endSection();
    auto section = std::make_shared<ReportSectionElement>();
    if (tinted) {
        section->setBackgroundColor(m_style->colorWithKey(QString::fromLatin1(K::SectionBackgroundColorKey)));
        section->setPadding(QMarginsF(10, 8, 10, 8));
        section->setCornerRadius(4);
    }
    section->setSpacingAfter(tableSpacingAfter);
    // The section takes its place in the report now, before it has contents, and stays there even
    // if nothing is added to it.
    m_elements << section;
    m_openSection = section;
    return section;
}

void ReportElementsBuilder::endSection()
{
    m_openSection.reset();
}

// A number is the citation's position in m_citations plus one, given at first request; 0 means
// there was no citation. Pointers are kept, not copies, so the citations must stay alive until
// addCitationsList has run.
int ReportElementsBuilder::numberOfCitation(const SourceRelation *citation)
{
    if (!citation)
        return 0;
    const Source *source = citation->source();
    // Pages "12" and " 12 " of one source share a key and so a number, while page "13" gets
    // another. A citation without a source is keyed by its own ID, so it does not merge with other
    // sourceless ones.
    const QString key = (source ? source->objectIDString() : citation->objectIDString()) + QLatin1Char('|')
        + citation->page().trimmed();
    if (const auto found = m_numberByCitationKey.constFind(key); found != m_numberByCitationKey.cend())
        return found.value();
    m_citations << citation;
    const int number = int(m_citations.size());
    m_numberByCitationKey.insert(key, number);
    return number;
}

ReportRichText ReportElementsBuilder::citationMarks(const SourceContainer *container)
{
    if (!container)
        return {};
    QList<int> numbers;
    for (const SourceRelation *citation : container->sourceRelations()) {
        const int number = numberOfCitation(citation);
        if (number > 0 && !numbers.contains(number))
            numbers << number;
    }
    if (numbers.isEmpty())
        return {};
    // Numbers follow the first mention in the whole report, not the order in this record.
    // Relations numbered 3, 1 and 3 give " [1, 3]": the repeat is dropped above and the rest
    // sorted here.
    std::sort(numbers.begin(), numbers.end());
    QStringList marks;
    for (int number : std::as_const(numbers))
        marks << QString::number(number);
    return text(QStringLiteral(" [") + marks.join(QStringLiteral(", ")) + QLatin1Char(']'), R::CitationMark);
}

void ReportElementsBuilder::addCitationsList(const QString &heading)
{
    if (m_citations.isEmpty())
        return;
    if (!heading.isEmpty())
        addHeading(heading);
    std::shared_ptr<ReportTableElement> table = addTable({}, {1, 14});
    // Rows follow m_citations, so i + 1 is the same number that numberOfCitation gave out. A
    // citation first numbered after this call has a mark but no row.
    for (qsizetype i = 0; i < m_citations.size(); ++i) {
        const SourceRelation *citation = m_citations.at(i);
        const Source *source = citation->source();
        ReportRichText description;
        if (source) {
            ReportTextRun titleLook = look(R::TableBody);
            titleLook.weight = QFont::DemiBold;
            const QString title = source->title().trimmed();
            // A blank title is replaced by the source's description. Title "T", author "A" and no
            // publication give "T. A", and a page then follows after ", ".
            description.append(title.isEmpty() ? source->objectDescription() : title, titleLook);
            QStringList details;
            for (const QString &part : {source->author(), source->publication()}) {
                if (!part.trimmed().isEmpty())
                    details << part.trimmed();
            }
            if (!details.isEmpty())
                description.append(
                    QStringLiteral(". ") + details.join(QStringLiteral(", ")), look(R::TableBody));
        }
        // The page is left out when there is no localization manager. The leading comma is dropped
        // when no source text comes before it.
        if (!citation->page().trimmed().isEmpty() && m_localizationManager)
            description.append((description.isEmpty() ? QString() : QStringLiteral(", "))
                    + m_localizationManager->localizedStringWithFormat(
                        QStringLiteral("_Output_Report_SourcePage"), citation->page().trimmed()),
                look(R::TableBody));
        // The row carries the source's ID, or the citation's own when it has no source. The cast
        // gives both branches a common pointer type.
        addTableRow(table.get(), {text(QString::number(i + 1) + QLatin1Char('.'), R::TableBody), description},
            source ? static_cast<const ManagedObject *>(source) : citation);
    }
}

ReportElementList ReportElementsBuilder::takeElements()
{
    // The section is closed first, so that later elements do not end up in one already handed
    // over. The list is left empty, but the citations and their numbers stay, so numbering goes on
    // if the builder is used again.
    endSection();
    ReportElementList elements;
    elements.swap(m_elements);
    return elements;
}
