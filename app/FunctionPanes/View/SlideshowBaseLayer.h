#pragma once

#include "KinweaveCore/Drawing/CALayerResponder.h"

// The base of the layers a slideshow shows its objects in.
class SlideshowBaseLayer : public CALayerResponder
{
    Q_OBJECT
public:
    using CALayerResponder::CALayerResponder;
};
