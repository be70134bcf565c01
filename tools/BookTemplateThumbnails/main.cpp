// Draws the sample pages the library shows for each book template: a person book of the sample
// tree made with the template, four of its pages (the title page, the person, the family, the
// ancestors' chart) written as PNG files into the folder given, named as the templates name them. Run it
// again when a template's look changes:
//     book_template_thumbnails resources/images/BookTemplates
#include "KinweaveCore/Books/BookBaseTemplate.h"
#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookGenerator.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/UserDefaults.h"

#include "resources/Resources.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// Lays out one container on A4 paper and paints the page with the given index, counted from 0,
// into an image of the given width in pixels. The height follows from the paper's proportions.
QImage pageImage(ReportContainer *container, int page, int width)
{
    const QSizeF paper = QPageSize(QPageSize::A4).size(QPageSize::Point);
    Message error;
    ReportController controller;
    controller.setStyle(container->style());
    controller.setReportElements(container->reportElements(&error));
    controller.setPageBackgroundRenderer(container->pageBackgroundRenderer());
    QList<ReportPageFormat> formats = {ReportPageFormat(paper)};
    controller.layoutWithPageFormats(formats);
    // Pixels per point: A4 is 595 by 842 points, so a width of 280 gives about 0.47 and a height
    // of 396 pixels.
    const qreal scale = width / paper.width();
    QImage image(QSize(width, qRound(paper.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // A container with too few pages gives a blank white image of the usual size, not a null one.
    if (page >= controller.pageCount())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Layout and drawing both work in points; the painter's scale alone turns them into pixels.
    painter.scale(scale, scale);
    controller.drawPage(page, QRectF(QPointF(0, 0), paper), &painter);
    return image;
}
} // namespace

// Imports the sample tree once, then makes a book and its thumbnails for each available template.
// Returns 2 for missing arguments, 1 when the tree cannot be read or a picture cannot be written,
// and 0 otherwise.
int main(int argc, char *argv[])
{
    // Has to come before QApplication, which picks its platform plugin while it is constructed. No
    // display is needed this way.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    // Settings go to a temporary folder, so the user's own neither influence the pictures nor get
    // changed. The folder is removed when main() returns.
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SampleTree.ged output-folder\n", argv[0]);
        return 2;
    }
    const QString gedcom = QString::fromLocal8Bit(argv[1]);
    const QDir output(QString::fromLocal8Bit(argv[2]));
    ManagedObjectContext context;
    GedcomImporter importer(&context);
    Message error;
    if (!importer.importFileAtPath(gedcom, &error)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    context.processPendingChanges();
    // Stays null when nobody in the tree bears the name; with several matches the last one is
    // taken.
    Person *start = nullptr;
    for (Person *person : context.allPersonsInContext()) {
        if (person->fullName() == QLatin1String("Dr. William Cornelius Abernethy"))
            start = person;
    }
    for (const QString &className : BookBaseTemplate::availableBookTemplateClasses()) {
        BookGenerator generator(&context, className);
        // A fixed language keeps the thumbnails independent of the system's locale.
        generator.setLocalizationIdentifier(QStringLiteral("en"));
        generator.setBookType(BookGenerator::PersonBook);
        generator.setStartPerson(start);
        Book *book = generator.generateBook();
        BookController controller(book, &context);
        // This list shares ownership of the containers, while pages below holds plain pointers
        // into it, so it has to live until the pictures are saved.
        const QList<std::shared_ptr<ReportContainer>> containers = controller.currentBookReportContainers();
        const QStringList names = BookBaseTemplate::templateThumbnailNamesForClassName(className);
        // The title page (when the program has it), the person, the family and the ancestors' chart.
        QList<ReportContainer *> pages;
        // Each entry takes the first container of its type that is not yet in pages, so the second
        // person entry finds another person section. Without a title page the result is person,
        // family, chart, person: still four pages. With one, the extra person comes fifth and is
        // used only if the template has a fifth name.
        for (const char *type : {"BookTitlePageType", "BookPersonSectionType", "BookFamilySectionType",
                 "BookDiagramReportGeneratorSectionType", "BookPersonSectionType"}) {
            for (const std::shared_ptr<ReportContainer> &container : containers) {
                auto *bookContainer = dynamic_cast<BookReportContainer *>(container.get());
                if (bookContainer && bookContainer->bookItem()->type() == QLatin1String(type)
                    && !pages.contains(bookContainer)) {
                    pages << bookContainer;
                    break;
                }
            }
        }
        // Names and pages are paired by position, up to the shorter list. A type without a
        // container leaves no gap: the pages after it move up to earlier names.
        for (int i = 0; i < names.size() && i < pages.size(); ++i) {
            // Only the last part of the template's name is kept, so a/b.png is written as b.png
            // directly in the output folder.
            const QString path = output.filePath(QFileInfo(names[i]).fileName());
            // Takes the first page of each container, 280 pixels wide. The file format follows
            // from the name's extension, and the output folder must already exist because save()
            // does not create it.
            if (!pageImage(pages.at(i), 0, 280).save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("%s\n", qPrintable(path));
        }
    }
    return 0;
}
