#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QList>
#include <QPointer>

class AquaSelectionTableView;
class PaneCategoryFunction;
class QStandardItemModel;

// The popover of the functions the category strip could not show. The function on screen is
// preselected; choosing another row commits at once.
class MoreAvailableFunctionsWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    MoreAvailableFunctionsWidget(
        const QList<PaneCategoryFunction *> &functions, PaneCategoryFunction *functionToSelectInitially);
    ~MoreAvailableFunctionsWidget() override;

    QList<PaneCategoryFunction *> paneCategoryFunctions() const;
    PaneCategoryFunction *selectedPaneCategoryFunction() const;
    AquaSelectionTableView *tableView() const { return m_tableView; }

    static constexpr int rowHeight = 24;
    static constexpr int contentWidth = 240;
    // The height for that many rows: rows and spacing, the margin above the table, and a point.
    static int requiredHeightForRows(int rows, int rowHeight, int intercellSpacing, int topMargin);

    void showAttachedToView(QWidget *view, const QSizeF &withSize, int andPreferredEdge);

private:
    QList<QPointer<PaneCategoryFunction>> m_functions;
    QPointer<PaneCategoryFunction> m_initial;
    AquaSelectionTableView *m_tableView = nullptr;
    QStandardItemModel *m_model = nullptr;
};
