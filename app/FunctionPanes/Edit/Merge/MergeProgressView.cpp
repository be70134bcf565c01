/*
 * Shows the running merge as a centred column of header, bar and two lines of text. The setters
 * just write into their widgets; none of them turns the event loop, so a change is painted when
 * control returns there.
 */
#include "app/FunctionPanes/Edit/Merge/MergeProgressView.h"

#include "platform/Localization.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

MergeProgressView::MergeProgressView(const QRect &frame, MergeController *controller, QWidget *parent)
    : MergeContentView(frame, controller, parent)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    // This stretch and the one at the end share the spare height, which centres the column.
    column->addStretch();
    addHeader(L("CoreMerge", "_Merge_ProgressView_Headline"), "headerTextField")
        ->setAlignment(Qt::AlignCenter);
    m_mergeProgressIndicator = new QProgressBar(this);
    m_mergeProgressIndicator->setObjectName(QStringLiteral("mergeProgressIndicator"));
    m_mergeProgressIndicator->setRange(0, 100);
    m_mergeProgressIndicator->setValue(0);
    m_mergeProgressIndicator->setTextVisible(false);
    column->addWidget(m_mergeProgressIndicator);
    m_mergeStatusTextField = addDescription(QString(), "mergeStatusTextField");
    m_mergeStatusTextField->setAlignment(Qt::AlignCenter);
    m_mergeProgressTextField = addDescription(QString(), "mergeProgressTextField");
    m_mergeProgressTextField->setAlignment(Qt::AlignCenter);
    column->addStretch();
}

void MergeProgressView::setProgress(double progress)
{
    // Turns the fraction into whole percent: 0.426 gives 42.6, so 43. QProgressBar ignores a value
    // outside its range, so 1.2 would leave the bar where it was.
    m_mergeProgressIndicator->setValue(qRound(progress * 100));
}

int MergeProgressView::indicatorValue() const
{
    return m_mergeProgressIndicator->value();
}

void MergeProgressView::setMergeStatus(const QString &text)
{
    m_mergeStatusTextField->setText(text);
}

void MergeProgressView::setMergeProgress(const QString &text)
{
    m_mergeProgressTextField->setText(text);
}
