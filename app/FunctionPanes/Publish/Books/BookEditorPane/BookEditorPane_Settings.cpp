// The book settings and page settings popovers of the book editor pane.

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ColorWell.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewViewSubViewController.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"

#include "platform/Widgets/NibCache.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {
constexpr char bookSettingsNib[] = "BookEditorPane_BookSettings";
constexpr char pageSettingsNib[] = "BookEditorPane_PageSettings";
constexpr char textTable[] = "CoreBooks";
// The slider shows the font scaling in hundredths.
constexpr double fontScalingSteps = 100.0;
// The pull-down title of the two switch-all pop-ups answers no tag.
constexpr int pullDownTitleTag = -1;

// Makes the view, translates its texts and turns the kwTags property of its pop-ups into item
// data, which selectTag and selectedTag work with. Null when the view can't be made.
QWidget *instantiateSettings(const char *name, QObject *owner)
{
    QWidget *view = NibCache::instantiate(QString::fromLatin1(name), owner);
    if (!view)
        return nullptr;
    ApplicationTexts::localizeInterfaceTexts(view, QString::fromLatin1(textTable));
    // Pop-ups of values name them in the file, so a pop-up selects by value.
    for (QComboBox *popUp : view->findChildren<QComboBox *>()) {
        // Tags go to items by position: "2, 1" on three items gives 2 and 1 and leaves the third
        // without data. Empty parts are skipped, so "1,,3" puts 3 on the second item, and text
        // that is no number becomes 0.
        const QStringList tags =
            popUp->property("kwTags").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int i = 0; i < std::min(int(tags.size()), popUp->count()); ++i)
            popUp->setItemData(i, tags.at(i).trimmed().toInt());
    }
    return view;
}

void selectTag(QComboBox *popUp, int tag)
{
    if (!popUp)
        return;
    const QSignalBlocker blocker(popUp);
    // A tag that no item has gives index -1, which leaves the pop-up without a choice instead of
    // showing a wrong one.
    popUp->setCurrentIndex(popUp->findData(tag));
}

// 0 stands for a missing pop-up, no choice and an item without a tag, as well as for a real tag of
// 0. Callers can't tell these apart.
int selectedTag(const QComboBox *popUp)
{
    return popUp && popUp->currentData().isValid() ? popUp->currentData().toInt() : 0;
}

void showChecked(QCheckBox *box, bool checked)
{
    if (!box)
        return;
    // toggled is also emitted for changes made by code. Unblocked, filling the popover would call
    // the handlers, which write the value back to the book and may rebuild the preview.
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

void showColor(ColorWell *well, const QColor &color)
{
    // An invalid colour is shown as black, so the well always gets a valid one.
    if (well)
        well->setColor(color.isValid() ? color : QColor(Qt::black));
}
} // namespace

// Looks a control up by object name and class in whichever settings views are loaded, the book
// settings first. Null when the view isn't loaded or the name or class doesn't match, so callers
// test the result. The template is defined here and not in the header, which limits its use to
// this source file.
template<class Control>
Control *BookEditorPane::settingsControl(const char *name) const
{
    const QString objectName = QString::fromLatin1(name);
    for (QWidget *root : {m_bookSettingsContentView.data(), m_pageSettingsContentView.data()}) {
        if (Control *control = root ? root->findChild<Control *>(objectName) : nullptr)
            return control;
    }
    return nullptr;
}

// The handlers change the book through this, so that observing is paused for just the length of
// the write. Without a book or controller, write isn't called at all. Pass rebuild as false for
// values that don't alter the pages already there.
void BookEditorPane::writeBook(const std::function<void(Book *)> &write, bool rebuild)
{
    Book *current = book();
    if (!current || !m_bookController)
        return;
    // The pane's own write is no change from outside for the controller.
    m_bookController->stopObservingContext();
    // write has to finish its changes before it returns; anything it put off would happen with
    // observing switched on again.
    write(current);
    m_bookController->startObservingContext();
    if (!rebuild)
        return;
    if (BookPreviewViewSubViewController *preview = bookPreviewViewSubViewController())
        preview->startRebuild();
}

// One pointer serves both popovers, so the release methods compare its content view with their own
// before they close it. A view that failed to load opens nothing.
void BookEditorPane::showSettingsPopover(QWidget *content, QWidget *sender)
{
    if (!content || !sender)
        return;
    m_settingsPopover = new ExternalViewWidget(content, this, this);
    m_settingsPopover->showAttachedToView(sender, QSizeF(0, 0), 1);
}

// MARK: book settings

void BookEditorPane::loadBookSettingsNib()
{
    // The view is made anew for each opening. The old one has to go first, as its pointer is
    // overwritten on the next line; its connections go with its controls.
    releaseBookSettingsNib();
    m_bookSettingsContentView = instantiateSettings(bookSettingsNib, this);
    if (!m_bookSettingsContentView)
        return;
    const auto checkBox = [this](const char *name, void (BookEditorPane::*handler)()) {
        // The signal's value is dropped: the handlers read the box again by name, which lets them
        // share one signature without parameters.
        if (auto *box = settingsControl<QCheckBox>(name))
            connect(box, &QCheckBox::toggled, this, [this, handler] { (this->*handler)(); });
    };
    const auto popUp = [this](const char *name, void (BookEditorPane::*handler)()) {
        // activated comes only from a choice by the user, not from setCurrentIndex, and it also
        // comes when the current item is chosen again.
        if (auto *button = settingsControl<QComboBox>(name))
            connect(button, &QComboBox::activated, this, [this, handler] { (this->*handler)(); });
    };
    const auto pullDown = [this](const char *name, void (BookEditorPane::*handler)(int)) {
        QComboBox *button = settingsControl<QComboBox>(name);
        if (!button)
            return;
        connect(button, &QComboBox::activated, this, [this, button, handler](int index) {
            // The tag is read by the signal's index before the reset, since afterwards the current
            // item is the title. Choosing an item with tag 1 thus shows index 0 again and calls
            // the handler with 1; the title's own -1 and items without a tag call nothing.
            const QVariant tag = button->itemData(index);
            // A pull-down acts and shows its title again.
            button->setCurrentIndex(0);
            if (tag.isValid() && tag.toInt() != pullDownTitleTag)
                (this->*handler)(tag.toInt());
        });
    };
    popUp("bookSettingsChapterNumeralsTypePopupButton", &BookEditorPane::chapterNumeralsTypeChanged);
    checkBox(
        "bookSettingsChaptersOnSeparatePagesButton", &BookEditorPane::chapterNamesOnSeparatePagesChanged);
    checkBox("bookSettingsOnlyColorizeChapterPagesButton", &BookEditorPane::onlyColorizeChapterPagesChanged);
    popUp("stylePopupButton", &BookEditorPane::stylePopupChanged);
    checkBox("useTextualStyleAsDefaultButton", &BookEditorPane::useTextualStyleAsDefaultChanged);
    pullDown("graphicalOrTextualPopupButton", &BookEditorPane::graphicalOrTextualPopupChanged);
    checkBox("includeCitationsAsDefaultButton", &BookEditorPane::includeCitationsAsDefaultChanged);
    pullDown("includeCitationsPopupButton", &BookEditorPane::includeCitationsPopupChanged);
    popUp("languagePopupButton", &BookEditorPane::languagePopupChanged);
    checkBox("shouldReformatDatesButton", &BookEditorPane::reformatDatesChanged);
    if (auto *slider = settingsControl<QSlider>("fontScalingSlider"))
        connect(slider, &QSlider::valueChanged, this, [this] { fontScalingSliderChanged(); });
    fillBookSettings();
}

void BookEditorPane::releaseBookSettingsNib()
{
    // The popover is closed and deleted before the view it shows, and only if it shows this view;
    // a popover with the page settings is left alone. On the first load both pointers are null and
    // nothing happens.
    if (m_settingsPopover && m_settingsPopover->contentView() == m_bookSettingsContentView) {
        m_settingsPopover->close();
        delete m_settingsPopover;
    }
    delete m_bookSettingsContentView;
}

// Copies the book's values into the controls without writing any back: the check boxes, slider and
// lists are set with their signals blocked. Without a book the controls stay as the interface file
// made them.
void BookEditorPane::fillBookSettings()
{
    Book *current = book();
    if (!current)
        return;
    selectTag(settingsControl<QComboBox>("bookSettingsChapterNumeralsTypePopupButton"),
        current->chapterNumeralType());
    showChecked(settingsControl<QCheckBox>("bookSettingsChaptersOnSeparatePagesButton"),
        current->chaptersOnSeparatePage());
    showChecked(settingsControl<QCheckBox>("bookSettingsOnlyColorizeChapterPagesButton"),
        current->onlyColorizeChapterPages());
    if (auto *onlyChapterPages = settingsControl<QCheckBox>("bookSettingsOnlyColorizeChapterPagesButton"))
        onlyChapterPages->setEnabled(current->chaptersOnSeparatePage());
    showChecked(
        settingsControl<QCheckBox>("shouldReformatDatesButton"), current->languageShouldReformatDates());
    showChecked(
        settingsControl<QCheckBox>("useTextualStyleAsDefaultButton"), current->useTextualStyleAsDefault());
    showChecked(
        settingsControl<QCheckBox>("includeCitationsAsDefaultButton"), current->includeCitationsAsDefault());
    if (auto *slider = settingsControl<QSlider>("fontScalingSlider")) {
        const QSignalBlocker blocker(slider);
        // A scaling of 0 or less is shown as 1.0, that is 100 on the slider; the book keeps its
        // own value until the slider is moved.
        const double scaling = current->styleFontScaling() > 0 ? current->styleFontScaling() : 1.0;
        // Rounded because the product can fall just short: 1.15 * 100 is 114.99999999999999 as a
        // double and would be cut to 114.
        slider->setValue(int(std::lround(scaling * fontScalingSteps)));
    }
    if (auto *styles = settingsControl<QComboBox>("stylePopupButton")) {
        const QSignalBlocker blocker(styles);
        styles->clear();
        const BaseReportGeneratorBaseStyle::StyleClass *chosen =
            BaseReportGeneratorBaseStyle::styleClassForIdentifier(current->style());
        int chosenIndex = -1;
        for (const BaseReportGeneratorBaseStyle::StyleClass *styleClass :
            BaseReportGeneratorBaseStyle::allAvailableStyleClasses()) {
            if (styleClass == chosen)
                chosenIndex = styles->count();
            // The identifier travels as item data, since the visible name is only for display;
            // stylePopupChanged writes the identifier back to the book.
            styles->addItem(styleClass->displayName(), QString::fromLatin1(styleClass->identifier));
        }
        // A style no class has leaves the pop-up without a choice.
        styles->setCurrentIndex(chosenIndex);
    }
    if (auto *languages = settingsControl<QComboBox>("languagePopupButton")) {
        const QSignalBlocker blocker(languages);
        languages->clear();
        for (const QString &identifier : LocalizationManager::allAvailableLocalizationsIdentifiers())
            languages->addItem(LocalizationManager::localizationNameForIdentifier(identifier), identifier);
        // A book without a language of its own is written in the default one.
        const QString language = current->localizationIdentifier().isEmpty()
            ? LocalizationManager::defaultLocalizationIdentifier()
            : current->localizationIdentifier();
        // A language missing from the list gives -1, and the pop-up then shows no choice.
        languages->setCurrentIndex(languages->findData(language));
    }
    for (const char *pullDown : {"graphicalOrTextualPopupButton", "includeCitationsPopupButton"}) {
        if (auto *button = settingsControl<QComboBox>(pullDown)) {
            const QSignalBlocker blocker(button);
            // These two are commands, not values of the book, so they show their title and no
            // current state.
            button->setCurrentIndex(0);
        }
    }
}

void BookEditorPane::selectBookSettings(QWidget *sender)
{
    loadBookSettingsNib();
    // Whatever floating widget is topmost is closed before the new popover is shown; the other way
    // round, the new popover could be the one that gets closed.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    showSettingsPopover(m_bookSettingsContentView, sender);
}

void BookEditorPane::chapterNumeralsTypeChanged()
{
    const int tag = selectedTag(settingsControl<QComboBox>("bookSettingsChapterNumeralsTypePopupButton"));
    writeBook([tag](Book *current) { current->setChapterNumeralType(tag); }, true);
    // The outline's titles carry the chapter numbers.
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->reloadData();
}

void BookEditorPane::chapterNamesOnSeparatePagesChanged()
{
    auto *box = settingsControl<QCheckBox>("bookSettingsChaptersOnSeparatePagesButton");
    const bool on = box && box->isChecked();
    if (auto *onlyChapterPages = settingsControl<QCheckBox>("bookSettingsOnlyColorizeChapterPagesButton"))
        onlyChapterPages->setEnabled(on);
    writeBook([on](Book *current) { current->setChaptersOnSeparatePage(on); }, true);
}

void BookEditorPane::onlyColorizeChapterPagesChanged()
{
    auto *box = settingsControl<QCheckBox>("bookSettingsOnlyColorizeChapterPagesButton");
    const bool on = box && box->isChecked();
    writeBook([on](Book *current) { current->setOnlyColorizeChapterPages(on); }, true);
}

void BookEditorPane::stylePopupChanged()
{
    auto *styles = settingsControl<QComboBox>("stylePopupButton");
    // With no style chosen there is no identifier, and the book's style must not be overwritten
    // with an empty one.
    if (!styles || !styles->currentData().isValid())
        return;
    const QString identifier = styles->currentData().toString();
    writeBook([identifier](Book *current) { current->setStyle(identifier); }, true);
}

void BookEditorPane::useTextualStyleAsDefaultChanged()
{
    auto *box = settingsControl<QCheckBox>("useTextualStyleAsDefaultButton");
    const bool on = box && box->isChecked();
    // Only the items added later follow the default.
    writeBook([on](Book *current) { current->setUseTextualStyleAsDefault(on); }, false);
}

void BookEditorPane::graphicalOrTextualPopupChanged(int tag)
{
    if (!m_bookController)
        return;
    // Tag 2 switches all items to the textual style; any other tag that gets here switches them to
    // the graphical one. The controller makes the change itself, so this doesn't go through
    // writeBook and has to start the rebuild on its own.
    m_bookController->switchAllItemsToTextualStyle(tag == 2);
    if (BookPreviewViewSubViewController *preview = bookPreviewViewSubViewController())
        preview->startRebuild();
}

void BookEditorPane::includeCitationsAsDefaultChanged()
{
    auto *box = settingsControl<QCheckBox>("includeCitationsAsDefaultButton");
    const bool on = box && box->isChecked();
    // No rebuild, as with the textual default: the items already in the book are switched by
    // includeCitationsPopupChanged instead.
    writeBook([on](Book *current) { current->setIncludeCitationsAsDefault(on); }, false);
}

void BookEditorPane::includeCitationsPopupChanged(int tag)
{
    if (!m_bookController)
        return;
    // Here tag 1 switches citations on and other tags switch them off, unlike the style pull-down,
    // where 2 is the tag that counts.
    m_bookController->switchAllItemsToIncludeCitations(tag == 1);
    if (BookPreviewViewSubViewController *preview = bookPreviewViewSubViewController())
        preview->startRebuild();
}

void BookEditorPane::fontScalingSliderChanged()
{
    auto *slider = settingsControl<QSlider>("fontScalingSlider");
    if (!slider)
        return;
    // The reverse of fillBookSettings: 85 on the slider is written as 0.85. The constant is a
    // double, which keeps this from being an integer division.
    const double scaling = slider->value() / fontScalingSteps;
    writeBook([scaling](Book *current) { current->setStyleFontScaling(scaling); }, true);
}

void BookEditorPane::languagePopupChanged()
{
    auto *languages = settingsControl<QComboBox>("languagePopupButton");
    if (!languages || !languages->currentData().isValid())
        return;
    const QString identifier = languages->currentData().toString();
    // Choosing the default language stores its identifier too, so such a book no longer counts as
    // one without a language of its own.
    writeBook([identifier](Book *current) { current->setLocalizationIdentifier(identifier); }, true);
}

void BookEditorPane::reformatDatesChanged()
{
    auto *box = settingsControl<QCheckBox>("shouldReformatDatesButton");
    const bool on = box && box->isChecked();
    writeBook([on](Book *current) { current->setLanguageShouldReformatDates(on); }, true);
}

// MARK: page settings

void BookEditorPane::loadPageSettingsNib()
{
    // Same order as for the book settings: release the old view, make the new one, connect, then
    // fill.
    releasePageSettingsNib();
    m_pageSettingsContentView = instantiateSettings(pageSettingsNib, this);
    if (!m_pageSettingsContentView)
        return;
    const auto popUp = [this](const char *name, void (BookEditorPane::*handler)()) {
        if (auto *button = settingsControl<QComboBox>(name))
            connect(button, &QComboBox::activated, this, [this, handler] { (this->*handler)(); });
    };
    const auto well = [this](const char *name, void (BookEditorPane::*handler)()) {
        if (auto *colorWell = settingsControl<ColorWell>(name))
            connect(colorWell, &ColorWell::colorChanged, this, [this, handler] { (this->*handler)(); });
    };
    popUp("bookSettingsPageBackgroundRendererStylePopupButton",
        &BookEditorPane::pageBackgroundRendererStyleChanged);
    popUp("bookSettingsPageNumberPositionPopupButton", &BookEditorPane::pageNumberPositionChanged);
    popUp("bookSettingsPageNumberAlignmentPopupButton", &BookEditorPane::pageNumberAlignmentChanged);
    well("chapterTitleColorWell", &BookEditorPane::pageBackgroundChapterTitleColorChanged);
    well("chapterNumberColorWell", &BookEditorPane::pageBackgroundChapterNumberColorChanged);
    well("sectionTitleColorWell", &BookEditorPane::pageBackgroundSectionTitleColorChanged);
    well("sectionNumberColorWell", &BookEditorPane::pageBackgroundSectionNumberColorChanged);
    well("pageNumberColorWell", &BookEditorPane::pageBackgroundPageNumberColorChanged);
    if (auto *pageSetup = settingsControl<QPushButton>("pageSetupButton"))
        connect(pageSetup, &QPushButton::clicked, this, [this] { openPageSetup(); });
    fillPageSettings();
}

void BookEditorPane::releasePageSettingsNib()
{
    // Leaves a popover alone that shows the book settings; selectPageSettings closes that one
    // through closeCurrentTopmostWidget.
    if (m_settingsPopover && m_settingsPopover->contentView() == m_pageSettingsContentView) {
        m_settingsPopover->close();
        delete m_settingsPopover;
    }
    delete m_pageSettingsContentView;
}

// Needs no test for single controls, as selectTag and showColor accept null. It also runs again
// while the popover is open, after a change of the background style.
void BookEditorPane::fillPageSettings()
{
    Book *current = book();
    if (!current)
        return;
    selectTag(settingsControl<QComboBox>("bookSettingsPageBackgroundRendererStylePopupButton"),
        current->pageBackgroundRendererStyle());
    selectTag(settingsControl<QComboBox>("bookSettingsPageNumberPositionPopupButton"),
        current->pageBackgroundPageNumberPosition());
    selectTag(settingsControl<QComboBox>("bookSettingsPageNumberAlignmentPopupButton"),
        current->pageBackgroundPageNumberAlignment());
    showColor(settingsControl<ColorWell>("chapterTitleColorWell"),
        current->pageBackgroundChapterTitlePlatformColor());
    showColor(settingsControl<ColorWell>("chapterNumberColorWell"),
        current->pageBackgroundChapterNumberPlatformColor());
    showColor(settingsControl<ColorWell>("sectionTitleColorWell"),
        current->pageBackgroundSectionTitlePlatformColor());
    showColor(settingsControl<ColorWell>("sectionNumberColorWell"),
        current->pageBackgroundSectionNumberPlatformColor());
    showColor(
        settingsControl<ColorWell>("pageNumberColorWell"), current->pageBackgroundPageNumberPlatformColor());
}

void BookEditorPane::selectPageSettings(QWidget *sender)
{
    loadPageSettingsNib();
    BaseFloatingWidget::closeCurrentTopmostWidget();
    showSettingsPopover(m_pageSettingsContentView, sender);
}

// The page setup belongs to the window's document and not to the book, so nothing is written here.
// The publishing side reads it through bookPageFormats when a book is written; without a document
// the button does nothing.
void BookEditorPane::openPageSetup()
{
    PathPaneContainerController *path = pathPaneContainerController();
    if (WindowDocument *document = path ? path->document() : nullptr)
        document->runPageLayout();
}

void BookEditorPane::pageNumberPositionChanged()
{
    const int tag = selectedTag(settingsControl<QComboBox>("bookSettingsPageNumberPositionPopupButton"));
    writeBook([tag](Book *current) { current->setPageBackgroundPageNumberPosition(tag); }, true);
}

void BookEditorPane::pageNumberAlignmentChanged()
{
    const int tag = selectedTag(settingsControl<QComboBox>("bookSettingsPageNumberAlignmentPopupButton"));
    writeBook([tag](Book *current) { current->setPageBackgroundPageNumberAlignment(tag); }, true);
}

namespace {
// A missing well gives an invalid colour, which the handlers below pass on to the book as it is.
QColor wellColor(const ColorWell *well)
{
    return well ? well->color() : QColor();
}
} // namespace

// This handler and the next four differ only in their well and setter. The colour is read before
// writeBook and captured by value, and the preview is rebuilt since the pages carry it.
void BookEditorPane::pageBackgroundChapterTitleColorChanged()
{
    const QColor color = wellColor(settingsControl<ColorWell>("chapterTitleColorWell"));
    writeBook([color](Book *current) { current->setPageBackgroundChapterTitlePlatformColor(color); }, true);
}

void BookEditorPane::pageBackgroundChapterNumberColorChanged()
{
    const QColor color = wellColor(settingsControl<ColorWell>("chapterNumberColorWell"));
    writeBook([color](Book *current) { current->setPageBackgroundChapterNumberPlatformColor(color); }, true);
}

void BookEditorPane::pageBackgroundSectionTitleColorChanged()
{
    const QColor color = wellColor(settingsControl<ColorWell>("sectionTitleColorWell"));
    writeBook([color](Book *current) { current->setPageBackgroundSectionTitlePlatformColor(color); }, true);
}

void BookEditorPane::pageBackgroundSectionNumberColorChanged()
{
    const QColor color = wellColor(settingsControl<ColorWell>("sectionNumberColorWell"));
    writeBook([color](Book *current) { current->setPageBackgroundSectionNumberPlatformColor(color); }, true);
}

void BookEditorPane::pageBackgroundPageNumberColorChanged()
{
    const QColor color = wellColor(settingsControl<ColorWell>("pageNumberColorWell"));
    writeBook([color](Book *current) { current->setPageBackgroundPageNumberPlatformColor(color); }, true);
}

void BookEditorPane::pageBackgroundRendererStyleChanged()
{
    const int tag =
        selectedTag(settingsControl<QComboBox>("bookSettingsPageBackgroundRendererStylePopupButton"));
    if (!m_bookController)
        return;
    // The colours that the style resets are the wells' too.
    writeBook([this, tag](Book *) { m_bookController->setPageBackgroundRendererStyle(tag); }, true);
    // Has to follow the write, so that the wells show the colours the style has just set and not
    // the former ones.
    fillPageSettings();
}
