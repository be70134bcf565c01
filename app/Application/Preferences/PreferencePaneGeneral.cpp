/*
 * Builds the general settings page in code and keeps one control, the statistics checkbox, in step
 * by hand. The start-up pop-up, the auto-save interval and the other checkboxes are bound to the
 * user defaults when the view is made and need no code afterwards. The statistics checkbox has no
 * binding: a click is passed on to BrelinStats, and update() reads the state back from there. The
 * reset button works on the defaults directly by removing the suppression keys.
 */
#include "app/Application/Preferences/PreferencePaneGeneral.h"

#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"

#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

KW_REGISTER_CLASS(PreferencePaneGeneral, BRPreferencePane)

namespace {
// What the start-up does when no database was opened; the values the start-up reads.
constexpr int kStartupActionWelcomeWindow = 0;
// These numbers are what is stored in the user defaults, so giving one another meaning would
// change what an already saved choice does.
constexpr int kStartupActionLastDatabase = 1;
constexpr int kStartupActionNothing = 2;
} // namespace

PreferencePaneGeneral::PreferencePaneGeneral() = default;

PreferencePaneGeneral::~PreferencePaneGeneral() = default;

// Puts the page together from top to bottom. Controls are made with the view as parent, while the
// row layouts start without one and belong to the page once addLayout() takes them.
QWidget *PreferencePaneGeneral::manuallyCreateContentView()
{
    QWidget *view = makePaneView(nibName());
    // The cast checks nothing at run time: makePaneView() has to deliver a view whose layout is a
    // QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(view->layout());
    UserDefaults *defaults = UserDefaults::standardUserDefaults();

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto *startup = new QComboBox(view);
    startup->setObjectName(QLatin1String(ApplicationKeys::StartupActionKey));
    // Each entry carries its constant as item data and the binding below goes to selectedTag, not
    // to the index, so the order of the entries is independent of the stored numbers.
    startup->addItem(text("_PreferencePaneGeneral_StartupWelcomeWindow"), kStartupActionWelcomeWindow);
    startup->addItem(text("_PreferencePaneGeneral_StartupLastDatabase"), kStartupActionLastDatabase);
    startup->addItem(text("_PreferencePaneGeneral_StartupNothing"), kStartupActionNothing);
    // Absent, the setting reads as 0.
    Binding::Options startupOptions;
    startupOptions.nullPlaceholder = kStartupActionWelcomeWindow;
    Binding::bind(startup, QStringLiteral("selectedTag"), defaults,
        QLatin1String(ApplicationKeys::StartupActionKey), startupOptions);
    form->addRow(text("_PreferencePaneGeneral_StartupLabel"), startup);
    layout->addLayout(form);
    layout->addWidget(boundCheckBox(view, text("_PreferencePaneGeneral_ReopenStartupWindow"),
        ApplicationKeys::ReopenStartupWindowOnLastDocumentCloseKey));

    auto *autoSaveRow = new QHBoxLayout;
    QCheckBox *autoSave = boundCheckBox(
        view, text("_PreferencePaneGeneral_AutoSaveActive"), ApplicationKeys::AutoSaveActiveKey);
    autoSaveRow->addWidget(autoSave);
    auto *interval = new QSpinBox(view);
    interval->setObjectName(QLatin1String(ApplicationKeys::AutoSaveIntervalKey));
    // The range is set before the value is bound, because a spin box cuts values to its current
    // range. With Qt's default of 0 to 99, a stored interval of 120 would turn into 99.
    interval->setRange(1, 240);
    interval->setSuffix(text("_PreferencePaneGeneral_AutoSaveMinutesSuffix"));
    Binding::bind(
        interval, QStringLiteral("value"), defaults, QLatin1String(ApplicationKeys::AutoSaveIntervalKey));
    // A second binding on the same spin box, to the key the checkbox beside it uses: the interval
    // can be edited only while auto-saving is on.
    Binding::bind(
        interval, QStringLiteral("enabled"), defaults, QLatin1String(ApplicationKeys::AutoSaveActiveKey));
    autoSaveRow->addWidget(interval);
    autoSaveRow->addStretch();
    layout->addLayout(autoSaveRow);
    layout->addWidget(boundCheckBox(view, text("_PreferencePaneGeneral_CreateAutomaticBackups"),
        ApplicationKeys::CreateAutomaticBackupsKey));
    layout->addWidget(boundCheckBox(
        view, text("_PreferencePaneGeneral_AnimateGUIElements"), ApplicationKeys::AnimateGUIElementsKey));

    layout->addSpacing(10);
    auto *statistics = new QCheckBox(text("_PreferencePaneGeneral_BrelinStatsCheckbox"), view);
    statistics->setObjectName(QStringLiteral("brelinStatsCheckbox"));
    m_brelinStatsCheckbox = statistics;
    // clicked is emitted for the user's clicks but not for setChecked(), so update() can set the
    // box without writing the value back to BrelinStats.
    connect(statistics, &QCheckBox::clicked, this,
        [this, statistics] { brelinStatsCheckboxChanged(statistics); });
    layout->addWidget(statistics);
    auto *statisticsInfo = new QLabel(text("_PreferencePaneGeneral_BrelinStatsInformative"), view);
    statisticsInfo->setWordWrap(true);
    // Disabling the label only greys the text, to set it apart from the controls.
    statisticsInfo->setEnabled(false);
    layout->addWidget(statisticsInfo);

    layout->addSpacing(10);
    auto *resetRow = new QHBoxLayout;
    auto *reset = new QPushButton(text("_PreferencePaneGeneral_ResetAllWarningsButton"), view);
    reset->setObjectName(QStringLiteral("resetAllWarningsButton"));
    connect(reset, &QPushButton::clicked, this, [this, reset] { resetAllWarnings(reset); });
    resetRow->addWidget(reset);
    resetRow->addStretch();
    layout->addLayout(resetRow);
    auto *resetInfo = new QLabel(text("_PreferencePaneGeneral_ResetAllWarningsInformative"), view);
    resetInfo->setWordWrap(true);
    resetInfo->setEnabled(false);
    layout->addWidget(resetInfo);
    layout->addStretch();
    view->setMinimumWidth(520);
    return view;
}

// Removes the keys instead of storing false, so each of them is absent again, as before the user
// first ticked a suppression box. The sender may be a widget or a menu action; with any other
// object, or null, the keys are still removed and nothing is disabled.
void PreferencePaneGeneral::resetAllWarnings(QObject *sender)
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    for (const char *key : ApplicationKeys::WarningSuppressionKeys)
        defaults->removeObjectForKey(QLatin1String(key));
    // Nothing is left to reset while the program runs.
    if (auto *widget = qobject_cast<QWidget *>(sender))
        widget->setEnabled(false);
    else if (auto *action = qobject_cast<QAction *>(sender))
        action->setEnabled(false);
}

// The new state is taken from the sender, so anything but a checkbox is ignored. Every state other
// than unchecked, a partial one included, counts as permission.
void PreferencePaneGeneral::brelinStatsCheckboxChanged(QObject *sender)
{
    auto *checkbox = qobject_cast<QCheckBox *>(sender);
    if (!checkbox)
        return;
    BrelinStats::sharedStats()->setCollectingStatsAllowed(checkbox->checkState() != Qt::Unchecked);
}

// Fetches the permission again, since it can change outside this page. The pointer is null until
// the content view was made, and then there is nothing to set.
void PreferencePaneGeneral::update()
{
    BRPreferencePane::update();
    if (m_brelinStatsCheckbox)
        m_brelinStatsCheckbox->setChecked(BrelinStats::sharedStats()->collectingStatsAllowed());
}
