#pragma once

#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"

// The person segment of fan charts. It is coloured like a person box, with the colourings that make
// sense on a ring (the titles are the person box's).
class FanDiagramPersonObject
{
public:
    FanDiagramPersonObject() = delete;

    enum BackgroundMode : int {
        PlainBackground = 0,
        GradientBackground = 1,
        GenerationRingsBackground = 2,
    };

    static QList<int> allColoringEnumsAsNumbers();
    static QList<int> allBackgroundModeEnumsAsNumbers();
    static QString localizedTitleOfBackgroundMode(int mode);
};
