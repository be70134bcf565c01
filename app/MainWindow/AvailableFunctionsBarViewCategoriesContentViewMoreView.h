#pragma once

#include "app/MainWindow/BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView.h"

// The strip's last button while some functions are hidden: it opens the popover that lists them.
class AvailableFunctionsBarViewCategoriesContentViewMoreView
    : public BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView
{
    Q_OBJECT
public:
    AvailableFunctionsBarViewCategoriesContentViewMoreView(
        const QRect &frame, AvailableFunctionsBarViewCategoriesContentView *strip);

    QString title() const override;
    QImage iconMask() const override;
};
