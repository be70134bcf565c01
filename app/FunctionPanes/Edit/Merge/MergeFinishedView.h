#pragma once

#include "app/FunctionPanes/Edit/Merge/MergeContentView.h"

class QPushButton;
class QTableWidget;

// The last page of a merge that went through: what it added, merged and dropped, per kind of record.
class MergeFinishedView : public MergeContentView
{
    Q_OBJECT
public:
    MergeFinishedView(const QRect &frame, MergeController *controller, QWidget *parent = nullptr);

    bool shouldAddCancelButton() const override { return false; }
    QList<QAbstractButton *> rightAlignedBottomButtons() const override;
    void done();
    QTableWidget *tableView() const { return m_tableView; }

private:
    QPointer<QPushButton> m_doneButton;
    QTableWidget *m_tableView;
};
