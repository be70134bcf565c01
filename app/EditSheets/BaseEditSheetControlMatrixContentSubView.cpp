/*
 * Fills a titled block with a grid of controls: each row has its own height, and the columns share
 * the width by percentage. A rebuild unbinds and drops the old controls, asks for the row and
 * column counts, then creates, stores and binds the control of each cell. Controls stay hidden
 * until layoutContentViews places them, shows them and chains them for the Tab key. Cells live in
 * one flat list of guarded pointers, so an empty cell reads as null. Factories make controls in
 * the block's font and paper colour; pop-ups copy a menu's items but trigger the menu's own
 * actions.
 */
#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"

#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/LightBorderedTextField.h"
#include "app/EditSheets/EditSheetGeometry.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "platform/SoftCheck.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Names the property that holds the menu on the pop-up itself. installMenuInPopUpButton writes it
// only when the pop-up owns the menu, and menuItemOfStandardPopUpButton reads it back.
constexpr char standardPopUpMenuProperty[] = "kwStandardPopUpMenu";

// The label of a form: one line, shortened in the middle when the cell is too narrow, so that both
// the start and the end of a long label stay readable.
class MatrixLabel : public QLabel
{
public:
    explicit MatrixLabel(const QString &text)
        : QLabel(text)
    {
    }

protected:
    // Only the painted text is shortened. text() and the size hint keep the full label, so
    // optimalWidthOfColumn and the accessible names taken from labels do not depend on how narrow
    // the cell is.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (autoFillBackground())
            painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            fontMetrics().elidedText(text(), Qt::ElideMiddle, width()));
    }
};

} // namespace

BaseEditSheetControlMatrixContentSubView::~BaseEditSheetControlMatrixContentSubView()
{
    // Inside a destructor virtual calls stop at this class, so a subclass's unbindControl is
    // reached only if teardown ran before.
    teardown();
}

// Hooks

QWidget *BaseEditSheetControlMatrixContentSubView::controlForRow(qint64, qint64)
{
    // Null is a valid answer and leaves the cell empty, but rebuildControlsInitially passes it on
    // to bindControl, so an override of that has to expect null. unbindControl gets live controls
    // only.
    return nullptr;
}

void BaseEditSheetControlMatrixContentSubView::bindControl(QWidget *, qint64, qint64) { }

void BaseEditSheetControlMatrixContentSubView::unbindControl(QWidget *, qint64, qint64) { }

float BaseEditSheetControlMatrixContentSubView::percentageWidthOfColumn(qint64, qint64)
{
    // Two columns fill the grid exactly. With three, the first two use up the available width and
    // layoutContentViews cuts the third to 0, so wider grids need their own shares.
    return 0.5f;
}

qint64 BaseEditSheetControlMatrixContentSubView::heightOfRow(qint64)
{
    const float f = baseFontSize() / unadjustedBaseFontSize();
    // At the unadjusted font size a row is 13 + 9 = 22 high; with a font 1.5 times as large, 19.5
    // + 9 = 28.5 is cut to 28.
    return qint64(std::trunc(f * 13.0f + 9.0f));
}

QRectF BaseEditSheetControlMatrixContentSubView::controlFrameOfControl(
    QWidget *, const QRectF &bounds, qint64, qint64)
{
    return bounds;
}

qint64 BaseEditSheetControlMatrixContentSubView::optimalWidthOfControl(QWidget *control, qint64, qint64)
{
    if (!control)
        return -1;
    const QSize hint = control->sizeHint();
    return hint.isValid() ? hint.width() : -1;
}

// The grid

void BaseEditSheetControlMatrixContentSubView::rebuildControlsInitially(bool initially)
{
    // Must come before the counts change: eachControl uses m_numberOfColumns to turn a slot back
    // into its row and column, and the old controls have to be unbound at the places where they
    // were bound.
    removeAllControls();
    willStartRebuildingControlMatrix();
    m_numberOfColumns = std::max<qint64>(0, numberOfControlColumns());
    m_numberOfRows = std::max<qint64>(0, numberOfControlRows());
    initializeControlMatrix();
    for (qint64 row = 0; row < m_numberOfRows; ++row) {
        // Starts empty in each row, so a label does not name fields of the next one. In a row with
        // "Name:" and two fields, both fields get the accessible name "Name", unless they already
        // have one.
        QString label;
        for (qint64 column = 0; column < m_numberOfColumns; ++column) {
            QWidget *control = controlForRow(row, column);
            // A field is known by the label before it (to assistive tools, and its undo steps).
            if (auto *text = qobject_cast<QLabel *>(control))
                label = text->text().trimmed().remove(QRegularExpression(QStringLiteral(":$")));
            else if (control && !label.isEmpty() && control->accessibleName().isEmpty())
                control->setAccessibleName(label);
            setControl(control, row, column);
            bindControl(control, row, column);
        }
    }
    finishedAddingControlsToControlMatrix();
    if (!initially) {
        layoutContentViews();
        if (EditSheetViewContentView *contentView = editSheetViewContentView())
            contentView->adjustFrameToRequiredSizeAndLayout();
    }
}

QWidget *BaseEditSheetControlMatrixContentSubView::getControlAtRow(qint64 row, qint64 column) const
{
    KW_CHECK(row >= 0 && row < m_numberOfRows && column >= 0 && column < m_numberOfColumns, return nullptr);
    // The counts outlive the controls: after a teardown the list is empty while rows and columns
    // keep their values, so the slot is checked against the list as well.
    const size_t slot = size_t(slotIndex(row, column));
    return slot < m_controlPointers.size() ? m_controlPointers[slot].data() : nullptr;
}

void BaseEditSheetControlMatrixContentSubView::setControl(QWidget *control, qint64 row, qint64 column)
{
    KW_CHECK(row >= 0 && row < m_numberOfRows && column >= 0 && column < m_numberOfColumns, return );
    const size_t slot = size_t(slotIndex(row, column));
    KW_CHECK(slot < m_controlPointers.size(), return );
    QPointer<QWidget> &stored = m_controlPointers[slot];
    if (stored == control)
        return;
    // The replaced control is not unbound here; a caller that swaps a bound control has to call
    // unbindControl for it first.
    if (QWidget *old = stored) {
        stored = nullptr;
        old->hide();
        old->deleteLater();
    }
    if (control) {
        // Owned by the grid from now on, shown by the first layout pass.
        if (control->parentWidget() != this)
            control->setParent(this);
        control->hide();
    }
    stored = control;
}

void BaseEditSheetControlMatrixContentSubView::eachControl(
    const std::function<void(QWidget *, qint64, qint64)> &visit) const
{
    // Also keeps the division below from running with 0 columns. With 3 columns, slot 7 becomes
    // row 2, column 1.
    if (m_numberOfColumns <= 0)
        return;
    for (size_t slot = 0; slot < m_controlPointers.size(); ++slot)
        if (QWidget *control = m_controlPointers[slot])
            visit(control, qint64(slot) / m_numberOfColumns, qint64(slot) % m_numberOfColumns);
}

qint64 BaseEditSheetControlMatrixContentSubView::optimalWidthOfColumn(qint64 column)
{
    qint64 best = -1;
    for (qint64 row = 0; row < m_numberOfRows; ++row) {
        if (QWidget *control = getControlAtRow(row, column)) {
            const qint64 width = optimalWidthOfControl(control, row, column);
            if (width >= 1)
                best = std::max(best, width);
        }
    }
    return best;
}

void BaseEditSheetControlMatrixContentSubView::removeAllControls()
{
    // Unbound before anything else, so no binding writes from a control on its way out.
    eachControl([this](QWidget *control, qint64 row, qint64 column) { unbindControl(control, row, column); });
    for (QPointer<QWidget> &control : m_controlPointers) {
        if (QWidget *old = control) {
            control = nullptr;
            old->hide();
            // Unlike releaseAllControls, this detaches the controls at once, so they are no longer
            // among the block's children while their deletion is pending.
            old->setParent(nullptr);
            old->deleteLater();
        }
    }
    m_controlPointers.clear();
}

void BaseEditSheetControlMatrixContentSubView::releaseAllControls()
{
    // The controls stay children of the block until they are deleted, so if the block goes first,
    // Qt deletes them with it.
    eachControl([this](QWidget *control, qint64 row, qint64 column) { unbindControl(control, row, column); });
    // Later, not now: a teardown may start from a control's own signal.
    for (QPointer<QWidget> &control : m_controlPointers) {
        if (QWidget *old = control) {
            old->hide();
            old->deleteLater();
        }
    }
    m_controlPointers.clear();
}

void BaseEditSheetControlMatrixContentSubView::initializeControlMatrix()
{
    releaseAllControls();
    // Needs both counts set and has to run before the cells are filled, since setControl refuses a
    // slot beyond the list. 3 rows of 2 columns give 6 null slots.
    m_controlPointers.assign(size_t(m_numberOfRows * m_numberOfColumns), QPointer<QWidget>());
}

// Measures and layout

qint64 BaseEditSheetControlMatrixContentSubView::requiredHeightForWidth(qint64 width)
{
    qint64 height = BaseEditSheetTitledContentSubView::requiredHeightForWidth(width);
    for (qint64 row = 0; row < m_numberOfRows; ++row)
        height += heightOfRow(row);
    // One spacing is counted per row, the last included, just as the layout advances. 3 rows of 22
    // with spacing 4 and border 5 add 66 + 12 + 10 = 88 to the base's height.
    return height + controlRowSpacing() * m_numberOfRows + 2 * controlBorderSpacing();
}

void BaseEditSheetControlMatrixContentSubView::layoutContentViews()
{
    BaseEditSheetTitledContentSubView::layoutContentViews();
    if (m_numberOfRows <= 0 || m_numberOfColumns <= 0)
        return;
    const qint64 border = controlBorderSpacing();
    const QRectF grid = QRectF(rectForContent()).adjusted(border, border, -border, -border);
    const qint64 columnSpacing = controlColumnSpacing();
    const qint64 rowSpacing = controlRowSpacing();
    qint64 y = qint64(grid.y());
    const float available = float(grid.width() - double(columnSpacing) * double(m_numberOfColumns - 1));
    // Asked once for the whole grid, so every row gets the same columns and a share that measures
    // all controls is not worked out again per row. A grid 210 wide with two columns and spacing
    // 10 leaves 200; shares of 0.3 and 0.7 give 60 and 140.
    std::vector<float> shares(static_cast<size_t>(m_numberOfColumns));
    for (qint64 column = 0; column < m_numberOfColumns; ++column)
        shares[size_t(column)] = percentageWidthOfColumn(column, qint64(available));
    const float right = float(grid.x() + grid.width());
    // Tab walks the fields as one reads them: a form's rows downwards, then the form beside it.
    struct KeyStop
    {
        qint64 form, row, column;
        QWidget *focus;
    };
    QList<KeyStop> stops;
    for (qint64 row = 0; row < m_numberOfRows; ++row) {
        float x = float(grid.x());
        const qint64 h = heightOfRow(row);
        for (qint64 column = 0; column < m_numberOfColumns; ++column) {
            float w = shares[size_t(column)] * available;
            // Shares adding up to more than the whole are cut at the grid's edge.
            if (x + w > right)
                w = std::max(0.0f, right - x);
            if (QWidget *control = getControlAtRow(row, column)) {
                control->setGeometry(EditSheetGeometry::integral(controlFrameOfControl(
                    control, QRectF(double(x), double(y), double(w), double(h)), row, column)));
                if (control->parentWidget() != this)
                    control->setParent(this);
                control->show();
                QWidget *focus = focusWidgetOfControl(control);
                if (focus->isEnabled() && (focus->focusPolicy() & Qt::TabFocus))
                    stops.append({formOfColumn(column), row, column, focus});
            }
            x = x + float(columnSpacing) + w;
        }
        y = y + h + rowSpacing;
    }
    // The stops were gathered row by row across the forms. If formOfColumn puts columns 0 and 1 in
    // form 0 and columns 2 and 3 in form 1, fields found as (0,1), (0,3), (1,1), (1,3) become
    // (0,1), (1,1), (0,3), (1,3).
    std::stable_sort(stops.begin(), stops.end(), [](const KeyStop &a, const KeyStop &b) {
        return std::tie(a.form, a.row, a.column) < std::tie(b.form, b.row, b.column);
    });
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1).focus, stops.at(i).focus);
}

// Focus

QWidget *BaseEditSheetControlMatrixContentSubView::firstRespondsView()
{
    // Goes down one column before trying the next, and answers the inner widget that takes the
    // focus instead of the control.
    for (qint64 column = 0; column < m_numberOfColumns; ++column)
        for (qint64 row = 0; row < m_numberOfRows; ++row)
            if (QWidget *control = getControlAtRow(row, column); isTextFieldAcceptingFirstResponder(control))
                return focusWidgetOfControl(control);
    return nullptr;
}

QWidget *BaseEditSheetControlMatrixContentSubView::lastResponderView()
{
    for (qint64 column = m_numberOfColumns - 1; column >= 0; --column)
        for (qint64 row = m_numberOfRows - 1; row >= 0; --row)
            if (QWidget *control = getControlAtRow(row, column); isTextFieldAcceptingFirstResponder(control))
                return focusWidgetOfControl(control);
    return nullptr;
}

// Factories

QColor BaseEditSheetControlMatrixContentSubView::paperColor() const
{
    const EditSheetViewContentView *contentView = editSheetViewContentView();
    return contentView ? contentView->backgroundColorForContent() : QColor(Qt::white);
}

bool BaseEditSheetControlMatrixContentSubView::isReadOnly() const
{
    EditSheetViewContentView *contentView = editSheetViewContentView();
    return contentView && contentView->isInReadOnlyMode();
}

float BaseEditSheetControlMatrixContentSubView::labelColumnPercentageWidthOfColumn(
    qint64 column, qint64 width)
{
    // Labels up to 80 wide in 400 give column 0 a share of 0.2 and column 1 the other 0.8. Any
    // column but 0 gets that same remainder, so this fits a grid of two columns.
    const qint64 labels = optimalWidthOfColumn(0);
    // Without a measurable label the columns share the width evenly.
    const float share = labels >= 1 && width > 0 ? std::min(1.0f, float(labels) / float(width)) : 0.5f;
    return column == 0 ? share : 1.0f - share;
}

QRectF BaseEditSheetControlMatrixContentSubView::labelColumnControlFrame(
    QWidget *control, const QRectF &bounds, qint64 column)
{
    if (auto *label = qobject_cast<QLabel *>(control); label && column == 0)
        return sizeToFitStandardTextFieldLabel(label, bounds);
    return bounds;
}

QRectF BaseEditSheetControlMatrixContentSubView::sizeToFitStandardTextFieldLabel(
    QLabel *label, const QRectF &bounds)
{
    if (!label)
        return bounds;
    const QSize size = label->sizeHint();
    // A cell narrower than the label shortens it rather than spilling into the next column.
    const qreal width = std::min<qreal>(size.width(), bounds.width());
    // A label 16 high in a row of 22 sits 3 below the top.
    return QRectF(bounds.x(), bounds.y() + (bounds.height() - size.height()) / 2.0, width, size.height());
}

QLabel *BaseEditSheetControlMatrixContentSubView::standardLabelTextFieldWithLabel(const QString &label)
{
    auto *field = new MatrixLabel(label);
    field->setTextInteractionFlags(Qt::NoTextInteraction);
    field->setFocusPolicy(Qt::NoFocus);
    field->setWordWrap(false);
    field->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(baseFontSize()));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Window, paperColor());
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0, 0, 0, 1));
    field->setPalette(palette);
    field->setAutoFillBackground(paperColor().isValid());
    return field;
}

LightBorderedTextField *BaseEditSheetControlMatrixContentSubView::standardTextField()
{
    auto *field = new LightBorderedTextField;
    field->setGeometry(0, 0, 0, 0);
    field->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(baseFontSize()));
    // A disabled field also drops out of the Tab chain, because layoutContentViews skips widgets
    // that are not enabled.
    field->setEnabled(!isReadOnly());
    field->setBackgroundColor(paperColor());
    return field;
}

LightBorderedAutoCompletitionComboBox *
BaseEditSheetControlMatrixContentSubView::standardAutoCompletitionComboBox()
{
    auto *box = new LightBorderedAutoCompletitionComboBox;
    box->setGeometry(0, 0, 100, 24);
    box->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(baseFontSize()));
    box->setEnabled(!isReadOnly());
    box->setBackgroundColor(paperColor());
    return box;
}

LightBorderedDateCheckTextField *BaseEditSheetControlMatrixContentSubView::standardDateTextField()
{
    auto *field = new LightBorderedDateCheckTextField;
    field->setGeometry(0, 0, 200, 24);
    field->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(baseFontSize()));
    // Read-only dates stay selectable for copying; they only refuse edits.
    field->setEditable(!isReadOnly());
    field->setBackgroundColor(paperColor());
    return field;
}

LightBorderedPopUpButton *BaseEditSheetControlMatrixContentSubView::standardPopUpButtonWithMenu(QMenu *menu)
{
    auto *popUp = new LightBorderedPopUpButton;
    popUp->setGeometry(0, 0, 0, 0);
    popUp->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(baseFontSize()));
    installMenuInPopUpButton(popUp, menu);
    popUp->setEnabled(!isReadOnly());
    popUp->setBackgroundColor(paperColor());
    return popUp;
}

void BaseEditSheetControlMatrixContentSubView::installMenuInPopUpButton(QComboBox *popUp, QMenu *menu)
{
    if (!popUp || !menu)
        return;
    if (!menu->parent())
        menu->setParent(popUp, menu->windowFlags());
    const QList<QAction *> actions = menu->actions();
    // Each entry records its position in the menu apart from its data, since the data may be a
    // tag. For Open, a separator and Close with tag 7, Close gets data 7 and position 2, while the
    // untagged Open gets 0 for both. The separator gets no position.
    for (int i = 0; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        if (action->isSeparator()) {
            popUp->insertSeparator(popUp->count());
            continue;
        }
        // A tagged item carries its tag as the item's data, so "selectedTag" bindings read it.
        popUp->addItem(
            action->icon(), action->text(), ModelMenuItem::hasTag(action) ? ModelMenuItem::tag(action) : i);
        popUp->setItemData(popUp->count() - 1, i, menuPositionRole);
    }
    if (menu->parent() == popUp)
        popUp->setProperty(standardPopUpMenuProperty, QVariant::fromValue<QObject *>(menu));
    QPointer<QMenu> guarded = menu;
    // activated is sent for a choice by the user, not for setCurrentIndex, so code that selects an
    // entry does not run its action.
    connect(popUp, &QComboBox::activated, popUp, [popUp, guarded](int index) {
        if (!guarded)
            return;
        const QVariant stored = popUp->itemData(index, menuPositionRole);
        const int position = stored.isValid() ? stored.toInt() : -1;
        // Positions are looked up in the menu as it is now, so actions should not be inserted or
        // removed after the installation; the range check only catches a position past the end.
        const QList<QAction *> actions = guarded->actions();
        if (position >= 0 && position < actions.size())
            actions.at(position)->trigger();
    });
}

QAction *BaseEditSheetControlMatrixContentSubView::menuItemOfStandardPopUpButton(QComboBox *popUp, int index)
{
    // Only a menu the pop-up owns is read: one owned elsewhere may be gone.
    QObject *stored = popUp ? popUp->property(standardPopUpMenuProperty).value<QObject *>() : nullptr;
    // contains compares addresses without touching the object, so a menu deleted in the meantime
    // is ruled out before the cast.
    auto *menu = stored && popUp->children().contains(stored) ? qobject_cast<QMenu *>(stored) : nullptr;
    // Separators and an index outside the pop-up have no position and lead to a null answer.
    const QVariant position = popUp ? popUp->itemData(index, menuPositionRole) : QVariant();
    if (!menu || !position.isValid())
        return nullptr;
    const QList<QAction *> actions = menu->actions();
    const int at = position.toInt();
    return at >= 0 && at < actions.size() ? actions.at(at) : nullptr;
}

// Life

void BaseEditSheetControlMatrixContentSubView::buildContentViews()
{
    BaseEditSheetTitledContentSubView::buildContentViews();
    rebuildControlsInitially(true);
}

void BaseEditSheetControlMatrixContentSubView::teardown()
{
    // A second call finds an empty list, so no control is unbound twice.
    releaseAllControls();
    BaseEditSheetTitledContentSubView::teardown();
}
