#include "app/MainWindow/FlippedNSView.h"

#include "platform/ClassRegistry.h"

FlippedNSView::FlippedNSView(QWidget *parent)
    : QWidget(parent)
{
}

FlippedNSView::~FlippedNSView() = default;

// Interface files use it as a custom class.
KW_REGISTER_CLASS(FlippedNSView, QWidget, QWidget *)
