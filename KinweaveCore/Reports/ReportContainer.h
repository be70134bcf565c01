#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"
#include "KinweaveCore/Support/Message.h"

#include <QPointer>

#include <memory>
#include <optional>

class BaseReportGenerator;
class BaseReportGeneratorBaseStyle;
class ReportPageBackgroundRenderer;

// One report as the PDF writer takes it: its elements, its style and its page background. The
// elements are either made by a generator when they are first asked for (so a PDF shows the database
// as it is then, not what a view showed earlier) or given; given elements are copied at once, so a
// later edit of the originals does not reach a PDF being made.
class ReportContainer
{
public:
    ReportContainer(BaseReportGenerator *generator, std::shared_ptr<ReportPageBackgroundRenderer> renderer,
        std::shared_ptr<BaseReportGeneratorBaseStyle> style);
    ReportContainer(const ReportElementList &elements, std::shared_ptr<ReportPageBackgroundRenderer> renderer,
        std::shared_ptr<BaseReportGeneratorBaseStyle> style);
    ReportContainer(const QList<ReportBaseElement *> &elements,
        std::shared_ptr<ReportPageBackgroundRenderer> renderer,
        std::shared_ptr<BaseReportGeneratorBaseStyle> style);
    virtual ~ReportContainer();
    ReportContainer(const ReportContainer &) = delete;
    ReportContainer &operator=(const ReportContainer &) = delete;

    std::shared_ptr<BaseReportGeneratorBaseStyle> style() const { return m_style; }
    std::shared_ptr<ReportPageBackgroundRenderer> pageBackgroundRenderer() const { return m_renderer; }

    // The report's elements, fresh copies at every call that belong to nothing yet; none and the
    // reason when the generator cannot make them (or is gone).
    virtual ReportElementList reportElements(Message *error);

protected:
    // For containers that make their elements themselves.
    ReportContainer(std::shared_ptr<ReportPageBackgroundRenderer> renderer,
        std::shared_ptr<BaseReportGeneratorBaseStyle> style);

private:
    QPointer<BaseReportGenerator> m_generator;
    bool m_fromGenerator = false;
    std::optional<ReportElementList> m_elements;
    Message m_error;
    std::shared_ptr<ReportPageBackgroundRenderer> m_renderer;
    std::shared_ptr<BaseReportGeneratorBaseStyle> m_style;
};
