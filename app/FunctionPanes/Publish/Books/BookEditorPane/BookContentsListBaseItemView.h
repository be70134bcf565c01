#pragma once

#include "app/Controls/ExternalViewWidget.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVariantAnimation>

#include <memory>

class BaseOptionsController;
class BookBaseItem;
class BookContentsListOptionsSaving;
class DiagramReportGenerator;
class ManagedObjectContext;
class BookContentsListBaseItemView;
class BookContentsListSubViewController;
class QMenu;
class QMessageBox;
class QPainter;
class QTimer;
class QWidget;

// The class of a row view, as the outline knows it before any view exists: its metrics, and the row
// height and title sizes of an item drawn by it, so the outline sizes every row without a view.
class BookContentsListItemViewClass
{
public:
    virtual ~BookContentsListItemViewClass() = default;
    virtual QString className() const = 0;
    virtual BookContentsListBaseItemView *createView(BookContentsListSubViewController *controller) const = 0;
    virtual double border() const = 0;
    virtual double spacing() const = 0;
    virtual QSize bookItemIconSize() const = 0;
    virtual double titleFontSize() const = 0;
    virtual double subTitleFontSize() const = 0;

    QFont titleFont() const;
    QFont subTitleFont() const;
    // The sizes of the item's title and subtitle in the class's fonts, unbounded; zero without one.
    QSizeF titleSizeForItem(BookBaseItem *item) const;
    QSizeF subTitleSizeForItem(BookBaseItem *item) const;
    // 2 × border + the larger of the icon height and the text block (title, spacing, subtitle; the
    // spacing only with a subtitle).
    double neededHeightForItem(BookBaseItem *item) const;
};

template<class View>
class BookContentsListItemViewClassOf final : public BookContentsListItemViewClass
{
public:
    QString className() const override { return QString::fromLatin1(View::staticMetaObject.className()); }
    BookContentsListBaseItemView *createView(BookContentsListSubViewController *controller) const override
    {
        auto *view = new View(controller);
        view->setItemViewClass(this);
        return view;
    }
    double border() const override { return View::border(); }
    double spacing() const override { return View::spacing(); }
    QSize bookItemIconSize() const override { return View::bookItemIconSize(); }
    double titleFontSize() const override { return View::titleFontSize(); }
    double subTitleFontSize() const override { return View::subTitleFontSize(); }
};

// The colours of a row by its background: 0 the normal light style, 1 the dark style of a selected row.
namespace BookContentsListColors {
QColor icon(int backgroundStyle);
QColor warningIcon(int backgroundStyle);
QColor title(int backgroundStyle);
QColor subTitle(int backgroundStyle);
QColor counterFill(int backgroundStyle);
QColor counterText(int backgroundStyle);
// The mask image filled with the colour.
QImage tinted(const QImage &mask, const QColor &color);
} // namespace BookContentsListColors

// The number of an item's children, on a pill; it only shows.
class BookContentsListBaseItemCounterButton
{
public:
    unsigned counter = 0;
    double counterBackgroundInset = 4;
    double maxCounterStringWidth = 100;
    int backgroundStyle = 0;
    double alpha = 1;
    QRectF frame;

    QString counterString() const { return QString::number(counter); }
    QSizeF textSize(double height) const;
    double neededWidthForHeight(double height) const;
    void setBackgroundStyle(int style) { backgroundStyle = style; }
    void draw(QPainter *painter) const;
    static QFont font();
};

// The sign of an item's problem; a click explains it.
class BookContentsListBaseItemWarningButton
{
public:
    QString warningKey;
    QString localizedWarning;
    int resolveAction = 0;
    int backgroundStyle = 0;
    double alpha = 1;
    QRectF frame;
    QString toolTip;

    void setWarningKey(const QString &key);
    void setLocalizedWarning(const QString &warning);
    double neededWidthForHeight(double height) const { return height; }
    void setBackgroundStyle(int style) { backgroundStyle = style; }
    void draw(QPainter *painter) const;
};

// The button that opens the item's menu; it shows while the mouse rests on the row.
class BookContentsListBaseItemContextMenuButton
{
public:
    int backgroundStyle = 0;
    double alpha = 0;
    QRectF frame;

    double neededWidthForHeight(double height) const { return height; }
    void setBackgroundStyle(int style) { backgroundStyle = style; }
    void draw(QPainter *painter) const;
};

// The view of one row of the book's outline: the item's icon, title and subtitle, and at the right
// edge the counter of its children, the warning sign of its problem and the menu button, which fades
// in while the mouse rests on the row. The outline paints it into the row's rectangle and hands it
// the mouse; it holds the row's state between paints (the buttons, the hover).
//
// The view drawn for an item is chosen by its class (itemViewClassForItem); the subclasses change the
// metrics, and those with report options open their popovers.
class BookContentsListBaseItemView : public QObject
{
    Q_OBJECT
public:
    static constexpr double rightSideButtonsHeight = 17;
    static constexpr int hoverDelayMs = 200;
    static constexpr int fadeDurationMs = 100;

    static double border() { return 4; }
    static double spacing() { return 5; }
    static QSize bookItemIconSize() { return QSize(24, 24); }
    static double titleFontSize() { return 16; }
    static double subTitleFontSize() { return 9; }

    // The class that draws the item; none for the book and for kinds without a row.
    static const BookContentsListItemViewClass *itemViewClassForItem(BookBaseItem *item);
    // A new view for the item, or none; the caller owns it.
    static BookContentsListBaseItemView *itemViewForItem(
        BookBaseItem *item, BookContentsListSubViewController *controller);
    // The row height of the item: 0 without a view class.
    static double neededHeightForItem(BookBaseItem *item);

    explicit BookContentsListBaseItemView(BookContentsListSubViewController *controller);
    ~BookContentsListBaseItemView() override;

    const BookContentsListItemViewClass *itemViewClass() const { return m_itemViewClass; }
    void setItemViewClass(const BookContentsListItemViewClass *viewClass);
    BookContentsListSubViewController *bookContentsListSubViewController() const;

    BookBaseItem *bookItem() const { return m_bookItem; }
    // Takes the item and rebuilds the buttons from it.
    void setBookItem(BookBaseItem *item);
    void updateView();

    // The size the view is laid out in (its row's rectangle), and the row's background style.
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);
    int backgroundStyle() const { return m_backgroundStyle; }
    void setBackgroundStyle(int style);
    void layoutButtons();
    double widthOfButtons() const;
    // Draws the row into its rectangle (the painter's origin at the row's top left).
    void draw(QPainter *painter);

    // The buttons as they stand now; the counter and warning are absent while the item asks for none.
    const BookContentsListBaseItemCounterButton *counterButton() const { return m_counterButton.get(); }
    const BookContentsListBaseItemWarningButton *warningButton() const { return m_warningButton.get(); }
    const BookContentsListBaseItemContextMenuButton *contextMenuButton() const
    {
        return m_contextMenuButton.get();
    }
    // The text start and the text width of the last draw, for tests of the layout.
    double lastTextStart() const { return m_lastTextStart; }
    double lastTextWidth() const { return m_lastTextWidth; }

    // The mouse, in the view's coordinates; the outline hands it over. A press answers whether the
    // view took it.
    void mouseEntered();
    void mouseExited();
    bool isMouseInside() const { return m_mouseInside; }
    bool mousePressed(
        const QPointF &point, Qt::MouseButton button, QWidget *host, const QPoint &globalPosition);
    QString toolTipAt(const QPointF &point) const;
    bool isHoverTimerRunning() const;

    // The item's menu, made anew: the caller owns it.
    QMenu *contextMenu();
    // Shows the menu at a place on screen unless a sheet is open on the host's window.
    void popUpContextMenu(QWidget *host, const QPoint &globalPosition);

    // Menu actions.
    void openConfiguration();
    void openOptions();
    void openStyleOptions();
    virtual void openOptionsAttachedToView(QWidget *view);
    virtual void openStyleOptionsAttachedToView(QWidget *view);
    void deleteItem();
    void editItem();
    void resetItem();
    void setAlwaysWantsNewPageForItems(bool currentlyMarked);
    void setTextualStyle();
    void setGraphicalStyle();
    void orientationChanged(int orientation);
    // The alert that explains the warning; none when there is nothing to explain.
    QMessageBox *warningsButtonClicked();

    // MARK: the options popovers of report and chart items
    // The presenter class and interface file for a report generator, by the kind of generator (the
    // most derived kind the tables know wins); a plain presenter and no file for other generators.
    static QString optionsPresenterClassForReportGenerator(const QObject *generator);
    static QString nibNameForReportGenerator(const QObject *generator);
    // The same for the chart a chart item's generator wraps.
    static QString optionsPresenterClassForDiagramReportGenerator(const DiagramReportGenerator *generator);
    static QString nibNameForDiagramReportGenerator(const DiagramReportGenerator *generator);
    // Made by the first opening for the item, dropped when the view is given another item.
    BaseOptionsController *optionsController() const { return m_optionsController.get(); }
    BaseOptionsController *styleOptionsController() const { return m_styleOptionsController.get(); }
    // The popover last opened from the row, while it exists.
    ExternalViewWidget *optionsPopover() const { return m_optionsPopover; }
    // An option changed in either popover: the item keeps it, the preview and the row follow.
    virtual void optionsDidChangeForOptionsController(BaseOptionsController *controller);

signals:
    // The row needs painting again.
    void needsDisplay(BookContentsListBaseItemView *view);

protected:
    QWidget *hostWindow() const;

    // The options popovers: the controller for the options object is made once per item; every
    // opening makes a new presenter of the class named and shows its view, when it has one.
    void openReportOptionsPopover(QObject *generator, QWidget *anchor);
    void openChartOptionsPopover(QWidget *anchor);
    void openChartStyleOptionsPopover(QWidget *anchor);
    // The chart generator an item's configured generator wraps; none when it wraps none.
    DiagramReportGenerator *chartReportGenerator() const;
    // Whether the preview's visible item is one this row's options change.
    virtual bool optionsChangeConcernsPreviewOfItem(BookBaseItem *visibleItem) const;
    // After an options change: the rows that show what changed follow.
    virtual void updateViewsAfterOptionsChange() { updateView(); }
    void dropOptionsControllers();

private:
    void fadeMenuButton(double to);
    void setMenuButtonAlpha(double alpha);
    void startRebuildOfPreview();
    void markNeedsDisplay();

    QPointer<BookContentsListSubViewController> m_controller;
    const BookContentsListItemViewClass *m_itemViewClass = nullptr;
    BookBaseItem *m_bookItem = nullptr;
    double m_border = 4;
    double m_spacing = 5;
    QSize m_bookItemIconSize = QSize(24, 24);
    QSizeF m_size = QSizeF(100, 100);
    int m_backgroundStyle = 0;
    std::unique_ptr<BookContentsListBaseItemContextMenuButton> m_contextMenuButton;
    std::unique_ptr<BookContentsListBaseItemWarningButton> m_warningButton;
    std::unique_ptr<BookContentsListBaseItemCounterButton> m_counterButton;
    QTimer *m_contextMenuButtonVisibilityTimer = nullptr;
    QPointer<QVariantAnimation> m_fade;
    bool m_mouseInside = false;
    double m_lastTextStart = 0;
    double m_lastTextWidth = 0;
    std::unique_ptr<BookContentsListOptionsSaving> m_optionsSaving;
    std::unique_ptr<BaseOptionsController> m_optionsController;
    std::unique_ptr<BaseOptionsController> m_styleOptionsController;
    QPointer<ExternalViewWidget> m_optionsPopover;
};
