#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;
class ReportView;

// One report view in a scroll area that draws no background of its own; it tells the report view's
// delegate whenever the visible part of the report changes.
class ReportViewContainerView : public QWidget
{
    Q_OBJECT
public:
    explicit ReportViewContainerView(QWidget *parent = nullptr);
    ~ReportViewContainerView() override;

    QScrollArea *scrollView() const { return m_scrollView; }
    ReportView *reportView() const { return m_reportView; }

private:
    void visiblePartChanged();

    QPointer<QScrollArea> m_scrollView;
    QPointer<ReportView> m_reportView;
};
