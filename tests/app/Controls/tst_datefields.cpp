/*
 * Exercises date entry fields from typing to picking: whether a text is accepted as a date, when
 * the alert sign and its tool tip appear, where the calendar button sits, and how a picked date
 * gets back into the field and a bound object. init() gives every test a fresh window and field
 * with animations off and the default date formats, and cleanup() closes open pickers before
 * deleting them. Expected texts for picked dates come from DateParser, so the tests do not
 * hard-code the default format.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Controls/ControlsTestFixtures.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/DateCheckTextField.h"
#include "app/Controls/DatePickerWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/LightBorderedDateCheckInnerTextField.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QSignalSpy>
#include <QToolButton>

namespace {

// Whether the field's picture shows the alert sign: strongly coloured pixels in the sign's room.
bool showsAlertSign(QWidget *field, const QRectF &signRect)
{
    // Judges the painted result, not the field's own state, so tests can hold it against
    // drawsAlertSign(). Grey, black and white have saturation 0 and do not count, which leaves out
    // ordinary text. The value limit is needed as well, because a nearly black pixel such as (10,
    // 0, 0) is fully saturated.
    const QImage picture = field->grab().toImage();
    // Inside the field's border (a focused field's frame is coloured).
    const QRect room = signRect.toAlignedRect().intersected(picture.rect().adjusted(3, 3, -3, -3));
    for (int y = room.top(); y <= room.bottom(); ++y) {
        for (int x = room.left(); x <= room.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.saturation() > 120 && c.value() > 120)
                return true;
        }
    }
    return false;
}

void typeText(QWidget *field, const QString &text)
{
    // One key click per character, sent with an unknown key code: QLineEdit inserts the event's
    // text. Unlike setText(), this takes the path of a user's edit and emits textEdited.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestDateFields : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void unreadableTextGetsTheSignAndItsToolTip();
    void readableTexts_data();
    void readableTexts();
    void calendarButtonIsPlacedOnce();
    void pickedDateLandsInTheBoundObject();
    void pickedDateWithoutBindingIsTyped();
    void lightBorderedFieldWritesThroughItsInnerBinding();
    void pickerButtonFollowsEditability();

private:
    // Owns the field and the other widgets tests put into it. Deleted in cleanup().
    QWidget *m_window = nullptr;
    DateCheckTextField *m_field = nullptr;
};

void TestDateFields::init()
{
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromUtf8(GUIAnimations::animateGUIElementsKey));
    // readableTexts() stores formats of its own in the defaults, which outlive a single test. They
    // are removed here, and the formatters rebuilt, before the field exists; otherwise
    // "yyyy/mm/dd" would still apply in the next test.
    UserDefaults::standardUserDefaults()->removeObjectForKey(
        QString::fromUtf8(DateKeys::coreDataPackageController_DateFormatUserDefaultsKey));
    DateParser::rebuildDateFormatters();
    m_window = new QWidget();
    m_window->resize(400, 300);
    m_field = new DateCheckTextField(m_window);
    m_field->setGeometry(20, 20, 160, 22);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestDateFields::cleanup()
{
    // Closes one floating widget per call until none is left, so no picker stays open over a field
    // that is about to be deleted.
    while (BaseFloatingWidget::closeCurrentTopmostWidget()) { }
    // Takes m_field with it, since the field is its child. init() assigns a new one before the
    // next test.
    delete m_window;
    m_window = nullptr;
    // Objects given to deleteLater() are normally freed by an event loop. Sending the deferred
    // deletions here frees them before the next test begins.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDateFields::unreadableTextGetsTheSignAndItsToolTip()
{
    m_field->setFocus();
    typeText(m_field, QStringLiteral("32.13.1900"));
    // The text is already known to be invalid while the field has focus; the checks that follow
    // show that the sign is held back separately.
    QVERIFY(!m_field->dateIsValid());
    // While the user types the sign stays away.
    QVERIFY(!m_field->drawsAlertSign());
    QVERIFY(!showsAlertSign(m_field, m_field->rectForAlertSign()));

    // Leaving the field is what brings out the sign, with the text unchanged.
    m_field->clearFocus();
    QVERIFY(m_field->drawsAlertSign());
    QVERIFY(showsAlertSign(m_field, m_field->rectForAlertSign()));
    // The field is 140 wide once the calendar button has taken its share, so the sign's room runs
    // from x 122 for 14 pixels. That leaves 4 pixels to the right edge, and the centre used for
    // the tool tip is (129, 11).
    QCOMPARE(m_field->rectForAlertSign(), QRectF(m_field->width() - 18, 0, 14, m_field->height()));
    const QPoint sign = m_field->rectForAlertSign().center().toPoint();
    QCOMPARE(m_field->toolTipAtPoint(sign),
        QStringLiteral("This text is not a date Kinweave can read. It is kept as you typed it, but it cannot "
                       "be used for sorting, ages or charts."));
    QVERIFY(m_field->toolTipAtPoint(QPoint(2, 2)).isEmpty());
    // Nothing was refused.
    QCOMPARE(m_field->text(), QStringLiteral("32.13.1900"));

    // Emptied, the text is valid again and the sign and tool tip go.
    m_field->clear();
    // The field has no focus at this point, so the missing sign below is due to the empty text
    // being valid and not to someone typing.
    QVERIFY(m_field->dateIsValid());
    QVERIFY(m_field->toolTipAtPoint(sign).isEmpty());
    QVERIFY(!showsAlertSign(m_field, m_field->rectForAlertSign()));
}

void TestDateFields::readableTexts_data()
{
    // An empty entry keeps the default formats set up by init(). Otherwise the entry is the one
    // format string installed for that row.
    QTest::addColumn<QString>("formats");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("qualified year") << ""
                                    << "ABT 1850" << true;
    QTest::newRow("range") << ""
                           << "BET 1850 AND 1860" << true;
    QTest::newRow("GEDCOM day") << ""
                                << "12 MAR 1850" << true;
    QTest::newRow("standard numeric") << ""
                                      << "24.12.1900" << true;
    // Has the right shape, but February 1900 had 28 days: matching the pattern is not enough.
    QTest::newRow("impossible day") << ""
                                    << "30.02.1900" << false;
    QTest::newRow("words") << ""
                           << "sometime in spring" << false;
    QTest::newRow("own format") << "yyyy/mm/dd"
                                << "1900/12/24" << true;
    // A format of one's own is held to the calendar as well: the pattern fits, but there is no
    // month 13.
    QTest::newRow("own format, bad month") << "yyyy/mm/dd"
                                           << "1900/13/24" << false;
}

void TestDateFields::readableTexts()
{
    QFETCH(QString, formats);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    if (!formats.isEmpty()) {
        // The defaults hold a list with one map per format, the format string being an entry of
        // the map. The change takes effect through the rebuild below, so both have to come before
        // the typing.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            QVariantList({QVariantMap({{QString::fromUtf8(DateKeys::DateParserFormatStringKey), formats}})}),
            QString::fromUtf8(DateKeys::coreDataPackageController_DateFormatUserDefaultsKey));
        DateParser::rebuildDateFormatters();
    }
    m_field->setFocus();
    typeText(m_field, text);
    QCOMPARE(m_field->dateIsValid(), valid);
    // Text set by code is checked the same way.
    DateCheckTextField other(m_window, false);
    // setText() does not emit textEdited, so this covers a check that must not depend on that
    // signal. The false given to the constructor makes a field without a calendar button.
    other.setText(text);
    QCOMPARE(other.dateIsValid(), valid);
}

void TestDateFields::calendarButtonIsPlacedOnce()
{
    QToolButton *button = m_field->datePickerButton();
    QVERIFY(button);
    // The button is the field's sibling, not its child, so it does not move along by itself and
    // the field has to place it.
    QCOMPARE(button->parentWidget(), m_window);
    QCOMPARE(m_field->width(), 140);
    // The field gives up 20 of its 160 pixels and the button starts 4 pixels after it: 20 + 140 +
    // 4 = 164. Moved to x 30, the same sum gives 174.
    QCOMPARE(button->geometry(), QRect(164, 20, 22, 22));
    // The button follows the field.
    m_field->move(30, 60);
    QCOMPARE(button->geometry().topLeft(), QPoint(174, 60));

    // Being a local with a parent, it is destroyed at the end of the test and leaves m_window
    // then, before cleanup() deletes the window.
    DateCheckTextField without(m_window, false);
    without.resize(100, 20);
    without.show();
    QVERIFY(!without.datePickerButton());
    QCOMPARE(without.width(), 100);

    // A field made without a parent gets its button when it shows in one, and keeps it.
    auto *later = new DateCheckTextField(nullptr);
    later->resize(100, 20);
    QVERIFY(!later->datePickerButton());
    later->setParent(m_window);
    later->show();
    QVERIFY(later->datePickerButton());
    QCOMPARE(later->width(), 80);
    QWidget other(m_window);
    QToolButton *first = later->datePickerButton();
    later->setParent(&other);
    later->show();
    // Moving to another parent must neither create a second button nor shrink the field again: a
    // repeated deduction would leave 60 instead of 80.
    QCOMPARE(later->datePickerButton(), first);
    QCOMPARE(later->width(), 80);
    later->setParent(nullptr);
    delete later;
}

void TestDateFields::pickedDateLandsInTheBoundObject()
{
    DateRecord event;
    event.setDate(QStringLiteral("ABT 1850"));
    m_field->bind(QStringLiteral("value"), &event, QStringLiteral("date"));
    // Binding copies the object's value into the field at once, before anything is edited.
    QCOMPARE(m_field->text(), QStringLiteral("ABT 1850"));
    QSignalSpy openChanges(m_field, &DateCheckTextField::datePickerFloatingWidgetIsOpenChanged);

    QTest::mouseClick(m_field->datePickerButton(), Qt::LeftButton);
    DatePickerWidget *picker = m_field->currentPicker();
    QVERIFY(picker);
    QVERIFY(m_field->datePickerFloatingWidgetIsOpen());
    QCOMPARE(openChanges.count(), 1);
    // The picker starts at the field's date.
    QCOMPARE(picker->date(), QDate(1850, 1, 1));
    picker->setDate(QDate(1851, 3, 12));
    QTest::mouseClick(picker->commitButton(), Qt::LeftButton);
    // Committing may close the picker a little later, so the check is retried instead of made
    // once. The signal count of 2 is one for opening and one for closing.
    QTRY_VERIFY(!m_field->datePickerFloatingWidgetIsOpen());
    QCOMPARE(openChanges.count(), 2);

    const QString expected = DateParser::stringFromDateInDefaultFormat(QDate(1851, 3, 12));
    QCOMPARE(event.date(), expected);
    QCOMPARE(m_field->text(), expected);
    QVERIFY(m_field->dateIsValid());

    // The picker is kept for the next opening.
    QTest::mouseClick(m_field->datePickerButton(), Qt::LeftButton);
    // The same picker object comes back, now showing the date just committed and not the earlier
    // 1850 one.
    QCOMPARE(m_field->currentPicker(), picker);
    QCOMPARE(picker->date(), QDate(1851, 3, 12));
}

void TestDateFields::pickedDateWithoutBindingIsTyped()
{
    // The spies may start before the setText() below, since QLineEdit emits neither signal for
    // text set by code. The counts of 1 at the end therefore belong to the pick, which must look
    // like a single finished edit to listeners.
    QSignalSpy edited(m_field, &QLineEdit::textEdited);
    QSignalSpy finished(m_field, &QLineEdit::editingFinished);
    m_field->setText(QStringLiteral("32.13.1900"));
    QVERIFY(!m_field->dateIsValid());
    QTest::mouseClick(m_field->datePickerButton(), Qt::LeftButton);
    m_field->currentPicker()->setDate(QDate(1900, 12, 24));
    QTest::mouseClick(m_field->currentPicker()->commitButton(), Qt::LeftButton);
    QCOMPARE(m_field->text(), DateParser::stringFromDateInDefaultFormat(QDate(1900, 12, 24)));
    QVERIFY(m_field->dateIsValid());
    QCOMPARE(edited.count(), 1);
    QCOMPARE(finished.count(), 1);
}

void TestDateFields::lightBorderedFieldWritesThroughItsInnerBinding()
{
    auto *field = new LightBorderedDateCheckTextField(m_window);
    field->setGeometry(20, 80, 180, 22);
    field->show();
    // This field keeps its button inside its own 180 pixels: the inner field takes 156, then come
    // a gap of 8 and a button of 16, and 164 + 16 = 180.
    QCOMPARE(field->innerTextField()->geometry(), QRect(0, 0, 156, 22));
    QCOMPARE(field->datePickerButton()->geometry(), QRect(164, 0, 16, 22));

    DateRecord event;
    event.setDate(QStringLiteral("1850 or so"));
    // The binding is made on the field that textFieldForBindings() returns, so a pick made through
    // the outer field has to reach the object by way of it.
    field->textFieldForBindings()->bind(QStringLiteral("value"), &event, QStringLiteral("date"));
    QVERIFY(!field->innerTextField()->dateIsValid());
    QVERIFY(
        showsAlertSign(field->innerTextField(), QRectF(field->innerTextField()->width() - 18, 0, 14, 22)));

    QTest::mouseClick(field->datePickerButton(), Qt::LeftButton);
    QVERIFY(field->currentPicker() && field->currentPicker()->isOpen());
    field->currentPicker()->setDate(QDate(1850, 6, 1));
    QTest::mouseClick(field->currentPicker()->commitButton(), Qt::LeftButton);
    QCOMPARE(event.date(), DateParser::stringFromDateInDefaultFormat(QDate(1850, 6, 1)));
    QCOMPARE(field->innerTextField()->text(), event.date());
    QVERIFY(field->innerTextField()->dateIsValid());

    // One call on the outer field has to reach both parts: the button is disabled and the inner
    // field becomes read-only.
    field->setEditable(false);
    QVERIFY(!field->datePickerButton()->isEnabled());
    QVERIFY(field->innerTextField()->isReadOnly());
}

void TestDateFields::pickerButtonFollowsEditability()
{
    QToolButton *button = m_field->datePickerButton();
    QCOMPARE(m_field->alphaValueOfPickerButton(), 0.75);
    // An opacity of 0 also disables the button, so it cannot be clicked while it is invisible.
    m_field->setAlphaValueOfPickerButton(0);
    QVERIFY(!button->isEnabled());
    m_field->setAlphaValueOfPickerButton(1);
    QVERIFY(button->isEnabled());
    m_field->setEditable(false);
    QVERIFY(!button->isEnabled());
    // The button needs both an opacity above 0 and an editable field. Changing the opacity of a
    // field that is not editable must not enable it; making the field editable again does, at the
    // 0.5 set here.
    m_field->setAlphaValueOfPickerButton(0.5);
    QVERIFY(!button->isEnabled());
    m_field->setEditable(true);
    QVERIFY(button->isEnabled());
}

KW_TEST_MAIN(TestDateFields)
#include "tst_datefields.moc"
