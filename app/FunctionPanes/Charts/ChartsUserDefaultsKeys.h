#pragma once

namespace ApplicationKeys {
// Settings of the chart panes that the application registers at launch.
// Whether a chart fits itself into the view when it is built for a new subject (otherwise it keeps
// the zoom and brings its root to the middle).
inline constexpr char AlwaysSizeToFitChartsKey[] = "alwaysSizeToFitCharts";
} // namespace ApplicationKeys
