/*
 * Builds the closing page of a successful merge: a table with one row per result map from the
 * merge controller and five fixed columns. The results are read once, during construction, so
 * later changes in the controller do not reach the table. The Done button is handed out for the
 * bottom bar and ends in the controller's delegateDidHitDone().
 */
#include "app/FunctionPanes/Edit/Merge/MergeFinishedView.h"

#include "KinweaveCore/Merge/MergeController.h"

#include "platform/Localization.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

MergeFinishedView::MergeFinishedView(const QRect &frame, MergeController *controller, QWidget *parent)
    : MergeContentView(frame, controller, parent)
{
    addHeader(L("CoreMerge", "_Merge_MergeFinishedView_HeaderText"), "headerTextField");
    addDescription(L("CoreMerge", "_Merge_MergeFinishedView_DescriptionText"), "descriptionTextField");
    const char *columns[] = {"_Merge_MergeFinishedView_Column_Kind", "_Merge_MergeFinishedView_Column_Added",
        "_Merge_MergeFinishedView_Column_Merged", "_Merge_MergeFinishedView_Column_Dropped",
        "_Merge_MergeFinishedView_Column_NotAsked"};
    // Runs parallel to the titles above: entry n here fills the column titled by entry n there, so
    // both arrays and the column count of 5 change together.
    const char *keys[] = {MergeResultKeys::kindName, MergeResultKeys::added, MergeResultKeys::merged,
        MergeResultKeys::dropped, MergeResultKeys::notAsked};
    // Without a controller the list is empty and the table shows just its header.
    const QList<QVariantMap> results = controller ? controller->mergeResults() : QList<QVariantMap>();
    m_tableView = new QTableWidget(int(results.size()), 5, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int column = 0; column < 5; ++column)
        m_tableView->setHorizontalHeaderItem(column, new QTableWidgetItem(L("CoreMerge", columns[column])));
    for (int row = 0; row < results.size(); ++row) {
        for (int column = 0; column < 5; ++column) {
            // A key missing from the map gives an empty cell.
            auto *item = new QTableWidgetItem(results[row].value(QLatin1String(keys[column])).toString());
            // Column 0 holds the kind's name and keeps the default alignment; the others line up
            // at the right.
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            m_tableView->setItem(row, column, item);
        }
    }
    static_cast<QVBoxLayout *>(layout())->addWidget(m_tableView, 1);
    m_doneButton = bottomButtonWithTitle(
        L("CoreCommon", "_Common_Done"), [this]() { done(); }, this);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    m_doneButton->hide();
}

QList<QAbstractButton *> MergeFinishedView::rightAlignedBottomButtons() const
{
    return m_doneButton ? QList<QAbstractButton *> {m_doneButton.data()} : QList<QAbstractButton *>();
}

void MergeFinishedView::done()
{
    if (MergeController *controller = mergeController())
        controller->delegateDidHitDone();
}
