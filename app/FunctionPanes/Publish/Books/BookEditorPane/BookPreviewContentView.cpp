/*
 * Draws up to three round buttons over a report preview and passes their clicks to the editor
 * pane. The items come in from outside in one call, which makes the missing buttons, sets their
 * state and places them. After that a button's look depends on two things: whether an item stands
 * behind it, and a shared flag that says the mouse is inside. Enter, leave and show events set
 * that flag, and a single update method turns it into fades and then tells the pane. The buttons
 * can be deleted in between and come back with the next hand-over of items, so the code checks for
 * missing ones.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewContentView.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QComboBox>
#include <QCursor>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QIcon>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>

namespace {
// The column of buttons: this far from the right edge, the first this far below the top, and this
// far apart.
constexpr int rightInset = 20;
constexpr int topInset = 10;
constexpr int buttonGap = 10;

// The button's look from its template image: the mask in white on a dark round ground, so that it
// shows over a white page.
QIcon overlayIcon(const char *imageName)
{
    // The picture is drawn at twice its logical size to stay sharp on dense screens: 32 by scale 2
    // gives a square of 64 pixels, and the pixel ratio set at the end brings it back to 32.
    const QImage mask = BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(imageName));
    constexpr int scale = 2;
    constexpr int side = BookPreviewContentView::buttonSize * scale;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawEllipse(QRectF(0, 0, side, side));
    // Without a mask just the dark disc remains. The margin is 22 per cent on every side, so the
    // mask gets about 36 of the 64 pixels (64 * 0.56 = 35.84).
    if (!mask.isNull()) {
        const QImage white = BRDrawing_ImagesHelper::createColorFilledImage(mask, Qt::white);
        const QRectF inner(side * 0.22, side * 0.22, side * 0.56, side * 0.56);
        painter.drawImage(
            inner, white.scaled(inner.size().toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    painter.end();
    image.setDevicePixelRatio(scale);
    return QIcon(QPixmap::fromImage(image));
}
} // namespace

// No button exists yet after construction; the first call of
// updateOverlayButtonsForBookItemWithOptions makes them.
BookPreviewContentView::BookPreviewContentView(
    const QRect &frame, BookEditorPane *bookEditorPane, QWidget *parent)
    : QWidget(parent)
    , m_bookEditorPane(bookEditorPane)
{
    setObjectName(QStringLiteral("bookPreviewContentView"));
    setGeometry(frame);
    setMouseTracking(true);
}

BookPreviewContentView::~BookPreviewContentView() = default;

// Makes a button that starts fully transparent at the origin; the caller's later steps fade it in
// and place it. Its opacity lives in a graphics effect owned by the button, which alphaOfButton
// and fadeButton look up again, so a button without that effect could not be faded.
QToolButton *BookPreviewContentView::newOverlayButton(
    const char *imageName, const char *objectName, void (BookPreviewContentView::*action)())
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    button->setIcon(overlayIcon(imageName));
    button->setIconSize(QSize(buttonSize, buttonSize));
    button->setGeometry(0, 0, buttonSize, buttonSize);
    auto *effect = new QGraphicsOpacityEffect(button);
    effect->setOpacity(0);
    button->setGraphicsEffect(effect);
    connect(button, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
    // A child made after its parent was shown stays hidden until it is shown itself, and raising
    // it puts it above the report that fills the same area.
    button->show();
    button->raise();
    return button;
}

void BookPreviewContentView::updateOverlayButtonsForBookItemWithOptions(BookBaseItem *bookItemWithOptions,
    BookBaseItem *bookItemWithStyleOptions, const QList<BookBaseItem *> &bookItemsWithConfiguration)
{
    if (!m_optionsButton)
        m_optionsButton = newOverlayButton(
            "BookPreviewOptionsMaskIcon", "optionsButton", &BookPreviewContentView::showOptions);
    if (!m_styleOptionsButton)
        m_styleOptionsButton = newOverlayButton("BookPreviewStyleOptionsMaskIcon", "styleOptionsButton",
            &BookPreviewContentView::showStyleOptions);
    // The configure button is always made anew: its item may have changed kind.
    delete m_configureButton.data();
    m_configureButton = newOverlayButton(
        "BookPreviewConfigureMaskIcon", "configureButton", &BookPreviewContentView::showConfiguration);

    // The items must be stored before the state update, which reads them to choose each button's
    // opacity. Null items and an empty list are valid: the button then exists but is invisible.
    m_bookItemWithOptions = bookItemWithOptions;
    m_bookItemWithStyleOptions = bookItemWithStyleOptions;
    if (m_bookItemsWithConfiguration != bookItemsWithConfiguration)
        m_bookItemsWithConfiguration = bookItemsWithConfiguration;
    updateOverlayButtonsAlphaAndState();
    layoutOverlayButtons();
}

void BookPreviewContentView::removeOverlayButtons()
{
    // Deleting clears the guarded pointers, so the next update sees them as null and makes new
    // buttons. The items and the mouse flag are kept, and a call with no buttons does nothing.
    delete m_optionsButton.data();
    delete m_styleOptionsButton.data();
    delete m_configureButton.data();
}

void BookPreviewContentView::setShowOverlayButtons(bool show)
{
    m_showOverlayButtons = show;
    updateOverlayButtonsAlphaAndState();
}

// A missing button counts as 0 and one without an opacity effect as 1.
qreal BookPreviewContentView::alphaOfButton(const QToolButton *button)
{
    if (!button)
        return 0;
    const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(button->graphicsEffect());
    return effect ? effect->opacity() : 1;
}

// Moves the opacity from where it stands now to alpha. The animation gets no start value, so a
// fade broken off at 0.6 goes on from 0.6 without a jump.
void BookPreviewContentView::fadeButton(QToolButton *button, qreal alpha)
{
    auto *effect = button ? qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect()) : nullptr;
    if (!effect)
        return;
    // A fade still running gives way to the new one (and deletes itself).
    for (QPropertyAnimation *running : effect->findChildren<QPropertyAnimation *>())
        running->stop();
    // Nobody would see a fade in a hidden view, so the target is set directly. The running fades
    // had to be stopped first, or they would overwrite this value.
    if (!GUIAnimations::animateGUIElements() || !isVisible()) {
        effect->setOpacity(alpha);
        return;
    }
    // With the effect as its parent the animation is found by the loop above, and it goes when the
    // button and its effect are deleted.
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(fadeDurationMs);
    animation->setEndValue(alpha);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Puts each button in one of three states. With an item and the mouse inside it is enabled and
// goes to 1; with an item and the mouse outside it is disabled and goes to 0.2; without an item it
// is disabled and goes to 0 wherever the mouse is.
void BookPreviewContentView::updateOverlayButtonsAlphaAndState()
{
    const struct
    {
        QToolButton *button;
        bool hasItem;
    } buttons[] = {
        {m_optionsButton, m_bookItemWithOptions != nullptr},
        {m_styleOptionsButton, m_bookItemWithStyleOptions != nullptr},
        {m_configureButton, !m_bookItemsWithConfiguration.isEmpty()},
    };
    for (const auto &entry : buttons) {
        if (!entry.button)
            continue;
        if (entry.hasItem && m_showOverlayButtons) {
            entry.button->setEnabled(true);
            if (alphaOfButton(entry.button) < 1)
                fadeButton(entry.button, 1);
        } else {
            entry.button->setEnabled(false);
            fadeButton(entry.button, entry.hasItem ? dimmedAlpha : 0);
        }
        // A button no item offers takes no clicks at all.
        entry.button->setAttribute(Qt::WA_TransparentForMouseEvents, !entry.hasItem);
    }
    // The pane is told last, when all buttons are enabled or disabled as they should be; their
    // opacities may still be on the way.
    if (m_bookEditorPane)
        m_bookEditorPane->overlayButtonsStateChanged();
}

// Stacks the buttons downwards at the right edge. In a view 400 wide x is 400 - 20 - 32 = 348, and
// y runs 10, 52, 94.
void BookPreviewContentView::layoutOverlayButtons()
{
    const int x = width() - rightInset - buttonSize;
    int y = topInset;
    for (QToolButton *button :
        {m_configureButton.data(), m_optionsButton.data(), m_styleOptionsButton.data()}) {
        if (button) {
            button->setGeometry(x, y, buttonSize, buttonSize);
            button->raise();
        }
        // A missing button still uses up its slot, so the others keep their places.
        y += buttonSize + buttonGap;
    }
}

void BookPreviewContentView::showConfiguration()
{
    // The first item of the list is the one configured, so the order in which the caller fills the
    // list decides whose sheet opens.
    if (m_bookItemsWithConfiguration.isEmpty() || !m_bookEditorPane)
        return;
    if (auto *effect = m_configureButton
            ? qobject_cast<QGraphicsOpacityEffect *>(m_configureButton->graphicsEffect())
            : nullptr)
        effect->setOpacity(1);
    BaseSheet *sheet = m_bookEditorPane->configurationSheetForBookItem(m_bookItemsWithConfiguration.first());
    // The pane may have no sheet for the item, and then nothing opens.
    if (!sheet)
        return;
    sheet->openAsSheetModalForWindow(window());
    sheet->release();
}

void BookPreviewContentView::showOptions()
{
    // The button goes along with the item and is null if the buttons have been removed when this
    // is called.
    if (m_bookItemWithOptions && m_bookEditorPane)
        m_bookEditorPane->showOptionsForBookItem(m_bookItemWithOptions, m_optionsButton);
}

void BookPreviewContentView::showStyleOptions()
{
    if (m_bookItemWithStyleOptions && m_bookEditorPane)
        m_bookEditorPane->showStyleOptionsForBookItem(m_bookItemWithStyleOptions, m_styleOptionsButton);
}

void BookPreviewContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The column's x depends on the width, so without this the buttons would leave the right edge
    // when the view is resized.
    layoutOverlayButtons();
}

void BookPreviewContentView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setShowOverlayButtons(true);
}

void BookPreviewContentView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setShowOverlayButtons(false);
}

void BookPreviewContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTrackingAreas();
}

void BookPreviewContentView::updateTrackingAreas()
{
    // A view shown under a resting mouse gets no enter event: it asks where the mouse is.
    const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
    // The comparison spares the buttons and the pane an update when the flag already fits.
    if (inside != m_showOverlayButtons)
        setShowOverlayButtons(inside);
}
