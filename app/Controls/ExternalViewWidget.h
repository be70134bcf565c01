#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QPointer>

// A popover widget around a view that somebody else built (a pane's options view, style and
// language choices, the settings views of book items and web sites). The view belongs to its
// creator, who keeps it alive as long as the widget: the widget gives it back (hidden, to its former
// parent) when it goes away. Shown with size (-1, -1) the view keeps its own size.
class ExternalViewWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    // functionPane: the options pane the view belongs to, or null (not owned, not used by the widget).
    explicit ExternalViewWidget(
        QWidget *contentView, QObject *functionPane = nullptr, QObject *parent = nullptr);

    QObject *functionPane() const { return m_functionPane; }
    QString customTitle() const { return m_customTitle; }
    void setCustomTitle(const QString &title) { m_customTitle = title; }
    // The custom title when one is set.
    QString title() const override;

private:
    QPointer<QObject> m_functionPane;
    QString m_customTitle;
};
