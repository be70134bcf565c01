#pragma once

#include "app/FunctionPanes/Edit/Merge/MergeContentView.h"

class QProgressBar;

// The page of the merge under way: the bar, what was just merged or added, and how many of how many.
class MergeProgressView : public MergeContentView
{
    Q_OBJECT
public:
    MergeProgressView(const QRect &frame, MergeController *controller, QWidget *parent = nullptr);

    // 0 to 1.
    void setProgress(double progress);
    void setMergeStatus(const QString &text);
    void setMergeProgress(const QString &text);
    int indicatorValue() const;

private:
    QProgressBar *m_mergeProgressIndicator;
    QLabel *m_mergeStatusTextField;
    QLabel *m_mergeProgressTextField;
};
