/*
 * Offers three pop-ups whose selected tags are bound to user defaults, so a choice is stored by
 * the binding and not by code here. The pop-ups are made empty with the view; loadNib() then fills
 * each from its menu and binds it to its key. The destructor undoes the bindings.
 */
#include "app/Application/Preferences/PreferencePaneDefaultValues.h"

#include "app/ManagementSheets/ModelMenuItem.h"
#include "app/ManagementSheets/ValueMenus.h"

#include "KinweaveCore/Model/ModelConstants.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <memory>

KW_REGISTER_CLASS(PreferencePaneDefaultValues, BRPreferencePane)

namespace {
const QString selectedTag = QStringLiteral("selectedTag");
} // namespace

PreferencePaneDefaultValues::PreferencePaneDefaultValues() = default;

// The QPointers are null for pop-ups that were never made or are already deleted, and those are
// skipped.
PreferencePaneDefaultValues::~PreferencePaneDefaultValues()
{
    for (QComboBox *popup : {m_qualityPopup.data(), m_informationPopup.data(), m_evidencePopup.data()}) {
        if (popup)
            Binding::unbind(popup, selectedTag);
    }
}

QWidget *PreferencePaneDefaultValues::manuallyCreateContentView()
{
    QWidget *view = makePaneView(nibName());
    auto *layout = static_cast<QVBoxLayout *>(view->layout());
    auto *explanation = new QLabel(text("_PreferencePaneDefaultValues_Explanation"), view);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // The boxes start without items, which is how loadNib() knows they still have to be filled.
    // They adjust to their contents, so they grow once the items are added.
    auto popup = [view](const char *name) {
        auto *box = new QComboBox(view);
        box->setObjectName(QLatin1String(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return box;
    };
    m_qualityPopup = popup("defaultSourceRelationQualityPopup");
    m_informationPopup = popup("defaultSourceRelationInformationPopup");
    m_evidencePopup = popup("defaultSourceRelationEvidencePopup");
    form->addRow(text("_PreferencePaneDefaultValues_QualityLabel"), m_qualityPopup);
    form->addRow(text("_PreferencePaneDefaultValues_InformationLabel"), m_informationPopup);
    form->addRow(text("_PreferencePaneDefaultValues_EvidenceLabel"), m_evidencePopup);
    layout->addLayout(form);
    layout->addStretch();
    view->setMinimumWidth(460);
    return view;
}

// Retitles the items in place and returns the same menu, or null for null. A second call would
// wrap the titles again, so it needs a freshly made menu.
QMenu *PreferencePaneDefaultValues::updateMenuForPrefValuesString(QMenu *menu) const
{
    if (!menu)
        return menu;
    for (QAction *item : menu->actions())
        item->setText(LF(PreferencePaneKeys::PreferencePanesTable,
            "_PreferencePaneDefaultValues_DefaultValueMenuTitle", item->text()));
    return menu;
}

void PreferencePaneDefaultValues::loadNib()
{
    // The base goes first because the pop-ups have to exist before they can be filled.
    BRPreferencePane::loadNib();
    struct PopupSetting
    {
        QComboBox *popup;
        QMenu *(*menu)(QWidget *);
        const char *key;
    };
    // Each pop-up with the function that makes its menu and the setting that holds its code.
    const PopupSetting settings[] = {
        {m_qualityPopup, &SourceRelationMenus::sourceRelationQualityMenu,
            ModelKeys::DefaultSourceRelationQualityKey},
        {m_informationPopup, &SourceRelationMenus::sourceRelationInformationMenu,
            ModelKeys::DefaultSourceRelationInformationKey},
        {m_evidencePopup, &SourceRelationMenus::sourceRelationEvidenceMenu,
            ModelKeys::DefaultSourceRelationEvidenceKey},
    };
    for (const PopupSetting &setting : settings) {
        // A pop-up that has items was filled and bound by an earlier call; going on would double
        // its items.
        if (!setting.popup || setting.popup->count() > 0)
            continue;
        // The menu is made without a parent, so the unique_ptr has to delete it. It only serves as
        // a source: each item's title and tag are copied into the pop-up, the tag as item data.
        const std::unique_ptr<QMenu> menu(updateMenuForPrefValuesString(setting.menu(nullptr)));
        for (const QAction *item : menu->actions())
            setting.popup->addItem(item->text(), ModelMenuItem::tag(item));
        // An absent setting gives new citations the code 0.
        Binding::Options options;
        options.nullPlaceholder = 0;
        // Bound only after the items are in, so that there is an entry to select for the stored
        // code.
        Binding::bind(setting.popup, selectedTag, UserDefaults::standardUserDefaults(),
            QLatin1String(setting.key), options);
    }
}

void PreferencePaneDefaultValues::paneWillBeRemoved()
{
    saveToPreferences();
    BRPreferencePane::paneWillBeRemoved();
}
