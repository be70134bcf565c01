#pragma once

class QMenu;

// Menus of the citation certainty codes, one item per code in order, each carrying its code as its
// data (the tag a pop-up binds to). Each call answers a new menu that the caller owns and may
// retitle freely.
class SourceRelationMenus
{
public:
    SourceRelationMenus() = delete;

    static QMenu *sourceRelationQualityMenu(); // codes 0 to 2
    static QMenu *sourceRelationInformationMenu(); // codes 0 to 2
    static QMenu *sourceRelationEvidenceMenu(); // codes 0 to 3
};
