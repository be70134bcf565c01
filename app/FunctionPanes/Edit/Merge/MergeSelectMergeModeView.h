#pragma once

#include "app/FunctionPanes/Edit/Merge/MergeContentView.h"

// The first page: what to merge, a database package (mode 0) or a GEDCOM file (mode 1).
class MergeSelectMergeModeView : public MergeContentView
{
    Q_OBJECT
public:
    MergeSelectMergeModeView(const QRect &frame, MergeController *controller, QWidget *parent = nullptr);

    void selectedMergeMode(int mode);
};
