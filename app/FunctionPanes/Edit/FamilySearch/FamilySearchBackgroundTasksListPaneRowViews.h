#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasksListController.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "app/Controls/ProgressSpinner.h"

class FamilySearchBackgroundTasksListPane;
class ProgressSpinner;

// The view of one row of the background tasks list. The list pane makes one per row identifier and
// keeps it while the row is listed, so its buttons survive updates; update() takes the row's new
// values and repaints only what changed.
class FamilySearchBackgroundTasksListPaneBaseRowView : public QWidget
{
    Q_OBJECT
public:
    FamilySearchBackgroundTasksListPaneBaseRowView(
        const FamilySearchBackgroundTasksListRow &row, FamilySearchBackgroundTasksListPane *pane);
    ~FamilySearchBackgroundTasksListPaneBaseRowView() override;

    const FamilySearchBackgroundTasksListRow &row() const { return m_row; }
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    FamilySearchBackgroundTasksListPane *pane() const { return m_pane; }
    virtual int requiredHeight() const { return 48; }
    virtual void update() { }
    virtual void teardown();
    // How often the view asked to be painted again (a row that did not change asks nothing).
    int redrawRequests() const { return m_redrawRequests; }

protected:
    void redraw();
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    virtual void frameDidChange() { }

private:
    QPointer<FamilySearchBackgroundTasksListPane> m_pane;
    FamilySearchBackgroundTasksListRow m_row;
    QString m_identifier;
    int m_redrawRequests = 0;
};

// A person's row: icon, title and subline on the left, the kind's buttons on the right, the first
// of them rightmost.
class FamilySearchBackgroundTasksListPaneResultRowView : public FamilySearchBackgroundTasksListPaneBaseRowView
{
    Q_OBJECT
public:
    using FamilySearchBackgroundTasksListPaneBaseRowView::FamilySearchBackgroundTasksListPaneBaseRowView;

    QPushButton *createDefaultButton();
    void addButton(QPushButton *button);
    void removeButton(QPushButton *button);
    void layoutButtons();
    // The buttons' widths plus 8 each, in whole points, and a margin of 8 when there are any.
    int widthOfButtons() const;
    static int widthOfButtons(const QList<qreal> &buttonWidths);
    const QList<QPushButton *> &buttons() const { return m_buttons; }

    QRectF contentRect() const;
    QRectF titleRect() const;
    virtual QRectF sublineRect() const;
    QRectF iconRect() const;
    QString cachedTitle() const { return m_cachedTitle; }
    QString cachedSubline() const { return m_cachedSubline; }

    void update() override;
    void teardown() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void frameDidChange() override { layoutButtons(); }
    const FamilySearchBackgroundTasksListControllerResultRow *resultRow() const;
    // A button of table "FamilySearch"; the first of each kind keeps the standard font.
    QPushButton *addButtonTitled(
        const char *key, const char *objectName, std::function<void(QPushButton *)> action);
    Person *person() const;
    QWidget *windowForSheets() const { return window(); }
    void compare();

private:
    QList<QPushButton *> m_buttons;
    QImage m_cachedIcon;
    bool m_iconFetched = false;
    QString m_cachedTitle;
    QString m_cachedSubline;
};

class FamilySearchBackgroundTasksListPaneMatchRowView
    : public FamilySearchBackgroundTasksListPaneResultRowView
{
    Q_OBJECT
public:
    FamilySearchBackgroundTasksListPaneMatchRowView(
        const FamilySearchBackgroundTasksListRow &row, FamilySearchBackgroundTasksListPane *pane);

    void showMatches(QPushButton *sender);
    void rejectAllMatches();
    void showLocalPerson();
    QRectF sublineRect() const override;
    // How many stars a rating shows: star k while rating × 5 > k − 1.
    static int numberOfStars(double rating);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class FamilySearchBackgroundTasksListPaneUpdateRowViewView
    : public FamilySearchBackgroundTasksListPaneResultRowView
{
    Q_OBJECT
public:
    FamilySearchBackgroundTasksListPaneUpdateRowViewView(
        const FamilySearchBackgroundTasksListRow &row, FamilySearchBackgroundTasksListPane *pane);

    void markAsCurrent();
    void showChanges(QPushButton *sender);
};

class FamilySearchBackgroundTasksListPaneFurtherInformationRowView
    : public FamilySearchBackgroundTasksListPaneResultRowView
{
    Q_OBJECT
public:
    FamilySearchBackgroundTasksListPaneFurtherInformationRowView(
        const FamilySearchBackgroundTasksListRow &row, FamilySearchBackgroundTasksListPane *pane);

    void rejectAllFurtherInformation();
};

// A section heading: name and count on the left, while its task runs a spinner and "done / all" on
// the right; after a failure the service's reason there.
class FamilySearchBackgroundTasksListPaneSectionRowView
    : public FamilySearchBackgroundTasksListPaneBaseRowView
{
    Q_OBJECT
public:
    using FamilySearchBackgroundTasksListPaneBaseRowView::FamilySearchBackgroundTasksListPaneBaseRowView;

    int requiredHeight() const override { return 26; }
    void update() override;
    void teardown() override;
    ProgressSpinner *progressIndicator() const { return m_progressIndicator; }
    // The texts drawn: on the left, and on the right (empty when nothing is drawn there).
    static QString leftText(const FamilySearchBackgroundTasksListControllerSectionRow &row);
    static QString rightText(const FamilySearchBackgroundTasksListControllerSectionRow &row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void frameDidChange() override;

private:
    const FamilySearchBackgroundTasksListControllerSectionRow *sectionRow() const;

    QPointer<ProgressSpinner> m_progressIndicator;
    QString m_drawnLeft;
    QString m_drawnRight;
    bool m_drawn = false;
};
