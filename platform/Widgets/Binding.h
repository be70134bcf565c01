#pragma once

#include "platform/ValueTransformer.h"

#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class KeyValueCoding;
class QWidget;

// How a Binding converts and writes values (see Binding).
struct BindingOptions
{
    QString valueTransformerName;
    std::shared_ptr<ValueTransformer> valueTransformer; // used instead of the name when set
    bool continuouslyUpdatesValue = false;
    QVariant nullPlaceholder;
};

// Tells who is interested (a document marking its window as changed) that a control holds an edit
// not yet written to its object (text typed into a field that writes when the editing ends), and
// when that edit ended, written or not.
class BindingEditingNotifier : public QObject
{
    Q_OBJECT
public:
    static BindingEditingNotifier *instance();

signals:
    void controlDidBeginEditing(QWidget *control);
    void controlDidEndEditing(QWidget *control);
};

// Ties a control's value to the value at an object's key path, both ways.
//
// The control shows the value at the key path and follows every change of it, also a change of any
// object along the path (a replaced middle object is followed to its replacement). What the user
// changes in the control is written to the key path. A write never comes back to the control that
// made it, except to show the object's own correction of the value (a model that trims a name).
//
// Binding names and what they tie:
//   "value"          QLineEdit text, QPlainTextEdit/QTextEdit plain text, QAbstractButton checked,
//                    QSpinBox/QDoubleSpinBox/QSlider/QProgressBar value, QDateEdit date, QTimeEdit
//                    time, QDateTimeEdit date and time, editable QComboBox text, QLabel text (shown
//                    only); any other control through its USER property (a class of our own that
//                    declares one is bound through it)
//   "selectedTag"    QComboBox: the item whose itemData is the tag; any other widget: a group of
//                    checkable buttons inside it, each with a dynamic property "tag"
//   "selectedIndex"  QComboBox, QTabWidget, QStackedWidget, QTabBar: current index; QListWidget:
//                    current row
//   "selectedValue"  QComboBox: the current item's text
//   "enabled", "hidden"   shown only
//   any other name   the control's Q_PROPERTY of that name; written back when it has a NOTIFY signal
//
// Options: a value transformer (transformedValue on the way to the control, reverseTransformedValue on
// the way back; a one-way transformer makes the binding show only); continuous updates (text fields
// and spin boxes write on every change; otherwise text is written when editing finished, on Return
// or when the field loses focus, and spin boxes stop keyboard tracking); a null placeholder (a text
// field shows it as its placeholder text while the value is nil; other controls show it as the value).
// A QDateTimeEdit family control with a special value text shows nil as its minimum and writes its
// minimum back as nil.
//
// Declared in an interface file, as the dynamic string property "kwBindings" of a widget:
//
//     kwBindings = "value=selection.name!continuous; enabled=selection.canEdit|NSNegateBoolean"
//
//     bindings := binding { ";" binding }
//     binding  := name "=" keyPath { option }
//     option   := "|" TransformerName       value transformer registered under that name
//               | "!continuous"             continuous updates
//               | "!placeholder=" text      null placeholder (text up to the next "!", "|" or ";")
//
// Blanks around names, key paths and options are ignored. bindAll() binds every widget below a root
// that declares bindings, without descending into another interface file instantiated inside it.
//
// A Binding belongs to its control (a child QObject) and ends with unbind(), with the control, or when
// the object is destroyed; after it ended it deletes itself in a later pass of the event loop, so keep
// it in a QPointer. Binding a control again under the same name replaces the earlier binding.
// Main thread only.
class Binding : public QObject
{
    Q_OBJECT
public:
    using Options = BindingOptions;

    struct Declaration
    {
        QString name;
        QString keyPath;
        Options options;
    };

    // Answers the new binding, or null (logged) when the control has no such binding or the named
    // transformer does not exist.
    static Binding *bind(QWidget *control, const QString &name, KeyValueCoding *object,
        const QString &keyPath, const Options &options = Options());
    static QList<Binding *> bindAll(QWidget *root, KeyValueCoding *object);
    // Ends every binding of root and of the widgets below it; answers how many.
    static int unbindAll(QWidget *root);
    static void unbind(QWidget *control, const QString &name);
    static Binding *binding(QWidget *control, const QString &name);
    static QList<Binding *> bindings(QWidget *control);

    // Reads a "kwBindings" text; answers false and the first problem in error when it is malformed.
    static bool parseDeclarations(
        const QString &text, QList<Declaration> *declarations, QString *error = nullptr);

    ~Binding() override;

    void unbind();
    bool isBound() const { return m_bound; }
    QWidget *control() const;
    KeyValueCoding *object() const { return m_object; }
    QString name() const { return m_name; }
    QString keyPath() const { return m_keyPath; }
    const Options &options() const { return m_options; }
    // True when changes of the control are written to the object.
    bool writesBack() const;

    // Shows the object's current value in the control again.
    void refresh();

    // The name of the undo step a control's edits make: the control's property of this name, else
    // its accessible name.
    static constexpr char undoActionNamePropertyName[] = "kwUndoActionName";

signals:
    void didUnbind();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind {
        Property,
        LineEdit,
        PlainTextEdit,
        TextEdit,
        ComboTag,
        ComboText,
        ButtonGroupTag,
        Enabled,
        Hidden,
    };

    Binding(QWidget *control, const QString &name, KeyValueCoding *object, const QString &keyPath,
        const Options &options);
    bool resolve();
    void connectControl();
    void end(bool deleteLater);

    Q_INVOKABLE void controlChanged();
    void editingFinished();
    bool isTextKind() const;
    // Continuous writes of typed text: one run of edits until the editing ends.
    bool isTypingRun() const;
    // Text typed into a field that writes when the editing ends: told once, and when it ended.
    void beganUnwrittenEdit();
    void endUnwrittenEdit();
    QString undoActionName() const;
    void objectChanged();
    // The control's value; ok is false when there is none to write (the control is going away).
    QVariant controlValue(bool *ok) const;
    // Shows value (already transformed); answers false when the control already showed it.
    bool showValue(const QVariant &value);
    QVariant valueForControl() const;

    QPointer<QWidget> m_control;
    QString m_name;
    KeyValueCoding *m_object;
    QString m_keyPath;
    Options m_options;
    std::shared_ptr<ValueTransformer> m_transformer;
    Kind m_kind = Kind::Property;
    QMetaProperty m_property;
    QString m_originalPlaceholder;
    int m_observation = 0;
    bool m_bound = false;
    bool m_updatingControl = false;
    bool m_writing = false;
    bool m_propertyConnected = false;
    bool m_holdsUnwrittenEdit = false;
    QList<QMetaObject::Connection> m_connections;
};

namespace PlatformKeys {
inline constexpr char BindingsPropertyName[] = "kwBindings";
// Dynamic property set on the root widget of every interface file instantiation (its file name).
inline constexpr char InterfaceNamePropertyName[] = "kwInterfaceName";
} // namespace PlatformKeys
