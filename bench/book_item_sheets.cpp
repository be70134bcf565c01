// The sheets of a book's items in a database of 100,000 persons: opening the media page sheet on a
// page holding its picture at print resolution, taking a 12-megapixel photograph the user chose as
// the page's picture (what the user waits for after choosing the file), and opening the person
// picker of a relationship chart's sheet.
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookMediaPageReportGeneratorSectionConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPagePictureControls.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookRelationshipDiagramReportGeneratorSectionConfigurationSheet.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookMediaPageReportGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {
// Runs the work the given number of times and returns the middle duration, so a single slow run,
// such as a first one that fills caches, does not decide the figure. Everything inside the work
// counts, including making and deleting objects. At least one run is needed; with 5 runs the third
// shortest is returned.
double medianMilliseconds(int runs, const std::function<void()> &work)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// A photograph-like picture of 4000 × 3000 pixels as a camera's JPEG file holds it.
QByteArray photographJPEG()
{
    // A new QImage has undefined pixels; the gradient below covers the whole area before anything
    // is encoded.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, 3000);
    sky.setColorAt(0, QColor(110, 160, 220));
    sky.setColorAt(1, QColor(60, 130, 70));
    painter.fillRect(photo.rect(), sky);
    // Positions and colours follow from the index alone, so the file is the same on every run. For
    // i = 50 the rectangle lies at 850, 2650 with red 140 and blue 95. The scattered edges give
    // the encoder more to store than a smooth gradient would.
    for (int i = 0; i < 400; ++i)
        painter.fillRect(
            QRect((i * 97) % 4000, (i * 53) % 3000, 80, 60), QColor((i * 13) % 255, 120, (i * 7) % 255));
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 90);
    return data;
}
} // namespace

// Prepares one book with a media page and a relationship chart, then takes three medians in an
// order that matters: taking the photograph comes first, so that the page already has its picture
// when the opening of its sheet is timed. Returns 0 when the limits hold, 1 when one is missed and
// 2 when the sections could not be made.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    // Set before the first sheet is made, to keep animation time out of the figures.
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));

    ManagedObjectContext context;
    BenchTree::generate(&context, 100000);
    auto *book = context.insertNew<Book>(QStringLiteral("Book"));
    book->setTitle(QStringLiteral("Bench"));
    BookController controller(book, &context);
    BookChapter *chapter = controller.addContentChapterAtIndex(0);
    BookGenericReportGeneratorSection *page = controller.addGenericReportGeneratorSectionInChapter(
        chapter, QStringLiteral("BookMediaPageReportGenerator"), 0);
    BookDiagramReportGeneratorSection *chart = controller.addDiagramReportGeneratorSectionInChapter(
        chapter, QStringLiteral("RelationshipDiagramGenerator"), 1);
    // Checked before any sheet is built, since the sheets below are constructed on these two
    // sections.
    if (!page || !chart) {
        std::fprintf(stderr, "The media page or the relationship chart is not registered.\n");
        return 2;
    }
    QWidget window;
    window.resize(900, 700);
    window.show();

    // Encoded once, outside the timing. Decoding it is part of the timed work, as it would be
    // after choosing a file.
    const QByteArray photo = photographJPEG();
    bool ok = true;
    {
        BookMediaPageReportGeneratorSectionConfigurationSheet sheet(page, &controller);
        const double taking = medianMilliseconds(5, [&] {
            sheet.pictureControls()->saveNewImage(BRDrawing_ImagesHelper::createImageRefFromData(photo));
        });
        // The call stands before "&& ok" so that it is evaluated even after an earlier miss; the
        // other way round, the remaining figures would be left out.
        ok = figureWithin("book_media_page_take_12_megapixel_photo_median", taking, 500, "ms") && ok;
    }
    // A new sheet per run, so construction, opening, closing and deletion are all in the figure.
    const double opening = medianMilliseconds(7, [&] {
        auto *sheet = new BookMediaPageReportGeneratorSectionConfigurationSheet(page, &controller);
        sheet->openAsSheetModalForWindow(&window);
        sheet->close();
        delete sheet;
    });
    ok = figureWithin("book_media_page_sheet_open_median", opening, 100, "ms") && ok;

    // This sheet is opened once, outside the timing, and stays open through the runs; only its
    // person picker is opened anew.
    BookRelationshipDiagramReportGeneratorSectionConfigurationSheet relationship(chart, &controller);
    relationship.openAsSheetModalForWindow(&window);
    const double picker = medianMilliseconds(5, [&] {
        relationship.changeTargetPerson(relationship.changeTargetPersonButton());
        // Closed within the run, so that the next one starts without an open picker.
        if (PersonSelectionWidget *widget = relationship.personSelectionWidget())
            widget->close();
        // No event loop runs here, so the events that opening and closing left waiting are handled
        // now and counted in the run that caused them.
        QCoreApplication::processEvents();
    });
    relationship.close();
    ok = figureWithin("book_relationship_sheet_person_picker_open_median", picker, 300, "ms") && ok;
    return ok ? 0 : 1;
}
