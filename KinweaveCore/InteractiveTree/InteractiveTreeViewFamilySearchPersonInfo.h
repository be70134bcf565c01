/*
 * Lets a person without a local record be shown and selected in the tree by carrying just the
 * identifier.
 */
#pragma once

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewBaseInfo.h"

// A person known only on FamilySearch, by its identifier.
class InteractiveTreeViewFamilySearchPersonInfo : public InteractiveTreeViewBaseInfo
{
    Q_OBJECT
public:
    explicit InteractiveTreeViewFamilySearchPersonInfo(const QString &familySearchID);
    ~InteractiveTreeViewFamilySearchPersonInfo() override;

    const QString &familySearchID() const { return m_familySearchID; }
    // The text converts to a string variant, unlike the object variants of model objects.
    QVariant objectForSelection() const override { return m_familySearchID; }

private:
    QString m_familySearchID;
};
