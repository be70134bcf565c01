#pragma once

#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class BaseEditSheetListContentSubView;
class BaseEditSheetListContentSubViewRowView;
class DateCheckTextField;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The cell of one column in a list row. It shows the value the list gives and, when the user changes
// it, tells its row, which hands value() to the list. Fonts and the read-only state are taken at
// creation.
class BaseEditSheetListControl : public QWidget
{
    Q_OBJECT

public:
    explicit BaseEditSheetListControl(BaseEditSheetListContentSubViewRowView *row);

    virtual QVariant value() const { return QVariant(); }
    virtual void setValue(const QVariant &) { }
    // The widget that takes the keyboard, or nullptr.
    virtual QWidget *keyView() const { return nullptr; }
    virtual qint64 minimumRequiredHeightForWidth(qint64 width) const;
    virtual void prepareForAnimation() { }
    virtual void unprepareForAnimation() { }
    // The bounds inset by 4 and moved 1 point up.
    QRect rectForContent() const;

    BaseEditSheetListContentSubViewRowView *rowView() const { return m_row; }
    BaseEditSheetListContentSubView *listContentSubView() const;
    float scale() const;
    float baseFontSize() const;
    bool isReadOnly() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The one subview filling the content rectangle, if any.
    void setContentWidget(QWidget *widget);
    void handOn();
    void scrollToVisible();

private:
    QPointer<BaseEditSheetListContentSubViewRowView> m_row;
    QPointer<QWidget> m_contentWidget;
};

// One line of editable text, handed on when editing ends. A value pushed while the user types is
// dropped: the typed text wins.
class EditSheetListTextFieldControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListTextFieldControl(BaseEditSheetListContentSubViewRowView *row);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    QWidget *keyView() const override;
    qint64 minimumRequiredHeightForWidth(qint64 width) const override;
    QLineEdit *textField() const { return m_textField; }
    QVariant latestValue() const { return m_latestValue; }

protected:
    EditSheetListTextFieldControl(BaseEditSheetListContentSubViewRowView *row, QLineEdit *field);
    void textChanged();
    bool eventFilter(QObject *watched, QEvent *event) override;
    QLineEdit *m_textField = nullptr;
    QVariant m_latestValue;
    qint64 m_measureInset = 12;
    mutable qint64 m_measuredWidth = -1;
    mutable QString m_measuredText;
    mutable qint64 m_measuredHeight = 0;
};

// A date text with a calendar button that shows while the pointer is over the cell.
class EditSheetListDateControl : public EditSheetListTextFieldControl
{
    Q_OBJECT
public:
    explicit EditSheetListDateControl(BaseEditSheetListContentSubViewRowView *row);
    DateCheckTextField *dateField() const;
    void updatePickerButtonForMouse();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QRect fieldRect() const;
};

// Several lines of text, handed on at every keystroke; the row grows with the text and Return adds a
// line.
class EditSheetListTextControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListTextControl(BaseEditSheetListContentSubViewRowView *row);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    QWidget *keyView() const override;
    qint64 minimumRequiredHeightForWidth(qint64 width) const override;
    void setPlaceholder(const QString &placeholder);
    QString placeholder() const;
    QPlainTextEdit *textView() const { return m_textView; }

private:
    QPlainTextEdit *m_textView = nullptr;
    bool m_settingValue = false;
};

// One entry of a pop-up cell's menu.
struct EditSheetListMenuItem
{
    QString title;
    int tag = 0;
    QVariant representedObject;
};

class EditSheetListPopUpMenuControl;

// The cell's pop-up button: the menu is refreshed just before it opens.
class EditSheetListPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    EditSheetListPopUpButton(EditSheetListPopUpMenuControl *control, QWidget *parent);
    void showPopup() override;

private:
    EditSheetListPopUpMenuControl *m_control;
};

// A pop-up menu whose value is the chosen item's tag (tag mode) or its represented object
// (represented-object mode, matched by identity).
class EditSheetListPopUpMenuControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    enum ValueMode { TagMode = 0, RepresentedObjectMode = 1 };
    explicit EditSheetListPopUpMenuControl(BaseEditSheetListContentSubViewRowView *row);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    int valueMode() const { return m_valueMode; }
    void setValueMode(int mode) { m_valueMode = mode; }
    void setMenu(const QList<EditSheetListMenuItem> &items);
    QList<EditSheetListMenuItem> menu() const { return m_items; }
    void setUpdateMenuBeforeOpenAction(std::function<std::optional<QList<EditSheetListMenuItem>>()> action)
    {
        m_updateMenuBeforeOpenAction = std::move(action);
    }
    QComboBox *popUpButton() const { return m_popUpButton; }
    // Replaces the menu by the refresh action's, keeping the chosen entry.
    void updateMenuBeforeOpen();

private:
    bool itemMatches(const EditSheetListMenuItem &item, const EditSheetListMenuItem &remembered) const;
    EditSheetListPopUpButton *m_popUpButton = nullptr;
    QList<EditSheetListMenuItem> m_items;
    int m_valueMode = TagMode;
    std::function<std::optional<QList<EditSheetListMenuItem>>()> m_updateMenuBeforeOpenAction;
    bool m_settingMenu = false;
};

// A check box; a mixed state counts as checked.
class EditSheetListCheckboxControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListCheckboxControl(BaseEditSheetListContentSubViewRowView *row);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    QCheckBox *button() const { return m_button; }

private:
    QCheckBox *m_button = nullptr;
};

// A text with an optional icon, never edited; a click goes to its action instead.
class EditSheetListLabelControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListLabelControl(BaseEditSheetListContentSubViewRowView *row);
    void setValue(const QVariant &value) override;
    qint64 minimumRequiredHeightForWidth(qint64 width) const override;
    void setLabelString(const QString &text);
    QString labelString() const { return m_text; }
    void setIcon(const QImage &icon);
    QImage icon() const { return m_icon; }
    void setHasPlaceholderColoring(bool placeholder);
    QColor textColor() const { return m_textColor; }
    qreal iconOpacity() const { return m_iconOpacity; }
    void setLabelFontSize(qreal points);
    void setIsMultilineAware(bool aware) { m_isMultilineAware = aware; }
    void setWraps(bool wraps);
    void setAction(std::function<void(EditSheetListLabelControl *)> action) { m_action = std::move(action); }
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_text;
    QImage m_icon;
    qreal m_iconOpacity = 1.0;
    QColor m_textColor = Qt::black;
    bool m_isMultilineAware = false;
    bool m_wraps = false;
    std::function<void(EditSheetListLabelControl *)> m_action;
};

// An image fitted to the top of the cell; a click goes to its action.
class EditSheetListImageControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListImageControl(BaseEditSheetListContentSubViewRowView *row);
    QVariant value() const override { return m_image.isNull() ? QVariant() : QVariant(m_image); }
    void setValue(const QVariant &value) override;
    void setAction(std::function<void(EditSheetListImageControl *)> action) { m_action = std::move(action); }
    QRect imageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    std::function<void(EditSheetListImageControl *)> m_action;
};
