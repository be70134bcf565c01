#pragma once

#include "app/MainWindow/BaseSheet.h"

// The base of every FamilySearch sheet. A logout in any open document closes every open FamilySearch
// sheet of every window: what they show belongs to a session that is gone.
class BaseFamilySearchSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit BaseFamilySearchSheet(QObject *parent = nullptr);
    ~BaseFamilySearchSheet() override;

    void familySearchDidLogout();
};
