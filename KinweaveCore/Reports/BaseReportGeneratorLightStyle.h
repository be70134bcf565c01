#pragma once

#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"

// Sober grey on white in the program's sans-serif family: the style of a new report.
class BaseReportGeneratorLightStyle : public BaseReportGeneratorBaseStyle
{
public:
    static constexpr char styleIdentifier[] = "BaseReportGeneratorLightStyle";
    BaseReportGeneratorLightStyle();
};
