/*
 * Runs a search field with a clear button, an options button and room for more buttons at the
 * right. Each edit goes through searchStringChanged(), which tells the action, passes the text to
 * the search options and lays the bar out again. Option changes take another path: the options
 * controller loads and saves its values through this view into the preferences object, and reports
 * changes that are handed on to the delegate of the search options. teardown() undoes these links
 * and the destructor calls it too.
 */
#include "app/Lists/SectionedListSearchView.h"

#include "app/Controls/ApplicationTexts.h"

#include "app/Controls/ExternalViewWidget.h"
#include "app/MainWindow/OptionsPresenter.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Lists/SectionedListBaseSearchOptions.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/Localization.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {
QToolButton *smallButton(QWidget *parent, const char *image, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    // A click must not take the keyboard focus away from the search field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    button->setIcon(QIcon(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QLatin1String(image)))));
    button->setIconSize(QSize(16, 16));
    button->resize(16, 16);
    return button;
}
} // namespace

SectionedListSearchView::SectionedListSearchView(KeyValueCoding *objectForHandlingPreferences,
    SectionedListBaseSearchOptions *searchOptions, ManagedObjectContext *context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_preferences(objectForHandlingPreferences)
    , m_searchOptions(searchOptions)
{
    m_searchIcon = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SectionedListSearchIcon"));

    m_textField = new QLineEdit(this);
    m_textField->setObjectName(QStringLiteral("searchField"));
    m_textField->setFrame(false);
    m_textField->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(14));
    m_textField->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::Text, QColor::fromRgbF(0.4, 0.4, 0.4));
    palette.setColor(QPalette::Base, Qt::transparent);
    m_textField->setPalette(palette);
    m_textField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textField->setPlaceholderText(L("CoreCommon", "_Common_Search"));
    m_textField->resize(m_textField->sizeHint());
    // textEdited comes only from the user's typing, not from changes made by code, so code that
    // alters the text has to call searchStringChanged() itself.
    connect(m_textField, &QLineEdit::textEdited, this, [this] { searchStringChanged(); });

    m_clearButton = smallButton(this, "SectionedListClearSearchIcon", "clearButton");
    m_clearButton->hide();
    connect(m_clearButton, &QToolButton::clicked, this, [this] { clearSearchString(); });

    m_optionsButton = smallButton(this, "SectionedListSearchSettingsIcon", "optionsButton");
    connect(m_optionsButton, &QToolButton::clicked, this, [this] { openOptionsWidget(m_optionsButton); });
    // Lays the bar out at once, which uses the clear button without a null check, so both the
    // field and that button have to exist by now.
    addRightButton(m_optionsButton);

    auto *controller = new BaseOptionsController(m_searchOptions, context, this);
    // This view becomes the saving delegate before the search options get the controller, so
    // values loaded or saved from then on reach the preferences.
    setOptionsController(controller);
    if (m_searchOptions)
        m_searchOptions->configureWithOptionsController(controller);
    setMinimumHeight(minimalHeight());
    m_searchIconFraction = 0.5;
}

SectionedListSearchView::~SectionedListSearchView()
{
    teardown();
}

void SectionedListSearchView::teardown()
{
    // The destructor calls this again after an explicit teardown; the flag makes the second call
    // do nothing.
    if (m_tornDown)
        return;
    m_tornDown = true;
    if (m_optionsWidget && m_optionsWidget->isOpen())
        m_optionsWidget->close();
    // If closing has already deleted the widget, the QPointer is null and this does nothing.
    delete m_optionsWidget;
    // The search options let go of the controller before it is torn down.
    if (m_searchOptions)
        m_searchOptions->configureWithOptionsController(nullptr);
    if (m_optionsController) {
        m_optionsController->setOptionsSavingDelegate(nullptr);
        m_optionsController->teardown();
    }
    m_preferences = nullptr;
    m_action = nullptr;
}

int SectionedListSearchView::minimalHeight() const
{
    const int field = m_textField ? m_textField->sizeHint().height() : 0;
    // Both borders plus the tallest of icon, text field and right buttons, so none is cut off
    // vertically.
    return 2 * border().height() + std::max({searchIconSize().height(), field, rightButtonsHeight});
}

QString SectionedListSearchView::searchString() const
{
    return m_textField->text();
}

void SectionedListSearchView::clearSearchString()
{
    m_textField->clear();
    // clear() doesn't send textEdited, so the change is announced by hand.
    searchStringChanged();
}

void SectionedListSearchView::searchStringChanged()
{
    // The action runs before the search options get the new text, so it has to read searchString()
    // from this view to see the present one.
    if (m_action)
        m_action(this);
    const bool empty = m_textField->text().isEmpty();
    m_clearButton->setVisible(!empty);
    m_searchIconFraction = empty ? 0.5 : 1.0;
    if (m_searchOptions)
        m_searchOptions->setSearchString(m_textField->text());
    // Has to follow setVisible() above, because the field's right edge depends on whether the
    // clear button is hidden.
    layoutSearchViewSubViews();
    update();
}

// The view becomes the button's parent. The first button added stands furthest right and later
// ones go to its left.
void SectionedListSearchView::addRightButton(QToolButton *button)
{
    if (!button)
        return;
    button->setParent(this);
    m_rightButtons.append(button);
    // setParent() hides a widget, so it has to be shown again.
    button->show();
    layoutSearchViewSubViews();
}

// Places the buttons from the right border leftwards and returns the width taken, gaps included
// but not the border. Were the spacing 4, two buttons 16 wide would take 16 + 4 + 16 = 36.
int SectionedListSearchView::layoutRightButtons()
{
    int cursor = width() - border().width();
    int used = 0;
    bool first = true;
    for (const QPointer<QToolButton> &button : std::as_const(m_rightButtons)) {
        // A button deleted elsewhere leaves a null entry, which takes neither width nor a gap.
        if (!button)
            continue;
        const int w = button->width();
        if (!first) {
            cursor -= spacing().width();
            used += spacing().width();
        }
        button->setGeometry(
            cursor - w, int(std::floor((height() - rightButtonsHeight) / 2.0)), w, rightButtonsHeight);
        cursor -= w;
        used += w;
        first = false;
    }
    return used;
}

void SectionedListSearchView::layoutSearchViewSubViews()
{
    if (!m_textField)
        return;
    const int W = width(), H = height();
    const int bw = border().width(), sw = spacing().width();
    const int used = layoutRightButtons();
    // The gap before the right buttons is left out when there are none, and the clear button then
    // sits at the border.
    const int clearRight = used > 0 ? W - bw - used - sw : W - bw;
    m_clearButton->setGeometry(clearRight - 16, int(std::floor((H - 16) / 2.0)), 16, 16);
    const int x = bw + searchIconSize().width() + sw;
    const int h = m_textField->sizeHint().height();
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false while
    // the whole bar isn't on screen yet and give the field too much room.
    const int right = m_clearButton->isHidden() ? clearRight : clearRight - 16 - sw;
    m_textField->setGeometry(x, int(std::ceil((H - h) / 2.0)), std::max(0, right - x), h);
}

QRect SectionedListSearchView::searchIconRect() const
{
    const QRectF box(border().width(), std::floor((height() - searchIconSize().height()) / 2.0),
        searchIconSize().width(), searchIconSize().height());
    return BRDrawing_GeometryHelper::fittedRectInBounds(
        box, BRDrawing_ImagesHelper::sizeOfPlattformImage(m_searchIcon))
        .toRect();
}

void SectionedListSearchView::paintEvent(QPaintEvent *)
{
    if (m_searchIcon.isNull())
        return;
    QPainter painter(this);
    BRDrawing_ImagesHelper::drawPlattformImage(&painter, m_searchIcon, searchIconRect(),
        BRDrawing_ImagesHelper::CompositeSourceOver, m_searchIconFraction);
}

void SectionedListSearchView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSearchViewSubViews();
}

void SectionedListSearchView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shouldMakeFirstResponder)
        m_textField->setFocus(Qt::OtherFocusReason);
}

// Options ------------------------------------------------------------------------------------------

void SectionedListSearchView::setOptionsController(BaseOptionsController *controller)
{
    // Setting the same controller again changes nothing. Otherwise the former one loses this view
    // as its delegate first, so it no longer loads or saves here; it isn't deleted.
    if (m_optionsController == controller)
        return;
    if (m_optionsController)
        m_optionsController->setOptionsSavingDelegate(nullptr);
    m_optionsController = controller;
    if (controller)
        controller->setOptionsSavingDelegate(this);
}

// Builds the name of the options view: "Place" gives "SectionedListPlaceSearchOptions", while the
// three general entities share one view. Other names give an empty string, for which
// showSearchOptionsAttachedToView() opens nothing.
QString SectionedListSearchView::nibNameForEntityName(const QString &entityName)
{
    static const QStringList own = {QStringLiteral("Person"), QStringLiteral("Place"),
        QStringLiteral("Family"), QStringLiteral("Source"), QStringLiteral("ToDo"),
        QStringLiteral("BaseMedia")};
    if (own.contains(entityName))
        return QStringLiteral("SectionedList") + entityName + QStringLiteral("SearchOptions");
    if (entityName == QLatin1String("BaseObject") || entityName == QLatin1String("MediaContainer")
        || entityName == QLatin1String("SourceContainer"))
        return QStringLiteral("SectionedListBaseObjectSearchOptions");
    return QString();
}

QString SectionedListSearchView::nibName() const
{
    return m_searchOptions ? nibNameForEntityName(m_searchOptions->entityName()) : QString();
}

void SectionedListSearchView::openOptionsWidget(QWidget *sender)
{
    openOptionsAttachedToView(sender);
}

void SectionedListSearchView::openOptionsAttachedToView(QWidget *view)
{
    // The widget pointer is passed by reference, so the widget made on the first opening is kept
    // in m_optionsWidget for the next.
    showSearchOptionsAttachedToView(m_optionsController, nibName(), view, m_optionsWidget, this);
}

bool SectionedListSearchView::showSearchOptionsAttachedToView(BaseOptionsController *controller,
    const QString &nibName, QWidget *view, QPointer<ExternalViewWidget> &widget, QObject *widgetParent)
{
    if (!controller || nibName.isEmpty() || !view)
        return false;
    auto *presenter = qobject_cast<OptionsPresenter *>(controller->optionsPresenter());
    // The cast gives null both for no presenter and for one of another type; either way a new one
    // is made and handed to the controller, which owns it through the unique_ptr.
    if (!presenter) {
        presenter = new OptionsPresenter(controller, nibName);
        controller->setOptionsPresenter(std::unique_ptr<BaseOptionsPresenter>(presenter));
    }
    QWidget *optionsView = presenter->optionsView();
    if (!optionsView)
        return false;
    ApplicationTexts::localizeInterfaceTexts(optionsView, QStringLiteral("CoreSectionedList"));
    optionsView->adjustSize();
    // Made once and reused while it lives; if it was deleted, the QPointer is null and a new one
    // is made.
    if (!widget)
        widget = new ExternalViewWidget(optionsView, nullptr, widgetParent);
    widget->showAttachedToView(view, QSizeF(-1, -1), 1);
    return true;
}

// Called by the options controller, like saveValue(). After teardown the preferences are null:
// loading then gives an invalid QVariant, and saving drops the value.
QVariant SectionedListSearchView::loadValueForKey(const QString &key)
{
    return m_preferences ? m_preferences->valueForKey(key) : QVariant();
}

void SectionedListSearchView::saveValue(const QVariant &value, const QString &key)
{
    if (m_preferences)
        m_preferences->setValueForKey(value, key);
}

void SectionedListSearchView::optionsDidChangeForOptionsController(BaseOptionsController *)
{
    // Only passes the news on; the search text isn't touched, and without a delegate nothing
    // happens.
    if (m_searchOptions && m_searchOptions->searchOptionsDelegate())
        m_searchOptions->searchOptionsDelegate()->searchOptionsDidChange();
}
