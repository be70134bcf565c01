#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class AquaSelectionInfoTableView;
class FamilySearchSourcesRequestsController;
class QProgressBar;
class QPushButton;
class QStandardItemModel;

// What the source box and the source references rows share: text blocks measured and drawn with the
// program's string drawing, colours by selection and dimming, small buttons at the right.
class FamilySearchSourceCellView : public QWidget
{
    Q_OBJECT
public:
    explicit FamilySearchSourceCellView(QWidget *parent = nullptr);

    // 1 for a selected row (white text), 0 otherwise.
    void setBackgroundStyle(int style);
    int backgroundStyle() const { return m_backgroundStyle; }
    QColor primaryColor() const;
    QColor secondaryColor() const;

    // The height of text wrapped at words in width, at most limit; 0 for no text.
    static int measuredHeight(const QString &text, const QFont &font, int width, int limit);
    static QFont systemFont(qreal points, bool bold = false);

protected:
    struct Block
    {
        QString text;
        QFont font;
        bool secondary = false;
        QRectF rect;
        int alignment = 0; // 0 left, 2 right
        int wordWrap = 0; // 0 at words, 2 clip
    };
    virtual QList<Block> blocks() const = 0;
    // Alpha of the text (dimmed rows).
    virtual qreal textAlpha() const { return 1.0; }
    void paintEvent(QPaintEvent *event) override;
    QPushButton *addButton(const QString &title, const char *name, int width, int rightDistance, int top);

private:
    int m_backgroundStyle = 0;
};

namespace FamilySearchSourceTables {
// A table of one column whose rows are cell views made on request, only for the rows in sight (a
// list of hundreds stays quick); heights come from the given function.
class LazyCells : public QObject
{
    Q_OBJECT
public:
    using Make = std::function<QWidget *(int row)>;
    using Height = std::function<int(int row)>;
    LazyCells(AquaSelectionInfoTableView *table, QStandardItemModel *model);
    // Drops every cell and sets the rows anew.
    void reload(int rows, Height height, Make make);
    // The cell of row when it is made (in sight), else none.
    QWidget *cell(int row) const;
    // Makes the cell of row now (a test or a double click on a row not yet drawn).
    QWidget *cellMakingIt(int row);
    int rowCount() const { return m_rows; }
    void updateSelectionStyles();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeVisibleCells();

    QPointer<AquaSelectionInfoTableView> m_table;
    QStandardItemModel *m_model;
    void measure(int row);

    int m_rows = 0;
    bool m_busy = false;
    std::vector<bool> m_measured;
    Make m_make;
    Height m_height;
};

AquaSelectionInfoTableView *makeTable(QStandardItemModel *model, const char *name, QWidget *parent);
// A button titled by the FamilySearch text of key, named name.
QPushButton *button(const char *key, const char *name, QWidget *parent);
} // namespace FamilySearchSourceTables

namespace FamilySearchSourceLinks {
// Opens a description's web page: in the program's browser popover when it is built, else in the
// default browser. Only http and https addresses open: the address comes from the service and may
// hold anything ("javascript:", "file:"). Answers whether anything opened.
bool openAboutAddress(const QString &about, QWidget *anchor, const QSize &size);
} // namespace FamilySearchSourceLinks

// What the source box and the source references views share: a progress bar in place of the lists
// while their controller loads, its failure shown once through the coordinator, and the controller
// stopped with the view. The controllers number their states differently, hence States.
class FamilySearchSourceListsView : public QWidget
{
    Q_OBJECT
public:
    struct States
    {
        int loading;
        int ready;
        int failed;
    };
    ~FamilySearchSourceListsView() override;

    QWidget *listsContainerView() const { return m_listsContainerView; }
    QProgressBar *listsContainerProgressIndicator() const { return m_progress; }

protected:
    FamilySearchSourceListsView(QWidget *superview, States states);
    // Follows the controller's state from now on and starts it; the last step of a view's set-up.
    void startController(FamilySearchSourcesRequestsController *controller);
    virtual void controllerDidBecomeReady() = 0;
    virtual void updateButtons() = 0;

    // The lists' parent, hidden while loading (keeping its room).
    QPointer<QWidget> m_listsContainerView;

private:
    void controllerStateDidChange(int state);

    States m_states;
    QPointer<FamilySearchSourcesRequestsController> m_requestsController;
    QPointer<QProgressBar> m_progress;
};

namespace FamilySearchSourceSheets {
// The content of a sheet around one of the views: the view made by makeView fills a container, the
// help at the left and Close (calling close) at the right below it.
QWidget *makeContent(const char *contentName, const QSize &size, const char *containerName,
    const QString &helpString, const std::function<QWidget *(QWidget *container)> &makeView, QObject *context,
    const std::function<void()> &close);
} // namespace FamilySearchSourceSheets
