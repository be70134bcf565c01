#pragma once

#include "KinweaveCore/Reports/ReportContainerElement.h"

// A group of elements on a common background (a person's block in a list report, a framed
// summary); it breaks between and inside its elements, its background running on.
class ReportSectionElement : public ReportContainerElement
{
public:
    ReportSectionElement() = default;

    Kind kind() const override { return Kind::Section; }
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius) { m_cornerRadius = radius; }

    std::unique_ptr<ReportElementLayout> newLayout(qreal width, const ReportLayoutContext &context) override;

protected:
    ReportSectionElement(const ReportSectionElement &other, bool setOriginalElement);
    std::shared_ptr<ReportBaseElement> copyElement(bool setOriginalElement) const override;
    void writeContent(QDataStream &stream) const override;
    bool readContent(QDataStream &stream, int depth) override;

private:
    qreal m_cornerRadius = 0;
};
