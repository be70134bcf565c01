/*
 * Binds real widgets in a shown window to keys of an Item, types and clicks in them, and compares
 * both sides. A change by the user goes through setValueForKey, which counts it in writes, to the
 * typed setter; the setter announces its key, and the controls bound to that key show the new
 * value. A setter called directly by a test skips the count, so an unchanged count proves that
 * following the object wrote nothing back. Later tests cover how bindings end, the text form of
 * declarations, and an interface file bound through an ObjectController.
 */
#include "tests/support/TestSupport.h"

#include "platform/KeyValueCoding.h"
#include "platform/ObjectController.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"
#include "platform/Widgets/NibCache.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

// A model-like object: typed properties whose setters announce their change, a to-one key "child",
// and a count of the writes that came in through key-value coding (that is, from bindings).
class Item : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString note READ note WRITE setNote)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(int generations READ generations WRITE setGenerations)
    Q_PROPERTY(QVariant mode READ mode WRITE setMode)
    Q_PROPERTY(int style READ style WRITE setStyle)
    Q_PROPERTY(QVariant date READ date WRITE setDate)
public:
    explicit Item(const QString &name = QString())
        : m_name(name)
    {
    }
    // Item has two bases; this gives the KeyValueCoding side the QObject of the same item.
    QObject *asQObject() override { return this; }

    QString name() const { return m_name; }
    // The model's own correction of what it is given.
    void setName(const QString &name) { set(m_name, name.trimmed(), "name"); }
    QString note() const { return m_note; }
    void setNote(const QString &note) { set(m_note, note, "note"); }
    bool editable() const { return m_editable; }
    void setEditable(bool editable) { set(m_editable, editable, "editable"); }
    int generations() const { return m_generations; }
    void setGenerations(int generations) { set(m_generations, generations, "generations"); }
    QVariant mode() const { return m_mode; }
    void setMode(const QVariant &mode) { set(m_mode, mode, "mode"); }
    int style() const { return m_style; }
    void setStyle(int style) { set(m_style, style, "style"); }

    QVariant date() const { return m_date; }
    void setDate(const QVariant &date) { set(m_date, date, "date"); }

    Item *child() const { return m_child; }
    void setChild(Item *child)
    {
        // The pointer is stored before the key is announced, so an observer that reads child
        // during the notification gets the new object. The item does not own its child.
        m_child = child;
        didChangeValueForKey("child");
    }

    QVariant valueForKey(const QString &key) const override
    {
        // The key child is not a Q_PROPERTY, so it is answered here; other keys go to the base
        // class.
        if (key == "child")
            return kvcVariant(m_child);
        return KeyValueCoding::valueForKey(key);
    }
    void setValueForKey(const QVariant &value, const QString &key) override
    {
        // Counted before the key is examined, so writes to child count as well. The hash starts a
        // new key at 0, which makes the first write give 1.
        ++writes[key];
        if (key == "child") {
            setChild(kvcObjectAs<Item>(value));
            return;
        }
        KeyValueCoding::setValueForKey(value, key);
    }

    QHash<QString, int> writes;

private:
    // Common body of the typed setters. It stores first and announces second, so that observers
    // read the new value. It does not compare with the old value: setting an equal one is
    // announced too.
    template<class T>
    void set(T &field, const T &value, const char *key)
    {
        field = value;
        didChangeValueForKey(QString::fromLatin1(key));
    }

    QString m_name;
    QString m_note;
    bool m_editable = false;
    int m_generations = 0;
    QVariant m_mode;
    int m_style = 0;
    QVariant m_date;
    // Null until setChild() is called, so a path such as child.name then has no object at its end.
    Item *m_child = nullptr;
};

// A window the user can type into and click.
struct Window
{
    // The widget owns the layout from here on, and controls put into the layout become children of
    // the widget. They are all destroyed with the window, so tests need not delete them.
    Window()
    {
        widget.setLayout(layout);
        widget.resize(300, 200);
    }
    // Returns the control with its concrete type, so that a test can create, add and keep it in
    // one expression.
    template<class T>
    T *add(T *control)
    {
        layout->addWidget(control);
        return control;
    }
    // Focus changes only take effect in an active window, and some tests rely on a field losing
    // its focus. The result is false if the window does not become active in time.
    bool show()
    {
        widget.show();
        widget.activateWindow();
        return QTest::qWaitForWindowActive(&widget);
    }
    QWidget widget;
    QVBoxLayout *layout = new QVBoxLayout;
};

// Clicks a check box or radio button where the user would: on its indicator.
void clickButton(QAbstractButton *button)
{
    // The style works out the indicator's place from the button's own size and state, which
    // initFrom() copies into the option.
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton *>(button);
    const QRect indicator = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    // Without a position the click would go to the centre of the widget. The layout stretches a
    // button across the window, so its centre may lie beyond the short label, where a click does
    // not toggle it.
    QTest::mouseClick(button, Qt::LeftButton, {}, indicator.center());
}

} // namespace

// Each private slot is a test, except that parsesDeclarations_data supplies the rows for
// parsesDeclarations. Items and windows are local to a test. Where an item is bound, it is mostly
// declared before the window, so that the controls are gone before the item is. The user defaults
// and the NibCache are shared objects that outlast a test.
class TestBinding : public QObject
{
    Q_OBJECT
private slots:
    // Without the continuous option a line edit holds typed text back until Return is pressed or
    // the focus leaves.
    void textFieldWritesWhenEditingFinishes()
    {
        Item item("Ada");
        Window window;
        auto *field = window.add(new QLineEdit);
        auto *other = window.add(new QLineEdit);
        QVERIFY(window.show());
        QVERIFY(Binding::bind(field, "value", &item, "name"));
        QCOMPARE(field->text(), QString("Ada"));

        // With everything selected, typing replaces Ada instead of adding to it. The item still
        // has Ada until Return.
        field->selectAll();
        QTest::keyClicks(field, "  Grace  ");
        QCOMPARE(item.name(), QString("Ada"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(item.name(), QString("Grace"));
        QCOMPARE(item.writes["name"], 1);
        QCOMPARE(field->text(), QString("Grace")); // the model's correction is shown

        item.setName("Lovelace");
        QCOMPARE(field->text(), QString("Lovelace"));
        QCOMPARE(item.writes["name"], 1); // following the object wrote nothing back

        // Leaving the field finishes editing too; leaving it unchanged writes nothing.
        field->setFocus();
        // Puts the cursor behind the last letter and drops any selection, so that the typed s
        // makes Lovelaces.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "s");
        other->setFocus();
        QCOMPARE(item.name(), QString("Lovelaces"));
        field->setFocus();
        other->setFocus();
        // Return made the first write and leaving the changed field the second. The visit without
        // typing added none.
        QCOMPARE(item.writes["name"], 2);
    }

    void continuousFieldsWriteEveryChangeWithoutLoops()
    {
        Item item;
        Window window;
        auto *field = window.add(new QLineEdit);
        auto *notes = window.add(new QPlainTextEdit);
        QVERIFY(window.show());
        BindingOptions continuous;
        continuous.continuouslyUpdatesValue = true;
        QVERIFY(Binding::bind(field, "value", &item, "name", continuous));
        QVERIFY(Binding::bind(notes, "value", &item, "note", continuous));

        QTest::keyClicks(field, "abc");
        QCOMPARE(item.name(), QString("abc"));
        // Three letters, three writes. Each write makes the item announce name again; if showing
        // that value counted as a new edit, the number would be higher.
        QCOMPARE(item.writes["name"], 3);
        QCOMPARE(field->cursorPosition(), 3);

        // keyClicks() sends its events to the widget it is given, so notes need not have the focus
        // here.
        QTest::keyClicks(notes, "Born at sea");
        QCOMPARE(item.note(), QString("Born at sea"));
        // The text has eleven characters, blanks included, hence eleven writes. The count must
        // stay at eleven after setNote() replaces the text from the model's side.
        QCOMPARE(item.writes["note"], 11);
        item.setNote("Born in port");
        QCOMPARE(notes->toPlainText(), QString("Born in port"));
        QCOMPARE(item.writes["note"], 11);
    }

    void textAreaWritesWhenItLosesFocus()
    {
        Item item;
        Window window;
        auto *notes = window.add(new QPlainTextEdit);
        auto *other = window.add(new QLineEdit);
        QVERIFY(window.show());
        QVERIFY(Binding::bind(notes, "value", &item, "note"));
        // The focus matters in this test: losing it is what causes the write, and an area without
        // it has none to lose. Return would only start a new line in a plain text edit.
        notes->setFocus();
        QTest::keyClicks(notes, "Emigrated");
        QCOMPARE(item.note(), QString());
        other->setFocus();
        QCOMPARE(item.note(), QString("Emigrated"));
        QCOMPARE(item.writes["note"], 1);
    }

    void buttonsAndNumbersFollowTheUser()
    {
        Item item;
        Window window;
        auto *box = window.add(new QCheckBox("Editable"));
        auto *spin = window.add(new QSpinBox);
        QVERIFY(window.show());
        QVERIFY(Binding::bind(box, "value", &item, "editable"));
        QVERIFY(Binding::bind(spin, "value", &item, "generations"));
        QVERIFY(!box->isChecked());

        // A click on a check box is a complete edit, so it is written at once without the
        // continuous option.
        clickButton(box);
        QCOMPARE(item.editable(), true);
        item.setEditable(false);
        QVERIFY(!box->isChecked());
        QCOMPARE(item.writes["editable"], 1);

        // One step up takes the spin box from 0 to 1, again written without Return.
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(item.generations(), 1);
        item.setGenerations(7);
        QCOMPARE(spin->value(), 7);
        QCOMPARE(item.writes["generations"], 1);
    }

    void dateFieldsShowNilAsTheirSpecialValue()
    {
        Item item;
        Window window;
        auto *edit = window.add(new QDateEdit);
        // Qt shows the special value text only while the date equals the minimum. A date edit
        // cannot be empty, so the binding uses the minimum for a missing date, and 1 January 1000
        // cannot be entered as a real date in this field.
        edit->setMinimumDate(QDate(1000, 1, 1));
        edit->setSpecialValueText("No date");
        edit->setDisplayFormat("yyyy-MM-dd");
        QVERIFY(window.show());
        QVERIFY(Binding::bind(edit, "value", &item, "date"));
        // The item starts with an invalid QVariant, which the binding shows as the minimum date.
        QCOMPARE(edit->text(), QString("No date"));
        item.setDate(QDate(1815, 12, 10));
        QCOMPARE(edit->date(), QDate(1815, 12, 10));
        edit->setFocus();
        // The Up key steps the current section. With the day chosen, 10 December becomes 11
        // December; in the year section the same key would change the year.
        edit->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(item.date().toDate(), QDate(1815, 12, 11));
        // The other direction: reaching the minimum writes an invalid value to the item, not the
        // date 1000-01-01.
        edit->setDate(edit->minimumDate());
        QVERIFY(!item.date().isValid());
    }

    void followsAKeyPathWhoseMiddleObjectIsReplaced()
    {
        Item root, first("First"), second("Second");
        root.setChild(&first);
        Window window;
        auto *field = window.add(new QLineEdit);
        QVERIFY(window.show());
        BindingOptions continuous;
        continuous.continuouslyUpdatesValue = true;
        // The path starts at root and passes through child, so the binding has to notice a change
        // of either key.
        QVERIFY(Binding::bind(field, "value", &root, "child.name", continuous));
        QCOMPARE(field->text(), QString("First"));

        first.setName("First renamed");
        QCOMPARE(field->text(), QString("First renamed"));
        // Only root announces something here. The binding must take up name of the second item and
        // let go of the first, whose later renaming must not reach the field.
        root.setChild(&second);
        QCOMPARE(field->text(), QString("Second"));
        first.setName("No longer shown");
        QCOMPARE(field->text(), QString("Second"));

        // The path is followed from root again, so the typed text goes to the second item and the
        // first keeps its name.
        QTest::keyClicks(field, "!");
        QCOMPARE(second.name(), QString("Second!"));
        QCOMPARE(first.name(), QString("No longer shown"));

        // With no child the path ends early, and the field shows empty text.
        root.setChild(nullptr);
        QCOMPARE(field->text(), QString());
        QTest::keyClicks(field, "x"); // nowhere to write: nothing happens
        QCOMPARE(second.name(), QString("Second!"));
    }

    void transformersPlaceholdersAndStates()
    {
        Item item;
        Window window;
        auto *locked = window.add(new QCheckBox("Locked"));
        auto *field = window.add(new QLineEdit);
        auto *label = window.add(new QLabel);
        // Bound before the window shows: a hidden control stays hidden when its window appears.
        BindingOptions isNil;
        // The item has no child yet. The transformer turns that into true, which hides the label;
        // a child later makes it false and brings the label back.
        isNil.valueTransformerName = PlatformKeys::IsNilTransformerName;
        QVERIFY(Binding::bind(label, "hidden", &item, "child", isNil));
        QVERIFY(window.show());
        QVERIFY(!label->isVisible());

        BindingOptions negate;
        // Negation applies both ways. Editable is false, so Locked shows as checked; the click
        // unchecks it, and the false of the box is written as true.
        negate.valueTransformerName = PlatformKeys::NegateBooleanTransformerName;
        QVERIFY(Binding::bind(locked, "value", &item, "editable", negate));
        QVERIFY(locked->isChecked());
        clickButton(locked);
        QCOMPARE(item.editable(), true);

        BindingOptions placeholder;
        placeholder.nullPlaceholder = QString("No child");
        // Set before binding, because the binding puts its own placeholder in this place while the
        // value is null and restores Name when a child arrives.
        field->setPlaceholderText("Name");
        QVERIFY(Binding::bind(field, "value", &item, "child.name", placeholder));
        QCOMPARE(field->placeholderText(), QString("No child"));
        Item child("Ada");
        item.setChild(&child);
        QCOMPARE(field->text(), QString("Ada"));
        QCOMPARE(field->placeholderText(), QString("Name"));
        // One setChild() served two bindings: child.name for the field and child for the label.
        QVERIFY(label->isVisible());

        // One-way transformers and state bindings only show.
        QVERIFY(Binding::bind(field, "enabled", &item, "editable"));
        // The click on Locked left editable true, so the field starts enabled.
        QVERIFY(field->isEnabled());
        item.setEditable(false);
        QVERIFY(!field->isEnabled());
        item.setChild(nullptr);
        QVERIFY(label->isHidden());
        QCOMPARE(field->placeholderText(), QString("No child"));

        // The expectation must be in place before the call that warns, and the test fails if the
        // warning does not come. In both cases below bind() answers null.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("no value transformer named NoSuchTransformer"));
        BindingOptions missing;
        missing.valueTransformerName = "NoSuchTransformer";
        QVERIFY(!Binding::bind(label, "value", &item, "name", missing));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no binding named colour"));
        QVERIFY(!Binding::bind(label, "colour", &item, "name"));
    }

    void selectedTagOfPopUpsAndRadioGroups()
    {
        Item item;
        // Mode is set before binding, so the controls have to take it over at once: tag 2 is the
        // second combo item, index 1, and the second radio button.
        item.setMode(2);
        Window window;
        auto *combo = window.add(new QComboBox);
        combo->addItem("Ancestors", 1);
        combo->addItem("Descendants", 2);
        combo->addItem("Hourglass", 3);
        // The group is a plain widget. The binding is made on it, not on the radio buttons, which
        // are its children.
        auto *group = window.add(new QWidget);
        auto *groupLayout = new QVBoxLayout(group);
        QList<QRadioButton *> radios;
        for (int tag : {1, 2, 3}) {
            auto *radio = new QRadioButton(QString::number(tag));
            // A radio button has no item data like a combo box entry, so its tag is kept in a
            // dynamic property.
            radio->setProperty("tag", tag);
            groupLayout->addWidget(radio);
            radios << radio;
        }
        QVERIFY(window.show());
        QVERIFY(Binding::bind(combo, "selectedTag", &item, "mode"));
        QVERIFY(Binding::bind(group, "selectedTag", &item, "mode"));
        QCOMPARE(combo->currentIndex(), 1);
        QVERIFY(radios[1]->isChecked());

        combo->setFocus();
        // Down moves the combo from tag 2 to tag 3. The write changes mode, and the radio group
        // follows because it is bound to the same key.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(item.mode().toInt(), 3);
        QVERIFY(radios[2]->isChecked());

        clickButton(radios[0]);
        QCOMPARE(item.mode().toInt(), 1);
        QCOMPARE(combo->currentIndex(), 0);
        // One key press and one click make two writes. The control that merely followed wrote
        // nothing, although its selection changed.
        QCOMPARE(item.writes["mode"], 2);

        // A tag stored as text (as settings files give it back) selects the same item; no tag, none.
        item.setMode(QString("2"));
        QCOMPARE(combo->currentIndex(), 1);
        QVERIFY(radios[1]->isChecked());
        item.setMode(QVariant());
        QCOMPARE(combo->currentIndex(), -1);
        // Qt does not let setChecked(false) clear the checked button of an exclusive set, so
        // showing none selected takes more than that call.
        for (QRadioButton *radio : radios)
            QVERIFY(!radio->isChecked());
        QCOMPARE(item.writes["mode"], 2);
    }

    void bindsControlsToSettings()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        // The value is text, not a bool. A check for a non-empty value would take it as true, but
        // the box has to be unchecked.
        defaults->setObjectForKey(QString("false"), "AnimateGUIElements"); // as read back from the file
        Window window;
        auto *box = window.add(new QCheckBox("Animate"));
        QVERIFY(window.show());
        QVERIFY(Binding::bind(box, "value", defaults, "AnimateGUIElements"));
        QVERIFY(!box->isChecked());
        clickButton(box);
        QVERIFY(defaults->boolForKey("AnimateGUIElements"));
        // The box was checked by the click, so its being unchecked afterwards proves that removing
        // a key is announced like a change.
        defaults->removeObjectForKey("AnimateGUIElements");
        QVERIFY(!box->isChecked());
    }

    void bindingsEnd()
    {
        Item item("Ada");
        Window window;
        auto *field = window.add(new QLineEdit);
        QVERIFY(window.show());
        BindingOptions continuous;
        continuous.continuouslyUpdatesValue = true;

        // unbind(): nothing flows any more either way.
        QPointer<Binding> binding = Binding::bind(field, "value", &item, "name", continuous);
        // The QPointer becomes null when the binding object is deleted. This tells two stages
        // apart: unbind() ends the binding at once, while the object itself goes away later.
        QVERIFY(binding && binding->isBound());
        QCOMPARE(Binding::binding(field, "value"), binding.data());
        binding->unbind();
        QVERIFY(!binding->isBound());
        // The item must be released by unbind() itself, without waiting for the deletion.
        QVERIFY(!item.hasObservers());
        item.setName("Grace");
        QCOMPARE(field->text(), QString("Ada"));
        QTest::keyClicks(field, "x");
        QCOMPARE(item.name(), QString("Grace"));
        // QTRY_VERIFY runs the event loop while it waits, which gives the delayed deletion its
        // chance.
        QTRY_VERIFY(!binding);

        // Binding again under the same name replaces the earlier binding.
        binding = Binding::bind(field, "value", &item, "name", continuous);
        QPointer<Binding> replacement = Binding::bind(field, "value", &item, "note", continuous);
        // A control has one binding for each binding name, whatever key it leads to: value bound
        // to note ends value bound to name. The old object still exists here because the event
        // loop has not run since.
        QVERIFY(binding && !binding->isBound());
        QCOMPARE(Binding::bindings(field), QList<Binding *> {replacement.data()});

        // The object goes away: the binding ends and the control no longer writes anywhere.
        auto *dying = new Item("Temporary");
        QPointer<Binding> toDying = Binding::bind(field, "value", dying, "name", continuous);
        QCOMPARE(field->text(), QString("Temporary"));
        delete dying;
        // Ended as soon as the item is destroyed, though the binding object still exists. The
        // typing below would otherwise write to freed memory.
        QVERIFY(toDying && !toDying->isBound());
        QTest::keyClicks(field, "y");
        QTRY_VERIFY(!toDying);

        // The control goes away: the object is no longer observed.
        auto *doomed = window.add(new QLineEdit);
        QVERIFY(Binding::bind(doomed, "value", &item, "name"));
        // The earlier bindings to this item have been replaced or unbound, so the doomed field is
        // its only observer and the check after the deletion is about that field alone.
        QVERIFY(item.hasObservers());
        // A deleted widget removes itself from its parent and layout, so the window does not
        // delete it again.
        delete doomed;
        QVERIFY(!item.hasObservers());
        item.setName("after the control");
    }

    void parsesDeclarations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("expected"); // name keyPath transformer continuous placeholder
        QTest::newRow("one") << "value=selection.name" << true << QStringList {"value selection.name - no -"};
        // Semicolons separate declarations, and the one at the end adds nothing. Blanks around
        // names and signs are dropped, but the one inside the placeholder No name stays.
        QTest::newRow("several with options")
            << " value = selection.name !continuous !placeholder=No name ; enabled=canEdit|NSNegateBoolean; "
            << true
            << QStringList {"value selection.name - yes No name", "enabled canEdit NSNegateBoolean no -"};
        QTest::newRow("options in any order")
            << "hidden=a.b!continuous|NSIsNil" << true << QStringList {"hidden a.b NSIsNil yes -"};
        // Empty text is valid and yields no declarations, unlike a declaration that lacks one of
        // its parts.
        QTest::newRow("empty") << "" << true << QStringList {};
        QTest::newRow("no name") << "=selection.name" << false << QStringList {};
        QTest::newRow("no key path") << "value=" << false << QStringList {};
        QTest::newRow("no equals sign") << "value" << false << QStringList {};
        // Blanks around a key path are dropped, but one inside it is an error.
        QTest::newRow("blank in key path") << "value=selection name" << false << QStringList {};
        QTest::newRow("unknown option") << "value=name!sometimes" << false << QStringList {};
        QTest::newRow("empty transformer") << "value=name|" << false << QStringList {};
    }

    void parsesDeclarations()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QStringList, expected);
        QList<Binding::Declaration> declarations;
        QString error;
        QCOMPARE(Binding::parseDeclarations(text, &declarations, &error), valid);
        // The error text must agree with the result: empty for valid input, filled for invalid
        // input.
        QCOMPARE(error.isEmpty(), valid);
        if (!valid)
            return;
        // Each declaration becomes one string to compare with the row. For example
        // hidden=a.b!continuous|NSIsNil gives "hidden a.b NSIsNil yes -", where the dash means no
        // placeholder.
        QStringList described;
        for (const auto &d : declarations) {
            described << QStringList {d.name, d.keyPath,
                d.options.valueTransformerName.isEmpty() ? "-" : d.options.valueTransformerName,
                d.options.continuouslyUpdatesValue ? "yes" : "no",
                d.options.nullPlaceholder.isValid() ? d.options.nullPlaceholder.toString() : "-"}
                             .join(' ');
        }
        QCOMPARE(described, expected);
    }

    void bindsAnInterfaceFileThroughItsSelection()
    {
        NibCache::sharedCache()->addSearchFolder(testDataPath("interfaces"));
        Item pane("Ada"), otherPane("Grace");
        pane.setEditable(true);
        pane.setGenerations(4);
        pane.setMode(2);
        // Declared after the panes and before the window, so at the end the controls go first,
        // then the controller, then its content.
        ObjectController controller;
        controller.setContent(&pane);

        Window window;
        // Created without a parent; adding it to the window gives it one, and with it an owner.
        QWidget *root = NibCache::instantiate("BindingFixture", nullptr);
        QVERIFY(root);
        window.add(root);
        // Another interface file placed inside binds its own widgets.
        auto *nested = new QLineEdit;
        // This declaration is valid and could be bound to the controller. Only the interface name
        // marks the field as belonging to another interface, so bindAll() must pass it by.
        nested->setProperty(PlatformKeys::BindingsPropertyName, "value=selection.note");
        nested->setProperty(PlatformKeys::InterfaceNamePropertyName, "NestedInterface");
        root->layout()->addWidget(nested);
        QVERIFY(window.show());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("brokenField.*unknown option"));
        const QList<Binding *> bindings = Binding::bindAll(root, &controller);
        // The faulty declaration causes a warning and does not stop the rest: eight bindings are
        // still made.
        QCOMPARE(bindings.size(), 8);
        QVERIFY(Binding::bindings(nested).isEmpty());

        auto *nameField = root->findChild<QLineEdit *>("nameField");
        auto *nameLabel = root->findChild<QLabel *>("nameLabel");
        auto *lockedBox = root->findChild<QCheckBox *>("lockedBox");
        auto *generations = root->findChild<QSpinBox *>("generationsBox");
        auto *descendants = root->findChild<QRadioButton *>("descendantsButton");
        auto *ancestors = root->findChild<QRadioButton *>("ancestorsButton");
        auto *style = root->findChild<QComboBox *>("styleCombo");
        // The widgets are found by their object names. A missing one stops the test here, before
        // the pointers are used.
        QVERIFY(nameField && nameLabel && lockedBox && generations && descendants && ancestors && style);
        QCOMPARE(nameField->text(), QString("Ada"));
        QCOMPARE(nameLabel->text(), QString("Ada"));
        QVERIFY(!lockedBox->isChecked());
        QVERIFY(nameField->isEnabled());
        QCOMPARE(generations->value(), 4);
        QVERIFY(!generations->isHidden());
        QVERIFY(descendants->isChecked());
        QCOMPARE(style->currentIndex(), 0);

        // The user works in the interface; the pane's keys change.
        QTest::keyClicks(nameField, " Lovelace");
        // No Return was pressed, so the field writes while it is typed into. The first character
        // is a blank, which the model trims, leaving Ada; the blank must stay in the field all the
        // same, or the result would be AdaLovelace.
        QCOMPARE(pane.name(), QString("Ada Lovelace"));
        QCOMPARE(nameLabel->text(), QString("Ada Lovelace"));
        clickButton(ancestors);
        QCOMPARE(pane.mode().toInt(), 1);
        style->setFocus();
        QTest::keyClick(style, Qt::Key_Down);
        QCOMPARE(pane.style(), 1);
        clickButton(lockedBox);
        // Checking Locked writes false to editable, and two more controls react to it: the name
        // field is disabled and the spin box hidden.
        QCOMPARE(pane.editable(), false);
        QVERIFY(!nameField->isEnabled());
        QVERIFY(generations->isHidden());

        // Another content: every control follows it.
        controller.setContent(&otherPane);
        QCOMPARE(nameField->text(), QString("Grace"));
        QCOMPARE(nameLabel->text(), QString("Grace"));
        // This pane was given no mode and no generations, so neither button is checked and the
        // spin box goes back to 0.
        QVERIFY(!ancestors->isChecked() && !descendants->isChecked());
        QCOMPARE(generations->value(), 0);

        // No content (bindings switched off): the controls show nothing and write nowhere.
        controller.setContent(nullptr);
        QCOMPARE(nameField->text(), QString());
        // The placeholder comes from the interface's own declaration and appears because the value
        // is now null.
        QCOMPARE(nameField->placeholderText(), QString("No name"));
        QTest::keyClicks(nameField, "x");
        QCOMPARE(otherPane.name(), QString("Grace"));
        QCOMPARE(pane.name(), QString("Ada Lovelace"));

        // A content that is destroyed is let go of.
        auto *temporary = new Item("Temporary");
        controller.setContent(temporary);
        QCOMPARE(nameLabel->text(), QString("Temporary"));
        delete temporary;
        // Nobody told the controller about the deletion. It has to drop the content by itself and
        // announce that, since the label is emptied too.
        QCOMPARE(controller.content(), nullptr);
        QCOMPARE(nameLabel->text(), QString());

        // Answers the number of bindings it ended, the same eight as above. Setting a content with
        // a name afterwards leaves the label empty, so nothing follows the controller any more.
        QCOMPARE(Binding::unbindAll(root), 8);
        controller.setContent(&pane);
        QCOMPARE(nameLabel->text(), QString());
    }
};

// Item and TestBinding use Q_OBJECT inside a .cpp file, so the moc output has to be included at
// its end.
KW_TEST_MAIN(TestBinding)
#include "tst_binding.moc"
