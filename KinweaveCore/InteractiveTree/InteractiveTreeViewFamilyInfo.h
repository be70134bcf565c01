#pragma once

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewBaseInfo.h"

class Family;

// A family of the database in the interactive tree: the joint between its partners.
class InteractiveTreeViewFamilyInfo : public InteractiveTreeViewBaseInfo
{
    Q_OBJECT
public:
    explicit InteractiveTreeViewFamilyInfo(Family *family);
    ~InteractiveTreeViewFamilyInfo() override;

    Family *family() const { return m_family; }
    QVariant objectForSelection() const override;

private:
    Family *m_family;
};
