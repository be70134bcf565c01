#pragma once

#include "app/Controls/EventSelectorView.h"
#include "app/MainWindow/OptionsPresenter.h"

#include <QComboBox>
#include <QPointer>

namespace ReportOptionsKeys {
inline constexpr char TextTable[] = "BaseReportAndDiagramPanes";
inline constexpr char EnabledEventIdentifiersKeyPath[] = "selection.enabledEventIdentifiers";
inline constexpr char EnabledHistoryCategoriesKeyPath[] = "selection.enabledHistoryCategories";
inline constexpr char EnabledEventIdentifiersBinding[] = "enabledEventIdentifiers";
inline constexpr char EnabledHistoryCategoriesBinding[] = "enabledHistoryCategories";
// The view of the history categories belongs to the research tools; it is placed by name, in the
// place the interface file keeps for it.
inline constexpr char HistoryDatabaseCategorySelectorViewClassName[] = "HistoryDatabaseCategorySelectorView";
inline constexpr char HistoryCategoriesPlaceholderName[] = "historyDatabaseCategorySelectorViewPlaceholder";
inline constexpr char HistoryCategoriesTitleName[] = "historyLabel";
} // namespace ReportOptionsKeys

// How every report's options view wires its event selector: the options' database, then
// "enabledEventIdentifiers" bound to the options.
namespace ReportOptionsWiring {
void bindEventSelector(EventSelectorView *view, OptionsPresenter *presenter);
void unbindEventSelector(EventSelectorView *view);
} // namespace ReportOptionsWiring

// The options of the family group sheet: the person-box style, shadow and colouring menus and the
// events shown. The person report adds the world-history categories.
class FamilyGroupReportOptionsPresenter : public OptionsPresenter
{
    Q_OBJECT
    Q_PROPERTY(EventSelectorView *eventSelectorView READ eventSelectorViewOutlet WRITE setEventSelectorView)
    Q_PROPERTY(QComboBox *hourglassPersonBoxStylePopupButton READ hourglassPersonBoxStylePopupButtonOutlet
            WRITE setHourglassPersonBoxStylePopupButton)
    Q_PROPERTY(QComboBox *hourglassPersonBoxShadowPopupButton READ hourglassPersonBoxShadowPopupButtonOutlet
            WRITE setHourglassPersonBoxShadowPopupButton)
    Q_PROPERTY(QComboBox *hourglassPersonBoxColoringPopupButton READ
            hourglassPersonBoxColoringPopupButtonOutlet WRITE setHourglassPersonBoxColoringPopupButton)
public:
    FamilyGroupReportOptionsPresenter(BaseOptionsController *optionsController, const QString &nibName);
    ~FamilyGroupReportOptionsPresenter() override;

    // Outlets of the interface file.
    EventSelectorView *eventSelectorViewOutlet() const { return m_eventSelectorView; }
    void setEventSelectorView(EventSelectorView *view) { m_eventSelectorView = view; }
    QComboBox *hourglassPersonBoxStylePopupButtonOutlet() const
    {
        return m_hourglassPersonBoxStylePopupButton;
    }
    void setHourglassPersonBoxStylePopupButton(QComboBox *button)
    {
        m_hourglassPersonBoxStylePopupButton = button;
    }
    QComboBox *hourglassPersonBoxShadowPopupButtonOutlet() const
    {
        return m_hourglassPersonBoxShadowPopupButton;
    }
    void setHourglassPersonBoxShadowPopupButton(QComboBox *button)
    {
        m_hourglassPersonBoxShadowPopupButton = button;
    }
    QComboBox *hourglassPersonBoxColoringPopupButtonOutlet() const
    {
        return m_hourglassPersonBoxColoringPopupButton;
    }
    void setHourglassPersonBoxColoringPopupButton(QComboBox *button)
    {
        m_hourglassPersonBoxColoringPopupButton = button;
    }

    EventSelectorView *eventSelectorView() const { return m_eventSelectorView; }
    QComboBox *personBoxStylePopupButton() const { return m_hourglassPersonBoxStylePopupButton; }
    QComboBox *personBoxShadowPopupButton() const { return m_hourglassPersonBoxShadowPopupButton; }
    QComboBox *personBoxColoringPopupButton() const { return m_hourglassPersonBoxColoringPopupButton; }

    void nibDidLoad() override;

protected:
    // The menus, then the event selector; a subclass adds its own before the base's bindings.
    void wirePersonBoxMenusAndEvents();
    void unbindEvents();

private:
    QPointer<EventSelectorView> m_eventSelectorView;
    QPointer<QComboBox> m_hourglassPersonBoxStylePopupButton;
    QPointer<QComboBox> m_hourglassPersonBoxShadowPopupButton;
    QPointer<QComboBox> m_hourglassPersonBoxColoringPopupButton;
};

class PersonReportOptionsPresenter : public FamilyGroupReportOptionsPresenter
{
    Q_OBJECT
    Q_PROPERTY(QWidget *historyDatabaseCategorySelectorView READ historyDatabaseCategorySelectorViewOutlet
            WRITE setHistoryDatabaseCategorySelectorView)
public:
    PersonReportOptionsPresenter(BaseOptionsController *optionsController, const QString &nibName);
    ~PersonReportOptionsPresenter() override;

    QWidget *historyDatabaseCategorySelectorViewOutlet() const
    {
        return m_historyDatabaseCategorySelectorView;
    }
    void setHistoryDatabaseCategorySelectorView(QWidget *view)
    {
        m_historyDatabaseCategorySelectorView = view;
    }

    // None while no class of that name is registered.
    QWidget *historyDatabaseCategorySelectorView() const { return m_historyDatabaseCategorySelectorView; }

    void nibDidLoad() override;

private:
    void placeHistoryCategorySelector();

    QPointer<QWidget> m_historyDatabaseCategorySelectorView;
};
