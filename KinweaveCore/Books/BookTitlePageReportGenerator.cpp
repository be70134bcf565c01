/*
 * Lays out a book's title page as a column of centred elements: a blank line that makes the room
 * above, then the title, the author and an optional picture at its chosen place. The title and
 * author are read from the book on each build, and their colours come from the page's own
 * settings, else from the style, else are black. The border, ornaments and watermark are not
 * elements of the column; configurePageBackgroundRenderer hands them to the page background
 * renderer instead.
 */
#include "KinweaveCore/Books/BookTitlePageReportGenerator.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportImageElement.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "platform/Localization.h"

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(BookTitlePageReportGenerator)

namespace {
// The page's composition, in points: the room above the title, the title's and the author's
// sizes, and the box a picture of scale 1 fits into.
constexpr qreal roomAboveTitle = 150;
constexpr qreal roomAboveTitleWithPictureFirst = 40;
constexpr qreal titleFontSize = 34;
constexpr qreal authorFontSize = 18;
constexpr qreal pictureSpacing = 36;
const QSizeF standardPictureBox(300, 300);

// Makes a style from the identifier just for this lookup, so a default colour can be had without a
// generator. When there is no such style, or it has no valid colour under the key, the answer is
// black.
QColor colorOfStyle(const QString &styleIdentifier, const char *key)
{
    const auto style = BaseReportGeneratorBaseStyle::newStyleWithIdentifier(styleIdentifier);
    const QColor color = style ? style->colorWithKey(QString::fromLatin1(key)) : QColor();
    return color.isValid() ? color : QColor(Qt::black);
}

// The page's own colour wins, then the style's, then black, so the result is a valid colour even
// without a style.
QColor colorOrStyles(const QColor &own, const BaseReportGeneratorBaseStyle *style, const char *key)
{
    if (own.isValid())
        return own;
    const QColor color = style ? style->colorWithKey(QString::fromLatin1(key)) : QColor();
    return color.isValid() ? color : QColor(Qt::black);
}

} // namespace

BookTitlePageReportGenerator::BookTitlePageReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BookPageReportGenerator(context, parent)
{
}

BookTitlePageReportGenerator::~BookTitlePageReportGenerator() = default;

QString BookTitlePageReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

// Pairs each position's value with its label for a menu. A new position also needs a branch in
// buildReportElements, which otherwise puts the picture last.
QList<QPair<int, QString>> BookTitlePageReportGenerator::availableImagePositions()
{
    return {{ImageAboveTitle, L("CoreBooks", "_BookTitlePage_ImagePosition_AboveTitle")},
        {ImageBetweenTitleAndAuthor, L("CoreBooks", "_BookTitlePage_ImagePosition_BetweenTitleAndAuthor")},
        {ImageBelowAuthor, L("CoreBooks", "_BookTitlePage_ImagePosition_BelowAuthor")}};
}

QColor BookTitlePageReportGenerator::effectiveTitleTextColor() const
{
    return colorOrStyles(m_titleTextColor, style().get(), ReportStyleKeys::BookChapterTitleColorKey);
}

QColor BookTitlePageReportGenerator::effectiveAuthorTextColor() const
{
    return colorOrStyles(m_authorTextColor, style().get(), ReportStyleKeys::BookSectionTitleColorKey);
}

// Uses the same key as effectiveTitleTextColor, so the default shown for a style matches what a
// title without its own colour gets; the author's pair below shares its key in the same way.
QColor BookTitlePageReportGenerator::defaultTitleTextColorOfStyle(const QString &styleIdentifier)
{
    return colorOfStyle(styleIdentifier, ReportStyleKeys::BookChapterTitleColorKey);
}

QColor BookTitlePageReportGenerator::defaultAuthorTextColorOfStyle(const QString &styleIdentifier)
{
    return colorOfStyle(styleIdentifier, ReportStyleKeys::BookSectionTitleColorKey);
}

void BookTitlePageReportGenerator::configurePageBackgroundRenderer(
    ReportPageBackgroundRenderer *renderer) const
{
    if (!renderer)
        return;
    // The number is switched off explicitly, so a title page has none whatever the renderer was
    // set to before.
    renderer->setShowPageNumber(false);
    renderer->setPageBorder(m_pageBorder);
    renderer->setTopOrnamentIdentifier(m_topOrnamentIdentifier);
    renderer->setTopOrnamentOpacity(m_topOrnamentOpacity);
    renderer->setBottomOrnamentIdentifier(m_bottomOrnamentIdentifier);
    renderer->setBottomOrnamentOpacity(m_bottomOrnamentOpacity);
    renderer->setWatermarkImage(watermarkImage());
    renderer->setWatermarkOpacity(m_watermarkOpacity);
    // A watermark of scale 1 is half the content's width; at most the whole width.
    renderer->setWatermarkSize(std::clamp(m_watermarkScale, minimumScale, maximumScale) * 0.5);
    renderer->setWatermarkPositon(m_watermarkPosition);
}

ReportElementList BookTitlePageReportGenerator::buildReportElements(Message *)
{
    const auto look = style();
    const Book *book = this->book();
    // Without a book both texts are empty and are left out below, so only the blank line and
    // perhaps the picture remain.
    const QString title = book ? book->title() : QString();
    const QString author = book ? book->author() : QString();

    ReportTextRun titleRun = look->runForRole(ReportTextRole::Title);
    // The page's own size replaces that of the role but still follows the style's scaling: at a
    // scaling of 1.5 the title has 51 points and the author 27.
    titleRun.fontSize = titleFontSize * look->fontScaling();
    titleRun.color = effectiveTitleTextColor();
    titleRun.alignment = Qt::AlignHCenter;
    ReportTextRun authorRun = look->runForRole(ReportTextRole::Subtitle);
    authorRun.fontSize = authorFontSize * look->fontScaling();
    authorRun.color = effectiveAuthorTextColor();
    authorRun.alignment = Qt::AlignHCenter;

    std::shared_ptr<ReportImageElement> picture;
    const QImage image = titlePageImage();
    if (!image.isNull()) {
        // A scale of zero or less counts as 1 before the limits are applied. Scale 1 gives a box
        // of 300 by 300 points, and the picture's size is then fitted into that box.
        const double scale = std::clamp(m_imageScale > 0 ? m_imageScale : 1.0, minimumScale, maximumScale);
        const QSizeF box(standardPictureBox.width() * scale, standardPictureBox.height() * scale);
        picture = std::make_shared<ReportImageElement>(
            image, BookPagePicture::fittedSize(BRDrawing_ImagesHelper::sizeOfPlattformImage(image), box));
        picture->setAlignment(Qt::AlignHCenter);
        picture->setSpacingBefore(pictureSpacing);
        picture->setSpacingAfter(pictureSpacing);
    }

    ReportElementList elements;
    // Without a picture the position is -1, which must differ from the value of each image
    // position; otherwise a branch below would append a null element.
    const int position = picture ? m_imagePosition : -1;
    // The room above what the page shows first: a blank line and the spacing after it (a page's
    // first element starts at its top whatever its own spacing).
    ReportTextRun blankRun = titleRun;
    // One point keeps the line's own height small, so the room above comes almost wholly from the
    // spacing set next.
    blankRun.fontSize = 1;
    auto blank = std::make_shared<ReportTextElement>(ReportRichText(QStringLiteral(" "), blankRun));
    // A leading picture starts after 40 points; in the other cases, also without a picture, the
    // title starts after 150.
    blank->setSpacingAfter(position == ImageAboveTitle ? roomAboveTitleWithPictureFirst : roomAboveTitle);
    elements << blank;
    if (position == ImageAboveTitle)
        elements << picture;
    auto titleElement = std::make_shared<ReportTextElement>(ReportRichText(title, titleRun));
    titleElement->setSpacingAfter(look->spacingAfterRole(ReportTextRole::Title) * 2);
    // An empty title adds no element, so its doubled spacing does not push the author or the
    // picture down.
    if (!title.isEmpty())
        elements << titleElement;
    if (position == ImageBetweenTitleAndAuthor)
        elements << picture;
    // ImageBelowAuthor has no comparison of its own: it reaches the last branch, after the author,
    // together with the values no menu offers.
    if (!author.isEmpty())
        elements << std::make_shared<ReportTextElement>(ReportRichText(author, authorRun));
    // A picture position no menu offers puts the picture last, where nothing is hidden.
    if (picture && position != ImageAboveTitle && position != ImageBetweenTitleAndAuthor)
        elements << picture;
    return elements;
}
