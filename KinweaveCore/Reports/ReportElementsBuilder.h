#pragma once

#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportBaseElement.h"
#include "KinweaveCore/Reports/ReportRichText.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class LocalizationManager;
class ManagedObject;
class ReportSectionElement;
class ReportTableCellElement;
class ReportTableElement;
class ReportTextElement;
class SourceContainer;
class SourceRelation;

// Makes the parts every report is made of, in a style: the title, headings, paragraphs, tables
// with a header row, texts that open an object when clicked, and numbered citations gathered into
// a list of sources at the end. Generators describe their report through it and take the
// elements it made.
class ReportElementsBuilder
{
public:
    ReportElementsBuilder(std::shared_ptr<const BaseReportGeneratorBaseStyle> style,
        std::shared_ptr<const LocalizationManager> localizationManager);
    ~ReportElementsBuilder();

    const BaseReportGeneratorBaseStyle &style() const { return *m_style; }
    const ReportTextRun &look(ReportTextRole role) const;
    ReportRichText text(const QString &text, ReportTextRole role) const;
    // A text that opens the object (its objectIDString) when clicked, in the look of the names one can
    // click.
    ReportRichText linkText(const QString &text, const ManagedObject *object, ReportTextRole role) const;
    // The look of linkText, without the object.
    ReportTextRun linkLook(ReportTextRole role) const;

    // The elements go to the report in the order they are added; a section or cell that is open takes
    // them instead (see beginSection).
    void addElement(const std::shared_ptr<ReportBaseElement> &element);
    // The report's title with a line under it, with a picture on each side when given.
    void addTitle(const ReportRichText &title, const QString &subtitle, const QImage &leftImage = {},
        const QImage &rightImage = {});
    // A heading: kept with what follows.
    std::shared_ptr<ReportTextElement> addHeading(
        const QString &heading, ReportTextRole role = ReportTextRole::Heading);
    std::shared_ptr<ReportTextElement> addParagraph(
        const ReportRichText &paragraph, ReportTextRole spacingRole = ReportTextRole::Body);

    // A table over the whole width, its first row the header, its columns weighted.
    std::shared_ptr<ReportTableElement> addTable(
        const QStringList &headers, const QList<qreal> &columnWidths);
    // A row of cells; an object given makes the whole row open it when clicked.
    void addTableRow(
        ReportTableElement *table, const QList<ReportRichText> &cells, const ManagedObject *object = nullptr);
    // A table of label and value rows without header (a person's names, say).
    std::shared_ptr<ReportTableElement> addDetailsTable(const QList<QPair<QString, ReportRichText>> &rows);

    // Elements added from now on go into a new section (on the style's section background when
    // asked) until endSection.
    std::shared_ptr<ReportSectionElement> beginSection(bool tinted);
    void endSection();

    // The number of a citation in the report's list of sources (one number per source and page).
    int numberOfCitation(const SourceRelation *citation);
    // The marks of the citations of a record (" [1, 3]"), empty when it cites nothing.
    ReportRichText citationMarks(const SourceContainer *container);
    bool hasCitations() const { return !m_citations.isEmpty(); }
    // The list of the sources cited, numbered, under a heading (none when it is empty).
    void addCitationsList(const QString &heading);

    ReportElementList takeElements();

private:
    std::shared_ptr<ReportTableCellElement> newCell(const ReportRichText &text, bool header) const;

    std::shared_ptr<const BaseReportGeneratorBaseStyle> m_style;
    std::shared_ptr<const LocalizationManager> m_localizationManager;
    // The style's looks and colours as the builder uses them, read once: long lists make millions
    // of cells.
    QList<ReportTextRun> m_looks;
    QColor m_ruleColor;
    QColor m_accentColor;
    QColor m_tableHeaderBackgroundColor;
    ReportElementList m_elements;
    std::shared_ptr<ReportSectionElement> m_openSection;
    QHash<QString, int> m_numberByCitationKey;
    QList<const SourceRelation *> m_citations;
};
