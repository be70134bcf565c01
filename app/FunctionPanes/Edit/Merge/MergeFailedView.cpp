/*
 * Builds the closing page of a failed merge: a header, the error's text and a fixed second line.
 * The Done button is made here but placed by whoever asks for the bottom buttons; a press runs
 * done(), which hands control back to the merge controller, if there still is one.
 */
#include "app/FunctionPanes/Edit/Merge/MergeFailedView.h"

#include "KinweaveCore/Merge/MergeController.h"

#include "platform/Localization.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MergeFailedView::MergeFailedView(
    const QRect &frame, MergeController *controller, const Message &error, QWidget *parent)
    : MergeContentView(frame, controller, parent)
    , m_error(error)
{
    addHeader(L("CoreMerge", "_Merge_MergeFailedView_HeaderText"), "headerTextField");
    // The error's own text, then why: the open database was not touched.
    addDescription(error.isEmpty() ? QString() : error.text(), "localizedErrorDescriptionTextField");
    addDescription(error.isEmpty() ? QString() : L("CoreMerge", "_Merge_Error_FailureReason_Unchanged"),
        "localizedErrorFailureReasonTextField");
    // The spare height goes below the texts, which keeps them at the top.
    static_cast<QVBoxLayout *>(layout())->addStretch();
    m_doneButton = bottomButtonWithTitle(
        L("CoreCommon", "_Common_Done"), [this]() { done(); }, this);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    // An explicitly hidden child stays hidden when the page is shown.
    m_doneButton->hide();
}

QList<QAbstractButton *> MergeFailedView::rightAlignedBottomButtons() const
{
    return m_doneButton ? QList<QAbstractButton *> {m_doneButton.data()} : QList<QAbstractButton *>();
}

void MergeFailedView::done()
{
    if (MergeController *controller = mergeController())
        controller->delegateDidHitDone();
}
