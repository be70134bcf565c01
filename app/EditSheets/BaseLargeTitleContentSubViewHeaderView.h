#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

class BaseLargeTitleContentSubView;

// A view beside the large title of an editor. The title block places it by its required size and
// keeps the title clear of it.
class BaseLargeTitleContentSubViewHeaderView : public QWidget
{
    Q_OBJECT

public:
    explicit BaseLargeTitleContentSubViewHeaderView(BaseLargeTitleContentSubView *subView);

    BaseLargeTitleContentSubView *subView() const { return m_subView; }
    virtual QSize requiredSize() const { return QSize(100, 100); }
    virtual void layoutSubViews() { }
    // Stops following the model; safe to run twice.
    virtual void teardown() { }

private:
    QPointer<BaseLargeTitleContentSubView> m_subView;
};
