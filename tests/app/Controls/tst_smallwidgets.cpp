/*
 * Opens the small floating widgets on an anchor button or another view, clicks through them and
 * checks size, result, usage count and release. init gives each slot a shown host window, switches
 * animation off and records usage keys; cleanup closes what is left open and lets delayed
 * deletions happen. Widgets on the heap release themselves some time after closing, so several
 * slots hold a QPointer and wait for it to become null. Commit actions and button targets run
 * while their widget is still alive and read the result from the object passed to them.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Controls/ControlsTestFixtures.h"

#include "app/Controls/ButtonsOptionsWidget.h"
#include "app/Controls/DatePickerWidget.h"
#include "app/Controls/DatePickerWidgetDatePicker.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/InlineHelpWidget.h"
#include "app/Controls/InlineHelpWidgetButton.h"
#include "app/Controls/TextExportWidget.h"
#include "app/Controls/WidgetUsageStatistics.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace {

// A filled square, so that a change of the icon size can come from nothing but scaling.
QImage iconOfHeight(int height)
{
    QImage icon(height, height, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::darkGreen);
    return icon;
}

// Waits up to 500 ms for a visible file dialog among the top-level windows and returns null if
// none appears, so callers verify the result before using it.
QFileDialog *waitForSavePanel()
{
    QFileDialog *found = nullptr;
    QTest::qWaitFor(
        [&found] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // Visibility is required because a dialog that has been closed can still exist
                // until its deletion is carried out.
                if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        },
        500);
    return found;
}

} // namespace

class TestSmallWidgets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void optionsListGrowsDownward();
    void optionsListWidensForLongTitles();
    void optionsIconsAreScaledDownOnlyWhenTall();
    void optionsButtonNamesItselfAsSender();
    void helpTextSizesTheWidget();
    void helpButtonOpensItsTextAtTheLeft();
    void datePickerStepsByYears_data();
    void datePickerStepsByYears();
    void datePickerReadsAndWritesDateTexts();
    void datePickerCommitsThroughTheBinding();
    void doubleClickOnADayCommits();
    void textExportSavesWhatIsShown();
    void textExportReportsAFailedSave();
    void externalViewGoesBackToItsCreator();

private:
    // Owns the anchor button and the fields and buttons that slots add; cleanup deletes them with
    // it.
    QWidget *m_host = nullptr;
    QPushButton *m_anchor = nullptr;
    // Usage keys in the order in which widgets reported them since init. An empty list after
    // showing a widget means that this kind does not count itself.
    QStringList m_counted;
};

void TestSmallWidgets::init()
{
    // Without animation a slot can check a widget right after showing or closing it.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromUtf8(GUIAnimations::animateGUIElementsKey));
    m_counted.clear();
    // The callback captures this object, so cleanup takes it off again.
    WidgetUsageStatistics::setCounter([this](const QString &key) { m_counted.append(key); });
    m_host = new QWidget();
    m_host->setGeometry(100, 100, 640, 480);
    m_anchor = new QPushButton(QStringLiteral("Open"), m_host);
    m_anchor->setGeometry(300, 420, 80, 30);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

void TestSmallWidgets::cleanup()
{
    // Closes one widget per turn until none is left to close. This comes before the host goes,
    // since the widgets are attached to views inside it.
    while (BaseFloatingWidget::closeCurrentTopmostWidget()) { }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Catches save panels and alerts that a slot left open, for example after a failed check
        // ended it early.
        if (qobject_cast<QDialog *>(widget))
            widget->close();
    }
    delete m_host;
    m_host = nullptr;
    WidgetUsageStatistics::setCounter(nullptr);
    // The closed widgets release themselves at the end of the event, then go.
    QCoreApplication::processEvents();
    // processEvents does not carry out deletions posted with deleteLater at this level, so they
    // are sent explicitly. Otherwise old widgets would live on into the next slot.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Buttons are stacked from the top, each 30 high with a gap of 2 above it. Three of them take 3 *
// 32 = 96, which is also the height of the content.
void TestSmallWidgets::optionsListGrowsDownward()
{
    ButtonsOptionsWidget widget;
    QObject target;
    for (const char *title : {"Add Picture", "Add PDF", "Add Link"})
        widget.addButtonWithTitle(QString::fromUtf8(title), QImage(), &target, nullptr);
    QCOMPARE(widget.contentView()->height(), 96);
    const QList<ButtonsOptionsWidgetButton *> buttons = widget.buttons();
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons[0]->y(), 2);
    QCOMPARE(buttons[1]->y(), 34);
    QCOMPARE(buttons[2]->y(), 66);
    QCOMPARE(buttons[0]->height(), 30);

    ButtonsOptionsWidget spaced;
    spaced.addButtonWithTitle(QStringLiteral("One"), QImage(), &target, nullptr);
    spaced.addButtonWithTitle(QStringLiteral("Two"), QImage(), &target, nullptr);
    spaced.insertSpacing(6);
    // Two buttons end at 64, the usual gap makes 66, and the extra spacing of 6 moves the third to
    // 72.
    QCOMPARE(spaced.addButtonWithTitle(QStringLiteral("Three"), QImage(), &target, nullptr)->y(), 72);
    // Counts nothing when shown.
    spaced.showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    spaced.close();
    QVERIFY(m_counted.isEmpty());
}

// The longest title decides the width of the whole list, and buttons added earlier must follow
// when a longer one arrives.
void TestSmallWidgets::optionsListWidensForLongTitles()
{
    auto *widget = new ButtonsOptionsWidget();
    QObject target;
    widget->addButtonWithTitle(QStringLiteral("Edit"), QImage(), &target, nullptr);
    // The width is the title's width plus 64, with the fraction dropped and not less than 50. A
    // title of 20.6 would give 84.
    QCOMPARE(widget->contentView()->width(),
        std::max(50,
            int(std::trunc(BRDrawing_StringDrawingHelper::sizeOfString(
                               QStringLiteral("Edit"), BRDrawing_FontsHelper::defaultPlattformFontOfSize(10))
                               .width()
                + 64))));
    const QString longTitle = QStringLiteral("Show this person in the interactive family tree");
    const qreal titleWidth = BRDrawing_StringDrawingHelper::sizeOfString(
        longTitle, BRDrawing_FontsHelper::defaultPlattformFontOfSize(10))
                                 .width();
    widget->addButtonWithTitle(longTitle, QImage(), &target, nullptr);
    QCOMPARE(widget->contentView()->width(), int(std::trunc(titleWidth + 64)));
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // Every button follows the list's width, the earlier one included.
    for (ButtonsOptionsWidgetButton *button : widget->buttons())
        QCOMPARE(button->width(), widget->contentView()->width());
    widget->close();
}

// An icon of 16 keeps its size, whereas one of 40 is brought down to 18. Small icons are not blown
// up, as that would blur them.
void TestSmallWidgets::optionsIconsAreScaledDownOnlyWhenTall()
{
    ButtonsOptionsWidget widget;
    QObject target;
    ButtonsOptionsWidgetButton *small =
        widget.addButtonWithTitle(QStringLiteral("Small"), iconOfHeight(16), &target, nullptr);
    QCOMPARE(small->iconSize(), QSize(16, 16));
    ButtonsOptionsWidgetButton *large =
        widget.addButtonWithTitle(QStringLiteral("Large"), iconOfHeight(40), &target, nullptr);
    QCOMPARE(large->iconSize(), QSize(18, 18));
}

// One action serves several buttons and tells them apart by the sender's user data, so the right
// button must be passed along.
void TestSmallWidgets::optionsButtonNamesItselfAsSender()
{
    auto *widget = new ButtonsOptionsWidget();
    // Becomes null when the widget is deleted, which the slot could not find out from the raw
    // pointer.
    QPointer<ButtonsOptionsWidget> guard(widget);
    QObject target;
    QVariant chosen;
    auto choose = [&](ButtonsOptionsWidgetButton *sender) {
        chosen = sender->userData();
        // Closes the widget from inside the click of one of its own buttons, so deletion must wait
        // until the click has been handled.
        widget->close(); // the target closes the widget
    };
    widget->addButtonWithTitle(QStringLiteral("From File"), QImage(), &target, choose, 1);
    widget->insertSpacing(16);
    widget->addButtonWithTitle(QStringLiteral("From Camera"), QImage(), &target, choose, 2);
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // Spacing does not count as a button: index 1 is "From Camera", whose user data is 2.
    QTest::mouseClick(widget->buttons().at(1), Qt::LeftButton);
    QCOMPARE(chosen, QVariant(2));
    // The release comes later through the event loop, so the check has to wait for it.
    QTRY_VERIFY(guard.isNull());
}

// The height follows from the text wrapped at a fixed width, so expected values are measured with
// the same font instead of being written down as numbers.
void TestSmallWidgets::helpTextSizesTheWidget()
{
    const QString text =
        QStringLiteral("Persons who are linked to FamilySearch show the state of the link here. "
                       "Compare them to see what changed on either side.");
    InlineHelpWidget widget(text);
    const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
    // The text wraps at 292, which is 8 less than the content width of 300. The height is rounded
    // up so that the last line is not cut off, then 4 is added.
    const int expected =
        int(std::ceil(BRDrawing_StringDrawingHelper::sizeOfString(text, font, QSizeF(292, 1000)).height()))
        + 4;
    QCOMPARE(widget.contentView()->size(), QSize(300, expected));
    QVERIFY(expected > 20); // wraps to more than one line

    // A very long text is cut at 1000 units.
    QString book;
    // About 9200 characters, far more than fits into the greatest text height; the limit below is
    // 1000 plus the same 4.
    for (int i = 0; i < 400; ++i)
        book += QStringLiteral("A long help text line. ");
    QVERIFY(InlineHelpWidget::contentHeightForHelpString(book) <= 1004);
}

void TestSmallWidgets::helpButtonOpensItsTextAtTheLeft()
{
    // Made by an interface file through the registry, as the sheets make it.
    QWidget *created =
        ClassRegistry::create<QWidget, QWidget *>(QStringLiteral("InlineHelpWidgetButton"), m_host);
    // The registry hands back a plain QWidget; the cast gives null if another class is registered
    // under the name.
    auto *button = qobject_cast<InlineHelpWidgetButton *>(created);
    QVERIFY(button);
    // Set by property name, the way an interface file passes values to a widget it does not know
    // by type.
    button->setProperty("helpStringToDisplayInWidget", QStringLiteral("What a match score means."));
    button->setGeometry(500, 200, 21, 21);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    auto *widget = qobject_cast<InlineHelpWidget *>(BaseFloatingWidget::currentTopmostWidget());
    QVERIFY(widget);
    QPointer<InlineHelpWidget> guard(widget);
    QCOMPARE(widget->helpString(), QStringLiteral("What a match score means."));
    // The button attaches the widget to itself, not to the window it sits in.
    QCOMPARE(widget->attachedToView(), button);
    QCOMPARE(widget->shownEdge(), int(BaseFloatingWidget::MinXEdge));
    // The popover must lie to the left of the button; its right side may overlap the button by a
    // few pixels, but by less than 8.
    QVERIFY(widget->popoverWindow()->geometry().right() < button->mapToGlobal(QPoint(0, 0)).x() + 8);
    // Exactly one entry: opening by a click counts the use once.
    QCOMPARE(m_counted, QStringList {QStringLiteral("InlineHelpWidget")});
    widget->close();
    QTRY_VERIFY(guard.isNull());
}

// Year steps keep day and month where the target year has that day. 29 February 2012 plus one year
// becomes 28 February 2013, not 1 March.
void TestSmallWidgets::datePickerStepsByYears_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("result");
    QTest::newRow("ten back") << QDate(2010, 3, 5) << "back10" << QDate(2000, 3, 5);
    QTest::newRow("one back") << QDate(2010, 3, 5) << "back1" << QDate(2009, 3, 5);
    QTest::newRow("one forward") << QDate(2010, 3, 5) << "forward1" << QDate(2011, 3, 5);
    QTest::newRow("ten forward") << QDate(2010, 3, 5) << "forward10" << QDate(2020, 3, 5);
    QTest::newRow("leap day to a common year") << QDate(2012, 2, 29) << "forward1" << QDate(2013, 2, 28);
    // A sender that is none of the four year buttons must leave the date as it is.
    QTest::newRow("other sender") << QDate(2010, 3, 5) << "ok" << QDate(2010, 3, 5);
}

void TestSmallWidgets::datePickerStepsByYears()
{
    QFETCH(QDate, start);
    QFETCH(QString, button);
    QFETCH(QDate, result);
    DatePickerWidget widget;
    widget.setDate(start);
    // Maps the name from the data row to a button; a name that matches none, such as "ok", ends at
    // the commit button.
    QAbstractButton *pressed = button == QLatin1String("back10") ? widget.back10YearsButton()
        : button == QLatin1String("back1")                       ? widget.back1YearsButton()
        : button == QLatin1String("forward1")                    ? widget.forward1YearsButton()
        : button == QLatin1String("forward10")                   ? widget.forward10YearsButton()
                                                                 : widget.commitButton();
    // Passed straight to changeYear, because a real click on this button would commit instead of
    // changing the year.
    if (pressed == widget.commitButton()) {
        widget.changeYear(pressed);
    } else {
        widget.showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
        QTest::mouseClick(pressed, Qt::LeftButton);
        QVERIFY(pressed->autoRepeat()); // held down, it repeats
        widget.close();
    }
    QCOMPARE(widget.date(), result);
    // The calendar page has to move with the date; otherwise the picker would still show the month
    // of the old year.
    QCOMPARE(widget.picker()->monthShown(), result.month());
    QCOMPARE(widget.picker()->yearShown(), result.year());
}

// A text that cannot be read as a date, or no text, makes the picker start at today instead of
// keeping the date set before.
void TestSmallWidgets::datePickerReadsAndWritesDateTexts()
{
    DatePickerWidget widget;
    widget.setDateString(QStringLiteral("5 MAR 1850"));
    QCOMPARE(widget.date(), QDate(1850, 3, 5));
    // The text comes back in the parser's default format, so it is compared with the parser's
    // result and not with the text put in.
    QCOMPARE(widget.dateString(), DateParser::stringFromDateInDefaultFormat(QDate(1850, 3, 5)));
    widget.setDateString(QStringLiteral("sometime in spring"));
    QCOMPARE(widget.date(), QDate::currentDate());
    widget.setDateString(QString());
    QCOMPARE(widget.date(), QDate::currentDate());

    // It counts its use each time it opens.
    widget.showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    widget.close();
    widget.showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    widget.close();
    QCOMPARE(
        m_counted, (QStringList {QStringLiteral("DatePickerWidget"), QStringLiteral("DatePickerWidget")}));
}

// Goes the whole way round: record to field by the binding, field to picker as text, picker back
// to the field on commit, and from there into the record.
void TestSmallWidgets::datePickerCommitsThroughTheBinding()
{
    // A date field bound to a record opens the picker with its text and takes the picked date.
    DateRecord record;
    record.setDate(QStringLiteral("12 JUN 1901"));
    auto *field = new QLineEdit(m_host);
    field->setGeometry(20, 20, 200, 24);
    field->show();
    QVERIFY(Binding::bind(field, QStringLiteral("value"), &record, QStringLiteral("date")));
    QCOMPARE(field->text(), QStringLiteral("12 JUN 1901"));

    // Stands for the owner of the commit action and has to live until the commit has run.
    QObject dateField;
    auto *widget = new DatePickerWidget();
    widget->setDateString(field->text());
    widget->setCommitTargetAndAction(&dateField, [field](BaseFloatingWidget *committed) {
        field->setText(static_cast<DatePickerWidget *>(committed)->dateString());
        // Setting the text from code does not emit editingFinished as typing and leaving the field
        // does, so the action emits it itself.
        field->editingFinished();
    });
    widget->showAttachedToView(field, QSizeF(-1, -1), BaseFloatingWidget::MaxYEdge);
    QCOMPARE(widget->date(), QDate(1901, 6, 12));
    QTest::mouseClick(widget->back10YearsButton(), Qt::LeftButton);
    QTest::mouseClick(widget->forward1YearsButton(), Qt::LeftButton);
    QTest::mouseClick(widget->commitButton(), Qt::LeftButton);
    // Ten years back from 1901 is 1891, one forward is 1892; day and month stay the same.
    const QString expected = DateParser::stringFromDateInDefaultFormat(QDate(1892, 6, 12));
    QCOMPARE(record.date(), expected);
    QCOMPARE(field->text(), expected);
    // Read at once, before the event loop can delete the closed widget.
    QVERIFY(!widget->isOpen());
}

// Three kinds of clicks on the calendar grid are told apart: one click selects a day, a double
// click on a day commits and closes, and a double click on the header row does nothing.
void TestSmallWidgets::doubleClickOnADayCommits()
{
    QObject target;
    int commits = 0;
    QDate committedDate;
    auto *widget = new DatePickerWidget();
    widget->setDate(QDate(2010, 3, 5));
    widget->setCommitTargetAndAction(&target, [&](BaseFloatingWidget *committed) {
        ++commits;
        committedDate = static_cast<DatePickerWidget *>(committed)->date();
    });
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QTableView *grid = widget->picker()->dayGrid();
    QVERIFY(grid);
    // Row 0 holds the names of the days; the 17th of March 2010 stands in a row below.
    QModelIndex day;
    // The outer condition ends the search once a day is found, since break leaves just the inner
    // loop.
    for (int row = 1; row < grid->model()->rowCount() && !day.isValid(); ++row) {
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QModelIndex index = grid->model()->index(row, column);
            // The 17th cannot fall into the first two weeks of a month, so it has to stand below
            // row 2.
            if (index.data().toString() == QLatin1String("17") && row > 2) {
                day = index;
                break;
            }
        }
    }
    QVERIFY(day.isValid());
    const QPoint center = grid->visualRect(day).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, center);
    QCOMPARE(widget->date(), QDate(2010, 3, 17));
    QCOMPARE(commits, 0); // a single click only selects
    QTest::mouseDClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 3)).center());
    QCOMPARE(commits, 0); // the names of the days are no day
    // The day was selected by the click further up, and the double click on the header must not
    // have changed that: the committed date is still the 17th.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, center);
    QCOMPARE(commits, 1);
    QCOMPARE(committedDate, QDate(2010, 3, 17));
    QVERIFY(!widget->isOpen());
}

// The text has an umlaut, curly quotes and line breaks, so a wrong encoding or changed line ends
// would show up when the file is read back.
void TestSmallWidgets::textExportSavesWhatIsShown()
{
    const QString text = QStringLiteral("Müller, Anna  * 3 MAR 1850\nDuplicate of “Anna Muller”\n");
    auto *widget = new TextExportWidget(text);
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QVERIFY(widget->textView());
    QCOMPARE(widget->textView()->toPlainText(), text);
    QVERIFY(widget->exportButton());
    QCOMPARE(widget->exportButton()->text(), QStringLiteral("Save as Text…"));
    QVERIFY(m_counted.isEmpty());

    // Given without a suffix; the file is then looked for as "merge report.txt", so the export has
    // to add it.
    const QString path = TestEnvironment::current()->path() + QStringLiteral("/merge report");
    QTest::mouseClick(widget->exportButton(), Qt::LeftButton);
    QFileDialog *panel = waitForSavePanel();
    QVERIFY(panel);
    // The panel belongs to the host window, so it does not depend on the life of the floating
    // widget.
    QCOMPARE(panel->parentWidget(), m_host);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(widget->isOpen()); // working in the panel does not close the widget
    panel->selectFile(path);
    // Called by name because accept() is protected in QFileDialog; it does what the panel's save
    // button would do.
    QMetaObject::invokeMethod(panel, "accept");
    QFile saved(path + QStringLiteral(".txt"));
    QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(saved.fileName()));
    QCOMPARE(QString::fromUtf8(saved.readAll()), text);
}

// Checks the failure twice: first in the writing function, which returns false and fills in the
// message, then through the panel, where the user has to see an alert.
void TestSmallWidgets::textExportReportsAFailedSave()
{
    Message error;
    // The folder does not exist, so the file cannot be opened for writing whatever rights the user
    // has.
    const QString folder = TestEnvironment::current()->path() + QStringLiteral("/no such folder/report.txt");
    QVERIFY(!TextExportWidget::writeTextToPath(QStringLiteral("x"), folder, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(folder));
    // The reasons are the program's texts, with what the system said.
    QCOMPARE(error.key(), QStringLiteral("_TextExportWidget_CannotWrite"));
    QVERIFY(error.text().startsWith(QStringLiteral("The file cannot be written: ")));
    // A missing name is caught with a message of its own instead of a system error.
    QVERIFY(!TextExportWidget::writeTextToPath(QStringLiteral("x"), QString(), &error));
    QCOMPARE(error.text(), QStringLiteral("No file name was given."));

    auto *widget = new TextExportWidget(QStringLiteral("Line"));
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // Starts the export without a sending button; the panel must open all the same.
    widget->exportText(nullptr);
    QFileDialog *panel = waitForSavePanel();
    QVERIFY(panel);
    panel->selectFile(folder);
    QMetaObject::invokeMethod(panel, "accept");
    // The alert is looked up by object name as a child of the host. It is already there when
    // accept returns, and accept does not wait for it to be answered.
    QMessageBox *alert = m_host->findChild<QMessageBox *>(QStringLiteral("TextExportWidgetSaveFailedAlert"));
    QVERIFY(alert);
    QVERIFY(alert->text().contains(folder));
    QVERIFY(alert->informativeText().startsWith(QStringLiteral("The file cannot be written: ")));
    alert->close();
}

// The floating widget borrows a view that belongs to someone else: it shows the view in its own
// container and must give it back to the old parent when it closes. If it did not, the view would
// be deleted together with the widget.
void TestSmallWidgets::externalViewGoesBackToItsCreator()
{
    QWidget presenter;
    auto *options = new QWidget(&presenter);
    options->resize(220, 140);
    QObject pane;
    // Tells whether the borrowed view survived the end of the widget.
    QPointer<QWidget> view(options);
    {
        auto *widget = new ExternalViewWidget(options, &pane);
        QPointer<ExternalViewWidget> guard(widget);
        QCOMPARE(widget->functionPane(), &pane);
        QCOMPARE(widget->title(), QString());
        widget->setCustomTitle(QStringLiteral("Chart Options"));
        QCOMPARE(widget->title(), QStringLiteral("Chart Options"));
        widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
        QCOMPARE(options->size(), QSize(220, 140));
        // The container leaves 8 on each side: 220 + 16 = 236 and 140 + 16 = 156. The view itself
        // keeps its size.
        QCOMPARE(widget->containerView()->size(), QSize(236, 156));
        QVERIFY(options->isVisible());
        widget->close();
        // The widget has to be really gone before the view is checked, because deletion is the
        // moment at which a child would be lost.
        QTRY_VERIFY(guard.isNull());
    }
    QVERIFY(view);
    QCOMPARE(options->parentWidget(), &presenter);
    QVERIFY(m_counted.isEmpty());
}

KW_TEST_MAIN(TestSmallWidgets)
#include "tst_smallwidgets.moc"
