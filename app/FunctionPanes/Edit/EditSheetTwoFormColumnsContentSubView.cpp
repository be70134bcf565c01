/*
 * Lays out a form of two label-and-field pairs as five matrix columns and helps its subclasses to
 * fill and bind the cells. The label columns take the width their texts need, and each field
 * column gets what its label leaves of the pair's share. Controls bound with bindTextControl() are
 * to be released with unbindTextControl(), which picks the same inner field.
 */
#include "app/FunctionPanes/Edit/EditSheetTwoFormColumnsContentSubView.h"

#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "platform/Widgets/Binding.h"

#include <QLabel>
#include <QMenu>

#include <memory>

EditSheetTwoFormColumnsContentSubView::EditSheetTwoFormColumnsContentSubView(EditSheetView *sheet,
    EditSheetViewContentView *contentView, float leftShare, float gapShare, float rightShare)
    : BaseEditSheetControlMatrixContentSubView(sheet, contentView)
    , m_leftShare(leftShare)
    , m_gapShare(gapShare)
    , m_rightShare(rightShare)
{
}

float EditSheetTwoFormColumnsContentSubView::percentageWidthOfColumn(qint64 column, qint64 width)
{
    // Turns a label column's width in pixels into a share of the whole. A label of 90 in a width
    // of 600 gives 0.15, so with a left share of 0.45 the field gets 0.30. Without a usable width
    // the label gets 0 and the field the full share, which also avoids a division by zero.
    auto labelShare = [this, width](qint64 labelColumn) {
        const qint64 optimal = optimalWidthOfColumn(labelColumn);
        return optimal >= 1 && width > 0 ? float(optimal) / float(width) : 0.0f;
    };
    switch (column) {
    case 0:
        return labelShare(0);
    case 1:
        return m_leftShare - labelShare(0);
    case 2:
        return m_gapShare;
    case 3:
        return labelShare(3);
    case 4:
        return m_rightShare - labelShare(3);
    default:
        return BaseEditSheetControlMatrixContentSubView::percentageWidthOfColumn(column, width);
    }
}

QRectF EditSheetTwoFormColumnsContentSubView::controlFrameOfControl(
    QWidget *control, const QRectF &bounds, qint64, qint64 column)
{
    if (auto *label = qobject_cast<QLabel *>(control); label && (column == 0 || column == 3))
        return sizeToFitStandardTextFieldLabel(label, bounds);
    return bounds;
}

LightBorderedPopUpButton *EditSheetTwoFormColumnsContentSubView::taggedPopUpButtonWithMenu(QMenu *menu)
{
    // The menu is taken over and deleted on return, so only icon, text and tag are copied and the
    // caller must not use the menu afterwards.
    std::unique_ptr<QMenu> owned(menu);
    LightBorderedPopUpButton *popUp = standardPopUpButtonWithMenu(nullptr);
    if (menu) {
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                popUp->insertSeparator(popUp->count());
            else
                popUp->addItem(item->icon(), item->text(), ModelMenuItem::tag(item));
        }
    }
    return popUp;
}

void EditSheetTwoFormColumnsContentSubView::bindTextControl(
    QWidget *control, KeyValueCoding *object, const QString &key)
{
    if (!control || !object)
        return;
    // A date field is bound through its inner text field, not as a whole.
    if (auto *date = qobject_cast<LightBorderedDateCheckTextField *>(control))
        date->textFieldForBindings()->bind(QStringLiteral("value"), object, key);
    else
        Binding::bind(control, QStringLiteral("value"), object, key);
}

void EditSheetTwoFormColumnsContentSubView::unbindTextControl(QWidget *control)
{
    if (auto *date = qobject_cast<LightBorderedDateCheckTextField *>(control))
        Binding::unbind(date->textFieldForBindings(), QStringLiteral("value"));
    else if (control)
        Binding::unbind(control, QStringLiteral("value"));
}
