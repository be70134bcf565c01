#include "app/EditSheets/BaseEditSheetBorderBarView.h"

#include "app/EditSheets/EditSheetView.h"

BaseEditSheetBorderBarView::BaseEditSheetBorderBarView(QWidget *parent)
    : QWidget(parent)
{
}

EditSheetView *BaseEditSheetBorderBarView::editSheetView() const
{
    return m_editSheetView;
}

void BaseEditSheetBorderBarView::setEditSheetView(EditSheetView *sheet)
{
    m_editSheetView = sheet;
}

void BaseEditSheetBorderBarView::layoutSubviewsForWidth(qint64) { }

qint64 BaseEditSheetBorderBarView::requiredHeightForWidth(qint64)
{
    return qMax(0, sizeHint().height());
}

void BaseEditSheetBorderBarView::teardown()
{
    m_editSheetView = nullptr;
}
