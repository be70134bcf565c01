#pragma once

#include <QByteArray>
#include <QPointer>

class DiagramObjectsContainer;

// A PDF file of a whole chart: one page as large as the chart, a chart unit to a point, every object
// drawn as on paper.
class DiagramPDFRenderer
{
public:
    explicit DiagramPDFRenderer(DiagramObjectsContainer *container);

    // The file's bytes; empty when the chart is gone or the file could not be made.
    QByteArray generatePDFData() const;

private:
    QPointer<DiagramObjectsContainer> m_container;
};
