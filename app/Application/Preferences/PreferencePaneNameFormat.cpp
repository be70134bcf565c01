/*
 * Builds the page for name formats and person editors entirely in code. Each control is tied to
 * its setting when it is created, through boundPopUp(), boundCheckBox() or a direct binding for
 * the spin box, so the class keeps no pointers and needs no update() of its own. The page has two
 * sections, each with a bold heading, a form of labelled controls and checkboxes below it. The
 * texts come from keys, and the pop-ups pair each text key with the number that stands for the
 * choice.
 */
#include "app/Application/Preferences/PreferencePaneNameFormat.h"

#include "app/EditSheets/EditSheetUserDefaultsKeys.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPaneContentViews.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/NameFormatter.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

KW_REGISTER_CLASS(PreferencePaneNameFormat, BRPreferencePane)

namespace {
// The tiles' height the bars use while the setting is absent, and the range they are drawn well in.
constexpr int standardTilesHeight = 40;
// The spin box enforces these limits, so the standard height has to stay between them.
constexpr int smallestTilesHeight = 30;
constexpr int largestTilesHeight = 80;

// Changes a copy of the label's own font, so a heading keeps the family and size of the other
// texts and differs only in weight.
QLabel *heading(QWidget *parent, const QString &title)
{
    auto *label = new QLabel(title, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The layout is returned without a parent: the caller has to add it to the page, which then owns
// it. Fields keep their natural width instead of stretching across the page.
QFormLayout *form()
{
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}
} // namespace

PreferencePaneNameFormat::PreferencePaneNameFormat() = default;

PreferencePaneNameFormat::~PreferencePaneNameFormat() = default;

// The controls appear in the order in which they are added here. The view is the parent of every
// widget, while the two forms are handed over with addLayout() once their rows are complete.
QWidget *PreferencePaneNameFormat::manuallyCreateContentView()
{
    QWidget *view = makePaneView(nibName());
    // Nothing is checked by this cast, so makePaneView() has to supply a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(view->layout());
    // One list for both name pop-ups, so display and sorting offer the same formats in the same
    // order. It is a named local because the entries of an initializer list live only as long as
    // the list they were made for.
    const std::initializer_list<std::pair<const char *, int>> formats = {
        {"_PreferencePaneNameFormat_FirstMiddleLast", NameFormatter::FirstMiddleLast},
        {"_PreferencePaneNameFormat_LastCommaFirst", NameFormatter::LastCommaFirst},
        {"_PreferencePaneNameFormat_FirstMiddleLASTUpper", NameFormatter::FirstMiddleLASTUpper},
        {"_PreferencePaneNameFormat_LastFirstMiddle", NameFormatter::LastFirstMiddle},
    };

    layout->addWidget(heading(view, text("_PreferencePaneNameFormat_NamesHeading")));
    QFormLayout *names = form();
    names->addRow(text("_PreferencePaneNameFormat_DisplayLabel"),
        boundPopUp(view, ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey, formats,
            NameFormatter::FirstMiddleLast));
    // Sorting has a setting of its own, separate from the display: names can be shown first name
    // first and still be sorted by last name.
    names->addRow(text("_PreferencePaneNameFormat_SortingLabel"),
        boundPopUp(view, ModelKeys::coreDataPackageController_NameFormatForSortingUserDefaultsKey, formats,
            NameFormatter::LastFirstMiddle));
    layout->addLayout(names);
    layout->addWidget(boundCheckBox(view, text("_PreferencePaneNameFormat_SortingIncludesPrefix"),
        ModelKeys::coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey));
    layout->addWidget(boundCheckBox(view, text("_PreferencePaneNameFormat_LastNameForChildrenAndParents"),
        ModelKeys::AutomaticallyAddLastNamesToInsertedChildrenAndParentsKey));
    layout->addWidget(boundCheckBox(view, text("_PreferencePaneNameFormat_LastNameForPartners"),
        ModelKeys::AutomaticallyAddLastNamesToInsertedPartnersKey));

    layout->addSpacing(10);
    layout->addWidget(heading(view, text("_PreferencePaneNameFormat_EditorsHeading")));
    QFormLayout *editors = form();
    // The numbers are written out here and have to agree with the code that reads this setting. A
    // new entry needs a number of its own, since changing an existing one would alter the meaning
    // of saved choices.
    editors->addRow(text("_PreferencePaneNameFormat_PersonNumberLabel"),
        boundPopUp(view, EditPersonKeys::PersonNumberDisplayModeKey,
            {{"_PreferencePaneNameFormat_PersonNumberNone", 0},
                {"_PreferencePaneNameFormat_PersonNumberGedcom", 1},
                {"_PreferencePaneNameFormat_PersonNumberFamilySearch", 2},
                {"_PreferencePaneNameFormat_PersonNumberReference", 3},
                {"_PreferencePaneNameFormat_PersonNumberAncestralFile", 4}},
            0));
    editors->addRow(text("_PreferencePaneNameFormat_PartnerTitlesLabel"),
        boundPopUp(view, ListsKeys::familyMemberLabelDisplayStyle,
            {{"_PreferencePaneNameFormat_PartnerTitlesByGender", 0},
                {"_PreferencePaneNameFormat_PartnerTitlesNumbered", 1},
                {"_PreferencePaneNameFormat_PartnerTitlesNone", 2}},
            0));
    auto *tiles = new QSpinBox(view);
    tiles->setObjectName(QLatin1String(ApplicationKeys::EditSheetBorderBarViewsHeightKey));
    // Comes before the binding, because a spin box cuts each value to the range it has at that
    // moment: a stored 100 is shown as 80, a stored 20 as 30.
    tiles->setRange(smallestTilesHeight, largestTilesHeight);
    tiles->setSuffix(text("_PreferencePaneNameFormat_TilesHeightSuffix"));
    Binding::Options tilesOptions;
    // Stands in for an absent setting, so the box shows 40. A plain 0 would be raised to the lower
    // limit, and the box would show 30, a height the bars do not use in that case.
    tilesOptions.nullPlaceholder = standardTilesHeight;
    Binding::bind(tiles, QStringLiteral("value"), UserDefaults::standardUserDefaults(),
        QLatin1String(ApplicationKeys::EditSheetBorderBarViewsHeightKey), tilesOptions);
    editors->addRow(text("_PreferencePaneNameFormat_TilesHeightLabel"), tiles);
    layout->addLayout(editors);
    layout->addWidget(boundCheckBox(view, text("_PreferencePaneNameFormat_ShowPersonContext"),
        EditPersonKeys::ShowPersonContextInEditSheetViewsKey));
    layout->addStretch();
    view->setMinimumWidth(520);
    return view;
}
