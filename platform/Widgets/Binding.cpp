/*
 * Keeps one aspect of a widget (its value, selection, enabled state or a property) in step with a
 * key path of an object. bind() resolves how the control is read and written, connects its change
 * signals, observes the object and then shows the object's value. Changes of the object run
 * through objectChanged() and refresh() to showValue(); changes of the control run through
 * controlChanged() to the object. Two flags, m_updatingControl and m_writing, keep one direction
 * from setting off the other. bindAll() makes such bindings for a whole widget tree from
 * declarations stored as text in a widget property.
 */
#include "platform/Widgets/Binding.h"

#include "platform/EditingRun.h"

#include "platform/KeyValueCoding.h"
#include "platform/Logging.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTimeEdit>
#include <QWidget>

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isNilOrEmptyText(const QVariant &value)
{
    return kvcIsNil(value) || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// Equal for the purpose of "nothing changed": settings read back from their file are text, so "3"
// and 3, or "true" and true, are the same value; an empty text and nil are too.
bool looselyEqual(const QVariant &a, const QVariant &b)
{
    if (kvcValuesEqual(a, b))
        return true;
    const bool aNil = isNilOrEmptyText(a), bNil = isNilOrEmptyText(b);
    // Nil is settled before numbers and booleans, so an empty text differs from 0 and from false
    // although a conversion might make them look alike.
    if (aNil || bNil)
        return aNil && bNil;
    if (kvcIsObject(a) || kvcIsObject(b))
        return false;
    // One boolean side is enough to compare both as booleans, and this comes before the number
    // test so that true and 1 match.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return kvcBoolValue(a) == kvcBoolValue(b);
    // For "3" and 3 one side is a number, both convert to 3.0 and they are equal. For "abc" and 0
    // the conversion of the text fails, so they differ. Two texts such as "3" and "3.0" never get
    // here and count as different.
    if (isNumber(a) || isNumber(b)) {
        bool aOk = false, bOk = false;
        const double x = a.toDouble(&aOk), y = b.toDouble(&bOk);
        return aOk && bOk && x == y;
    }
    return false;
}

QString textOf(const QVariant &value)
{
    if (kvcIsNil(value))
        return QString();
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// Collects the buttons at any depth that can be checked and carry a "tag" property. The list is
// built anew on each call, but connectControl() connects only the buttons that exist when the
// binding is made.
QList<QAbstractButton *> taggedButtons(QWidget *container)
{
    QList<QAbstractButton *> buttons;
    const auto all = container->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : all) {
        if (button->isCheckable() && button->property("tag").isValid())
            buttons.append(button);
    }
    return buttons;
}

// Sets the state even where Qt would refuse it. Checking needs no special care, since an exclusive
// group then unchecks the other button itself; unchecking has to suspend both kinds of exclusivity
// and put back what was there before.
void setCheckedAllowingNone(QAbstractButton *button, bool checked)
{
    if (button->isChecked() == checked)
        return;
    if (checked) {
        button->setChecked(true);
        return;
    }
    // An exclusive button cannot be unchecked by itself; lift the exclusivity for the moment.
    QButtonGroup *group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

QMetaProperty propertyNamed(const QWidget *widget, const char *name)
{
    const int index = widget->metaObject()->indexOfProperty(name);
    return index < 0 ? QMetaProperty() : widget->metaObject()->property(index);
}

// A USER property declared by a class of our own (Qt's classes all begin with Q) takes precedence
// over what the Qt base class would be bound through.
bool hasOwnUserProperty(const QWidget *widget)
{
    const QMetaProperty user = widget->metaObject()->userProperty();
    // The class that declares the property counts, not the class of the widget: a subclass of
    // QLineEdit without a USER property of its own still reports the one from QLineEdit, and is
    // bound as a line edit.
    return user.isValid() && !QByteArray(user.enclosingMetaObject()->className()).startsWith('Q');
}

// Returns the edit only if it has a special value text. Qt shows that text in place of the minimum
// date, so for such an edit the minimum stands for nil, both in controlValue() and in showValue().
QDateTimeEdit *dateEditWithSpecialValue(QWidget *widget)
{
    auto *edit = qobject_cast<QDateTimeEdit *>(widget);
    return edit && !edit->specialValueText().isEmpty() ? edit : nullptr;
}

} // namespace

// The control becomes the parent, so the binding is destroyed with it at the latest, and binding()
// and bindings() can find it among the control's children. Nothing is connected here; bind() does
// that once resolve() has succeeded.
Binding::Binding(QWidget *control, const QString &name, KeyValueCoding *object, const QString &keyPath,
    const Options &options)
    : QObject(control)
    , m_control(control)
    , m_name(name)
    , m_object(object)
    , m_keyPath(keyPath)
    , m_options(options)
{
}

Binding::~Binding()
{
    // Destruction is already under way, so no deferred deletion is asked for. After an earlier
    // unbind() this call finds m_bound false and does nothing.
    end(false);
}

Binding *Binding::bind(QWidget *control, const QString &name, KeyValueCoding *object, const QString &keyPath,
    const Options &options)
{
    if (!control || !object || name.isEmpty() || keyPath.isEmpty()) {
        qCWarning(lcPlatform).noquote() << "Binding: cannot bind" << name << "to" << keyPath
                                        << "without a control, an object, a name and a key path";
        return nullptr;
    }
    // A control has at most one active binding for a name. The old one goes before the new one is
    // resolved, so a name that cannot be resolved leaves the control without either.
    unbind(control, name);
    auto *binding = new Binding(control, name, object, keyPath, options);
    if (!binding->resolve()) {
        delete binding;
        return nullptr;
    }
    // Must be set before refresh() below, which does nothing for an unbound binding, and only
    // after resolve(), so that deleting a failed binding emits no didUnbind().
    binding->m_bound = true;
    binding->connectControl();
    // The callbacks hold a plain pointer to the binding. That works because end(), called by the
    // destructor at the latest, removes the observation.
    binding->m_observation = object->addObserver(
        keyPath, binding, [binding] { binding->objectChanged(); },
        [binding] {
            // The object is being destroyed: forget it without touching it.
            binding->m_object = nullptr;
            // With the handle at zero, end() skips removeObserver().
            binding->m_observation = 0;
            binding->end(true);
        });
    // At the start the object wins: its value replaces whatever the control held, and
    // m_updatingControl keeps that from being written back.
    binding->refresh();
    return binding;
}

// Chooses the transformer, then m_kind and, for Kind::Property, m_property. The other methods
// switch on m_kind, so a new kind needs a case in connectControl(), controlValue() and
// showValue(), and a look at the default of writesBack(). Returns false, with a warning, if the
// name does not suit the control.
bool Binding::resolve()
{
    QWidget *control = m_control;
    const char *className = control->metaObject()->className();
    // A transformer given directly takes precedence over a name. An unknown name fails the whole
    // binding, so the control does not show unconverted values.
    if (m_options.valueTransformer) {
        m_transformer = m_options.valueTransformer;
    } else if (!m_options.valueTransformerName.isEmpty()) {
        m_transformer = ValueTransformer::valueTransformerForName(m_options.valueTransformerName);
        if (!m_transformer) {
            qCWarning(lcPlatform).noquote()
                << "Binding: no value transformer named" << m_options.valueTransformerName << "for" << m_name
                << "of" << className << control->objectName();
            return false;
        }
    }

    // Sets the kind even if the property is missing; the result then leaves the binding unresolved
    // and bind() deletes it.
    auto useProperty = [this, control](const char *name) {
        m_kind = Kind::Property;
        m_property = propertyNamed(control, name);
        return m_property.isValid();
    };

    bool resolved = false;
    if (m_name == QLatin1String("enabled")) {
        m_kind = Kind::Enabled;
        resolved = true;
    } else if (m_name == QLatin1String("hidden")) {
        m_kind = Kind::Hidden;
        resolved = true;
    } else if (m_name == QLatin1String("value")) {
        // The order of these tests matters, as the first match decides. A control's own USER
        // property must come before the casts, because a custom subclass of a Qt control would
        // match those as well.
        if (hasOwnUserProperty(control)) {
            m_kind = Kind::Property;
            m_property = control->metaObject()->userProperty();
            resolved = true;
        } else if (qobject_cast<QLineEdit *>(control)) {
            m_kind = Kind::LineEdit;
            resolved = true;
        } else if (qobject_cast<QPlainTextEdit *>(control)) {
            m_kind = Kind::PlainTextEdit;
            resolved = true;
        } else if (qobject_cast<QTextEdit *>(control)) {
            m_kind = Kind::TextEdit;
            resolved = true;
        } else if (qobject_cast<QComboBox *>(control)) {
            m_kind = Kind::ComboText;
            resolved = true;
        } else if (qobject_cast<QAbstractButton *>(control)) {
            resolved = useProperty("checked");
        } else if (qobject_cast<QDateEdit *>(control)) {
            // QDateEdit and QTimeEdit derive from QDateTimeEdit, and that from QAbstractSpinBox,
            // so the more derived classes are tested first. Tested later, a date edit would be
            // looked up by a "value" property it does not have.
            resolved = useProperty("date");
        } else if (qobject_cast<QTimeEdit *>(control)) {
            resolved = useProperty("time");
        } else if (qobject_cast<QDateTimeEdit *>(control)) {
            resolved = useProperty("dateTime");
        } else if (qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QAbstractSlider *>(control)
            || qobject_cast<QProgressBar *>(control)) {
            resolved = useProperty("value");
        } else if (qobject_cast<QLabel *>(control)) {
            // The text property of QLabel has no notify signal, so writesBack() is false and a
            // label only displays.
            resolved = useProperty("text");
        } else if (control->metaObject()->userProperty().isValid()) {
            m_kind = Kind::Property;
            m_property = control->metaObject()->userProperty();
            resolved = true;
        }
    } else if (m_name == QLatin1String("selectedTag")) {
        if (qobject_cast<QComboBox *>(control)) {
            m_kind = Kind::ComboTag;
            resolved = true;
        } else if (!taggedButtons(control).isEmpty()) {
            // Any other widget serves as a container of tagged buttons, which must already be
            // inside it when the binding is made.
            m_kind = Kind::ButtonGroupTag;
            resolved = true;
        }
    } else if (m_name == QLatin1String("selectedIndex")) {
        // QListWidget has no currentIndex property, only currentRow; combo boxes, tab widgets and
        // stacked widgets have currentIndex.
        resolved =
            qobject_cast<QListWidget *>(control) ? useProperty("currentRow") : useProperty("currentIndex");
    } else if (m_name == QLatin1String("selectedValue")) {
        if (qobject_cast<QComboBox *>(control)) {
            m_kind = Kind::ComboText;
            resolved = true;
        }
    } else {
        // Any other name is taken as that of a Qt property, so "toolTip" binds the tool tip. The
        // temporary bytes live until the call returns, which is long enough, as only the looked-up
        // property is kept.
        resolved = useProperty(m_name.toUtf8().constData());
    }
    if (!resolved)
        qCWarning(lcPlatform).noquote()
            << "Binding:" << className << control->objectName() << "has no binding named" << m_name;
    return resolved;
}

bool Binding::writesBack() const
{
    // A one-way transformer would turn each change of the control into an invalid value, so such a
    // binding only displays.
    if (m_transformer && !m_transformer->allowsReverseTransformation())
        return false;
    switch (m_kind) {
    case Kind::Enabled:
    case Kind::Hidden:
        return false;
    case Kind::Property:
        // Without a notify signal there is nothing to connect to, and a read-only property cannot
        // be changed by the user through it.
        return m_property.isWritable() && m_property.hasNotifySignal();
    default:
        return true;
    }
}

void Binding::connectControl()
{
    if (!writesBack())
        return;
    QWidget *control = m_control;
    const bool continuous = m_options.continuouslyUpdatesValue;
    auto changed = [this] {
        controlChanged();
    };
    switch (m_kind) {
    case Kind::LineEdit: {
        auto *edit = qobject_cast<QLineEdit *>(control);
        // Every change of the text is written, the field's own undo and redo included (which do
        // not count as edits), so the field and its object never disagree.
        if (continuous)
            m_connections.append(connect(edit, &QLineEdit::textChanged, this, changed));
        else
            m_connections.append(
                connect(edit, &QLineEdit::textEdited, this, [this] { beganUnwrittenEdit(); }));
        // Needed in both modes: it writes the text if that is not done while typing, and otherwise
        // closes the run of edits and shows the object's version of the text.
        m_connections.append(connect(edit, &QLineEdit::editingFinished, this, [this] { editingFinished(); }));
        break;
    }
    case Kind::PlainTextEdit:
        // Both sides of the conditional need one common type, which the std::function provides for
        // the two different lambdas.
        m_connections.append(connect(
            qobject_cast<QPlainTextEdit *>(control), &QPlainTextEdit::textChanged, this,
            continuous ? std::function<void()>(changed) : [this] { beganUnwrittenEdit(); }));
        // These editors have no editingFinished signal; eventFilter() takes the loss of focus as
        // the end of the editing.
        control->installEventFilter(this);
        break;
    case Kind::TextEdit:
        m_connections.append(connect(
            qobject_cast<QTextEdit *>(control), &QTextEdit::textChanged, this,
            continuous ? std::function<void()>(changed) : [this] { beganUnwrittenEdit(); }));
        control->installEventFilter(this);
        break;
    case Kind::ComboTag:
    case Kind::ComboText: {
        auto *combo = qobject_cast<QComboBox *>(control);
        // An editable box changes its index whenever its list is refilled (completion does it as
        // you type, with the text half made): only a choice from the list or the typed text counts.
        if (m_kind == Kind::ComboText && combo->isEditable())
            m_connections.append(connect(combo, &QComboBox::activated, this, changed));
        else
            m_connections.append(connect(combo, &QComboBox::currentIndexChanged, this, changed));
        if (m_kind == Kind::ComboText && combo->isEditable()) {
            if (continuous) {
                m_connections.append(connect(combo, &QComboBox::editTextChanged, this, changed));
                // While text is typed, controlChanged() leaves the run open, so it is closed here
                // when the editing ends.
                if (combo->lineEdit())
                    m_connections.append(connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                        [this] { EditingRun::end(this); }));
            } else if (combo->lineEdit()) {
                m_connections.append(connect(
                    combo->lineEdit(), &QLineEdit::textEdited, this, [this] { beganUnwrittenEdit(); }));
                // The text is written before the end of the edit is announced, so listeners to the
                // announcement find the object up to date.
                m_connections.append(connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this] {
                    controlChanged();
                    endUnwrittenEdit();
                }));
            }
        }
        break;
    }
    case Kind::ButtonGroupTag:
        for (QAbstractButton *button : taggedButtons(control)) {
            // A choice in an exclusive group toggles two buttons, the old one off and the new one
            // on. Reacting only to the checked one gives a single write, at a time when the new
            // tag can be read.
            m_connections.append(connect(button, &QAbstractButton::toggled, this, [this](bool checked) {
                if (checked)
                    controlChanged();
            }));
        }
        break;
    case Kind::Property: {
        // With keyboard tracking, typing 125 would report 1, 12 and 125; without it, only the
        // finished number is reported.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(control); spin && !continuous)
            spin->setKeyboardTracking(false);
        // Notify signals are known only by index; a connection by index cannot be kept as a handle.
        const int slot = metaObject()->indexOfMethod("controlChanged()");
        // The slot is looked up by its text, here and in end(), so controlChanged() must stay
        // known to the meta-object system under exactly this signature.
        m_propertyConnected = QMetaObject::connect(control, m_property.notifySignalIndex(), this, slot);
        break;
    }
    case Kind::Enabled:
    case Kind::Hidden:
        break;
    }
}

// Takes the binding apart once. Text typed but not yet written stays unwritten: endUnwrittenEdit()
// only announces the end of the edit. The caller passes true if the binding should also delete
// itself.
void Binding::end(bool deleteLater)
{
    if (!m_bound)
        return;
    // Cleared first, so that a call coming back in from one of the signals below returns at once,
    // and controlChanged() and refresh() no longer act.
    m_bound = false;
    EditingRun::end(this);
    endUnwrittenEdit();
    if (m_observation) {
        KeyValueCoding::removeObserver(m_observation);
        m_observation = 0;
    }
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_control) {
        m_control->removeEventFilter(this);
        if (m_propertyConnected) {
            const int slot = metaObject()->indexOfMethod("controlChanged()");
            QMetaObject::disconnect(m_control, m_property.notifySignalIndex(), this, slot);
        }
    }
    m_propertyConnected = false;
    // Emitted after everything is disconnected, so a receiver can bind the same name of the
    // control again.
    emit didUnbind();
    // Deferred, because this may be running inside a callback or signal handler of the binding
    // itself, as when the observed object is destroyed.
    if (deleteLater)
        this->deleteLater();
}

void Binding::unbind()
{
    end(true);
}

QWidget *Binding::control() const
{
    return m_control;
}

bool Binding::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed; the base class result lets it go on to the control. The filter
    // is installed for the two multi-line editors only.
    if (watched == m_control && event->type() == QEvent::FocusOut)
        editingFinished();
    return QObject::eventFilter(watched, event);
}

void Binding::refresh()
{
    if (!m_bound || !m_control)
        return;
    showValue(valueForControl());
}

void Binding::objectChanged()
{
    // The object reports the binding's own write as well. Showing it here would replace text in
    // the middle of typing; controlChanged() decides after the write whether to refresh.
    if (m_writing)
        return;
    refresh();
}

QVariant Binding::valueForControl() const
{
    // Without an object the value is invalid, and the transformer still sees it, so "NSIsNil"
    // would give true.
    QVariant value = m_object ? m_object->valueForKeyPath(m_keyPath) : QVariant();
    if (m_transformer)
        value = m_transformer->transformedValue(value);
    return value;
}

// Carries the control's value to the object: read, transform backwards, compare, write, and then
// perhaps show what the object made of it.
void Binding::controlChanged()
{
    // m_updatingControl marks a change made by showValue(), and m_writing one that happens during
    // a write; neither is the user's and neither may be written.
    if (!m_bound || m_updatingControl || m_writing || !m_object || !m_control || !writesBack())
        return;
    bool ok = false;
    QVariant value = controlValue(&ok);
    if (!ok)
        return;
    if (m_transformer)
        value = m_transformer->reverseTransformedValue(value);
    // Both sides are in the object's terms here, since the value has been transformed back.
    // Skipping equal values avoids needless notifications and undo steps: a stored text "3" is not
    // replaced by the number 3 of a spin box.
    if (looselyEqual(m_object->valueForKeyPath(m_keyPath), value))
        return;
    // Setting the value runs observers, which may delete this binding. No member may be touched
    // after the write until this pointer has been checked.
    QPointer<Binding> self(this);
    m_writing = true;
    {
        // Typing in a field is one run of edits (one undo step) until the editing ends; any other
        // change of a control is a step of its own.
        const EditingRun::Scope run(this, undoActionName());
        m_object->setValueForKeyPath(value, m_keyPath);
    }
    if (!self)
        return;
    m_writing = false;
    // A change that is not typing, such as a click on a check box, closes its run at once, so the
    // next change becomes a separate undo step.
    if (!isTypingRun())
        EditingRun::end(this);
    // Shows the object's correction of the value, if it made one (an unchanged value is left alone,
    // so the cursor and selection stay). Text being typed is corrected only when the editing ends:
    // a model that trims its text would otherwise swallow every blank as it is typed.
    if (!isTextKind() || !m_options.continuouslyUpdatesValue)
        refresh();
}

void Binding::editingFinished()
{
    // In continuous mode the text has been written already, so only the object's version remains
    // to be shown: if the model trimmed "ab " to "ab", the field changes to "ab" now.
    if (!m_options.continuouslyUpdatesValue)
        controlChanged();
    else if (!m_writing && !m_updatingControl)
        refresh();
    EditingRun::end(this);
    endUnwrittenEdit();
}

void Binding::beganUnwrittenEdit()
{
    // One edit is announced once, however many keys are pressed. The multi-line editors also emit
    // textChanged when showValue() sets their text, which m_updatingControl filters out here.
    if (m_holdsUnwrittenEdit || m_updatingControl || m_writing || !m_control)
        return;
    m_holdsUnwrittenEdit = true;
    emit BindingEditingNotifier::instance()->controlDidBeginEditing(m_control);
}

void Binding::endUnwrittenEdit()
{
    // Makes the announcements come in pairs: both editingFinished() and end() call this, but only
    // the first call after a beginning emits.
    if (!m_holdsUnwrittenEdit)
        return;
    m_holdsUnwrittenEdit = false;
    emit BindingEditingNotifier::instance()->controlDidEndEditing(m_control);
}

BindingEditingNotifier *BindingEditingNotifier::instance()
{
    // Created on first use and never deleted, so bindings that end late in the shutdown of the
    // program can still emit through it.
    static BindingEditingNotifier *notifier = new BindingEditingNotifier;
    return notifier;
}

// Tells whether the write just made may be followed by more of the same edit, in which case the
// run stays open until the editing ends. Without continuous updates each write is already a
// finished edit.
bool Binding::isTypingRun() const
{
    if (!m_options.continuouslyUpdatesValue)
        return false;
    if (isTextKind())
        return true;
    auto *combo = m_kind == Kind::ComboText ? qobject_cast<QComboBox *>(m_control.data()) : nullptr;
    return combo && combo->isEditable();
}

QString Binding::undoActionName() const
{
    QWidget *control = m_control;
    if (!control)
        return QString();
    const QVariant named = control->property(undoActionNamePropertyName);
    // An explicitly set property wins, even if it is empty; otherwise the accessible name labels
    // the undo step.
    return named.isValid() ? named.toString() : control->accessibleName();
}

bool Binding::isTextKind() const
{
    return m_kind == Kind::LineEdit || m_kind == Kind::PlainTextEdit || m_kind == Kind::TextEdit;
}

// Reads the control without transforming. An invalid result with ok true means that nothing is
// chosen and is written as nil; ok false means there is no value to read, and controlChanged()
// then writes nothing.
QVariant Binding::controlValue(bool *ok) const
{
    *ok = false;
    QWidget *control = m_control;
    if (!control)
        return QVariant();
    // The casts also fail while the control is being destroyed, which is what keeps a dying control
    // from writing an empty value.
    switch (m_kind) {
    case Kind::LineEdit:
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            *ok = true;
            return edit->text();
        }
        break;
    case Kind::PlainTextEdit:
        if (auto *edit = qobject_cast<QPlainTextEdit *>(control)) {
            *ok = true;
            return edit->toPlainText();
        }
        break;
    case Kind::TextEdit:
        if (auto *edit = qobject_cast<QTextEdit *>(control)) {
            *ok = true;
            return edit->toPlainText();
        }
        break;
    case Kind::ComboTag:
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            *ok = true;
            const int index = combo->currentIndex();
            return index < 0 ? QVariant() : combo->itemData(index);
        }
        break;
    case Kind::ComboText:
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            *ok = true;
            // An editable box can hold typed text while no item is selected, so its text counts at
            // index -1; for a fixed list that index means nil.
            return combo->currentIndex() < 0 && !combo->isEditable() ? QVariant()
                                                                     : QVariant(combo->currentText());
        }
        break;
    case Kind::ButtonGroupTag: {
        *ok = true;
        for (QAbstractButton *button : taggedButtons(control)) {
            if (button->isChecked())
                return button->property("tag");
        }
        return QVariant();
    }
    case Kind::Property:
        // Once the derived part of a control is destroyed, its meta-object is that of a base
        // class, so this test does for properties what the casts do for the other kinds.
        if (control->metaObject()->inherits(m_property.enclosingMetaObject())) {
            *ok = true;
            if (QDateTimeEdit *edit = dateEditWithSpecialValue(control);
                edit && edit->dateTime() == edit->minimumDateTime())
                return QVariant();
            return m_property.read(control);
        }
        break;
    case Kind::Enabled:
    case Kind::Hidden:
        break;
    }
    return QVariant();
}

// Puts an already transformed value into the control and returns whether anything had to change.
// Each case compares first, so that showing the same value again causes no signals and does not
// disturb the user.
bool Binding::showValue(const QVariant &value)
{
    QWidget *control = m_control;
    if (!control)
        return false;
    const bool nil = kvcIsNil(value);
    const bool hasPlaceholder = m_options.nullPlaceholder.isValid();
    const QVariant shown = nil && hasPlaceholder ? m_options.nullPlaceholder : value;
    // Signals emitted by the setters below reach controlChanged() while this flag is set and are
    // ignored. The earlier state comes back on each way out.
    const QScopedValueRollback<bool> guard(m_updatingControl, true);
    bool changed = false;

    auto showText = [&](auto *edit, const QString &current, auto setText) {
        if (hasPlaceholder) {
            if (m_originalPlaceholder.isNull())
                m_originalPlaceholder = edit->placeholderText();
            edit->setPlaceholderText(nil ? m_options.nullPlaceholder.toString() : m_originalPlaceholder);
        }
        // Taken from value and not from shown: nil leaves the field empty, so a placeholder is
        // never real text that could be written to the object.
        const QString text = textOf(value);
        // Setting the text of an editor also discards its undo history, which equal text must not
        // do.
        if (current != text) {
            setText(text);
            changed = true;
        }
    };

    switch (m_kind) {
    case Kind::LineEdit:
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            showText(edit, edit->text(), [edit](const QString &t) { edit->setText(t); });
        break;
    case Kind::PlainTextEdit:
        if (auto *edit = qobject_cast<QPlainTextEdit *>(control))
            showText(edit, edit->toPlainText(), [edit](const QString &t) { edit->setPlainText(t); });
        break;
    case Kind::TextEdit:
        if (auto *edit = qobject_cast<QTextEdit *>(control))
            showText(edit, edit->toPlainText(), [edit](const QString &t) { edit->setPlainText(t); });
        break;
    case Kind::ComboTag:
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            int index = -1;
            if (!kvcIsNil(shown)) {
                for (int i = 0; i < combo->count(); ++i) {
                    // The loose comparison lets item data 3 match a stored "3". The first match
                    // wins, and without one the index stays -1, which clears the selection.
                    if (looselyEqual(combo->itemData(i), shown)) {
                        index = i;
                        break;
                    }
                }
            }
            if (combo->currentIndex() != index) {
                combo->setCurrentIndex(index);
                changed = true;
            }
        }
        break;
    case Kind::ComboText:
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            const QString text = textOf(shown);
            if (combo->isEditable()) {
                if (combo->currentText() != text) {
                    combo->setEditText(text);
                    changed = true;
                }
            } else {
                // Nil selects nothing; searching for its empty text could hit an item with an
                // empty label.
                const int index = kvcIsNil(shown) ? -1 : combo->findText(text);
                if (combo->currentIndex() != index) {
                    combo->setCurrentIndex(index);
                    changed = true;
                }
            }
        }
        break;
    case Kind::ButtonGroupTag: {
        const QList<QAbstractButton *> buttons = taggedButtons(control);
        QAbstractButton *wanted = nullptr;
        if (!kvcIsNil(shown)) {
            for (QAbstractButton *button : buttons) {
                if (looselyEqual(button->property("tag"), shown)) {
                    wanted = button;
                    break;
                }
            }
        }
        // Checked before the others are cleared, so an exclusive group switches over by itself.
        // The loop below then deals with groups that are not exclusive and with values that match
        // no button.
        if (wanted && !wanted->isChecked()) {
            wanted->setChecked(true);
            changed = true;
        }
        for (QAbstractButton *button : buttons) {
            if (button != wanted && button->isChecked()) {
                setCheckedAllowingNone(button, false);
                changed = true;
            }
        }
        break;
    }
    case Kind::Enabled: {
        // The attribute is set when the widget itself is disabled, so being equal to the wanted
        // enabled state means a mismatch: true and true is a disabled widget that should be
        // enabled.
        const bool enabled = kvcBoolValue(shown);
        // The widget's own flag, not isEnabled(), which also reflects its parents.
        if (control->testAttribute(Qt::WA_ForceDisabled) == enabled) {
            control->setEnabled(enabled);
            changed = true;
        }
        break;
    }
    case Kind::Hidden: {
        const bool hidden = kvcBoolValue(shown);
        // A child never shown or hidden explicitly would appear with its parent: make it explicit.
        if (control->isHidden() != hidden || !control->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            control->setHidden(hidden);
            changed = true;
        }
        break;
    }
    case Kind::Property: {
        if (!control->metaObject()->inherits(m_property.enclosingMetaObject()))
            break;
        // Nil goes to the minimum, which displays the special value text; controlValue() reads the
        // minimum back as nil.
        if (QDateTimeEdit *edit = dateEditWithSpecialValue(control); edit && kvcIsNil(shown)) {
            if (edit->dateTime() != edit->minimumDateTime()) {
                edit->setDateTime(edit->minimumDateTime());
                changed = true;
            }
            break;
        }
        const QMetaType type = m_property.metaType();
        QVariant converted;
        if (!kvcIsNil(shown)) {
            // Booleans go through kvcBoolValue(), so a check box judges a value by the same rule
            // as the enabled and hidden bindings.
            if (type.id() == QMetaType::Bool) {
                converted = kvcBoolValue(shown);
            } else {
                converted = shown;
                if (converted.metaType() != type && !converted.convert(type))
                    converted = QVariant();
            }
        }
        // Nil and values that cannot be converted become the default of the property's type: "abc"
        // for an int property shows 0, and nil for a text property shows an empty text.
        if (!converted.isValid())
            converted = QVariant(type);
        if (!kvcValuesEqual(m_property.read(control), converted)) {
            m_property.write(control, converted);
            changed = true;
        }
        break;
    }
    }
    return changed;
}

Binding *Binding::binding(QWidget *control, const QString &name)
{
    if (!control)
        return nullptr;
    // Only direct children belong to this control; a deeper search would find the bindings of
    // widgets inside it. An ended binding may still be waiting for its deletion, hence the
    // isBound() test.
    const auto all = control->findChildren<Binding *>(QString(), Qt::FindDirectChildrenOnly);
    for (Binding *binding : all) {
        if (binding->isBound() && binding->m_name == name)
            return binding;
    }
    return nullptr;
}

QList<Binding *> Binding::bindings(QWidget *control)
{
    QList<Binding *> result;
    if (!control)
        return result;
    const auto all = control->findChildren<Binding *>(QString(), Qt::FindDirectChildrenOnly);
    for (Binding *binding : all) {
        if (binding->isBound())
            result.append(binding);
    }
    return result;
}

void Binding::unbind(QWidget *control, const QString &name)
{
    if (Binding *existing = binding(control, name))
        existing->unbind();
}

int Binding::unbindAll(QWidget *root)
{
    if (!root)
        return 0;
    int count = 0;
    // findChildren() leaves out the root itself, so it is added first.
    QList<QWidget *> widgets {root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        for (Binding *binding : bindings(widget)) {
            // Deletion is deferred, so the other pointers in the list are not invalidated by this
            // call.
            binding->unbind();
            ++count;
        }
    }
    return count;
}

// Reads entries separated by ";", each a name, "=", a key path and then parts led by "|" for a
// transformer or "!" for an option. On failure the error is set and declarations is left as it
// was, since the result is handed over only at the end.
bool Binding::parseDeclarations(const QString &text, QList<Declaration> *declarations, QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    QList<Declaration> result;
    const QStringList entries = text.split(QLatin1Char(';'));
    for (const QString &rawEntry : entries) {
        const QString entry = rawEntry.trimmed();
        if (entry.isEmpty())
            continue;
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // Catches both a missing "=" (-1) and an empty name (0). Only the first "=" separates, so
        // the one in "placeholder=" remains part of the rest.
        if (equals <= 0)
            return fail(QStringLiteral("\"%1\" has no binding name before \"=\"").arg(entry));
        Declaration declaration;
        declaration.name = entry.left(equals).trimmed();
        const QString rest = entry.mid(equals + 1);
        qsizetype position = 0;
        // Reads up to the next marker without consuming it. For "flag|NSNegateBoolean!continuous"
        // the first call stops at position 4, the loop below takes the "|" and the next call stops
        // at 20, before the "!".
        auto nextToken = [&rest, &position]() {
            const qsizetype start = position;
            while (position < rest.size() && rest.at(position) != QLatin1Char('|')
                && rest.at(position) != QLatin1Char('!'))
                ++position;
            return rest.mid(start, position - start).trimmed();
        };
        declaration.keyPath = nextToken();
        if (declaration.keyPath.isEmpty() || declaration.keyPath.contains(QLatin1Char(' ')))
            return fail(QStringLiteral("\"%1\" has no valid key path").arg(entry));
        // A marker at the very end still gets a turn, with an empty token, and is rejected. If
        // several transformers are given, the last one counts.
        while (position < rest.size()) {
            const QChar marker = rest.at(position++);
            const QString token = nextToken();
            if (marker == QLatin1Char('|')) {
                if (token.isEmpty())
                    return fail(QStringLiteral("\"%1\" names no value transformer after \"|\"").arg(entry));
                declaration.options.valueTransformerName = token;
            } else if (token == QLatin1String("continuous")) {
                declaration.options.continuouslyUpdatesValue = true;
            } else if (token.startsWith(QLatin1String("placeholder="))) {
                // The placeholder is kept as text and cannot contain ";", "|" or "!", which would
                // end it. showValue() converts it where a property has another type.
                declaration.options.nullPlaceholder = token.mid(int(qstrlen("placeholder="))).trimmed();
            } else {
                return fail(QStringLiteral("\"%1\" has the unknown option \"!%2\"").arg(entry, token));
            }
        }
        result.append(declaration);
    }
    if (declarations)
        *declarations = result;
    return true;
}

QList<Binding *> Binding::bindAll(QWidget *root, KeyValueCoding *object)
{
    QList<Binding *> made;
    if (!root || !object)
        return made;
    // Walks the tree level by level. The interface name is tested only on children, so a root that
    // carries one is still bound.
    QList<QWidget *> pending {root};
    while (!pending.isEmpty()) {
        QWidget *widget = pending.takeFirst();
        const QVariant declared = widget->property(PlatformKeys::BindingsPropertyName);
        if (declared.isValid()) {
            QList<Declaration> declarations;
            QString error;
            // One bad entry costs the widget all its declared bindings, as the list then stays
            // empty; the walk goes on with its children.
            if (!parseDeclarations(declared.toString(), &declarations, &error)) {
                qCWarning(lcPlatform).noquote()
                    << "Binding: the bindings of" << widget->metaObject()->className() << widget->objectName()
                    << "cannot be read:" << error;
            }
            for (const Declaration &declaration : std::as_const(declarations)) {
                // A declaration that cannot be bound is logged by bind() and left out of the
                // result, while the remaining ones are still tried.
                if (Binding *binding =
                        bind(widget, declaration.name, object, declaration.keyPath, declaration.options))
                    made.append(binding);
            }
        }
        // The children now include the bindings just made, which the cast to QWidget drops.
        for (QObject *child : widget->children()) {
            auto *childWidget = qobject_cast<QWidget *>(child);
            // Another interface file placed inside binds its own widgets.
            if (childWidget && !childWidget->property(PlatformKeys::InterfaceNamePropertyName).isValid())
                pending.append(childWidget);
        }
    }
    return made;
}
