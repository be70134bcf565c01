#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"

#include <QPointer>

#include <QComboBox>

class QMenu;

// The default values of new citations: their quality, information and evidence, each a pop-up bound
// to its setting.
class PreferencePaneDefaultValues : public BRPreferencePane
{
    Q_OBJECT
    Q_PROPERTY(QComboBox *defaultSourceRelationQualityPopup READ defaultSourceRelationQualityPopup WRITE
            setDefaultSourceRelationQualityPopup)
    Q_PROPERTY(QComboBox *defaultSourceRelationInformationPopup READ defaultSourceRelationInformationPopup
            WRITE setDefaultSourceRelationInformationPopup)
    Q_PROPERTY(QComboBox *defaultSourceRelationEvidencePopup READ defaultSourceRelationEvidencePopup WRITE
            setDefaultSourceRelationEvidencePopup)
public:
    PreferencePaneDefaultValues();
    ~PreferencePaneDefaultValues() override;

    void loadNib() override;
    // The same menu, every item retitled as a default value.
    QMenu *updateMenuForPrefValuesString(QMenu *menu) const;
    void update() override { }
    // The pop-ups write through their bindings; nothing is left to store.
    void saveToPreferences() { }
    void paneWillBeRemoved() override;

    QComboBox *defaultSourceRelationQualityPopup() const { return m_qualityPopup; }
    void setDefaultSourceRelationQualityPopup(QComboBox *popup) { m_qualityPopup = popup; }
    QComboBox *defaultSourceRelationInformationPopup() const { return m_informationPopup; }
    void setDefaultSourceRelationInformationPopup(QComboBox *popup) { m_informationPopup = popup; }
    QComboBox *defaultSourceRelationEvidencePopup() const { return m_evidencePopup; }
    void setDefaultSourceRelationEvidencePopup(QComboBox *popup) { m_evidencePopup = popup; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<QComboBox> m_qualityPopup;
    QPointer<QComboBox> m_informationPopup;
    QPointer<QComboBox> m_evidencePopup;
};
