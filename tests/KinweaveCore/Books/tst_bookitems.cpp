#include "BookTestHelpers.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookItemOptions.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorPerson.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTextElement.h"
#include "KinweaveCore/Support/Message.h"

#include "tests/KinweaveCore/Reports/ReportTestHelpers.h"
#include "tests/support/SavedPackage.h"
#include "tests/support/StoreMetadata.h"
#include "tests/support/TestSupport.h"

#include <sqlite3.h>

namespace {
// Each package test passes a name of its own, so the two never open the same package. The result
// is used as a directory too: the upgrade test appends the database file name to it.
QString packagePath(const QString &name)
{
    return TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
}

// The fixed last name makes the full name predictable: "Ada" becomes "Ada Lind", which the lookups
// and text checks rely on.
Person *addPerson(ManagedObjectContext *context, const char *firstName)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QString::fromLatin1(firstName));
    person->setLastName(QStringLiteral("Lind"));
    return person;
}

// Finds persons again by name after a package is reopened, when pointers from the closed context
// can no longer be used. Returns the first match, or null if there is none.
Person *personNamed(ManagedObjectContext *context, const QString &fullName)
{
    for (Person *person : context->objectsOfEntityAs<Person>(QStringLiteral("Person"))) {
        if (person->fullName() == fullName)
            return person;
    }
    return nullptr;
}

// Builds the smallest edited report: a single text element with one run holding the whole text, so
// reportTexts gives back a one-entry list.
ReportElementList handWrittenReport(const QString &text)
{
    ReportTextRun run;
    run.text = text;
    return {std::make_shared<ReportTextElement>(ReportRichText(text, run))};
}

// What the book's chart placing answers until the chart is drawn: it can always be made.
class StandInDiagramPlacing : public BaseReportGenerator
{
public:
    using BaseReportGenerator::BaseReportGenerator;
    QString reportName() const override { return QStringLiteral("Chart"); }

protected:
    // An empty list without touching the message means no content and no error, so a chart's
    // outcome in the warning test does not depend on drawing.
    ReportElementList buildReportElements(Message *) override { return {}; }
};

// Registered under the same name that className returns, taking the place of the chart placing
// class for the length of one data row.
class StandInDiagramPlacingClass final : public ReportGeneratorClass
{
public:
    QString className() const override { return QStringLiteral("DiagramReportGenerator"); }
    BaseReportGenerator *createGenerator(ManagedObjectContext *context) const override
    {
        return new StandInDiagramPlacing(context);
    }
    bool supportsTextualStyle() const override { return false; }
    bool supportsGraphicalStyle() const override { return true; }
    QString reportName() const override { return QStringLiteral("Chart"); }
    QString reportMaskIcon() const override { return QString(); }
};
} // namespace

// Qt Test runs the private slots one by one; the slot ending in _data feeds rows to the slot of
// the same name without that ending.
class TestBookItems : public QObject
{
    Q_OBJECT

private slots:
    void anItemsStoredStateSurvivesSaveAndReopen()
    {
        const QString path = packagePath(QStringLiteral("Stored"));
        // Mixes a bool, a string list, a nested map, a double and a colour, because the whole map
        // is compared after reopening. The colour's alpha of 40 is part of that comparison, so
        // storing only red, green and blue would fail.
        const QVariantMap options = {{QStringLiteral("useTextualStyle"), true},
            {QStringLiteral("enabledEventIdentifiers"), QStringList {QStringLiteral("_PersonEvent_Birth")}},
            {QStringLiteral("diagramObjectConfigurationDictionaries"),
                QVariantMap {
                    {QStringLiteral("diagramPersonBoxObject"), QVariantMap {{QStringLiteral("style"), 2}}}}},
            {QStringLiteral("scale"), 0.75}, {QStringLiteral("tint"), QColor(10, 20, 30, 40)}};
        {
            // This block ends the first package's life before the second is opened, so the checks
            // below cannot be answered from objects still in memory.
            Package package(path);
            QVERIFY(package.controller->open());
            ManagedObjectContext *context = package.context();
            context->setStartPerson(addPerson(context, "Ada"));
            addPerson(context, "Bert");
            addPerson(context, "Cleo");
            Book *book = context->insertNew<Book>();
            BookController controller(book, context);
            BookChapter *chapter = controller.addContentChapterAtIndex(0);
            BookBaseItem *report = controller.addPersonBasedReportGeneratorSectionInChapter(
                chapter, QStringLiteral("PersonReportGenerator"), 0);
            report->setGeneratorOptions(options);
            auto *chart = controller.addDiagramReportGeneratorSectionInChapter(
                chapter, QStringLiteral("RelationshipDiagramGenerator"), 1);
            // Bert and Cleo are chosen instead of the start person Ada, so a chart that merely
            // fell back on the start person would fail the checks after reopening. The second
            // argument is the slot, 0 or 1, and is used again to read the person back.
            chart->setDiagramBaseObjectWithBaseObject(personNamed(context, QStringLiteral("Bert Lind")), 0);
            chart->setDiagramBaseObjectWithBaseObject(personNamed(context, QStringLiteral("Cleo Lind")), 1);
            BookPersonSection *section = controller.addPersonSectionInChapter(chapter, 2);
            // A new person section is expected to come with at least one report already in it;
            // first() on an empty list would be invalid.
            controller.saveEditedSection(section->orderedBaseObjectReportGenerators().first(),
                handWrittenReport(QStringLiteral("Written by hand")));
            // Saving has to come before close, since the reopened package is read from what was
            // written here.
            QVERIFY(package.controller->save());
            package.controller->close();
        }
        Package package(path);
        QVERIFY(package.controller->open());
        ManagedObjectContext *context = package.context();
        auto *book = context->anyObjectOfEntity(QStringLiteral("Book"))
            ? static_cast<Book *>(context->anyObjectOfEntity(QStringLiteral("Book")))
            : nullptr;
        QVERIFY(book);
        // The positions 0, 1 and 2 given when the sections were added must come back as the same
        // order, because the checks below pick each section by index. The size is checked first so
        // that indexing stays in range.
        const QList<BookBaseItem *> sections = book->orderedChildren().first()->orderedChildren();
        QCOMPARE(sections.size(), 3);

        BookBaseItem *report = sections[0];
        QCOMPARE(report->reportGeneratorClassName(), QStringLiteral("PersonReportGenerator"));
        QCOMPARE(report->generatorOptions(), options);
        // Equal options on the item are not enough: the generator configured from them must show
        // the values as well, here for the text style and the event list.
        BaseReportGenerator *generator = report->configuredReportGenerator();
        QVERIFY(generator);
        QVERIFY(generator->useTextualStyle());
        QCOMPARE(generator->enabledEventIdentifiers(), QStringList {QStringLiteral("_PersonEvent_Birth")});

        // The cast also tests that the stored row came back as its concrete class; it gives null
        // for another type of section.
        auto *chart = dynamic_cast<BookDiagramReportGeneratorSection *>(sections[1]);
        QVERIFY(chart);
        QCOMPARE(chart->diagramGeneratorClassName(), QStringLiteral("RelationshipDiagramGenerator"));
        QCOMPARE(chart->diagramBaseObjectForType(0), personNamed(context, QStringLiteral("Bert Lind")));
        QCOMPARE(chart->diagramBaseObjectForType(1), personNamed(context, QStringLiteral("Cleo Lind")));

        auto *personReport =
            static_cast<BookPersonSection *>(sections[2])->orderedBaseObjectReportGenerators().first();
        // The edited flag and the edited elements are checked separately, since a report could
        // keep one and lose the other.
        QVERIFY(personReport->isEdited());
        QCOMPARE(reportTexts(personReport->editedReportElements()),
            QStringList {QStringLiteral("Written by hand")});
    }

    void resetBringsTheGeneratedReportBack()
    {
        ManagedObjectContext context;
        context.setStartPerson(addPerson(&context, "Ada"));
        Book *book = context.insertNew<Book>();
        BookController controller(book, &context);
        RecordingBookView view(book);
        controller.setBookControllerViewDelegate(&view);
        BookPersonSection *section =
            controller.addPersonSectionInChapter(controller.addContentChapterAtIndex(0), 0);
        BookBaseObjectReportGenerator *report = section->orderedBaseObjectReportGenerators().first();
        Message error;
        // Taken before any edit, this is the baseline that the report must match again after the
        // reset.
        const QStringList generated =
            reportTexts(report->configuredReportGenerator()->generateReportElementsWithError(&error));
        // Guards the later comparison: two empty lists would also be equal, so the baseline must
        // really hold the person's name.
        QVERIFY2(generated.join(' ').contains(QStringLiteral("Ada Lind")), qPrintable(generated.join(" | ")));
        QVERIFY(report->isEditable());

        controller.saveEditedSection(report, handWrittenReport(QStringLiteral("Mine")));
        QVERIFY(report->isEdited());
        // Drops the calls recorded while the chapter, the section and the edit were made, leaving
        // only those of the reset to compare.
        view.calls.clear();
        controller.resetItem(report);
        QVERIFY(!report->isEdited());
        QVERIFY(report->editedReportElements().isEmpty());
        // The view must be told before the change, then which item to reload, then that the change
        // is over, in exactly this order and with nothing in between.
        QCOMPARE(view.calls, (QStringList {"will", "reloadItem", "did"}));
        QCOMPARE(reportTexts(report->configuredReportGenerator()->generateReportElementsWithError(&error)),
            generated);
        // Nothing to reset: no call at all.
        view.calls.clear();
        // The report is unedited since the reset above, so this second reset has to leave the view
        // alone.
        controller.resetItem(report);
        QVERIFY(view.calls.isEmpty());
    }

    void anOlderPackageGainsTheGeneratorClassColumn()
    {
        const QString path = packagePath(QStringLiteral("Older"));
        {
            // Writes an ordinary package first; the steps after this block then take the column
            // out of it. The chapter name "Kept" is the data that must survive the upgrade.
            Package package(path);
            QVERIFY(package.controller->open());
            Book *book = package.context()->insertNew<Book>();
            BookController controller(book, package.context());
            controller.addContentChapterAtIndex(0)->setName(QStringLiteral("Kept"));
            QVERIFY(package.controller->save());
            package.controller->close();
        }
        // As a package written before items kept their generator's class: no such column anywhere,
        // and none in the package's list of columns.
        sqlite3 *db = nullptr;
        // Opens the database directly through SQLite, which is why the package was closed first.
        QCOMPARE(
            sqlite3_open((path + QStringLiteral("/Database.sqlite")).toUtf8().constData(), &db), SQLITE_OK);
        // The stored map goes from a table name to the list of its column names, as the loop below
        // uses it.
        const QVariant columns = storeMetadataValue(db, "Z_EntityColumns");
        QVariantMap older = columns.toMap();
        int dropped = 0;
        // Only values are replaced through the iterator and no key is added or removed, so the
        // iteration stays valid.
        for (auto it = older.begin(); it != older.end(); ++it) {
            QStringList names = it->toStringList();
            // removeAll returns how many entries it took out. Zero means this table never had the
            // column, and dropping it there would make SQLite report an error.
            if (names.removeAll(QStringLiteral("reportGeneratorClassName")) == 0)
                continue;
            *it = names;
            const QByteArray sql = QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN reportGeneratorClassName")
                                       .arg(it.key())
                                       .toUtf8();
            QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            ++dropped;
        }
        // Keeps the test from passing without an older package to open: if the loop matched few
        // tables or none, it stops here.
        QVERIFY(dropped >= 10);
        // The list of columns has to agree with the altered tables, or the package would claim
        // columns that are no longer there.
        QVERIFY(setStoreMetadataValue(db, "Z_EntityColumns", older));
        // Releases the file before the package controller opens the same database.
        sqlite3_close(db);

        {
            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            // Opening alone would not prove the upgrade: a package opened read-only could show the
            // chapter but could not take the new section.
            QVERIFY(!package.controller->isInReadOnlyMode());
            auto *book = static_cast<Book *>(package.context()->anyObjectOfEntity(QStringLiteral("Book")));
            QVERIFY(book);
            BookController controller(book, package.context());
            BookChapter *chapter = book->bookChapters().value(0);
            QCOMPARE(chapter->name(), QStringLiteral("Kept"));
            // This section carries a generator class name, so saving it needs the very column that
            // was dropped above.
            QVERIFY(controller.addPersonBasedReportGeneratorSectionInChapter(
                chapter, QStringLiteral("NarrativeReportGenerator"), 0));
            QVERIFY(package.controller->save());
            package.controller->close();
        }
        // A second reopening shows that the class name reached the file and was not just held by
        // the context that set it.
        Package package(path);
        QVERIFY(package.controller->open());
        auto *book = static_cast<Book *>(package.context()->anyObjectOfEntity(QStringLiteral("Book")));
        QCOMPARE(book->bookChapters().value(0)->orderedChildren().value(0)->reportGeneratorClassName(),
            QStringLiteral("NarrativeReportGenerator"));
    }

    void optionsDataKeepsPlainValuesAndRefusesWhatItCannotRead()
    {
        // The values sit at awkward edges: 1 << 40 is 1099511627776 and does not fit 32 bits, the
        // text is not ASCII, the bytes begin with a zero and so need an explicit length, and the
        // 1900 date lies before 1970. The list nests a map to test recursion.
        const QVariantMap options = {{QStringLiteral("flag"), false}, {QStringLiteral("count"), 12},
            {QStringLiteral("big"), qint64(1) << 40}, {QStringLiteral("text"), QStringLiteral("ü")},
            {QStringLiteral("bytes"), QByteArray("\0\1", 2)},
            {QStringLiteral("when"), QDateTime(QDate(1900, 1, 2), QTime(3, 4), Qt::UTC)},
            {QStringLiteral("list"),
                QVariantList {1, QStringLiteral("two"), QVariantMap {{QStringLiteral("three"), 3.5}}}}};
        const QByteArray data = BookItemOptions::dataFromOptions(options);
        QCOMPARE(BookItemOptions::optionsFromData(data), std::optional<QVariantMap>(options));
        // Empty data gives an empty map inside the optional, not an empty optional. That keeps "no
        // options stored" apart from "stored but unreadable".
        QCOMPARE(BookItemOptions::optionsFromData(QByteArray()), std::optional<QVariantMap>(QVariantMap()));

        // A value of another kind is not kept; the rest is.
        QVariantMap withPoint = options;
        // The point is added to a copy, so the expected result remains the original map without
        // it.
        withPoint.insert(QStringLiteral("point"), QPointF(1, 2));
        QCOMPARE(BookItemOptions::optionsFromData(BookItemOptions::dataFromOptions(withPoint)),
            std::optional<QVariantMap>(options));

        // Cut short, of a newer version, not ours: nothing is read.
        QVERIFY(!BookItemOptions::optionsFromData(data.left(data.size() - 3)));
        QByteArray newer = data;
        // Changes only the eighth byte, so the rest of the data is still well formed and the
        // refusal can come from nothing else.
        newer[7] = char(9);
        QVERIFY(!BookItemOptions::optionsFromData(newer));
        // The length is passed because the literal contains zero bytes, at which a plain C string
        // would end.
        QVERIFY(!BookItemOptions::optionsFromData(QByteArray("KWRP\0\0\0\1", 8)));

        // An item whose stored options cannot be read has none, and says so in the log only.
        ManagedObjectContext context;
        auto *item = context.insertNew<BookPersonBasedReportGeneratorSection>();
        item->setGeneratorOptionsData(QByteArray("damaged"));
        // The item turns the refusal into an empty map, so callers of generatorOptions need not
        // handle a failure of their own.
        QVERIFY(item->generatorOptions().isEmpty());
    }

    // The setup text is not just a label: the test picks its steps by prefixes and phrases in it,
    // so rewording a row can change what is built. An empty warningKey means that no warning is
    // expected, and the resolveAction of such a row is not compared.
    void warningsComeFirstThenTheGeneratorsReason_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("warningKey");
        QTest::addColumn<int>("resolveAction");
        QTest::addColumn<bool>("canGenerate");
        QTest::newRow("empty chapter") << "chapter"
                                       << "_BookBaseItemWarning_No_Chapter_Content" << 0 << false;
        // Both the person and the reports are missing here, and the row fixes which of the two
        // warnings is listed first.
        QTest::newRow("person section without person: the person before the reports")
            << "person section, no person, no reports"
            << "_BookBaseItemWarning_No_Person" << 1 << false;
        QTest::newRow("person section without reports") << "person section, no reports"
                                                        << "_BookBaseItemWarning_No_Reports" << 1 << false;
        QTest::newRow("report of an unregistered class")
            << "report NoSuchReportGenerator"
            << "_BookBaseItemWarning_Report_Not_Available" << 0 << false;
        QTest::newRow("report section covering nobody") << "report section, nobody"
                                                        << "_BookBaseItemWarning_No_Persons" << 1 << false;
        // A warning does not have to block generation: this row and the next expect a warning and
        // still canGenerate true.
        QTest::newRow("chart without any person") << "chart, no start person"
                                                  << "_BookBaseItemWarning_No_Person" << 1 << true;
        QTest::newRow("relationship chart without a target")
            << "relationship chart"
            << "_BookBaseItemWarning_No_Target_Person" << 1 << true;
        QTest::newRow("chart over the whole database needs nobody") << "statistics chart, no start person"
                                                                    << "" << 0 << true;
        QTest::newRow("chart without the book's chart placing")
            << "chart, no placing"
            << "_BookBaseItemWarning_Report_Not_Available" << 0 << false;
        // The opposite case: the item has no warning to give, yet canGenerate is false and the
        // reason comes in the error message.
        QTest::newRow("a report whose person was deleted: the generator says why")
            << "report of a deleted person"
            << "" << 0 << false;
        QTest::newRow("a complete report section") << "report section"
                                                   << "" << 0 << true;
    }

    void warningsComeFirstThenTheGeneratorsReason()
    {
        QFETCH(QString, setup);
        QFETCH(QString, warningKey);
        QFETCH(int, resolveAction);
        QFETCH(bool, canGenerate);
        // Charts are placed on pages by the generator registered as "DiagramReportGenerator".
        const auto saved = ClassRegistry::savedRegistration(QStringLiteral("DiagramReportGenerator"));
        if (setup.contains(QLatin1String("no placing")))
            ClassRegistry::unregisterClass(QStringLiteral("DiagramReportGenerator"));
        else
            ClassRegistry::registerClass<StandInDiagramPlacingClass, ReportGeneratorClass>(
                QStringLiteral("DiagramReportGenerator"));
        const auto restore = qScopeGuard([&] { ClassRegistry::restoreRegistration(saved); });
        ManagedObjectContext context;
        Person *ada = addPerson(&context, "Ada");
        // Set before sections are added. The phrase "no start person" does not contain "no
        // person", so it cannot set off the person section's own check further down.
        if (!setup.contains(QLatin1String("no start person")))
            context.setStartPerson(ada);
        Book *book = context.insertNew<Book>();
        BookController controller(book, &context);
        BookChapter *chapter = controller.addContentChapterAtIndex(0);
        // The "chapter" row matches none of the branches below and therefore tests the still empty
        // chapter itself.
        BookBaseItem *item = chapter;
        if (setup.startsWith(QLatin1String("person section"))) {
            auto *section = controller.addPersonSectionInChapter(chapter, 0);
            if (setup.contains(QLatin1String("no person")))
                section->setPerson(nullptr);
            // Both person section rows get an empty list of reports; they differ only in whether
            // the person was removed too.
            controller.updateBaseObjectSection(section, {});
            item = section;
        } else if (setup.startsWith(QLatin1String("report section"))) {
            auto *section = controller.addPersonBasedReportGeneratorSectionInChapter(
                chapter, QStringLiteral("PersonReportGenerator"), 0);
            // Only the "nobody" row empties the list of persons. The plain "report section" row
            // keeps what the section was given when added and must come out complete.
            if (setup.contains(QLatin1String("nobody")))
                controller.updateObjectBasedReportGeneratorSection(section, {});
            item = section;
        } else if (setup.startsWith(QLatin1String("chart"))) {
            item = controller.addDiagramReportGeneratorSectionInChapter(
                chapter, QStringLiteral("AncestorDiagramGenerator"), 0);
        } else if (setup.startsWith(QLatin1String("relationship"))) {
            item = controller.addDiagramReportGeneratorSectionInChapter(
                chapter, QStringLiteral("RelationshipDiagramGenerator"), 0);
        } else if (setup.startsWith(QLatin1String("statistics"))) {
            item = controller.addDiagramReportGeneratorSectionInChapter(
                chapter, QStringLiteral("StatisticsDiagramGenerator"), 0);
        } else if (setup == QLatin1String("report of a deleted person")) {
            auto *section = controller.addPersonSectionInChapter(chapter, 0);
            item = section->orderedBaseObjectReportGenerators().first();
            // The generator is configured while the person still exists, and the person is deleted
            // afterwards, so the item must cope with losing its person later on.
            QVERIFY(item->configuredReportGenerator());
            context.deleteObject(ada);
        } else if (setup.startsWith(QLatin1String("report "))) {
            item =
                controller.addPersonSectionInChapter(chapter, 0)->orderedBaseObjectReportGenerators().first();
            // Skips the seven characters of "report ", so "report NoSuchReportGenerator" sets the
            // class name NoSuchReportGenerator.
            item->setReportGeneratorClassName(setup.mid(7));
        }
        const QList<BookItemWarning> warnings = item->warnings();
        // value(0) on an empty list gives a default warning, whose empty key equals the empty key
        // of the rows that expect none.
        QCOMPARE(warnings.value(0).warningKey, warningKey);
        if (!warningKey.isEmpty())
            QCOMPARE(warnings.value(0).resolveAction, resolveAction);
        Message error;
        // Starts at -1, a value no row expects, so the 0 compared below must have been written by
        // canGenerate.
        int action = -1;
        QCOMPARE(item->canGenerate(&error, &action), canGenerate);
        if (setup == QLatin1String("report of a deleted person")) {
            QVERIFY(!error.isEmpty());
            QCOMPARE(action, 0);
        }
    }

    void onlyRegisteredGeneratorClassesAreOffered()
    {
        const QStringList persons = BookPersonBasedReportGeneratorSection::availableReportGeneratorClasses();
        QVERIFY(persons.contains(QStringLiteral("PersonReportGenerator")));
        // The position matters as well as the presence: this class has to lead the list.
        QCOMPARE(persons.first(), QStringLiteral("PersonReportGenerator"));
        QVERIFY(BookPersonSection::availablePersonReportGeneratorClasses() == persons);
        // On a list, startsWith compares the first element, so this checks which chart is offered
        // first.
        QVERIFY(BookDiagramReportGeneratorSection::availableDiagramGeneratorClasses().startsWith(
            QStringLiteral("AncestorDiagramGenerator")));
        // Every page of a book is the program's, in the menu's order.
        const QStringList pages = {QStringLiteral("TableOfContentsReportGenerator"),
            QStringLiteral("BookTitlePageReportGenerator"), QStringLiteral("BookIntroductionReportGenerator"),
            QStringLiteral("BookCommentReportGenerator"), QStringLiteral("BookMediaPageReportGenerator"),
            QStringLiteral("CitationsReportGenerator")};
        // Compares the complete list, so an added, missing or moved page fails here.
        QCOMPARE(BookGenericReportGeneratorSection::availableBookPageGeneratorClasses(), pages);

        ManagedObjectContext context;
        Book *book = context.insertNew<Book>();
        BookController controller(book, &context);
        BookChapter *chapter = controller.addContentChapterAtIndex(0);
        BookBaseItem *page = controller.addGenericReportGeneratorSectionInChapter(
            chapter, QStringLiteral("TableOfContentsReportGenerator"), 0);
        QVERIFY(page);
        QCOMPARE(page->type(), QStringLiteral("BookTableOfContentsType"));
        QVERIFY(!page->showOptions());
        // The page is the chapter's only item, so the search for the first one with a valid
        // generator must return it.
        QCOMPARE(chapter->firstBookItemWithValidReportGenerator(), page);

        // A class nobody registered is neither offered nor added.
        const QString citations = QStringLiteral("CitationsReportGenerator");
        const auto saved = ClassRegistry::savedRegistration(citations);
        ClassRegistry::unregisterClass(citations);
        const auto restore = qScopeGuard([&] { ClassRegistry::restoreRegistration(saved); });
        // Citations is the last of the six pages, so the first five must remain, in unchanged
        // order.
        QCOMPARE(BookGenericReportGeneratorSection::availableBookPageGeneratorClasses(), pages.mid(0, 5));
        // The controller answers with null for the unregistered class, so callers have to check
        // the result before using it.
        QVERIFY(!controller.addGenericReportGeneratorSectionInChapter(chapter, citations, 0));
    }

    void aChangedGeneratorKeepsItsOptions()
    {
        ManagedObjectContext context;
        context.setStartPerson(addPerson(&context, "Ada"));
        Book *book = context.insertNew<Book>();
        // Makes the book's default true, so that the item's own false further down can be told
        // apart from it.
        book->setUseTextualStyleAsDefault(true);
        BookController controller(book, &context);
        BookPersonSection *section =
            controller.addPersonSectionInChapter(controller.addContentChapterAtIndex(0), 0);
        BookBaseObjectReportGenerator *report = section->orderedBaseObjectReportGenerators().first();
        BaseReportGenerator *generator = report->ownReportGenerator();
        QVERIFY(generator);
        // The book's default until the item says otherwise.
        QVERIFY(generator->useTextualStyle());
        // Changes the generator directly; the call after it is what makes the item take over the
        // changed options.
        generator->setUseTextualStyle(false);
        report->reportGeneratorOptionsChanged();
        // The same pointer is expected: the generator is kept through an option change and not
        // built anew, so a holder of the pointer goes on seeing current values.
        QCOMPARE(report->ownReportGenerator(), generator);
        QCOMPARE(report->generatorOptionValue(QStringLiteral("useTextualStyle")), QVariant(false));
        // Options written through the item (as its options popover does) reach the same generator.
        report->setGeneratorOptionValue(true, QStringLiteral("useTextualStyle"));
        QCOMPARE(report->ownReportGenerator(), generator);
        QVERIFY(generator->useTextualStyle());
        report->setGeneratorOptionValue(false, QStringLiteral("useTextualStyle"));
        QVERIFY(!report->ownReportGenerator()->useTextualStyle());
        // An option taken away brings the book's default back.
        context.undoManager()->beginUndoGrouping();
        // An invalid QVariant removes the stored option, which is different from storing false:
        // false overrides the book's default, while removal lets the default of true through.
        report->setGeneratorOptionValue(QVariant(), QStringLiteral("useTextualStyle"));
        context.undoManager()->endUndoGrouping();
        QVERIFY(report->ownReportGenerator()->useTextualStyle());
        // So do undo and redo of an option.
        context.undoManager()->undo();
        // Undo restores the stored false, and the generator must follow it without being told
        // separately.
        QVERIFY(!report->ownReportGenerator()->useTextualStyle());
        // The book's switch of every report's citations reaches the report.
        QVERIFY(!report->ownReportGenerator()->includeCitations());
        controller.switchAllItemsToIncludeCitations(true);
        QVERIFY(report->ownReportGenerator()->includeCitations());
    }
};

// The test class is declared in this source with Q_OBJECT, so the moc output has to be included
// here for its meta-object code to be compiled.
KW_TEST_MAIN(TestBookItems)
#include "tst_bookitems.moc"
