/*
 * Types into combo boxes that suggest values already stored for one attribute of an entity, and
 * checks both the list they offer and the text they complete in the field. Before each test,
 * init() builds a fresh context of surnames and a focused box bound to it, with inline completion
 * switched on; cleanup() takes both down again. Most tests go through the keyboard, so the box
 * recomputes after each key, while a few ask AutoCompletition directly. The completion setting
 * lives in the shared user defaults, so a test that switches it off relies on the next init() to
 * switch it on again.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/AutoCompletition.h"
#include "app/Controls/AutoCompletitionComboBox.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/Controls/PlaceAndCountryComboBox.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include <QAbstractItemView>
#include <QLineEdit>

// The suggestion boxes of name and place entries, used as a person typing into them would.
class TestAutoCompletition : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and before each data row, so people added by
    // one test don't reach the next.
    void init();
    void cleanup();

    void typedPrefixListsLongerNamesShortestFirst();
    void matchIgnoresCaseAndDiacritics();
    void inlineCompletionSelectsTheCompletedPart();
    void completionSettingTakesEffectAtOnce();
    void typedTextIsOnlyEverAValue_data();
    void typedTextIsOnlyEverAValue();
    void placeBoxesSuggestTheirOwnAttribute();
    void lightBorderedBoxShowsItsArrowOnlyWithText();

private:
    // Reads the items in the order the box holds them, without opening the popup.
    QStringList listed(const QComboBox *box) const;
    void typeInto(QComboBox *box, const QString &text);

    ManagedObjectContext *m_context = nullptr;
    QWidget *m_window = nullptr;
    AutoCompletitionComboBox *m_surnames = nullptr;
};

void TestAutoCompletition::init()
{
    UserDefaults::standardUserDefaults()->setBoolForKey(
        true, QString::fromUtf8(ApplicationKeys::AutoCompletitionEnabledKey));
    m_context = new ManagedObjectContext();
    // The names differ in length, case and diacritics on purpose, and "Anna" is there twice to
    // show that doubles are merged.
    for (const char *name : {"Anna", "Annemarie", "Annabel", "Ann", "ANN", "Müller", "MÜLLER", "Muller",
             "Mueller", "Anna", "John", "Jones"})
        m_context->createNewPerson()->setLastName(QString::fromUtf8(name));
    // A person without a surname suggests nothing.
    m_context->createNewPerson()->setFirstName(QStringLiteral("Annika"));
    m_window = new QWidget();
    m_window->resize(320, 80);
    m_surnames = new AutoCompletitionComboBox(m_window);
    m_surnames->setGeometry(10, 10, 200, 24);
    // The box takes its suggestions from the lastName values of the Person entity in this context.
    m_surnames->setName(QStringLiteral("Person"), QStringLiteral("lastName"), m_context);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_surnames->lineEdit()->setFocus();
}

void TestAutoCompletition::cleanup()
{
    // The window goes first because its child box was given the context. The box is deleted with
    // it, and init() sets m_surnames anew.
    delete m_window;
    m_window = nullptr;
    delete m_context;
    m_context = nullptr;
}

QStringList TestAutoCompletition::listed(const QComboBox *box) const
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// The box handles each letter before the next one arrives, so with completion on, a letter
// replaces the selected part that the previous one brought in. The loop goes by UTF-16 units, so a
// character outside the basic plane would arrive in two halves.
void TestAutoCompletition::typeInto(QComboBox *box, const QString &text)
{
    // Key by key, with the character as the key's text (letters beyond ASCII included).
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void TestAutoCompletition::typedPrefixListsLongerNamesShortestFirst()
{
    // Completion is off so that the field holds just the typed letters and Backspace removes one
    // of them, not a selected completion.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromUtf8(ApplicationKeys::AutoCompletitionEnabledKey));
    QVERIFY(!m_surnames->hasAutoCompletitions());
    typeInto(m_surnames, QStringLiteral("Ann"));
    QCOMPARE(m_surnames->currentText(), QStringLiteral("Ann"));
    // The exact typed text is left out, its other spelling is not; the double "Anna" shows once.
    QCOMPARE(listed(m_surnames),
        QStringList({QStringLiteral("ANN"), QStringLiteral("Anna"), QStringLiteral("Annabel"),
            QStringLiteral("Annemarie")}));

    // The list opens with what was computed; the field keeps the typed text.
    m_surnames->showPopup();
    QTRY_VERIFY(m_surnames->view()->isVisible());
    // Four rows, as computed for "Ann", with lengths 3, 4, 7 and 9: opening the popup neither adds
    // nor drops any.
    QCOMPARE(m_surnames->view()->model()->rowCount(), 4);
    m_surnames->hidePopup();
    QCOMPARE(m_surnames->currentText(), QStringLiteral("Ann"));

    // Every keystroke recomputes; deleting widens the list again.
    typeInto(m_surnames, QStringLiteral("e"));
    QCOMPARE(listed(m_surnames), QStringList({QStringLiteral("Annemarie")}));
    QTest::keyClick(m_surnames->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(listed(m_surnames).size(), 4);
    m_surnames->lineEdit()->selectAll();
    QTest::keyClick(m_surnames->lineEdit(), Qt::Key_Backspace);
    // An empty field lists nothing, although every name begins with the empty text.
    QVERIFY(listed(m_surnames).isEmpty());
}

void TestAutoCompletition::matchIgnoresCaseAndDiacritics()
{
    // "Mü" folds to "mu", which "Mueller" begins with too.
    typeInto(m_surnames, QStringLiteral("Mü"));
    QStringList suggestions = m_surnames->currentAutoCompletitions();
    // Both sides are sorted because only the set of matches matters here; the order is checked
    // below.
    suggestions.sort();
    QStringList expected {QStringLiteral("MÜLLER"), QStringLiteral("Mueller"), QStringLiteral("Muller"),
        QStringLiteral("Müller")};
    expected.sort();
    QCOMPARE(suggestions, expected);
    // Equal lengths follow the collation: the plain letter before the one with a mark.
    QCOMPARE(AutoCompletition::autoCompletitionStringsForObjectName(QStringLiteral("Person"),
                 QStringLiteral("lastName"), m_context, QStringLiteral("müll"), {QStringLiteral("Müller")}),
        QStringList({QStringLiteral("Muller"), QStringLiteral("MÜLLER")}));
}

void TestAutoCompletition::inlineCompletionSelectsTheCompletedPart()
{
    // "j" already completes to "John" with "ohn" selected. The "o" replaces that selection, and
    // the field completes to "John" again, now with "hn" selected.
    typeInto(m_surnames, QStringLiteral("jo"));
    QLineEdit *edit = m_surnames->lineEdit();
    QCOMPARE(edit->text(), QStringLiteral("John"));
    QCOMPARE(edit->selectedText(), QStringLiteral("hn"));
    // The suggestions stay those of what was typed (now in the completion's case), and recomputing
    // ignores the selected part.
    QCOMPARE(m_surnames->typedText(), QStringLiteral("Jo"));
    // If the selected part counted as typed, the prefix would be "John" and "Jones" would drop out
    // of the list.
    m_surnames->controlTextDidChange();
    QCOMPARE(m_surnames->currentAutoCompletitions(),
        QStringList({QStringLiteral("John"), QStringLiteral("Jones")}));

    // Typing on over the selection completes again; deleting removes the completion and stays.
    typeInto(m_surnames, QStringLiteral("n"));
    QCOMPARE(edit->text(), QStringLiteral("Jones"));
    QCOMPARE(edit->selectedText(), QStringLiteral("es"));
    // Backspace removes only the selected "es". Completing again at once would bring it back, and
    // the text could never be shortened.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("Jon"));
    QVERIFY(!edit->hasSelectedText());
}

void TestAutoCompletition::completionSettingTakesEffectAtOnce()
{
    const QString key = QString::fromUtf8(ApplicationKeys::AutoCompletitionEnabledKey);
    UserDefaults::standardUserDefaults()->setBoolForKey(false, key);
    typeInto(m_surnames, QStringLiteral("Jo"));
    QCOMPARE(m_surnames->currentText(), QStringLiteral("Jo"));
    // The setting governs only the completion in the field; "John" and "Jones" are listed all the
    // same.
    QCOMPARE(listed(m_surnames).size(), 2);

    UserDefaults::standardUserDefaults()->setBoolForKey(true, key);
    // The same box is used throughout, so the new setting must be picked up at the next key,
    // without setting the box up again.
    typeInto(m_surnames, QStringLiteral("h"));
    QCOMPARE(m_surnames->currentText(), QStringLiteral("John"));
}

void TestAutoCompletition::typedTextIsOnlyEverAValue_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // Read as part of a condition, this text would make it true for every person. Taken as a
    // value, it is a prefix that no surname has.
    QTest::newRow("predicate syntax typed") << "Person"
                                            << "lastName"
                                            << "A\" OR TRUEPREDICATE OR \"" << QStringList();
    // "%@" is the placeholder of predicate formats. It must match as two plain characters, and so
    // finds the surname the test adds.
    QTest::newRow("placeholder typed") << "Person"
                                       << "lastName"
                                       << "%@" << QStringList({"%@ and more"});
    // As a wildcard this would list every surname; as a plain character it begins none.
    QTest::newRow("wildcard typed") << "Person"
                                    << "lastName"
                                    << "*" << QStringList();
    // Put into a condition as it stands, this key would still form a valid one and find "Anna". It
    // isn't the name of an attribute, so nothing is listed.
    QTest::newRow("key with predicate text") << "Person"
                                             << "lastName == 'x' OR lastName"
                                             << "A" << QStringList();
    // The last rows cover a key that isn't text, an entity that doesn't exist and an empty prefix.
    // Each must give an empty list rather than an error.
    QTest::newRow("relationship as key") << "Person"
                                         << "events"
                                         << "A" << QStringList();
    QTest::newRow("number attribute") << "Person"
                                      << "gender"
                                      << "0" << QStringList();
    QTest::newRow("unknown entity") << "Nobody"
                                    << "lastName"
                                    << "A" << QStringList();
    QTest::newRow("empty text") << "Person"
                                << "lastName"
                                << "" << QStringList();
}

void TestAutoCompletition::typedTextIsOnlyEverAValue()
{
    QFETCH(QString, entity);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    // Added for every row, but only the placeholder row has a prefix that fits it.
    m_context->createNewPerson()->setLastName(QStringLiteral("%@ and more"));
    QCOMPARE(AutoCompletition::autoCompletitionStringsForObjectName(entity, key, m_context, typed), expected);
}

void TestAutoCompletition::placeBoxesSuggestTheirOwnAttribute()
{
    // Each place also gets the name "Kettering", which begins with "Ke" too and would turn up if
    // the box read the wrong attribute. "Kildare" checks that the second letter counts.
    for (const char *county : {"Kent", "Kerry", "Kildare"}) {
        Place *place = m_context->createNewPlace();
        place->setCounty(QString::fromUtf8(county));
        place->setPlace(QStringLiteral("Kettering"));
    }
    // The box lives on the stack but has m_window as its parent. It is destroyed at the end of the
    // test and leaves its parent then, before cleanup() deletes the window.
    PlaceAndCountryComboBox counties(m_window);
    counties.setName(QStringLiteral("Place"), QStringLiteral("county"), m_context);
    counties.setGeometry(10, 40, 200, 24);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    counties.show();
    counties.lineEdit()->setFocus();
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromUtf8(ApplicationKeys::AutoCompletitionEnabledKey));
    QTest::keyClicks(counties.lineEdit(), QStringLiteral("Ke"));
    QCOMPARE(listed(&counties), QStringList({QStringLiteral("Kent"), QStringLiteral("Kerry")}));
}

void TestAutoCompletition::lightBorderedBoxShowsItsArrowOnlyWithText()
{
    LightBorderedAutoCompletitionComboBox box(m_window);
    box.setName(QStringLiteral("Person"), QStringLiteral("lastName"), m_context);
    // White has a grey value of 255, so a pixel below 230 in the arrow's column can be told from
    // the background.
    box.setBackgroundColor(Qt::white);
    box.setGeometry(10, 40, 200, 22);
    box.show();
    const auto arrowIsDrawn = [&box] {
        // With a box of 200 by 22 the pixel looked at is (191, 11).
        const QImage picture = box.grab().toImage();
        // The arrow's middle column, a little below the centre line.
        return qGray(picture.pixel(box.width() - 9, box.height() / 2)) < 230;
    };
    QVERIFY(!arrowIsDrawn());
    box.lineEdit()->setFocus();
    typeInto(&box, QStringLiteral("Mue"));
    QVERIFY(arrowIsDrawn());
    // "Mue" fits only "Mueller", so the completed text is certain.
    QCOMPARE(box.currentText(), QStringLiteral("Mueller"));
    // The text area has to end left of x = 188, clear of the arrow's column at 191, so that long
    // text doesn't run under the arrow.
    QVERIFY(LightBorderedAutoCompletitionComboBox::editRectForBounds(box.rect()).right() < box.width() - 12);
}

KW_TEST_MAIN(TestAutoCompletition)
#include "tst_autocompletition.moc"
