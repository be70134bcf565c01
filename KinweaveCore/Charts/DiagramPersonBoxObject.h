#pragma once

#include <QList>
#include <QString>

// The person box of tree-like charts: how it is drawn (style), filled (colouring) and lifted off the
// page (shadow). The values are stored in chart settings and saved charts, so they never change.
class DiagramPersonBoxObject
{
public:
    DiagramPersonBoxObject() = delete;

    enum Style : int {
        ClassicStyle = 0,
        RoundedStyle = 1,
        BorderedStyle = 2,
        PlainStyle = 3,
    };
    enum Coloring : int {
        NoColoring = 0,
        GenderColoring = 1,
        GenerationColoring = 2,
        LineageColoring = 3,
    };
    enum Shadow : int {
        NoShadow = 0,
        LightShadow = 1,
        StrongShadow = 2,
    };

    // Every value in the order the options offer them.
    static QList<int> allStyleEnumsAsNumbers();
    static QList<int> allColoringEnumsAsNumbers();
    static QList<int> allShadowEnumsAsNumbers();
    // The user's name of a value; empty for a value that is not one.
    static QString localizedTitleOfStyle(int style);
    static QString localizedTitleOfColoring(int coloring);
    static QString localizedTitleOfShadow(int shadow);
};

namespace DiagramObjectKeys {
// The table of the titles above.
inline constexpr char TextTable[] = "CoreDiagrams";
} // namespace DiagramObjectKeys
