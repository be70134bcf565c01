/*
 * Holds the elements of one report, given at construction or generated on the first request,
 * together with the page renderer and the style. reportElements hands out fresh copies each time,
 * so what a caller does to its elements does not reach the stored ones. A generator's result is
 * kept, including an empty one with its error, and later calls reuse it.
 */
#include "KinweaveCore/Reports/ReportContainer.h"

#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportsLogging.h"

namespace {

// Null entries are skipped, so the result can be shorter than the input. The flag false makes each
// copy an original of its own.
ReportElementList copiesOf(const ReportElementList &elements)
{
    ReportElementList copies;
    copies.reserve(elements.size());
    for (const std::shared_ptr<ReportBaseElement> &element : elements) {
        if (element)
            copies << element->deepCopyElementAndSetOriginalElement(false);
    }
    return copies;
}

} // namespace

ReportContainer::ReportContainer(BaseReportGenerator *generator,
    std::shared_ptr<ReportPageBackgroundRenderer> renderer,
    std::shared_ptr<BaseReportGeneratorBaseStyle> style)
    : m_generator(generator)
    , m_fromGenerator(true)
    , m_renderer(std::move(renderer))
    , m_style(std::move(style))
{
}

// The elements are copied at once, so later changes to the caller's elements do not show here.
ReportContainer::ReportContainer(const ReportElementList &elements,
    std::shared_ptr<ReportPageBackgroundRenderer> renderer,
    std::shared_ptr<BaseReportGeneratorBaseStyle> style)
    : m_elements(copiesOf(elements))
    , m_renderer(std::move(renderer))
    , m_style(std::move(style))
{
}

ReportContainer::ReportContainer(const QList<ReportBaseElement *> &elements,
    std::shared_ptr<ReportPageBackgroundRenderer> renderer,
    std::shared_ptr<BaseReportGeneratorBaseStyle> style)
    : m_renderer(std::move(renderer))
    , m_style(std::move(style))
{
    ReportElementList copies;
    copies.reserve(elements.size());
    for (ReportBaseElement *element : elements) {
        if (element)
            copies << element->deepCopyElementAndSetOriginalElement(false);
    }
    m_elements = copies;
}

ReportContainer::ReportContainer(std::shared_ptr<ReportPageBackgroundRenderer> renderer,
    std::shared_ptr<BaseReportGeneratorBaseStyle> style)
    : m_renderer(std::move(renderer))
    , m_style(std::move(style))
{
}

ReportContainer::~ReportContainer() = default;

ReportElementList ReportContainer::reportElements(Message *error)
{
    // An unset m_elements means not generated yet, while an empty list means generated without
    // result. After a failure the generator is therefore not run again, and the warning below is
    // logged once.
    if (m_fromGenerator && !m_elements) {
        if (!m_generator) {
            m_error = Message::make(ReportGeneratorKeys::TextTable, "_ReportContainer_Error_NoReport");
            qCWarning(lcReports).noquote() << m_error.logLine();
            m_elements = ReportElementList();
        } else {
            // The style has to be set before generating. Without one here, the generator keeps its
            // own.
            if (m_style)
                m_generator->setStyle(m_style);
            Message generateError;
            m_elements = m_generator->generateReportElementsWithError(&generateError);
            // Only an empty result counts as a failure. The generator's own message is preferred,
            // and the general one fills in when it gave none.
            if (m_elements->isEmpty())
                m_error = generateError.isEmpty()
                    ? Message::make(ReportGeneratorKeys::TextTable, "_ReportContainer_Error_NoReport")
                    : generateError;
        }
    }
    // Also reached by a container built from an empty list, where m_error was never set and the
    // general message is used.
    if (!m_elements || m_elements->isEmpty()) {
        if (error)
            *error = m_error.isEmpty()
                ? Message::make(ReportGeneratorKeys::TextTable, "_ReportContainer_Error_NoReport")
                : m_error;
        return {};
    }
    return copiesOf(*m_elements);
}
