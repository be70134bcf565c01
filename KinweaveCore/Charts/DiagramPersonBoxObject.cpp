#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"

#include "platform/Localization.h"

namespace {
struct Title
{
    int value;
    const char *key;
};

constexpr Title styleTitles[] = {
    {DiagramPersonBoxObject::ClassicStyle, "_DiagramPersonBoxObject_Style_Classic"},
    {DiagramPersonBoxObject::RoundedStyle, "_DiagramPersonBoxObject_Style_Rounded"},
    {DiagramPersonBoxObject::BorderedStyle, "_DiagramPersonBoxObject_Style_Bordered"},
    {DiagramPersonBoxObject::PlainStyle, "_DiagramPersonBoxObject_Style_Plain"},
};
constexpr Title coloringTitles[] = {
    {DiagramPersonBoxObject::NoColoring, "_DiagramPersonBoxObject_Coloring_None"},
    {DiagramPersonBoxObject::GenderColoring, "_DiagramPersonBoxObject_Coloring_Gender"},
    {DiagramPersonBoxObject::GenerationColoring, "_DiagramPersonBoxObject_Coloring_Generation"},
    {DiagramPersonBoxObject::LineageColoring, "_DiagramPersonBoxObject_Coloring_Lineage"},
};
constexpr Title shadowTitles[] = {
    {DiagramPersonBoxObject::NoShadow, "_DiagramPersonBoxObject_Shadow_None"},
    {DiagramPersonBoxObject::LightShadow, "_DiagramPersonBoxObject_Shadow_Light"},
    {DiagramPersonBoxObject::StrongShadow, "_DiagramPersonBoxObject_Shadow_Strong"},
};
constexpr Title backgroundModeTitles[] = {
    {FanDiagramPersonObject::PlainBackground, "_FanDiagramPersonObject_BackgroundMode_Plain"},
    {FanDiagramPersonObject::GradientBackground, "_FanDiagramPersonObject_BackgroundMode_Gradient"},
    {FanDiagramPersonObject::GenerationRingsBackground,
        "_FanDiagramPersonObject_BackgroundMode_GenerationRings"},
};

template<size_t N>
QList<int> valuesOf(const Title (&titles)[N])
{
    QList<int> values;
    for (const Title &title : titles)
        values.append(title.value);
    return values;
}

template<size_t N>
QString titleOf(const Title (&titles)[N], int value)
{
    for (const Title &title : titles) {
        if (title.value == value)
            return L(DiagramObjectKeys::TextTable, title.key);
    }
    return QString();
}
} // namespace

QList<int> DiagramPersonBoxObject::allStyleEnumsAsNumbers()
{
    return valuesOf(styleTitles);
}

QList<int> DiagramPersonBoxObject::allColoringEnumsAsNumbers()
{
    return valuesOf(coloringTitles);
}

QList<int> DiagramPersonBoxObject::allShadowEnumsAsNumbers()
{
    return valuesOf(shadowTitles);
}

QString DiagramPersonBoxObject::localizedTitleOfStyle(int style)
{
    return titleOf(styleTitles, style);
}

QString DiagramPersonBoxObject::localizedTitleOfColoring(int coloring)
{
    return titleOf(coloringTitles, coloring);
}

QString DiagramPersonBoxObject::localizedTitleOfShadow(int shadow)
{
    return titleOf(shadowTitles, shadow);
}

QList<int> FanDiagramPersonObject::allColoringEnumsAsNumbers()
{
    // Lineage colouring needs the box's two sides; a fan segment has one.
    return {DiagramPersonBoxObject::NoColoring, DiagramPersonBoxObject::GenderColoring,
        DiagramPersonBoxObject::GenerationColoring};
}

QList<int> FanDiagramPersonObject::allBackgroundModeEnumsAsNumbers()
{
    return valuesOf(backgroundModeTitles);
}

QString FanDiagramPersonObject::localizedTitleOfBackgroundMode(int mode)
{
    return titleOf(backgroundModeTitles, mode);
}
