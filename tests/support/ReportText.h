#pragma once

#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportContainerElement.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// Every text a report shows, in order: a line per text element, a table's cells separated by tabs and
// its rows by line ends. Takes the generator's elements and the report controller's alike.
template<class Elements>
QString reportElementsText(const Elements &elements)
{
    QString shown;
    std::function<void(const ReportBaseElement *)> walk = [&](const ReportBaseElement *element) {
        if (auto *text = dynamic_cast<const ReportTextElement *>(element))
            shown += text->text().plainText() + QLatin1Char('\n');
        if (auto *container = dynamic_cast<const ReportContainerElement *>(element)) {
            for (const auto &inside : container->elements())
                walk(inside.get());
        }
        if (auto *table = dynamic_cast<const ReportTableElement *>(element)) {
            for (int row = 0; row < table->rowsCount(); ++row) {
                for (const ReportTableCellElement *cell : table->cellsOfRow(row)) {
                    for (const auto &inside : cell->elements()) {
                        if (auto *text = dynamic_cast<const ReportTextElement *>(inside.get()))
                            shown += text->text().plainText();
                    }
                    shown += QLatin1Char('\t');
                }
                shown += QLatin1Char('\n');
            }
        }
    };
    for (const auto &element : elements)
        walk(&*element);
    return shown;
}

// The generator's report written as PDF on A4 pages, its first page as poppler draws it (a null image
// when the PDF is not written or the poppler tools are missing); KW_SCREENSHOT_DIR keeps the picture
// under name.
inline QImage firstPageOfReportAsPDF(BaseReportGenerator *generator, const QString &name, bool *written)
{
    ReportPDFWriter writer({std::make_shared<ReportContainer>(generator, nullptr, nullptr)},
        ReportPageFormat::defaultPageFormatsWithPrintInfo(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))));
    const QByteArray pdf = writer.generatePDFData();
    *written = pdf.startsWith("%PDF");
    QTemporaryDir dir;
    const QString path = dir.filePath(name + QStringLiteral(".pdf"));
    QFile file(path);
    if (!*written || !file.open(QIODevice::WriteOnly))
        return QImage();
    file.write(pdf);
    file.close();
    const QImage page = rasterisedPdfPage(path, 1, 60);
    if (!page.isNull() && !qEnvironmentVariableIsEmpty("KW_SCREENSHOT_DIR"))
        page.save(
            qEnvironmentVariable("KW_SCREENSHOT_DIR") + QLatin1Char('/') + name + QStringLiteral(".png"));
    return page;
}
