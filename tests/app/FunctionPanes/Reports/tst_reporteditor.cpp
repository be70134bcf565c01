/*
 * Drives the report editor as a user would: it opens a report, clicks elements on its pages,
 * changes them in the popover's editors and closes the window with Save, Discard or Cancel. The
 * editor works on its own elements, so edits show in its view and, once saved, in the data of a
 * SavedReport, while the pane's report stays as generated. EditReport bundles the steps for
 * opening, clicking and closing, and textInCell and pointOf turn report elements into points to
 * click. Popovers, sheets and new layouts arrive through the event loop, so the tests poll for
 * them. An open popover must be gone before the next click, which would otherwise just close it.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/Reports/ReportPaneTestDatabase.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ColorWell.h"
#include "app/FunctionPanes/Reports/ReportEditorElementWidget.h"
#include "app/FunctionPanes/Reports/ReportEditorElementWidgetBaseEditor.h"
#include "app/FunctionPanes/Reports/ReportEditorView.h"
#include "app/FunctionPanes/Reports/ReportEditorWindowController.h"
#include "app/FunctionPanes/Reports/SavedReportsPane.h"
#include "app/MainWindow/PageRangePrintingProtocol.h"
#include "app/MainWindow/ToolbarItemCustomViewValidationToolbarItem.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Model/Entities/SavedReport.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportImageElement.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportSectionElement.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "platform/Localization.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace ReportPaneTest;

namespace {

QList<SavedReport *> savedReportsOf(ManagedObjectContext *context)
{
    QList<SavedReport *> reports;
    for (ManagedObject *object : context->objectsOfEntity(SavedReport::entityNameOfClass())) {
        // The isAlive() test leaves out reports that were deleted but are still handed out by the
        // context, so the counts in the tests reflect deletions.
        if (auto *report = dynamic_cast<SavedReport *>(object); report && report->isAlive())
            reports << report;
    }
    return reports;
}

// Keeps the order of the popover's editors, which the tests compare as well: the clicked element's
// editor comes first, then those of the elements around it.
QStringList editorNamesOf(ReportEditorElementWidget *widget)
{
    QStringList names;
    for (ReportEditorElementWidgetBaseEditor *editor : widget->editors())
        names << editor->objectName();
    return names;
}

// The first text of the report lying in a table cell, and where it is on the view.
struct Spot
{
    // These defaults stand for "nothing found". Callers test element before they use the point.
    ReportBaseElement *element = nullptr;
    QPoint point {-1, -1};
    QRect rect;
};

// Goes through the pages in order and returns the first match. An empty accept takes any text in a
// cell, which in the hand-made report is "Ann".
Spot textInCell(ReportView *view, const std::function<bool(ReportBaseElement *)> &accept = nullptr)
{
    const QList<QRect> pages = view->pageRects();
    for (int page = 0; page < pages.size(); ++page) {
        // A piece's rect is relative to its page, so it is shifted by the page's corner on the
        // view: a piece at (50, 30) on a page at (20, 900) lies at (70, 930).
        for (const ReportPagePiece &piece : view->reportController()->piecesOfPage(page)) {
            ReportBaseElement *element = piece.layout->element();
            ReportBaseElement *container = element ? element->containingElement() : nullptr;
            if (!element || element->kind() != ReportBaseElement::Kind::Text || !container
                || container->kind() != ReportBaseElement::Kind::TableCell || (accept && !accept(element)))
                continue;
            const QRectF rect = piece.rect.translated(pages.at(page).topLeft());
            const QPoint point = rect.center().toPoint();
            // Asks the view's own hit test, so a returned point is one at which the view finds
            // this very element. A text that fails here is passed over and the search goes on.
            if (view->findElementAtViewLocation(point, nullptr) == element)
                return {element, point, rect.toAlignedRect()};
        }
    }
    return {};
}

// Where an element of that kind is drawn on the view.
QPoint pointOf(ReportView *view, ReportBaseElement *wanted)
{
    const QList<QRect> pages = view->pageRects();
    for (int page = 0; page < pages.size(); ++page) {
        for (const ReportPagePiece &piece : view->reportController()->piecesOfPage(page)) {
            if (piece.layout->element() != wanted)
                continue;
            const QRectF rect = piece.rect.translated(pages.at(page).topLeft());
            // Tries points down the left side, 3 pixels in and 2 apart: for a rect from 100 to 110
            // these are y = 101, 103 and so on up to 109. The hit test decides, as part of an
            // element's area may belong to something else.
            for (qreal y = rect.top() + 1; y < rect.bottom(); y += 2) {
                const QPoint point(int(rect.left() + 3), int(y));
                if (view->findElementAtViewLocation(point, nullptr) == wanted)
                    return point;
            }
        }
    }
    // The same "not found" value as in Spot, which is why callers check that x is not negative.
    return {-1, -1};
}

// The kind is checked before the static_cast, which does no checking of its own. Null and other
// kinds of element give an empty string.
QString plainTextOf(ReportBaseElement *element)
{
    return element && element->kind() == ReportBaseElement::Kind::Text
        ? static_cast<ReportTextElement *>(element)->text().plainText()
        : QString();
}

// Every text of a list of elements, at any depth.
QString allTextOf(const QList<ReportBaseElement *> &elements)
{
    // Joins the texts depth first, a parent before its children, with nothing between them: cells
    // "Ann" and "Bea" give "AnnBea". A search in the result can therefore match across two
    // neighbouring texts.
    QString text;
    for (ReportBaseElement *element : elements)
        text += plainTextOf(element) + allTextOf(element->childElements());
    return text;
}

struct EditReport : OpenReport
{
    // Returns the first editor among the document's windows, so it is of use for picking one only
    // while a single editor is open.
    ReportEditorWindowController *editor() const
    {
        for (QObject *controller : document->windowControllers()) {
            if (auto *editor = qobject_cast<ReportEditorWindowController *>(controller))
                return editor;
        }
        return nullptr;
    }
    // The report pane's Edit, as the user presses it.
    ReportEditorWindowController *editShownReport() const
    {
        // Null is returned for a missing pane or button and for a disabled one, so a test fails at
        // its QVERIFY instead of clicking into nothing.
        ButtonBarButton *edit = pane() ? pane()->editButton() : nullptr;
        if (!edit || !edit->isEnabled())
            return nullptr;
        QTest::mouseClick(edit, Qt::LeftButton);
        // With an editor already open this holds at once, because editor() finds the earlier one.
        // The loop below is what picks the new window.
        waitUntil([this] { return editor() && editor()->window()->isVisible(); });
        // The last one opened: a test may keep several open.
        ReportEditorWindowController *opened = nullptr;
        // There is no early exit, so the last matching window wins, whereas editor() stops at the
        // first.
        for (QObject *controller : document->windowControllers()) {
            if (auto *candidate = qobject_cast<ReportEditorWindowController *>(controller))
                opened = candidate;
        }
        return shownEditor(opened);
    }
    // Takes null, so callers can pass on the result of a lookup or cast unchecked. An editor is
    // returned only after its window is exposed and its first layout has produced pages, since the
    // hit tests need those.
    ReportEditorWindowController *shownEditor(ReportEditorWindowController *opened) const
    {
        if (!opened || !QTest::qWaitForWindowExposed(opened->window()))
            return nullptr;
        const bool laidOut = waitUntil([opened] {
            ReportEditorView *view = opened->reportView();
            return view && !view->isFirstUpdate() && view->reportController()->pageCount() > 0;
        });
        return laidOut ? opened : nullptr;
    }
    // Meant for an editor that answers closing with its save sheet and stays open behind it. Where
    // the window closes at once or a message box comes instead, the tests call close() themselves,
    // because there is no sheet to wait for and the controller may be gone.
    static CustomSaveSheetController *closeAndGetSheet(ReportEditorWindowController *editor)
    {
        editor->window()->close();
        waitUntil([editor] { return editor->saveSheet() && editor->saveSheet()->isOpen(); });
        return editor->saveSheet();
    }
    // The mouse moved over the view to that point (the offscreen platform moves no real pointer).
    static void hover(ReportEditorView *view, const QPoint &point)
    {
        // The cursor is placed as well as the event sent, so code that asks QCursor::pos() and
        // code that reads the event see the same place.
        QCursor::setPos(view->mapToGlobal(point));
        QMouseEvent move(
            QEvent::MouseMove, point, view->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    // Hovers first, so that the view knows the element under the mouse before the button goes
    // down. The result is null when the click opened nothing, as when it merely closed a popover
    // that was open.
    static ReportEditorElementWidget *clickOn(ReportEditorView *view, const QPoint &point)
    {
        hover(view, point);
        QTest::mouseClick(view, Qt::LeftButton, {}, point);
        return view->openElementWidget();
    }
    // Looks the button up by object name, which ties these tests to the names given in the
    // editors. An unknown name gives null.
    static QPushButton *buttonIn(ReportEditorElementWidget *widget, const QString &name)
    {
        return widget->contentView()->findChild<QPushButton *>(name);
    }
};

// A report of every kind of element: a section holding a table whose cell holds a text, a picture
// with a title and a picture as wide as its column.
ReportElementList handMadeReport()
{
    ReportTextRun look;
    look.fontSize = 12;
    auto section = std::make_shared<ReportSectionElement>();
    section->setBackgroundColor(QColor(230, 240, 255));
    auto table = std::make_shared<ReportTableElement>();
    // Three rows of one cell each. Each text lies in a cell, a table and a section, the nesting
    // that the stacked editors are tested with.
    for (const char *name : {"Ann", "Bea", "Cid"}) {
        auto cell = std::make_shared<ReportTableCellElement>();
        cell->addElement(std::make_shared<ReportTextElement>(ReportRichText(QLatin1String(name), look)));
        table->addRow({cell});
    }
    section->addElement(table);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The element size of 80 by 60 differs from the image's 40 by 30 pixels, so the width field
    // shows whether it reads the element or the image.
    auto picture = std::make_shared<ReportImageElement>(image, QSizeF(80, 60));
    picture->setTitle(ReportRichText(QStringLiteral("The farm"), look));
    auto wide = std::make_shared<ReportImageElement>(image, QSizeF(40, 30));
    wide->setHorizontalElementWidth(ReportImageElement::FullWidth);
    // The tests address these by position: 0 is the section, 1 the titled picture and 2 the
    // full-width one. The shared pointers own the elements, so the list has to be kept as long as
    // raw pointers taken from it are in use.
    return {section, picture, wide};
}

} // namespace

// Each test builds its own EditReport and so starts with a fresh window and database. Controllers
// that delete themselves on closing are watched through a QPointer, which turns null when its
// object is destroyed.
class TestReportEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function. With animations off, popovers and sheets
    // need not run through their opening and closing movements while the tests poll for them.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }

    // Reports ▸ Person Report ▸ Edit: a text in a table cell opens its editors, typing re-lays the
    // pages, deleting the row closes the popover; Discard leaves no saved report, Save keeps one
    // under the name typed.
    void editsTheReportOfAPaneAndKeepsItOrNot()
    {
        EditReport db;
        QVERIFY(db.openReport());
        QVERIFY(!db.pane()->reportView()->showSeperatePagesAccordingToPrintInfo());
        ReportEditorWindowController *editor = db.editShownReport();
        QVERIFY(editor);
        // Opening the editor already inserts a SavedReport, before anything is saved. That is why
        // Discard further down has to bring the count back to 0.
        QCOMPARE(savedReportsOf(db.context()).size(), 1);
        QCOMPARE(editor->window()->windowTitle(), reportTitle());
        ReportEditorView *view = editor->reportView();
        // The editor shows pages, though the pane showed one continuous page.
        QVERIFY(view->showSeperatePagesAccordingToPrintInfo());
        QVERIFY(!view->reportController()->pageFormatOfPage(0).isUnbounded());

        // Picks the text by its content, since the report's first text in a cell may be another
        // one.
        const Spot spot =
            textInCell(view, [](ReportBaseElement *e) { return plainTextOf(e) == QLatin1String("Birth"); });
        QVERIFY(spot.element);
        db.hover(view, spot.point);
        QCOMPARE(view->currentMouseOverElement(), spot.element);
        ReportEditorElementWidget *popover = db.clickOn(view, spot.point);
        QVERIFY(popover);
        QTRY_VERIFY(popover->isOpen());
        // The text is in a table cell but this table is in no section, so there are two editors,
        // the clicked element's first.
        QCOMPARE(editorNamesOf(popover),
            QStringList({"ReportEditorElementWidgetTextEditor", "ReportEditorElementWidgetTableCellEditor"}));
        QTest::mouseClick(db.buttonIn(popover, QStringLiteral("CloseButton")), Qt::LeftButton);
        // Waits until the popover is really gone, because the click that follows would otherwise
        // close it rather than open a new one.
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());

        // Typing into the text changes the report's element and lays the pages out again.
        popover = db.clickOn(view, spot.point);
        QVERIFY(popover);
        QTRY_VERIFY(popover->isOpen());
        auto *textEditor = static_cast<ReportEditorElementWidgetTextEditor *>(popover->editors().first());
        QCOMPARE(textEditor->textView()->toPlainText(), QStringLiteral("Birth"));
        // Taken before typing, so that the count seen later proves a layout caused by these keys.
        const int relayouts = view->relayoutCount();
        textEditor->textView()->moveCursor(QTextCursor::End);
        QTest::keyClicks(textEditor->textView(), QStringLiteral(" in the mill"));
        // The element changes with each key and can be compared at once; the pages follow later
        // and are polled for.
        QCOMPARE(plainTextOf(spot.element), QStringLiteral("Birth in the mill"));
        QTRY_VERIFY(view->relayoutCount() > relayouts);

        // Delete Row: the popover closes, the row is gone from the pages.
        auto *table =
            static_cast<ReportTableElement *>(spot.element->containingElement()->containingElement());
        // The table was reached from the text through two steps outwards, text to cell and cell to
        // table.
        const int rows = table->rowsCount();
        // Keeps the text alive after its row is removed. Without this owner, the check below could
        // read an element that has been destroyed.
        const std::shared_ptr<ReportBaseElement> deletedText = spot.element->shared_from_this();
        QTest::mouseClick(db.buttonIn(popover, QStringLiteral("deleteRowButton")), Qt::LeftButton);
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        QCOMPARE(table->rowsCount(), rows - 1);
        // Accepts both outcomes of a removal: the text has lost its container, or it still has its
        // cell but the table no longer holds that cell.
        QVERIFY(!deletedText->containingElement()
            || !table->childElements().contains(deletedText->containingElement()));
        QTRY_VERIFY(!allTextOf(view->reportElementsToDisplay()).contains(QLatin1String("in the mill")));
        // The pane's report is as it was generated.
        QVERIFY(
            allTextOf(db.pane()->reportView()->reportElementsToDisplay()).contains(QLatin1String("Birth")));

        // Discard: no saved report is left.
        CustomSaveSheetController *sheet = db.closeAndGetSheet(editor);
        QVERIFY(sheet);
        // The sheet proposes the report's title, so saving without typing would keep it under that
        // name.
        QCOMPARE(sheet->saveNameField()->text(), reportTitle());
        // The controller goes away some time after the button is pressed, and the raw pointer must
        // not be used from then on. The guard makes that moment visible.
        QPointer<ReportEditorWindowController> guarded = editor;
        sheet->discardButton()->click();
        QTRY_VERIFY(!guarded);
        QCOMPARE(savedReportsOf(db.context()).size(), 0);

        // Again, and Save under a name: one saved report of that title, holding the edit.
        editor = db.editShownReport();
        QVERIFY(editor);
        view = editor->reportView();
        // Searched again because this editor has its own elements and layout; the earlier spot
        // belongs to the closed one.
        const Spot again =
            textInCell(view, [](ReportBaseElement *e) { return plainTextOf(e) == QLatin1String("Birth"); });
        popover = db.clickOn(view, again.point);
        QVERIFY(popover);
        QTRY_VERIFY(popover->isOpen());
        textEditor = static_cast<ReportEditorElementWidgetTextEditor *>(popover->editors().first());
        textEditor->textView()->selectAll();
        QTest::keyClicks(textEditor->textView(), QStringLiteral("Born"));
        QTest::mouseClick(db.buttonIn(popover, QStringLiteral("CloseButton")), Qt::LeftButton);
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        sheet = db.closeAndGetSheet(editor);
        QVERIFY(sheet);
        // A saved report needs a name: the Save button is disabled while the field is empty and
        // comes back with the typed text.
        sheet->saveNameField()->clear();
        QVERIFY(!sheet->saveButton()->isEnabled());
        QTest::keyClicks(sheet->saveNameField(), QStringLiteral("Ann, corrected"));
        QVERIFY(sheet->saveButton()->isEnabled());
        guarded = editor;
        sheet->saveButton()->click();
        QTRY_VERIFY(!guarded);
        const QList<SavedReport *> kept = savedReportsOf(db.context());
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first()->title(), QStringLiteral("Ann, corrected"));
        // Rebuilds a report from the stored bytes, so the checks below concern what was written
        // and not what the closed editor had in memory.
        std::unique_ptr<ReportController> stored =
            ReportController::reportControllerFromData(kept.first()->reportControllerData());
        QVERIFY(stored);
        const QString storedText = allTextOf(stored->reportElements());
        QVERIFY(storedText.contains(QLatin1String("Born")));
        QVERIFY(!storedText.contains(QLatin1String("Birth")));

        // Navigation ▸ Saved Reports, and open it: the edit is there; Discard keeps it as it was.
        db.context()->processPendingChanges();
        QVERIFY(db.chooseFunction(QStringLiteral("SavedReports")));
        QVERIFY(db.waitUntil([&db] {
            // The base class has to be named here, as the pane() of the derived class hides its
            // template of the same name.
            auto *list = db.EditorPaneTestDatabase::pane<SavedReportsPane>();
            return list && list->savedReportsArrayController()
                && list->savedReportsArrayController()->rowCount() == 1
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        SavedReportsPane *list = db.EditorPaneTestDatabase::pane<SavedReportsPane>();
        list->savedReportsTableView()->selectRow(0);
        QTest::mouseClick(list->editButton(), Qt::LeftButton);
        // The earlier editors are closed and destroyed by now, so the first one that editor()
        // finds is the one just opened.
        QVERIFY(db.waitUntil([&db] { return db.editor() && db.editor()->window()->isVisible(); }));
        editor = db.shownEditor(db.editor());
        QVERIFY(editor);
        QCOMPARE(editor->window()->windowTitle(), QStringLiteral("Ann, corrected"));
        QVERIFY(textInCell(editor->reportView(), [](ReportBaseElement *e) {
            return plainTextOf(e) == QLatin1String("Born");
        }).element);
        // Taken while the editor is open, to be compared byte for byte after Discard.
        const QByteArray keptData = kept.first()->reportControllerData();
        sheet = db.closeAndGetSheet(editor);
        QVERIFY(sheet);
        guarded = editor;
        sheet->discardButton()->click();
        QTRY_VERIFY(!guarded);
        // Discard removed the entry when the report was new, but here it belongs to a report saved
        // earlier, which has to survive with its data unchanged.
        QCOMPARE(savedReportsOf(db.context()).size(), 1);
        QCOMPARE(kept.first()->reportControllerData(), keptData);
    }

    // A text in a cell of a table in a section: text, cell and section editors from the text
    // outwards, laid out one under the other with a line after each, and the Close button last. A
    // click while the popover is open only closes it. Colours keep their opacity, fonts their size.
    void stacksTheEditorsOfTheElementsAroundTheClickedOne()
    {
        EditReport db;
        QVERIFY(db.window);
        // Inserted by hand, without a pane. It gets a title but no report data, which the end of
        // the test relies on.
        auto *saved = db.context()->insertNew<SavedReport>();
        saved->setTitle(QStringLiteral("Hand made"));
        const ReportElementList elements = handMadeReport();
        QList<ReportBaseElement *> given;
        // Plain pointers without ownership; the list they come from stays in scope for the whole
        // test.
        for (const auto &element : elements)
            given << element.get();
        auto style = BaseReportGeneratorBaseStyle::newStyleWithIdentifier(QString());
        ReportPageBackgroundRenderer renderer;
        ReportEditorWindowController *editor = db.shownEditor(qobject_cast<ReportEditorWindowController *>(
            db.document->reportEditorForReportElements(given, style.get(), &renderer, saved)));
        QVERIFY(editor);
        ReportEditorView *view = editor->reportView();
        const Spot spot = textInCell(view);
        QVERIFY(spot.element);
        QCOMPARE(plainTextOf(spot.element), QStringLiteral("Ann"));
        // The element under the mouse is outlined; moved away, the outline goes.
        const QPoint corner = spot.rect.topLeft() + QPoint(2, 2);
        db.hover(view, spot.point);
        QCOMPARE(view->currentMouseOverElement(), spot.element);
        const QImage outlined = view->grab().toImage();
        // The point (2, 2) lies near the view's corner, outside the report's elements, so moving
        // there takes the outline away.
        db.hover(view, QPoint(2, 2));
        QVERIFY(!view->currentMouseOverElement());
        const QImage plain = view->grab().toImage();
        // The same pixel, just inside the text's corner, must be more than 10 grey levels darker
        // with the outline: if it is 255 without, it may be at most 244 with it.
        QVERIFY(qGray(outlined.pixel(corner)) + 10 < qGray(plain.pixel(corner)));

        ReportEditorElementWidget *popover = db.clickOn(view, spot.point);
        QVERIFY(popover);
        QTRY_VERIFY(popover->isOpen());
        QCOMPARE(editorNamesOf(popover),
            QStringList({"ReportEditorElementWidgetTextEditor", "ReportEditorElementWidgetTableCellEditor",
                "ReportEditorElementWidgetSectionGroupEditor"}));
        // The editors are 376 wide, which is 400 less a margin of 12 on each side, and 24 separate
        // one from the next. With heights of 100 and 60 the first would start at 12 and the second
        // at 136, and y would end at 220.
        int y = 12;
        for (ReportEditorElementWidgetBaseEditor *shown : popover->editors()) {
            QCOMPARE(shown->geometry(), QRect(12, y, 376, shown->requiredHeight()));
            QVERIFY(shown->requiredHeight() > 0);
            y += shown->requiredHeight() + 24;
        }
        // Continuing with y = 220, the button spans 232 to 252 and the content is 264 high, which
        // leaves the margin of 12 below it. To the right, 288 + 100 also ends 12 short of 400.
        QCOMPARE(
            db.buttonIn(popover, QStringLiteral("CloseButton"))->geometry(), QRect(288, y + 12, 100, 20));
        QCOMPARE(popover->contentView()->size(), QSize(400, y + 44));
        if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR")) {
            const QDir folder(qEnvironmentVariable("KW_SCREENSHOT_DIR"));
            editor->window()->grab().save(folder.filePath(QStringLiteral("ReportEditor.png")));
            popover->popoverWindow()->grab().save(folder.filePath(QStringLiteral("ReportEditorPopover.png")));
        }

        // The text's colour, translucent, and its font at another size.
        auto *textEditor = static_cast<ReportEditorElementWidgetTextEditor *>(popover->editors().at(0));
        QTest::mouseClick(db.buttonIn(popover, QStringLiteral("textColorButton")), Qt::LeftButton);
        // The colour panel is a child of the editor's window and not of the popover, so it is
        // looked up there by name.
        auto *colors = editor->window()->findChild<QColorDialog *>(QStringLiteral("ReportEditorColorPanel"));
        QVERIFY(colors && colors->isVisible());
        QVERIFY(colors->testOption(QColorDialog::ShowAlphaChannel));
        colors->setCurrentColor(QColor(200, 0, 0, 128));
        colors->accept();
        auto *text = static_cast<ReportTextElement *>(spot.element);
        // A single run means that the colour was set on the whole text and did not split it.
        QCOMPARE(text->text().runs().size(), 1);
        QCOMPARE(text->text().runs().first().color, QColor(200, 0, 0, 128));
        QTest::mouseClick(db.buttonIn(popover, QStringLiteral("textFontButton")), Qt::LeftButton);
        auto *fonts = editor->window()->findChild<QFontDialog *>(QStringLiteral("ReportEditorFontPanel"));
        QVERIFY(fonts && fonts->isVisible());
        // Starts from the font in use, so the size is the only thing that changes.
        QFont chosen = fonts->currentFont();
        chosen.setPointSize(20);
        fonts->setCurrentFont(chosen);
        fonts->accept();
        QCOMPARE(text->text().runs().first().fontSize, 20.0);
        // Setting the font must not reset the colour chosen before it, including its opacity.
        QCOMPARE(text->text().runs().first().color, QColor(200, 0, 0, 128));
        QCOMPARE(textEditor->textView()->toPlainText(), QStringLiteral("Ann"));

        // Cell: a border width and a translucent background; section: a translucent background.
        auto *cellEditor = static_cast<ReportEditorElementWidgetTableCellEditor *>(popover->editors().at(1));
        auto *cell = static_cast<ReportTableCellElement *>(spot.element->containingElement());
        QLineEdit *left = cellEditor->borderTextField(ReportEditorElementWidgetTableCellEditor::Left);
        left->selectAll();
        QTest::keyClicks(left, QStringLiteral("3"));
        QTest::keyClick(left, Qt::Key_Return);
        QCOMPARE(cell->borderWidths().left(), 3.0);
        // The top border shows that the typed width went to the left side alone.
        QCOMPARE(cell->borderWidths().top(), 0.0);
        // Emits the colour well's signal directly, without opening its panel, so this step covers
        // how the editor takes the new colour and not how it is chosen.
        emit cellEditor->backgroundColorWell()->colorChanged(QColor(0, 0, 255, 60));
        QCOMPARE(cell->backgroundColor(), QColor(0, 0, 255, 60));
        auto *sectionEditor =
            static_cast<ReportEditorElementWidgetSectionGroupEditor *>(popover->editors().at(2));
        QCOMPARE(sectionEditor->backgroundColorWell()->color(), QColor(230, 240, 255));
        emit sectionEditor->backgroundColorWell()->colorChanged(QColor(255, 200, 0, 90));
        // Two steps outwards from the cell: first the table, then the section.
        auto *section = static_cast<ReportSectionElement *>(cell->containingElement()->containingElement());
        QCOMPARE(section->backgroundColor(), QColor(255, 200, 0, 90));
        // What the editor keeps carries the opacity.
        std::unique_ptr<ReportController> stored =
            ReportController::reportControllerFromData(view->reportController()->dataFromReportController());
        QVERIFY(stored);
        auto *storedSection = static_cast<ReportSectionElement *>(stored->reportElements().first());
        // The alpha of 90 comes back after writing the report to data and reading it again, so the
        // opacity is part of what gets saved.
        QCOMPARE(storedSection->backgroundColor().alpha(), 90);
        // The elements handed in are untouched.
        QCOMPARE(static_cast<ReportSectionElement *>(elements.first().get())->backgroundColor(),
            QColor(230, 240, 255));

        // A click elsewhere while it is open only closes it; the next one opens the picture's editor.
        ReportBaseElement *picture = view->reportElementsToDisplay().at(1);
        const QPoint onPicture = pointOf(view, picture);
        QVERIFY(onPicture.x() >= 0);
        // Null is the expected result here: the popover was still open, so this click closed it
        // and opened nothing.
        QVERIFY(!db.clickOn(view, onPicture));
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        popover = db.clickOn(view, onPicture);
        QVERIFY(popover);
        QTRY_VERIFY(popover->isOpen());
        // The picture stands directly in the report, with no cell or section around it, so its own
        // editor is the only one.
        QCOMPARE(editorNamesOf(popover), QStringList({"ReportEditorElementWidgetImageElementEditor"}));
        auto *imageEditor =
            static_cast<ReportEditorElementWidgetImageElementEditor *>(popover->editors().first());
        auto *image = static_cast<ReportImageElement *>(picture);
        QCOMPARE(imageEditor->titleTextView()->toPlainText(), QStringLiteral("The farm"));
        QCOMPARE(imageEditor->widthTextField()->text(), QStringLiteral("80"));
        // 0 keeps the width; a number sets it.
        for (const auto &[typed, width] : {std::pair {"0", 80.0}, std::pair {"120", 120.0}}) {
            // The first round types 0 and expects the width to stay at 80; the second types 120
            // and expects it to be taken. The height stays 60 in both.
            imageEditor->widthTextField()->selectAll();
            QTest::keyClicks(imageEditor->widthTextField(), QLatin1String(typed));
            QTest::keyClick(imageEditor->widthTextField(), Qt::Key_Return);
            QCOMPARE(image->elementSize(), QSizeF(width, 60));
        }
        QTest::mouseClick(db.buttonIn(popover, QStringLiteral("deleteImageButton")), Qt::LeftButton);
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        // Of the three top-level elements the section and the full-width picture remain, so the
        // latter has moved from position 2 to position 1.
        QCOMPARE(view->reportElementsToDisplay().size(), 2);

        // A picture as wide as its column: no size to type.
        ReportBaseElement *wide = view->reportElementsToDisplay().at(1);
        // Deleting the first picture shifts what comes after it, so the point is polled for until
        // the new layout can be hit.
        QTRY_VERIFY(pointOf(view, wide).x() >= 0);
        popover = db.clickOn(view, pointOf(view, wide));
        QVERIFY(popover);
        QTRY_VERIFY(popover->isOpen());
        imageEditor = static_cast<ReportEditorElementWidgetImageElementEditor *>(popover->editors().first());
        QVERIFY(!imageEditor->widthTextField()->isEnabled() && !imageEditor->heighthTextField()->isEnabled());
        QVERIFY(imageEditor->widthTextField()->text().isEmpty());
        // Escape closes the popover just as its Close button does.
        QTest::keyClick(popover->popoverWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());

        // Delete Section: the section and everything in it leave the report.
        popover = db.clickOn(view, textInCell(view).point);
        QVERIFY(popover);
        QTRY_VERIFY(popover->isOpen());
        QTest::mouseClick(db.buttonIn(popover, QStringLiteral("deleteSectionButton")), Qt::LeftButton);
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        QCOMPARE(view->reportElementsToDisplay().size(), 1);
        // The list of elements shrinks at once, but the search goes by the laid-out pages, so it
        // is repeated until they have caught up.
        QTRY_VERIFY(!textInCell(view).element);

        // Undo reaches neither the report nor the database from the editor.
        QVERIFY(!editor->validateAction(QStringLiteral("undo:")));
        // Both results matter together: the editor claims the undo action but reports it as
        // unavailable, so the command ends here and is not passed on to another handler.
        QVERIFY(editor->respondsToAction(QStringLiteral("undo:")));

        CustomSaveSheetController *sheet = db.closeAndGetSheet(editor);
        QVERIFY(sheet);
        sheet->cancelButton()->click();
        QTRY_VERIFY(!editor->saveSheet());
        // Cancel takes away the sheet and leaves the editor usable, which the second closing below
        // depends on.
        QVERIFY(editor->window()->isVisible());
        // Editing a saved report and discarding keeps it as it was.
        QPointer<ReportEditorWindowController> guarded = editor;
        sheet = db.closeAndGetSheet(editor);
        sheet->discardButton()->click();
        QTRY_VERIFY(!guarded);
        QCOMPARE(savedReportsOf(db.context()).size(), 1);
        // The report was inserted without data, so empty data here shows that neither the edits
        // nor the discarding wrote anything to it.
        QVERIFY(saved->reportControllerData().isEmpty());
    }

    // A read-only database: a report left as it was closes at once; edits are not dropped without
    // a word (Cancel keeps them, Discard closes and changes nothing). A saved report deleted while
    // the editor is open closes it at once too.
    void aReadOnlyDatabaseSaysTheEditsCannotBeKept()
    {
        EditReport db;
        QVERIFY(db.openReport());
        // Three editors: one left as it was, one edited, one whose saved report goes meanwhile.
        ReportEditorWindowController *untouched = db.editShownReport();
        ReportEditorWindowController *edited = db.editShownReport();
        ReportEditorWindowController *orphan = db.editShownReport();
        // Opened while the database can still be written to, as opening an editor inserts a saved
        // report. One pane may have several editors open at a time, each with a saved report of
        // its own.
        QVERIFY(untouched && edited && orphan);
        ReportEditorView *view = edited->reportView();
        ReportEditorElementWidget *popover = db.clickOn(view, textInCell(view).point);
        QVERIFY(popover);
        QTRY_VERIFY(popover->isOpen());
        QTest::mouseClick(db.buttonIn(popover, QStringLiteral("deleteRowButton")), Qt::LeftButton);
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        // With its saved report gone, this editor has nothing to save into, so closing needs no
        // answer from the user.
        db.context()->deleteObject(orphan->savedReport());
        QPointer<ReportEditorWindowController> guarded = orphan;
        orphan->window()->close();
        QTRY_VERIFY(!guarded);

        // Switched on only now, after the edit and the deletion, both of which need a writable
        // database.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        guarded = untouched;
        untouched->window()->close();
        QTRY_VERIFY(!guarded);
        // The editor without changes has nothing to lose, so it closes without a message.
        QVERIFY(!visibleMessageBoxIn(db.window));

        SavedReport *saved = edited->savedReport();
        const QByteArray data = saved->reportControllerData();
        edited->window()->close();
        QMessageBox *question = nullptr;
        // The condition assigns the box it finds to question, so the same object can be used for
        // the click below.
        QVERIFY(db.waitUntil([&] { return (question = visibleMessageBoxIn(edited->window())) != nullptr; }));
        // A message box takes the place of the save sheet, since a name would be of no use where
        // nothing can be written.
        QVERIFY(!edited->saveSheet());
        // The button is found by its localized title, so the check does not depend on the language
        // the test runs in.
        buttonTitled(question, L("CoreCommon", "_Common_CancelButton"))->click();
        QVERIFY(db.waitUntil([&] { return !visibleMessageBoxIn(edited->window()); }));
        QVERIFY(edited->window()->isVisible());
        guarded = edited;
        edited->window()->close();
        QVERIFY(db.waitUntil([&] { return (question = visibleMessageBoxIn(edited->window())) != nullptr; }));
        buttonTitled(question, L("CoreCommon", "_Common_DiscardButton"))->click();
        QTRY_VERIFY(!guarded);
        QCOMPARE(saved->reportControllerData(), data);
        // Discard leaves this saved report in place, unlike in a writable database, where it
        // removes the entry of a report that was new.
        QVERIFY(saved->isAlive());
    }

    // Save as PDF writes the edited report on pages of the page setup's printable size (the pane
    // showed one continuous page); Print prints the edited report, not the one generated.
    void printsAndSavesTheEditedReportAsPDF()
    {
        EditReport db;
        QVERIFY(db.openReport());
        QVERIFY(!db.pane()->reportView()->showSeperatePagesAccordingToPrintInfo());
        // The printer belongs to the document and supplies the page setup. Size and margins are
        // set before the editor opens, so its first layout already uses them.
        QPrinter *printer = db.document->printInfo();
        printer->setPageSize(QPageSize(QPageSize::A5));
        printer->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Point);
        ReportEditorWindowController *editor = db.editShownReport();
        QVERIFY(editor);
        ReportEditorView *view = editor->reportView();
        const Spot spot =
            textInCell(view, [](ReportBaseElement *e) { return plainTextOf(e) == QLatin1String("Birth"); });
        ReportEditorElementWidget *popover = db.clickOn(view, spot.point);
        QVERIFY(popover);
        QTRY_VERIFY(popover->isOpen());
        auto *textEditor = static_cast<ReportEditorElementWidgetTextEditor *>(popover->editors().first());
        textEditor->textView()->selectAll();
        QTest::keyClicks(textEditor->textView(), QStringLiteral("Christened"));
        // The popover is closed by key here; the typed text is already in the report and needs no
        // confirming.
        QTest::keyClick(popover->popoverWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());

        // The folder and its contents are deleted when this object goes out of scope, so the files
        // remain only if the environment variable names another place.
        QTemporaryDir folder;
        const QString shots = qEnvironmentVariable("KW_SCREENSHOT_DIR");
        const QString out = shots.isEmpty() ? folder.path() : shots;
        QCOMPARE(editor->proposedPDFFileName(), reportTitle() + QStringLiteral(".pdf"));
        QTest::mouseClick(editor->toolbarItem(QStringLiteral("SaveAsPDF"))->view(), Qt::LeftButton);
        QFileDialog *panel = nullptr;
        QTRY_VERIFY(
            (panel = editor->window()->findChild<QFileDialog *>(QStringLiteral("SavePanel"))) != nullptr);
        const QString saved = out + QStringLiteral("/EditedReport.pdf");
        // Removes a file left by an earlier run in a lasting folder, so that its existence below
        // proves this run wrote it.
        QFile::remove(saved);
        QCOMPARE(
            QFileInfo(panel->selectedFiles().value(0)).fileName(), reportTitle() + QStringLiteral(".pdf"));
        panel->setDirectory(out);
        panel->selectFile(QStringLiteral("EditedReport.pdf"));
        // Called by name through the meta-object, because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(panel, "accept");
        QTRY_VERIFY(QFileInfo::exists(saved));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        // Pages of A5 less the margins, in points, as many as that size needs.
        const QSizeF printable = printer->pageLayout().paintRectPoints().size();
        // Searches the raw bytes of the PDF for the first page box. Latin-1 maps each byte to one
        // character, so the binary parts of the file can't upset the conversion.
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                .match(QString::fromLatin1(pdf));
        QVERIFY(box.hasMatch());
        // A5 is about 420 by 595 points, so margins of 20 on each side leave 380 by 555. The
        // tolerance of 1.5 points allows for rounding between units.
        QVERIFY2(std::abs(box.captured(1).toDouble() - printable.width()) < 1.5
                && std::abs(box.captured(2).toDouble() - printable.height()) < 1.5,
            qPrintable(box.captured(0)));

        // Print goes through the print panel; printed, the edit is on paper.
        QTest::mouseClick(editor->toolbarItem(QStringLiteral("Print"))->view(), Qt::LeftButton);
        QPrintDialog *printPanel = nullptr;
        QTRY_VERIFY(
            (printPanel = db.window->findChild<QPrintDialog *>(QStringLiteral("PrintDialog"))) != nullptr);
        // Only the appearance of the panel is checked; it is dismissed, and the printing itself is
        // started by a direct call below.
        printPanel->reject();
        const QString printed = out + QStringLiteral("/PrintedEditedReport.pdf");
        QFile::remove(printed);
        // Sends the document's printer to a file, so that the printed pages can be read back like
        // the saved ones.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        editor->window()->activateWindow();
        // Printing is asked of the document, not of the editor, so the editor's window has to be
        // the active one before the call.
        QTRY_COMPARE(QApplication::activeWindow(), editor->window());
        db.document->printDocumentWithSettings(false);
        // Checked without waiting, so the call has to have finished printing by the time it
        // returns.
        QVERIFY(QFileInfo::exists(printed));

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // A missing tool makes the test fail instead of skipping it, as the contents of the files
        // would otherwise go unchecked.
        if (pdftotext.isEmpty() || pdftoppm.isEmpty())
            QFAIL("poppler-utils are missing: run scripts/setup");
        for (const QString &path : {saved, printed}) {
            QProcess text;
            // The "-" makes pdftotext write to its standard output, from which the words are read.
            text.start(pdftotext, {path, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(30000));
            // pdftotext ends each page with a form feed, so more than one of them in the text
            // means at least two pages.
            const QString words = QString::fromUtf8(text.readAllStandardOutput());
            QVERIFY2(words.contains(QLatin1String("Christened")), qPrintable(path));
            QVERIFY2(!words.contains(QLatin1String("Birth")), qPrintable(path));
            // Pages of the page setup, not one long page.
            QVERIFY2(words.count(QLatin1Char('\f')) > 1, qPrintable(path));
            QProcess raster;
            // Renders the first page at 60 dots per inch. chopped(4) drops ".pdf" from the path
            // and pdftoppm adds ".png", so the picture lies beside the PDF; -singlefile keeps a
            // page number out of its name.
            raster.start(pdftoppm,
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                    QStringLiteral("1"), QStringLiteral("-singlefile"), path, path.chopped(4)});
            QVERIFY(raster.waitForFinished(30000));
            const QImage page(path.chopped(4) + QStringLiteral(".png"));
            QVERIFY(!page.isNull());
            // Looks at every second pixel both ways, a quarter of the page, and counts the dark
            // ones. The saved page of 380 by 555 points comes to about 317 by 463 pixels, so more
            // than 100 dark samples out of some 37,000 rule out a blank page.
            int ink = 0;
            for (int y = 0; y < page.height(); y += 2) {
                for (int x = 0; x < page.width(); x += 2)
                    ink += qGray(page.pixel(x, y)) < 128;
            }
            QVERIFY2(ink > 100, qPrintable(path));
        }
    }
};

KW_TEST_MAIN(TestReportEditor)
#include "tst_reporteditor.moc"
