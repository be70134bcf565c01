/*
 * Builds two windows of controls from fixed sample data, checks a few of their states and hands a
 * grabbed picture of each window to keepScreenshot. The first test fills a ManagedObjectContext,
 * from which the topic list takes its persons and the surname box its completions. The second
 * shows a table without rows and depends on the help text setting that initTestCase switches on.
 * Controls are placed by fixed frames and belong to their window, so nothing is deleted by hand.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Controls/ControlsTestFixtures.h"

#include "app/Controls/AquaSelectionContextualOutlineView.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AquaSelectionTopicTableView.h"
#include "app/Controls/AquaSelectionTopicTableViewRows.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/DateCheckCell.h"
#include "app/Controls/DateCheckTextField.h"
#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/Controls/LightBorderedDateCheckInnerTextField.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/LightBorderedTextField.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

// Lists and editor fields as a user sees them in a pane: a tinted table with stripes, an outline, a
// topic list, the flat fields of an editor and date fields with their signs. Set KW_SCREENSHOT_DIR
// to keep the pictures.
namespace {

// The rows mix dates a reader can make sense of with the impossible "32.13.1900", so a delegate on
// the second column has both kinds to draw. The model belongs to the given parent, and the items
// to the model.
QStandardItemModel *personsModel(QObject *parent)
{
    auto *model = new QStandardItemModel(0, 2, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Born")});
    const char *const rows[][2] = {{"Anna Berg", "12 MAR 1850"}, {"Johann Müller", "ABT 1821"},
        {"Maria Öberg", "32.13.1900"}, {"Karl Nilsson", "BEF 1790"}, {"Ingrid Åström", "1888"}};
    // The names are kept as UTF-8 bytes, so fromUtf8 is needed for letters such as ü and Å.
    for (const auto &row : rows)
        model->appendRow(
            {new QStandardItem(QString::fromUtf8(row[0])), new QStandardItem(QString::fromUtf8(row[1]))});
    return model;
}

// Right-aligned, because captions end at x = 90 and the fields beside them start at x = 100; the
// text so stays next to its field whatever its length.
QLabel *caption(QWidget *parent, const QString &text, const QRect &frame)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

class TestEditControlsScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsAndEditorFields();
    void emptyListWithItsHelpText();
};

void TestEditControlsScreenshot::initTestCase()
{
    // Set explicitly, so the help text expected by emptyListWithItsHelpText doesn't hinge on what
    // the settings happen to hold.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        true, QString::fromUtf8(ApplicationKeys::ShowHelpTextInEmptyListKey));
}

void TestEditControlsScreenshot::listsAndEditorFields()
{
    // Declared before the window and therefore destroyed after it: the topic rows hold persons of
    // this context and the surname box was given its address.
    ManagedObjectContext context;
    ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
    Person *anna = context.createNewPerson();
    anna->setFirstName(QStringLiteral("Anna"));
    anna->setLastName(QStringLiteral("Berg"));
    anna->setGender(1);
    anna->setBirthDate(QStringLiteral("12 MAR 1850"));
    Person *erik = context.createNewPerson();
    erik->setFirstName(QStringLiteral("Erik"));
    erik->setLastName(QStringLiteral("Berg"));
    // With ü taken as a plain u, these four surnames begin with "Mu". Together with the two
    // persons named Berg they make the stock from which the surname box completes.
    for (const char *name : {"Müller", "Mueller", "Muller", "Mustermann"})
        context.createNewPerson()->setLastName(QString::fromUtf8(name));

    TintedPaneWindow window;
    window.resize(760, 420);
    window.setAutoFillBackground(true);
    // A fixed grey keeps the ground of the picture independent of the desktop's colours.
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    window.setPalette(palette);

    auto *table = new AquaSelectionContextualTableView(&window);
    table->setGeometry(10, 10, 300, 200);
    // A view owns neither its model nor its delegates, so both get the table as their parent and
    // go with it.
    table->setModel(personsModel(table));
    table->setItemDelegateForColumn(1, new DateCheckCell(table));
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 170);

    auto *outline = new AquaSelectionContextualOutlineView(&window);
    outline->setGeometry(10, 220, 300, 190);
    auto *tree = new QStandardItemModel(outline);
    // Kept in a variable because its second child is selected once the window is up.
    auto *family = new QStandardItem(QStringLiteral("Berg family"));
    family->appendRow(new QStandardItem(QStringLiteral("Anna Berg")));
    family->appendRow(new QStandardItem(QStringLiteral("Erik Berg")));
    tree->appendRow(family);
    tree->appendRow(new QStandardItem(QStringLiteral("Müller family")));
    tree->setHorizontalHeaderLabels({QStringLiteral("Families")});
    outline->setModel(tree);
    // Comes after setModel, since expanding concerns the rows of the model that is set at that
    // moment.
    outline->expandAll();

    auto *topics = new AquaSelectionTopicTableView(&window);
    topics->setGeometry(320, 10, 200, 120);
    topics->horizontalHeader()->hide();
    // Two headings, each followed by one person; the order of this list is the order of the rows.
    topics->setItems(
        {std::make_shared<AquaSelectionTopicTableView_TopicRow>(topics, QStringLiteral("Parents")),
            std::make_shared<AquaSelectionTopicTableView_PersonRow>(topics, anna),
            std::make_shared<AquaSelectionTopicTableView_TopicRow>(topics, QStringLiteral("Siblings")),
            std::make_shared<AquaSelectionTopicTableView_PersonRow>(topics, erik)});

    // An editor's control matrix: flat fields on the editor's ground.
    auto *editor = new QWidget(&window);
    editor->setGeometry(320, 140, 430, 270);
    editor->setAutoFillBackground(true);
    QPalette editorPalette = editor->palette();
    // One colour for the editor and its flat fields. The fields paint their own background, so a
    // different value would make them stand out as boxes.
    const QColor ground(250, 250, 247);
    editorPalette.setColor(QPalette::Window, ground);
    editor->setPalette(editorPalette);
    caption(editor, QStringLiteral("First name"), QRect(0, 10, 90, 22));
    auto *first = new LightBorderedTextField(editor);
    first->setGeometry(100, 10, 200, 22);
    first->setBackgroundColor(ground);
    first->setText(QStringLiteral("Anna"));
    caption(editor, QStringLiteral("Surname"), QRect(0, 40, 90, 22));
    auto *surname = new LightBorderedAutoCompletitionComboBox(editor);
    surname->setGeometry(100, 40, 200, 22);
    surname->setBackgroundColor(ground);
    // Entity, attribute and context say where completions come from, and have to be known before
    // the text changes.
    surname->setName(QStringLiteral("Person"), QStringLiteral("lastName"), &context);
    surname->setEditText(QStringLiteral("Mü"));
    // Text set in code isn't typed text, so the change is announced by hand as typing would do.
    surname->controlTextDidChange();
    caption(editor, QStringLiteral("Event"), QRect(0, 70, 90, 22));
    auto *type = new LightBorderedPopUpButton(editor);
    type->setGeometry(100, 70, 200, 22);
    type->setBackgroundColor(ground);
    type->addItems({QStringLiteral("Birth"), QStringLiteral("Death")});
    caption(editor, QStringLiteral("Date"), QRect(0, 100, 90, 22));
    auto *flatDate = new LightBorderedDateCheckTextField(editor);
    flatDate->setGeometry(100, 100, 200, 22);
    flatDate->setBackgroundColor(ground);
    // The text goes to the inner field, which is also the one asked below whether the date is
    // valid. There is neither a 32nd day nor a 13th month.
    flatDate->innerTextField()->setText(QStringLiteral("32.13.1900"));
    caption(editor, QStringLiteral("Empty"), QRect(0, 130, 90, 22));
    // Gets no text and no source for completions, to show how the box looks when empty.
    auto *emptyBox = new LightBorderedAutoCompletitionComboBox(editor);
    emptyBox->setGeometry(100, 130, 200, 22);
    emptyBox->setBackgroundColor(ground);
    caption(editor, QStringLiteral("From"), QRect(0, 170, 90, 22));
    auto *plainDate = new DateCheckTextField(editor);
    plainDate->setGeometry(100, 170, 160, 24);
    // A date with a qualifier counts as valid, unlike the free text "sometime" in the field below.
    plainDate->setText(QStringLiteral("ABT 1850"));
    caption(editor, QStringLiteral("To"), QRect(0, 200, 90, 22));
    auto *badDate = new DateCheckTextField(editor);
    badDate->setGeometry(100, 200, 160, 24);
    badDate->setText(QStringLiteral("sometime"));

    window.show();
    // Waits for activation and not just for exposure, as focus takes hold only in the active
    // window and selections are commonly drawn differently in an inactive one.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    table->setFocus();
    table->selectRow(1);
    // The second child is Erik Berg, visible because the tree was expanded before.
    outline->setCurrentIndex(family->child(1)->index());
    QVERIFY(plainDate->datePickerButton() && badDate->datePickerButton());
    QVERIFY(
        !flatDate->innerTextField()->dateIsValid() && !badDate->dateIsValid() && plainDate->dateIsValid());
    // "Mü" finds Müller, Mueller, Muller and Mustermann, so the match treats ü like u and isn't a
    // literal comparison. Berg stays out.
    QCOMPARE(surname->currentAutoCompletitions().size(), 4);

    const QImage picture = window.grab().toImage();
    QVERIFY(!picture.isNull());
    keepScreenshot(picture, QStringLiteral("lists-and-editor-fields.png"));
}

void TestEditControlsScreenshot::emptyListWithItsHelpText()
{
    TintedPaneWindow window;
    window.resize(620, 560);
    auto *table = new AquaSelectionContextualTableView(&window);
    table->setGeometry(0, 0, 620, 560);
    // Two titled columns and no rows: the list counts as empty although its header is filled.
    auto *model = new QStandardItemModel(0, 2, table);
    model->setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("Author")});
    table->setModel(model);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEmptyListInformativeString(
        QStringLiteral("There are no sources in this family tree yet.\nAdd one with the plus button below."));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The table may decide on its hint only after a while, so the condition is polled for up to
    // two seconds. Taken earlier, the picture could show a bare list.
    QTRY_VERIFY_WITH_TIMEOUT(table->shouldDrawEmptyInformationString(), 2000);
    keepScreenshot(window.grab().toImage(), QStringLiteral("empty-list-help-text.png"));
}

KW_TEST_MAIN(TestEditControlsScreenshot)
#include "tst_editcontrolsscreenshot.moc"
