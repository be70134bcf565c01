/*
 * Gives the strip's extra button its fixed name, localized title and icon; the strip itself
 * handles the click.
 */
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewMoreView.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "platform/Localization.h"

// The strip may be null: layoutViews() builds such a button briefly just to read its required
// width.
AvailableFunctionsBarViewCategoriesContentViewMoreView::
    AvailableFunctionsBarViewCategoriesContentViewMoreView(
        const QRect &frame, AvailableFunctionsBarViewCategoriesContentView *strip)
    : BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView(frame, strip)
{
    setObjectName(QStringLiteral("MoreFunctions"));
}

QString AvailableFunctionsBarViewCategoriesContentViewMoreView::title() const
{
    return L("CoreFunctionPaneNames", "_MoreFunctionPanesTitle");
}

QImage AvailableFunctionsBarViewCategoriesContentViewMoreView::iconMask() const
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("MoreMaskIcon"));
}
