/*
 * Shows one multi-line text of the root object in a field that grows with its content, and, in a
 * second block, a grey line with that object's creation and change dates. The text is read from
 * the object when the views are built and written back when the field loses focus; a change made
 * elsewhere comes in through an observer unless the user is typing. The height the text block asks
 * for depends on whether its text or a placeholder is showing. Both blocks drop their root object
 * in teardown, after which their updates return early.
 */
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_TextContentView.h"

#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLocale>
#include <QTextDocument>

namespace {

const char textTable[] = "SharedEditSheetContentSubViews";

QString text(const char *key)
{
    return L(textTable, key);
}

} // namespace

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SharedEditSheetContentSubView_TextContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SharedEditSheetContentSubView_ChangeAndCreationDate)

SharedEditSheetContentSubView_TextContentView_TextField::
    SharedEditSheetContentSubView_TextContentView_TextField(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    // No scroll bars are needed because the block asks for the full height that heightForWidth
    // reports.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // heightForWidth reads this margin back from the document, so a new value here carries over to
    // the measured height.
    document()->setDocumentMargin(2);
}

int SharedEditSheetContentSubView_TextContentView_TextField::heightForWidth(int width) const
{
    // Measured on a copy, so asking never re-wraps the text on screen.
    QTextDocument measure;
    // Font, margin and text must match those of the field, or the copy would wrap at other places
    // than the text on screen.
    measure.setDefaultFont(font());
    measure.setDocumentMargin(document()->documentMargin());
    // An empty text is measured as a single space, so an empty field still gets the height of one
    // line.
    measure.setPlainText(toPlainText().isEmpty() ? QStringLiteral(" ") : toPlainText());
    // QTextDocument takes a negative width as "do not wrap", so the width is kept at 1 or more; 0
    // becomes 1.
    measure.setTextWidth(qMax(1, width));
    // Rounded up and given 2 spare pixels so the last line is not cut: a measured 33.2 becomes 34,
    // then 36.
    return int(std::ceil(measure.size().height())) + 2;
}

void SharedEditSheetContentSubView_TextContentView_TextField::focusInEvent(QFocusEvent *event)
{
    // Sent before the base class handles the focus, so the placeholder is already gone when the
    // field starts its own focus work.
    emit didBecomeFirstResponder();
    QPlainTextEdit::focusInEvent(event);
}

void SharedEditSheetContentSubView_TextContentView_TextField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A menu or popup of the field itself does not end the editing.
    if (event->reason() != Qt::PopupFocusReason)
        emit editingEnded();
}

SharedEditSheetContentSubView_TextContentView::SharedEditSheetContentSubView_TextContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetTitledContentSubView(sheet, contentView)
    , m_objectForText(contentView ? contentView->rootObject() : nullptr)
{
    // The key is asked for once and kept, so that observing, reading and storing use the same key
    // even if the delegate would later answer differently.
    m_keyForAddedObserver = keyForText();
    if (m_objectForText && !m_keyForAddedObserver.isEmpty()) {
        m_observer = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { observedTextDidChange(); }, this);
        // Watches this one key of the root object; without a root object there is no observer, and
        // the later methods check for that.
        m_observer->setObjectsToObserve({m_objectForText}, {m_keyForAddedObserver});
    }
}

// Falls back to "text" when there is no sheet, no delegate, or the delegate answers with an empty
// key, so the result is never empty.
QString SharedEditSheetContentSubView_TextContentView::keyForText() const
{
    EditSheetView *sheet = editSheetView();
    EditSheetViewDelegate *delegate = sheet ? sheet->editSheetViewDelegate() : nullptr;
    const QString key = delegate ? delegate->keyForTextInTextObject(sheet) : QString();
    return key.isEmpty() ? QStringLiteral("text") : key;
}

QString SharedEditSheetContentSubView_TextContentView::title() const
{
    return text("_SharedEditSheetContentSubView_TextContentView_Title");
}

void SharedEditSheetContentSubView_TextContentView::buildContentViews()
{
    BaseEditSheetTitledContentSubView::buildContentViews();
    m_textField = new SharedEditSheetContentSubView_TextContentView_TextField(this);
    m_textField->setGeometry(rectForContent());
    EditSheetViewContentView *content = editSheetViewContentView();
    // Read-only mode is taken over here, when the field is built; the later checks ask the field
    // itself rather than the content view.
    m_textField->setReadOnly(content && content->isInReadOnlyMode());
    QFont font = m_textField->font();
    font.setPointSizeF(baseFontSize());
    m_textField->setFont(font);
    QPalette palette = m_textField->palette();
    if (content)
        palette.setColor(QPalette::Base, content->backgroundColorForContent());
    m_textField->setPalette(palette);
    if (m_objectForText) {
        // The stored text goes in before textChanged is connected, so filling the field does not
        // count as typing and does not scroll the sheet to this block.
        const QVariant value = m_objectForText->valueForKey(m_keyForAddedObserver);
        if (!value.isNull())
            m_textField->setPlainText(value.toString());
    }
    connect(m_textField, &QPlainTextEdit::textChanged, this,
        &SharedEditSheetContentSubView_TextContentView::textDidChange);
    connect(m_textField, &SharedEditSheetContentSubView_TextContentView_TextField::editingEnded, this,
        &SharedEditSheetContentSubView_TextContentView::textDidEndEditing);
    connect(m_textField, &SharedEditSheetContentSubView_TextContentView_TextField::didBecomeFirstResponder,
        this, [this] {
            // A read-only field can still receive focus, and then keeps its placeholder. An
            // editable one loses it here and gets it back from updatePlaceholder if it is still
            // empty when editing ends.
            if (m_textField->isReadOnly())
                return;
            setPlaceholderText(QString());
            m_textField->setVisible(true);
        });
    m_textField->show();
    updatePlaceholder();
}

// Picks the placeholder from the field's present text and mode, and asks for a new height because
// requiredHeightForWidth depends on that choice. Does nothing before the field is built.
void SharedEditSheetContentSubView_TextContentView::updatePlaceholder()
{
    if (!m_textField)
        return;
    const bool empty = m_textField->toPlainText().isEmpty();
    // The field stays in place while it is empty, so a click on the placeholder reaches it; the
    // placeholder label is drawn over it.
    // A read-only editor invites no writing.
    setPlaceholderText(!empty           ? QString()
            : m_textField->isReadOnly() ? text("_EditSheet_ReadOnly_EmptyPlaceholder")
                                        : text("_SharedEditSheetContentSubView_TextContentView_Placeholder"));
    // An empty field paints no background of its own, which would otherwise compete with the
    // placeholder label.
    m_textField->setBackgroundVisible(!empty);
    m_textField->viewport()->setAutoFillBackground(!empty);
    requiredHeightDidChange();
}

void SharedEditSheetContentSubView_TextContentView::layoutContentViews()
{
    BaseEditSheetTitledContentSubView::layoutContentViews();
    if (m_textField)
        m_textField->setGeometry(rectForContent());
}

qint64 SharedEditSheetContentSubView_TextContentView::requiredHeightForWidth(qint64 width)
{
    qint64 height = BaseEditSheetTitledContentSubView::requiredHeightForWidth(width);
    // The field adds its height when no placeholder is set. Text deleted during editing leaves the
    // placeholder unset until focus is lost, so the field keeps a one-line height meanwhile.
    if (m_textField && placeholderText().isEmpty())
        height += m_textField->heightForWidth(int(width));
    return height;
}

void SharedEditSheetContentSubView_TextContentView::placeholderTextHasBeenClicked()
{
    // Giving the field focus is enough: its focus event emits didBecomeFirstResponder, and the
    // handler connected in buildContentViews clears the placeholder.
    if (m_textField && !m_textField->isReadOnly())
        m_textField->setFocus(Qt::MouseFocusReason);
}

void SharedEditSheetContentSubView_TextContentView::textDidChange()
{
    // Set while observedTextDidChange replaces the text; without this check a change from
    // elsewhere would scroll the sheet to this block.
    if (m_showingText)
        return;
    requiredHeightDidChange();
    if (EditSheetViewContentView *content = editSheetViewContentView())
        content->scrollViewToVisible(this);
}

// Stores the typed text once per editing session, not per keystroke. Read-only fields leave here,
// so they never write.
void SharedEditSheetContentSubView_TextContentView::textDidEndEditing()
{
    if (!m_textField || !m_objectForText || m_textField->isReadOnly())
        return;
    const QString typed = m_textField->toPlainText();
    // Unchanged text is not written. A missing value reads as an empty string, so entering and
    // leaving an empty field stores nothing. When the new text is stored, the observer finds it
    // equal to the field's text and stops there.
    if (m_objectForText->isAlive() && m_objectForText->valueForKey(m_keyForAddedObserver).toString() != typed)
        m_objectForText->setValueForKey(typed, m_keyForAddedObserver);
    updatePlaceholder();
}

void SharedEditSheetContentSubView_TextContentView::observedTextDidChange()
{
    // What the user is typing wins over a change from elsewhere.
    if (!m_textField || !m_objectForText || m_textField->isBeingEdited())
        return;
    const QString stored = m_objectForText->valueForKey(m_keyForAddedObserver).toString();
    // Replacing equal text would needlessly reset the cursor and the undo history.
    if (stored == m_textField->toPlainText())
        return;
    // setPlainText emits textChanged before it returns, so the flag has to be set around the call;
    // updatePlaceholder then asks for the new height.
    m_showingText = true;
    m_textField->setPlainText(stored);
    m_showingText = false;
    updatePlaceholder();
}

void SharedEditSheetContentSubView_TextContentView::teardown()
{
    // The observer loses its target before its objects are released, so letting go of them cannot
    // call back into this block.
    if (m_observer) {
        m_observer->setTarget(nullptr);
        m_observer->flushObservedObjects();
    }
    // Cuts the field's signals to this block, so a focus loss while the sheet closes no longer
    // reaches textDidEndEditing.
    if (m_textField)
        m_textField->disconnect(this);
    m_objectForText = nullptr;
    BaseEditSheetTitledContentSubView::teardown();
}

SharedEditSheetContentSubView_ChangeAndCreationDate::SharedEditSheetContentSubView_ChangeAndCreationDate(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetTitledContentSubView(sheet, contentView)
    , m_objectForChangeDate(contentView ? contentView->rootObject() : nullptr)
{
    if (!m_objectForChangeDate)
        return;
    NotificationCenter *center = NotificationCenter::defaultCenter();
    // One handler serves both notifications. The object is passed as its KeyValueCoding base, a
    // pointer that can differ from the ManagedObject pointer, so the cast matters for matching.
    for (const char *name : {ModelKeys::BaseObjectChangeDateDidChangeNotificationName,
             ModelKeys::BaseObjectCreationDateDidChangeNotificationName})
        center->addObserver(this, QLatin1String(name),
            static_cast<const KeyValueCoding *>(m_objectForChangeDate),
            [this](const Notification &) { updateChangeDateString(); });
}

QString SharedEditSheetContentSubView_ChangeAndCreationDate::title() const
{
    return text("_SharedEditSheetContentSubView_ChangeAndCreationDate_Title");
}

void SharedEditSheetContentSubView_ChangeAndCreationDate::buildContentViews()
{
    BaseEditSheetTitledContentSubView::buildContentViews();
    m_textField = new QLabel(this);
    m_textField->setGeometry(rectForContent());
    m_textField->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Word wrap makes the label's heightForWidth depend on the width, which requiredHeightForWidth
    // relies on.
    m_textField->setWordWrap(true);
    m_textField->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    m_textField->setPalette(palette);
    QFont font = m_textField->font();
    font.setPointSizeF(baseFontSize());
    m_textField->setFont(font);
    m_textField->show();
    updateChangeDateString();
}

QString SharedEditSheetContentSubView_ChangeAndCreationDate::changeDateString(
    const QDateTime &creationDate, const QDateTime &changeDate)
{
    // The default locale decides the wording: a long date, a space, then a short time.
    const QLocale locale;
    auto format = [&locale](const QDateTime &date) {
        return locale.toString(date.date(), QLocale::LongFormat) + QLatin1Char(' ')
            + locale.toString(date.time(), QLocale::ShortFormat);
    };
    // Creation date fills the lowest place marker and change date the next, so a translation may
    // put them in either order. Passing both to one arg call keeps a percent sign in the first
    // from being taken for a marker.
    if (creationDate.isValid() && changeDate.isValid())
        return text("_SharedEditSheetContentSubView_ChangeAndCreationDate_ChangeCreationDate")
            .arg(format(creationDate), format(changeDate));
    if (creationDate.isValid())
        return text("_SharedEditSheetContentSubView_ChangeAndCreationDate_CreationDate")
            .arg(format(creationDate));
    if (changeDate.isValid())
        return text("_SharedEditSheetContentSubView_ChangeAndCreationDate_ChangeDate")
            .arg(format(changeDate));
    // With neither date valid the line is empty, and requiredHeightForWidth then adds nothing for
    // the label.
    return QString();
}

// Can be called by a notification before the label exists or after teardown, hence the checks. A
// date that is not stored becomes an invalid QDateTime, which changeDateString leaves out.
void SharedEditSheetContentSubView_ChangeAndCreationDate::updateChangeDateString()
{
    if (!m_textField || !m_objectForChangeDate || !m_objectForChangeDate->isAlive())
        return;
    const QString line =
        changeDateString(m_objectForChangeDate->valueForKey(QStringLiteral("creationDate")).toDateTime(),
            m_objectForChangeDate->valueForKey(QStringLiteral("changeDate")).toDateTime());
    // An equal line, such as after a second change within the same minute, causes no new layout
    // where the short time has no seconds.
    if (line == m_textField->text())
        return;
    m_textField->setText(line);
    requiredHeightDidChange();
}

void SharedEditSheetContentSubView_ChangeAndCreationDate::layoutContentViews()
{
    BaseEditSheetTitledContentSubView::layoutContentViews();
    if (m_textField)
        m_textField->setGeometry(rectForContent());
}

qint64 SharedEditSheetContentSubView_ChangeAndCreationDate::requiredHeightForWidth(qint64 width)
{
    qint64 height = BaseEditSheetTitledContentSubView::requiredHeightForWidth(width);
    if (m_textField && !m_textField->text().isEmpty())
        height += m_textField->heightForWidth(int(width));
    return height;
}

void SharedEditSheetContentSubView_ChangeAndCreationDate::teardown()
{
    // The notification center is told first, so no date notification arrives while the block is
    // being taken down.
    NotificationCenter::defaultCenter()->removeObserver(this);
    m_objectForChangeDate = nullptr;
    BaseEditSheetTitledContentSubView::teardown();
}
