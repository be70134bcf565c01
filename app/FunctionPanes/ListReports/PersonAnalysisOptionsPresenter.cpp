/*
 * Fills and binds the data mode menu of the person analysis, and keeps two check boxes usable just
 * for the modes that support them. Loading builds the menu, binds it to the stored mode, then
 * watches that mode; each change leads to dataModeDidChange, which reads the mode back from the
 * popup.
 */
#include "app/FunctionPanes/ListReports/PersonAnalysisOptionsPresenter.h"

#include "KinweaveCore/Reports/PersonAnalysisReportGenerator.h"

#include "platform/ObjectController.h"
#include "platform/Widgets/Binding.h"

#include <QMenu>

#include <memory>

KW_REGISTER_OPTIONS_PRESENTER(PersonAnalysisOptionsPresenter)

namespace {
constexpr char SelectedTagBinding[] = "selectedTag";
constexpr char DataModeKeyPath[] = "selection.dataMode";
} // namespace

PersonAnalysisOptionsPresenter::PersonAnalysisOptionsPresenter(
    BaseOptionsController *optionsController, const QString &nibName)
    : OptionsPresenter(optionsController, nibName)
{
}

PersonAnalysisOptionsPresenter::~PersonAnalysisOptionsPresenter()
{
    if (m_dataModePopup)
        Binding::unbind(m_dataModePopup, QString::fromLatin1(SelectedTagBinding));
    // Zero stands for no observer, as when the presenter goes before nibDidLoad has run.
    if (m_dataModeObservation)
        KeyValueCoding::removeObserver(m_dataModeObservation);
}

void PersonAnalysisOptionsPresenter::nibDidLoad()
{
    // The file's own bindings first: the menu below is bound once they are live.
    OptionsPresenter::nibDidLoad();
    if (m_dataModePopup) {
        const std::unique_ptr<QMenu> menu(new QMenu);
        for (const std::optional<int> &mode : PersonAnalysisReportGenerator::allDataModes()) {
            // An empty entry in the list of modes marks the border between two groups.
            if (!mode) {
                menu->addSeparator();
                continue;
            }
            QAction *item = menu->addAction(PersonAnalysisReportGenerator::titleOfDataMode(*mode, nullptr));
            // The mode travels as the item's data, and the tag binding and dataModeDidChange go by
            // it rather than by the row, which separators shift.
            item->setData(*mode);
        }
        setMenuOfPopUpButton(m_dataModePopup, menu.get());
        Binding::bind(m_dataModePopup, QString::fromLatin1(SelectedTagBinding), UIBindingsController(),
            QString::fromLatin1(DataModeKeyPath));
    }
    m_dataModeObservation = UIBindingsController()->addObserver(
        QString::fromLatin1(DataModeKeyPath), this, [this] { dataModeDidChange(); });
    // Sets the boxes for the mode the options open with, without waiting for a first change.
    dataModeDidChange();
}

void PersonAnalysisOptionsPresenter::dataModeDidChange()
{
    if (!m_dataModePopup)
        return;
    const QVariant tag = m_dataModePopup->currentData();
    // With no current item the data is invalid; toInt would turn that into mode 0, so the boxes
    // are left as they are.
    if (!tag.isValid())
        return;
    const int mode = tag.toInt();
    // Disabled boxes keep their values, so a mode chosen again finds them as they were.
    if (m_onlyShowCountsCheckbox)
        m_onlyShowCountsCheckbox->setEnabled(
            PersonAnalysisReportGenerator::canOnlyShowCountOfObjectsForDataMode(mode));
    if (m_hidePrivateInfoCheckbox)
        m_hidePrivateInfoCheckbox->setEnabled(
            PersonAnalysisReportGenerator::canHidePrivateInfoForDataMode(mode));
}
