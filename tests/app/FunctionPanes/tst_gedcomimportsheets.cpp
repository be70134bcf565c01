/*
 * Imports small GEDCOM files as a user would and checks the two sheets that can come up on the
 * way: the one asking for the character set and the one listing what was not taken over. The
 * import does not return before its dialogs are answered, so a test first registers its answers
 * with DialogAnswers, by the object name of the sheet, and then calls importAsNewDatabase(). Many
 * checks run inside those answers, while the sheet is open. allAnswered() afterwards proves that
 * they ran at all, and the rest is read from the resulting document.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/Application/DialogAnswers.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/AquaSelectionInfoOutlineView.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/FunctionPanes/Edit/GedcomImport/GedcomCustomEncodingSheet.h"
#include "app/FunctionPanes/Edit/GedcomImport/GedcomImporterIssuesAnalyzerSheet.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "bench/GedcomGenerator.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Writes the bytes unchanged into the folder of the test environment, so a test decides the
// encoding itself. An empty path is returned when the file cannot be opened; the file is closed on
// return, before an import reads it.
QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = TestEnvironment::current()->path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

// Opens a GEDCOM file as a new database, as double-clicking it does; the answers run meanwhile.
MyDocument *importAsNewDatabase(ControllerFixture &fixture, const QString &path)
{
    // The callback writes into this local, so it has to run before the function returns. The
    // pointer stays null when the import is cancelled.
    MyDocument *opened = nullptr;
    fixture.controller->openDocumentWithContentsOfURL(
        path, true, [&opened](MyDocument *document, bool, const DocumentError &) { opened = document; });
    return opened;
}

// Gives the first match or null, so the tests use first names that occur once in their files.
Person *personNamed(ManagedObjectContext *context, const QString &first)
{
    for (Person *person : context->allPersonsInContext()) {
        if (person->firstName() == first)
            return person;
    }
    return nullptr;
}

// A family file with issues of several kinds: a program's own tag twice, a link to nothing, a
// record of an unknown kind and a date that cannot be read.
const QByteArray issuesFile = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                              "0 @I1@ INDI\n1 NAME Anna /Lind/\n1 _XYZ served in the navy\n2 DATE 1890\n"
                              "1 BIRT\n2 DATE the spring after the flood\n"
                              "0 @I2@ INDI\n1 NAME Olof /Lind/\n1 _XYZ army\n1 FAMC @F9@\n"
                              "0 @L1@ _LOC\n1 NAME Visby\n"
                              "0 TRLR\n";

} // namespace

class TestGedcomImportSheets : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The character set chosen last is remembered between imports, so settings left by one
        // test would change what the next one sees.
        removeAllSettings();
        DatabasesManager::sharedDatabasesManager()->startup();
        // Tests check that a package was or was not made, which means something only when the
        // folder starts empty.
        clearFolder(databasesFolder());
    }

    // A failed test may leave a box open, which would stand in the way of the next.
    void cleanup() { closeAlerts(); }

    void theEncodingSheetOffersTheChoices_data()
    {
        QTest::addColumn<quint64>("proposed");
        QTest::addColumn<quint64>("previous");
        QTest::addColumn<QString>("detected");
        QTest::addColumn<QString>("selected");
        // In these rows 0 means no encoding, 4 is UTF-8, 12 is Windows-1252 and 40 is ANSEL. With
        // nothing proposed the sheet says "none" and falls back to UTF-8.
        QTest::newRow("none proposed") << quint64(0) << quint64(0) << "none"
                                       << "UTF-8";
        // The proposal wins over the earlier choice: Windows-1252 is selected and UTF-8 is only
        // mentioned as the previous one.
        QTest::newRow("Windows-1252, chosen before UTF-8") << quint64(12) << quint64(4) << "Windows-1252"
                                                           << "Windows-1252";
        QTest::newRow("ANSEL") << quint64(40) << quint64(0) << "ANSEL"
                               << "ANSEL";
    }

    void theEncodingSheetOffersTheChoices()
    {
        QFETCH(quint64, proposed);
        QFETCH(quint64, previous);
        QFETCH(QString, detected);
        QFETCH(QString, selected);
        GedcomCustomEncodingSheet sheet(proposed, previous);
        QCOMPARE(sheet.autoDetectedEncodingTextField()->text(), detected);
        QComboBox *popup = sheet.encodingToUsePopupButton();
        QCOMPARE(popup->currentText(), selected);
        // ANSEL, which the system does not name, is always the last choice.
        QCOMPARE(popup->itemText(popup->count() - 1), QStringLiteral("ANSEL"));
        QCOMPARE(popup->itemData(popup->count() - 1).toULongLong(), quint64(40));
        // The sheet is never shown here, so isVisible() would be false for every widget.
        // isHidden() tells whether this one was hidden on purpose.
        QCOMPARE(sheet.previousEncodingTextField()->isHidden(), previous == 0);
        QCOMPARE(sheet.previousEncodingExplanationTextField()->isHidden(), previous == 0);
        if (previous)
            QCOMPARE(sheet.previousEncodingTextField()->text(), QStringLiteral("UTF-8"));
        // Untouched, the sheet answers the item shown.
        QCOMPARE(sheet.selectedEncoding(), popup->currentData().toULongLong());
        // As tall as what it shows: no empty band where a previous choice would stand.
        QWidget *content = sheet.contentView();
        // Without a shown window the layout has not placed the widgets yet, and their positions
        // would mean nothing.
        content->layout()->activate();
        int bottom = 0;
        // Only direct children are measured, because a geometry is relative to the parent.
        for (QWidget *child : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden())
                bottom = std::max(bottom, child->geometry().bottom());
        }
        // Less than 30 pixels may remain under the lowest widget shown. A content 200 high whose
        // last widget ends at 185 leaves 15 and passes.
        QVERIFY2(content->height() - bottom < 30, qPrintable(QString::number(content->height() - bottom)));
    }

    // A file that does not say how its letters are written: the user picks the character set, or
    // cancels and nothing is made.
    void theCharacterSetIsAskedAndTheAnswerTaken_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Windows-1252 chosen") << "Windows-1252";
        QTest::newRow("cancelled") << "";
        QTest::newRow("closed with Escape") << "escape";
    }

    void theCharacterSetIsAskedAndTheAnswerTaken()
    {
        QFETCH(QString, answer);
        // The CHAR line names no known character set. The byte FC is ü in Windows-1252 and never
        // occurs in valid UTF-8, so the name comes out right only with the right choice.
        const QString path = writeFile(QStringLiteral("Mueller.ged"),
            "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR SOMETHING\n0 @I1@ INDI\n1 NAME M\xfcller /Lind/\n0 TRLR\n");
        ControllerFixture fixture;
        DialogAnswers answers;
        answers.typeName(QStringLiteral("Mueller"));
        // Runs while the import waits for the sheet. A failing QVERIFY in here leaves only this
        // function and marks the test as failed; the import goes on.
        answers.add(QStringLiteral("GedcomCustomEncodingSheet"), [answer](QWidget *window) {
            auto *popup = window->findChild<QComboBox *>(QStringLiteral("encodingToUsePopupButton"));
            QVERIFY(popup);
            if (answer == QLatin1String("escape")) {
                // The key goes to the popup, which has to let it through so that the sheet closes.
                QTest::keyClick(popup, Qt::Key_Escape);
            } else if (answer.isEmpty()) {
                QTest::mouseClick(
                    window->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
            } else {
                // Chosen by the text the user reads, so the row does not depend on the order of
                // the list.
                popup->setCurrentIndex(popup->findText(answer));
                QTest::mouseClick(
                    window->findChild<QPushButton *>(QStringLiteral("confirmButton")), Qt::LeftButton);
            }
        });
        MyDocument *document = importAsNewDatabase(fixture, path);
        QVERIFY(answers.allAnswered());
        // Both ways out must have the same result: no document and no package left on disk.
        if (answer.isEmpty() || answer == QLatin1String("escape")) {
            QVERIFY(!document);
            QVERIFY(!QFileInfo::exists(databasesFolder() + QStringLiteral("/Mueller.kwvpkg")));
            return;
        }
        QVERIFY(document);
        // The letter proves that the chosen character set was really used for reading.
        QVERIFY(personNamed(document->managedObjectContext(), QStringLiteral("Müller")));
        // The next such question names the answer as the one chosen last time.
        GedcomCustomEncodingSheet next(12, quint64(GedcomImporter::previouslyUsedCustomEncoding()));
        QCOMPARE(next.previousEncodingTextField()->text(), QStringLiteral("Windows-1252"));
    }

    void theIssuesSheetShowsWhatWasNotTakenAndKeepsWhatTheUserChose()
    {
        const QString path = writeFile(QStringLiteral("Lind.ged"), issuesFile);
        ControllerFixture fixture;
        DialogAnswers answers;
        answers.typeName(QStringLiteral("Lind"));
        QString copied;
        answers.add(QStringLiteral("GedcomImporterIssuesAnalyzerSheet"), [&copied](QWidget *window) {
            auto *tags = window->findChild<AquaSelectionInfoOutlineView *>(
                QStringLiteral("unparsableGedcomTagsTableView"));
            auto *model = static_cast<GedcomImporterIssuesAnalyzerSheet_IssuesModel *>(tags->model());
            // The groups are named by the path of the tag and stand in the order in which they
            // first occur in the file.
            QStringList groups;
            for (int row = 0; row < model->rowCount(); ++row)
                groups.append(model->index(row, 0).data().toString());
            QCOMPARE(groups, QStringList({"INDI._XYZ", "INDI.FAMC", "_LOC"}));
            // The tag is in the file twice, for Anna and for Olof, and makes one group with the
            // count 2.
            QCOMPARE(
                model->index(0, GedcomImporterIssuesAnalyzerSheet_IssuesModel::CountColumn).data().toString(),
                QStringLiteral("2"));
            // Each occurrence with its line.
            const QModelIndex first = model->index(0, 0, model->index(0, 0));
            QCOMPARE(
                model->index(0, GedcomImporterIssuesAnalyzerSheet_IssuesModel::LineColumn, model->index(0, 0))
                    .data()
                    .toInt(),
                7);
            QCOMPARE(first.data().toString(), QStringLiteral("@I1@"));
            // The date that could not be read, with its line and whose it is.
            auto *dates = window->findChild<AquaSelectionInfoTableView *>(
                QStringLiteral("unparsableDateEventsTableView"));
            QCOMPARE(dates->model()->rowCount(), 1);
            QCOMPARE(dates->model()->index(0, 0).data().toInt(), 9);
            QCOMPARE(
                dates->model()->index(0, 2).data().toString(), QStringLiteral("the spring after the flood"));
            QCOMPARE(dates->model()->index(0, 3).data().toString(), QStringLiteral("Anna Lind"));
            if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR")) {
                tags->expandAll();
                window->grab().save(
                    QDir(qEnvironmentVariable("KW_SCREENSHOT_DIR")).filePath("GedcomIssues.png"));
                tags->collapseAll();
            }
            // No file was cut off here.
            QVERIFY(window->findChild<QLabel *>(QStringLiteral("cutOffTextField"))->isHidden());

            // A search narrows both lists and opens the groups it leaves.
            auto *search = window->findChild<QLineEdit *>(QStringLiteral("searchField"));
            QTest::keyClicks(search, QStringLiteral("army"));
            QCOMPARE(model->rowCount(), 1);
            QCOMPARE(model->rowCount(model->index(0, 0)), 1);
            QVERIFY(tags->isExpanded(model->index(0, 0)));
            QCOMPARE(dates->model()->rowCount(), 0);
            // An empty search brings all three groups back, so the steps below can rely on row 0
            // being INDI._XYZ again.
            search->clear();
            QCOMPARE(model->rowCount(), 3);

            // The group is kept as notes of its persons.
            auto *resolve = window->findChild<QComboBox *>(
                QStringLiteral("unparsableGedcomTagsResolveActionPopupButton"));
            // There is nothing to decide until a group is selected.
            QVERIFY(!resolve->isEnabled());
            tags->setFocus();
            tags->setCurrentIndex(model->index(0, 0));
            QVERIFY(resolve->isEnabled());
            QCOMPARE(resolve->count(), 2);
            // Ignoring is the default, so nothing is kept unless the user asks for it.
            QCOMPARE(resolve->currentText(), QStringLiteral("Ignore"));
            resolve->setCurrentIndex(1);
            // Setting the index from code does not send activated(), which stands for a choice by
            // the user. Without this line the sheet would not learn of it.
            emit resolve->activated(1);

            // Ctrl+C copies the selected group, each line with its number and text.
            QApplication::clipboard()->clear();
            // The clipboard was emptied before, so text left from elsewhere cannot pass for the
            // copy.
            QTest::keySequence(tags, QKeySequence::Copy);
            copied = QApplication::clipboard()->text();
            // Closing the sheet lets the import go on and carry out what was chosen.
            QTest::mouseClick(
                window->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
        });
        MyDocument *document = importAsNewDatabase(fixture, path);
        QVERIFY(answers.allAnswered());
        QVERIFY(document);
        QVERIFY2(copied.startsWith(QStringLiteral("Line 7: ")), qPrintable(copied));
        // Each entry starts with its line number, followed by its GEDCOM lines indented by four
        // spaces. Lines below the tag, such as the DATE, belong to the same entry.
        QVERIFY2(
            copied.contains(QStringLiteral("\n    1 _XYZ served in the navy\n    2 DATE 1890\nLine 13: ")),
            qPrintable(copied));
        // What the user chose is in the tree, and was saved with it.
        QStringList notes;
        for (Note *note : personNamed(document->managedObjectContext(), QStringLiteral("Anna"))->notes())
            notes.append(note->text());
        // One note with the tag and its DATE line, without the indentation of the copy. Olof's
        // entry is not among Anna's notes.
        QCOMPARE(notes, QStringList({"1 _XYZ served in the navy\n2 DATE 1890"}));
        // The notes were added before the document was saved, so there is nothing left to save.
        QVERIFY(!document->isDocumentEdited());
    }

    // The first half of a file: the tree would lack everything after the cut without a word.
    void aFileThatWasCutOffSaysSoFirst()
    {
        GedcomGeneratorOptions options;
        // Enough persons for the cut to fall among the records, well after the header.
        options.persons = 200;
        const QByteArray whole = generateGedcom(options);
        // Cut by bytes and not by lines, so the last line may end in the middle.
        const QString path = writeFile(QStringLiteral("Half.ged"), whole.left(whole.size() / 2));
        ControllerFixture fixture;
        DialogAnswers answers;
        answers.typeName(QStringLiteral("Half"));
        QString told;
        answers.add(QStringLiteral("GedcomImporterIssuesAnalyzerSheet"), [&told](QWidget *window) {
            auto *cut = window->findChild<QLabel *>(QStringLiteral("cutOffTextField"));
            QVERIFY(!cut->isHidden());
            told = cut->text();
            if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR"))
                window->grab().save(
                    QDir(qEnvironmentVariable("KW_SCREENSHOT_DIR")).filePath("GedcomCutOff.png"));
            // Above everything else the sheet shows.
            auto *tags = window->findChild<QWidget *>(QStringLiteral("unparsableGedcomTagsTableView"));
            // Both positions are mapped to the window, because geometries of widgets with
            // different parents cannot be compared.
            QVERIFY(cut->mapTo(window, QPoint()).y() < tags->mapTo(window, QPoint()).y());
            window->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        });
        QVERIFY(importAsNewDatabase(fixture, path));
        QVERIFY(answers.allAnswered());
        QVERIFY2(told.contains(QStringLiteral("cut off")), qPrintable(told));
        QVERIFY2(told.contains(
                     QStringLiteral("line ") + QString::number(whole.left(whole.size() / 2).count('\n') + 1)),
            qPrintable(told));
    }

    // A file added to the open tree tells its issues the same way.
    void aFileAddedToTheOpenTreeShowsItsIssues()
    {
        const QString tree = databasesFolder() + QStringLiteral("/Open.kwvpkg");
        makePackage(tree, 1);
        ControllerFixture fixture;
        fixture.controller->openDocumentWithContentsOfURL(tree, true, {});
        MyDocument *document = fixture.controller->documentForURL(tree);
        QVERIFY(document);
        DialogAnswers answers;
        // Registered before the import, which would otherwise wait for the sheet to be closed.
        answers.closeImportIssues();
        QVERIFY(document->importGedcomFileIntoDatabase(
            writeFile(QStringLiteral("Added.ged"), issuesFile), false, false, QString()));
        QVERIFY(answers.allAnswered());
        // The tree starts with one person and the file adds Anna and Olof, so 1 + 2 = 3. The
        // unread parts did not keep the persons out.
        QCOMPARE(document->managedObjectContext()->personCountInContext(), 3);
    }

    void noSheetWhenNothingWasLost()
    {
        // Each tag here is a standard one, the date can be read and no link points to a missing
        // record.
        const QString path = writeFile(QStringLiteral("Clean.ged"),
            "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Lind/\n1 BIRT\n2 DATE 1 "
            "JAN 1900\n"
            "0 TRLR\n");
        ControllerFixture fixture;
        DialogAnswers answers;
        answers.typeName(QStringLiteral("Clean"));
        bool sheetShown = false;
        // A sheet that came up against expectation would hold the import for good. The timer keeps
        // firing while a sheet waits, notes it and closes it, so the test fails and does not hang.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&sheetShown] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->isVisible()
                    && window->objectName() == QLatin1String("GedcomImporterIssuesAnalyzerSheet")) {
                    sheetShown = true;
                    window->close();
                }
            }
        });
        // Started before the import, since the call below does not return while a sheet is open.
        watch.start(10);
        QVERIFY(importAsNewDatabase(fixture, path));
        QVERIFY(!sheetShown);
    }
};

KW_TEST_MAIN(TestGedcomImportSheets)
#include "tst_gedcomimportsheets.moc"
