#pragma once

#include "app/FunctionPanes/Edit/Merge/MergeContentView.h"

#include "KinweaveCore/Support/ProgressWindowProtocol.h"

#include <QElapsedTimer>

class QProgressBar;

// The page the GEDCOM import inside a merge reports to. The import runs on the main thread, so the
// page redraws itself, at most every fifth of a second for texts and the bar. It cannot be cancelled.
class MergeImportGedcomProgressView : public MergeContentView, public ProgressWindowProtocol
{
    Q_OBJECT
public:
    MergeImportGedcomProgressView(const QRect &frame, MergeController *controller, QWidget *parent = nullptr);

    bool shouldAddCancelButton() const override { return false; }

    void open() override { }
    void close() override { }
    void setProgress(double percent) override;
    double progress() const override { return m_progress; }
    void setHeadlineTextString(const QString &text) override;
    void setInformativeTextString(const QString &text) override;
    void setProgressTextUnderIndicator(const QString &text) override;
    void setIcon(const QImage &icon) override;
    void setCancelAction(std::function<void()>) override { }

    // How often the page has redrawn itself while the import ran.
    int redrawCount() const { return m_redraws; }
    bool isIndeterminate() const;
    void teardown() override;

private:
    void updateProgressIfNeeded();
    void showNow(QWidget *view);
    static void turnEventLoop();

    QElapsedTimer m_lastUpdateDate;
    QProgressBar *m_indicator;
    QLabel *m_headlineText;
    QLabel *m_informativeText;
    QLabel *m_progressText;
    QLabel *m_iconView;
    double m_progress = 0;
    int m_redraws = 0;
};
