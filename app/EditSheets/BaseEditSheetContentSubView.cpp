/*
 * Gives the blocks of an edit sheet their common behaviour: a row of buttons that comes and goes
 * with the pointer, a grey placeholder text and an options button, around hooks that subclasses
 * fill in. Pointer events, layout passes, a changed setting and a closing floating widget all lead
 * to updateButtonsVisibilityDependingOnMousePosition, which ends in revealButtons or hideButtons.
 * m_buttonsVisible holds the intended state, and the fades follow it. initializeSubView has to be
 * called after construction, and teardown ends observers and deferred calls.
 */
#include "app/EditSheets/BaseEditSheetContentSubView.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/EditSheets/EditSheetGeometry.h"
#include "app/EditSheets/EditSheetSettings.h"
#include "app/EditSheets/EditSheetUserDefaultsKeys.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int visibilityCheckDelayMs = 100;
constexpr int fadeMs = 150;
const QString visibilityCheckName = QStringLiteral("buttonsVisibilityCheck");

} // namespace

BaseEditSheetContentSubView::BaseEditSheetContentSubView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : m_editSheetView(sheet)
    , m_editSheetViewContentView(contentView)
{
    setGeometry(0, 0, 500, 500);
}

// Only this class's teardown is reached from here, as the subclass part is already destroyed. If
// teardown ran before, the call does nothing.
BaseEditSheetContentSubView::~BaseEditSheetContentSubView()
{
    teardown();
}

// Separate from the constructor because virtual calls made there would not reach the subclass. The
// views are built before they are bound, and the options button follows buildButtons, whose base
// version empties the row.
void BaseEditSheetContentSubView::initializeSubView()
{
    NotificationCenter *center = NotificationCenter::defaultCenter();
    // An open floating widget keeps the buttons from being hidden, so its closing calls for a new
    // check.
    center->addObserver(this, QString::fromLatin1(ControlKeys::BaseFloatingWidgetDidCloseNotificationName),
        [this](const Notification &) { updateButtonsVisibilityDependingOnMousePosition(); });
    EditSheetSettings::observe(this, ApplicationKeys::EditSheetHideAddButtonsKey,
        [this] { updateButtonsVisibilityDependingOnMousePosition(); });
    buildContentViews();
    bindContentViews();
    buildButtons();
    addOptionsButtonIfNecessary();
    subViewDidInitialize();
}

void BaseEditSheetContentSubView::subViewDidInitialize() { }

// Hooks

void BaseEditSheetContentSubView::buildContentViews() { }

void BaseEditSheetContentSubView::bindContentViews() { }

void BaseEditSheetContentSubView::buildButtons()
{
    flushAllButtons();
}

void BaseEditSheetContentSubView::addOptionsButtonIfNecessary()
{
    if (!showOptionsButton())
        return;
    QPushButton *button = standardButton();
    button->setText(L("Localizable", "_EditSheetContentSubView_OptionsButton"));
    connect(button, &QPushButton::clicked, this, [this, button] { optionButtonClicked(button); });
    addButton(button);
}

bool BaseEditSheetContentSubView::showOptionsButton() const
{
    return false;
}

QWidget *BaseEditSheetContentSubView::viewForOptions()
{
    return nullptr;
}

float BaseEditSheetContentSubView::percentageOfContentViewWidth(qint64)
{
    return 1.0f;
}

// A block without content of its own is as high as its placeholder text, or 0 without one.
qint64 BaseEditSheetContentSubView::requiredHeightForWidth(qint64 width)
{
    return requiredHeightForPlaceholderForWidth(width);
}

void BaseEditSheetContentSubView::layoutContentViews()
{
    layoutButtons();
    layoutPlaceholder();
    // A block that moved under a resting pointer gets no enter event.
    if (underMouse() != m_mouseIsInsideContentView || m_isFirstButtonUpdate) {
        // The first layout pass comes here even if the pointer state is unchanged, so that the
        // buttons get their starting state.
        m_mouseIsInsideContentView = underMouse();
        updateButtonsVisibilityDependingOnMousePosition();
    }
}

void BaseEditSheetContentSubView::updateButtons() { }

QWidget *BaseEditSheetContentSubView::firstRespondsView()
{
    return nullptr;
}

QWidget *BaseEditSheetContentSubView::lastResponderView()
{
    return nullptr;
}

void BaseEditSheetContentSubView::placeholderTextHasBeenClicked() { }

qint64 BaseEditSheetContentSubView::proposedXStartForButtons()
{
    return 0;
}

QRect BaseEditSheetContentSubView::rectForContent() const
{
    return rect();
}

float BaseEditSheetContentSubView::widthForBoundsWidth(qint64 width) const
{
    return float(width);
}

ManagedObjectContext *BaseEditSheetContentSubView::managedObjectContext() const
{
    return nullptr;
}

QStringList BaseEditSheetContentSubView::draggingTypesToForwardForGlobalDragDrop() const
{
    return {};
}

// By default a block takes no drops: it names no types to forward and refuses at each stage.
Qt::DropAction BaseEditSheetContentSubView::draggingEntered(const QMimeData *, Qt::DropActions)
{
    return Qt::IgnoreAction;
}

bool BaseEditSheetContentSubView::prepareForDragOperation(const QMimeData *)
{
    return false;
}

bool BaseEditSheetContentSubView::performDragOperation(const QMimeData *, Qt::DropAction)
{
    return false;
}

// Drops only the bindings; observers and deferred calls last until teardown.
void BaseEditSheetContentSubView::contentSubViewWillBeRemoved()
{
    unbindContentViews();
}

void BaseEditSheetContentSubView::unbindContentViews() { }

void BaseEditSheetContentSubView::teardown()
{
    if (m_didTearDown)
        return;
    // Set first, as it also stops updateButtonsVisibilityDependingOnMousePosition from scheduling
    // another check on a block that is going away.
    m_didTearDown = true;
    NotificationCenter::defaultCenter()->removeObserver(this);
    Deferred::cancelAll(this);
    // Only the list is emptied. The buttons are children of this widget and are deleted with it.
    m_buttons.clear();
    m_placeholderText.clear();
    delete m_placeholderTextField;
}

// Focus

QWidget *BaseEditSheetContentSubView::focusWidgetOfControl(QWidget *control)
{
    // A date control is made of several parts, and its inner text field is the one that takes the
    // focus.
    if (auto *date = qobject_cast<LightBorderedDateCheckTextField *>(control))
        return date->textFieldForBindings();
    return control;
}

bool BaseEditSheetContentSubView::isTextFieldAcceptingFirstResponder(QWidget *control)
{
    QWidget *focus = control ? focusWidgetOfControl(control) : nullptr;
    if (!focus)
        return false;
    const auto *combo = qobject_cast<QComboBox *>(focus);
    const bool typable = qobject_cast<QLineEdit *>(focus) || (combo && combo->isEditable());
    // The test is for the Tab bit: StrongFocus contains it, ClickFocus does not. A date control is
    // judged by its inner field, not by its outer frame.
    return typable && focus->isEnabled() && (focus->focusPolicy() & Qt::TabFocus);
}

// Sizes

float BaseEditSheetContentSubView::baseFontSize() const
{
    // Without a content view the unscaled size applies, so buttons can still be made and measured.
    return m_editSheetViewContentView ? m_editSheetViewContentView->baseFontSize() : unadjustedBaseFontSize();
}

float BaseEditSheetContentSubView::unadjustedBaseFontSize() const
{
    return EditSheetGeometry::unadjustedBaseFontSize;
}

void BaseEditSheetContentSubView::requiredHeightDidChange()
{
    if (m_editSheetViewContentView)
        m_editSheetViewContentView->adjustFrameToRequiredSizeAndLayout();
}

// Buttons

void BaseEditSheetContentSubView::addButton(QWidget *button)
{
    if (!button || m_buttons.contains(button))
        return;
    // From here on the block owns the button through the parent link. A null or repeated button
    // has been turned away above.
    m_buttons.append(button);
    button->setParent(this);
    // Has to follow setParent, which hides the widget. A button added while the row is showing
    // appears at once.
    button->setVisible(m_buttonsVisible);
}

void BaseEditSheetContentSubView::removeButton(QWidget *button)
{
    if (!m_buttons.removeOne(button))
        return;
    button->hide();
    // Deletion waits for the event loop, as the removal may come from the button's own click.
    button->deleteLater();
}

void BaseEditSheetContentSubView::flushAllButtons()
{
    // Works on a copy with the member already empty, so that code reached from hide does not find
    // buttons about to be deleted.
    const QList<QWidget *> buttons = m_buttons;
    m_buttons.clear();
    for (QWidget *button : buttons) {
        button->hide();
        button->deleteLater();
    }
}

// The button has no parent until addButton takes it; a caller that does not add it has to delete
// it.
QPushButton *BaseEditSheetContentSubView::standardButton()
{
    auto *button = new QPushButton;
    button->setGeometry(0, 0, 100, 20);
    // Only two font sizes are used: 11 for a base size above 10, otherwise 9.
    button->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(baseFontSize() > 10 ? 11 : 9));
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QPushButton *BaseEditSheetContentSubView::standardPopUpButton()
{
    QPushButton *button = standardButton();
    button->setMenu(new QMenu(button));
    return button;
}

// Measures and places with the same loop, so that the width reported by requiredWidthForAllButtons
// agrees with the row that layoutButtons sets. With setFrames false no button is moved.
qint64 BaseEditSheetContentSubView::layoutButtonsAndReturnWidthAndSetFrames(bool setFrames)
{
    const float b = baseFontSize();
    const qint64 start = proposedXStartForButtons();
    qint64 x = start;
    // The row starts at y 3, or at y 6 from a base size of 16 on.
    const int y = 3 + (b >= 16 ? 3 : 0);
    for (QWidget *button : std::as_const(m_buttons)) {
        const QSize size = button->sizeHint();
        if (setFrames)
            button->setGeometry(int(x), y, size.width(), size.height());
        // The gap of 2 applies only up to base size 10 and also follows the last button: from 0,
        // widths of 60 and 80 bring x to 62 and then 144.
        x = qint64(std::trunc(double(x) + size.width() + (b <= 10 ? 2 : 0)));
    }
    if (setFrames && x > width()) {
        // Too wide: the whole row moves left rather than being clipped on the right.
        const int excess = int(x - width());
        // A row ending at 144 in a block 120 wide moves by 24, so that a first button at 0 goes to
        // -24. The returned width stays 144.
        for (QWidget *button : std::as_const(m_buttons))
            button->move(button->x() - excess, button->y());
    }
    return x - start;
}

void BaseEditSheetContentSubView::layoutButtons()
{
    layoutButtonsAndReturnWidthAndSetFrames(true);
}

qint64 BaseEditSheetContentSubView::requiredWidthForAllButtons()
{
    return layoutButtonsAndReturnWidthAndSetFrames(false);
}

// Shows or hides one button, at once or over 150 ms through an opacity effect that is made when
// first needed and then kept.
void BaseEditSheetContentSubView::fadeButton(QWidget *button, bool in)
{
    // Buttons of a block not on screen yet (the first check of new content) just take their state;
    // a fade there would only cost time.
    if (!isVisible() || m_isSettingFirstButtonState) {
        // An earlier fade may have left the effect at 0; without this reset a button shown again
        // would stay invisible.
        if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect()))
            effect->setOpacity(in ? 1.0 : 0.0);
        button->setVisible(in);
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(button);
        // A new effect starts at the opposite end so that there is something to fade. An existing
        // one goes on from its present opacity, so a change of direction does not jump.
        effect->setOpacity(in ? 0.0 : 1.0);
        button->setGraphicsEffect(effect);
    }
    // A button fading in must be visible from the start; one fading out is hidden only in the
    // finished handler below.
    if (in)
        button->show();
    auto *animation = new QPropertyAnimation(effect, "opacity", button);
    animation->setDuration(fadeMs);
    animation->setEndValue(in ? 1.0 : 0.0);
    QPointer<QWidget> guarded = button;
    connect(animation, &QPropertyAnimation::finished, button, [this, guarded, in] {
        // A reveal that came while fading out wins.
        if (guarded && !in && !m_buttonsVisible)
            guarded->hide();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void BaseEditSheetContentSubView::revealButtons()
{
    if (m_buttonsVisible)
        return;
    // Runs while the flag is still false, so buttons a subclass adds here start hidden and fade in
    // with the rest. The layout comes afterwards because the update may change the number or size
    // of the buttons.
    updateButtons();
    m_buttonsVisible = true;
    layoutButtons();
    for (QWidget *button : std::as_const(m_buttons))
        fadeButton(button, true);
}

void BaseEditSheetContentSubView::hideButtons()
{
    if (!m_buttonsVisible)
        return;
    // Changed before the fades start, because their finished handlers hide a button only while
    // this flag is false.
    m_buttonsVisible = false;
    layoutButtons();
    for (QWidget *button : std::as_const(m_buttons))
        fadeButton(button, false);
}

// Decides when to check: with the hiding setting off the buttons are simply shown, the first check
// runs at once, and later ones wait 100 ms.
void BaseEditSheetContentSubView::updateButtonsVisibilityDependingOnMousePosition()
{
    if (m_didTearDown)
        return;
    if (!EditSheetSettings::isOn(ApplicationKeys::EditSheetHideAddButtonsKey)) {
        m_isFirstButtonUpdate = false;
        revealButtons();
        return;
    }
    if (m_isFirstButtonUpdate) {
        m_isFirstButtonUpdate = false;
        // Makes fadeButton set the state without animation for the length of this one check.
        m_isSettingFirstButtonState = true;
        runButtonsVisibilityCheck();
        m_isSettingFirstButtonState = false;
        return;
    }
    // Quick passes of the pointer do not flicker.
    Deferred::call(
        this, visibilityCheckName, visibilityCheckDelayMs, [this] { runButtonsVisibilityCheck(); });
}

// Looks at the pointer when it runs, not when it was scheduled. Two cases leave the buttons as
// they are: the pointer inside while the window is inactive, and the pointer outside while a
// floating widget is open, which may be attached to one of them.
void BaseEditSheetContentSubView::runButtonsVisibilityCheck()
{
    if (m_mouseIsInsideContentView && isActiveWindow())
        revealButtons();
    else if (!m_mouseIsInsideContentView && !BaseFloatingWidget::isAnyWidgetVisible())
        hideButtons();
}

void BaseEditSheetContentSubView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Set before the update, since a first check runs immediately and reads it.
    m_mouseIsInsideContentView = true;
    updateButtonsVisibilityDependingOnMousePosition();
}

void BaseEditSheetContentSubView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_mouseIsInsideContentView = false;
    updateButtonsVisibilityDependingOnMousePosition();
}

// Placeholder text

void BaseEditSheetContentSubView::setPlaceholderText(const QString &text)
{
    // Returns early only if the text is the same and the label exists exactly when there is text,
    // so a missing label is still made.
    if (text == m_placeholderText && text.isEmpty() == !m_placeholderTextField)
        return;
    m_placeholderText = text;
    if (!text.isEmpty() && !m_placeholderTextField) {
        auto *label = new QLabel(this);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        // Clicks pass through the label to the block, where mouseReleaseEvent handles them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
        label->setPalette(palette);
        label->show();
        m_placeholderTextField = label;
    } else if (text.isEmpty() && m_placeholderTextField) {
        delete m_placeholderTextField;
    }
    if (m_placeholderTextField)
        m_placeholderTextField->setText(text);
    // Places the label in the present frame first; then the content view is asked to adapt, as the
    // new text may wrap to another height.
    layoutPlaceholder();
    requiredHeightDidChange();
}

qint64 BaseEditSheetContentSubView::requiredHeightForPlaceholderForWidth(qint64 width) const
{
    if (!m_placeholderTextField)
        return 0;
    // Wraps at the same 80 % as layoutPlaceholder, or the height would not suit the text: a width
    // of 500 is measured at 400. 4 is added for space.
    return m_placeholderTextField->heightForWidth(int(0.8 * double(width))) + 4;
}

void BaseEditSheetContentSubView::layoutPlaceholder()
{
    if (!m_placeholderTextField)
        return;
    const QRect r = rectForContent();
    const int w = int(0.8 * r.width());
    const int h = m_placeholderTextField->heightForWidth(w);
    // Centred across and resting on the lower edge: in a content area of 500 × 100 at the origin,
    // a label 30 high is 400 wide and stands at x 50, y 70.
    m_placeholderTextField->setGeometry(r.x() + r.width() / 2 - w / 2, r.y() + r.height() - h, w, h);
}

void BaseEditSheetContentSubView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A release anywhere in the content area counts, not only one over the text, but only while a
    // placeholder exists.
    if (m_placeholderTextField && rectForContent().contains(event->position().toPoint()))
        placeholderTextHasBeenClicked();
}

// Options

void BaseEditSheetContentSubView::optionButtonClicked(QWidget *button)
{
    // Asked for first, so that without an options view a floating widget already open stays open.
    QWidget *view = viewForOptions();
    if (!view)
        return;
    // Closes the topmost floating widget before the new one opens, so that the options do not
    // stack on top of it.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new ExternalViewWidget(view);
    widget->showAttachedToView(button, QSizeF(0, 0), BaseFloatingWidget::MinYEdge);
}
