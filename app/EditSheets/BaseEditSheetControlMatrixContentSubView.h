#pragma once

#include "app/EditSheets/BaseEditSheetTitledContentSubView.h"

#include <QRectF>
#include <vector>

class AutoCompletitionComboBox;
class LightBorderedAutoCompletitionComboBox;
class LightBorderedDateCheckTextField;
class LightBorderedPopUpButton;
class LightBorderedTextField;
class QLabel;
class QAction;
class QComboBox;
class QMenu;

// A titled block holding a form: a grid of controls, usually a column of labels beside a column of
// fields bound to the root object. The subclass answers the grid's size and each control; the base
// lays the controls out by column shares, chains them for Tab in reading order and makes the
// standard labels and fields of the sheets (read-only sheets get their read-only forms).
//
// The grid is built while the block initialises, so it exists before the first measure; controls
// join the view in the first layout pass.
class BaseEditSheetControlMatrixContentSubView : public BaseEditSheetTitledContentSubView
{
    Q_OBJECT

public:
    using BaseEditSheetTitledContentSubView::BaseEditSheetTitledContentSubView;
    ~BaseEditSheetControlMatrixContentSubView() override;

    // Hooks, in the order the base uses them, with the base's answers.
    virtual void willStartRebuildingControlMatrix() { }
    virtual qint64 numberOfControlColumns() { return 0; }
    virtual qint64 numberOfControlRows() { return 0; }
    // A new control for the cell (the grid owns it), or null to leave the cell empty.
    virtual QWidget *controlForRow(qint64 row, qint64 column);
    // Also sent for empty cells, with null.
    virtual void bindControl(QWidget *control, qint64 row, qint64 column);
    virtual void finishedAddingControlsToControlMatrix() { }
    // The column's share of the width the columns have (0.5).
    virtual float percentageWidthOfColumn(qint64 column, qint64 width);
    // trunc(f × 13 + 9) with f the base size over 12: 22 at base size 12, 19 at 10.
    virtual qint64 heightOfRow(qint64 row);
    virtual qint64 controlRowSpacing() { return 4; }
    virtual qint64 controlColumnSpacing() { return 12; }
    virtual qint64 controlBorderSpacing() { return 0; }
    // Forms side by side in one matrix: Tab goes down a form's rows before the next form. One form
    // unless a block says otherwise.
    virtual qint64 formOfColumn(qint64) { return 0; }
    // The frame of a control inside its cell (the whole cell).
    virtual QRectF controlFrameOfControl(QWidget *control, const QRectF &bounds, qint64 row, qint64 column);
    // The control's natural width, or -1 when it has none.
    virtual qint64 optimalWidthOfControl(QWidget *control, qint64 row, qint64 column);
    virtual void unbindControl(QWidget *control, qint64 row, qint64 column);

    void rebuildControls() { rebuildControlsInitially(false); }
    void rebuildControlsInitially(bool initially);
    // Null outside the grid.
    QWidget *getControlAtRow(qint64 row, qint64 column) const;
    void setControl(QWidget *control, qint64 row, qint64 column);
    // The widest natural width in the column (answers of 1 or more count), or -1 without one.
    qint64 optimalWidthOfColumn(qint64 column);
    void removeAllControls();
    void releaseAllControls();
    void initializeControlMatrix();
    qint64 storedNumberOfRows() const { return m_numberOfRows; }
    qint64 storedNumberOfColumns() const { return m_numberOfColumns; }

    // The usual form of two columns, labels on the left: the label column as wide as its widest
    // label and the fields taking the rest, the labels at their natural size in their cells.
    // Subclasses answer these from percentageWidthOfColumn and controlFrameOfControl.
    float labelColumnPercentageWidthOfColumn(qint64 column, qint64 width);
    QRectF labelColumnControlFrame(QWidget *control, const QRectF &bounds, qint64 column);

    // A label's fitted frame at the cell's left edge, centred vertically in it.
    QRectF sizeToFitStandardTextFieldLabel(QLabel *label, const QRectF &bounds);
    QLabel *standardLabelTextFieldWithLabel(const QString &label);
    LightBorderedTextField *standardTextField();
    LightBorderedAutoCompletitionComboBox *standardAutoCompletitionComboBox();
    LightBorderedDateCheckTextField *standardDateTextField();
    // The pop-up offers the menu's actions; choosing an item triggers its action. The pop-up takes
    // the menu over.
    LightBorderedPopUpButton *standardPopUpButtonWithMenu(QMenu *menu);
    // The menu item behind an entry of such a pop-up, or null (a separator, another pop-up).
    static QAction *menuItemOfStandardPopUpButton(QComboBox *popUp, int index);
    // Fills popUp with the items of menu (the pop-up keeps a menu without a parent); choosing an item
    // triggers the menu's item, which menuItemOfStandardPopUpButton gives back.
    static void installMenuInPopUpButton(QComboBox *popUp, QMenu *menu);
    // Where such a pop-up keeps each entry's position in its menu; the entry's data is the item's
    // tag when it has one, else that position.
    static constexpr int menuPositionRole = Qt::UserRole + 1;

    void buildContentViews() override;
    qint64 requiredHeightForWidth(qint64 width) override;
    void layoutContentViews() override;
    QWidget *firstRespondsView() override;
    QWidget *lastResponderView() override;
    void teardown() override;

private:
    qint64 slotIndex(qint64 row, qint64 column) const { return row * m_numberOfColumns + column; }
    void eachControl(const std::function<void(QWidget *, qint64 row, qint64 column)> &visit) const;
    QColor paperColor() const;
    bool isReadOnly() const;

    std::vector<QPointer<QWidget>> m_controlPointers;
    qint64 m_numberOfRows = 0;
    qint64 m_numberOfColumns = 0;
};
