/*
 * Makes the page view without linking to the engine's part: create goes on only when
 * unavailableReason is empty, then resolves a factory by name in the on-demand library and calls
 * it.
 */
#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"

#include "app/Controls/WebEngineAvailability.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/BaseEditMediaSheetPane.h"

#include "platform/Localization.h"

#include "platform/OnDemandLibrary.h"

WebPageView *WebPageView::create(QWidget *parent)
{
    if (!unavailableReason().isEmpty())
        return nullptr;
    using Make = WebPageView *(*)(QWidget *);
    // Nothing checks this cast: the signature in Make must match the exported function's exactly.
    // A null result means the function was not found.
    const auto make = reinterpret_cast<Make>(OnDemandLibrary::resolve("kinweave_web", "kwMakeWebPageView"));
    return make ? make(parent) : nullptr;
}

QString WebPageView::unavailableReason()
{
    switch (webEngineAvailability()) {
    case WebEngineAvailability::NoDisplay:
        return L(EditMediaPaneKeys::TextTable, "_WebViewNoDisplayText");
    case WebEngineAvailability::Administrator:
        return L(EditMediaPaneKeys::TextTable, "_WebViewAdministratorText");
    case WebEngineAvailability::Available:
        break;
    }
    return QString();
}
