#pragma once

#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include "platform/ClassRegistry.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

class EditSheetView;
class EditSheetViewContentView;
class ManagedObjectContext;
class QLabel;
class QMimeData;
class QPushButton;

// One block of an edit sheet (a name block, an event list, the notes). The content view creates it by
// its registered class name and then runs initializeSubView, which calls the hooks in this order:
// buildContentViews, bindContentViews, buildButtons, addOptionsButtonIfNecessary.
//
// The block gets a row of small buttons that shows while the pointer is over it (or always, with the
// setting "editSheetHideAddButtons" off), an optional options button opening a popover, and a grey
// placeholder text centred at the bottom of an empty block; a click on that text is reported.
class BaseEditSheetContentSubView : public QWidget
{
    Q_OBJECT

public:
    BaseEditSheetContentSubView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~BaseEditSheetContentSubView() override;

    // Not meant to be replaced.
    void initializeSubView();

    EditSheetView *editSheetView() const { return m_editSheetView; }
    void setEditSheetView(EditSheetView *sheet) { m_editSheetView = sheet; }
    EditSheetViewContentView *editSheetViewContentView() const { return m_editSheetViewContentView; }
    void setEditSheetViewContentView(EditSheetViewContentView *contentView)
    {
        m_editSheetViewContentView = contentView;
    }

    // Hooks, with the base's answers.
    virtual void buildContentViews();
    virtual void bindContentViews();
    // The base removes every button; subclasses call it and then addButton.
    virtual void buildButtons();
    virtual void addOptionsButtonIfNecessary();
    virtual bool showOptionsButton() const;
    virtual QWidget *viewForOptions();
    virtual float percentageOfContentViewWidth(qint64 width);
    virtual qint64 requiredHeightForWidth(qint64 width);
    virtual void layoutContentViews();
    virtual void updateButtons();
    virtual QWidget *firstRespondsView();
    virtual QWidget *lastResponderView();
    virtual void placeholderTextHasBeenClicked();
    virtual qint64 proposedXStartForButtons();
    virtual QRect rectForContent() const;
    virtual float widthForBoundsWidth(qint64 width) const;
    virtual ManagedObjectContext *managedObjectContext() const;
    // MIME types this block takes from drops anywhere on the sheet.
    virtual QStringList draggingTypesToForwardForGlobalDragDrop() const;
    virtual Qt::DropAction draggingEntered(const QMimeData *mimeData, Qt::DropActions possible);
    virtual bool prepareForDragOperation(const QMimeData *mimeData);
    virtual bool performDragOperation(const QMimeData *mimeData, Qt::DropAction action);
    virtual void contentSubViewWillBeRemoved();
    virtual void unbindContentViews();
    // Safe to run twice.
    virtual void teardown();

    float baseFontSize() const;
    float unadjustedBaseFontSize() const;
    // A block whose content changed its height calls this.
    void requiredHeightDidChange();

    const QList<QWidget *> &buttons() const { return m_buttons; }
    void addButton(QWidget *button);
    void removeButton(QWidget *button);
    void flushAllButtons();
    QPushButton *standardButton();
    // A button that drops down a menu (setMenu).
    QPushButton *standardPopUpButton();
    virtual void layoutButtons();
    qint64 requiredWidthForAllButtons();
    bool buttonsVisible() const { return m_buttonsVisible; }
    void revealButtons();
    void hideButtons();
    void updateButtonsVisibilityDependingOnMousePosition();
    bool mouseIsInsideContentView() const { return m_mouseIsInsideContentView; }

    // The widget of a control that takes the keyboard focus (the inner field of a date field).
    static QWidget *focusWidgetOfControl(QWidget *control);
    // A field the user can type into (not a label) that takes the focus now: where a block's first
    // and last responders are looked for.
    static bool isTextFieldAcceptingFirstResponder(QWidget *control);

    QString placeholderText() const { return m_placeholderText; }
    void setPlaceholderText(const QString &text);
    QLabel *placeholderTextField() const { return m_placeholderTextField; }
    void optionButtonClicked(QWidget *button);

protected:
    // After the hooks ran (the titled block builds its title here).
    virtual void subViewDidInitialize();
    qint64 layoutButtonsAndReturnWidthAndSetFrames(bool setFrames);
    qint64 requiredHeightForPlaceholderForWidth(qint64 width) const;
    void layoutPlaceholder();
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void runButtonsVisibilityCheck();
    void fadeButton(QWidget *button, bool in);

    QPointer<EditSheetView> m_editSheetView;
    QPointer<EditSheetViewContentView> m_editSheetViewContentView;
    QList<QWidget *> m_buttons;
    QString m_placeholderText;
    QPointer<QLabel> m_placeholderTextField;
    bool m_mouseIsInsideContentView = false;
    bool m_buttonsVisible = true;
    bool m_isFirstButtonUpdate = true;
    bool m_isSettingFirstButtonState = false;
    bool m_didTearDown = false;
};

// Registers a block class under its own name (use once, in its .cpp file).
#define KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SubViewClass)                                                 \
    KW_REGISTER_CLASS(SubViewClass, BaseEditSheetContentSubView, EditSheetView *, EditSheetViewContentView *)
