#pragma once

#include "app/MainWindow/OptionsPresenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>

// The options of the person analysis: the data mode chosen from a menu with its groups set apart,
// and the boxes for counts alone and for leaving private persons out, usable only for the modes that
// offer them (each keeps its value while it cannot be used).
class PersonAnalysisOptionsPresenter : public OptionsPresenter
{
    Q_OBJECT
    Q_PROPERTY(QComboBox *dataModePopup READ dataModePopup WRITE setDataModePopup)
    Q_PROPERTY(QCheckBox *onlyShowCountsCheckbox READ onlyShowCountsCheckbox WRITE setOnlyShowCountsCheckbox)
    Q_PROPERTY(
        QCheckBox *hidePrivateInfoCheckbox READ hidePrivateInfoCheckbox WRITE setHidePrivateInfoCheckbox)
public:
    PersonAnalysisOptionsPresenter(BaseOptionsController *optionsController, const QString &nibName);
    ~PersonAnalysisOptionsPresenter() override;

    QComboBox *dataModePopup() const { return m_dataModePopup; }
    void setDataModePopup(QComboBox *popup) { m_dataModePopup = popup; }
    QCheckBox *onlyShowCountsCheckbox() const { return m_onlyShowCountsCheckbox; }
    void setOnlyShowCountsCheckbox(QCheckBox *box) { m_onlyShowCountsCheckbox = box; }
    QCheckBox *hidePrivateInfoCheckbox() const { return m_hidePrivateInfoCheckbox; }
    void setHidePrivateInfoCheckbox(QCheckBox *box) { m_hidePrivateInfoCheckbox = box; }

    void nibDidLoad() override;

private:
    void dataModeDidChange();

    QPointer<QComboBox> m_dataModePopup;
    QPointer<QCheckBox> m_onlyShowCountsCheckbox;
    QPointer<QCheckBox> m_hidePrivateInfoCheckbox;
    int m_dataModeObservation = 0;
};
