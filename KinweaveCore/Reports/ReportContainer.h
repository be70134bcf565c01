#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"
#include "KinweaveCore/Support/Message.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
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

    // In a book: whether the report shows the pages of the book's parts (a table of contents). The
    // PDF writer then gives it the pages of every part once the other reports are laid out, and makes
    // it again with them; a part's page is that of the first element that names it
    // (ReportElementKeys::BookPartAttribute). No pages: the report is shown outside a PDF again.
    virtual bool showsPagesOfBookParts() const { return false; }
    virtual void setPagesOfBookParts(const QHash<QString, int> &) { }

    // Told, while a container that makes many reports makes its elements, how far it is (0 to 1), so
    // that a long one keeps a progress display alive; answering false stops the making (what is
    // made so far is then all the container gives).
    void setMakingProgressHandler(std::function<bool(float)> handler)
    {
        m_makingProgress = std::move(handler);
    }

protected:
    // False: stop making.
    bool reportMakingProgress(float done) const { return !m_makingProgress || m_makingProgress(done); }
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
    std::function<bool(float)> m_makingProgress;
};
