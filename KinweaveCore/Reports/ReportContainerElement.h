#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"

#include <QColor>
#include <QMarginsF>

// An element holding elements stacked inside padding, over an optional background: the base of
// sections and table cells.
class ReportContainerElement : public ReportBaseElement
{
public:
    const ReportElementList &elements() const { return m_elements; }
    void addElement(std::shared_ptr<ReportBaseElement> element);
    void insertElement(qsizetype index, std::shared_ptr<ReportBaseElement> element);
    QList<ReportBaseElement *> childElements() const override;
    bool removeChildElement(ReportBaseElement *element) override;

    // None: no background.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QMarginsF padding() const { return m_padding; }
    void setPadding(const QMarginsF &padding);

protected:
    ReportContainerElement() = default;
    ~ReportContainerElement() override;
    // Copies the values and copies of the elements inside.
    ReportContainerElement(const ReportContainerElement &other, bool setOriginalElement);
    void writeContent(QDataStream &stream) const override;
    bool readContent(QDataStream &stream, int depth) override;

private:
    ReportElementList m_elements;
    QColor m_backgroundColor;
    QMarginsF m_padding;
};
