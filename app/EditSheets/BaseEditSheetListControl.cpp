/*
 * Implements the cells of a list row as light objects that paint their value themselves and make a
 * real editing widget only while one is needed. Values come in through setValue. An edit leaves
 * through handOn, which passes the cell to its row. For editing, makeEditor places a host widget
 * over the cell with the editor inside it, eventFilter follows focus, Tab and pointer, and
 * dropEditorIfUnused takes the pair away again and lets the cell paint. Because painted text and
 * widget replace each other in place, their fonts and insets have to agree. Row heights come from
 * minimumRequiredHeightForWidth, where a text cache keeps repeated layouts cheap.
 */
#include "app/EditSheets/BaseEditSheetListControl.h"

#include "app/Controls/DateCheckSupport.h"
#include "app/Controls/DateCheckTextField.h"
#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/EditSheetGeometry.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Model/ManagedObject.h"

#include "platform/KeyValueCoding.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// How long a date field stays after the pointer left, so that its calendar button can fade out.
constexpr int dateFieldLingerMs = 250;

// Borderless and without background: the row's stripes show through.
void makePlain(QWidget *widget)
{
    // Text widgets fill their background from Base and plain ones from Window, so both roles are
    // cleared.
    widget->setAutoFillBackground(false);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    widget->setPalette(palette);
}

// Where a borderless line edit puts its one line of text inside the given rectangle.
QRect lineEditTextRect(const QRect &field, const QFontMetrics &metrics)
{
    // The +1 rounds an odd remainder up: a 16 high field with a 13 high font puts the text (16 -
    // 13 + 1) / 2 = 2 below the field's top.
    constexpr int horizontalMargin = 2;
    const int y = field.y() + (field.height() - metrics.height() + 1) / 2;
    return QRect(field.x() + horizontalMargin, y, field.width() - 2 * horizontalMargin, metrics.height());
}

// Grows the rectangle outwards to whole points, so nothing of it is cut off: left 2.5 and right
// 12.5 become left 2 and width 13 - 2 = 11.
QRect integral(const QRectF &rect)
{
    const int left = int(std::floor(rect.left()));
    const int top = int(std::floor(rect.top()));
    return QRect(left, top, int(std::ceil(rect.right())) - left, int(std::ceil(rect.bottom())) - top);
}

// The largest rectangle of the size's proportions inside bounds, centred.
QRectF fittedRect(const QRectF &bounds, const QSizeF &size)
{
    // A size without area has no proportions to keep; the null rectangle returned here then draws
    // nothing.
    if (size.isEmpty())
        return QRectF();
    // Scales up as well as down: a 32 by 16 size in a 16 by 16 box becomes 16 by 8, with 4 points
    // free above and below.
    QRectF fitted(QPointF(), size.scaled(bounds.size(), Qt::KeepAspectRatio));
    fitted.moveCenter(bounds.center());
    return fitted;
}

} // namespace

// The row becomes the QObject parent and so deletes the cell along with itself. The 100 by 24
// geometry only stands in until the row's layout calls setGeometry.
BaseEditSheetListControl::BaseEditSheetListControl(BaseEditSheetListContentSubViewRowView *row)
    : QObject(row)
    , m_row(row)
    , m_geometry(0, 0, 100, 24)
{
    // Taken once: a change of the font size or of the read-only state recreates the rows.
    if (BaseEditSheetListContentSubView *list = listContentSubView()) {
        m_font = list->cellFont();
        m_baseFontSize = list->baseFontSize();
        // The ratio of the list's font size to its unadjusted one. Measures given in points for
        // the normal size, such as minimum heights and image sides, are multiplied by it.
        m_scale = m_baseFontSize / list->unadjustedBaseFontSize();
        m_readOnly = list->editSheetViewContentView() && list->editSheetViewContentView()->isInReadOnlyMode();
    }
}

BaseEditSheetListControl::~BaseEditSheetListControl()
{
    // The editing widget loses the keyboard as it goes; that must not reach a cell half destroyed.
    if (m_editor) {
        m_editor->removeEventFilter(this);
        m_editor->disconnect(this);
    }
    // Takes the editor along, which is the host's child. Derived destructors run before this one,
    // so a cell that must wind up its editor, as the date cell does, still finds it there.
    delete m_host;
}

BaseEditSheetListContentSubView *BaseEditSheetListControl::listContentSubView() const
{
    return m_row ? m_row->listContentSubView() : nullptr;
}

QWidget *BaseEditSheetListControl::paintingWidget() const
{
    return m_row;
}

qint64 BaseEditSheetListControl::minimumRequiredHeightForWidth(qint64) const
{
    // At scale 1 this is 15 + 9 = 24, the height a cell is made with; at scale 1.25 it is 27.75,
    // cut to 27. Cells whose text can wrap replace this and look at the width.
    return qint64(std::trunc(15 * scale() + 9));
}

QRect BaseEditSheetListControl::rectForContent() const
{
    // In a cell of 100 by 24 this gives x 4, y 3, width 92, height 16: four points in on each
    // side, then one point up. Painting, editors and height measuring build on these insets, so a
    // change here has to be followed there.
    return rect().adjusted(4, 4, -4, -4).translated(0, -1);
}

void BaseEditSheetListControl::setGeometry(const QRect &frame)
{
    // The host takes the frame in the row's coordinates and the editor a rectangle inside the
    // host. Without an editor the stored frame waits for makeEditor, which gives it to a new host.
    if (frame == m_geometry)
        return;
    m_geometry = frame;
    if (m_host) {
        m_host->setGeometry(frame);
        if (m_editor)
            m_editor->setGeometry(editorRect());
    }
}

void BaseEditSheetListControl::paint(QPainter &) const { }

bool BaseEditSheetListControl::isPainted() const
{
    // An editor inside a hidden row does not count as visible either, so the answer depends on
    // what is on screen and not just on whether a widget exists.
    return !m_editor || !m_editor->isVisible();
}

bool BaseEditSheetListControl::mousePress(QMouseEvent *event)
{
    // A click on a cell that takes the keyboard makes its editing widget, which gets the click.
    if (!hasKeyView() || event->button() != Qt::LeftButton)
        return false;
    // The press was delivered before the editor existed, so it has to be passed on by hand. The
    // order matters: forwardToEditor does nothing without an editor, and the widget should have
    // the keyboard when the click places its cursor.
    beginEditing(Qt::MouseFocusReason);
    forwardToEditor(event);
    return true;
}

bool BaseEditSheetListControl::mouseMove(QMouseEvent *event)
{
    // A drag that began on the idle cell selects in its new editing widget.
    if (!m_forwardingPress)
        return false;
    forwardToEditor(event);
    return true;
}

bool BaseEditSheetListControl::mouseRelease(QMouseEvent *event)
{
    if (!m_forwardingPress)
        return false;
    // Ends the forwarding that the press began; later moves are no longer the editor's until
    // another press is forwarded. Sending the release does not set the flag again, since
    // forwardToEditor sets it for presses alone.
    m_forwardingPress = false;
    forwardToEditor(event);
    return true;
}

void BaseEditSheetListControl::update() const
{
    // The cell is no widget, so it asks its row to repaint just the cell's own rectangle.
    if (m_row)
        m_row->update(m_geometry);
}

QWidget *BaseEditSheetListControl::createEditor(QWidget *)
{
    // The answer of a cell without an editing widget; makeEditor then throws its empty host away
    // and the cell goes on painting itself.
    return nullptr;
}

void BaseEditSheetListControl::makeEditor()
{
    // A second call changes nothing, so hovering and the start of editing can both ask for the
    // widget without knowing of each other.
    if (m_editor || !m_row)
        return;
    // The host stands where a cell widget would: the editor keeps the cell's own coordinates.
    auto *host = new QWidget(m_row);
    host->setGeometry(m_geometry);
    QWidget *editor = createEditor(host);
    if (!editor) {
        delete host;
        return;
    }
    // Stored only once createEditor has delivered, so the two members are set together and a cell
    // without an editor never keeps a host.
    m_host = host;
    m_editor = editor;
    editor->setGeometry(editorRect());
    editor->installEventFilter(this);
    host->installEventFilter(this);
    // The host must be shown before editorDidShow, because the date cell reaches there for a
    // button that its field makes on showing. The update afterwards clears the painted value from
    // under the widget.
    host->show();
    editorDidShow();
    update();
}

QWidget *BaseEditSheetListControl::beginEditing(Qt::FocusReason reason)
{
    if (!hasKeyView())
        return nullptr;
    // A row far from the shown part of a long list is hidden until it is needed.
    if (BaseEditSheetListContentSubView *list = listContentSubView())
        list->showRow(m_row);
    makeEditor();
    // Taking the keyboard sends FocusIn through eventFilter, which sets m_editing and scrolls the
    // cell into view. That flag is also what protects the widget from dropEditorIfUnused.
    if (m_editor)
        m_editor->setFocus(reason);
    return m_editor;
}

void BaseEditSheetListControl::dropEditorIfUnused()
{
    // Tested when the timer fires and not when it was started, so a cell that got the keyboard or
    // the pointer back in the meantime keeps its widget.
    if (!m_host || m_editing || keepsEditor() || (m_editor && m_editor->hasFocus()))
        return;
    // Must come while the editor is still in place: the text cell reads the typed text out of the
    // widget here, and afterwards it would be lost.
    editorWillGo();
    QWidget *host = m_host;
    // The members are cleared before the host is hidden, so that Leave or focus events caused by
    // hiding no longer match in eventFilter and cannot restart hover or drop handling.
    m_host = nullptr;
    m_editor = nullptr;
    m_forwardingPress = false;
    host->hide();
    host->deleteLater();
    update();
}

void BaseEditSheetListControl::dropEditorLater(int delayMs)
{
    // The cell is the timer's context, so a cell destroyed before the delay ends gets no call.
    // Several waiting timers do no harm: once the host is gone, the later ones return at the first
    // test.
    QTimer::singleShot(delayMs, this, &BaseEditSheetListControl::dropEditorIfUnused);
}

bool BaseEditSheetListControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Leave && m_row) {
        // The pointer left the editing widget's area, maybe for another cell of the row.
        m_row->updateHoverFromCursor();
        // False lets the host handle the Leave as usual; the filter only listens here.
        return false;
    }
    if (watched != m_editor)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_editing = true;
        scrollToVisible();
        break;
    case QEvent::FocusOut: {
        // A menu or another window taking the keyboard for a while does not end the editing.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // The filter sees the event before the widget's own focusOutEvent, so an
            // editingFinished emitted there arrives with m_editing already false. The widget is
            // still in the middle of this event, which is why it is dropped through a timer of 0
            // ms and not at once.
            m_editing = false;
            editingEnded();
            dropEditorLater(0);
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Tab normally arrives as Key_Backtab but is accepted as Key_Tab with Shift too.
        // Ctrl+Tab without Shift is neither and stays with the widget.
        const bool tab =
            key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        const bool backtab = key->key() == Qt::Key_Backtab
            || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if ((tab || backtab) && listContentSubView()) {
            // The second argument is the direction: true for Tab, false for its reverse. Returning
            // true afterwards keeps the key from the widget, which would otherwise move the focus
            // by itself or type a tab.
            listContentSubView()->moveKeyboardFocus(this, tab);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void BaseEditSheetListControl::forwardToEditor(QMouseEvent *event)
{
    if (!m_editor || !m_host)
        return;
    // The host covers exactly the cell, so a position in the cell is also one in the host and
    // needs no conversion yet.
    const QPoint inHost = event->position().toPoint();
    // A text edit takes the mouse in its viewport, which is a child, so the innermost widget under
    // the point is looked up. Where there is none, as when a drag has left the host, the editor
    // itself becomes the target.
    QWidget *target = m_host->childAt(inHost);
    if (!target || (target != m_editor && !m_editor->isAncestorOf(target)))
        target = m_editor;
    // A mouse event carries its position relative to the receiver, so a new one is made with the
    // point mapped into the target; the global position, buttons and modifiers stay as they were.
    QMouseEvent forwarded(event->type(), QPointF(target->mapFrom(m_host, inHost)), event->globalPosition(),
        event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(target, &forwarded);
    // From here mouseMove and mouseRelease pass their events on as well, until the release resets
    // the flag.
    if (event->type() == QEvent::MouseButtonPress)
        m_forwardingPress = true;
}

void BaseEditSheetListControl::handOn()
{
    // The row gets the cell and not a value. A cell therefore has to store its new state before
    // calling this, as the pop-up menu does with its index and the check box with its state.
    if (m_row)
        m_row->controlDidChangeValue(this);
}

void BaseEditSheetListControl::scrollToVisible()
{
    BaseEditSheetListContentSubView *list = listContentSubView();
    // Scrolls to the cell's own area while it has a host, and to the whole row otherwise.
    if (list && list->editSheetViewContentView())
        list->editSheetViewContentView()->scrollViewToVisible(m_host ? m_host.data() : m_row.data());
}

bool BaseEditSheetListControl::targetAnswersAction() const
{
    // Looks for a slot or invokable method named m_action, inherited ones included. It may take no
    // argument, or one pointer to this cell's class or one of its bases; other parameter lists do
    // not count as an answer.
    if (!m_target || m_action.isEmpty())
        return false;
    const QMetaObject *meta = m_target->metaObject();
    for (int index = 0; index < meta->methodCount(); ++index) {
        const QMetaMethod method = meta->method(index);
        if (method.name() != m_action || method.methodType() == QMetaMethod::Signal)
            continue;
        if (method.parameterCount() == 0)
            return true;
        const QMetaObject *wanted =
            method.parameterCount() == 1 ? method.parameterMetaType(0).metaObject() : nullptr;
        if (wanted && metaObject()->inherits(wanted))
            return true;
    }
    return false;
}

void BaseEditSheetListControl::sendActionToTarget()
{
    // Uses m_target without a test, so call it only after targetAnswersAction has returned true,
    // as the label and image cells do. Both walk the methods in the same order, and the first
    // match is called, once.
    const QMetaObject *meta = m_target->metaObject();
    for (int index = 0; index < meta->methodCount(); ++index) {
        const QMetaMethod method = meta->method(index);
        if (method.name() != m_action || method.methodType() == QMetaMethod::Signal)
            continue;
        if (method.parameterCount() == 0) {
            method.invoke(m_target, Qt::DirectConnection);
            return;
        }
        const QMetaObject *wanted = method.parameterMetaType(0).metaObject();
        if (method.parameterCount() == 1 && wanted && metaObject()->inherits(wanted)) {
            BaseEditSheetListControl *self = this;
            // QGenericArgument wants the address of the value passed, here of the pointer itself,
            // hence the local variable. The type name is the one the method declares, as invoke
            // compares names. The direct connection runs the method before this returns.
            method.invoke(m_target, Qt::DirectConnection,
                QGenericArgument(method.parameterTypes().at(0).constData(), &self));
            return;
        }
    }
}

// ---- field editor

EditSheetListFieldEditor::EditSheetListFieldEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    makePlain(this);
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The document adds no margin of its own, because resizeEvent sets the insets through
    // textOffset; a margin here would shift the typed text against the painted one.
    document()->setDocumentMargin(0);
    setTabChangesFocus(true);
}

// Used by the editor for its margins and by the text cell for painting, so the text stays put when
// one replaces the other. With a font 15 high, a height of 16 gives y = (16 - 15 + 1) / 2 = 1,
// while 32 has room for two lines and gives 0.
QPoint EditSheetListFieldEditor::textOffset(const QFontMetrics &metrics, int height)
{
    // Two points in, as a one-line field; a single line is centred in its height as there.
    const int y = height < 2 * metrics.height() ? std::max(0, (height - metrics.height() + 1) / 2) : 0;
    return QPoint(2, y);
}

void EditSheetListFieldEditor::setText(const QString &text)
{
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

void EditSheetListFieldEditor::resizeEvent(QResizeEvent *event)
{
    // The vertical inset depends on the height, so it is worked out again at each resize: a field
    // that grows from one line to two moves its text to the top.
    const QPoint offset = textOffset(fontMetrics(), event->size().height());
    setViewportMargins(offset.x(), offset.y(), 2, 0);
    QPlainTextEdit::resizeEvent(event);
}

void EditSheetListFieldEditor::keyPressEvent(QKeyEvent *event)
{
    // Return ends the editing of a one-paragraph field instead of breaking the line.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // The keyboard stays in the field, so the same text is reported once more when the focus
        // goes. The receiving textChanged compares with the value handed on last and drops the
        // repetition.
        emit editingFinished();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EditSheetListFieldEditor::focusOutEvent(QFocusEvent *event)
{
    // A context menu opening over the field is not the end of an edit. A change of window does
    // report the text, although eventFilter keeps the cell in its editing state for it.
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        emit editingFinished();
}

void EditSheetListFieldEditor::insertFromMimeData(const QMimeData *source)
{
    // One paragraph: pasted line breaks become spaces.
    QString text = source->text();
    // The pair has to go first: replacing the single characters alone would turn one Windows line
    // break into two spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    insertPlainText(text);
}

// ---- text field

EditSheetListTextFieldControl::EditSheetListTextFieldControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
{
}

QString EditSheetListTextFieldControl::text() const
{
    // While a widget exists it holds the newest text; m_text catches up only when setValue or
    // editorWillGo runs.
    return keyView() ? editorText() : m_text;
}

QString EditSheetListTextFieldControl::editorText() const
{
    auto *editor = qobject_cast<EditSheetListFieldEditor *>(keyView());
    return editor ? editor->text() : m_text;
}

void EditSheetListTextFieldControl::setEditorText(const QString &text)
{
    if (auto *editor = qobject_cast<EditSheetListFieldEditor *>(keyView()))
        editor->setText(text);
}

void EditSheetListTextFieldControl::setValue(const QVariant &value)
{
    // The user's typing wins over a value pushed by a reload.
    if (isEditing())
        return;
    // An empty value counts as none, so clearing an empty cell again sends nothing.
    const QString text = value.toString();
    // The value textChanged compares with later. It is set here even when the shown text stays the
    // same, so that a value coming from the model is not sent straight back as an edit.
    m_latestValue = text.isEmpty() ? QVariant() : QVariant(text);
    // Setting the text moves the cursor to its end, so a widget that already shows the text is
    // left alone.
    if (keyView() && editorText() != text)
        setEditorText(text);
    if (m_text != text) {
        m_text = text;
        update();
    }
}

void EditSheetListTextFieldControl::textChanged()
{
    const QString text = editorText();
    // Two cases count as unchanged: the same text as before, and an empty field where there was no
    // value. With \"Rome\" known, leaving \"Rome\" sends nothing; clearing it sends once and makes
    // m_latestValue invalid, so ending the empty field again sends nothing.
    if ((!text.isEmpty() && m_latestValue.isValid() && text == m_latestValue.toString())
        || (text.isEmpty() && !m_latestValue.isValid()))
        return;
    handOn();
    scrollToVisible();
    m_latestValue = text.isEmpty() ? QVariant() : QVariant(text);
}

void EditSheetListTextFieldControl::editorWillGo()
{
    // The cell goes on showing what was typed, whether or not the model took it.
    m_text = editorText();
}

QColor EditSheetListTextFieldControl::textColor() const
{
    QWidget *widget = paintingWidget();
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    // Read-only text takes the colour of the palette's disabled group, so the painted cell looks
    // like a disabled field.
    return palette.color(isReadOnly() ? QPalette::Disabled : QPalette::Active, QPalette::Text);
}

QWidget *EditSheetListTextFieldControl::createEditor(QWidget *host)
{
    auto *editor = new EditSheetListFieldEditor(host);
    editor->setFont(font());
    editor->setText(m_text);
    // Connected to the end of an edit and not to each keystroke, so a one-line cell hands on
    // finished text, unlike the multi-line cell.
    connect(editor, &EditSheetListFieldEditor::editingFinished, this,
        &EditSheetListTextFieldControl::textChanged);
    return editor;
}

void EditSheetListTextFieldControl::paint(QPainter &painter) const
{
    if (m_text.isEmpty())
        return;
    const QRect content = rectForContent();
    const QFontMetrics metrics(font());
    const QPoint offset = EditSheetListFieldEditor::textOffset(metrics, content.height());
    painter.setFont(font());
    painter.setPen(textColor());
    // The 2 points at the left and right match the viewport margins of the field editor, so lines
    // have the same width in both.
    painter.drawText(content.adjusted(offset.x(), offset.y(), -2, 0),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
}

qint64 EditSheetListTextFieldControl::minimumRequiredHeightForWidth(qint64 width) const
{
    // Every layout of the list asks every cell; measuring text is the costly part of a build.
    const QString shown = text();
    const int available = int(std::max<qint64>(1, width - m_measureInset));
    // The 8 points are the 4 above and 4 below that rectForContent takes off. An empty text is
    // measured as one letter, so an empty cell keeps the height of a line: 15 + 8 = 23 for a line
    // height of 15.
    return qint64(
        m_measure.height(font(), shown.isEmpty() ? QStringLiteral("X") : shown, available, true) + 8);
}

// Remembers the results for one text and font at the two widths asked last. Another text or font
// empties both entries, while the plain line height depends on the font alone and outlives a
// change of text.
int EditSheetListTextMeasure::height(const QFont &font, const QString &text, int width, bool wraps)
{
    // Cells share the list's font, so comparing the copies is mostly a pointer comparison.
    const bool sameFont = font.isCopyOf(m_font) || font == m_font;
    if (text != m_text || !sameFont) {
        if (!sameFont)
            m_lineHeight = 0;
        m_text = text;
        m_font = font;
        m_advance = -1;
        m_singleLineHeight = -1;
        m_entries[0] = m_entries[1] = Entry();
    }
    for (const Entry &entry : m_entries) {
        if (entry.width == width && entry.wraps == wraps)
            return entry.height;
    }
    const int height = measure(width, wraps);
    m_entries[m_nextEntry] = {width, wraps, height};
    // Switches between 0 and 1, so the older result is overwritten: after widths 100, 200 and 300
    // the results for 200 and 300 are kept.
    m_nextEntry = 1 - m_nextEntry;
    return height;
}

// Goes from the cheapest answer to the dearest. Ten plain letters in a font at most 20 wide need
// no more than 200 points and fit a width of 250 unmeasured; failing that the real advance
// decides, and only text that must wrap or has line breaks is laid out. The tables shared by the
// cells are not locked, so measuring belongs to the GUI thread.
int EditSheetListTextMeasure::measure(int width, bool wraps)
{
    const QFontMetrics metrics(m_font);
    const bool oneParagraph = std::none_of(m_text.cbegin(), m_text.cend(), [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator;
    });
    if (oneParagraph) {
        // Lines of Latin text take the font's line height; other scripts may bring taller fallback fonts.
        const bool plain =
            std::all_of(m_text.cbegin(), m_text.cend(), [](QChar c) { return c.unicode() < 0x0250; });
        if (plain && m_lineHeight <= 0) {
            // One measure per font for all the cells of a list.
            static QHash<QFont, int> lineHeights;
            auto found = lineHeights.constFind(m_font);
            if (found == lineHeights.constEnd())
                found = lineHeights.insert(m_font,
                    metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("X"))
                        .height());
            m_lineHeight = *found;
        }
        // Worked out on first use and kept until the text or font changes; the wide rectangle
        // keeps the width from playing a part.
        auto singleLineHeight = [&] {
            if (m_singleLineHeight < 0)
                m_singleLineHeight = plain
                    ? m_lineHeight
                    : metrics.boundingRect(QRect(0, 0, 1 << 20, 1000), Qt::TextSingleLine, m_text).height();
            return m_singleLineHeight;
        };
        if (!wraps)
            return singleLineHeight();
        // No glyph is wider than the font's widest, so a short text fits without being shaped.
        if (plain && m_text.size() * qint64(metrics.maxWidth()) <= width)
            return singleLineHeight();
        // The advance does not depend on the width, so it is measured once per text, with a
        // negative value meaning not yet. An advance of 140 gives one line at width 150 and falls
        // through to the layout below at width 100.
        if (m_advance < 0)
            m_advance = metrics.horizontalAdvance(m_text);
        if (m_advance <= width)
            return singleLineHeight();
    }
    // Cells of a list often show the same text (the quality of a citation): laid out once for all.
    struct Key
    {
        QFont font;
        QString text;
        int width;
        bool wraps;
        bool operator==(const Key &other) const
        {
            return width == other.width && wraps == other.wraps && text == other.text && font == other.font;
        }
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const
        {
            // Takes in the same four parts that operator== compares. A field added to one has to
            // be added to the other, or texts would get each other's heights or never be found
            // again.
            return qHashMulti(0, key.font, key.text, key.width, key.wraps);
        }
    };
    static std::unordered_map<Key, int, KeyHash> laidOut;
    Key key {m_font, m_text, width, wraps};
    if (auto found = laidOut.find(key); found != laidOut.end())
        return found->second;
    // Keeps the table from growing without end while columns are resized, since each new width
    // makes a new key. Emptying it costs no more than measuring again what is still in use.
    if (laidOut.size() > 4096)
        laidOut.clear();
    const int height =
        metrics.boundingRect(QRect(0, 0, width, 1000), wraps ? Qt::TextWordWrap : Qt::TextSingleLine, m_text)
            .height();
    laidOut.emplace(std::move(key), height);
    return height;
}

// ---- date

EditSheetListDateControl::EditSheetListDateControl(BaseEditSheetListContentSubViewRowView *row)
    : EditSheetListTextFieldControl(row)
{
    // Keeps 32 points of the width free when the height is measured, in place of the text cell's
    // own inset: a 100 wide cell measures its date at 68.
    m_measureInset = 32;
    if (BaseEditSheetListContentSubView *list = listContentSubView())
        setFont(list->cellMonospacedFont());
}

EditSheetListDateControl::~EditSheetListDateControl()
{
    if (DateCheckTextField *field = dateField()) {
        // Disconnected before teardown, so that nothing the field emits while winding up reaches a
        // cell that is being destroyed. The base destructor deletes the widget only after this.
        field->disconnect(this);
        field->teardown();
    }
}

DateCheckTextField *EditSheetListDateControl::dateField() const
{
    return qobject_cast<DateCheckTextField *>(keyView());
}

QString EditSheetListDateControl::editorText() const
{
    DateCheckTextField *field = dateField();
    return field ? field->text() : m_text;
}

void EditSheetListDateControl::setEditorText(const QString &text)
{
    if (DateCheckTextField *field = dateField())
        field->setText(text);
}

void EditSheetListDateControl::setValue(const QVariant &value)
{
    const QString before = m_text;
    EditSheetListTextFieldControl::setValue(value);
    // The check is repeated only when this call changed the text, so a reload with the same date
    // costs nothing. The flag makes the first call check too, even when the text is empty before
    // and after.
    if (m_text != before || !m_dateChecked) {
        m_dateIsValid = DateCheckSupport::isValidDateText(m_text);
        m_dateChecked = true;
    }
}

QRect EditSheetListDateControl::editorRect() const
{
    // One point lower than the other cells' fields, and leaving room at the right for the calendar
    // button, which the field places beside itself.
    QRect field = rectForContent().translated(0, 1);
    // The button is as high as one line of the field, however high the row has grown.
    const int button = std::min(field.height(), QFontMetrics(font()).height() + 6);
    // For a 100 by 24 cell and a font 15 high, the content is 92 by 16, the button min(16, 21) =
    // 16, and the field 92 - 16 - 4 = 72 wide. In a row grown by 20 points the button stops at 21
    // and the field gets 67.
    field.setWidth(std::max(0, field.width() - button - 4));
    return field;
}

QRect EditSheetListDateControl::shownFieldRect() const
{
    // The field gives up 20 points for its calendar button when it first shows.
    QRect field = editorRect();
    // Continuing that example, 72 - 20 leaves 52 points. Painting uses the same width while a
    // field exists, so the date is cut at the same place.
    field.setWidth(std::max(0, field.width() - 20));
    return field;
}

QWidget *EditSheetListDateControl::createEditor(QWidget *host)
{
    auto *field = new DateCheckTextField(host, true);
    field->setFrame(false);
    makePlain(field);
    field->setFont(font());
    field->setEditable(!isReadOnly());
    field->setReadOnly(isReadOnly());
    field->setText(m_text);
    connect(field, &QLineEdit::editingFinished, this, &EditSheetListDateControl::textChanged);
    connect(field, &DateCheckTextField::datePickerFloatingWidgetIsOpenChanged, this,
        &EditSheetListDateControl::updatePickerButtonForMouse);
    return field;
}

void EditSheetListDateControl::editorDidShow()
{
    // The field makes its calendar button when first shown; it stays hidden until the pointer comes.
    dateField()->setAlphaValueOfPickerButtonUnanimated(0);
}

bool EditSheetListDateControl::keepsEditor() const
{
    DateCheckTextField *field = dateField();
    // Keeps dropEditorIfUnused from taking a field that lacks the keyboard but is still needed:
    // its button is under the pointer, or its calendar is open and belongs to it.
    return isHovered() || (field && field->datePickerFloatingWidgetIsOpen());
}

void EditSheetListDateControl::setHovered(bool hovered)
{
    if (hovered == isHovered())
        return;
    // Recorded before the read-only test, so a read-only cell still knows that it is pointed at
    // but gets no field and no button.
    EditSheetListTextFieldControl::setHovered(hovered);
    if (isReadOnly())
        return;
    if (hovered) {
        // The calendar button belongs to the field: a cell under the pointer gets one.
        makeEditor();
        if (DateCheckTextField *field = dateField())
            field->setAlphaValueOfPickerButton(1);
        return;
    }
    DateCheckTextField *field = dateField();
    // With the calendar open the button stays, although the pointer is away.
    // updatePickerButtonForMouse does the fading when the calendar closes.
    if (!field || field->datePickerFloatingWidgetIsOpen())
        return;
    field->setAlphaValueOfPickerButton(0);
    // If the pointer comes back within the delay, keepsEditor answers true when the timer fires
    // and the same field stays in use.
    dropEditorLater(dateFieldLingerMs);
}

void EditSheetListDateControl::updatePickerButtonForMouse()
{
    // Decided again by where the pointer is: the button stays while the picker is open and goes
    // when it closes away from the cell.
    if (BaseEditSheetListContentSubViewRowView *row = rowView())
        row->updateHoverFromCursor();
    DateCheckTextField *field = dateField();
    if (!field || isReadOnly())
        return;
    // The hover update alone is not enough: setHovered returns early when the state is unchanged,
    // as when the pointer left while the calendar was open. The button is therefore set here once
    // more, and the drop that was skipped then is started now.
    if (isHovered()) {
        field->setAlphaValueOfPickerButton(1);
    } else if (!field->datePickerFloatingWidgetIsOpen()) {
        field->setAlphaValueOfPickerButton(0);
        dropEditorLater(dateFieldLingerMs);
    }
}

void EditSheetListDateControl::paint(QPainter &painter) const
{
    // The calendar button only stands beside a field being edited or pointed at; otherwise the
    // date has the whole cell, so that a narrow column does not cut it.
    const QRect field = keyView() || isHovered() ? shownFieldRect() : rectForContent().translated(0, 1);
    if (!m_text.isEmpty()) {
        const QFontMetrics metrics(font());
        const QRect textRect = lineEditTextRect(field, metrics);
        painter.setFont(font());
        painter.setPen(textColor());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            metrics.elidedText(m_text, Qt::ElideRight, textRect.width()));
    }
    // The sign's place is worked out for a field at the origin and then moved to where this field
    // stands.
    if (!m_dateIsValid)
        DateCheckSupport::drawAlertSign(
            &painter, DateCheckSupport::rectForAlertSign(QSizeF(field.size())).translated(field.topLeft()));
}

// ---- multi-line text

EditSheetListTextControl::EditSheetListTextControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
{
}

QWidget *EditSheetListTextControl::createEditor(QWidget *host)
{
    auto *view = new QPlainTextEdit(host);
    view->setFrameShape(QFrame::NoFrame);
    makePlain(view);
    view->viewport()->setAutoFillBackground(false);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->document()->setDocumentMargin(0);
    view->setFont(font());
    view->setReadOnly(isReadOnly());
    view->setTabChangesFocus(true);
    view->setPlaceholderText(m_placeholder);
    view->setPlainText(m_text);
    view->moveCursor(QTextCursor::End);
    // Connected after the first text is set, so filling the new widget does not count as an edit.
    // From then on each keystroke is handed on, and the list is asked for a new height because the
    // text may have gained or lost a line.
    connect(view, &QPlainTextEdit::textChanged, this, [this, view] {
        if (m_settingValue)
            return;
        // Stored before handing on: when the edit comes back through a reload, setValue finds the
        // same text and leaves the widget, and with it the cursor, alone.
        m_text = view->toPlainText();
        handOn();
        if (listContentSubView())
            listContentSubView()->requiredHeightDidChange();
        scrollToVisible();
    });
    return view;
}

void EditSheetListTextControl::setValue(const QVariant &value)
{
    const QString text = value.toString();
    if (text == m_text)
        return;
    m_text = text;
    if (QPlainTextEdit *view = textView()) {
        // setPlainText emits textChanged before it returns. The flag tells that handler that the
        // text came from the model, which keeps it from being handed back.
        m_settingValue = true;
        view->setPlainText(text);
        m_settingValue = false;
    }
    update();
}

void EditSheetListTextControl::paint(QPainter &painter) const
{
    const QRect content = rectForContent();
    QWidget *widget = paintingWidget();
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    painter.setFont(font());
    if (m_text.isEmpty()) {
        if (m_placeholder.isEmpty())
            return;
        painter.setPen(palette.color(QPalette::PlaceholderText));
        painter.drawText(content, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
        return;
    }
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(content, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
}

qint64 EditSheetListTextControl::minimumRequiredHeightForWidth(qint64 width) const
{
    const QFontMetrics metrics(font());
    QString text = m_text;
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('X');
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, int(std::max<qint64>(1, width)), 10000), Qt::TextWordWrap, text);
    return bounds.height() + 10;
}

void EditSheetListTextControl::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    if (QPlainTextEdit *view = textView())
        view->setPlaceholderText(placeholder);
    update();
}

// ---- pop-up menu

EditSheetListPopUpMenuControl::EditSheetListPopUpMenuControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
{
}

EditSheetListPopUpMenuControl::~EditSheetListPopUpMenuControl()
{
    // The menu's parent is the row, so without this it could stay open after its cell is gone.
    delete m_openMenu;
}

void EditSheetListPopUpMenuControl::setMenu(const QList<EditSheetListMenuItem> &items)
{
    m_items = items;
    // Selects the first entry, or -1 for an empty menu, without handing anything on. A caller that
    // wants another entry sets the value afterwards.
    m_currentIndex = items.isEmpty() ? -1 : 0;
    update();
}

void EditSheetListPopUpMenuControl::setLineBreakMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    update();
}

QString EditSheetListPopUpMenuControl::currentText() const
{
    return m_currentIndex >= 0 && m_currentIndex < m_items.size() ? m_items.at(m_currentIndex).title
                                                                  : QString();
}

QList<EditSheetListMenuItem> EditSheetListPopUpMenuControl::menuItemsOfMenu(const QMenu *menu)
{
    QList<EditSheetListMenuItem> items;
    if (!menu)
        return items;
    for (const QAction *action : menu->actions()) {
        // Separators are left out, so positions in the result count entries and can differ from
        // the positions of the menu's actions.
        if (action->isSeparator())
            continue;
        ManagedObject *object = ModelMenuItem::representedObject(action);
        items.append({action->text(), ModelMenuItem::tag(action), object ? kvcVariant(object) : QVariant(),
            action->icon().isNull() ? QImage() : action->icon().pixmap(16, 16).toImage()});
    }
    return items;
}

QVariant EditSheetListPopUpMenuControl::value() const
{
    if (m_currentIndex < 0 || m_currentIndex >= m_items.size())
        return QVariant();
    if (m_valueMode == TagMode)
        return m_items.at(m_currentIndex).tag;
    if (m_valueMode == RepresentedObjectMode)
        return m_items.at(m_currentIndex).representedObject;
    return QVariant();
}

void EditSheetListPopUpMenuControl::setValue(const QVariant &value)
{
    // Takes the first matching entry and hands nothing on. Without a match the selection stays as
    // it is. In tag mode an invalid value reads as 0 and so selects an entry with tag 0.
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const EditSheetListMenuItem &item = m_items.at(index);
        const bool match = m_valueMode == TagMode ? item.tag == value.toInt()
            : m_valueMode == RepresentedObjectMode
            ? BaseEditSheetListContentSubView::isSameObject(item.representedObject, value)
            : false;
        if (match) {
            if (m_currentIndex != index) {
                m_currentIndex = int(index);
                update();
            }
            return;
        }
    }
}

bool EditSheetListPopUpMenuControl::itemMatches(
    const EditSheetListMenuItem &item, const EditSheetListMenuItem &remembered) const
{
    if (m_valueMode == TagMode)
        return item.tag == remembered.tag;
    if (m_valueMode == RepresentedObjectMode)
        return BaseEditSheetListContentSubView::isSameObject(
            item.representedObject, remembered.representedObject);
    return false;
}

void EditSheetListPopUpMenuControl::updateMenuBeforeOpen()
{
    if (!m_updateMenuBeforeOpenAction)
        return;
    std::optional<QList<EditSheetListMenuItem>> fresh = m_updateMenuBeforeOpenAction();
    if (!fresh)
        return;
    // Copied before setMenu, which replaces the entries and resets the index. No list from the
    // action means that the present entries stay valid.
    const std::optional<EditSheetListMenuItem> remembered =
        m_currentIndex >= 0 && m_currentIndex < m_items.size() ? std::optional(m_items.at(m_currentIndex))
                                                               : std::nullopt;
    setMenu(*fresh);
    if (!remembered)
        return;
    // Finds the old choice by tag or object, as its position may have changed: with C chosen in A,
    // B, C and a fresh list C, A, the index goes from 2 to 0. Without a match the first entry
    // stays chosen.
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        if (itemMatches(m_items.at(index), *remembered))
            m_currentIndex = int(index);
    }
}

void EditSheetListPopUpMenuControl::choose(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Set before handing on, since value() answers from this index.
    m_currentIndex = index;
    update();
    // Every choice is handed on, the same entry again too.
    handOn();
}

void EditSheetListPopUpMenuControl::showPopup()
{
    BaseEditSheetListContentSubViewRowView *row = rowView();
    if (!row || isReadOnly())
        return;
    // Has to run before the actions are made, because each action keeps its index into the
    // refreshed entries.
    updateMenuBeforeOpen();
    delete m_openMenu;
    auto *menu = new QMenu(row);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(font());
    QAction *current = nullptr;
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const EditSheetListMenuItem &item = m_items.at(index);
        QAction *action = menu->addAction(item.title);
        if (!item.image.isNull())
            action->setIcon(QPixmap::fromImage(item.image));
        action->setCheckable(true);
        action->setChecked(index == m_currentIndex);
        if (index == m_currentIndex)
            current = action;
        connect(action, &QAction::triggered, this, [this, index] { choose(int(index)); });
    }
    // Deleting on close does not happen on a mere hide, so hiding is turned into a close. The
    // deletion waits for the event loop, so the chosen action can still report its choice.
    connect(menu, &QMenu::aboutToHide, menu, &QMenu::close);
    m_openMenu = menu;
    // The chosen entry opens over the button, as a pop-up menu does.
    const QRect button = buttonRect().translated(geometry().topLeft());
    // The button's rectangle is in the cell's coordinates, so it was moved by the cell's place in
    // the row before being mapped to the screen. Without a current entry the menu simply opens at
    // that point.
    menu->popup(row->mapToGlobal(button.topLeft()), current);
}

bool EditSheetListPopUpMenuControl::mousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || isReadOnly()
        || !buttonRect().contains(event->position().toPoint()))
        return false;
    showPopup();
    return true;
}

QRect EditSheetListPopUpMenuControl::buttonRect() const
{
    // Inset by 4 and 2 from the cell as it was made (24 high): the button grows in width only and
    // keeps its distance to the top.
    QRect button(4, 2, width() - 8, 20);
    // A 100 wide cell has its button at x 4, y 2, 92 by 20; the mini size lowers just the top
    // edge, to y 3 and a height of 19.
    if (isMiniControlSize())
        button.adjust(0, 1, 0, 0);
    return button;
}

QRect EditSheetListPopUpMenuControl::imageRect() const
{
    const QRect button = buttonRect();
    // Measured from the button's corner, as paint moves its origin there. At scale 1 the side is
    // 16 and the top (20 - 16) / 2 - 1 = 1.
    const int side = int(EditSheetGeometry::rounded(16 * scale()));
    // The system's place for the image, moved to the button's left edge and 1 point up.
    return QRect(0, (button.height() - side) / 2 - 1, side, side);
}

QRect EditSheetListPopUpMenuControl::titleRect() const
{
    const QRect button = buttonRect();
    const bool hasImage =
        m_currentIndex >= 0 && m_currentIndex < m_items.size() && !m_items.at(m_currentIndex).image.isNull();
    const QFontMetrics metrics(font());
    const int titleHeight = metrics.height();
    QStyleOptionComboBox option;
    option.rect = QRect(QPoint(0, 0), button.size());
    option.frame = false;
    QWidget *widget = paintingWidget();
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect system =
        style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, widget);
    // At scale 1 the title starts at 22 beside an image, which ends at 16, and at 1 without one.
    const int x = hasImage ? int(21 * scale() + 1) : 1;
    // A title 15 high in a button of 20 starts at 2.5, cut to 2; base fonts below 12 go one point
    // higher, to 1.
    int y = int(button.height() / 2.0 - titleHeight / 2.0);
    if (baseFontSize() < 12)
        y -= 1;
    return QRect(x, y, system.width() + 8, titleHeight);
}

void EditSheetListPopUpMenuControl::paint(QPainter &painter) const
{
    QWidget *widget = paintingWidget();
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect button = buttonRect();
    QStyleOptionComboBox option;
    if (widget)
        option.initFrom(widget);
    option.rect = button;
    option.frame = false;
    option.editable = false;
    option.subControls = QStyle::SC_All;
    // initFrom copied these states from the row, whose focus and hover say nothing about this
    // button. Enabled is likewise decided by the cell's own read-only state.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (isReadOnly())
        option.state &= ~QStyle::State_Enabled;
    else
        option.state |= QStyle::State_Enabled;
    if (isMiniControlSize()) {
        // A mini button: the same face with a smaller arrow.
        QStyleOptionComboBox face = option;
        face.subControls = QStyle::SC_ComboBoxFrame | QStyle::SC_ComboBoxEditField;
        style->drawComplexControl(QStyle::CC_ComboBox, &face, &painter, widget);
        QStyleOption arrow = option;
        const QRect full =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, widget);
        // The arrow is drawn apart at three quarters of its box, around the same centre: a box of
        // 16 by 20 gives 12 by 15.
        arrow.rect = QRect(0, 0, full.width() * 3 / 4, full.height() * 3 / 4);
        arrow.rect.moveCenter(full.center());
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, widget);
    } else {
        style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, widget);
    }

    if (m_currentIndex < 0 || m_currentIndex >= m_items.size())
        return;
    const EditSheetListMenuItem &item = m_items.at(m_currentIndex);
    painter.save();
    painter.translate(button.topLeft());
    // Keeps an image or title that is too large inside the button, out of the neighbouring cells.
    painter.setClipRect(QRect(QPoint(0, 0), button.size()));
    if (!item.image.isNull()) {
        const QRect box = imageRect();
        if (isReadOnly())
            painter.setOpacity(0.5);
        painter.drawImage(integral(fittedRect(box, item.image.size())), item.image);
        painter.setOpacity(1.0);
    }
    const QRect title = titleRect();
    const QStyleOptionComboBox plain = option;
    const QRect arrow = style->subControlRect(QStyle::CC_ComboBox, &plain, QStyle::SC_ComboBoxArrow, widget)
                            .translated(-button.topLeft());
    // The title ends at its own right edge or just before the arrow, whichever comes first. With
    // the title from 22 to 90 and the arrow at 76, 75 - 22 = 53 points are left; a very narrow
    // column gives 0, not a negative width.
    const int available = std::max(0, std::min(title.right(), arrow.left() - 1) - title.left());
    const QFontMetrics metrics(font());
    painter.setFont(font());
    painter.setPen(
        option.palette.color(isReadOnly() ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText));
    painter.drawText(QRect(title.x(), title.y(), available, title.height()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
        metrics.elidedText(item.title, m_elideMode, available));
    painter.restore();
}

// ---- check box

EditSheetListCheckboxControl::EditSheetListCheckboxControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
{
}

void EditSheetListCheckboxControl::setValue(const QVariant &value)
{
    // Stored states: 0 off, 1 on, -1 mixed.
    const int state = value.toInt();
    // Other numbers are sorted by sign, so any negative value shows as mixed and any positive one
    // as checked. An invalid value reads as 0 and shows as off.
    const Qt::CheckState checkState = state == 0 ? Qt::Unchecked
        : state < 0                              ? Qt::PartiallyChecked
                                                 : Qt::Checked;
    if (checkState == m_state)
        return;
    m_state = checkState;
    update();
}

QRect EditSheetListCheckboxControl::indicatorRect() const
{
    QWidget *widget = paintingWidget();
    QStyle *style = widget ? widget->style() : QApplication::style();
    int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    // A mini check box is five sevenths of a regular one.
    if (isMiniControlSize())
        side = std::max(8, int(std::lround(side * 5.0 / 7.0)));
    const QRect content = rectForContent();
    // Stands at the left of the content and centred in its height. A regular side of 14 becomes 10
    // in the mini size; the floor of 8 keeps a small style's box usable.
    return QRect(content.x(), content.y() + (content.height() - side) / 2, side, side);
}

void EditSheetListCheckboxControl::paint(QPainter &painter) const
{
    QWidget *widget = paintingWidget();
    QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton option;
    if (widget)
        option.initFrom(widget);
    option.rect = indicatorRect();
    // The sheet makes its window colour transparent for its stripes; the box's outline is made from
    // that colour, so it takes the application's.
    option.palette = QApplication::palette();
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.state |= m_state == Qt::Checked ? QStyle::State_On
        : m_state == Qt::PartiallyChecked  ? QStyle::State_NoChange
                                           : QStyle::State_Off;
    if (isReadOnly())
        option.state &= ~QStyle::State_Enabled;
    else
        option.state |= QStyle::State_Enabled;
    if (m_pressed)
        option.state |= QStyle::State_Sunken;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
}

bool EditSheetListCheckboxControl::mousePress(QMouseEvent *event)
{
    // Two points around the box count as the box, which makes it easier to hit. The press only
    // marks it; the state changes on release.
    if (event->button() != Qt::LeftButton || isReadOnly()
        || !indicatorRect().adjusted(-2, -2, 2, 2).contains(event->position().toPoint()))
        return false;
    m_pressed = true;
    update();
    return true;
}

bool EditSheetListCheckboxControl::mouseRelease(QMouseEvent *event)
{
    if (!m_pressed)
        return false;
    m_pressed = false;
    update();
    // Letting go outside the box cancels the click, but the release still counts as taken, because
    // its press was.
    if (!indicatorRect().adjusted(-2, -2, 2, 2).contains(event->position().toPoint()))
        return true;
    // A click turns a checked box off and any other on.
    m_state = m_state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    update();
    handOn();
    return true;
}

// ---- label

EditSheetListLabelControl::EditSheetListLabelControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
{
}

void EditSheetListLabelControl::setValue(const QVariant &value)
{
    // Accepts a plain string or a map with \"icon\" and \"label\"; other types clear the cell. The
    // icon is set before the text because a changed text may ask the list for a new height, which
    // depends on whether there is an icon. The update at the end covers a new icon beside an
    // unchanged text.
    if (value.typeId() == QMetaType::QString) {
        m_icon = QImage();
        setLabelString(value.toString());
    } else if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        m_icon = map.value(QStringLiteral("icon")).value<QImage>();
        setLabelString(map.value(QStringLiteral("label")).toString());
    } else {
        m_icon = QImage();
        setLabelString(QString());
    }
    update();
}

void EditSheetListLabelControl::setLabelString(const QString &text)
{
    // Reloads set the same label again and again; without this test each one would ask the list
    // for a new layout.
    if (text == m_text)
        return;
    m_text = text;
    update();
    if (m_isMultilineAware && listContentSubView())
        listContentSubView()->requiredHeightDidChange();
}

void EditSheetListLabelControl::setIcon(const QImage &icon)
{
    m_icon = icon;
    update();
}

void EditSheetListLabelControl::setHasPlaceholderColoring(bool placeholder)
{
    m_textColor = placeholder ? QColor(Qt::lightGray) : QColor(Qt::black);
    m_iconOpacity = placeholder ? 0.3 : 1.0;
    update();
}

void EditSheetListLabelControl::setLabelFontSize(qreal points)
{
    // Changes a copy, so the list's shared font and the other cells keep their size. The height
    // cache notices the new font by itself.
    QFont smaller = font();
    smaller.setPointSizeF(points);
    setFont(smaller);
    update();
}

void EditSheetListLabelControl::setWraps(bool wraps)
{
    m_wraps = wraps;
    update();
}

QRect EditSheetListLabelControl::textRect() const
{
    QRect content = rectForContent();
    // Only the left edge moves: at scale 1 and a cell width of 100 the text begins at 24 and keeps
    // 72 points.
    if (!m_icon.isNull())
        content.setLeft(content.left() + int(20 * scale()));
    return content;
}

QRect EditSheetListLabelControl::iconRect() const
{
    if (m_icon.isNull())
        return QRect();
    const QRect content = rectForContent();
    // The icon box sits at the top of the content rectangle.
    const QRectF box(content.x(), content.y(), 16, 1.25 * baseFontSize());
    // With a base size of 12 the box is 16 by 15. A square icon is fitted to 15 by 15, from 4.5 to
    // 19.5 across, and widened to whole points from 4 to 20.
    return integral(fittedRect(box, QSizeF(m_icon.size())));
}

void EditSheetListLabelControl::paint(QPainter &painter) const
{
    const QRect text = textRect();
    const QFontMetrics metrics(font());
    painter.setFont(font());
    painter.setPen(m_textColor);
    // Unwrapped text is shortened in the middle, so its beginning and its end both stay readable.
    if (m_wraps)
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
    else
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            metrics.elidedText(m_text, Qt::ElideMiddle, text.width()));
    if (m_icon.isNull())
        return;
    // The painter belongs to the caller, so the icon's opacity must not stay set after this cell.
    painter.save();
    painter.setOpacity(m_iconOpacity);
    painter.drawImage(iconRect(), m_icon);
    painter.restore();
}

bool EditSheetListLabelControl::mousePress(QMouseEvent *)
{
    if (!targetAnswersAction())
        return false;
    sendActionToTarget();
    return true;
}

qint64 EditSheetListLabelControl::minimumRequiredHeightForWidth(qint64 width) const
{
    // 8 points are the left and right insets of the content; an icon takes 20 more, which matches
    // textRect at scale 1.
    const int w = int(std::max<qint64>(1, width - (m_icon.isNull() ? 8 : 28)));
    return qint64(m_measure.height(font(), m_text.isEmpty() ? QStringLiteral("X") : m_text, w, m_wraps) + 8);
}

// ---- image

EditSheetListImageControl::EditSheetListImageControl(BaseEditSheetListContentSubViewRowView *row)
    : BaseEditSheetListControl(row)
{
}

void EditSheetListImageControl::setValue(const QVariant &value)
{
    // A value that holds no image gives a null one, and the cell then paints nothing.
    m_image = value.value<QImage>();
    update();
}

QRect EditSheetListImageControl::imageRect() const
{
    if (m_image.isNull())
        return QRect();
    const QRect content = rectForContent();
    // In a content of 92 by 16 at y 3, an image of 184 by 20 is fitted to 92 by 10 and centred at
    // y 6, then moved up to 3. A narrow image keeps its place in the middle of the width.
    QRectF fitted = fittedRect(content, QSizeF(m_image.size()));
    // Moved to the top of the content rectangle.
    fitted.moveTop(content.y());
    return integral(fitted);
}

void EditSheetListImageControl::paint(QPainter &painter) const
{
    if (!m_image.isNull())
        painter.drawImage(imageRect(), m_image);
}

bool EditSheetListImageControl::mousePress(QMouseEvent *)
{
    if (!targetAnswersAction())
        return false;
    sendActionToTarget();
    return true;
}

bool EditSheetListImageControl::mouseRelease(QMouseEvent *)
{
    // Swallowed when the target took the click.
    return targetAnswersAction();
}
