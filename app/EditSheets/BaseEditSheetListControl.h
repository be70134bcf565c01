#pragma once

#include <QFont>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QVariant>

#include <functional>
#include <optional>

class BaseEditSheetListContentSubView;
class BaseEditSheetListContentSubViewRowView;
class DateCheckTextField;
class QMouseEvent;
class QPainter;

// The cell of one column in a list row. It shows the value the list gives and, when the user changes
// it, tells its row, which hands value() to the list. Fonts and the read-only state are taken at
// creation.
//
// A list can hold thousands of rows, so an idle cell is no widget: its row paints it. A cell that
// takes the keyboard makes its editing widget when it is clicked or tabbed to, in a host widget
// covering the cell, and drops it once the keyboard has left. A new kind of cell draws itself in
// paint(), takes clicks in mousePress() and, when it edits text, answers hasKeyView() and makes its
// widget in createEditor().
class BaseEditSheetListControl : public QObject
{
    Q_OBJECT

public:
    explicit BaseEditSheetListControl(BaseEditSheetListContentSubViewRowView *row);
    ~BaseEditSheetListControl() override;

    virtual QVariant value() const { return QVariant(); }
    virtual void setValue(const QVariant &) { }
    // Whether the cell is a stop of the keyboard loop (it has an editing widget).
    virtual bool hasKeyView() const { return false; }
    // The editing widget while there is one.
    QWidget *keyView() const { return m_editor; }
    virtual qint64 minimumRequiredHeightForWidth(qint64 width) const;
    virtual void prepareForAnimation() { }
    virtual void unprepareForAnimation() { }
    // The bounds inset by 4 and moved 1 point up.
    QRect rectForContent() const;

    // The frame in the row's coordinates.
    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect &frame);
    QRect rect() const { return QRect(QPoint(0, 0), m_geometry.size()); }
    int x() const { return m_geometry.x(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    // The cell's centre in the row, where a user would click it.
    QPoint centerInRow() const { return m_geometry.center(); }

    // Draws the idle cell with the painter's origin at the cell's top left.
    virtual void paint(QPainter &painter) const;
    // Whether the row paints the cell now (not while its editing widget shows).
    bool isPainted() const;
    // Mouse events from the row in the cell's coordinates; false leaves the event to the row.
    virtual bool mousePress(QMouseEvent *event);
    virtual bool mouseRelease(QMouseEvent *event);
    virtual bool mouseMove(QMouseEvent *event);
    virtual void setHovered(bool hovered) { m_hovered = hovered; }
    bool isHovered() const { return m_hovered; }

    // Makes the editing widget, when the cell has one, and gives it the keyboard.
    QWidget *beginEditing(Qt::FocusReason reason);
    // Whether the editing widget holds the keyboard (the user is typing in it).
    bool isEditing() const { return m_editing; }
    // Repaints the cell's part of the row.
    void update() const;

    BaseEditSheetListContentSubViewRowView *rowView() const { return m_row; }
    BaseEditSheetListContentSubView *listContentSubView() const;
    float scale() const { return m_scale; }
    float baseFontSize() const { return m_baseFontSize; }
    bool isReadOnly() const { return m_readOnly; }
    // The widget the cell is painted on (its row), for style and palette.
    QWidget *paintingWidget() const;

protected:
    // The editing widget, made inside host (which covers the cell), or nullptr.
    virtual QWidget *createEditor(QWidget *host);
    virtual QRect editorRect() const { return rectForContent(); }
    // The keyboard left the editing widget for good.
    virtual void editingEnded() { }
    // Whether the editing widget stays once the keyboard has gone (a date cell under the pointer).
    virtual bool keepsEditor() const { return false; }
    // Just after the editing widget first shows, and just before it goes.
    virtual void editorDidShow() { }
    virtual void editorWillGo() { }
    void makeEditor();
    void dropEditorIfUnused();
    void dropEditorLater(int delayMs);
    QWidget *editorHost() const { return m_host; }
    void handOn();
    void scrollToVisible();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A click goes to an invokable method of the target named by the action, which takes the cell
    // (or nothing); the click counts only when the target answers it.
    void setClickTarget(QObject *target) { m_target = target; }
    QObject *clickTarget() const { return m_target; }
    void setClickAction(const QByteArray &action) { m_action = action; }
    QByteArray clickAction() const { return m_action; }
    bool targetAnswersAction() const;
    void sendActionToTarget();
    // Forwards a mouse event from the row into the editing widget at the same place.
    void forwardToEditor(QMouseEvent *event);
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

private:
    QPointer<BaseEditSheetListContentSubViewRowView> m_row;
    QRect m_geometry;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_editor;
    QPointer<QObject> m_target;
    QByteArray m_action;
    QFont m_font;
    float m_baseFontSize = 12.0f;
    float m_scale = 1.0f;
    bool m_readOnly = false;
    bool m_editing = false;
    bool m_hovered = false;
    bool m_forwardingPress = false;
};

// A text's height at a given width in a font. The text is shaped once: a text that fits on one line at
// a width is as high there as at any wider one, so only a text that really wraps is laid out again,
// and the last two widths asked are kept (a list is measured for its layout and for the sheet's).
class EditSheetListTextMeasure
{
public:
    int height(const QFont &font, const QString &text, int width, bool wraps);

private:
    int measure(int width, bool wraps);

    QString m_text;
    QFont m_font;
    qreal m_advance = -1;
    int m_lineHeight = 0;
    int m_singleLineHeight = -1;
    struct Entry
    {
        int width = -1;
        bool wraps = false;
        int height = 0;
    };
    Entry m_entries[2];
    int m_nextEntry = 0;
};

// The editing widget of a text-field cell: one paragraph that wraps, ended by Return or by leaving it.
class EditSheetListFieldEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit EditSheetListFieldEditor(QWidget *parent);
    QString text() const { return toPlainText(); }
    void setText(const QString &text);
    // Where the first line of text starts inside the widget.
    static QPoint textOffset(const QFontMetrics &metrics, int height);

signals:
    void editingFinished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void resizeEvent(QResizeEvent *event) override;
};

// One editable text, wrapping, handed on when editing ends. A value pushed while the user types is
// dropped: the typed text wins.
class EditSheetListTextFieldControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListTextFieldControl(BaseEditSheetListContentSubViewRowView *row);
    QVariant value() const override { return text(); }
    void setValue(const QVariant &value) override;
    bool hasKeyView() const override { return !isReadOnly(); }
    qint64 minimumRequiredHeightForWidth(qint64 width) const override;
    void paint(QPainter &painter) const override;
    // The text on screen: the typed one while editing.
    QString text() const;
    QVariant latestValue() const { return m_latestValue; }

protected:
    QWidget *createEditor(QWidget *host) override;
    void editorWillGo() override;
    virtual QString editorText() const;
    virtual void setEditorText(const QString &text);
    void textChanged();
    QColor textColor() const;
    QString m_text;
    QVariant m_latestValue;
    qint64 m_measureInset = 12;
    mutable EditSheetListTextMeasure m_measure;
};

// A date text with a calendar button that shows while the pointer is over the cell. The text is
// checked by the date parser; an unreadable one carries the alert sign.
class EditSheetListDateControl : public EditSheetListTextFieldControl
{
    Q_OBJECT
public:
    explicit EditSheetListDateControl(BaseEditSheetListContentSubViewRowView *row);
    ~EditSheetListDateControl() override;
    void setValue(const QVariant &value) override;
    bool hasKeyView() const override { return true; }
    void paint(QPainter &painter) const override;
    void setHovered(bool hovered) override;
    // The field while there is one (the cell is edited or under the pointer).
    DateCheckTextField *dateField() const;
    bool dateIsValid() const { return m_dateIsValid; }
    void updatePickerButtonForMouse();

protected:
    QWidget *createEditor(QWidget *host) override;
    QRect editorRect() const override;
    bool keepsEditor() const override;
    void editorDidShow() override;
    QString editorText() const override;
    void setEditorText(const QString &text) override;

private:
    // Where the field's text shows once its calendar button stands beside it.
    QRect shownFieldRect() const;
    bool m_dateIsValid = true;
    bool m_dateChecked = false;
};

// Several lines of text, handed on at every keystroke; the row grows with the text and Return adds a
// line.
class EditSheetListTextControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListTextControl(BaseEditSheetListContentSubViewRowView *row);
    QVariant value() const override { return m_text; }
    void setValue(const QVariant &value) override;
    bool hasKeyView() const override { return true; }
    qint64 minimumRequiredHeightForWidth(qint64 width) const override;
    void paint(QPainter &painter) const override;
    void setPlaceholder(const QString &placeholder);
    QString placeholder() const { return m_placeholder; }
    QPlainTextEdit *textView() const { return qobject_cast<QPlainTextEdit *>(keyView()); }

protected:
    QWidget *createEditor(QWidget *host) override;

private:
    QString m_text;
    QString m_placeholder;
    bool m_settingValue = false;
};

// One entry of a pop-up cell's menu.
struct EditSheetListMenuItem
{
    QString title;
    int tag = 0;
    QVariant representedObject;
    QImage image;
};

// A pop-up menu whose value is the chosen item's tag (tag mode) or its represented object
// (represented-object mode, matched by identity).
class EditSheetListPopUpMenuControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    enum ValueMode { TagMode = 0, RepresentedObjectMode = 1 };
    explicit EditSheetListPopUpMenuControl(BaseEditSheetListContentSubViewRowView *row);
    ~EditSheetListPopUpMenuControl() override;
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    int valueMode() const { return m_valueMode; }
    void setValueMode(int mode) { m_valueMode = mode; }
    void setMenu(const QList<EditSheetListMenuItem> &items);
    QList<EditSheetListMenuItem> menu() const { return m_items; }
    // The items of a menu built from the model (title, tag, represented object, image); separators
    // are left out.
    static QList<EditSheetListMenuItem> menuItemsOfMenu(const QMenu *menu);
    void setUpdateMenuBeforeOpenAction(std::function<std::optional<QList<EditSheetListMenuItem>>()> action)
    {
        m_updateMenuBeforeOpenAction = std::move(action);
    }
    void setLineBreakMode(Qt::TextElideMode mode);
    Qt::TextElideMode lineBreakMode() const { return m_elideMode; }
    int currentIndex() const { return m_currentIndex; }
    QString currentText() const;
    void paint(QPainter &painter) const override;
    bool mousePress(QMouseEvent *event) override;
    // Refreshes the menu and opens it at the button; the menu shows until a choice or a click away.
    void showPopup();
    QMenu *openMenu() const { return m_openMenu; }
    // Replaces the menu by the refresh action's, keeping the chosen entry.
    void updateMenuBeforeOpen();
    // The pop-up button's frame, its title's and its image's rectangles, in the cell.
    QRect buttonRect() const;
    QRect titleRect() const;
    QRect imageRect() const;
    bool isMiniControlSize() const { return baseFontSize() <= 10; }

private:
    bool itemMatches(const EditSheetListMenuItem &item, const EditSheetListMenuItem &remembered) const;
    void choose(int index);
    QList<EditSheetListMenuItem> m_items;
    int m_currentIndex = -1;
    int m_valueMode = TagMode;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    std::function<std::optional<QList<EditSheetListMenuItem>>()> m_updateMenuBeforeOpenAction;
    QPointer<QMenu> m_openMenu;
};

// A check box; a mixed state counts as checked.
class EditSheetListCheckboxControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListCheckboxControl(BaseEditSheetListContentSubViewRowView *row);
    QVariant value() const override { return m_state != Qt::Unchecked; }
    void setValue(const QVariant &value) override;
    Qt::CheckState checkState() const { return m_state; }
    void paint(QPainter &painter) const override;
    bool mousePress(QMouseEvent *event) override;
    bool mouseRelease(QMouseEvent *event) override;
    // The box, left in the content rectangle and centred in its height.
    QRect indicatorRect() const;
    bool isMiniControlSize() const { return baseFontSize() < 12; }

private:
    Qt::CheckState m_state = Qt::Unchecked;
    bool m_pressed = false;
};

// A text with an optional icon, never edited; a click goes to its target instead.
class EditSheetListLabelControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListLabelControl(BaseEditSheetListContentSubViewRowView *row);
    void setValue(const QVariant &value) override;
    qint64 minimumRequiredHeightForWidth(qint64 width) const override;
    void paint(QPainter &painter) const override;
    bool mousePress(QMouseEvent *event) override;
    void setLabelString(const QString &text);
    QString labelString() const { return m_text; }
    void setIcon(const QImage &icon);
    QImage icon() const { return m_icon; }
    void setHasPlaceholderColoring(bool placeholder);
    QColor textColor() const { return m_textColor; }
    qreal iconOpacity() const { return m_iconOpacity; }
    void setLabelFontSize(qreal points);
    void setIsMultilineAware(bool aware) { m_isMultilineAware = aware; }
    // Wrapping (true) or truncating in the middle (the default).
    void setWraps(bool wraps);
    void setTarget(QObject *target) { setClickTarget(target); }
    QObject *target() const { return clickTarget(); }
    void setAction(const QByteArray &action) { setClickAction(action); }
    QByteArray action() const { return clickAction(); }
    // Where the text and the icon go; record cells lay them out their own way.
    virtual QRect textRect() const;
    virtual QRect iconRect() const;

private:
    QString m_text;
    QImage m_icon;
    qreal m_iconOpacity = 1.0;
    QColor m_textColor = Qt::black;
    bool m_isMultilineAware = false;
    bool m_wraps = false;
    mutable EditSheetListTextMeasure m_measure;
};

// An image fitted to the top of the cell; a click goes to its target.
class EditSheetListImageControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListImageControl(BaseEditSheetListContentSubViewRowView *row);
    QVariant value() const override { return m_image.isNull() ? QVariant() : QVariant(m_image); }
    void setValue(const QVariant &value) override;
    void paint(QPainter &painter) const override;
    bool mousePress(QMouseEvent *event) override;
    bool mouseRelease(QMouseEvent *event) override;
    void setTarget(QObject *target) { setClickTarget(target); }
    QObject *target() const { return clickTarget(); }
    void setAction(const QByteArray &action) { setClickAction(action); }
    QByteArray action() const { return clickAction(); }
    QRect imageRect() const;

private:
    QImage m_image;
};
