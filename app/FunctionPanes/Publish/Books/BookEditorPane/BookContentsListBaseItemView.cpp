/*
 * Draws one row of a book's contents list and handles its buttons, its context menu and its
 * warning. The item's type picks a shared view class, which supplies the metrics and creates the
 * view; setBookItem then runs updateView, which decides on the buttons, and layoutButtons places
 * them from the right edge. The buttons are plain painted objects rather than widgets, so drawing,
 * clicks and tool tips all go by their frames and their alpha. Menu actions change the item or its
 * report generator, and changes of style, orientation or page breaks then rebuild the preview. The
 * item can die while the view still points at it, hence the tests of isAlive.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListBaseItemView.h"

#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Charts/DiagramStyleOptionsPresenter.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListItemViews.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOptionsSaving.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewViewSubViewController.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/DiagramReportGenerator.h"
#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilyBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilySection.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorFamily.h"
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorPerson.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFontMetricsF>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr char booksTable[] = "CoreBooks";
constexpr char commonTable[] = "CoreCommon";
// Compared with the warning's key to choose an alert that offers nothing to open.
constexpr char noChapterContentKey[] = "_BookBaseItemWarning_No_Chapter_Content";

QString booksText(const QString &key)
{
    return L(QString::fromLatin1(booksTable), key);
}

QString booksText(const char *key)
{
    return booksText(QString::fromLatin1(key));
}

QString commonText(const char *key)
{
    return L(QString::fromLatin1(commonTable), QString::fromLatin1(key));
}

const QImage &maskNamed(const char *name)
{
    // Each mask is asked for once and kept for the life of the program; a null image is kept too.
    // The result refers into the table, where a later insertion may move entries, so callers use
    // it at once and do not store it.
    static QHash<QString, QImage> cache;
    const QString key = QString::fromLatin1(name);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.insert(key, BRDrawing_ImagesHelper::imageNamed(key));
    return *found;
}

// A window-modal dialog (a sheet) open on the window.
bool hasAttachedSheet(QWidget *window)
{
    if (!window)
        return false;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        // The dialog's parent may be any widget inside the window, so the parent's own window is
        // compared. Both window-modal and application-modal dialogs count.
        if (top != window && top->isVisible() && qobject_cast<QDialog *>(top)
            && top->windowModality() != Qt::NonModal && top->parentWidget()
            && top->parentWidget()->window() == window)
            return true;
    }
    return false;
}

QString elided(const QString &text, const QFont &font, double width)
{
    // A narrow row can leave less than nothing for the text, for example 60 - 5 - 40 - 30 = -15;
    // such a width is taken as 0.
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, width));
}

QSizeF textSize(const QString &text, const QFont &font)
{
    // A default QSizeF is the invalid size with a height of -1, so a test for a height above 0
    // tells a missing text from a present one.
    if (text.isEmpty())
        return QSizeF();
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(text), metrics.lineSpacing());
}
} // namespace

// MARK: colours

namespace BookContentsListColors {
QColor icon(int backgroundStyle)
{
    // Style 1 gives white here and in the colours below, except for the counter's number.
    return backgroundStyle == 1 ? QColor(Qt::white)
                                : QColor::fromRgbF(48 / 255.0f, 131 / 255.0f, 251 / 255.0f);
}

QColor warningIcon(int backgroundStyle)
{
    return backgroundStyle == 1 ? QColor(Qt::white) : QColor(234, 44, 50);
}

QColor title(int backgroundStyle)
{
    return backgroundStyle == 1 ? QColor(Qt::white) : QColor::fromRgbF(1 / 3.0f, 1 / 3.0f, 1 / 3.0f);
}

QColor subTitle(int backgroundStyle)
{
    return backgroundStyle == 1 ? QColor(Qt::white) : QColor::fromRgbF(2 / 3.0f, 2 / 3.0f, 2 / 3.0f);
}

QColor counterFill(int backgroundStyle)
{
    return backgroundStyle == 1 ? QColor(Qt::white) : QColor::fromRgbF(2 / 3.0f, 2 / 3.0f, 2 / 3.0f);
}

QColor counterText(int backgroundStyle)
{
    // The reverse of counterFill, so the number stands out from its background: grey on white in
    // style 1, white on grey otherwise.
    return backgroundStyle == 1 ? QColor::fromRgbF(2 / 3.0f, 2 / 3.0f, 2 / 3.0f) : QColor(Qt::white);
}

QImage tinted(const QImage &mask, const QColor &color)
{
    if (mask.isNull())
        return QImage();
    // The mask needs an alpha channel, as SourceIn paints the colour in proportion to the alpha
    // already there. A clear pixel stays clear, a half covered one becomes the colour at half
    // strength, and the mask's own colours are lost.
    QImage image = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}
} // namespace BookContentsListColors

namespace C = BookContentsListColors;

// MARK: the classes

QFont BookContentsListItemViewClass::titleFont() const
{
    QFont font = QApplication::font();
    // Pixel sizes are whole numbers, so a fraction is cut off: 12.5 becomes 12.
    font.setPixelSize(int(titleFontSize()));
    return font;
}

QFont BookContentsListItemViewClass::subTitleFont() const
{
    QFont font = QApplication::font();
    font.setPixelSize(int(subTitleFontSize()));
    return font;
}

QSizeF BookContentsListItemViewClass::titleSizeForItem(BookBaseItem *item) const
{
    return item ? textSize(item->bookContentsListTitle(), titleFont()) : QSizeF();
}

QSizeF BookContentsListItemViewClass::subTitleSizeForItem(BookBaseItem *item) const
{
    return item ? textSize(item->bookContentsListSubTitle(), subTitleFont()) : QSizeF();
}

// The row is as high as the taller of icon and text, plus the border above and below. With a title
// of 16, a subtitle of 13, spacing 4, an icon of 24 and a border of 5, the text takes 33 and the
// row 43. This uses the same fonts as draw, so the two must change together.
double BookContentsListItemViewClass::neededHeightForItem(BookBaseItem *item) const
{
    const double titleHeight = titleSizeForItem(item).height();
    const double subTitleHeight = subTitleSizeForItem(item).height();
    const double text = titleHeight + subTitleHeight + (subTitleHeight > 0 ? spacing() : 0);
    return 2 * border() + std::max(double(bookItemIconSize().height()), text);
}

const BookContentsListItemViewClass *BookContentsListBaseItemView::itemViewClassForItem(BookBaseItem *item)
{
    // The view classes are created once and shared by all views, so the pointers returned here
    // stay valid and are not to be deleted. The order of the tests below matters, because an item
    // can match more than one of them and the first match wins.
    static const BookContentsListItemViewClassOf<BookContentsListChapterItemView> chapter;
    static const BookContentsListItemViewClassOf<BookContentsListPersonSectionItemView> personSection;
    static const BookContentsListItemViewClassOf<BookContentsListFamilySectionItemView> familySection;
    static const BookContentsListItemViewClassOf<BookContentsListBaseObjectReportGeneratorItemView>
        sectionReport;
    static const BookContentsListItemViewClassOf<BookBaseReportGeneratorSectionItemView> objectBasedSection;
    static const BookContentsListItemViewClassOf<BookContentsListReportGeneratorBaseObjectItemView>
        coveredObject;
    static const BookContentsListItemViewClassOf<BookContentsListGenericItemView> generic;
    static const BookContentsListItemViewClassOf<BookBaseObjectsBasedReportGeneratorSectionItemView>
        objectsBased;
    static const BookContentsListItemViewClassOf<BookContentsListDiagramReportGeneratorItemView> diagram;
    if (!item)
        return nullptr;
    if (dynamic_cast<BookChapter *>(item))
        return &chapter;
    if (dynamic_cast<BookPersonSection *>(item))
        return &personSection;
    if (dynamic_cast<BookFamilySection *>(item))
        return &familySection;
    // The persons and families a report section covers are kept as kinds of a section's report
    // here, so they are told apart first.
    const bool covered =
        dynamic_cast<BookReportGeneratorPerson *>(item) || dynamic_cast<BookReportGeneratorFamily *>(item);
    if (!covered && dynamic_cast<BookBaseObjectReportGenerator *>(item))
        return &sectionReport;
    // Compared by entity name rather than by cast, so an item of a derived type with another
    // entity name goes on to the tests below.
    const QString entity = item->entityName();
    if (entity == BookFamilyBasedReportGeneratorSection::entityNameOfClass()
        || entity == BookPersonBasedReportGeneratorSection::entityNameOfClass())
        return &objectBasedSection;
    if (covered)
        return &coveredObject;
    if (dynamic_cast<BookGenericReportGeneratorSection *>(item))
        return &generic;
    if (dynamic_cast<BookBaseObjectsBasedReportGeneratorSection *>(item))
        return &objectsBased;
    if (dynamic_cast<BookDiagramReportGeneratorSection *>(item))
        return &diagram;
    // An item of no known kind has no view class; itemViewForItem then gives null and
    // neededHeightForItem gives 0.
    return nullptr;
}

BookContentsListBaseItemView *BookContentsListBaseItemView::itemViewForItem(
    BookBaseItem *item, BookContentsListSubViewController *controller)
{
    const BookContentsListItemViewClass *viewClass = itemViewClassForItem(item);
    // The view comes back without an item; setBookItem has to follow before it can draw anything.
    return viewClass ? viewClass->createView(controller) : nullptr;
}

double BookContentsListBaseItemView::neededHeightForItem(BookBaseItem *item)
{
    const BookContentsListItemViewClass *viewClass = itemViewClassForItem(item);
    return viewClass ? viewClass->neededHeightForItem(item) : 0;
}

// MARK: the buttons

QFont BookContentsListBaseItemCounterButton::font()
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    return font;
}

QSizeF BookContentsListBaseItemCounterButton::textSize(double height) const
{
    // boundingRect may return more than the rectangle it is given, so both sides are cut to their
    // limits afterwards.
    const QFontMetricsF metrics(font());
    const QRectF bounds = metrics.boundingRect(
        QRectF(0, 0, maxCounterStringWidth, height), Qt::AlignLeft | Qt::AlignTop, counterString());
    return QSizeF(std::min(bounds.width(), maxCounterStringWidth), std::min(bounds.height(), height));
}

double BookContentsListBaseItemCounterButton::neededWidthForHeight(double height) const
{
    // At least as wide as high, so a short number sits in a circle. With a height of 16 and an
    // inset of 4, a text 7 wide needs 15 and gets 16, while one 20.3 wide needs 28.3 and gets 29.
    return std::ceil(std::max(height, 2 * counterBackgroundInset + textSize(height).width()));
}

void BookContentsListBaseItemCounterButton::draw(QPainter *painter) const
{
    painter->save();
    // Multiplied with the painter's opacity, so a fade of the whole row and one of the button add
    // up.
    painter->setOpacity(painter->opacity() * alpha);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(C::counterFill(backgroundStyle));
    // A corner radius of half the height gives fully round ends.
    painter->drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    painter->setPen(C::counterText(backgroundStyle));
    painter->setFont(font());
    painter->drawText(frame, Qt::AlignCenter, counterString());
    painter->restore();
}

void BookContentsListBaseItemWarningButton::setWarningKey(const QString &key)
{
    // Sets the tool tip as well, and leaves localizedWarning alone. When both setters are called,
    // the later one decides the tool tip.
    warningKey = key;
    toolTip = key.isEmpty() ? QString() : booksText(key);
}

void BookContentsListBaseItemWarningButton::setLocalizedWarning(const QString &warning)
{
    // Leaves warningKey as it is, so a warning can carry a key to choose the alert and a finished
    // text to show.
    localizedWarning = warning;
    toolTip = warning;
}

void BookContentsListBaseItemWarningButton::draw(QPainter *painter) const
{
    const QImage icon = C::tinted(maskNamed("BookItemWarningMaskIcon"), C::warningIcon(backgroundStyle));
    painter->save();
    painter->setOpacity(painter->opacity() * alpha);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The icon is drawn as the largest square that fits, centred in the frame.
    const double side = std::min(frame.width(), frame.height());
    painter->drawImage(
        QRectF(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side), icon);
    painter->restore();
}

void BookContentsListBaseItemContextMenuButton::draw(QPainter *painter) const
{
    // Out of sight for most of the time, so the tinting of the icon is saved.
    if (alpha <= 0)
        return;
    const QImage icon = C::tinted(maskNamed("BookItemMenuMaskIcon"), C::icon(backgroundStyle));
    painter->save();
    painter->setOpacity(painter->opacity() * alpha);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame is nearly as high as the row, to be easy to hit; the icon keeps the height of the
    // other buttons.
    const double side = std::min(frame.width(), BookContentsListBaseItemView::rightSideButtonsHeight);
    painter->drawImage(
        QRectF(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side), icon);
    painter->restore();
}

// MARK: the view

BookContentsListBaseItemView::BookContentsListBaseItemView(BookContentsListSubViewController *controller)
    : m_controller(controller)
{
}

BookContentsListBaseItemView::~BookContentsListBaseItemView()
{
    // A running fade writes the menu button's alpha at each step, so it ends before the view's
    // members go.
    if (m_fade)
        m_fade->stop();
    dropOptionsControllers();
}

BookContentsListSubViewController *BookContentsListBaseItemView::bookContentsListSubViewController() const
{
    return m_controller;
}

void BookContentsListBaseItemView::setItemViewClass(const BookContentsListItemViewClass *viewClass)
{
    // With no class the old metrics stay, but draw paints nothing.
    m_itemViewClass = viewClass;
    if (!viewClass)
        return;
    m_border = viewClass->border();
    m_spacing = viewClass->spacing();
    m_bookItemIconSize = viewClass->bookItemIconSize();
}

void BookContentsListBaseItemView::setBookItem(BookBaseItem *item)
{
    // Set before updateView, which reads the item from the member to choose the buttons.
    m_bookItem = item;
    updateView();
    // A reused view never keeps the options of its previous item.
    dropOptionsControllers();
}

void BookContentsListBaseItemView::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    // Only the button frames depend on the size; no repaint is requested here.
    m_size = size;
    layoutButtons();
}

void BookContentsListBaseItemView::setBackgroundStyle(int style)
{
    // The buttons draw themselves without access to the view, so each holds its own copy of the
    // style.
    m_backgroundStyle = style;
    if (m_contextMenuButton)
        m_contextMenuButton->setBackgroundStyle(style);
    if (m_warningButton)
        m_warningButton->setBackgroundStyle(style);
    if (m_counterButton)
        m_counterButton->setBackgroundStyle(style);
}

void BookContentsListBaseItemView::updateView()
{
    if (!m_contextMenuButton) {
        // Starts invisible and is shown by hovering. Later updates keep the button, so a menu
        // button already faded in does not vanish when the item changes.
        m_contextMenuButton = std::make_unique<BookContentsListBaseItemContextMenuButton>();
        m_contextMenuButton->frame = QRectF(0, 0, rightSideButtonsHeight, rightSideButtonsHeight);
        m_contextMenuButton->alpha = 0;
    }
    // A dead item is treated like none: no warning and no counter.
    BookBaseItem *item = m_bookItem && m_bookItem->isAlive() ? m_bookItem : nullptr;
    const QList<BookItemWarning> warnings = item ? item->warnings() : QList<BookItemWarning>();
    const auto ensureWarning = [this] {
        if (!m_warningButton) {
            m_warningButton = std::make_unique<BookContentsListBaseItemWarningButton>();
            m_warningButton->frame = QRectF(0, 0, rightSideButtonsHeight, rightSideButtonsHeight);
            m_warningButton->backgroundStyle = m_backgroundStyle;
        }
    };
    // The item's own warnings come first, and of several just the first is shown. The generator is
    // asked only when there are none.
    if (!warnings.isEmpty()) {
        ensureWarning();
        m_warningButton->setWarningKey(warnings.first().warningKey);
        // The alert prefers a localized text to the key's text, so one left from an earlier update
        // would hide this warning.
        m_warningButton->localizedWarning.clear();
        m_warningButton->resolveAction = warnings.first().resolveAction;
    } else if (!item || !item->configuredReportGenerator()) {
        // Without a configured generator there is nothing that could fail to generate.
        m_warningButton.reset();
    } else {
        Message error;
        int resolveAction = 0;
        if (item->canGenerate(&error, &resolveAction)) {
            m_warningButton.reset();
        } else if (!error.isEmpty()) {
            ensureWarning();
            // Only the books' own keys name a warning; another table's reason is shown as it reads.
            m_warningButton->setWarningKey(
                error.table() == QLatin1String(booksTable) ? error.key() : QString());
            // Called after setWarningKey so that the tool tip shows the reason itself. With
            // another table's reason the key is empty, and the alert takes its simpler form.
            m_warningButton->setLocalizedWarning(error.text());
            m_warningButton->resolveAction = resolveAction;
        }
    }
    if (item && item->showCounter()) {
        if (!m_counterButton) {
            m_counterButton = std::make_unique<BookContentsListBaseItemCounterButton>();
            m_counterButton->frame = QRectF(0, 0, rightSideButtonsHeight, rightSideButtonsHeight);
        }
        m_counterButton->counter = unsigned(item->orderedChildren().size());
    } else {
        m_counterButton.reset();
    }
    // Must follow the decisions above, since a button that came or went shifts those to its left.
    layoutButtons();
    // The mouse may rest on the row already: the menu button then shows as after an entry.
    if (m_controller && item && m_controller->bookContentsListOutlineView()) {
        BookContentsListOutlineView *outline = m_controller->bookContentsListOutlineView();
        const QModelIndex index = m_controller->outlineModel()->indexForItem(item);
        const QPoint mouse = outline->viewport()->mapFromGlobal(QCursor::pos());
        // The position alone is not enough: the row's rectangle could contain the cursor while
        // another widget lies over the list.
        const bool inside =
            index.isValid() && outline->viewport()->underMouse() && outline->rowRect(index).contains(mouse);
        // This restarts the hover delay even if the mouse was inside before, so a row updated
        // again and again shows its button one full delay after the last update.
        if (inside)
            mouseEntered();
        else if (m_mouseInside)
            mouseExited();
    }
    markNeedsDisplay();
}

void BookContentsListBaseItemView::layoutButtons()
{
    const double height = m_size.height();
    // Works leftwards from the right border. In a row 300 wide with border 5 and spacing 4, a
    // counter 20 wide starts at 275, a warning 16 wide at 255 and a menu button 16 wide at 235.
    // Buttons that are absent or invisible take no room, and those further left move up.
    double x = m_size.width() - m_border;
    if (m_counterButton && m_counterButton->alpha > 0) {
        const double width = m_counterButton->neededWidthForHeight(rightSideButtonsHeight);
        x -= width;
        // Rounded down to whole pixels, so that centring in a row of odd height does not blur the
        // button.
        m_counterButton->frame =
            QRectF(x, std::floor((height - rightSideButtonsHeight) / 2), width, rightSideButtonsHeight);
        x -= m_spacing;
    }
    if (m_warningButton && m_warningButton->alpha > 0) {
        const double width = m_warningButton->neededWidthForHeight(rightSideButtonsHeight);
        x -= width;
        m_warningButton->frame =
            QRectF(x, std::floor((height - rightSideButtonsHeight) / 2), width, rightSideButtonsHeight);
        x -= m_spacing;
    }
    // Placed even while invisible, so that it fades in at the right spot without a new layout.
    if (m_contextMenuButton) {
        const double width = m_contextMenuButton->frame.width();
        x -= width;
        m_contextMenuButton->frame = QRectF(x, m_border, width, std::max(0.0, height - 2 * m_border));
    }
}

double BookContentsListBaseItemView::widthOfButtons() const
{
    // The room the title must leave, each visible button counted with one spacing. A counter of 20
    // and a warning of 16 with spacing 4 take 44. The menu button counts as soon as its alpha is
    // above 0, so the title shortens when the fade begins.
    double width = 0;
    if (m_counterButton && m_counterButton->alpha > 0)
        width += m_counterButton->neededWidthForHeight(rightSideButtonsHeight) + m_spacing;
    if (m_warningButton && m_warningButton->alpha > 0)
        width += m_warningButton->neededWidthForHeight(rightSideButtonsHeight) + m_spacing;
    if (m_contextMenuButton && m_contextMenuButton->alpha > 0)
        width += m_contextMenuButton->frame.width() + m_spacing;
    return width;
}

void BookContentsListBaseItemView::draw(QPainter *painter)
{
    BookBaseItem *item = m_bookItem && m_bookItem->isAlive() ? m_bookItem : nullptr;
    // Nothing is drawn for a dead item or before a view class is set, since the fonts come from
    // that class.
    if (!item || !m_itemViewClass)
        return;
    const double width = m_size.width();
    const double height = m_size.height();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    double textStart = m_border;
    const QImage icon = item->bookContentsListIconForSize(m_bookItemIconSize);
    if (!icon.isNull() && icon.height() > 0) {
        const double iconHeight = m_bookItemIconSize.height();
        // The height is fixed and the width follows the picture's proportions: an image of 32 by
        // 64 drawn 24 high becomes 12 wide.
        const double iconWidth = icon.width() * iconHeight / icon.height();
        painter->drawImage(QRectF(m_border, (height - iconHeight) / 2, iconWidth, iconHeight),
            C::tinted(icon, C::icon(m_backgroundStyle)));
        // The text begins after the icon's real width, so titles beside icons of different shapes
        // need not line up. Without an icon it begins at the border.
        textStart = m_border + iconWidth + m_spacing;
    }
    m_lastTextStart = textStart;
    const QString title = item->bookContentsListTitle();
    if (!title.isEmpty()) {
        // With a width of 300, border 5, buttons 44 and a text start of 33, 218 remain. The result
        // may be negative in a very narrow row; elided allows for that.
        const double textWidth = width - m_border - widthOfButtons() - textStart;
        m_lastTextWidth = textWidth;
        const QFont titleFont = m_itemViewClass->titleFont();
        const double titleHeight = m_itemViewClass->titleSizeForItem(item).height();
        const QString subTitle = item->bookContentsListSubTitle();
        painter->setFont(titleFont);
        painter->setPen(C::title(m_backgroundStyle));
        if (!subTitle.isEmpty()) {
            const QFont subTitleFont = m_itemViewClass->subTitleFont();
            const double subTitleHeight = m_itemViewClass->subTitleSizeForItem(item).height();
            // Title and subtitle are centred as one block. In a row 50 high, 16 + 4 + 13 = 33 puts
            // the title at 8.5 and the subtitle at 28.5.
            const double block = titleHeight + m_spacing + subTitleHeight;
            const double top = (height - block) / 2;
            painter->drawText(QRectF(textStart, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignTop,
                elided(title, titleFont, textWidth));
            painter->setFont(subTitleFont);
            painter->setPen(C::subTitle(m_backgroundStyle));
            painter->drawText(QRectF(textStart, top + titleHeight + m_spacing, textWidth, subTitleHeight),
                Qt::AlignLeft | Qt::AlignTop, elided(subTitle, subTitleFont, textWidth));
        } else {
            painter->drawText(QRectF(textStart, (height - titleHeight) / 2, textWidth, titleHeight),
                Qt::AlignLeft | Qt::AlignTop, elided(title, titleFont, textWidth));
        }
    }
    if (m_counterButton && m_counterButton->alpha > 0)
        m_counterButton->draw(painter);
    if (m_warningButton && m_warningButton->alpha > 0)
        m_warningButton->draw(painter);
    // Not tested for alpha here, because the menu button's draw does that itself.
    if (m_contextMenuButton)
        m_contextMenuButton->draw(painter);
    painter->restore();
}

// MARK: the mouse

bool BookContentsListBaseItemView::isHoverTimerRunning() const
{
    return m_contextMenuButtonVisibilityTimer && m_contextMenuButtonVisibilityTimer->isActive();
}

void BookContentsListBaseItemView::mouseEntered()
{
    m_mouseInside = true;
    // The timer is made on the first entry and then reused. It fires once, after the mouse has
    // stayed for hoverDelayMs, so a mouse crossing the list does not make every row's button flash
    // up.
    if (!m_contextMenuButtonVisibilityTimer) {
        m_contextMenuButtonVisibilityTimer = new QTimer(this);
        m_contextMenuButtonVisibilityTimer->setSingleShot(true);
        m_contextMenuButtonVisibilityTimer->setInterval(hoverDelayMs);
        connect(m_contextMenuButtonVisibilityTimer, &QTimer::timeout, this, [this] {
            markNeedsDisplay();
            fadeMenuButton(1);
        });
    }
    // Starting a timer that is already running begins the delay anew.
    m_contextMenuButtonVisibilityTimer->start();
}

void BookContentsListBaseItemView::mouseExited()
{
    m_mouseInside = false;
    // Stops a fade-in that is still waiting, which would otherwise show the button after the mouse
    // has left.
    if (m_contextMenuButtonVisibilityTimer)
        m_contextMenuButtonVisibilityTimer->stop();
    fadeMenuButton(0);
}

void BookContentsListBaseItemView::setMenuButtonAlpha(double alpha)
{
    if (!m_contextMenuButton)
        return;
    m_contextMenuButton->alpha = alpha;
    // A repaint is enough: the button's frame does not depend on its alpha, and draw works out the
    // title's width afresh.
    markNeedsDisplay();
}

void BookContentsListBaseItemView::fadeMenuButton(double to)
{
    if (!m_contextMenuButton)
        return;
    const double from = m_contextMenuButton->alpha;
    // Already at the wanted end, as when the mouse leaves before the delay has run out.
    if ((to >= 1 && from >= 1) || (to <= 0 && from <= 0))
        return;
    // Two fades at once would write the same alpha in turn. The new one starts from the present
    // value, so a fade-in broken off at 0.4 goes back down from 0.4 without a jump.
    if (m_fade)
        m_fade->stop();
    // With animations switched off the button changes at once.
    if (!GUIAnimations::animateGUIElements()) {
        setMenuButtonAlpha(to);
        return;
    }
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(fadeDurationMs);
    fade->setStartValue(from);
    fade->setEndValue(to);
    connect(fade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { setMenuButtonAlpha(value.toDouble()); });
    m_fade = fade;
    // The animation deletes itself when it ends or is stopped, so hovering does not pile up old
    // ones under the view.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool BookContentsListBaseItemView::mousePressed(
    const QPointF &point, Qt::MouseButton button, QWidget *host, const QPoint &globalPosition)
{
    // The result tells the caller whether the press was used up; false leaves it to the list, for
    // instance to select the row.
    if (button != Qt::LeftButton)
        return false;
    if (m_warningButton && m_warningButton->alpha > 0 && m_warningButton->frame.contains(point)) {
        warningsButtonClicked();
        return true;
    }
    if (m_contextMenuButton && m_contextMenuButton->alpha > 0 && m_contextMenuButton->frame.contains(point)) {
        // The menu opens at the button's lower left corner. The frame is in row coordinates but
        // mapToGlobal takes the host's, so the difference between the real and the mapped click
        // adds the row's offset. For a host at the screen's origin and a row 200 down, a click at
        // (235, 10) is really at (235, 210); the corner (230, 35) then becomes (230, 235). Without
        // a host the click's own position serves.
        QPoint at = globalPosition;
        if (host)
            at = host->mapToGlobal(
                     QPoint(int(m_contextMenuButton->frame.left()), int(m_contextMenuButton->frame.bottom())))
                + (globalPosition - host->mapToGlobal(point.toPoint()));
        popUpContextMenu(host, at);
        return true;
    }
    return false;
}

QString BookContentsListBaseItemView::toolTipAt(const QPointF &point) const
{
    // The tests match those in mousePressed, so the tip appears exactly where a click opens the
    // warning.
    if (m_warningButton && m_warningButton->alpha > 0 && m_warningButton->frame.contains(point))
        return m_warningButton->toolTip;
    return QString();
}

QWidget *BookContentsListBaseItemView::hostWindow() const
{
    BookContentsListOutlineView *outline =
        m_controller ? m_controller->bookContentsListOutlineView() : nullptr;
    // Null without a controller or list view; sheets and alerts opened from here then have no
    // parent window.
    return outline ? outline->window() : nullptr;
}

void BookContentsListBaseItemView::markNeedsDisplay()
{
    emit needsDisplay(this);
}

// MARK: the menu

QMenu *BookContentsListBaseItemView::contextMenu()
{
    BookBaseItem *item = m_bookItem && m_bookItem->isAlive() ? m_bookItem : nullptr;
    if (!item)
        return nullptr;
    // The menu has no parent and belongs to the caller; popUpContextMenu has it delete itself on
    // closing.
    auto *menu = new QMenu;
    const auto add = [this, menu](const char *key, const char *name, auto action) {
        QAction *row = menu->addAction(booksText(key));
        // The object name identifies the row independently of the language its text is in.
        row->setObjectName(QString::fromLatin1(name));
        // The view is the connection's context, so a row chosen after the view has gone does
        // nothing.
        connect(row, &QAction::triggered, this, action);
        return row;
    };
    // An edited item offers no configuration, options, style or orientation, but a reset; the rows
    // that change its generator return once it is no longer edited.
    const bool edited = item->isEdited();
    const bool configure = item->showConfiguration() && !edited;
    const bool options = item->showOptions() && !edited;
    if (configure)
        add("_BookEditor_ItemContextMenu_Configure", "configure", [this] { openConfiguration(); });
    if (options)
        add("_BookEditor_ItemContextMenu_Options", "options", [this] { openOptions(); });
    if (configure || options)
        menu->addSeparator();
    add("_BookEditor_ItemContextMenu_Delete", "delete", [this] { deleteItem(); });
    if (item->isEditable())
        add("_BookEditor_ItemContextMenu_Edit", "edit", [this] { editItem(); });
    if (edited)
        add("_BookEditor_ItemContextMenu_Reset", "reset", [this] { resetItem(); });
    if (dynamic_cast<BookPersonBasedReportGeneratorSection *>(item)
        || dynamic_cast<BookFamilyBasedReportGeneratorSection *>(item)
        || dynamic_cast<BookPersonSection *>(item) || dynamic_cast<BookFamilySection *>(item)) {
        menu->addSeparator();
        // The mark is captured as it is now and the action sets its opposite. The check mark that
        // Qt toggles on a click is not consulted.
        const bool marked = item->alwaysWantsNewPageForItems();
        QAction *newPage = add("_BookEditor_ItemContextMenu_AlwaysWantsNewPageForItems",
            "alwaysWantsNewPageForItems", [this, marked] { setAlwaysWantsNewPageForItems(marked); });
        newPage->setCheckable(true);
        newPage->setChecked(marked);
    }
    // Leaving the generator null for an edited item skips both the style rows and the diagram rows
    // below.
    BaseReportGenerator *generator = edited ? nullptr : item->ownReportGenerator();
    if (generator) {
        // What styles are supported is asked of the generator's class description, found by its Qt
        // class name. If none is found, the style rows are left out.
        const std::unique_ptr<ReportGeneratorClass> generatorClass =
            ReportGeneratorClass::generatorClassNamed(
                QString::fromLatin1(generator->metaObject()->className()));
        // A choice makes sense only between two styles, so a generator with just one gets no rows.
        if (generatorClass && generatorClass->supportsTextualStyle()
            && generatorClass->supportsGraphicalStyle()) {
            menu->addSeparator();
            QAction *textual = add(
                "_BookEditor_ItemContextMenu_TextualStyle", "textualStyle", [this] { setTextualStyle(); });
            textual->setCheckable(true);
            textual->setChecked(generator->useTextualStyle());
            QAction *graphical = add("_BookEditor_ItemContextMenu_GraphicalStyle", "graphicalStyle",
                [this] { setGraphicalStyle(); });
            graphical->setCheckable(true);
            graphical->setChecked(!generator->useTextualStyle());
        }
    }
    // A cast of a null pointer gives null, so this also covers the case without a generator.
    if (auto *chart = dynamic_cast<DiagramReportGenerator *>(generator)) {
        menu->addSeparator();
        if (item->showOptions()
            && DiagramStyleOptionsPresenter::diagramStyleOptionsPresenterNecessaryForGenerator(
                chart->diagramGenerator()))
            add("_BookEditor_ItemContextMenu_StyleOptions", "styleOptions", [this] { openStyleOptions(); });
        // QMenu by default folds neighbouring separators into one, so no double line appears when
        // the style options are left out.
        menu->addSeparator();
        QAction *heading = menu->addAction(booksText("_BookEditor_ItemContextMenu_DiagramOrientation_Title"));
        heading->setObjectName(QStringLiteral("orientationTitle"));
        // Serves as a heading for the four directions below, so it cannot be chosen.
        heading->setEnabled(false);
        static const char *const directions[] = {"_BookEditor_ItemContextMenu_DiagramOrientation_Up",
            "_BookEditor_ItemContextMenu_DiagramOrientation_Right",
            "_BookEditor_ItemContextMenu_DiagramOrientation_Down",
            "_BookEditor_ItemContextMenu_DiagramOrientation_Left"};
        // The index in the table is the orientation value itself: 0 up, 1 right, 2 down, 3 left.
        // Reordering the table would make the rows set the wrong direction.
        for (int tag = 0; tag < 4; ++tag) {
            QAction *direction = menu->addAction(QStringLiteral("    ") + booksText(directions[tag]));
            direction->setObjectName(QStringLiteral("orientation_%1").arg(tag));
            direction->setData(tag);
            direction->setCheckable(true);
            direction->setChecked(chart->orientation() == tag);
            connect(direction, &QAction::triggered, this, [this, tag] { orientationChanged(tag); });
        }
    }
    return menu;
}

void BookContentsListBaseItemView::popUpContextMenu(QWidget *host, const QPoint &globalPosition)
{
    // No menu while a modal dialog is open on the window, as its actions could change or delete
    // the item behind that dialog.
    if (hasAttachedSheet(host ? host->window() : hostWindow()))
        return;
    QMenu *menu = contextMenu();
    if (!menu)
        return;
    // popup returns at once, so the menu cannot be deleted here; it goes when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

// MARK: the menu's actions

void BookContentsListBaseItemView::openConfiguration()
{
    if (!m_controller || !m_bookItem || !m_bookItem->isAlive())
        return;
    // The item is revealed in the list first, and that happens even if there is no editor pane to
    // open the sheet.
    m_controller->revealItem(m_bookItem, true);
    if (BookEditorPane *pane = m_controller->bookEditorPane())
        pane->openConfigurationSheetForBookItem(m_bookItem, hostWindow());
}

void BookContentsListBaseItemView::openOptions()
{
    if (!m_controller || !m_bookItem)
        return;
    m_controller->revealItem(m_bookItem, true);
    // The list view is what the options are attached to. The warning alert calls this same method
    // directly, without revealing the item.
    openOptionsAttachedToView(m_controller->bookContentsListOutlineView());
}

void BookContentsListBaseItemView::openStyleOptions()
{
    if (!m_controller || !m_bookItem)
        return;
    m_controller->revealItem(m_bookItem, true);
    openStyleOptionsAttachedToView(m_controller->bookContentsListOutlineView());
}

// Empty in this class, so a view that does not supply its own version opens nothing. The same
// holds for the style options.
void BookContentsListBaseItemView::openOptionsAttachedToView(QWidget *) { }

void BookContentsListBaseItemView::openStyleOptionsAttachedToView(QWidget *) { }

void BookContentsListBaseItemView::deleteItem()
{
    if (m_controller && m_bookItem)
        m_controller->deleteItems({m_bookItem});
}

void BookContentsListBaseItemView::editItem()
{
    if (!m_controller || !m_bookItem)
        return;
    // The editor of an item's generated report is a sheet of its own, made by name.
    BaseSheet *sheet = ClassRegistry::create<BaseSheet, BookBaseItem *, BookContentsListSubViewController *>(
        QStringLiteral("BookReportEditorSheet"), m_bookItem, m_controller.data());
    // If the registry gives no sheet of that name, the command does nothing.
    if (!sheet)
        return;
    sheet->openAsSheetModalForWindow(hostWindow());
    sheet->release();
}

void BookContentsListBaseItemView::resetItem()
{
    if (m_controller && m_controller->bookController() && m_bookItem)
        m_controller->bookController()->resetItem(m_bookItem);
}

void BookContentsListBaseItemView::setAlwaysWantsNewPageForItems(bool currentlyMarked)
{
    if (!m_bookItem)
        return;
    // Takes the state the menu showed, not the wanted one: marked as true means the mark is now
    // removed.
    m_bookItem->setAlwaysWantsNewPageForItems(!currentlyMarked);
    startRebuildOfPreview();
}

void BookContentsListBaseItemView::startRebuildOfPreview()
{
    // Either the controller, the pane or its preview may be absent; the change to the item stands
    // and there is simply nothing to rebuild.
    BookEditorPane *pane = m_controller ? m_controller->bookEditorPane() : nullptr;
    if (BookPreviewViewSubViewController *preview = pane ? pane->bookPreviewViewSubViewController() : nullptr)
        preview->startRebuild();
}

void BookContentsListBaseItemView::setTextualStyle()
{
    // The generator is looked up anew when the action runs, since the item may have changed after
    // the menu was built.
    if (BaseReportGenerator *generator = m_bookItem ? m_bookItem->ownReportGenerator() : nullptr) {
        generator->setUseTextualStyle(true);
        // The item is told of the change before the preview is rebuilt. The graphical style and
        // the orientation follow the same order.
        m_bookItem->reportGeneratorOptionsChanged();
        startRebuildOfPreview();
    }
}

void BookContentsListBaseItemView::setGraphicalStyle()
{
    if (BaseReportGenerator *generator = m_bookItem ? m_bookItem->ownReportGenerator() : nullptr) {
        generator->setUseTextualStyle(false);
        m_bookItem->reportGeneratorOptionsChanged();
        startRebuildOfPreview();
    }
}

void BookContentsListBaseItemView::orientationChanged(int orientation)
{
    // An item whose own generator is not a diagram is left alone.
    auto *chart =
        m_bookItem ? dynamic_cast<DiagramReportGenerator *>(m_bookItem->ownReportGenerator()) : nullptr;
    if (!chart)
        return;
    chart->setOrientation(orientation);
    m_bookItem->reportGeneratorOptionsChanged();
    startRebuildOfPreview();
}

// MARK: the warning

QMessageBox *BookContentsListBaseItemView::warningsButtonClicked()
{
    if (!m_warningButton)
        return nullptr;
    // Copied out of the button, because updateView may replace or remove the button while the
    // alert is still open.
    const QString key = m_warningButton->warningKey;
    const QString warning = m_warningButton->localizedWarning;
    const int resolve = m_warningButton->resolveAction;
    // A button with neither key nor text has nothing to explain, so no alert opens.
    if (key.isEmpty() && warning.isEmpty())
        return nullptr;
    auto *alert =
        new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::NoButton, hostWindow());
    alert->setObjectName(QStringLiteral("bookItemWarningAlert"));
    // The alert deletes itself on closing, so the returned pointer is good only while it is open.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    // Without a key the reason goes below a general headline, and there is just an OK button: no
    // way to open anything is offered.
    if (key.isEmpty()) {
        alert->setText(booksText("_BookBaseItemWarning_CanGenerateWarning"));
        alert->setInformativeText(warning);
        alert->addButton(commonText("_Common_OKButton"), QMessageBox::AcceptRole);
    } else {
        // The finished text wins over the key's text, as it is the reason the generator gave.
        alert->setText(warning.isEmpty() ? booksText(key) : warning);
        // Nothing that could be opened would fill an empty chapter, so this warning is only to be
        // acknowledged.
        if (key == QLatin1String(noChapterContentKey)) {
            alert->setInformativeText(
                booksText("_BookBaseItemWarning_Warning_Alert_InformativeText_NoChapterContent"));
            alert->addButton(commonText("_Common_OKButton"), QMessageBox::AcceptRole);
        } else {
            // 1 leads to the configuration and 2 to the options. With another value no further
            // text is shown, and the open button merely closes the alert.
            if (resolve == 1)
                alert->setInformativeText(
                    booksText("_BookBaseItemWarning_Warning_Alert_InformativeText_OpenConfiguration"));
            else if (resolve == 2)
                alert->setInformativeText(
                    booksText("_BookBaseItemWarning_Warning_Alert_InformativeText_OpenOptions"));
            QPushButton *open = alert->addButton(commonText("_Common_OpenButton"), QMessageBox::AcceptRole);
            alert->addButton(commonText("_Common_CancelButton"), QMessageBox::RejectRole);
            alert->setDefaultButton(open);
            QPointer<BookContentsListBaseItemView> self = this;
            connect(alert, &QMessageBox::buttonClicked, this, [self, open, resolve](QAbstractButton *button) {
                // Cancel arrives here as well, so the button is compared; the guard covers a view
                // destroyed while the alert was open.
                if (!self || button != open)
                    return;
                if (resolve == 1)
                    self->openConfiguration();
                else if (resolve == 2)
                    self->openOptionsAttachedToView(
                        self->m_controller ? self->m_controller->bookContentsListOutlineView() : nullptr);
            });
        }
    }
    // Returns at once and leaves the alert open, so the answer is handled in the connection above
    // and not here.
    alert->open();
    return alert;
}
