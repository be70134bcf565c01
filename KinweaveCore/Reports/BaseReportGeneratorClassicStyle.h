#pragma once

#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"

// Serif type with dark red headings, as in an old family book.
class BaseReportGeneratorClassicStyle : public BaseReportGeneratorBaseStyle
{
public:
    static constexpr char styleIdentifier[] = "BaseReportGeneratorClassicStyle";
    BaseReportGeneratorClassicStyle();
};
