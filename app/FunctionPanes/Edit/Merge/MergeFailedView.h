#pragma once

#include "app/FunctionPanes/Edit/Merge/MergeContentView.h"

#include "KinweaveCore/Support/Message.h"

class QPushButton;

// The last page of a merge that failed: what went wrong, and that the database was left as it was.
class MergeFailedView : public MergeContentView
{
    Q_OBJECT
public:
    MergeFailedView(
        const QRect &frame, MergeController *controller, const Message &error, QWidget *parent = nullptr);

    bool shouldAddCancelButton() const override { return false; }
    QList<QAbstractButton *> rightAlignedBottomButtons() const override;
    void done();

private:
    Message m_error;
    QPointer<QPushButton> m_doneButton;
};
