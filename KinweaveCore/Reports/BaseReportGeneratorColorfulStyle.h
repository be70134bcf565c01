#pragma once

#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"

// Blue headings over tinted table headers.
class BaseReportGeneratorColorfulStyle : public BaseReportGeneratorBaseStyle
{
public:
    static constexpr char styleIdentifier[] = "BaseReportGeneratorColorfulStyle";
    BaseReportGeneratorColorfulStyle();
};
