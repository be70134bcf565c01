/*
 * Makes the title block the header's parent and starts at the default required size until layout.
 */
#include "app/EditSheets/BaseLargeTitleContentSubViewHeaderView.h"

#include "app/EditSheets/BaseLargeTitleContentSubView.h"

BaseLargeTitleContentSubViewHeaderView::BaseLargeTitleContentSubViewHeaderView(
    BaseLargeTitleContentSubView *subView)
    : QWidget(subView)
    , m_subView(subView)
{
    setGeometry(0, 0, 100, 100);
}
