/*
 * Plays the user on the configuration sheets of book items, with clicks, keystrokes and a dropped
 * picture, and then checks what the book holds. A table of cases supplies, for each sheet, an item
 * to build, the user's actions and the expected outcome, and one data-driven test runs every row
 * in a fresh fixture with its own database, controller and recording view. Another test covers
 * which person a new chart starts on. The last one works in the real editor window: it adds items
 * from the menus, fills in their sheets, writes each item as a PDF and inspects text, fonts and
 * pixels with the poppler tools. Changes in the context are flushed before notifications or stored
 * values are read, since the order of flush and check decides what a case sees.
 */
#include "tests/KinweaveCore/Books/BookTestHelpers.h"
#include "tests/app/FunctionPanes/Books/BookEditorOpening.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "KinweaveCore/Reports/ReportController.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ColorWell.h"
#include "app/Controls/RichTextFormatBar.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListBaseItemView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookMediaPageReportGeneratorSectionConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPagePictureControls.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookStatisticsDiagramReportGeneratorSectionConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookTextPageSectionConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewViewSubViewController.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SegmentedInspectorSectionedBaseListContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookMediaPageReportGenerator.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Books/BookTextPageReportGenerator.h"
#include "KinweaveCore/Books/DiagramReportGenerator.h"
#include "KinweaveCore/Charts/StatisticsDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

namespace {
namespace K = BookEditorKeys;

// One flat colour fills the picture, so a single sampled pixel tells which picture an item holds.
// The default 40 by 30 leaves room for the pixel at (5, 5) that the cases read.
QByteArray pngOf(const QColor &color, const QSize &size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return BRDrawing_ImagesHelper::pngDataFromPlatformImage(image);
}

// Finds a control by object name anywhere below the sheet's widget. The result is null when there
// is no sheet, when the sheet has no widget yet, or when no child of type T carries the name.
template<class T>
T *childOf(BaseSheet *sheet, const char *name)
{
    return sheet && sheet->sheet() ? sheet->sheet()->findChild<T *>(QLatin1String(name)) : nullptr;
}

// Picks the person in an open person picker as the user does: a click on the person's row, then
// the select button.
bool pickPerson(PersonSelectionWidget *picker, Person *person)
{
    // Only the first tab of the picker is searched, so the person has to be listed there. A closed
    // picker or one without tabs counts as a failed pick.
    if (!picker || !picker->isOpen() || picker->tabs().isEmpty())
        return false;
    SectionedListView *list = picker->tabs().first()->sectionedListView();
    AquaSelectionContextualTableView *table = list ? list->tableView() : nullptr;
    if (!table)
        return false;
    SectionedListTableViewConnector *connector = list->tableViewConnector();
    for (int row = 0; row < connector->rowCount(); ++row) {
        // Section header rows are passed over before their item is looked at. The match is by
        // pointer, so the person must be the very object the list shows, not an equal one from
        // another context.
        if (connector->isSectionRow(row) || connector->itemAtRow(row) != person)
            continue;
        const QModelIndex index = table->model()->index(row, 0);
        // Scrolling comes first because the rectangle of a row outside the viewport lies outside
        // it too, and a click at its centre would miss the table.
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
        // A select button still disabled means the click on the row selected nothing. Stopping
        // here reports that as a failed pick, where a click on a disabled button would be
        // swallowed silently.
        if (!picker->selectButton()->isEnabled())
            return false;
        QTest::mouseClick(picker->selectButton(), Qt::LeftButton);
        return true;
    }
    return false;
}

// A book of one chapter in a database of its own, edited by a controller whose view notes what
// it hears, and a window for the sheets.
struct Sheets
{
    Sheets()
        : book(context.insertNew<Book>())
        , controller(book, &context)
        , view(book)
    {
        book->setTitle(QStringLiteral("The Lindqvists"));
        anna = context.createNewPerson();
        anna->setFirstName(QStringLiteral("Anna"));
        anna->setLastName(QStringLiteral("Lindqvist"));
        ben = context.createNewPerson();
        ben->setFirstName(QStringLiteral("Ben"));
        ben->setLastName(QStringLiteral("Lindqvist"));
        // Person charts added later start on Anna because of this, and the cases count on it when
        // they expect her as the first person and Ben as the one picked.
        context.setStartPerson(anna);
        chapter = controller.addContentChapterAtIndex(0);
        chapter->setName(QStringLiteral("Origins"));
        // The view is attached after the chapter exists, and the log is emptied once the pending
        // changes are through, so nothing from building the fixture appears among the calls a case
        // checks.
        controller.setBookControllerViewDelegate(&view);
        window.resize(900, 700);
        window.show();
        context.processPendingChanges();
        view.calls.clear();
    }
    ~Sheets()
    {
        // The view is destroyed before the controller, as members go in reverse order of
        // declaration, so the controller has to let go of it here.
        controller.setBookControllerViewDelegate(nullptr);
        if (sheet)
            sheet->close();
        // The pointer is null if closing has already destroyed the sheet, and deleting null does
        // nothing. Otherwise the sheet goes here, while the window and the controller it was given
        // still exist.
        delete sheet;
    }
    BookGenericReportGeneratorSection *page(const char *generatorClass)
    {
        // The class name travels as a string, and the new section goes to index 0, ahead of
        // anything the chapter already holds.
        return controller.addGenericReportGeneratorSectionInChapter(
            chapter, QLatin1String(generatorClass), 0);
    }
    BookDiagramReportGeneratorSection *chart(const char *diagramClass)
    {
        return controller.addDiagramReportGeneratorSectionInChapter(chapter, QLatin1String(diagramClass), 0);
    }
    // The sheet the book editor would open for the item, opened on the window.
    BaseSheet *open(BookBaseItem *item)
    {
        // Flushing and then clearing keeps the item's creation out of the log. A case that finds
        // the log empty after Done can therefore conclude that Done itself announced nothing.
        context.processPendingChanges();
        view.calls.clear();
        // A case may open a sheet twice for the same item. The closed one of the first round is
        // deleted before the pointer takes the new one.
        if (sheet && !sheet->isOpen())
            delete sheet;
        // The editor's own rule picks the class name from facts about the item, and the registry
        // builds the sheet from that name. The cases thereby test the choice of sheet along with
        // its behaviour.
        const QString name =
            BookEditorPane::configurationSheetClassName(BookEditorPane::sheetChoiceFactsForItem(item));
        sheet = ClassRegistry::create<BaseSheet, BookBaseItem *, BookController *>(name, item, &controller);
        if (sheet)
            sheet->openAsSheetModalForWindow(&window);
        return sheet;
    }
    QPushButton *button(const char *name) const { return childOf<QPushButton>(sheet, name); }
    void press(const char *name) const
    {
        // A missing button is passed over without a word, and Qt ignores a click on a disabled
        // one. The failure shows later, when the runner finds the sheet still open or a check
        // finds the old value.
        if (QPushButton *found = button(name))
            QTest::mouseClick(found, Qt::LeftButton);
    }
    // Every key of the item the context announced as changed from here on.
    void followChangesOf(ManagedObject *object)
    {
        // The window is the receiver, so the connection ends with it, before the context is
        // destroyed. Keys gather in the set over several announcements, and a change that doesn't
        // mention the object adds none. Callers flush the context before they read the set.
        QObject::connect(&context, &ManagedObjectContext::objectsDidChange, &window,
            [this, object](const ObjectsChange &change) { changedKeys += change.updated.value(object); });
    }

    // The order of these members matters. The context must exist before the book is inserted into
    // it, and the book before the controller and the view that receive it; destruction runs the
    // other way, so the context outlives them.
    ManagedObjectContext context;
    Book *book;
    BookController controller;
    RecordingBookView view;
    BookChapter *chapter = nullptr;
    Person *anna = nullptr;
    Person *ben = nullptr;
    QWidget window;
    // Turns null by itself when the sheet is destroyed, which lets the runner ask whether the
    // sheet is gone or closed without touching a dead object.
    QPointer<BaseSheet> sheet;
    QSet<QString> changedKeys;
};

// One case of the sheets: the item it opens on, what the user does there, and what the book then
// holds.
struct SheetCase
{
    // Serves as the name of the data row, so it is what a failing run prints.
    const char *name;
    // The class the editor's rule has to arrive at for the item; the runner compares it with the
    // class of the sheet that was really created.
    const char *sheetClass;
    // Builds the item before any sheet exists. What it changes is flushed and cleared from the log
    // when the sheet opens.
    std::function<BookBaseItem *(Sheets &)> make;
    // Has to leave the sheet closed, by Done or by Cancel, as the runner verifies that before it
    // goes on to the check.
    std::function<void(Sheets &, BookBaseItem *)> act;
    // Runs after the context has been flushed, and gets the same item that was opened, so it can
    // compare stored options with the live generator.
    std::function<void(Sheets &, BookBaseItem *)> check;
};

// Null for an item whose generator is of another class, so it may be used only on sections made
// with the media page generator.
BookMediaPageReportGenerator *mediaPageOf(BookBaseItem *item)
{
    return qobject_cast<BookMediaPageReportGenerator *>(item->ownReportGenerator());
}

// Takes two steps, since the item's configured generator is a diagram report generator that in
// turn holds the statistics generator. Null if either is of another kind.
StatisticsDiagramGenerator *statisticsOf(BookBaseItem *item)
{
    auto *generator = qobject_cast<DiagramReportGenerator *>(item->configuredReportGenerator());
    return generator ? qobject_cast<StatisticsDiagramGenerator *>(generator->diagramGenerator()) : nullptr;
}

// The list is built once, on first use, and keeps its order, so a row number stays valid for the
// whole run. The functions capture nothing and receive the fixture as an argument, which keeps the
// rows independent of one another.
const QList<SheetCase> &sheetCases()
{
    static const QList<SheetCase> cases = {
        {"a chapter always takes its title and both colours, and the editor is told",
            "BookChapterItemConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * {
                // With a highlight of its own the chapter must show exactly this colour in the
                // well, in contrast to the next case, where the well has to derive one.
                s.chapter->setChapterHighlightPlatformColor(QColor(0x33, 0x66, 0x99));
                return s.chapter;
            },
            [](Sheets &s, BookBaseItem *) {
                auto *title = childOf<QLineEdit>(s.sheet, "chapterTitleTextField");
                QCOMPARE(title->text(), QStringLiteral("Origins"));
                QCOMPARE(
                    childOf<ColorWell>(s.sheet, "highlightColorWell")->color(), QColor(0x33, 0x66, 0x99));
                // Deleting the whole selection leaves the field empty. Done then stores an empty
                // name, and the chapter's displayed title falls back to its default.
                title->selectAll();
                QTest::keyClick(title, Qt::Key_Backspace);
                s.press("doneButton");
            },
            [](Sheets &s, BookBaseItem *) {
                QCOMPARE(s.chapter->name(), QString());
                QCOMPARE(s.chapter->localizedSectionTitle(), s.chapter->defaultTitle());
                // The page colour the well showed is the chapter's now.
                QCOMPARE(s.chapter->chapterPagePlatformColor(), QColor(Qt::white));
                QCOMPARE(s.chapter->chapterHighlightPlatformColor(), QColor(0x33, 0x66, 0x99));
                // Only the first two entries are compared: the editor must hear the announcement
                // before the change and then the one after it. Further calls may follow without
                // failing the case.
                QCOMPARE(
                    s.view.calls.mid(0, 2), (QStringList {QStringLiteral("will"), QStringLiteral("did")}));
            }},
        {"a chapter without colours of its own keeps the colour it is drawn in",
            "BookChapterItemConfigurationSheet", [](Sheets &s) -> BookBaseItem * { return s.chapter; },
            [](Sheets &s, BookBaseItem *) {
                // Nothing is stored for this chapter, so the well has to open on the colour
                // computed for drawing it, which Done then makes the chapter's own.
                QCOMPARE(childOf<ColorWell>(s.sheet, "highlightColorWell")->color(),
                    BookReportContainer::chapterGroundColorOfChapter(s.chapter, s.book));
                s.press("doneButton");
            },
            [](Sheets &s, BookBaseItem *) {
                const QColor ground = s.chapter->chapterHighlightPlatformColor();
                QVERIFY(ground.isValid());
                QCOMPARE(BookReportContainer::chapterGroundColorOfChapter(s.chapter, s.book), ground);
                // Taking both stored colours away brings the computed colour back. If it still
                // equals the one Done stored, then pressing Done did not change how the chapter
                // looks.
                s.chapter->setChapterHighlightPlatformColor(QColor());
                s.chapter->setChapterPagePlatformColor(QColor());
                QCOMPARE(BookReportContainer::chapterGroundColorOfChapter(s.chapter, s.book), ground);
            }},
        {"an introduction showing its placeholder stores nothing on an untouched Done",
            "BookIntroductionReportGeneratorSectionConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * { return s.page("BookIntroductionReportGenerator"); },
            [](Sheets &s, BookBaseItem *item) {
                auto *generator = qobject_cast<BookTextPageReportGenerator *>(item->ownReportGenerator());
                // The placeholder has to be non-empty first, or the comparison below would also
                // hold for an empty text view and prove nothing.
                QVERIFY(generator && !generator->placeholder().isEmpty());
                QCOMPARE(childOf<QTextEdit>(s.sheet, "introductionTextView")->toPlainText(),
                    generator->placeholder());
                s.press("doneButton");
            },
            [](Sheets &, BookBaseItem *item) {
                auto *generator = qobject_cast<BookTextPageReportGenerator *>(item->ownReportGenerator());
                // The generator and the stored option are both checked, so that a placeholder
                // saved as if it were the user's text shows up in whichever place it landed.
                QVERIFY(generator->text().isEmpty());
                QVERIFY(item->generatorOptionValue(QStringLiteral("textData")).toByteArray().isEmpty());
            }},
        {"a comment keeps what the user wrote over its placeholder",
            "BookCommentReportGeneratorSectionConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * { return s.page("BookCommentReportGenerator"); },
            [](Sheets &s, BookBaseItem *) {
                // The placeholder is selected: the first word typed replaces it.
                QTest::keyClicks(
                    childOf<QTextEdit>(s.sheet, "commentTextView"), QStringLiteral("Told by Anna"));
                s.press("doneButton");
            },
            [](Sheets &, BookBaseItem *item) {
                auto *generator = qobject_cast<BookTextPageReportGenerator *>(item->ownReportGenerator());
                // The exact match shows that none of the placeholder was left around the typed
                // words. The option is checked as well, because the text must reach the section's
                // stored options and not just the generator.
                QCOMPARE(generator->text().plainText(), QStringLiteral("Told by Anna"));
                QVERIFY(!item->generatorOptionValue(QStringLiteral("textData")).toByteArray().isEmpty());
            }},
        {"an emptied media description is cleared", "BookMediaPageReportGeneratorSectionConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * {
                BookGenericReportGeneratorSection *page = s.page("BookMediaPageReportGenerator");
                mediaPageOf(page)->setImagePNGData(pngOf(Qt::red));
                mediaPageOf(page)->setMediaDescription(QStringLiteral("The farm in 1901"));
                // The values above were set on the generator directly, so the section is told
                // about them before the sheet opens on it.
                page->reportGeneratorOptionsChanged();
                return page;
            },
            [](Sheets &s, BookBaseItem *) {
                auto *description = childOf<QTextEdit>(s.sheet, "descriptionTextView");
                QCOMPARE(description->toPlainText(), QStringLiteral("The farm in 1901"));
                description->selectAll();
                QTest::keyClick(description, Qt::Key_Backspace);
                s.press("doneButton");
            },
            [](Sheets &, BookBaseItem *item) {
                // The description must be gone from the generator and from the stored options,
                // while the picture set beside it survives: emptying one field must not clear the
                // rest of the page.
                QVERIFY(mediaPageOf(item)->mediaDescription().isEmpty());
                QVERIFY(item->generatorOptionValue(QStringLiteral("mediaDescription")).toString().isEmpty());
                QVERIFY(!mediaPageOf(item)->imagePNGData().isEmpty());
            }},
        {"a media page's picture writes at once, a new one resets the scale, and Cancel puts all back",
            "BookMediaPageReportGeneratorSectionConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * {
                BookGenericReportGeneratorSection *page = s.page("BookMediaPageReportGenerator");
                mediaPageOf(page)->setImagePNGData(pngOf(Qt::red));
                // A scale other than 1.0 is needed here, as both the reset by a new picture and
                // the restoring by Cancel would otherwise leave no trace.
                mediaPageOf(page)->setImageScale(0.5);
                page->reportGeneratorOptionsChanged();
                return page;
            },
            [](Sheets &s, BookBaseItem *item) {
                auto *sheet = qobject_cast<BookMediaPageReportGeneratorSectionConfigurationSheet *>(s.sheet);
                BookPagePictureControls *controls = sheet->pictureControls();
                // The slider counts in percent while the generator stores a factor, so 0.5 appears
                // as 50, and 30 on the slider is stored as 0.3.
                QCOMPARE(controls->scaleSlider()->value(), 50);
                QVERIFY(controls->removeButton()->isEnabled());
                controls->scaleSlider()->setValue(30);
                // Read while the sheet is still open: moving the slider writes to the generator
                // and to the stored option at once, without waiting for Done.
                QCOMPARE(mediaPageOf(item)->imageScale(), 0.3);
                QCOMPARE(item->generatorOptionValue(QStringLiteral("imageScale")).toDouble(), 0.3);
                // A picture dropped on the well.
                QMimeData drop;
                drop.setData(QStringLiteral("image/png"), pngOf(Qt::blue));
                // The drop replaces the red picture and sets the scale from 0.3 back to 1.0, which
                // the slider shows as 100. The blue sample proves that the picture itself was
                // exchanged.
                QVERIFY(controls->imageView()->performDrop(&drop));
                QCOMPARE(controls->scaleSlider()->value(), 100);
                QCOMPARE(mediaPageOf(item)->imageScale(), 1.0);
                QCOMPARE(mediaPageOf(item)->image().pixelColor(5, 5), QColor(Qt::blue));
                QTest::mouseClick(controls->removeButton(), Qt::LeftButton);
                QVERIFY(mediaPageOf(item)->imagePNGData().isEmpty());
                QVERIFY(!controls->removeButton()->isEnabled());
                // By now the scale, the picture and its removal have all been written to the item,
                // so Cancel has to undo real changes and not merely drop unsaved ones.
                s.press("cancelButton");
            },
            [](Sheets &, BookBaseItem *item) {
                // Cancel goes back to the state at opening, red at 0.5, and not to a step in
                // between such as red at 0.3 or blue at 1.0.
                QCOMPARE(mediaPageOf(item)->image().pixelColor(5, 5), QColor(Qt::red));
                QCOMPARE(mediaPageOf(item)->imageScale(), 0.5);
            }},
        {"a statistics chart of an unknown type opens on the first, and an untouched Done writes nothing",
            "BookStatisticsDiagramReportGeneratorSectionConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * {
                BookDiagramReportGeneratorSection *chart = s.chart("StatisticsDiagramGenerator");
                // No menu entry stands for 99, so the menu falls back to its first. If Done saved
                // whatever the menu shows, this value would be overwritten and the check would
                // find another number.
                chart->setGeneratorOptionValue(99, QLatin1String(StatisticsDiagramGeneratorKeys::TypeOption));
                return chart;
            },
            [](Sheets &s, BookBaseItem *) {
                auto *menu = childOf<QComboBox>(s.sheet, "statisticTypePopUpButton");
                QCOMPARE(menu->count(), int(StatisticsDiagramGenerator::allAvailableTypes().size()));
                QCOMPARE(menu->currentIndex(), 0);
                s.press("doneButton");
            },
            [](Sheets &s, BookBaseItem *item) {
                QCOMPARE(item->generatorOptionValue(QLatin1String(StatisticsDiagramGeneratorKeys::TypeOption))
                             .toInt(),
                    99);
                // The log was emptied when the sheet opened, so an empty log here means that Done
                // neither announced nor completed a change.
                QVERIFY(s.view.calls.isEmpty());
            }},
        {"a statistic picked in the menu is the chart's, and the editor is told",
            "BookStatisticsDiagramReportGeneratorSectionConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * { return s.chart("StatisticsDiagramGenerator"); },
            [](Sheets &s, BookBaseItem *) {
                auto *menu = childOf<QComboBox>(s.sheet, "statisticTypePopUpButton");
                QCOMPARE(menu->currentIndex(), 0);
                // Two presses lead from index 0 to index 2, which is why the check reads the third
                // available type. This relies on the menu listing the types in the order of
                // allAvailableTypes.
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Down);
                s.press("doneButton");
            },
            [](Sheets &s, BookBaseItem *item) {
                const int picked = StatisticsDiagramGenerator::allAvailableTypes().at(2);
                QCOMPARE(item->generatorOptionValue(QLatin1String(StatisticsDiagramGeneratorKeys::TypeOption))
                             .toInt(),
                    picked);
                // The stored option alone would not show that the chart uses the choice, so the
                // type of the configured generator is compared too.
                QCOMPARE(statisticsOf(item)->type(), picked);
                QCOMPARE(
                    s.view.calls.mid(0, 2), (QStringList {QStringLiteral("will"), QStringLiteral("did")}));
            }},
        {"a relationship chart without a target keeps Done disabled until one is picked",
            "BookRelationshipDiagramReportGeneratorSectionConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * { return s.chart("RelationshipDiagramGenerator"); },
            [](Sheets &s, BookBaseItem *) {
                // The first person is filled in already, as the chart takes the database's start
                // person. Only the target is open, and that is what holds Done back.
                QCOMPARE(childOf<QLineEdit>(s.sheet, "personNameTextField")->text(),
                    s.anna->fullNameWithBirthDateIfAvailable());
                auto *target = childOf<QLineEdit>(s.sheet, "targetPersonNameTextField");
                QVERIFY(target->text().isEmpty());
                QCOMPARE(target->placeholderText(), L("CoreBooks", "_No_Person_Selected"));
                QVERIFY(!s.button("doneButton")->isEnabled());
                s.press("changeTargetPersonButton");
                auto *sheet =
                    qobject_cast<BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet *>(s.sheet);
                // The picker belongs to the sheet, so the cast is needed to reach it. Once Ben is
                // picked, his name fills the target field and Done becomes enabled, all before
                // anything is confirmed.
                QVERIFY(pickPerson(sheet->personSelectionWidget(), s.ben));
                QCOMPARE(target->text(), s.ben->fullNameWithBirthDateIfAvailable());
                QVERIFY(s.button("doneButton")->isEnabled());
                s.press("doneButton");
            },
            [](Sheets &s, BookBaseItem *item) {
                auto *chart = static_cast<BookDiagramReportGeneratorSection *>(item);
                // Slot 1 holds the target and slot 0 the person the chart starts from. Checking
                // both shows that picking a target leaves the first person alone, and with both
                // filled the chart has no warnings.
                QCOMPARE(chart->diagramBaseObjectForType(1), s.ben);
                QCOMPARE(chart->diagramBaseObjectForType(0), s.anna);
                QVERIFY(chart->warnings().isEmpty());
            }},
        {"a person's chart starts from the start person and takes the person picked",
            "BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * { return s.chart("AncestorDiagramGenerator"); },
            [](Sheets &s, BookBaseItem *) {
                // Unlike the relationship chart, this one needs a single person, and the start
                // person already fills that place, so Done is available from the beginning.
                QVERIFY(s.button("doneButton")->isEnabled());
                s.press("changePersonButton");
                auto *sheet =
                    qobject_cast<BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet *>(s.sheet);
                QVERIFY(pickPerson(sheet->personSelectionWidget(), s.ben));
                QCOMPARE(childOf<QLineEdit>(s.sheet, "personNameTextField")->text(),
                    s.ben->fullNameWithBirthDateIfAvailable());
                s.press("doneButton");
            },
            [](Sheets &s, BookBaseItem *item) {
                QCOMPARE(static_cast<BookDiagramReportGeneratorSection *>(item)->diagramBaseObjectForType(0),
                    s.ben);
            }},
        {"renaming a section to its own name writes nothing",
            "BookGenericReportGeneratorSectionConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * {
                BookGenericReportGeneratorSection *places = s.page("PlacesReportGenerator");
                places->setName(QStringLiteral("Where we lived"));
                return places;
            },
            [](Sheets &s, BookBaseItem *item) {
                auto *name = childOf<QLineEdit>(s.sheet, "genericSectionNameTextField");
                QCOMPARE(name->placeholderText(), item->defaultTitle());
                name->selectAll();
                // The same name is typed afresh, so the field really was edited although it ends
                // with its old value. Done must compare values and not merely notice that someone
                // typed.
                QTest::keyClicks(name, QStringLiteral("Where we lived"));
                // Following starts only now, so the name given while the case was built does not
                // count. The flush after Done delivers what Done changed, if anything.
                s.followChangesOf(item);
                s.press("doneButton");
                s.context.processPendingChanges();
            },
            [](Sheets &s, BookBaseItem *item) {
                QVERIFY(!s.changedKeys.contains(QStringLiteral("name")));
                QCOMPARE(item->name(), QStringLiteral("Where we lived"));
            }},
        {"an unnamed chart left unnamed keeps no name, a name typed is its own",
            "BookDiagramReportGeneratorSectionConfigurationSheet",
            [](Sheets &s) -> BookBaseItem * { return s.chart("TimelineDiagramGenerator"); },
            [](Sheets &s, BookBaseItem *item) {
                auto *name = childOf<QLineEdit>(s.sheet, "diagramSectionNameTextField");
                QVERIFY(name->text().isEmpty());
                s.followChangesOf(item);
                s.press("doneButton");
                s.context.processPendingChanges();
                QVERIFY(!s.changedKeys.contains(QStringLiteral("name")));
                // An invalid variant means that the name holds no value at all, which is stricter
                // than an empty name. Done must not turn the one into the other.
                QVERIFY(!item->valueForKey(QStringLiteral("name")).isValid());
                // A second sheet is opened on the same item, and the fixture replaces the closed
                // one. Controls have to be looked up again from here, as those of the first sheet
                // are gone.
                QVERIFY(s.open(item));
                QTest::keyClicks(
                    childOf<QLineEdit>(s.sheet, "diagramSectionNameTextField"), QStringLiteral("Lives"));
                s.press("doneButton");
            },
            [](Sheets &, BookBaseItem *item) {
                QCOMPARE(item->bookContentsListTitle(), QStringLiteral("Lives"));
            }},
    };
    return cases;
}

// A family of two and a book of one chapter, for the editor in its window.
void fillFamilyBook(ManagedObjectContext *context)
{
    Person *anna = context->createNewPerson();
    anna->setFirstName(QStringLiteral("Anna"));
    anna->setLastName(QStringLiteral("Lindqvist"));
    anna->setGender(int(Gender::Female));
    Person *ben = context->createNewPerson();
    ben->setFirstName(QStringLiteral("Ben"));
    ben->setLastName(QStringLiteral("Lindqvist"));
    ben->setGender(int(Gender::Male));
    // Making Ben a child of Anna gives the relationship chart of the editor test a connection to
    // draw between the two.
    Family *family = context->createNewFamily();
    family->setWoman(anna);
    family->addChildToFamily(ben);
    context->setStartPerson(anna);
    auto *book = context->insertNew<Book>();
    book->setTitle(QStringLiteral("Our Family"));
    // The controller is needed just to add the chapter and ends with this function; the book and
    // its chapter stay in the context.
    BookController controller(book, context);
    controller.addContentChapterAtIndex(0)->setName(QStringLiteral("Beginnings"));
}

// Seeds the editor's test database with the family above, and offers the steps a user takes in the
// editor window: opening the book, clicking a row, choosing from a menu and waiting for a sheet.
struct FamilyBook : EditorPaneTestDatabase
{
    FamilyBook()
        : EditorPaneTestDatabase(QStringLiteral("FamilyBook"), fillFamilyBook)
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }
    // Relies on the seed having inserted a book, since taking the first of an empty list is not
    // allowed.
    Book *book() const { return context()->objectsOfEntityAs<Book>(QStringLiteral("Book")).first(); }
    Person *person(const QString &first) const
    {
        // First names are enough to tell the people apart, as the seed has one Anna and one Ben.
        // An unknown name gives null.
        for (Person *person : context()->objectsOfEntityAs<Person>(QStringLiteral("Person"))) {
            if (person->firstName() == first)
                return person;
        }
        return nullptr;
    }
    // The editor opened as the books library opens it.
    BookEditorPane *open() { return openBookEditor(*this, book()); }
    BookContentsListSubViewController *list() const
    {
        return pane<BookEditorPane>()->bookContentsListSubViewController();
    }
    void clickRow(BookBaseItem *item) const
    {
        // The order is reveal, scroll, click. The click point is computed from the row's
        // rectangle, which is usable only when the row is shown and within the viewport.
        list()->revealItem(item, false);
        const QModelIndex index = list()->outlineModel()->indexForItem(item);
        list()->bookContentsListOutlineView()->scrollTo(index);
        QTest::mouseClick(list()->bookContentsListOutlineView()->viewport(), Qt::LeftButton, {},
            list()->bookContentsListOutlineView()->visualRect(index).center());
    }
    // Chooses an entry of one of the bar's menus, as a press does.
    static bool choose(ButtonBarPopUpButton *button, const QString &entry)
    {
        QMenu *menu = button ? button->menuToShow() : nullptr;
        // The entry is matched by the action's object name and not by its visible text, so the
        // translation in use makes no difference.
        QAction *action = menu ? menu->findChild<QAction *>(entry) : nullptr;
        // Triggering a disabled action has no effect in Qt, so a disabled entry is reported as a
        // failed choice, like a missing button, menu or entry.
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    // The sheet that opens by itself after an item was added.
    static QDialog *waitForSheet(const char *className)
    {
        QDialog *found = nullptr;
        waitUntil([&found, className] {
            found = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            return found && found->objectName() == QLatin1String(className) && found->isVisible();
        });
        // The name is tested again because a wait that runs out may leave some other modal dialog
        // in the variable. The caller gets the sheet it asked for or null.
        return found && found->objectName() == QLatin1String(className) ? found : nullptr;
    }
};

// The pages of the item as a PDF of A4 pages, written as the book's PDF writes them; its path.
QString writeItemPDF(BookBaseItem *item, Book *book, const QString &name)
{
    std::shared_ptr<ReportContainer> container(BookReportContainer::bookReportContainerForBookItem(
        item, book, BookReportContainer::previewAndEditingMode));
    // The margins are in points, 72 to the inch, so 54 leaves three quarters of an inch on each
    // side of the A4 page.
    const QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(54, 54, 54, 54), QPageLayout::Point));
    ReportPDFWriter writer({container}, formats);
    writer.setReportPDFWriterMode(1);
    const QByteArray pdf = writer.generatePDFData();
    const QString path =
        TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QFile file(path);
    // An empty document, a file that can't be opened and an incomplete write all end in an empty
    // path, which is what callers test for.
    if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return QString();
    return path;
}

QString popplerOutput(const char *tool, const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QLatin1String(tool)), arguments);
    // Waits up to 30 seconds for the tool. Only its standard output is returned, so a tool that
    // fails shows up as expected text missing from the result.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The first page, rasterised, kept for a look when asked (KW_SCREENSHOT_DIR).
QImage lookAtFirstPage(const QString &pdf, const QString &name)
{
    const QImage page = rasterisedPdfPage(pdf, 1, 100);
    // The picture is saved only if the variable names a folder and the page could be rasterised.
    // The page is returned in either case, so the checks don't depend on the variable.
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && !page.isNull())
        page.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    return page;
}

// Visits every pixel and counts those the predicate accepts. A null image has no rows and gives 0,
// so a page that failed to rasterise fails any check for more than a given number.
int pixelsLike(const QImage &page, const std::function<bool(const QColor &)> &like)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            count += like(page.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// Selects the first occurrence of words in the text view, as a drag over them does.
void selectWords(QTextEdit *view, const QString &words)
{
    // The search begins at the start of the document, and the cursor it returns has the match
    // selected. The words must be present, since a failed search returns a null cursor.
    QTextCursor cursor = view->document()->find(words);
    view->setTextCursor(cursor);
}
} // namespace

// Qt Test runs the private slots as tests, apart from init, which runs before each of them, and
// the slot ending in _data, which supplies the rows for the slot of the same name.
class TestBookItemSheets : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Repeated before every test and every data row, so the setting is in place before any
        // sheet opens, whatever an earlier test left behind.
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }

    // Each sheet on its item, as the book editor chooses and opens it.
    void theSheetsWriteWhatTheUserChose_data()
    {
        QTest::addColumn<int>("row");
        // Only the index goes into the data table. The test looks the case up again in the static
        // list, so the functions of a case need not pass through Qt's variant types.
        for (int row = 0; row < sheetCases().size(); ++row)
            QTest::newRow(sheetCases().at(row).name) << row;
    }
    void theSheetsWriteWhatTheUserChose()
    {
        QFETCH(int, row);
        const SheetCase &entry = sheetCases().at(row);
        // Each row gets a new database, book and window, so nothing a case stores can reach the
        // next one.
        Sheets s;
        BookBaseItem *item = entry.make(s);
        QVERIFY(item);
        QVERIFY(s.open(item));
        QCOMPARE(
            QString::fromLatin1(s.sheet->metaObject()->className()), QString::fromLatin1(entry.sheetClass));
        QVERIFY(s.sheet->isOpen());
        // Taken before the user's actions, so the picture shows the sheet as it opened. Files are
        // named after the sheet class, and rows that share a class write to the same file.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            s.sheet->sheet()->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/')
                + QLatin1String(entry.sheetClass) + QStringLiteral(".png"));
        entry.act(s, item);
        // A failed QVERIFY or QCOMPARE inside a case returns only from that function and not from
        // this one. Without this test the check would run on a half-finished case and add
        // misleading failures.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!s.sheet || !s.sheet->isOpen());
        // Delivers the changes Done or Cancel made, so that the check reads a settled context.
        s.context.processPendingChanges();
        entry.check(s, item);
    }

    // A chart added to a chapter about a person starts on that person, not on the start person of
    // the database.
    void aChartAddedToAPersonChapterStartsOnItsPerson()
    {
        Sheets s;
        BookPersonSection *about = s.controller.addPersonSectionInChapter(s.chapter, 0);
        // The fixture's start person is Anna, so if the chart added next starts on Ben, it can
        // have him only from this section. The section therefore gets its person before the chart
        // is added at index 1, right behind it.
        about->setPerson(s.ben);
        BookDiagramReportGeneratorSection *chart = s.controller.addDiagramReportGeneratorSectionInChapter(
            s.chapter, QStringLiteral("AncestorDiagramGenerator"), 1);
        QVERIFY(chart);
        QCOMPARE(chart->diagramBaseObjectForType(BookDiagramReportGeneratorSection::PersonBaseObjectType),
            static_cast<BaseObject *>(s.ben));
        QVERIFY(chart->warnings().isEmpty());
    }

    // A new user fills a book from the editor's add menus: a title page with a picture and a
    // watermark, an introduction with bold and coloured words, a media page with a picture from a
    // file, and a relationship chart between mother and son; each item's pages, written as the
    // book's PDF writes them, show what was chosen.
    void aNewUserFillsABookFromTheAddMenus()
    {
        FamilyBook db;
        QVERIFY(db.window);
        BookEditorPane *editor = db.open();
        QVERIFY(editor);
        // Asked before the long walk through the editor, so that a machine without the tools fails
        // at once with a message that tells what to run.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QFAIL("poppler-utils are missing: run scripts/setup");
        auto *chapter = static_cast<BookChapter *>(db.book()->orderedChildren().first());
        // Selects the chapter as the place for the next item. This is repeated before each further
        // item, because adding one moves the selection to the new item.
        db.clickRow(chapter);

        // Pictures as a camera and a scanner leave them.
        QTemporaryDir files;
        const QString picturePath = files.filePath(QStringLiteral("farm.jpg"));
        const QString crestPath = files.filePath(QStringLiteral("crest.png"));
        {
            QImage farm(1200, 800, QImage::Format_RGB32);
            farm.fill(QColor(40, 140, 60));
            QPainter painter(&farm);
            // The sky takes the upper 300 of 800 rows, which leaves five eighths of the picture
            // green for the pixel counts further down.
            painter.fillRect(QRect(0, 0, 1200, 300), QColor(120, 180, 230));
            // Painting is ended before the image is saved, so no painter is still active on it.
            painter.end();
            QVERIFY(farm.save(picturePath, "JPG"));
            QImage crest(600, 600, QImage::Format_ARGB32);
            // A transparent ground, which PNG keeps, leaves only the disc to mark the page when
            // the crest serves as a watermark.
            crest.fill(Qt::transparent);
            QPainter crestPainter(&crest);
            crestPainter.setBrush(QColor(30, 30, 160));
            crestPainter.setPen(Qt::NoPen);
            crestPainter.drawEllipse(QRect(50, 50, 500, 500));
            crestPainter.end();
            QVERIFY(crest.save(crestPath, "PNG"));
        }
        const auto chooseFile = [](QDialog *sheet, const char *button, const QString &path) {
            QTest::mouseClick(sheet->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
            auto *panel = sheet->findChild<QFileDialog *>(QStringLiteral("BookPagePictureOpenPanel"));
            if (!panel)
                return false;
            panel->selectFile(path);
            // The panel is searched for below the sheet, so it is a child widget that can be
            // driven from here. Its accept slot is protected in QFileDialog, hence the call by
            // name.
            QMetaObject::invokeMethod(panel, "accept");
            return true;
        };
        const auto green = [](const QColor &c) {
            // JPEG compression and scaling shift colours a little, so each channel may be off by
            // less than 30: (55, 150, 70) still counts as the field, while the sky with its red of
            // 120 is 80 away and does not.
            return qAbs(c.red() - 40) < 30 && qAbs(c.green() - 140) < 30 && qAbs(c.blue() - 60) < 30;
        };

        // The title page: the book's title, its author, a picture and a watermark.
        QVERIFY(FamilyBook::choose(
            editor->addBookElementsPopupButton(), QStringLiteral("addGeneric_BookTitlePageReportGenerator")));
        // Read right after the choice, while the new item is the selected one; later clicks in the
        // list move the selection elsewhere.
        BookBaseItem *titlePage = db.list()->selectedBookItem();
        QPointer<QDialog> sheet =
            FamilyBook::waitForSheet("BookTitlePageReportGeneratorSectionConfigurationSheet");
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("bookTitleTextField"))->text(),
            QStringLiteral("Our Family"));
        QTest::keyClicks(sheet->findChild<QLineEdit *>(QStringLiteral("bookAuthorTextField")),
            QStringLiteral("Anna Lindqvist"));
        QVERIFY(chooseFile(sheet, "selectImageButton", picturePath));
        QVERIFY(chooseFile(sheet, "selectWatermarkButton", crestPath));
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            sheet->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/BookTitlePageSheet.png"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
        // The sheet may take some turns of the event loop to close and may be deleted when it
        // does, so this waits and accepts either. The guarded pointer makes the question possible
        // after deletion.
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        // The author typed on the title page's sheet ends up on the book itself, not just on the
        // section.
        QCOMPARE(db.book()->author(), QStringLiteral("Anna Lindqvist"));
        QTRY_VERIFY(!db.list()->viewForBookItem(titlePage)->warningButton());

        // The introduction: its sheet opens by itself, on the placeholder.
        db.clickRow(chapter);
        QVERIFY(FamilyBook::choose(editor->addBookElementsPopupButton(),
            QStringLiteral("addGeneric_BookIntroductionReportGenerator")));
        BookBaseItem *introduction = db.list()->selectedBookItem();
        sheet = FamilyBook::waitForSheet("BookIntroductionReportGeneratorSectionConfigurationSheet");
        QVERIFY(sheet);
        auto *text = sheet->findChild<QTextEdit *>(QStringLiteral("introductionTextView"));
        // The selection shows that the placeholder is ready to be replaced: the first key typed
        // below removes it, and the final text holds the typed sentence alone.
        QVERIFY(text && text->textCursor().hasSelection());
        QTest::keyClicks(text, QStringLiteral("Dear reader, welcome to our family."));
        // The format controls act on the current selection, so each pair of words is selected just
        // before its button is used.
        selectWords(text, QStringLiteral("Dear reader"));
        QTest::mouseClick(sheet->findChild<QToolButton *>(QStringLiteral("boldButton")), Qt::LeftButton);
        selectWords(text, QStringLiteral("our family"));
        QTest::mouseClick(sheet->findChild<ColorWell *>(QStringLiteral("textColorWell")), Qt::LeftButton);
        auto *chooser = sheet->findChild<QColorDialog *>(QStringLiteral("colorWellChooser"));
        QVERIFY(chooser);
        chooser->setCurrentColor(QColor(200, 30, 30));
        chooser->accept();
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            sheet->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/BookIntroductionSheet.png"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        const ReportRichText written =
            qobject_cast<BookTextPageReportGenerator *>(introduction->ownReportGenerator())->text();
        QCOMPARE(written.plainText(), QStringLiteral("Dear reader, welcome to our family."));
        QStringList bold, red;
        // Bold and red are collected separately. Each list must hold exactly one run with exactly
        // the selected words, so formatting that spread to neighbouring text, or to the other
        // selection, would be caught.
        for (const ReportTextRun &run : written.runs()) {
            if (run.weight >= QFont::Bold)
                bold << run.text;
            if (run.color == QColor(200, 30, 30))
                red << run.text;
        }
        QCOMPARE(bold, QStringList {QStringLiteral("Dear reader")});
        QCOMPARE(red, QStringList {QStringLiteral("our family")});

        // The media page: a picture file, a description and a name of its own.
        db.clickRow(chapter);
        QVERIFY(FamilyBook::choose(
            editor->addBookElementsPopupButton(), QStringLiteral("addGeneric_BookMediaPageReportGenerator")));
        BookBaseItem *mediaPage = db.list()->selectedBookItem();
        sheet = FamilyBook::waitForSheet("BookMediaPageReportGeneratorSectionConfigurationSheet");
        QVERIFY(sheet);
        QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("imageRemoveButton"))->isEnabled());
        QVERIFY(chooseFile(sheet, "imageSelectButton", picturePath));
        QVERIFY(sheet->findChild<QPushButton *>(QStringLiteral("imageRemoveButton"))->isEnabled());
        // Checked with the sheet still open, as choosing a file writes the picture to the item at
        // once, before Done is pressed.
        QVERIFY(!mediaPageOf(mediaPage)->imagePNGData().isEmpty());
        QTest::keyClicks(sheet->findChild<QTextEdit *>(QStringLiteral("descriptionTextView")),
            QStringLiteral("The farm in 1901"));
        QTest::keyClicks(sheet->findChild<QLineEdit *>(QStringLiteral("sectionTitleTextField")),
            QStringLiteral("The Farm"));
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            sheet->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/BookMediaPageSheet.png"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QCOMPARE(mediaPage->name(), QStringLiteral("The Farm"));
        // The outline shows the new name, and the page no longer misses its picture.
        QTRY_COMPARE(
            db.list()->outlineModel()->indexForItem(mediaPage).data().toString(), QStringLiteral("The Farm"));
        QTRY_VERIFY(!db.list()->viewForBookItem(mediaPage)->warningButton());

        // The relationship chart: mother is the chart's person already; Done waits for the son.
        db.clickRow(chapter);
        QVERIFY(FamilyBook::choose(editor->addDiagramSectionPopupButton(),
            QStringLiteral("addDiagram_RelationshipDiagramGenerator")));
        BookBaseItem *chart = db.list()->selectedBookItem();
        sheet = FamilyBook::waitForSheet("BookRelationshipDiagramReportGeneratorSectionConfigurationSheet");
        QVERIFY(sheet);
        auto *done = sheet->findChild<QPushButton *>(QStringLiteral("doneButton"));
        QVERIFY(!done->isEnabled());
        QTest::mouseClick(
            sheet->findChild<QPushButton *>(QStringLiteral("changeTargetPersonButton")), Qt::LeftButton);
        // The sheet is known here only as a plain dialog, so the picker is found as the topmost
        // floating widget and not through the sheet, as the table cases do.
        auto *picker = qobject_cast<PersonSelectionWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(pickPerson(picker, db.person(QStringLiteral("Ben"))));
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            sheet->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/BookRelationshipChartSheet.png"));
        QVERIFY(done->isEnabled());
        QTest::mouseClick(done, Qt::LeftButton);
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        auto *relationship = static_cast<BookDiagramReportGeneratorSection *>(chart);
        QCOMPARE(relationship->diagramBaseObjectForType(1), db.person(QStringLiteral("Ben")));
        // The row loses its warning, and the preview shows the chart.
        QTRY_VERIFY(!db.list()->viewForBookItem(chart)->warningButton());
        BookPreviewViewSubViewController *preview = editor->bookPreviewViewSubViewController();
        // The preview is ready when it shows this chart, has no progress indicator and holds one
        // page. The conditions are tested in that order, so the page count is read only after the
        // progress has ended.
        QTRY_VERIFY(preview->bookItem() == chart && !preview->progressIndicator()
            && preview->reportView()->reportController()->pageCount() == 1);
        db.grab(QStringLiteral("BookWithPages"));

        // The pages as the book's PDF holds them: the title page composed of title, author, picture
        // and the faint watermark behind them.
        const QString titlePDF = writeItemPDF(titlePage, db.book(), QStringLiteral("BookTitlePage"));
        // An empty path means that the PDF could not be produced or written, so this stops before
        // a tool is started on a file that isn't there.
        QVERIFY(!titlePDF.isEmpty());
        const QString titleText = popplerOutput("pdftotext", {titlePDF, QStringLiteral("-")});
        QVERIFY(titleText.contains(QStringLiteral("Our Family"))
            && titleText.contains(QStringLiteral("Anna Lindqvist")));
        const QImage titlePageImage = lookAtFirstPage(titlePDF, QStringLiteral("BookTitlePage"));
        QVERIFY(pixelsLike(titlePageImage, green) > 2000);
        // Half opaque over white, the crest's blue is paler than the crest itself.
        QVERIFY(pixelsLike(titlePageImage, [](const QColor &c) {
            return c.blue() > 150 && c.red() > 100 && c.red() < 200 && c.green() > 100 && c.green() < 200;
        }) > 2000);

        const QString introductionPDF =
            writeItemPDF(introduction, db.book(), QStringLiteral("BookIntroductionPage"));
        QVERIFY(!introductionPDF.isEmpty());
        // The extracted text may break the sentence over several lines. Folding all white space
        // into single spaces lets it be found however the page wrapped it.
        QVERIFY(popplerOutput("pdftotext", {introductionPDF, QStringLiteral("-")})
                    .simplified()
                    .contains(QStringLiteral("Dear reader, welcome to our family.")));
        // The tool lists the fonts used in the document. A font with Bold in its name shows that
        // the bold words were set in a bold face on the page and not just marked so in the stored
        // text.
        QVERIFY(popplerOutput("pdffonts", {introductionPDF}).contains(QStringLiteral("Bold")));
        const QImage introductionPage =
            lookAtFirstPage(introductionPDF, QStringLiteral("BookIntroductionPage"));
        // The chosen red of (200, 30, 30) falls well inside these limits, which leaves room for
        // smoothed edges. The count is low because two words in thin strokes cover few pixels.
        QVERIFY(pixelsLike(introductionPage, [](const QColor &c) {
            return c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }) > 40);

        const QString mediaPDF = writeItemPDF(mediaPage, db.book(), QStringLiteral("BookMediaPage"));
        QVERIFY(!mediaPDF.isEmpty());
        QVERIFY(popplerOutput("pdftotext", {mediaPDF, QStringLiteral("-")})
                    .contains(QStringLiteral("The farm in 1901")));
        const QImage page = lookAtFirstPage(mediaPDF, QStringLiteral("BookMediaPage"));
        // The picture fills a good part of the page: its green field and its sky.
        QVERIFY(pixelsLike(page, green) > page.width() * page.height() / 10);

        const QString chartPDF = writeItemPDF(chart, db.book(), QStringLiteral("BookRelationshipChart"));
        QVERIFY(!chartPDF.isEmpty());
        const QString chartText = popplerOutput("pdftotext", {chartPDF, QStringLiteral("-")});
        QVERIFY(chartText.contains(QStringLiteral("Anna")) && chartText.contains(QStringLiteral("Ben")));
        // Drawn as vectors: no picture in it, sharp at any size.
        QCOMPARE(popplerOutput("pdfimages", {QStringLiteral("-list"), chartPDF})
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                     .size(),
            2);
        // The returned image is not needed here; the call keeps a picture of the chart when a
        // screenshot folder is set.
        lookAtFirstPage(chartPDF, QStringLiteral("BookRelationshipChart"));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// meta-object code has to be included after it.
KW_TEST_MAIN(TestBookItemSheets)
#include "tst_bookitemsheets.moc"
