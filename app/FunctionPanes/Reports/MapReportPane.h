#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The places of one person chosen in the list beside it, with their coordinates.
class MapReportPane : public PersonReportPaneOf<MapReportPane>
{
    Q_OBJECT
public:
    using PersonReportPaneOf::PersonReportPaneOf;
};
