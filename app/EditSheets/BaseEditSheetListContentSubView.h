#pragma once

#include "app/EditSheets/BaseEditSheetTitledContentSubView.h"
#include "app/EditSheets/EditSheetListColumn.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class BaseEditSheetListContentSubView;
class BaseEditSheetListControl;
class QElapsedTimer;
class QGraphicsOpacityEffect;
class QTimer;

// Creates a cell for a row; a column without a factory has no cell.
using EditSheetListControlFactory =
    std::function<BaseEditSheetListControl *(class BaseEditSheetListContentSubViewRowView *)>;

// One row of a list block: one cell per column (or a gap keeping the column's width) and the row's
// buttons, shown while the pointer is over the row. The row paints its idle cells and hands them the
// mouse.
class BaseEditSheetListContentSubViewRowView : public QWidget
{
    Q_OBJECT

public:
    BaseEditSheetListContentSubViewRowView(
        BaseEditSheetListContentSubView *list, const QVariant &representedObject);
    ~BaseEditSheetListContentSubViewRowView() override;

    void buildControls();
    void reloadValues();
    void layoutControls();
    qint64 minimumRequiredHeightForWidth(qreal width) const;
    // A cell hands its edit on through this.
    void controlDidChangeValue(BaseEditSheetListControl *control);

    void setButtons(const QList<QWidget *> &buttons);
    const QList<QWidget *> &buttons() const { return m_buttons; }
    void layoutButtons();
    void revealButtons();
    void hideButtons();
    bool buttonsRevealed() const { return m_buttonsRevealed; }
    // A button's opacity as it fades in and out.
    static qreal buttonAlpha(QWidget *button);
    // Tells the cells whether the pointer is over them, by where it is now.
    void updateHoverFromCursor();
    // The cell at a point of the row, or nullptr.
    BaseEditSheetListControl *controlAt(const QPoint &point) const;

    void prepareControlsForAnimation();
    void unprepareControlsForAnimation();
    void rowWillBeRemoved() { m_rowIsAboutToBeRemoved = true; }
    void setRowIndex(qint64 index);
    qint64 rowIndex() const { return m_rowIndex; }
    const QVariant &representedObject() const { return m_representedObject; }
    BaseEditSheetListContentSubView *listContentSubView() const { return m_list; }
    // Entries are nullptr where the column has no cell.
    const QList<BaseEditSheetListControl *> &controls() const { return m_controls; }
    QRect targetAnimationFrame() const { return m_targetAnimationFrame; }
    void setTargetAnimationFrame(const QRect &frame) { m_targetAnimationFrame = frame; }
    bool isNewlyAddedRow() const { return m_isNewlyAddedRow; }
    // Whether a layout has placed the row (it slides in from the left the first time).
    bool hasBeenPlaced() const { return m_hasBeenPlaced; }
    void setHasBeenPlaced(bool placed) { m_hasBeenPlaced = placed; }
    // Whether the list still has to ask for the row's buttons.
    bool buttonsPending() const { return m_buttonsPending; }
    void setButtonsPending(bool pending) { m_buttonsPending = pending; }
    // Whether the cells wait for the values of the last reload (the row was hidden then).
    bool valuesStale() const { return m_valuesStale; }
    void setValuesStale(bool stale) { m_valuesStale = stale; }
    // The height measured last, while the list keeps heights (during a reload).
    std::optional<qint64> knownHeight(qint64 generation, qint64 width) const
    {
        return generation == m_heightGeneration && width == m_heightWidth ? std::optional<qint64>(m_height)
                                                                          : std::nullopt;
    }
    void setKnownHeight(qint64 generation, qint64 width, qint64 height)
    {
        m_heightGeneration = generation;
        m_heightWidth = width;
        m_height = height;
    }
    void forgetHeight() { m_heightGeneration = -1; }
    void setIsNewlyAddedRow(bool newlyAdded) { m_isNewlyAddedRow = newlyAdded; }
    QVariant sortingValue() const;
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);
    void teardown();

    // The grid of one row (row -1: the header row) of any list, in a downward-y rectangle.
    static void drawRowBorders(
        QPainter &painter, const QRect &rect, qint64 rowIndex, BaseEditSheetListContentSubView *list);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void fadeButton(QWidget *button, qreal alpha);
    void updateHoveredControl(const QPoint &point, bool inside);

    QPointer<BaseEditSheetListContentSubView> m_list;
    QVariant m_representedObject;
    QList<BaseEditSheetListControl *> m_controls;
    QList<QWidget *> m_buttons;
    QPointer<BaseEditSheetListControl> m_pressedControl;
    QPointer<BaseEditSheetListControl> m_hoveredControl;
    QRect m_targetAnimationFrame;
    bool m_isNewlyAddedRow = false;
    bool m_hasBeenPlaced = false;
    bool m_buttonsPending = false;
    bool m_valuesStale = false;
    qint64 m_heightGeneration = -1;
    qint64 m_heightWidth = -1;
    qint64 m_height = 0;
    bool m_controlsPreparedForAnimation = false;
    bool m_rowIsAboutToBeRemoved = false;
    bool m_buttonsRevealed = false;
    qint64 m_rowIndex = 0;
    qreal m_alpha = 1.0;
    QGraphicsOpacityEffect *m_opacity = nullptr;
};

// The header of one column: its title or image and, on the sorted column, the sort arrow. A click
// asks the list to sort.
class BaseEditSheetListHeaderView : public QWidget
{
    Q_OBJECT

public:
    explicit BaseEditSheetListHeaderView(BaseEditSheetListContentSubView *list);
    qint64 columnIndex() const { return m_columnIndex; }
    void setColumnIndex(qint64 index) { m_columnIndex = index; }
    QRect rectForContent() const;
    // The arrow's box, measured from the header's bottom (the arrow points up for ascending).
    QRectF arrowBoxBottomUp() const;
    bool drawsArrow() const;
    void update() { QWidget::update(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    BaseEditSheetListContentSubView *list() const { return m_list; }
    float scale() const;

private:
    QPointer<BaseEditSheetListContentSubView> m_list;
    qint64 m_columnIndex = 0;
};

class EditSheetListTextHeaderView : public BaseEditSheetListHeaderView
{
    Q_OBJECT
public:
    using BaseEditSheetListHeaderView::BaseEditSheetListHeaderView;
    QString headerText() const { return m_headerText; }
    void setHeaderText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_headerText;
};

class EditSheetListImageHeaderView : public BaseEditSheetListHeaderView
{
    Q_OBJECT
public:
    using BaseEditSheetListHeaderView::BaseEditSheetListHeaderView;
    QImage headerImage() const { return m_headerImage; }
    void setHeaderImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_headerImage;
};

class BaseEditSheetListHeaderViewRowView : public QWidget
{
    Q_OBJECT

public:
    explicit BaseEditSheetListHeaderViewRowView(BaseEditSheetListContentSubView *list);
    void rebuildHeaders();
    void updateHeaders();
    void layoutHeaders();
    void removeHeaders();
    qint64 requiredHeightForHeaders() const;
    // Entries are nullptr where the column has neither title nor image.
    const QList<BaseEditSheetListHeaderView *> &headerViews() const { return m_headerViews; }
    void teardown();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<BaseEditSheetListContentSubView> m_list;
    QList<BaseEditSheetListHeaderView *> m_headerViews;
    qint64 m_topAndBottomSpacing = 3;
};

// A titled block showing one row per represented object with one cell per column, under optional
// sorting headers. Subclasses declare their columns in listColumns, answer the other hooks and
// write every edit into the model in setValueOfRow; their change observers then call reloadData. A row stands
// for a model object (by identity) or a string (by value, so a not yet created object can have a row); rows
// are kept across reloads, so a cell being edited keeps its editor.
class BaseEditSheetListContentSubView : public BaseEditSheetTitledContentSubView
{
    Q_OBJECT

public:
    BaseEditSheetListContentSubView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~BaseEditSheetListContentSubView() override;

    // The block's columns, in order. The column hooks below answer from it: the count, the
    // header's title and image, the width, the cell and the sort value; a block whose cell or
    // title depends on more than its column answers that hook itself.
    virtual const QList<EditSheetListColumn> &listColumns() const;
    // The index of the column of that key, or -1.
    qint64 columnOfKey(const char *key) const;

    // Hooks, with the base's answers.
    virtual qint64 initialSortingColumn() const { return -1; }
    virtual bool initialSortAscending() const { return true; }
    virtual QString keyForSavingSortOrderInUserDefaults() const;
    virtual qint64 numberOfRows() { return 0; }
    virtual bool shouldShowHeaders() { return true; }
    virtual qint64 numberOfColumns() { return listColumns().size(); }
    virtual QVariant representedObjectForRow(qint64 row);
    virtual EditSheetListControlFactory controlClassForRow(const QVariant &object, qint64 column);
    virtual void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column);
    virtual QList<QWidget *> buttonsForRow(const QVariant &object);
    virtual void reconfigureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column);
    virtual QVariant valueForRow(const QVariant &object, qint64 column);
    virtual QString placeholderStringForEmptyList() { return QString(); }
    virtual QString headerTitleForColumn(qint64 column);
    virtual QImage headerImageForColumn(qint64 column);
    virtual qint64 heightOfRow(const QVariant &object, qint64 width);
    virtual float columnWidthPercentageOfColumn(qint64 column, qint64 tableWidth);
    virtual qint64 spaceForRowButtonsAtRight() { return 0; }
    virtual QColor backgroundColorForHeaders();
    virtual QColor backgroundColorForRow(qint64 row);
    virtual QColor leftBorderColorForRow(qint64 row, qint64 column, qint64 totalRows, qint64 totalColumns);
    virtual QColor bottomBorderColorForRow(qint64 row, qint64 totalRows, qint64 totalColumns);
    virtual QColor multiplyColorForRow(qint64 row, qint64 column, qint64 totalRows, qint64 totalColumns);
    virtual QVariant sortingValueForRow(const QVariant &object, qint64 column);
    virtual bool sortingEnabledForColumn(qint64 column);
    // The one place where an edit of a cell arrives; the list itself never writes the model.
    virtual void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column);
    virtual void rowHasBeenDoubleClicked(const QVariant &object);

    void reloadData();
    void sortByColumn(qint64 column, bool ascending);
    qint64 sortedByColumn() const { return m_sortColumnIndex; }
    bool sortedAscending() const { return m_sortAscending; }
    BaseEditSheetListContentSubViewRowView *findRowForRepresentedObject(const QVariant &object) const;
    BaseEditSheetListContentSubViewRowView *findOrCreateRowForRepresentedObject(const QVariant &object);
    void setRowWithRepresentedObjectToMakeFirstResponderOnNextRebuild(const QVariant &object)
    {
        m_rowToFocus = object;
    }
    QVariant rowWithRepresentedObjectToMakeFirstResponderOnNextRebuild() const { return m_rowToFocus; }
    QList<BaseEditSheetListContentSubViewRowView *> sortedRowViews();
    const QList<BaseEditSheetListContentSubViewRowView *> &rowViews() const { return m_rowViews; }
    BaseEditSheetListHeaderViewRowView *headerRowView() const { return m_headerRowView; }
    void headerViewHasBeenClicked(BaseEditSheetListHeaderView *header);
    void setAllRowsToNewRows();
    qint64 requiredHeightForRowsForWidth(qint64 width);
    qint64 minimumRequiredHeightForRow(const QVariant &object, qint64 width);
    qint64 storedNumberOfColumns() const { return m_numberOfColumns; }
    qint64 storedNumberOfRows() const { return m_numberOfRows; }

    bool allRowAnimationsDone() const;
    void startRowAnimationsIfNecessary();
    void assignAllRowFramesToTargetFrames();
    void rowAnimationTimerFired();
    bool isRowAnimationRunning() const { return m_rowAnimationsTimer != nullptr; }
    // One step of a row's slide: each edge moves (target − current) · dt · 10 without passing the
    // target, and the row snaps to the target once the distances left add up to 1.5 or less.
    static QRect animationStep(const QRect &current, const QRect &target, double dt);

    // The key a represented object is found by: strings by value, anything else by identity.
    static QString keyForRepresentedObject(const QVariant &object);
    // Whether two represented objects are the same object (identity for pointers).
    static bool isSameObject(const QVariant &a, const QVariant &b);

    // The fonts of the cells at the list's base font size, made once.
    const QFont &cellFont();
    const QFont &cellMonospacedFont();
    // The cells that take the keyboard, in reading order.
    QList<BaseEditSheetListControl *> keyboardStops();
    // Tab from a cell's editing widget: to the next cell that takes the keyboard, or out of the list.
    void moveKeyboardFocus(BaseEditSheetListControl *from, bool forward);

    void buildContentViews() override;
    void layoutContentViews() override;
    qint64 requiredHeightForWidth(qint64 width) override;
    void teardown() override;

signals:
    void countDisplayStringWillChange();
    void countDisplayStringDidChange();

protected:
    // For a subclass whose base reloaded its rows while it was being built: reads the sort order
    // again with the hooks of the finished object, and the next layout counts as the first (rows
    // are placed, not slid in).
    void prepareForFirstBuild();
    void focusInEvent(QFocusEvent *event) override;
    void rebuild();
    void layoutRows();
    void removeRow(BaseEditSheetListContentSubViewRowView *row);
    void flushAllRows();
    void updateNextKeyViews();
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // Shows the rows in or near the part of the list the enclosing scroll area shows and hides the
    // others: thousands of shown rows make every show, paint and teardown slow. A row holding the
    // keyboard stays.
    void updateShownRows();
    // Shows a row now, wherever it is (its cell is about to take the keyboard).
    void showRow(BaseEditSheetListContentSubViewRowView *row);

private:
    void watchScrollArea();
    qint64 heightOfRowView(BaseEditSheetListContentSubViewRowView *row, qint64 width);
    // The band of the list's height worth showing, in its coordinates; empty optional: all of it.
    std::optional<std::pair<int, int>> shownBand() const;
    void readSortOrder();
    void moveFocusOutOfList(bool forward);

    qint64 m_numberOfRows = 0;
    qint64 m_numberOfColumns = 0;
    QList<BaseEditSheetListContentSubViewRowView *> m_rowViews;
    QHash<QString, BaseEditSheetListContentSubViewRowView *> m_representedObjectToRowViewMap;
    QPointer<BaseEditSheetListHeaderViewRowView> m_headerRowView;
    qint64 m_sortColumnIndex = -1;
    bool m_sortAscending = true;
    bool m_sortOrderRead = false;
    bool m_isFirstLayout = true;
    qint64 m_previousHeightForAllRows = 0;
    QTimer *m_rowAnimationsTimer = nullptr;
    qint64 m_rowAnimationsTimerLastFire = -1;
    QVariant m_rowToFocus;
    QList<BaseEditSheetListContentSubViewRowView *> m_keyViewOrder;
    bool m_didTearDownList = false;
    QPointer<class QAbstractScrollArea> m_scrollArea;
    bool m_layingOutRows = false;
    bool m_cachesRowHeights = false;
    qint64 m_heightGeneration = 0;
    bool m_shownRowChangedHeight = false;
    std::optional<QFont> m_cellFont;
    std::optional<QFont> m_cellMonospacedFont;
};
