/*
 * Suggests stored values while the user types and completes the text in the field. The event
 * filter notes whether a key press brings a printable character; the edit that follows reaches
 * userEdited, which refreshes the list through controlTextDidChange and then may put in the first
 * fitting suggestion with its added part selected. typedText leaves that selected part out of a
 * search. setName must supply a name, a key and a context before anything is suggested.
 */
#include "app/Controls/AutoCompletitionComboBox.h"

#include "app/Controls/AutoCompletition.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"

#include "platform/ClassRegistry.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

#include <utility>

AutoCompletitionComboBox::AutoCompletitionComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // Comes first: the line edit used below exists only in an editable box.
    setEditable(true);
    // The box completes by its own rule and never adds what was typed to its list.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    m_list = new QStringListModel(this);
    setModel(m_list);
    setCurrentIndex(-1);
    lineEdit()->installEventFilter(this);
    // textEdited reports the user's edits and not setText, so restoring or completing the text
    // starts no new search.
    connect(lineEdit(), &QLineEdit::textEdited, this, &AutoCompletitionComboBox::userEdited);
    const QString settingKey = QString::fromUtf8(ApplicationKeys::AutoCompletitionEnabledKey);
    m_settingConnection = connect(UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this,
        [this, settingKey](const QString &key) {
            if (key == settingKey)
                readCompletionSetting();
        });
    readCompletionSetting();
}

AutoCompletitionComboBox::~AutoCompletitionComboBox()
{
    teardown();
}

// Afterwards setting changes no longer arrive, and without a context edits give no suggestions.
void AutoCompletitionComboBox::teardown()
{
    disconnect(m_settingConnection);
    m_context = nullptr;
}

void AutoCompletitionComboBox::readCompletionSetting()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString settingKey = QString::fromUtf8(ApplicationKeys::AutoCompletitionEnabledKey);
    // Unset counts as on, as start-up writes it.
    m_completes = !defaults->hasKey(settingKey) || defaults->boolForKey(settingKey);
}

void AutoCompletitionComboBox::setName(
    const QString &name, const QString &andKey, ManagedObjectContext *andContext)
{
    m_name = name;
    m_key = andKey;
    m_context = andContext;
    // Another attribute has its own values, to be prepared on the next focus.
    m_warmedUp = false;
}

QString AutoCompletitionComboBox::typedText() const
{
    QString typed = currentText();
    const QLineEdit *edit = lineEdit();
    // With "Anna" in the field and its last "a" selected as completion, the typed text is "Ann".
    // Any other selection is left out likewise.
    if (edit && edit->hasSelectedText()) {
        const qsizetype start = edit->selectionStart();
        const qsizetype length = edit->selectedText().size();
        if (start >= 0 && start + length <= typed.size())
            typed.remove(start, length);
    }
    return typed;
}

void AutoCompletitionComboBox::controlTextDidChange()
{
    const QString typed = typedText();
    QStringList suggestions;
    if (!m_name.isEmpty() && !m_key.isEmpty() && !typed.isEmpty() && m_context) {
        // The typed text itself is never suggested; a value differing from it in case is.
        suggestions = AutoCompletition::autoCompletitionStringsForObjectName(
            m_name, m_key, m_context, typed, QStringList {typed});
    }
    // Set even for an empty result, so showPopup does not search again.
    m_computed = true;
    setSuggestions(suggestions);
}

void AutoCompletitionComboBox::setSuggestions(const QStringList &suggestions)
{
    m_currentAutoCompletitions = suggestions;
    // Rows are replaced, not reset: a reset of the model would empty the field's text.
    QLineEdit *edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = int(edit->selectedText().size());
    if (m_list->rowCount() > 0)
        m_list->removeRows(0, m_list->rowCount());
    if (!suggestions.isEmpty()) {
        m_list->insertRows(0, int(suggestions.size()));
        for (int i = 0; i < suggestions.size(); ++i)
            m_list->setData(m_list->index(i), suggestions[i]);
    }
    // A box whose list was empty can make the first inserted row current, which would put that
    // suggestion in the field.
    if (currentIndex() != -1)
        setCurrentIndex(-1);
    // setText drops the selection and the undo history, so it is called only when the text did
    // change.
    if (edit->text() != text) {
        edit->setText(text);
        if (selectionStart >= 0)
            edit->setSelection(selectionStart, selectionLength);
        else
            edit->setCursorPosition(cursor);
    }
}

QString AutoCompletitionComboBox::completedString(const QString &typed) const
{
    if (!m_completes)
        return QString();
    return AutoCompletition::completedString(m_currentAutoCompletitions, typed);
}

void AutoCompletitionComboBox::userEdited(const QString &text)
{
    if (m_completing)
        return;
    // Read and cleared at once: a paste from the menu brings no key press and must not count as
    // typed.
    const bool typedCharacter = std::exchange(m_typedCharacter, false);
    // Runs before the tests below, so deleting text refreshes the suggestions too.
    controlTextDidChange();
    QLineEdit *edit = lineEdit();
    if (!m_completes || !typedCharacter || edit->cursorPosition() != text.size())
        return;
    const QString completion = completedString(text);
    // The match also accepts suggestions shorter than the text; these add nothing.
    if (completion.size() <= text.size())
        return;
    m_completing = true;
    edit->setText(completion);
    // For "ann" and "Anna" this is setSelection(4, -1): the text takes the suggestion's case, the
    // final "a" is selected and the cursor stands at 3, so the next character replaces the added
    // part.
    edit->setSelection(int(completion.size()), -int(completion.size() - text.size()));
    m_completing = false;
}

void AutoCompletitionComboBox::showPopup()
{
    if (!m_computed)
        controlTextDidChange();
    QComboBox::showPopup();
}

bool AutoCompletitionComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only typed characters complete: deleting or cutting never does, or the user could not remove
    // the completed part.
    // The model builds its list of the attribute's values on first use; doing that when the user
    // enters the field keeps the first keystroke as quick as the others.
    if (watched == lineEdit() && event->type() == QEvent::FocusIn && m_context && !m_name.isEmpty()
        && !m_key.isEmpty() && !m_warmedUp) {
        m_warmedUp = true;
        QStringList unused;
        m_context->distinctStringValuesBeginningWith(m_name, m_key, QString(QChar(1)), &unused);
    }
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        // The filter sees the key before the line edit does, so the flag is ready for userEdited.
        // Backspace gives a control character and arrow keys give no text, so neither counts.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        m_typedCharacter = !text.isEmpty() && text.at(0).isPrint();
    }
    return QComboBox::eventFilter(watched, event);
}

KW_REGISTER_CLASS(AutoCompletitionComboBox, QWidget, QWidget *)
