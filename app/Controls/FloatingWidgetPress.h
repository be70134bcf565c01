#pragma once

// Whether the last mouse press was outside an open popover and closed it: a view that answers
// clicks may then take that press for closing the popover only.
bool floatingWidgetLastPressClosedAWidget();
