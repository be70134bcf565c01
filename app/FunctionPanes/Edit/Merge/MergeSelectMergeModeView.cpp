/*
 * Offers one large button per kind of merge, side by side, and passes the mode of the clicked one
 * to the controller. The page keeps no choice of its own: the click is the answer, and the
 * controller decides what follows.
 */
#include "app/FunctionPanes/Edit/Merge/MergeSelectMergeModeView.h"

#include "KinweaveCore/Merge/MergeController.h"

#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

MergeSelectMergeModeView::MergeSelectMergeModeView(
    const QRect &frame, MergeController *controller, QWidget *parent)
    : MergeContentView(frame, controller, parent)
{
    addHeader(L("CoreMerge", "_Merge_SelectMergeModeView_HeaderText"), "headerTextField");
    addDescription(L("CoreMerge", "_Merge_SelectMergeModeView_Description"), "descriptionTextField");
    auto *row = new QHBoxLayout;
    row->addStretch();
    const struct
    {
        int mode;
        const char *title;
        const char *name;
    } modes[] = {
        {MergeController::DatabasePackage, "_Merge_SelectMergeModeView_Package", "packageModeButton"},
        {MergeController::GedcomFile, "_Merge_SelectMergeModeView_Gedcom", "gedcomModeButton"}};
    for (const auto &mode : modes) {
        auto *button = new QPushButton(L("CoreMerge", mode.title), this);
        button->setObjectName(QLatin1String(mode.name));
        button->setMinimumSize(220, 80);
        // The click handler outlives this constructor and its local table, so it captures a copy
        // of the mode and not a reference to the entry.
        const int tag = mode.mode;
        connect(button, &QPushButton::clicked, this, [this, tag]() { selectedMergeMode(tag); });
        row->addWidget(button);
    }
    row->addStretch();
    // The cast is unchecked: the layout this page inherits has to be a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addSpacing(30);
    column->addLayout(row);
    column->addStretch();
}

void MergeSelectMergeModeView::selectedMergeMode(int mode)
{
    // A click that comes when the page has no controller does nothing.
    if (MergeController *controller = mergeController())
        controller->delegateDidSelectMergeMode(mode);
}
