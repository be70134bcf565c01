/*
 * Drives the title page's configuration sheet through its own widgets and checks what the sheet
 * shows, what it writes and what it gives back. Album builds a fresh database and, where a test
 * asks, puts a prepared title page in its chapter; the sheet opens on that section, OpenSheet
 * finds its controls by object name, and the results are read back from the section's generator,
 * its stored options and the book. A page has to be prepared before the sheet is built on it, and
 * the stored options copied before the changes they are compared with. The last test goes from the
 * editor's add menu to a written PDF and judges its pages by counting coloured pixels.
 */
#include "tests/app/FunctionPanes/Books/BookEditorOpening.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/ReportText.h"

#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ColorWell.h"
#include "app/Controls/DropTargetImageView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPagePictureChooser.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookTitlePageReportGeneratorSectionConfigurationSheet.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookIntroductionReportGenerator.h"
#include "KinweaveCore/Books/BookMediaPageReportGenerator.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Books/BookTitlePageReportGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/BaseReportGeneratorClassicStyle.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {
namespace K = BookEditorKeys;
using Sheet = BookTitlePageReportGeneratorSectionConfigurationSheet;

// A picture of one colour with a darker frame, as large as asked.
QImage picture(int width, int height, const QColor &color)
{
    // RGB32 has no transparency, so the picture is opaque throughout. The pen grows with the width
    // but never falls below 2: 80 wide gives 2, 320 gives 8, 3200 gives 80. The middle keeps the
    // pure colour, which the pixel counts of the PDF test rely on.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(QPen(color.darker(200), std::max(2, width / 40)));
    painter.drawRect(image.rect().adjusted(2, 2, -3, -3));
    return image;
}

// One book, "Family Album" by Ann Hartley in the classic style, with one chapter; a person with a
// photograph among her media.
void fillAlbum(ManagedObjectContext *context)
{
    // The tests compare against these very texts, and BookController needs the book to exist
    // before it can add the chapter. The chapter goes in at index 0, where Album::chapter() looks
    // for it.
    auto *book = context->insertNew<Book>();
    book->setTitle(QStringLiteral("Family Album"));
    book->setAuthor(QStringLiteral("Ann Hartley"));
    book->setStyle(QLatin1String(BaseReportGeneratorClassicStyle::styleIdentifier));
    BookController controller(book, context);
    controller.addContentChapterAtIndex(0)->setName(QStringLiteral("The Hartleys"));
    Person *ann = context->createNewPerson();
    ann->setFirstName(QStringLiteral("Ann"));
    ann->setLastName(QStringLiteral("Hartley"));
    // The size is checked later: a watermark taken from this medium must come out as 320 by 240.
    MediaPicture *photo = ann->createNewMediaPicture(
        BRDrawing_ImagesHelper::pngDataFromPlatformImage(picture(320, 240, QColor(200, 150, 60))));
    photo->setTitle(QStringLiteral("Ann at the farm"));
}

// The name of the album's database, made anew for every test: what one test writes stays its own.
QString freshAlbumName()
{
    const QString name = QStringLiteral("TitlePageAlbum");
    const QString path = QDir::cleanPath(DatabasesManager::sharedDatabasesManager()->localDatabasesURL())
        + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
    // The path is cleared both as a folder and as a plain file, as either may stand there. The
    // results are ignored because a missing path, as on a first run, is no failure.
    QDir(path).removeRecursively();
    QFile::remove(path);
    return name;
}

// The test database plus shortcuts to its one book and first chapter, and the ways the tests add a
// title page: directly through titlePage(), or through the menu with choose().
struct Album : EditorPaneTestDatabase
{
    // freshAlbumName() runs while the arguments of the base class are worked out, so the old
    // database is gone before the base constructor makes the new one and hands it to fillAlbum.
    Album()
        : EditorPaneTestDatabase(freshAlbumName(), fillAlbum)
    {
        // The setting belongs to the whole process, not to this database; it is written here so
        // that it holds before a test opens a sheet.
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }
    BookEditorPane *open() { return openBookEditor(*this, book()); }
    // value(0) gives null when there is no book, while chapter() below uses at(0) and needs the
    // book and its first child to be there.
    Book *book() const { return context()->objectsOfEntityAs<Book>(Book::entityNameOfClass()).value(0); }
    // The cast is unchecked: the book's first child has to be a chapter. Title pages go inside the
    // chapter, so adding them does not move it from place 0.
    BookChapter *chapter() const { return static_cast<BookChapter *>(book()->orderedChildren().at(0)); }
    // Entries are found by object name, not by their visible text, so the interface language does
    // not matter. A missing button, menu or entry and a disabled entry all give false, and nothing
    // is triggered.
    bool choose(ButtonBarPopUpButton *button, const QString &entry) const
    {
        QMenu *menu = button ? button->menuToShow() : nullptr;
        QAction *action = menu ? menu->findChild<QAction *>(entry) : nullptr;
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    // A title page added to the chapter directly, its generator set up by setUp.
    BookGenericReportGeneratorSection *titlePage(BookController *bookController,
        const std::function<void(BookTitlePageReportGenerator *)> &setUp = {}) const
    {
        // Index 0 puts the new page first in the chapter. The generator is chosen by its class
        // name, given as text.
        BookGenericReportGeneratorSection *section =
            bookController->addGenericReportGeneratorSectionInChapter(
                chapter(), QStringLiteral("BookTitlePageReportGenerator"), 0);
        if (setUp) {
            // The setters work on the generator, and the section is told afterwards. Tests that
            // compare generatorOptionsData() need this call after the last setter, not before it.
            setUp(generatorOf(section));
            section->reportGeneratorOptionsChanged();
        }
        return section;
    }
    // Asked of the section each time instead of being kept, so a check after Cancel reads the
    // generator the section has then. It gives null for a section with another kind of generator,
    // and the callers use the result unchecked.
    static BookTitlePageReportGenerator *generatorOf(BookGenericReportGeneratorSection *section)
    {
        return qobject_cast<BookTitlePageReportGenerator *>(section->reportGenerator());
    }
};

// The open sheet's dialog and its controls, as the user finds them.
struct OpenSheet
{
    // The dialog may be null here; tests that want a clear failure check it before they touch a
    // control.
    explicit OpenSheet(QWidget *dialog)
        : dialog(dialog)
    {
    }
    template<class T>
    T *control(const char *name) const
    {
        // Null when the dialog is gone, or when it has no child with both this name and this type.
        // The helpers below use the result directly, so they need an open dialog and a correct
        // name.
        return dialog ? dialog->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    QSlider *slider(const char *name) const { return control<QSlider>(name); }
    // Sliders hold whole steps, and dividing by sliderSteps gives the value the page stores.
    // QCOMPARE compares doubles with a small tolerance, so a value such as 1.7 survives the way
    // there and back if it falls on a whole step.
    double value(const char *name) const { return slider(name)->value() / double(Sheet::sliderSteps); }
    void move(const char *name, double value) const
    {
        // Rounded rather than cut off, because a product can land just under a whole number: with
        // 100 steps, 0.29 gives 28.999..., which a plain int conversion would turn into 28.
        // QSlider also holds the result within its range and reports no change if the value is
        // already set.
        slider(name)->setValue(int(std::lround(value * Sheet::sliderSteps)));
    }
    // Picks an entry of a pop-up as the user's choice does.
    void pick(const char *name, int index) const
    {
        QComboBox *menu = control<QComboBox>(name);
        // setCurrentIndex() alone does not emit activated(), which Qt keeps for the user's own
        // choice, so the signal is sent by hand. The index must be set first, so that a receiver
        // reading the current entry sees the new one.
        menu->setCurrentIndex(index);
        emit menu->activated(index);
    }
    void click(const char *name) const { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    bool drop(const char *well, const QImage &image) const
    {
        // The mime data lives on the stack and is only lent for the length of performDrop(). The
        // drop goes straight to the well, without any drag events, and the well's own answer is
        // returned.
        QMimeData data;
        data.setImageData(image);
        return control<DropTargetImageView>(well)->performDrop(&data);
    }
    // A QPointer turns null when the dialog is deleted. That is why the waits for closing test for
    // null first and for visibility second: either state counts as closed.
    QPointer<QWidget> dialog;
};

QWidget *openDialog()
{
    // Null when no modal window is up, so callers have to check or wait.
    return QApplication::activeModalWidget();
}
} // namespace

// QtTest runs the private slots in the order they are declared. Each test builds its own Album, so
// none depends on what an earlier one left behind.
class TestTitlePageSheet : public QObject
{
    Q_OBJECT
private slots:
    void opensOnWhatThePageHolds_data();
    void opensOnWhatThePageHolds();
    void changesWriteThePageAtOnceAndCancelTakesThemBack();
    void doneWritesTitleAndAuthorAsTheyStand();
    void picturesComeFromFilesMediaAndDrops();
    void aNewUserMakesATitlePageAndTheBookPagesAsPDF();
};

void TestTitlePageSheet::opensOnWhatThePageHolds_data()
{
    // The row's name is repeated as its value because the test branches on that text. "style's
    // colours" matches no branch of the set-up and so opens on an untouched page. The final else
    // of the checks takes whatever is not named before it, so a new row needs a branch of its own
    // there.
    QTest::addColumn<QString>("opening");
    QTest::newRow("no picture") << "no picture";
    QTest::newRow("stale ornament") << "stale ornament";
    QTest::newRow("style's colours") << "style's colours";
    QTest::newRow("own colours and pictures") << "own colours and pictures";
}

void TestTitlePageSheet::opensOnWhatThePageHolds()
{
    QFETCH(QString, opening);
    Album db;
    QVERIFY(QTest::qWaitForWindowExposed(db.window));
    BookController bookController(db.book(), db.context());
    // The second ornament in the list, so at least two must be available. Its identifier is what
    // the pop-up is expected to carry as data.
    const QString ornament = ReportPageBackgroundRenderer::allAvailableOrnaments()
                                 .at(1)
                                 .value(QLatin1String(ReportPageBackgroundKeys::OrnamentIdentifierKey))
                                 .toString();
    BookGenericReportGeneratorSection *section =
        db.titlePage(&bookController, [&](BookTitlePageReportGenerator *generator) {
            if (opening == QLatin1String("no picture"))
                generator->setImageScale(0);
            // The top gets an identifier that no ornament has, the bottom a real one. One row thus
            // shows both the fall back to None and the normal case.
            if (opening == QLatin1String("stale ornament")) {
                generator->setTopOrnamentIdentifier(QStringLiteral("ornament.long-gone"));
                generator->setBottomOrnamentIdentifier(ornament);
            }
            if (opening == QLatin1String("own colours and pictures")) {
                generator->setTitleTextColor(QColor(0, 90, 20));
                generator->setAuthorTextColor(QColor(20, 0, 90));
                // The picture and the watermark differ in shape and colour, and the scales and
                // opacity differ from the 1.0 and 0.5 a new picture gets, so a default shown in
                // place of a stored value would fail.
                generator->setTitlePageImagePNGData(
                    BRDrawing_ImagesHelper::pngDataFromPlatformImage(picture(80, 60, Qt::red)));
                generator->setImageScale(1.6);
                generator->setImagePosition(BookTitlePageReportGenerator::ImageBelowAuthor);
                generator->setWatermarkPNGData(
                    BRDrawing_ImagesHelper::pngDataFromPlatformImage(picture(40, 40, Qt::blue)));
                generator->setWatermarkScale(0.4);
                generator->setWatermarkOpacity(0.2);
                generator->setWatermarkPosition(9);
                generator->setPageBorder(ReportPageBackgroundRenderer::RoundedBorder);
            }
        });
    // Built only after the page is set up, since the checks below expect the controls to show the
    // values stored at that moment.
    auto *sheet = new Sheet(section, &bookController);
    sheet->openAsSheetModalForWindow(db.window);
    // The test gives up its own hold only once the sheet is open; the sheet is still asked for its
    // dialog right after this.
    sheet->release();
    OpenSheet open(sheet->sheet());
    QVERIFY(open.dialog);
    QCOMPARE(open.control<QLineEdit>("bookTitleTextField")->text(), QStringLiteral("Family Album"));
    QCOMPARE(open.control<QLineEdit>("bookAuthorTextField")->text(), QStringLiteral("Ann Hartley"));

    // The style is made separately from the book, so the expected colours do not come from the
    // sheet under test.
    const auto classic = BaseReportGeneratorBaseStyle::newStyleWithIdentifier(
        QLatin1String(BaseReportGeneratorClassicStyle::styleIdentifier));
    if (opening == QLatin1String("no picture")) {
        QVERIFY(!open.control<QPushButton>("removeButton")->isEnabled());
        QVERIFY(!open.control<QPushButton>("removeWatermarkButton")->isEnabled());
        // The page was stored with an image scale of 0, yet the slider stands at 1.0: zero is
        // shown as the normal size.
        QCOMPARE(open.value("imageScaleSlider"), 1.0);
        QVERIFY(open.control<DropTargetImageView>("titlePageImageImageView")->image().isNull());
    } else if (opening == QLatin1String("stale ornament")) {
        // Index 0 is the None entry. An identifier that matches no entry ends up there, and with
        // no ornament chosen its opacity slider is disabled.
        QCOMPARE(open.control<QComboBox>("pageBackgroundTopOrnamentPopupButton")->currentIndex(), 0);
        QCOMPARE(open.control<QComboBox>("pageBackgroundTopOrnamentPopupButton")->currentText(),
            L("CoreCommon", "_Common_None"));
        QVERIFY(!open.slider("pageBackgroundTopOrnamentOpacitySlider")->isEnabled());
        QCOMPARE(open.control<QComboBox>("pageBackgroundBottomOrnamentPopupButton")->currentData().toString(),
            ornament);
        QVERIFY(open.slider("pageBackgroundBottomOrnamentOpacitySlider")->isEnabled());
    } else if (opening == QLatin1String("style's colours")) {
        // With no colour of its own the title is shown in the style's chapter title colour, and
        // the author in its section title colour.
        QCOMPARE(open.control<ColorWell>("titleTextColorWell")->color(),
            classic->colorWithKey(QLatin1String(ReportStyleKeys::BookChapterTitleColorKey)));
        QCOMPARE(open.control<ColorWell>("authorTextColorWell")->color(),
            classic->colorWithKey(QLatin1String(ReportStyleKeys::BookSectionTitleColorKey)));
        // Shown, not written: the page still follows the style.
        QVERIFY(!db.generatorOf(section)->titleTextColor().isValid());
    } else {
        QCOMPARE(open.control<ColorWell>("titleTextColorWell")->color(), QColor(0, 90, 20));
        QCOMPARE(open.control<ColorWell>("authorTextColorWell")->color(), QColor(20, 0, 90));
        QVERIFY(open.control<QPushButton>("removeButton")->isEnabled());
        QCOMPARE(open.control<DropTargetImageView>("titlePageImageImageView")->image().size(), QSize(80, 60));
        QCOMPARE(open.value("imageScaleSlider"), 1.6);
        QCOMPARE(open.control<QComboBox>("imagePositionPopupButton")->currentData().toInt(),
            int(BookTitlePageReportGenerator::ImageBelowAuthor));
        QVERIFY(open.control<QPushButton>("removeWatermarkButton")->isEnabled());
        QCOMPARE(open.value("watermarkScaleSlider"), 0.4);
        QCOMPARE(open.value("watermarkOpacitySlider"), 0.2);
        // Compared through the entry's data, not its index: 9 is the stored position, wherever its
        // entry stands in the menu.
        QCOMPARE(open.control<QComboBox>("watermarkPositionPopupButton")->currentData().toInt(), 9);
        QCOMPARE(open.control<QComboBox>("pageBackgroundBorderPopupButton")->currentData().toInt(),
            int(ReportPageBackgroundRenderer::RoundedBorder));
    }
    // Opening writes nothing.
    const QByteArray opened = section->generatorOptionsData();
    open.click("cancelButton");
    // Closing may take a few turns of the event loop, so the condition is polled. The null test
    // comes first because the dialog may already have been deleted.
    QTRY_VERIFY(!open.dialog || !open.dialog->isVisible());
    QCOMPARE(section->generatorOptionsData(), opened);
}

void TestTitlePageSheet::changesWriteThePageAtOnceAndCancelTakesThemBack()
{
    Album db;
    QVERIFY(QTest::qWaitForWindowExposed(db.window));
    BookController bookController(db.book(), db.context());
    const QString ornament = ReportPageBackgroundRenderer::allAvailableOrnaments()
                                 .first()
                                 .value(QLatin1String(ReportPageBackgroundKeys::OrnamentIdentifierKey))
                                 .toString();
    BookGenericReportGeneratorSection *section =
        db.titlePage(&bookController, [&](BookTitlePageReportGenerator *generator) {
            // The page starts with an ornament and a border, so Cancel has to bring values back
            // and not merely clear everything.
            generator->setTopOrnamentIdentifier(ornament);
            generator->setPageBorder(ReportPageBackgroundRenderer::ThinLineBorder);
        });
    // Copied before the sheet exists; this is the state Cancel is measured against at the end.
    const QByteArray atOpening = section->generatorOptionsData();
    auto *sheet = new Sheet(section, &bookController);
    sheet->openAsSheetModalForWindow(db.window);
    sheet->release();
    OpenSheet open(sheet->sheet());

    // Each change is the page's at once: a new watermark after hand-set values starts at 1.0 and 0.5.
    QVERIFY(open.drop("watermarkImageView", picture(600, 300, QColor(90, 120, 200))));
    // Both values are moved away from 1.0 and 0.5 first, as otherwise the reset by the second drop
    // could not be told from doing nothing.
    open.move("watermarkScaleSlider", 1.7);
    open.move("watermarkOpacitySlider", 0.2);
    QCOMPARE(db.generatorOf(section)->watermarkScale(), 1.7);
    QCOMPARE(db.generatorOf(section)->watermarkOpacity(), 0.2);
    QVERIFY(open.drop("watermarkImageView", picture(300, 300, QColor(200, 120, 90))));
    QCOMPARE(open.value("watermarkScaleSlider"), 1.0);
    QCOMPARE(open.value("watermarkOpacitySlider"), 0.5);
    QCOMPARE(db.generatorOf(section)->watermarkScale(), 1.0);
    QCOMPARE(db.generatorOf(section)->watermarkOpacity(), 0.5);
    // The first watermark was 600 by 300 and the second 300 by 300, so the size tells which of
    // them the page holds.
    QCOMPARE(db.generatorOf(section)->watermarkImage().size(), QSize(300, 300));
    QVERIFY(open.control<QPushButton>("removeWatermarkButton")->isEnabled());
    // The stored options hold it too, not only the generator.
    QVERIFY(section->generatorOptionsData() != atOpening);

    // Removing the watermark writes the opacity its slider then shows.
    open.move("watermarkOpacitySlider", 0.9);
    open.click("removeWatermarkButton");
    QVERIFY(db.generatorOf(section)->watermarkPNGData().isEmpty());
    QCOMPARE(open.value("watermarkOpacitySlider"), 0.5);
    // The slider stood at 0.9 before the removal. If only the slider went back, the generator
    // would still hold 0.9 while the sheet showed 0.5.
    QCOMPARE(db.generatorOf(section)->watermarkOpacity(), 0.5);
    QCOMPARE(db.generatorOf(section)->watermarkScale(), 1.0);
    QVERIFY(!open.control<QPushButton>("removeWatermarkButton")->isEnabled());

    // None for the top ornament clears it and disables its opacity.
    QVERIFY(open.slider("pageBackgroundTopOrnamentOpacitySlider")->isEnabled());
    open.pick("pageBackgroundTopOrnamentPopupButton", 0);
    QVERIFY(db.generatorOf(section)->topOrnamentIdentifier().isEmpty());
    QVERIFY(!open.slider("pageBackgroundTopOrnamentOpacitySlider")->isEnabled());
    // The bottom starts without an ornament, the opposite of the top: here choosing one has to
    // enable the opacity slider. Index 2 needs at least two entries after None.
    open.pick("pageBackgroundBottomOrnamentPopupButton", 2);
    QVERIFY(!db.generatorOf(section)->bottomOrnamentIdentifier().isEmpty());
    QVERIFY(open.slider("pageBackgroundBottomOrnamentOpacitySlider")->isEnabled());
    open.pick("pageBackgroundBorderPopupButton", 2);
    // The border's value is the entry's data, so it is compared with that and not with the index
    // 2.
    QCOMPARE(db.generatorOf(section)->pageBorder(),
        open.control<QComboBox>("pageBackgroundBorderPopupButton")->itemData(2).toInt());
    ColorWell *titleColor = open.control<ColorWell>("titleTextColorWell");
    titleColor->setColor(QColor(10, 130, 10));
    // Stands in for the user's choice of a colour. The well is set first, so the signal and the
    // well agree whichever of them a receiver reads.
    emit titleColor->colorChanged(titleColor->color());
    QCOMPARE(db.generatorOf(section)->titleTextColor(), QColor(10, 130, 10));

    // Cancel takes all of it back: the page is as the sheet found it.
    open.click("cancelButton");
    QTRY_VERIFY(!open.dialog || !open.dialog->isVisible());
    QCOMPARE(section->generatorOptionsData(), atOpening);
    // Fetched after Cancel, so the checks below see the generator that belongs to the restored
    // options.
    BookTitlePageReportGenerator *generator = db.generatorOf(section);
    QCOMPARE(generator->topOrnamentIdentifier(), ornament);
    // The bottom ornament, the watermark and the title colour were unset at the opening, so for
    // them going back means empty or invalid again.
    QVERIFY(generator->bottomOrnamentIdentifier().isEmpty());
    QCOMPARE(generator->pageBorder(), int(ReportPageBackgroundRenderer::ThinLineBorder));
    QVERIFY(generator->watermarkPNGData().isEmpty());
    QVERIFY(!generator->titleTextColor().isValid());
    QCOMPARE(db.book()->title(), QStringLiteral("Family Album"));
}

void TestTitlePageSheet::doneWritesTitleAndAuthorAsTheyStand()
{
    Album db;
    QVERIFY(QTest::qWaitForWindowExposed(db.window));
    BookController bookController(db.book(), db.context());
    BookGenericReportGeneratorSection *section = db.titlePage(&bookController);
    auto *sheet = new Sheet(section, &bookController);
    sheet->openAsSheetModalForWindow(db.window);
    sheet->release();
    OpenSheet open(sheet->sheet());
    QLineEdit *title = open.control<QLineEdit>("bookTitleTextField");
    title->selectAll();
    // Emptying the field is a real change: Done has to write an empty title instead of keeping the
    // old one.
    QTest::keyClick(title, Qt::Key_Delete);
    QLineEdit *author = open.control<QLineEdit>("bookAuthorTextField");
    author->selectAll();
    // Typing over the selection replaces the old name. The ampersand has to reach the book exactly
    // as typed.
    QTest::keyClicks(author, QStringLiteral("Ann & Tom Hartley"));
    // Until Done the book keeps its texts.
    QCOMPARE(db.book()->title(), QStringLiteral("Family Album"));
    open.click("doneButton");
    QTRY_VERIFY(!open.dialog || !open.dialog->isVisible());
    // QString treats null and empty as equal, so this passes whichever of the two the book stores.
    QCOMPARE(db.book()->title(), QString());
    QCOMPARE(db.book()->author(), QStringLiteral("Ann & Tom Hartley"));
}

void TestTitlePageSheet::picturesComeFromFilesMediaAndDrops()
{
    Album db;
    QVERIFY(QTest::qWaitForWindowExposed(db.window));
    BookController bookController(db.book(), db.context());
    BookGenericReportGeneratorSection *section = db.titlePage(&bookController);
    auto *sheet = new Sheet(section, &bookController);
    sheet->openAsSheetModalForWindow(db.window);
    sheet->release();
    OpenSheet open(sheet->sheet());

    // A file: a JPEG from the open panel on the sheet; a camera's size is kept at print resolution.
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("portrait.jpg"));
    QVERIFY(picture(3200, 2400, QColor(160, 90, 40)).save(jpeg, "JPG"));
    // Moved off 1.0 so that the reset by the new picture shows.
    open.move("imageScaleSlider", 0.5);
    open.click("selectImageButton");
    QFileDialog *panel = sheet->pictureChooser()->openPanel();
    QVERIFY(panel);
    // The panel does not block the test: it is shown on the sheet while the code runs on, so its
    // appearance is waited for.
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->parentWidget(), open.dialog.data());
    panel->selectFile(jpeg);
    // accept() is protected in QFileDialog, so it is called by name as a slot. On the same thread
    // the call is direct, and the page can be checked on the next line.
    QMetaObject::invokeMethod(panel, "accept");
    // 3200 by 2400 comes in as 2400 by 1800: both sides times 0.75, so the proportions stay.
    QCOMPARE(db.generatorOf(section)->titlePageImage().size(), QSize(2400, 1800));
    QCOMPARE(db.generatorOf(section)->imageScale(), 1.0);
    QCOMPARE(open.value("imageScaleSlider"), 1.0);
    QVERIFY(open.control<QPushButton>("removeButton")->isEnabled());

    // A file that holds no picture changes nothing.
    const QByteArray before = section->generatorOptionsData();
    // The name promises a PNG but the content is plain text, so the refusal has to come from
    // reading the file, not from its extension.
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("no picture in here");
    file.close();
    open.click("selectWatermarkButton");
    // Asked for again after the click instead of using the earlier pointer, as the chooser may
    // have made a new panel.
    panel = sheet->pictureChooser()->openPanel();
    QTRY_VERIFY(panel && panel->isVisible());
    panel->selectFile(broken);
    QMetaObject::invokeMethod(panel, "accept");
    QCOMPARE(section->generatorOptionsData(), before);
    // No file of this name was written to the folder, so this covers a path that leads nowhere.
    QVERIFY(BookPagePictureChooser::pictureOfFile(dir.filePath(QStringLiteral("portrait.gif"))).isNull());

    // A medium of the database, from the popover: exactly one is taken, none or two are not.
    MediaPicture *photo = nullptr;
    // The loop keeps the last picture it meets; fillAlbum puts one in the database.
    for (MediaPicture *medium :
        db.context()->objectsOfEntityAs<MediaPicture>(MediaPicture::entityNameOfClass()))
        photo = medium;
    QVERIFY(photo);
    QVERIFY(BookPagePictureChooser::pictureOfMediaChoice({}).isNull());
    // The same photograph twice still counts as two: the number of entries decides, not how many
    // differ.
    QVERIFY(BookPagePictureChooser::pictureOfMediaChoice({kvcVariant(photo), kvcVariant(photo)}).isNull());
    open.click("selectExistingWatermarkButton");
    MediaSelectionWidget *media = sheet->pictureChooser()->mediaSelectionWidget();
    QVERIFY(media);
    // The list inside the popover may appear only later. The selection made in it is likewise
    // waited for before commit(), which would otherwise find nothing chosen.
    QTRY_VERIFY(media->segmentedInspectorView());
    media->segmentedInspectorView()->setSelectedObjects({kvcVariant(photo)});
    QTRY_COMPARE(media->selectedMedia().size(), 1);
    media->commit();
    // The size fillAlbum gave the photograph: one this small is taken over without scaling.
    QCOMPARE(db.generatorOf(section)->watermarkImage().size(), QSize(320, 240));
    QCOMPARE(db.generatorOf(section)->watermarkOpacity(), 0.5);

    // A drop on the picture's well replaces the picture.
    QVERIFY(open.drop("titlePageImageImageView", picture(50, 100, Qt::green)));
    QCOMPARE(db.generatorOf(section)->titlePageImage().size(), QSize(50, 100));
    open.click("removeButton");
    QVERIFY(db.generatorOf(section)->titlePageImagePNGData().isEmpty());
    QVERIFY(!open.control<QPushButton>("removeButton")->isEnabled());
    open.click("doneButton");
}

void TestTitlePageSheet::aNewUserMakesATitlePageAndTheBookPagesAsPDF()
{
    Album db;
    BookEditorPane *editor = db.open();
    QVERIFY(editor);
    BookContentsListSubViewController *list = editor->bookContentsListSubViewController();
    // The chapter is selected before the menu is used, and the check makes sure of it. After an
    // entry is added, the selection is expected on the new page.
    list->revealItem(db.chapter(), true);
    QCOMPARE(list->selectedBookItem(), db.chapter());

    // The title page from the add menu; its sheet opens by itself.
    QVERIFY(db.choose(
        editor->addBookElementsPopupButton(), QStringLiteral("addGeneric_BookTitlePageReportGenerator")));
    auto *section = dynamic_cast<BookGenericReportGeneratorSection *>(list->selectedBookItem());
    QVERIFY(section);
    QCOMPARE(section->type(), QStringLiteral("BookTitlePageType"));
    // Waits for a modal window that has the watermark's well, so another dialog would not be
    // mistaken for the title page's sheet.
    QTRY_VERIFY(
        openDialog() && openDialog()->findChild<DropTargetImageView *>(QStringLiteral("watermarkImageView")));
    OpenSheet open(openDialog());
    QVERIFY(open.drop("titlePageImageImageView", picture(640, 420, QColor(170, 120, 60))));
    open.pick("imagePositionPopupButton", 1);
    QVERIFY(open.drop("watermarkImageView", picture(500, 500, QColor(60, 110, 200))));
    open.move("watermarkScaleSlider", 1.6);
    open.move("watermarkOpacitySlider", 0.35);
    QComboBox *border = open.control<QComboBox>("pageBackgroundBorderPopupButton");
    // The index is looked up by the border's value, so the order of the menu's entries may change.
    open.pick("pageBackgroundBorderPopupButton",
        border->findData(int(ReportPageBackgroundRenderer::DoubleLineBorder)));
    open.pick("pageBackgroundTopOrnamentPopupButton", 1);
    open.pick("pageBackgroundBottomOrnamentPopupButton", 1);
    QLineEdit *title = open.control<QLineEdit>("bookTitleTextField");
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("The Hartleys of Leeds"));
    db.grab(QStringLiteral("title-page-sheet-window"));
    // Screenshots are written only when the variable names a folder; without it the test leaves no
    // such files.
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
        open.dialog->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/title-page-sheet.png"));
    open.click("doneButton");
    QTRY_VERIFY(!open.dialog || !open.dialog->isVisible());
    QCOMPARE(db.book()->title(), QStringLiteral("The Hartleys of Leeds"));

    // An introduction with bold and coloured words, and a media page, from the same menu.
    const auto addPage = [&](const char *generatorClass) -> BookGenericReportGeneratorSection * {
        // Adding a page moved the selection to that page, so the chapter is selected again before
        // each addition. A null result means the menu entry was missing or disabled, or the new
        // selection is not such a section.
        list->revealItem(db.chapter(), true);
        if (!db.choose(editor->addBookElementsPopupButton(),
                QStringLiteral("addGeneric_") + QLatin1String(generatorClass)))
            return nullptr;
        // Their own sheets may open: this test writes their pages directly.
        db.waitUntil([] { return QApplication::activeModalWidget() != nullptr; });
        // The cast of a null window is null too, so a page that opens no sheet passes through here
        // unharmed. A sheet that did open is dismissed before the page is written directly.
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
        return dynamic_cast<BookGenericReportGeneratorSection *>(list->selectedBookItem());
    };
    BookGenericReportGeneratorSection *introduction = addPage("BookIntroductionReportGenerator");
    QVERIFY(introduction);
    QTextDocument words;
    words.setHtml(QStringLiteral("<p style='font-size:14pt'>This album follows the <b>Hartleys</b> from "
                                 "<span style='color:#b00000'>Leeds</span> to the New World.</p>"));
    auto *introductionPage = qobject_cast<BookIntroductionReportGenerator *>(introduction->reportGenerator());
    // As in titlePage(), the text is set on the generator first and the section told after, before
    // the PDF is made from it.
    introductionPage->setIntroductionText(ReportRichText::fromTextDocument(words));
    introduction->reportGeneratorOptionsChanged();
    BookGenericReportGeneratorSection *mediaPage = addPage("BookMediaPageReportGenerator");
    QVERIFY(mediaPage);
    auto *media = qobject_cast<BookMediaPageReportGenerator *>(mediaPage->reportGenerator());
    media->setImagePNGData(
        BRDrawing_ImagesHelper::pngDataFromPlatformImage(picture(900, 600, QColor(80, 140, 80))));
    media->setMediaDescription(QStringLiteral("The mill at Kirkstall"));
    mediaPage->reportGeneratorOptionsChanged();

    // The pages written as PDF, each item's own report after the other.
    QList<std::shared_ptr<ReportContainer>> containers;
    // The order fixes the page numbers used below: title page 1, introduction 2, media page 3.
    // Each shared pointer takes over the container it is given.
    for (BookBaseItem *item : QList<BookBaseItem *> {section, introduction, mediaPage})
        containers << std::shared_ptr<ReportContainer>(BookReportContainer::bookReportContainerForBookItem(
            item, db.book(), BookReportContainer::previewAndEditingMode));
    ReportPDFWriter writer(containers,
        ReportPageFormat::defaultPageFormatsWithPrintInfo(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))));
    writer.setReportPDFWriterMode(1);
    const QByteArray pdf = writer.generatePDFData();
    QVERIFY2(pdf.startsWith("%PDF"), qPrintable(writer.lastError().logLine()));
    // Three items and three pages: each has to fit on a single page, or the page numbers below
    // would point at the wrong ones.
    QCOMPARE(writer.pageCount(), 3);
    // Only the look at the drawn pages needs this tool. Everything above has been checked by the
    // time the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    const QImage titlePage = rasterisedPdfPage(path, 1, 60);
    const QImage introductionPageImage = rasterisedPdfPage(path, 2, 60);
    QVERIFY(!titlePage.isNull() && !introductionPageImage.isNull());
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty()) {
        titlePage.save(QString::fromLocal8Bit(folder) + QStringLiteral("/title-page.png"));
        introductionPageImage.save(QString::fromLocal8Bit(folder) + QStringLiteral("/introduction-page.png"));
        rasterisedPdfPage(path, 3, 60)
            .save(QString::fromLocal8Bit(folder) + QStringLiteral("/media-page.png"));
    }
    // The title page as composed: the watermark's blue behind the centre of the page, the picture's
    // brown under the title, the double border near the edges; no page number at the foot.
    const auto countPixels = [](const QImage &image, const QRect &area,
                                 const std::function<bool(QColor)> &matches) {
        // A match adds 1 and a miss 0. QRect's bottom() and right() are the last row and column
        // inside the area, hence the <= in both loops.
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += matches(image.pixelColor(x, y));
        return count;
    };
    const QRect page = titlePage.rect();
    // The watermark is pale: its colour 60, 110, 200 at opacity 0.35 over white gives about 187,
    // 204, 236, and 236 exceeds 187 + 30. White fails, as its blue is no greater than its red.
    const auto bluish = [](QColor c) {
        return c.blue() > c.red() + 30 && c.blue() > 150;
    };
    // The picture's own colour 170, 120, 60 passes, since 170 exceeds 60 + 50. White and the pale
    // blue of the watermark do not.
    const auto brownish = [](QColor c) {
        return c.red() > c.blue() + 50 && c.red() > 120;
    };
    // Lightness is the mean of the largest and smallest channel. The picture's brown has (170 +
    // 60) / 2 = 115 and so does not count as dark; black lines do.
    const auto dark = [](QColor c) {
        return c.lightness() < 110;
    };
    // The least share is a twentieth of the page: on an image of 500 by 700 pixels, more than
    // 17500 of 350000.
    QVERIFY(countPixels(titlePage, page, bluish) > page.width() * page.height() / 20);
    QVERIFY(countPixels(titlePage, page, brownish) > 2000);
    // Looks at the left eighth of the page. A single line one pixel wide could reach the page's
    // height at most, so more than one such line, or a thicker one, is needed.
    QVERIFY(countPixels(titlePage, QRect(0, 0, page.width() / 8, page.height()), dark) > page.height());
    // The title's words drawn in the style's title colour, the classic red, below room at the top.
    const auto titleRed = [](QColor c) {
        // The upper limit on red leaves out bright reds: pure 255, 0, 0 does not match.
        return c.red() > c.green() + 40 && c.red() > c.blue() + 40 && c.red() < 200;
    };
    // Not one pixel of the title's red may stand in the top eighth, which shows the room left
    // above the title.
    QCOMPARE(countPixels(titlePage, QRect(0, 0, page.width(), page.height() / 8), titleRed), 0);
    // The band starts at an eighth of the height and is a sixth high: on a page 720 pixels high it
    // covers rows 90 to 209.
    QVERIFY(
        countPixels(titlePage, QRect(0, page.height() / 8, page.width(), page.height() / 6), titleRed) > 200);
    // The introduction keeps its red word.
    const auto red = [](QColor c) {
        // The word's colour #b00000 is 176, 0, 0 and passes. Softened letter edges do not: half
        // mixed with white they are about 215, 127, 127. Few full pixels remain in thin letters,
        // hence the low count asked for below.
        return c.red() > 140 && c.green() < 80 && c.blue() < 80;
    };
    QVERIFY(countPixels(introductionPageImage, introductionPageImage.rect(), red) > 10);
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// at the end, after the class; without it the test's meta-object would be undefined.
KW_TEST_MAIN(TestTitlePageSheet)
#include "tst_titlepagesheet.moc"
