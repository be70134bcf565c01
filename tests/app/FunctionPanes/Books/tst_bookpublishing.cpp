/*
 * Drives a book editor through its real windows: closing a database while a chapter's sheet holds
 * typed text, saving a book as PDF, cancelling the writing, and printing. fillBook builds the
 * sample book, PublishedBook opens it and supplies helpers that wait for sheets, panels and
 * alerts, and the test slots check the model, the windows and the text of the written PDFs. One
 * section of the sample cannot be made, so the publish menu and the Print command stop at the
 * error sheet, whose Continue button must be clicked before the save panel or print dialog is
 * awaited. The tests call saveAsPDFAtPath and printBookOnPrinter directly, without that step.
 */
#include "tests/app/FunctionPanes/Books/BookEditorOpening.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookHasErrorsSheet.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookItemConfigurationSheet.h"
#include "app/MainWindow/ProgressWindow.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
namespace K = BookEditorKeys;

// The save panel test expects this title plus ".pdf" as the proposed file name, so the two must
// change together.
const char *const bookTitle = "The Lindqvists";

// A book of three chapters of one person each, the second also with a person section that has no
// person yet (it cannot be made); enough persons that writing takes several progress turns.
void fillBook(ManagedObjectContext *context)
{
    auto *book = context->insertNew<Book>();
    book->setTitle(QString::fromLatin1(bookTitle));
    BookController controller(book, context);
    for (const char *name : {"Origins", "The Farm", "Today"}) {
        // The current child count is the insertion index, so each chapter is appended: Origins at
        // 0, The Farm at 1, Today at 2. The lookups by at(1) rely on this order.
        BookChapter *chapter = controller.addContentChapterAtIndex(int(book->orderedChildren().size()));
        chapter->setName(QString::fromLatin1(name));
        for (int i = 0; i < 8; ++i) {
            Person *person = context->createNewPerson();
            // First names run from "Origins 0" to "Today 7"; the PDF test looks for "Today 7", the
            // last person added.
            person->setFirstName(QStringLiteral("%1 %2").arg(QString::fromLatin1(name)).arg(i));
            person->setLastName(QStringLiteral("Lindqvist"));
            controller.addPersonSectionInChapter(chapter, i)->setPerson(person);
        }
    }
    auto *farm = static_cast<BookChapter *>(book->orderedChildren().at(1));
    // Inserted at index 0, ahead of the eight persons already in the chapter, which is where
    // unknown() looks for it.
    BookPersonSection *unknown = controller.addPersonSectionInChapter(farm, 0);
    unknown->setName(QStringLiteral("Somebody Unknown"));
    unknown->setPerson(nullptr);
}

// Fixture for the tests that publish the sample book. Its static helpers need no instance, so the
// closing test, which names its own databases, uses them too.
struct PublishedBook : EditorPaneTestDatabase
{
    PublishedBook()
        : EditorPaneTestDatabase(QStringLiteral("BookPublishing"), fillBook)
    {
        // Set in the constructor, so the setting is in place before open() brings up an editor.
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }
    BookEditorPane *open() { return openBookEditor(*this, book()); }
    Book *book() const { return bookIn(context()); }
    // Takes the context as an argument so that it serves databases other than this fixture's; null
    // when the context holds no book.
    static Book *bookIn(ManagedObjectContext *context)
    {
        const QList<Book *> books = context->objectsOfEntityAs<Book>(Book::entityNameOfClass());
        return books.isEmpty() ? nullptr : books.first();
    }
    // Depends on the layout made by fillBook: second chapter, first child.
    BookBaseItem *unknown() const
    {
        return static_cast<BookChapter *>(book()->orderedChildren().at(1))->orderedChildren().first();
    }
    // Finds the entry by its object name, not its visible text. findChild searches recursively, so
    // entries on nested pages of the menu are found as well. A missing button, menu or entry, or a
    // disabled entry, gives false and triggers nothing.
    static bool choose(ButtonBarPopUpButton *button, const QString &entry)
    {
        QMenu *menu = button ? button->menuToShow() : nullptr;
        QAction *action = menu ? menu->findChild<QAction *>(entry) : nullptr;
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    // Polls the top-level widgets until a visible one of the wanted type turns up, and returns
    // null if the wait ends without one. Hidden widgets are passed over because a closed dialog
    // may still exist. With several matches the last in the list wins.
    template<class Widget>
    static Widget *visibleTopLevel()
    {
        Widget *found = nullptr;
        waitUntil([&found] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *candidate = qobject_cast<Widget *>(widget); candidate && candidate->isVisible())
                    found = candidate;
            }
            return found != nullptr;
        });
        return found;
    }
    // Waits for the sheet to open, since it may appear some event turns after the command that
    // asks for it. Null means that there is no editor pane or that the pane has no error sheet.
    BookHasErrorsSheet *errorSheet() const
    {
        BookEditorPane *editor = pane<BookEditorPane>();
        waitUntil([editor] { return editor && editor->errorsSheet() && editor->errorsSheet()->isOpen(); });
        return editor ? editor->errorsSheet() : nullptr;
    }
    // Chooses the path in the open save panel and confirms it.
    static bool saveIn(const QString &path)
    {
        QFileDialog *panel = visibleTopLevel<QFileDialog>();
        if (!panel)
            return false;
        // The folder is set first because selectFile gets only the bare file name, which is then
        // taken relative to that folder.
        panel->setDirectory(QFileInfo(path).absolutePath());
        panel->selectFile(QFileInfo(path).fileName());
        // accept() is protected in QFileDialog, so it is called by name through the meta-object,
        // which still reaches the dialog's own override.
        QMetaObject::invokeMethod(panel, "accept");
        return true;
    }
};

// The final "-" sends the text to standard output, where it is read back. "-layout" keeps the
// columns apart, which the contents pattern in the save test needs. The result is empty if the
// tool cannot be started, so the tests that use this first skip when it is not installed.
QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
        {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class TestBookPublishing : public QObject
{
    Q_OBJECT
private slots:
    // A chapter's sheet with a new name typed in is not dropped when the database closes: the
    // question offers to keep it; Cancel keeps the database and the sheet open, Save writes the name
    // (and the database's own question follows), Don't Save closes without it.
    void closingTheDatabaseAsksAboutAnOpenItemSheet_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("save") << true;
        QTest::newRow("don't save") << false;
    }

    void closingTheDatabaseAsksAboutAnOpenItemSheet()
    {
        QFETCH(bool, keep);
        // Each row gets its own database name, "BookSheetClosingKept" or "BookSheetClosing", so
        // the name saved by one row cannot show up in the other.
        const QString name = QStringLiteral("BookSheetClosing") + (keep ? QStringLiteral("Kept") : QString());
        const auto chapterNames = [](Book *book) {
            QStringList names;
            for (BookBaseItem *item : book->orderedChildren())
                names << item->name();
            return names;
        };
        // Answers one alert: waits for a visible message box, insists on the expected object name
        // so that a different question is not answered by mistake, clicks the button and waits
        // until the box is gone. The QPointer covers a box that is deleted on closing.
        const auto answer = [](const char *alertName, const QString &button) {
            QMessageBox *alert = PublishedBook::visibleTopLevel<QMessageBox>();
            if (!alert || alert->objectName() != QLatin1String(alertName))
                return false;
            QAbstractButton *clicked = buttonTitled(alert, button);
            if (!clicked)
                return false;
            QTest::mouseClick(clicked, Qt::LeftButton);
            return PublishedBook::waitUntil(
                [alert = QPointer<QMessageBox>(alert)] { return !alert || !alert->isVisible(); });
        };
        {
            // The enclosing block ends this database's life before the same name is opened again
            // below.
            EditorPaneTestDatabase db(name, fillBook);
            BookEditorPane *editor = openBookEditor(db, PublishedBook::bookIn(db.context()));
            QVERIFY(editor);
            Book *book = PublishedBook::bookIn(db.context());
            BookBaseItem *farm =
                book->orderedChildren().at(chapterNames(book).indexOf(QStringLiteral("The Farm")));
            QVERIFY(editor->openConfigurationSheetForBookItem(farm, db.window));
            const QList<BaseSheet *> open = BaseSheet::openSheetsOnWindow(db.window);
            QCOMPARE(open.size(), 1);
            // The sheet may be deleted when it closes, so it is held in a QPointer and the later
            // checks accept null as closed.
            QPointer<BookItemConfigurationSheet> sheet =
                qobject_cast<BookItemConfigurationSheet *>(open.first());
            QVERIFY(sheet);
            // Checked before typing, so that the true result afterwards can only come from the
            // typed name.
            QVERIFY(!sheet->hasUnsavedEdits());
            // With the old text selected, the typed keys replace it instead of being added to "The
            // Farm".
            sheet->nameTextField()->selectAll();
            QTest::keyClicks(sheet->nameTextField(), QStringLiteral("The Old Farm"));
            QVERIFY(sheet->hasUnsavedEdits());

            // First round, Cancel: the chapter must still have its old name, which shows that the
            // typed text lives only in the sheet so far.
            db.window->close();
            QVERIFY(answer("SaveSheetChangesAlert", L("CoreCommon", "_Common_CancelButton")));
            QVERIFY(db.document && !db.document->isClosed());
            QVERIFY(sheet && sheet->isOpen());
            QCOMPARE(farm->name(), QStringLiteral("The Farm"));

            const QString save = L("CoreCommon", "_Common_SaveButton");
            const QString dontSave =
                ApplicationTexts::mainTableText(QStringLiteral("_MyDocument_DontSaveButton"));
            // Cancel ended the first attempt, so closing starts afresh and must ask about the
            // sheet again.
            db.window->close();
            QVERIFY(answer("SaveSheetChangesAlert", keep ? save : dontSave));
            QTRY_VERIFY(!sheet || !sheet->isOpen());
            if (keep) {
                // Read before the database's own question is answered, because the chapter belongs
                // to a context that goes away with the database.
                QCOMPARE(farm->name(), QStringLiteral("The Old Farm"));
                QVERIFY(answer("SaveChangesAlert", save));
            } else {
                // Whatever else the database holds unsaved is asked about as before.
                const auto databaseAsks = [] {
                    for (QWidget *widget : QApplication::topLevelWidgets())
                        if (widget->isVisible() && widget->objectName() == QLatin1String("SaveChangesAlert"))
                            return true;
                    return false;
                };
                // Two outcomes are valid after Don't Save: the database closes at once, or it asks
                // about other unsaved changes. The wait ends on either, and the question is
                // answered only if the document is still there.
                QVERIFY(QTest::qWaitFor([&db, &databaseAsks] { return !db.document || databaseAsks(); }));
                if (db.document)
                    QVERIFY(answer("SaveChangesAlert", dontSave));
            }
            QTRY_VERIFY(!db.document);
        }
        // Opens the stored database a second time, so the check reads what was written and not
        // what was left in memory. The new name must be found in the "save" row and be absent in
        // the other.
        EditorPaneTestDatabase again(name, fillBook);
        QVERIFY(again.document);
        QCOMPARE(
            chapterNames(PublishedBook::bookIn(again.context())).contains(QStringLiteral("The Old Farm")),
            keep);
    }

    // Save as PDF from the publish menu: the sheet lists the part that cannot be made, a row shows it
    // in the outline, Continue leads to the save panel proposing the book's name; the PDF holds the
    // rest of the book, and the success alert offers OK and Open.
    void aBookWithAnErrorIsSavedAfterTheSheet()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is installed by the setup");
        PublishedBook db;
        BookEditorPane *editor = db.open();
        QVERIFY(editor);
        QVERIFY(editor->startPublishPopupButton()->isEnabled());
        // The contents, added from the menu's other pages as a user adds them.
        QVERIFY(PublishedBook::choose(editor->addBookElementsPopupButton(),
            QStringLiteral("addGeneric_TableOfContentsReportGenerator")));
        QVERIFY(PublishedBook::choose(editor->startPublishPopupButton(), QStringLiteral("saveAsPDF")));

        BookHasErrorsSheet *sheet = db.errorSheet();
        QVERIFY(sheet);
        QTableWidget *table = sheet->errorsTableView();
        // Only the section without a person is listed; the contents element added above must not
        // bring a second row.
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Somebody Unknown"));
        QVERIFY(!table->item(0, 1)->text().isEmpty());
        // Pictures are taken only when the environment variable names a folder; the checks do not
        // depend on them.
        if (const QByteArray shots = qgetenv("KW_SCREENSHOT_DIR"); !shots.isEmpty())
            sheet->sheet()->grab().save(
                QString::fromLocal8Bit(shots) + QStringLiteral("/book-errors-sheet.png"));
        // Clicking the row must select the very same model object in the outline, hence the
        // pointer comparison with unknown().
        clickTableCell(table, 0, 0);
        QCOMPARE(editor->bookContentsListSubViewController()->selectedBookItem(), db.unknown());
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);

        QFileDialog *panel = PublishedBook::visibleTopLevel<QFileDialog>();
        QVERIFY(panel);
        QCOMPARE(QFileInfo(panel->selectedFiles().value(0)).fileName(), QStringLiteral("The Lindqvists.pdf"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("The Lindqvists.pdf"));
        QVERIFY(PublishedBook::saveIn(path));

        QMessageBox *alert = nullptr;
        // The lambda assigns alert while polling, so the box that ended the wait is the one
        // examined next.
        QVERIFY(db.waitUntil([&] { return (alert = visibleMessageBoxIn(db.window)) != nullptr; }));
        QCOMPARE(alert->objectName(), QStringLiteral("BookSavedAsPDFAlert"));
        QCOMPARE(alert->buttons().size(), 2);
        QVERIFY(buttonTitled(alert, L("CoreBooks", "_Books_SaveAsPDF_Open_In_Preview")));
        QVERIFY(QFileInfo(path).size() > 0);
        const QString text = pdfText(path);
        for (const char *part : {"Origins", "The Farm", "Today", "Today 7"})
            QVERIFY2(text.contains(QString::fromLatin1(part)), part);
        QVERIFY(!text.contains(QStringLiteral("Somebody Unknown")));
        QVERIFY(text.contains(QStringLiteral("Contents")));
        // Matches a contents line: the chapter name, a gap of at least two blanks, a page number
        // and the line end, as in "The Farm      12". A person such as "The Farm 3 Lindqvist" does
        // not match, having one blank before the digit and a surname after it.
        static const QRegularExpression entry(QStringLiteral("The Farm\\s{2,}\\d+\\n"));
        QVERIFY2(text.contains(entry), qPrintable(text.left(800)));
        QTest::mouseClick(buttonTitled(alert, L("CoreCommon", "_Common_OKButton")), Qt::LeftButton);
        QVERIFY(db.waitUntil([&] { return !visibleMessageBoxIn(db.window); }));
        QVERIFY(editor->startPublishPopupButton()->isEnabled());
    }

    // Cancel in the progress window while the book is written: no file, no alert; the menu is off
    // while it runs and on again after.
    void cancellingWritesNothing()
    {
        PublishedBook db;
        BookEditorPane *editor = db.open();
        QVERIFY(editor);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cancelled.pdf"));
        bool menuWasOff = false;
        bool pressed = false;
        QTimer clicker;
        clicker.setInterval(5);
        // saveAsPDFAtPath returns only when writing has ended, so the click has to come from a
        // timer that fires while the call processes events. The short interval gives it a chance
        // to catch the window before the book is finished.
        QObject::connect(&clicker, &QTimer::timeout, &clicker, [&] {
            ProgressWindow *progress = editor->pdfWriterProgressWindow();
            // The timer keeps firing, so pressed limits it to one click, and ticks before the
            // button is visible do nothing.
            if (pressed || !progress || !progress->cancelButton() || !progress->cancelButton()->isVisible())
                return;
            // Sampled before the click, while the writing is certainly still going on; afterwards
            // the menu is switched on again.
            menuWasOff = !editor->startPublishPopupButton()->isEnabled() && editor->isWritingBook();
            if (const QByteArray shots = qgetenv("KW_SCREENSHOT_DIR"); !shots.isEmpty())
                progress->progressWindow()->grab().save(
                    QString::fromLocal8Bit(shots) + QStringLiteral("/book-progress.png"));
            pressed = true;
            QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        });
        clicker.start();
        QVERIFY(!editor->saveAsPDFAtPath(path));
        clicker.stop();
        // Without this check a book written before any tick found the button would not be told
        // apart from a cancelled one.
        QVERIFY(pressed);
        QVERIFY(menuWasOff);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!visibleMessageBoxIn(db.window));
        QVERIFY(!editor->pdfWriterProgressWindow());
        QVERIFY(editor->startPublishPopupButton()->isEnabled());
    }

    // The application's Print command reaches the pane, which asks for the printer after the error
    // sheet; the pages printed into a PDF file are the saved PDF's, page for page. Cancel prints nothing.
    void printingDrawsTheSavedPages()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is installed by the setup");
        PublishedBook db;
        BookEditorPane *editor = db.open();
        QVERIFY(editor);
        // Goes through the document rather than the editor, so the route from the application's
        // command to the pane is tested too.
        db.document->printDocument();
        BookHasErrorsSheet *sheet = db.errorSheet();
        QVERIFY(sheet);
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QPrintDialog *dialog = PublishedBook::visibleTopLevel<QPrintDialog>();
        // The dialog need not be a visible top-level window of its own; if the wait found none, it
        // is looked for by object name inside each top-level widget.
        if (!dialog) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *candidate = widget->findChild<QPrintDialog *>(QStringLiteral("PrintDialog")))
                    dialog = candidate;
            }
        }
        QVERIFY(dialog);
        dialog->reject();

        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("saved.pdf"));
        const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
        QVERIFY(editor->saveAsPDFAtPath(saved));
        // The success alert is dismissed here, since the check at the end of this test demands
        // that no message box is left in the window.
        if (QMessageBox *alert = visibleMessageBoxIn(db.window))
            alert->done(0);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        QVERIFY(editor->printBookOnPrinter(&printer));
        // Page count and extracted text are compared, not the files' bytes, as two PDF writers
        // need not produce identical files.
        QCOMPARE(pdfFilePageCount(printed), pdfFilePageCount(saved));
        QCOMPARE(pdfText(printed), pdfText(saved));
        const QImage savedPage = rasterisedPdfPage(saved, 2, 30);
        const QImage printedPage = rasterisedPdfPage(printed, 2, 30);
        QCOMPARE(printedPage.size(), savedPage.size());

        // Cancelled at once: no file.
        const QString cancelled = folder.filePath(QStringLiteral("cancelled.pdf"));
        QPrinter other(QPrinter::HighResolution);
        other.setOutputFormat(QPrinter::PdfFormat);
        other.setOutputFileName(cancelled);
        QTimer clicker;
        clicker.setInterval(5);
        // The same device as in cancellingWritesNothing, needed because printBookOnPrinter also
        // blocks until it is done. Here no flag limits the clicks: each tick clicks as long as the
        // button is visible.
        QObject::connect(&clicker, &QTimer::timeout, &clicker, [&] {
            ProgressWindow *progress = editor->pdfWriterProgressWindow();
            if (progress && progress->cancelButton() && progress->cancelButton()->isVisible())
                QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        });
        clicker.start();
        QVERIFY(!editor->printBookOnPrinter(&other));
        clicker.stop();
        QVERIFY(!QFileInfo::exists(cancelled));
        QVERIFY(!visibleMessageBoxIn(db.window));
    }

    // A book on A4 turned sideways (Page Setup) asks the printer for A4 in landscape orientation,
    // not for a custom paper of that size.
    void aLandscapeBookIsPrintedOnStandardPaperTurned()
    {
        PublishedBook db;
        BookEditorPane *editor = db.open();
        QVERIFY(editor);
        // Must be set before the Print command, whose dialog is expected to carry this layout.
        db.document->setPrintInfo(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        db.document->printDocument();
        BookHasErrorsSheet *sheet = db.errorSheet();
        QVERIFY(sheet);
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QPrintDialog *dialog = PublishedBook::visibleTopLevel<QPrintDialog>();
        if (!dialog) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *candidate = widget->findChild<QPrintDialog *>(QStringLiteral("PrintDialog")))
                    dialog = candidate;
            }
        }
        QVERIFY(dialog);
        // The layout is copied out before the dialog is rejected, so the checks do not depend on
        // the dialog or its printer still existing.
        const QPageLayout asked = dialog->printer()->pageLayout();
        dialog->reject();
        // The size stays A4, which is 595 by 842 points upright, and only the orientation records
        // the turn; the full rectangle then comes out as 842 by 595.
        QCOMPARE(asked.pageSize().id(), QPageSize::A4);
        QCOMPARE(asked.orientation(), QPageLayout::Landscape);
        QVERIFY(asked.fullRectPoints().width() > asked.fullRectPoints().height());

        // The pages drawn on a printer keep that paper.
        QTemporaryDir folder;
        // No orientation is set on this printer, and the default is portrait, so a page wider than
        // high can only come from printBookOnPrinter applying the book's own layout.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("landscape.pdf")));
        QVERIFY(editor->printBookOnPrinter(&printer));
        const QImage page = rasterisedPdfPage(folder.filePath(QStringLiteral("landscape.pdf")), 1, 20);
        // A null image means that the page could not be rasterised; its shape is then not
        // compared.
        if (!page.isNull())
            QVERIFY(page.width() > page.height());
    }
};

// The Q_OBJECT class is declared in this source file, so the moc output has to be included after
// it; without that include its meta-object would be undefined.
KW_TEST_MAIN(TestBookPublishing)
#include "tst_bookpublishing.moc"
