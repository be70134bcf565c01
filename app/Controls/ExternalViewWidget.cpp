/*
 * Hosts a content view it does not own and answers a custom title instead of the inherited one
 * when set.
 */
#include "app/Controls/ExternalViewWidget.h"

ExternalViewWidget::ExternalViewWidget(QWidget *contentView, QObject *functionPane, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_functionPane(functionPane)
{
    setOwnsContentView(false);
    setContentView(contentView);
}

QString ExternalViewWidget::title() const
{
    return m_customTitle.isEmpty() ? BaseFloatingWidget::title() : m_customTitle;
}
