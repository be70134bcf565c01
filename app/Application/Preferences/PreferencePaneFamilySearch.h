#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"

#include <QCheckBox>
#include <QPointer>

// The FamilySearch page of the preferences: whether FamilySearch is used, the service's addresses,
// the application key and the background tasks run after a login, each control bound to its setting
// by the interface file. Switching FamilySearch off tells every open document to log out.
class PreferencePaneFamilySearch : public BRPreferencePane
{
    Q_OBJECT
    Q_PROPERTY(QCheckBox *useFamilySearchCheckbox MEMBER m_useFamilySearchCheckbox)
public:
    PreferencePaneFamilySearch();
    ~PreferencePaneFamilySearch() override;

    void loadNib() override;
    QCheckBox *useFamilySearchCheckbox() const { return m_useFamilySearchCheckbox; }

private:
    QPointer<QCheckBox> m_useFamilySearchCheckbox;
};
