#include "KinweaveCore/Books/BookMediaPageReportGenerator.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportImageElement.h"

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(BookMediaPageReportGenerator)

namespace {
// The box a picture of scale 1 fits into, in points: the content of a page of the common paper
// sizes. The layout fits it to the actual column and page.
const QSizeF fullPictureBox(451, 640);
} // namespace

BookMediaPageReportGenerator::BookMediaPageReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BookPageReportGenerator(context, parent)
{
}

BookMediaPageReportGenerator::~BookMediaPageReportGenerator() = default;

QString BookMediaPageReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

bool BookMediaPageReportGenerator::canGenerate(Message *error) const
{
    if (!BookPageReportGenerator::canGenerate(error))
        return false;
    if (image().isNull()) {
        failWith(error, Message::make("CoreBooks", "_BookReport_Error_NoPicture"));
        return false;
    }
    return true;
}

ReportElementList BookMediaPageReportGenerator::buildReportElements(Message *error)
{
    const QImage picture = image();
    if (picture.isNull()) {
        failWith(error, Message::make("CoreBooks", "_BookReport_Error_NoPicture"));
        return {};
    }
    const auto look = style();
    const double scale = std::clamp(m_imageScale > 0 ? m_imageScale : 1.0, minimumScale, maximumScale);
    const QSizeF box(fullPictureBox.width() * scale, fullPictureBox.height() * scale);
    auto element = std::make_shared<ReportImageElement>(
        picture, BookPagePicture::fittedSize(BRDrawing_ImagesHelper::sizeOfPlattformImage(picture), box));
    element->setAlignment(Qt::AlignHCenter);
    // The description is the picture's caption: the two never part.
    if (!m_mediaDescription.trimmed().isEmpty()) {
        ReportTextRun run = look->runForRole(ReportTextRole::Caption);
        run.alignment = Qt::AlignHCenter;
        element->setTitle(ReportRichText(m_mediaDescription, run));
    }
    ReportElementList elements {element};
    return elements;
}
