// Editing a report of about 500 A4 pages by hand: what one keystroke in a table cell's text costs
// once the editor's coalescing delay has passed (the text read back from the editor's document into
// the element, and the report laid out again), and deleting a table row with the layout after it.
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ReportBenchSupport.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

using namespace ReportBench;

namespace {
// The first text lying in a table cell, at any depth.
ReportTextElement *textInCell(const QList<ReportBaseElement *> &elements)
{
    // The search is depth first: an element's children are searched before its next sibling, so
    // the text found is the first in document order. A text counts only when its direct container
    // is a cell; that check on kind is also what makes the cast right.
    for (ReportBaseElement *element : elements) {
        if (element->kind() == ReportBaseElement::Kind::Text && element->containingElement()
            && element->containingElement()->kind() == ReportBaseElement::Kind::TableCell)
            return static_cast<ReportTextElement *>(element);
        if (ReportTextElement *found = textInCell(element->childElements()))
            return found;
    }
    return nullptr;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());

    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    auto style = std::make_shared<BaseReportGeneratorLightStyle>();
    ReportController controller;
    controller.setPageBackgroundRenderer(std::make_shared<ReportPageBackgroundRenderer>());
    int persons = 1400;
    // The size of the report is found by trial: build, lay out, count the pages and rescale, six
    // times at most.
    for (int tries = 0; tries < 6; ++tries) {
        controller.setReportElements(makeReport(persons, style));
        QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
        controller.layoutWithPageFormats(formats);
        if (controller.pageCount() >= 500)
            break;
        // Scaling aims at 510 pages, a little over the 500 asked for, so that rounding down does
        // not end just short. With 1400 persons on 400 pages, the next try takes 1400 * 510 / 400
        // = 1785. The lower bound of 1 prevents a division by zero.
        persons = persons * 510 / std::max(1, controller.pageCount());
    }
    ReportTextElement *text = textInCell(controller.reportElements());
    if (!text)
        return 1;

    QTextDocument document;
    // The document is filled once and keeps its edits, so the text grows by one letter a run and
    // every layout meets a text that has really changed.
    text->text().writeToTextDocument(&document);
    QElapsedTimer timer;
    QList<double> keystroke;
    for (int run = 0; run < 9; ++run) {
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("x"));
        // Started after the insertion, so the editor document's own work is left out of the
        // figure.
        timer.start();
        text->setTextAndFixAttributes(ReportRichText::fromTextDocument(document));
        QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
        controller.layoutWithPageFormats(formats);
        keystroke << timer.nsecsElapsed() / 1e6;
    }
    QList<double> rowDeleted;
    for (int run = 0; run < 9; ++run) {
        // Looked up anew in each run, since the row deleted before may have held the text found
        // then. Once a table has no text left in its cells, the search goes on to a later one.
        ReportTextElement *inCell = textInCell(controller.reportElements());
        // Two steps up: from the text to its cell, from the cell to its table. The cast relies on
        // a cell being contained directly in its table.
        auto *table = static_cast<ReportTableElement *>(inCell->containingElement()->containingElement());
        timer.start();
        table->removeRowAtIndex(table->rowsCount() - 1);
        table->elementChanged();
        QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
        controller.layoutWithPageFormats(formats);
        rowDeleted << timer.nsecsElapsed() / 1e6;
    }
    // Counted after the edits and deletions, so it can differ from the count that ended the sizing
    // loop.
    figure("report_editing_pages", controller.pageCount(), "pages");
    figure("report_editing_keystroke_relayout_median", median(keystroke), "ms");
    figure("report_editing_delete_row_relayout_median", median(rowDeleted), "ms");
    return 0;
}
