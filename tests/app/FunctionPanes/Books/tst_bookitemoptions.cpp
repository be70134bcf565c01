/*
 * Checks that options chosen in a book editor's popovers reach the book or the report item behind
 * a row, and that the preview is generated again as often as it should be. The tests on a real
 * editor start from OpenOptionsBook, which fills a small database and offers helpers that click
 * rows, trigger menu entries and wait for the preview to come to rest. Their usual path is to open
 * a popover or sheet, note the preview's generation count, change one control, read the model at
 * once, then wait and compare the count. A separate table-driven test asks the row view's static
 * lookups for presenter and options file names, and needs no editor.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/Books/BookEditorOpening.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/PedigreeTestData.h"
#include "tests/support/ReportText.h"

#include "app/Controls/ColorWell.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/ZoomPopUpButton.h"
#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/FunctionPanes/Charts/DiagramStyleOptionsPresenter.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListItemViews.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewContentView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewViewSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookReportEditorSheet.h"
#include "app/FunctionPanes/Reports/ReportEditorView.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Books/DiagramReportGenerator.h"
#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"
#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Reports/PersonReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "platform/Deferred.h"
#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>

// A report of the program's own kind that no table names: it must find its parent's presenter.
class ShortPersonReportGenerator : public PersonReportGenerator
{
    Q_OBJECT
public:
    using PersonReportGenerator::PersonReportGenerator;
};

namespace {
namespace K = BookEditorKeys;

// The pedigree in a book: chapter "Family" holds a narrative section about four persons, an ancestor
// chart, a fractal chart, a person analysis with no options file, a descendancy of nobody
// and a chart whose kind this program does not know.
void fillOptionsBook(ManagedObjectContext *context)
{
    // The section below takes persons 0 to 3, so the pedigree has to return at least four; at()
    // and first() do not tolerate a shorter list.
    const QList<Person *> persons = fillFourGenerationPedigree(context);
    context->setStartPerson(persons.first());
    auto *book = context->insertNew<Book>();
    book->setTitle(QStringLiteral("Options"));
    BookController controller(book, context);
    BookChapter *family = controller.addContentChapterAtIndex(0);
    family->setName(QStringLiteral("Family"));
    // Index 0 places this section first in the chapter. Its four persons become the child entries
    // that the tests reach through orderedChildren().
    BookBaseReportGeneratorSection *stories = controller.addPersonBasedReportGeneratorSectionInChapter(
        family, QStringLiteral("NarrativeReportGenerator"), 0);
    stories->setName(QStringLiteral("Stories"));
    controller.updateObjectBasedReportGeneratorSection(
        stories, {persons.at(0), persons.at(1), persons.at(2), persons.at(3)});
    // Counts on from the section at 0: the two charts take 1 and 2, the analysis 3, the
    // descendancy 4 and the unknown chart 5. Something inserted earlier must shift this start
    // value too.
    int index = 1;
    for (const char *kind : {"AncestorDiagramGenerator", "FractalAncestorDiagramGenerator"}) {
        BookDiagramReportGeneratorSection *chart =
            controller.addDiagramReportGeneratorSectionInChapter(family, QString::fromLatin1(kind), index++);
        // Cutting off "DiagramGenerator" leaves "Ancestor" and "FractalAncestor". The tests look
        // the items up by these exact names, and because item() compares whole strings the shorter
        // name does not match the longer one.
        chart->setName(QString::fromLatin1(kind).remove(QLatin1String("DiagramGenerator")));
        chart->setDiagramBaseObjectWithBaseObject(
            persons.first(), BookDiagramReportGeneratorSection::PersonBaseObjectType);
    }
    controller
        .addGenericReportGeneratorSectionInChapter(
            family, QStringLiteral("PersonAnalysisReportGenerator"), index++)
        ->setName(QStringLiteral("Analysis"));
    controller
        .addGenericReportGeneratorSectionInChapter(
            family, QStringLiteral("DescendancyReportGenerator"), index++)
        ->setName(QStringLiteral("Nobody"));
    // Inserted as a kind that exists and renamed afterwards, so the section itself is complete and
    // just its class name leads nowhere. It gets no base object either.
    BookDiagramReportGeneratorSection *unknown = controller.addDiagramReportGeneratorSectionInChapter(
        family, QStringLiteral("AncestorDiagramGenerator"), index++);
    unknown->setName(QStringLiteral("Unknown"));
    unknown->setReportGeneratorClassName(QStringLiteral("NoSuchDiagramGenerator"));
}

// Holds the filled database together with the editor opened on it. The accessors ask for the pane
// anew at each call and do not test it for null, so open() has to succeed before list(),
// preview(), row() or settled() is used. book() needs just the context and may be called earlier,
// to prepare the book before the editor reads it.
struct OpenOptionsBook : EditorPaneTestDatabase
{
    OpenOptionsBook()
        : EditorPaneTestDatabase(QStringLiteral("BookOptions"), fillOptionsBook)
    {
        // Switched off before an editor exists. The default belongs to the standard user defaults,
        // not to this object, and is not put back here.
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }
    BookEditorPane *open()
    {
        // The order matters: settled() goes through the editor pane, so it may run only once
        // openBookEditor() has succeeded. Failing to open and failing to come to rest both give
        // null, which the tests catch with QVERIFY.
        return openBookEditor(*this, book(), true) && settled() ? pane<BookEditorPane>() : nullptr;
    }
    // The fill function inserts one book, so the first is the one meant. first() must not be
    // called on an empty list.
    Book *book() const { return context()->objectsOfEntityAs<Book>(QStringLiteral("Book")).first(); }
    BookEditorPane *editor() const { return pane<BookEditorPane>(); }
    BookContentsListSubViewController *list() const { return editor()->bookContentsListSubViewController(); }
    BookPreviewViewSubViewController *preview() const { return editor()->bookPreviewViewSubViewController(); }
    BookBaseItem *item(const QString &name) const
    {
        // The lambda calls itself, which is why it is a named std::function captured by reference.
        // The search goes depth first and tests a parent before its children: "Stories" is found
        // by comparing the chapter "Family" first and then going into it. With duplicate names the
        // first in this order wins; a name found nowhere gives null.
        std::function<BookBaseItem *(const QList<BookBaseItem *> &)> find =
            [&](const QList<BookBaseItem *> &items) -> BookBaseItem * {
            for (BookBaseItem *candidate : items) {
                // Either the stored name or the title shown in the list will do. The chapter is
                // still found as "Family" when its title has become "I  Family".
                if (candidate->name() == name || candidate->bookContentsListTitle() == name)
                    return candidate;
                if (BookBaseItem *inside = find(candidate->orderedChildren()))
                    return inside;
            }
            return nullptr;
        };
        return find(book()->orderedChildren());
    }
    void clickRow(BookBaseItem *item) const
    {
        // The steps depend on each other: the item is revealed so that its row can be reached,
        // then scrolled into view, and only then is its rectangle asked for. visualRect() is in
        // viewport coordinates, so the click goes to the viewport rather than to the view around
        // it.
        list()->revealItem(item, false);
        const QModelIndex index = list()->outlineModel()->indexForItem(item);
        list()->bookContentsListOutlineView()->scrollTo(index);
        QTest::mouseClick(list()->bookContentsListOutlineView()->viewport(), Qt::LeftButton, {},
            list()->bookContentsListOutlineView()->visualRect(index).center());
    }
    BookContentsListBaseItemView *row(BookBaseItem *item) const { return list()->viewForBookItem(item); }
    // Chooses an entry of the row's menu, as the user does; false when the menu has none of that name.
    bool chooseFromMenu(BookBaseItem *item, const char *entry) const
    {
        // The caller owns the menu that contextMenu() returns. It has to live until trigger() has
        // returned, because the action found is its child.
        std::unique_ptr<QMenu> menu(row(item)->contextMenu());
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(entry));
        if (!action)
            return false;
        action->trigger();
        return true;
    }
    // Gives the object names of the actions in menu order, leaving out separators. These are the
    // same names chooseFromMenu() accepts, so a test can compare the exact set and order without
    // depending on the captions.
    QStringList menuEntries(BookBaseItem *item) const
    {
        QStringList names;
        std::unique_ptr<QMenu> menu(row(item)->contextMenu());
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                names << action->objectName();
        }
        return names;
    }
    bool settled() const
    {
        // Work can be waiting in two places, the preview controller and its report view, and a
        // progress indicator may still be up. All three have to be clear at the same moment before
        // a generation count or the shown elements mean anything. The result is false when that
        // does not happen within the time waitUntil() allows.
        BookPreviewViewSubViewController *shown = preview();
        return waitUntil([shown] {
            return Deferred::pendingCount(shown) == 0 && !shown->progressIndicator()
                && Deferred::pendingCount(shown->reportView()) == 0;
        });
    }
    // Chooses the entry of a pop-up with that value, as a click in its menu does.
    static void choose(QComboBox *popUp, int tag)
    {
        // The tag is the entry's data value, not its position. A missing tag gives -1 and fails
        // the check, but QVERIFY then returns from this helper only and the calling test runs on.
        const int index = popUp->findData(tag);
        QVERIFY(index >= 0);
        popUp->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user.
        // Code connected to that signal would not hear of the change without this line.
        emit popUp->activated(index);
    }
    // Writes a PNG only when KW_SCREENSHOT_DIR is set, and does nothing for a null widget, so the
    // tests can call it without checking either.
    void shoot(QWidget *widget, const QString &name) const
    {
        if (widget && !qEnvironmentVariableIsEmpty("KW_SCREENSHOT_DIR"))
            widget->grab().save(
                qEnvironmentVariable("KW_SCREENSHOT_DIR") + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

QWidget *popoverContent(BookContentsListBaseItemView *row)
{
    // A row without a popover gives null, as for a report that has no options file.
    return row->optionsPopover() ? row->optionsPopover()->contentView() : nullptr;
}
} // namespace

class TestBookItemOptions : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so a localization changed by
    // one of them does not carry over into the next.
    void init() { Localization::reset(); }

    // An option of a person-based section changed while the preview shows one of its entries: the
    // item keeps it, the preview is made again once and the entry rows are drawn anew; the same change
    // while the preview shows another item leaves the preview alone.
    void anOptionChangeRebuildsThePreviewOnlyWhenItShowsTheSection()
    {
        OpenOptionsBook db;
        QVERIFY(db.open());
        BookBaseItem *stories = db.item(QStringLiteral("Stories"));
        // The second entry is the one shown, while the redraw is watched on the first. This proves
        // that the change reaches sibling rows too, not just the row whose page is in the preview.
        BookBaseItem *entry = stories->orderedChildren().at(1);
        db.list()->revealItem(entry, false);
        db.clickRow(entry);
        QVERIFY(db.settled());
        QCOMPARE(db.preview()->currentlyVisibleBookItem(), entry);
        QVERIFY(db.chooseFromMenu(stories, "options"));
        BookContentsListBaseItemView *row = db.row(stories);
        QVERIFY(row->optionsPopover() && row->optionsPopover()->isOpen());
        auto *showParents = popoverContent(row)->findChild<QCheckBox *>(QStringLiteral("showParentsBox"));
        QVERIFY(showParents);
        // The default is not assumed. The test works with whatever the box shows and expects its
        // opposite, so it holds for either starting state.
        const bool before = showParents->isChecked();
        // The spy has to exist before the click, since it records only signals emitted after its
        // construction.
        QSignalSpy entryRedrawn(
            db.row(stories->orderedChildren().at(0)), &BookContentsListBaseItemView::needsDisplay);
        const int made = db.preview()->generationCount();
        QTest::mouseClick(showParents, Qt::LeftButton);
        // Read before waiting: the item's stored option and the generator's property both have to
        // change during the click, not when the preview is made later.
        QCOMPARE(stories->generatorOptionValue(QStringLiteral("showParents")).toBool(), !before);
        QCOMPARE(stories->ownReportGenerator()->property("showParents").toBool(), !before);
        QVERIFY(db.settled());
        // Exactly one more generation, compared after settling so that a second one still waiting
        // would be counted too. The redraws below may be more than one, so for them a lower bound
        // is enough.
        QCOMPARE(db.preview()->generationCount(), made + 1);
        QVERIFY(entryRedrawn.count() >= 1);

        // Another item shown: the change is kept, the preview not made again. (Opened as the row's
        // warning opens it, which selects nothing; the menu would select the section.)
        db.clickRow(db.item(QStringLiteral("Ancestor")));
        QVERIFY(db.settled());
        const int shown = db.preview()->generationCount();
        row->openOptionsAttachedToView(db.list()->bookContentsListOutlineView());
        // The box is looked up again because the popover has been opened a second time and the
        // earlier pointer may belong to its former content. It must show the stored value, the
        // opposite of the starting state; the next click then brings the option back to that
        // state.
        showParents = popoverContent(row)->findChild<QCheckBox *>(QStringLiteral("showParentsBox"));
        QCOMPARE(showParents->isChecked(), !before);
        QTest::mouseClick(showParents, Qt::LeftButton);
        QCOMPARE(stories->generatorOptionValue(QStringLiteral("showParents")).toBool(), before);
        QVERIFY(db.settled());
        QCOMPARE(db.preview()->generationCount(), shown);
    }

    // Options twice: one controller, a presenter made anew each time; a report without an options
    // file gets a presenter and no popover; a chart item without a chart opens neither popover; the
    // fractal chart's presenter knows its figures and no chart shows its header; a row given another
    // chart makes new controllers for it.
    void eachOpeningMakesAPresenterOnTheItemsController()
    {
        OpenOptionsBook db;
        QVERIFY(db.open());
        BookBaseItem *stories = db.item(QStringLiteral("Stories"));
        BookContentsListBaseItemView *row = db.row(stories);
        QVERIFY(db.chooseFromMenu(stories, "options"));
        BaseOptionsController *controller = row->optionsController();
        QVERIFY(controller);
        // A QPointer turns null when its object is destroyed. After the second opening this shows
        // that the former presenter is really gone, which comparing two addresses could not prove,
        // since a new object may get the old address.
        QPointer<BaseOptionsPresenter> first = controller->optionsPresenter();
        QVERIFY(db.chooseFromMenu(stories, "options"));
        QCOMPARE(row->optionsController(), controller);
        QVERIFY(!first);
        QVERIFY(controller->optionsPresenter());
        // The controller works directly on the section's own generator, so a change in the popover
        // and the item's options concern the same object.
        QCOMPARE(controller->optionsObject(), stories->ownReportGenerator());

        BookBaseItem *analysis = db.item(QStringLiteral("Analysis"));
        BookContentsListBaseItemView *analysisRow = db.row(analysis);
        QVERIFY(db.chooseFromMenu(analysis, "options"));
        QVERIFY(analysisRow->optionsController() && analysisRow->optionsController()->optionsPresenter());
        QVERIFY(!analysisRow->optionsPopover());

        BookBaseItem *unknown = db.item(QStringLiteral("Unknown"));
        // Called on the row directly, with the outline view as the anchor. The kind of this chart
        // cannot be resolved, so both calls have to return without leaving a controller or a
        // popover behind.
        db.row(unknown)->openOptionsAttachedToView(db.list()->bookContentsListOutlineView());
        db.row(unknown)->openStyleOptionsAttachedToView(db.list()->bookContentsListOutlineView());
        QVERIFY(!db.row(unknown)->optionsController() && !db.row(unknown)->styleOptionsController());
        QVERIFY(!db.row(unknown)->optionsPopover());

        BookBaseItem *fractal = db.item(QStringLiteral("FractalAncestor"));
        BookContentsListBaseItemView *chartRow = db.row(fractal);
        QVERIFY(db.chooseFromMenu(fractal, "options"));
        auto *presenter = qobject_cast<FractalAncestorDiagramOptionsPresenter *>(
            chartRow->optionsController()->optionsPresenter());
        QVERIFY(presenter);
        // value_or() turns an unset list into an empty one, so the comparison can be made without
        // reading an optional that holds nothing.
        QCOMPARE(presenter->allowedAlignModes().value_or(QList<int>()),
            FractalAncestorDiagramGenerator::allowedAlignModes());
        QVERIFY(!presenter->showHeaderConfigurationView());
        QVERIFY(chartRow->optionsPopover());
        // For a chart the options object is the diagram generator inside the report generator, not
        // the report generator itself. The pointers are compared, so it has to be the very
        // instance the item uses.
        QCOMPARE(chartRow->optionsController()->optionsObject(),
            qobject_cast<DiagramReportGenerator *>(fractal->configuredReportGenerator())->diagramGenerator());

        // The style popover works on the chart of its own controller.
        BookBaseItem *ancestor = db.item(QStringLiteral("Ancestor"));
        QVERIFY(db.chooseFromMenu(ancestor, "styleOptions"));
        // Options and style options have a controller each, but the row shows both through the
        // same optionsPopover().
        BookContentsListBaseItemView *ancestorRow = db.row(ancestor);
        QVERIFY(ancestorRow->styleOptionsController());
        QVERIFY(qobject_cast<DiagramStyleOptionsPresenter *>(
            ancestorRow->styleOptionsController()->optionsPresenter()));
        QVERIFY(ancestorRow->optionsPopover() && ancestorRow->optionsPopover()->isOpen());
        db.shoot(ancestorRow->optionsPopover()->popoverWindow(), QStringLiteral("BookChartStylePopover"));

        // The same view given another chart forgets the first chart's controllers.
        chartRow->setBookItem(ancestor);
        QVERIFY(!chartRow->optionsController() && !chartRow->styleOptionsController());
        chartRow->openOptionsAttachedToView(db.list()->bookContentsListOutlineView());
        QCOMPARE(chartRow->optionsController()->optionsObject(),
            qobject_cast<DiagramReportGenerator *>(ancestor->configuredReportGenerator())
                ->diagramGenerator());
        // Gives the row its own item back, so that the list's view for the fractal chart matches
        // that item again.
        chartRow->setBookItem(fractal);
    }

    // A change in the style popover takes the same road: the item keeps it, the shown chart is made again.
    void aStyleChangeIsKeptAndRebuildsTheChart()
    {
        OpenOptionsBook db;
        QVERIFY(db.open());
        BookBaseItem *ancestor = db.item(QStringLiteral("Ancestor"));
        // The chart has to be the item in the preview, because the overlay buttons clicked below
        // belong to the preview and not to a row.
        db.clickRow(ancestor);
        QVERIFY(db.settled());
        // The overlay button of the preview opens the popover too.
        BookPreviewContentView *content = db.preview()->previewContentView();
        content->setShowOverlayButtons(true);
        QTest::mouseClick(content->styleOptionsButton(), Qt::LeftButton);
        BookContentsListBaseItemView *row = db.row(ancestor);
        // Waits, because the popover need not be open yet when the click returns. It appears on
        // the row's own popover accessor although the preview's button asked for it.
        QTRY_VERIFY(row->optionsPopover() && row->optionsPopover()->isOpen());
        auto *presenter =
            qobject_cast<DiagramStyleOptionsPresenter *>(row->styleOptionsController()->optionsPresenter());
        QComboBox *shadow = presenter->personBoxShadowPopupButton();
        QVERIFY(shadow && shadow->count() > 1);
        const int made = db.preview()->generationCount();
        // Picks an entry that differs from the current one: index 0 goes to 1, any other, say 3,
        // goes to 0. The check above that there is more than one entry makes index 1 valid.
        const int other = shadow->currentIndex() == 0 ? 1 : 0;
        // Both steps of choose() done by position, since here any other entry will do and no
        // particular data value is wanted.
        shadow->setCurrentIndex(other);
        emit shadow->activated(other);
        // The style is stored as one option of the item. Only its presence is checked here; that
        // it takes effect is left to the generation count.
        QVERIFY(ancestor->generatorOptionValue(QLatin1String(ChartStyleKeys::ConfigurationDictionariesOption))
                    .isValid());
        QVERIFY(db.settled());
        QCOMPARE(db.preview()->generationCount(), made + 1);

        QTest::mouseClick(content->optionsButton(), Qt::LeftButton);
        QTRY_VERIFY(row->optionsController() && row->optionsPopover());
        QVERIFY(
            qobject_cast<AncestorDiagramOptionsPresenter *>(row->optionsController()->optionsPresenter()));
    }

    // The page settings popover, opened from the bar: the renderer style resets the colours by the
    // template (0.9999 grey counts as white), wells included; the section number colour stays.
    void thePageSettingsWriteTheBook_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("textsGrey");
        QTest::newRow("0 makes the four text colours grey") << 0 << true;
        QTest::newRow("1 under a template of 0.9999 grey") << 1 << true;
        QTest::newRow("2 changes none") << 2 << false;
    }
    void thePageSettingsWriteTheBook()
    {
        QFETCH(int, style);
        QFETCH(bool, textsGrey);
        // The lookup is static and outlives this test's objects, so it is taken out again at the
        // end. It ignores the class name it is given. In QColor's 16-bit channels 0.9999 becomes
        // 65528 while white is 65535, so comparing for equality with white would not recognise it.
        BookController::setTemplateHighlightColorLookup(
            [](const QString &) { return QColor::fromRgbF(0.9999f, 0.9999f, 0.9999f); });
        OpenOptionsBook db;
        Book *book = db.book();
        book->setTemplateClassName(QStringLiteral("TestTemplate"));
        // All five colours start as red, which is neither the grey expected nor a likely default.
        // A colour left alone can thus be told from one that was reset. This happens before
        // open(), so the wells are filled from these values.
        for (void (Book::*write)(const QColor &) : {&Book::setPageBackgroundChapterTitlePlatformColor,
                 &Book::setPageBackgroundChapterNumberPlatformColor,
                 &Book::setPageBackgroundSectionTitlePlatformColor,
                 &Book::setPageBackgroundSectionNumberPlatformColor,
                 &Book::setPageBackgroundPageNumberPlatformColor})
            (book->*write)(QColor(Qt::red));
        QVERIFY(db.open());
        db.clickRow(db.item(QStringLiteral("Ancestor")));
        QVERIFY(db.settled());
        QTest::mouseClick(db.editor()->pageSettingsButton(), Qt::LeftButton);
        // The pointer is read once, so the content view has to exist when the click returns; only
        // its becoming visible is waited for.
        QWidget *content = db.editor()->pageSettingsContentView();
        QTRY_VERIFY(content && content->isVisible());
        const auto well = [content](const char *name) {
            return content->findChild<ColorWell *>(QString::fromLatin1(name))->color();
        };
        QCOMPARE(well("chapterTitleColorWell"), QColor(Qt::red));
        const int made = db.preview()->generationCount();
        OpenOptionsBook::choose(content->findChild<QComboBox *>(
                                    QStringLiteral("bookSettingsPageBackgroundRendererStylePopupButton")),
            style);
        QCOMPARE(book->pageBackgroundRendererStyle(), style);
        const QColor expected = textsGrey ? QColor::fromRgbF(0.5f, 0.5f, 0.5f) : QColor(Qt::red);
        // Allows 0.01 per channel, because a colour may be rounded on its way through the book:
        // 0.5 kept in eight bits is 128/255, about 0.502. Alpha is not compared.
        const auto near = [](const QColor &a, const QColor &b) {
            return std::abs(a.redF() - b.redF()) < 0.01 && std::abs(a.greenF() - b.greenF()) < 0.01
                && std::abs(a.blueF() - b.blueF()) < 0.01;
        };
        // The four text colours are checked partly in the book and partly in the wells, so a reset
        // that updates only one side fails. The section number is checked on both sides, as the
        // one that has to stay red.
        QVERIFY(near(book->pageBackgroundChapterTitlePlatformColor(), expected));
        QVERIFY(near(book->pageBackgroundPageNumberPlatformColor(), expected));
        QVERIFY(near(well("chapterNumberColorWell"), expected));
        QVERIFY(near(well("sectionTitleColorWell"), expected));
        QVERIFY(near(book->pageBackgroundSectionNumberPlatformColor(), Qt::red));
        QVERIFY(near(well("sectionNumberColorWell"), Qt::red));
        QVERIFY(db.settled());
        // One generation for the whole choice, even when four colours change along with the style.
        // Style 2, which leaves the colours alone, still has to cause one.
        QCOMPARE(db.preview()->generationCount(), made + 1);

        // A colour picked in a well is the book's, and the page number goes to the top.
        content->findChild<ColorWell *>(QStringLiteral("pageNumberColorWell"))->setColor(Qt::darkGreen);
        // Emitted by hand in place of a user's pick, for the same reason as activated() in
        // choose().
        emit content->findChild<ColorWell *>(QStringLiteral("pageNumberColorWell"))
            ->colorChanged(Qt::darkGreen);
        QVERIFY(near(book->pageBackgroundPageNumberPlatformColor(), Qt::darkGreen));
        OpenOptionsBook::choose(
            content->findChild<QComboBox *>(QStringLiteral("bookSettingsPageNumberPositionPopupButton")), 1);
        QCOMPARE(book->pageBackgroundPageNumberPosition(), 1);
        // The three data rows would write to the same file name, so only the first takes the
        // picture.
        if (style == 0)
            db.shoot(
                db.editor()->settingsPopover()->popoverWindow(), QStringLiteral("BookPageSettingsPopover"));
        // An empty function takes the lookup out again, so later tests do not get this template
        // colour.
        BookController::setTemplateHighlightColorLookup({});
    }

    // The book settings popover: colouring only chapter pages waits for chapters on pages of their own;
    // the defaults for new items change no item and make nothing again, the switch-all pop-ups do both;
    // a style no class has leaves the style pop-up without a choice.
    void theBookSettingsWriteTheBook()
    {
        OpenOptionsBook db;
        // Set before open(), so the pop-up is filled while the book already names a style that
        // none of its entries matches.
        db.book()->setStyle(QStringLiteral("NoSuchStyle"));
        QVERIFY(db.open());
        BookBaseItem *stories = db.item(QStringLiteral("Stories"));
        db.clickRow(stories->orderedChildren().first());
        QVERIFY(db.settled());
        QTest::mouseClick(db.editor()->bookSettingsButton(), Qt::LeftButton);
        QWidget *content = db.editor()->bookSettingsContentView();
        QTRY_VERIFY(content && content->isVisible());
        // Captures the pointer variable by reference, unlike the well helper of the page settings
        // test. When content is later set to the newly opened popover, this helper and the next
        // one search there without being made again.
        const auto box = [&content](const char *name) {
            return content->findChild<QCheckBox *>(QString::fromLatin1(name));
        };
        const auto popUp = [&content](const char *name) {
            return content->findChild<QComboBox *>(QString::fromLatin1(name));
        };
        QCOMPARE(popUp("stylePopupButton")->currentIndex(), -1);
        // The empty choice must come from the unmatched style and not from an empty list, so the
        // entries are counted as well.
        QVERIFY(popUp("stylePopupButton")->count() > 1);
        QVERIFY(!box("bookSettingsOnlyColorizeChapterPagesButton")->isEnabled());
        QTest::mouseClick(box("bookSettingsChaptersOnSeparatePagesButton"), Qt::LeftButton);
        QVERIFY(db.book()->chaptersOnSeparatePage());
        QVERIFY(box("bookSettingsOnlyColorizeChapterPagesButton")->isEnabled());
        QVERIFY(db.settled());

        // The raw option data is kept to show that no option of the existing section changes at
        // all. The count is read after settling, since the click on the chapter setting may itself
        // have had the preview made again.
        const QByteArray options = stories->generatorOptionsData();
        const int made = db.preview()->generationCount();
        QTest::mouseClick(box("useTextualStyleAsDefaultButton"), Qt::LeftButton);
        QTest::mouseClick(box("includeCitationsAsDefaultButton"), Qt::LeftButton);
        QVERIFY(db.book()->useTextualStyleAsDefault() && db.book()->includeCitationsAsDefault());
        QVERIFY(db.settled());
        QCOMPARE(db.preview()->generationCount(), made);
        QCOMPARE(stories->generatorOptionsData(), options);

        // These pop-ups work on existing items: value 2 turns the textual style on for the
        // section, and value 1 below turns its citations on.
        OpenOptionsBook::choose(popUp("graphicalOrTextualPopupButton"), 2);
        QCOMPARE(stories->generatorOptionValue(QStringLiteral("useTextualStyle")).toBool(), true);
        OpenOptionsBook::choose(popUp("includeCitationsPopupButton"), 1);
        QCOMPARE(stories->generatorOptionValue(QStringLiteral("includeCitations")).toBool(), true);
        // After it has been applied the pop-up stands on its first entry again. It acts as a
        // command and does not show a state of the book.
        QCOMPARE(popUp("includeCitationsPopupButton")->currentIndex(), 0);
        QVERIFY(db.settled());
        // Two changes were made without settling in between, so they may share a generation or
        // have one each. The test asks only for more than before.
        QVERIFY(db.preview()->generationCount() > made);

        // The chapter numbers show in the outline at once.
        OpenOptionsBook::choose(popUp("bookSettingsChapterNumeralsTypePopupButton"), 2);
        QCOMPARE(db.book()->chapterNumeralType(), 2);
        QCOMPARE(db.book()->bookChapters().first()->bookContentsListTitle(), QStringLiteral("I  Family"));
        db.shoot(db.editor()->settingsPopover()->popoverWindow(), QStringLiteral("BookSettingsPopover"));

        // Opened again, it shows the book as it is now.
        QPointer<QWidget> former = content;
        QTest::mouseClick(db.editor()->bookSettingsButton(), Qt::LeftButton);
        QTRY_VERIFY(!former && db.editor()->bookSettingsContentView());
        content = db.editor()->bookSettingsContentView();
        QVERIFY(box("bookSettingsChaptersOnSeparatePagesButton")->isChecked());
        QCOMPARE(popUp("bookSettingsChapterNumeralsTypePopupButton")->currentData().toInt(), 2);
    }

    // Presenter class and options file are looked up separately and need not share a name. Several
    // kinds use a general presenter with a file of their own, so a new kind needs a row that
    // states both.
    void theLookupsFindThePresenterOfTheKind_data()
    {
        QTest::addColumn<QString>("generator");
        QTest::addColumn<QString>("presenter");
        QTest::addColumn<QString>("nib");
        QTest::newRow("person") << "PersonReportGenerator"
                                << "PersonReportOptionsPresenter"
                                << "PersonReportOptionsPresenter";
        // Its name stands in no lookup table, so the expected answers can only come from its
        // parent class. They are the same as in the row above.
        QTest::newRow("a person report of our own") << "ShortPersonReportGenerator"
                                                    << "PersonReportOptionsPresenter"
                                                    << "PersonReportOptionsPresenter";
        QTest::newRow("descendancy: plain presenter, own file") << "DescendancyReportGenerator"
                                                                << "OptionsPresenter"
                                                                << "DescendancyReportOptionsPresenter";
        QTest::newRow("narrative") << "NarrativeReportGenerator"
                                   << "OptionsPresenter"
                                   << "NarrativeReportOptionsPresenter";
        QTest::newRow("sources: singular class, plural file") << "SourcesReportGenerator"
                                                              << "SourceReportOptionsPresenter"
                                                              << "SourcesReportOptionsPresenter";
        // The generator's name is singular while presenter and file are plural, so neither can be
        // derived by swapping the ending of the class name.
        QTest::newRow("distinctive persons") << "DistinctivePersonReportGenerator"
                                             << "DistinctivePersonsReportOptionsPresenter"
                                             << "DistinctivePersonsReportOptionsPresenter";
        QTest::newRow("places") << "PlacesReportGenerator"
                                << "PlacesReportOptionsPresenter"
                                << "PlacesReportOptionsPresenter";
        QTest::newRow("map") << "MapReportGenerator"
                             << "OptionsPresenter"
                             << "MapReportOptionsPresenter";
        QTest::newRow("person analysis: none") << "PersonAnalysisReportGenerator"
                                               << "OptionsPresenter"
                                               << "";
        // Charts, through the book's chart report.
        QTest::newRow("ancestors") << "AncestorDiagramGenerator"
                                   << "AncestorDiagramOptionsPresenter"
                                   << "AncestorDiagramOptionsPresenter";
        QTest::newRow("descendants") << "DescendantDiagramGenerator"
                                     << "DescendantDiagramOptionsPresenter"
                                     << "DescendantDiagramOptionsPresenter";
        // The family tree, genogram and relationship charts share the presenter with event
        // selection and differ in their files. The fan, name and statistics charts do the same
        // with the plain diagram presenter.
        QTest::newRow("family tree") << "TreeDiagramGenerator"
                                     << "DiagramOptionsPresenterWithEventSelection"
                                     << "TreeDiagramOptionsPresenter";
        QTest::newRow("double ancestors") << "DoubleAncestorDiagramGenerator"
                                          << "DoubleAncestorDiagramOptionsPresenter"
                                          << "DoubleAncestorDiagramOptionsPresenter";
        QTest::newRow("fan") << "FanDiagramGenerator"
                             << "DiagramOptionsPresenter"
                             << "FanDiagramOptionsPresenter";
        QTest::newRow("genogram") << "GenogramDiagramGenerator"
                                  << "DiagramOptionsPresenterWithEventSelection"
                                  << "GenogramDiagramOptionsPresenter";
        QTest::newRow("hourglass") << "HourglassDiagramGenerator"
                                   << "HourglassDiagramOptionsPresenter"
                                   << "HourglassDiagramOptionsPresenter";
        QTest::newRow("relationship") << "RelationshipDiagramGenerator"
                                      << "DiagramOptionsPresenterWithEventSelection"
                                      << "RelationshipDiagramOptionsPresenter";
        QTest::newRow("names") << "NameDistributionDiagramGenerator"
                               << "DiagramOptionsPresenter"
                               << "NameDistributionDiagramOptionsPresenter";
        QTest::newRow("statistics") << "StatisticsDiagramGenerator"
                                    << "DiagramOptionsPresenter"
                                    << "StatisticsDiagramOptionsPresenter";
        QTest::newRow("timeline") << "TimelineDiagramGenerator"
                                  << "TimelineDiagramOptionsPresenter"
                                  << "TimelineDiagramOptionsPresenter";
        QTest::newRow("fractal") << "FractalAncestorDiagramGenerator"
                                 << "FractalAncestorDiagramOptionsPresenter"
                                 << "FractalAncestorDiagramOptionsPresenter";
    }

    void theLookupsFindThePresenterOfTheKind()
    {
        QFETCH(QString, generator);
        QFETCH(QString, presenter);
        QFETCH(QString, nib);
        ManagedObjectContext context;
        // The generator's name decides the route. A chart is not a report generator itself, so it
        // is set on a DiagramReportGenerator and goes through the lookups made for that type; the
        // other rows go through those for plain reports.
        if (generator.contains(QLatin1String("Diagram"))) {
            DiagramReportGenerator chart(&context);
            QVERIFY(chart.setDiagramGeneratorClassName(generator));
            QCOMPARE(BookContentsListBaseItemView::optionsPresenterClassForDiagramReportGenerator(&chart),
                presenter);
            QCOMPARE(BookContentsListBaseItemView::nibNameForDiagramReportGenerator(&chart), nib);
            return;
        }
        // Declared after the context, so it is destroyed first and the generator does not outlive
        // the context it was made with.
        std::unique_ptr<BaseReportGenerator> report;
        if (generator == QLatin1String("ShortPersonReportGenerator")) {
            // Built directly, because this class is defined in this test. The other kinds are
            // resolved by name below, which checks along the way that the program knows them.
            report = std::make_unique<ShortPersonReportGenerator>(&context);
        } else {
            std::unique_ptr<ReportGeneratorClass> reportClass =
                ReportGeneratorClass::generatorClassNamed(generator);
            QVERIFY(reportClass);
            report.reset(reportClass->createGenerator(&context));
        }
        QCOMPARE(
            BookContentsListBaseItemView::optionsPresenterClassForReportGenerator(report.get()), presenter);
        QCOMPARE(BookContentsListBaseItemView::nibNameForReportGenerator(report.get()), nib);
        // Every class named is one the program can make.
        const bool creatable =
            ClassRegistry::canCreate<OptionsPresenter, BaseOptionsController *, QString>(presenter);
        QVERIFY(creatable);
    }

    // Edit by hand, Done: the preview shows the edit, the menu offers only Delete, Edit and Reset;
    // Reset brings the generated report back. The zoom starts at 100 % at every opening; Cancel keeps
    // nothing; a report that cannot be made shows its reason.
    void editingASectionByHandKeepsTheEditUntilReset()
    {
        OpenOptionsBook db;
        QVERIFY(db.open());
        BookBaseItem *analysis = db.item(QStringLiteral("Analysis"));
        db.clickRow(analysis);
        QVERIFY(db.settled());
        // The sheet as the user sees it: the dialog on the window and its controls.
        const auto openSheet = [&db](BookBaseItem *item) -> QDialog * {
            if (!db.chooseFromMenu(item, "edit"))
                return nullptr;
            QDialog *found = nullptr;
            OpenOptionsBook::waitUntil([&found] {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    auto *dialog = qobject_cast<QDialog *>(top);
                    if (dialog && dialog->isVisible()
                        && dialog->findChild<QWidget *>(QStringLiteral("BookReportEditorSheet")))
                        found = dialog;
                }
                return found != nullptr;
            });
            return found;
        };
        const auto zoom = [](QDialog *dialog) {
            return dialog->findChild<ZoomPopUpButton *>();
        };
        const auto editor = [](QDialog *dialog) {
            return dialog->findChild<ReportEditorView *>();
        };
        const auto button = [](QDialog *dialog, const char *name) {
            return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
        };
        QDialog *sheet = openSheet(analysis);
        QVERIFY(sheet && zoom(sheet) && editor(sheet));
        QCOMPARE(zoom(sheet)->percent(), 100);
        // The entry's value is a percentage and the editor takes a factor: 200 becomes 2.0. The
        // change also prepares the check further down that the next sheet starts at 100 again.
        OpenOptionsBook::choose(zoom(sheet), 200);
        QCOMPARE(editor(sheet)->zoomFactor(), 2.0f);
        QVERIFY(!editor(sheet)->reportElementList().isEmpty());
        // The section alone, without the book's chapter and section headings.
        {
            // A container made for the same item includes the chapter heading and the section
            // heading, two elements in all. If it yields seven, the sheet has to show five.
            auto container = BookReportContainer::bookReportContainerForBookItem(
                analysis, db.book(), BookReportContainer::previewAndEditingMode);
            Message error;
            QCOMPARE(editor(sheet)->reportElementList().size(), container->reportElements(&error).size() - 2);
        }
        // A closed dialog may be hidden first and deleted later. The QPointer allows for both, as
        // a plain pointer could not be asked once the dialog is gone.
        QPointer<QDialog> cancelled = sheet;
        button(sheet, "cancelButton")->click();
        QTRY_VERIFY(!cancelled || !cancelled->isVisible());
        QVERIFY(!analysis->isEdited());

        sheet = openSheet(analysis);
        QVERIFY(sheet);
        QCOMPARE(zoom(sheet)->percent(), 100);
        QCOMPARE(editor(sheet)->zoomFactor(), 1.0f);
        // Taken while the sheet is open, so the comparison after Done covers what the edit causes
        // and not the earlier selection of the row.
        const int made = db.preview()->generationCount();
        std::shared_ptr<ReportTextElement> first;
        for (const auto &element : editor(sheet)->reportElementList())
            if (!first)
                first = std::dynamic_pointer_cast<ReportTextElement>(element);
        QVERIFY(first);
        // The pointer is shared with the editor's list, so this changes the element in the open
        // sheet, in place of typing into it. It has to happen before Done, which takes over what
        // the sheet holds.
        first->setText(ReportRichText(QStringLiteral("Written by hand"), ReportTextRun()));
        button(sheet, "doneButton")->click();
        // Read straight after the click: the item has to count as edited before the preview is
        // made again.
        QVERIFY(analysis->isEdited());
        QCOMPARE(db.menuEntries(analysis),
            (QStringList {QStringLiteral("delete"), QStringLiteral("edit"), QStringLiteral("reset")}));
        QVERIFY(db.settled());
        QVERIFY(db.preview()->generationCount() > made);
        QVERIFY(reportElementsText(db.preview()->reportView()->reportElementList())
                    .contains(QLatin1String("Written by hand")));
        // An item edited by hand offers no options in the preview, matching its menu, which has
        // lost those entries. After the reset below the item has to be back here.
        QVERIFY(!db.preview()->previewContentView()->bookItemWithOptions());

        QVERIFY(db.chooseFromMenu(analysis, "reset"));
        QVERIFY(!analysis->isEdited());
        QVERIFY(db.settled());
        // Checked after settling, since until then the preview may still show the elements of the
        // edited version.
        QVERIFY(!reportElementsText(db.preview()->reportView()->reportElementList())
                     .contains(QLatin1String("Written by hand")));
        QVERIFY(db.preview()->previewContentView()->bookItemWithOptions());

        // A report that cannot be made opens with its reason in place of pages.
        sheet = openSheet(db.item(QStringLiteral("Nobody")));
        QVERIFY(sheet);
        QVERIFY(!editor(sheet)->errorToDisplay().isEmpty());
        QVERIFY(editor(sheet)->reportElementList().isEmpty());
        // Closes the sheet before the database and the editor it stands on are destroyed at the
        // end of the test.
        button(sheet, "cancelButton")->click();
    }
};

// The .moc file has to be included below because classes with Q_OBJECT are declared in this source
// file and not in a header.
KW_TEST_MAIN(TestBookItemOptions)
#include "tst_bookitemoptions.moc"
