/*
 * Lets the user choose a list's sectioning from a pop-up menu and flip its sort direction. The
 * constructor first restores both choices from the preferences into the controller, then builds
 * the button and the label from the controller's state. Later a menu item or a button click
 * changes the controller first, writes the new value to the preferences and refreshes the display.
 * The layout places the label, and painting and the menu position are both derived from the
 * label's geometry.
 */
#include "app/Lists/SectionedListSortAndSectioningView.h"

#include "app/Lists/ListsPreferenceKeys.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Lists/SectionedListController.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>

SectionedListSortAndSectioningView::SectionedListSortAndSectioningView(
    KeyValueCoding *objectForHandlingPreferences, SectionedListController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_preferences(objectForHandlingPreferences)
{
    // This has to come before the child widgets are set up, because updateSortIcon() and
    // updateSectioningName() read the controller. A missing sectioning name is passed on as an
    // empty string.
    if (m_controller && m_preferences) {
        const QVariant name = m_preferences->valueForKey(QLatin1String(ListsKeys::sectioningName));
        m_controller->restoreSelectedObjectAttributeInformationWithName(
            kvcIsNil(name) ? QString() : name.toString());
        m_controller->setUseReversedSorting(kvcBoolValue(
            m_preferences->valueForKey(QLatin1String(ListsKeys::sectionedListControllerUseReversedSorting))));
    }
    m_popUpIcon = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SectionedListScopePopUpIcon_Narrow"));
    m_sectioningFont = BRDrawing_FontsHelper::defaultPlattformFontOfSize(14);

    m_sortButton = new QToolButton(this);
    m_sortButton->setObjectName(QStringLiteral("sortButton"));
    m_sortButton->setAutoRaise(true);
    m_sortButton->setCheckable(true);
    m_sortButton->setFocusPolicy(Qt::NoFocus);
    m_sortButton->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    m_sortButton->setIconSize(sortButtonSize());
    m_sortButton->resize(sortButtonSize());
    connect(m_sortButton, &QToolButton::clicked, this, [this] { changeSortOrder(); });
    updateSortIcon();

    m_textField = new QLabel(this);
    m_textField->setObjectName(QStringLiteral("sectioningName"));
    m_textField->setFont(m_sectioningFont);
    m_textField->setAlignment(Qt::AlignCenter);
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.4, 0.4, 0.4));
    m_textField->setPalette(palette);
    // The label covers part of the clickable area; letting mouse events through it brings clicks
    // on the name to this widget's mousePressEvent().
    m_textField->setAttribute(Qt::WA_TransparentForMouseEvents);
    updateSectioningName();
}

SectionedListSortAndSectioningView::~SectionedListSortAndSectioningView()
{
    teardown();
}

// May run more than once, as the destructor calls it again. Once the pointers are cleared,
// selectSectioning() and changeSortOrder() return without doing anything.
void SectionedListSortAndSectioningView::teardown()
{
    if (m_menu)
        m_menu->close();
    m_controller = nullptr;
    m_preferences = nullptr;
}

void SectionedListSortAndSectioningView::updateSectioningName()
{
    // Without a current sectioning, or with an unnamed one, the last name shown stays in place.
    if (m_controller && m_controller->currentObjectAttributeInformation()
        && !m_controller->currentObjectAttributeInformation()->name().isEmpty())
        m_name = m_controller->currentObjectAttributeInformation()->name();
    layoutScopeSelectionViewSubViews();
}

void SectionedListSortAndSectioningView::updateSortIcon()
{
    const bool reversed = m_controller && m_controller->useReversedSorting();
    m_sortButton->setIcon(QIcon(QPixmap::fromImage(
        BRDrawing_ImagesHelper::imageNamed(reversed ? QStringLiteral("SectionedListSortReversedIcon")
                                                    : QStringLiteral("SectionedListSortNormalIcon")))));
    // A click on a checkable button toggles its check mark by itself, so the mark is set again
    // from the controller. This emits no clicked signal and so does not call changeSortOrder()
    // again.
    m_sortButton->setChecked(reversed);
}

void SectionedListSortAndSectioningView::layoutScopeSelectionViewSubViews()
{
    const int W = width(), H = height();
    const int bw = border().width();
    const int sw = spacing().width();
    m_sortButton->setGeometry(W - bw - 12, int(std::floor((H - 16) / 2.0)), 12, 16);
    const QFontMetrics metrics(m_sectioningFont);
    const int w = metrics.horizontalAdvance(m_name) + 2;
    const int h = metrics.height();
    // The space kept free on the right for the marker and the sort button: 10 + 12 + 4 + 4 + 0 =
    // 30. Taking it off both sides keeps a fitting name centred in the whole bar. At W 200 the
    // room is 140, and a name with w 100 starts at 20 + 30 = 50.
    const int reserve = popUpIconSize().width() + 12 + bw + sw + int(spacingToPopUpIcon);
    const int room = W - 2 * reserve;
    // The vertical place mirrors one point above the middle.
    const int y = H - (int(std::floor((H - h) / 2.0)) + 1) - h;
    if (w <= room) {
        m_textField->setText(m_name);
        m_textField->setAlignment(Qt::AlignCenter);
        m_textField->setGeometry(int(std::floor((room - w) / 2.0 + reserve)), y, w, h);
        return;
    }
    // Too wide: right-aligned against the reserve and cut at its tail.
    const int fieldWidth = std::max(0, std::min(w, W - reserve - bw));
    m_textField->setText(metrics.elidedText(m_name, Qt::ElideRight, fieldWidth));
    m_textField->setGeometry(W - reserve - fieldWidth, y, fieldWidth, h);
}

QRect SectionedListSortAndSectioningView::menuClickRect() const
{
    const int bw = border().width(), bh = border().height();
    return QRect(bw, bh, width() - 2 * bw - 12 - spacing().width(), height() - 2 * bh);
}

QRect SectionedListSortAndSectioningView::popUpIconRect() const
{
    // The marker follows the label's right edge, so the layout must have run for the current name
    // and size before this is asked.
    const QRect field = m_textField->geometry();
    const QRectF box(field.x() + field.width() + spacingToPopUpIcon,
        std::floor((height() - popUpIconSize().height()) / 2.0), popUpIconSize().width(),
        popUpIconSize().height());
    return BRDrawing_GeometryHelper::fittedRectInBounds(
        box, BRDrawing_ImagesHelper::sizeOfPlattformImage(m_popUpIcon))
        .toRect();
}

void SectionedListSortAndSectioningView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_popUpIcon.isNull())
        BRDrawing_ImagesHelper::drawPlattformImage(
            &painter, m_popUpIcon, popUpIconRect(), BRDrawing_ImagesHelper::CompositeSourceOver, 1.0);
    painter.setPen(QPen(QColor::fromRgbF(0.757, 0.757, 0.757), 1));
    // The half-pixel offset puts the one-pixel pen on the middle of the first pixel row, and
    // likewise on the last row below.
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

void SectionedListSortAndSectioningView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutScopeSelectionViewSubViews();
}

// Sets active only when an item matches the current sectioning, so the caller must initialise it
// to null. Without a controller the menu comes back empty. The caller decides when the menu is
// deleted; until then this widget is its parent.
QMenu *SectionedListSortAndSectioningView::menuForSectioningReturnActiveSectioningMenuItemPointer(
    QAction **active)
{
    auto *menu = new QMenu(this);
    menu->setFont(m_sectioningFont);
    if (!m_controller)
        return menu;
    const SectionedListObjectAttributeInformationPointer current =
        m_controller->currentObjectAttributeInformation();
    for (const SectionedListObjectAttributeInformationPointer &information :
        m_controller->objectAttributeInformations()) {
        if (information->prependSeparatorInSectioningMenu())
            menu->addSeparator();
        QAction *item = menu->addAction(information->name());
        item->setCheckable(true);
        // Sectionings are compared by name, the same value that is kept in the preferences.
        const bool on = current && information->name() == current->name();
        item->setChecked(on);
        connect(item, &QAction::triggered, this, [this, information] { selectSectioning(information); });
        if (on && active)
            *active = item;
    }
    return menu;
}

void SectionedListSortAndSectioningView::mousePressEvent(QMouseEvent *event)
{
    if (!menuClickRect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (m_menu)
        m_menu->close();
    QAction *active = nullptr;
    m_menu = menuForSectioningReturnActiveSectioningMenuItemPointer(&active);
    // Closing the menu deletes it, and the guarded pointer m_menu then becomes null by itself.
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const QRect field = m_textField->geometry();
    // Centres the menu on the name: a field at x 50 with width 100 and a menu 140 wide give 50 -
    // 20 = 30. Passing active to popup() puts the current item, not the menu's top, at this point.
    const QPoint at(field.x() + (field.width() - m_menu->sizeHint().width()) / 2, field.y());
    m_menu->popup(mapToGlobal(at), active);
}

// The empty override leaves the event accepted, so a release does not travel on to the parent
// widget.
void SectionedListSortAndSectioningView::mouseReleaseEvent(QMouseEvent *) { }

void SectionedListSortAndSectioningView::selectSectioning(
    const SectionedListObjectAttributeInformationPointer &information)
{
    if (!m_controller || !information)
        return;
    m_controller->setCurrentObjectAttributeInformation(information);
    if (m_preferences)
        m_preferences->setValueForKey(information->name(), QLatin1String(ListsKeys::sectioningName));
    updateSectioningName();
    // The marker is painted by this widget and moves with the label, so the bar needs a repaint
    // too.
    update();
}

void SectionedListSortAndSectioningView::changeSortOrder()
{
    if (!m_controller)
        return;
    const bool reversed = !m_controller->useReversedSorting();
    m_controller->setUseReversedSorting(reversed);
    if (m_preferences)
        m_preferences->setValueForKey(
            reversed, QLatin1String(ListsKeys::sectionedListControllerUseReversedSorting));
    updateSortIcon();
}
