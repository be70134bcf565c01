#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The events of the chosen types of the whole tree, or of a scope's persons, in date order.
class EventsReportPane : public ReportPane<EventsReportPane, BaseFullsizeReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
