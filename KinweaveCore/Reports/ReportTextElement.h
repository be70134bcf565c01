#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"
#include "KinweaveCore/Reports/ReportRichText.h"

#include <vector>

class ReportTextLines;
struct ReportBreak;

// Where a text whose lines begin at tops may break, moved by offset: between its lines, one line
// alone at the foot or the head of a page taken only when nothing else fits.
void appendBreaksBetweenLines(std::vector<ReportBreak> &breaks, qreal offset, const std::vector<qreal> &tops);

// A text of one or more paragraphs; it breaks between its lines, never leaving a single line of a
// longer paragraph alone on a page when it can help it.
class ReportTextElement : public ReportBaseElement
{
public:
    ReportTextElement() = default;
    explicit ReportTextElement(const ReportRichText &text);

    Kind kind() const override { return Kind::Text; }

    const ReportRichText &text() const { return m_text; }
    void setText(const ReportRichText &text);
    // The text after fixAttributes: what the report editor hands back.
    void setTextAndFixAttributes(const ReportRichText &text);

    std::unique_ptr<ReportElementLayout> newLayout(qreal width, const ReportLayoutContext &context) override;
    // The lines at a width, shared while anyone holds them and the text and the width stay (copies
    // share them too).
    std::shared_ptr<const ReportTextLines> linesForWidth(qreal width);

protected:
    ReportTextElement(const ReportTextElement &other) = default;
    std::shared_ptr<ReportBaseElement> copyElement(bool setOriginalElement) const override;
    void writeContent(QDataStream &stream) const override;
    bool readContent(QDataStream &stream, int depth) override;

private:
    ReportRichText m_text;
    std::weak_ptr<const ReportTextLines> m_lines;
};
