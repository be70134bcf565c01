#pragma once

#include "app/FunctionPanes/Edit/Merge/MergeContentView.h"

#include <QPointer>

class ConflictResolutionControllerConflict;
class ConflictResolutionControllerMacUserInterfaceConflictView;

// The wizard's page for a conflict of the merge: the conflict view fills it, and its buttons (resolve,
// take the right or the left version) go into the sheet's bar, left of which the sheet puts its
// Cancel. The conflict tells the merge controller the outcome.
class MergeConflictView : public MergeContentView
{
    Q_OBJECT
public:
    MergeConflictView(
        const QRect &frame, ConflictResolutionControllerConflict *conflict, MergeController *controller);
    ~MergeConflictView() override;

    ConflictResolutionControllerConflict *conflict() const { return m_conflict; }
    ConflictResolutionControllerMacUserInterfaceConflictView *conflictView() const { return m_conflictView; }

    QList<QAbstractButton *> rightAlignedBottomButtons() const override;
    void teardown() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubviews();
    void layoutSubviews();

    QPointer<ConflictResolutionControllerConflict> m_conflict;
    QPointer<ConflictResolutionControllerMacUserInterfaceConflictView> m_conflictView;
};
