/*
 * Builds the editor for a scope: a name field above a scrolling column with one row per filter, or
 * a message when there are none. ScopeEditView passes new filters to ScopeStackView, which keeps
 * its rows in step with the scope's filter list, and each ScopeFilterStackView builds controls
 * from its filter's components. Controls write straight into the filter's selection dictionary as
 * the user edits, so rows and scope share the same filter objects. The name is different: it stays
 * in its text field until saveChanges. Saving or discarding the filter edits is left to the scope.
 */
#include "app/Lists/Scopes/ScopeEditView.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/DateCheckTextField.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/Scopes/ScopeFilterComponents.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QCollator>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {
QString scopesText(const char *key)
{
    return L("CoreScopes", key);
}

constexpr int layoutAnimationMs = 150;
constexpr int fadeMs = 200;

// Rows and the message move only on screen and while the interface animates.
bool animates(const QWidget *view)
{
    return view->isVisible() && GUIAnimations::animateGUIElements();
}

QIcon iconNamed(const QString &name, int side)
{
    const QImage image = BRDrawing_ImagesHelper::imageNamed(name);
    if (image.isNull())
        return QIcon();
    // The image is fitted into the square without distortion: one of 40 by 20 with a side of 20
    // becomes 20 by 10.
    return QIcon(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The widget's height slides from one value to another, then done runs.
void slideHeight(QWidget *widget, int from, int to, const std::function<void()> &done)
{
    // The animation belongs to the widget, and the widget is also the context of the connection,
    // so done does not run once the widget is gone. The last maximum height stays set, so a widget
    // that lives on needs its limit lifted in done.
    auto *animation = new QPropertyAnimation(widget, "maximumHeight", widget);
    animation->setDuration(layoutAnimationMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QPropertyAnimation::finished, widget, done);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void setTransparent(QWidget *widget)
{
    // The widget stays in its layout and keeps its space; only its drawing is hidden. Setting an
    // effect replaces and deletes an earlier one.
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0.0);
    widget->setGraphicsEffect(effect);
}

// From transparent to opaque; the effect goes once it is done, so the widget draws as usual.
void fadeIn(QWidget *widget)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect)
        return;
    // No start value is given, so the fade begins at the opacity the effect has when it starts,
    // which is 0 after setTransparent.
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(fadeMs);
    animation->setEndValue(1.0);
    QObject::connect(
        animation, &QPropertyAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QIcon iconOfSize16(const QImage &image)
{
    if (image.isNull())
        return QIcon();
    return QIcon(QPixmap::fromImage(image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The choices of a label or type pop-up: the objects of an entity sorted by their shown title.
struct ObjectChoice
{
    QString title;
    QString uniqueID;
    QIcon icon;
};

// Collects the living objects that can be offered for a component. Only label and conclusion type
// components may be passed, because every kind other than Label is cast to the conclusion type
// component without a check. A null context gives an empty list.
QList<ObjectChoice> choicesForComponent(const ScopeFilterComponent *component, ManagedObjectContext *context)
{
    QList<ObjectChoice> choices;
    if (!context)
        return choices;
    if (component->kind() == ScopeFilterComponent::Kind::Label) {
        for (ManagedObject *object : context->objectsOfEntity(Label::entityNameOfClass()))
            if (auto *label = dynamic_cast<Label *>(object); label && label->isAlive())
                choices.append({label->title(), label->uniqueID(), iconOfSize16(label->icon())});
    } else {
        const auto *typed = static_cast<const ScopeFilterConclusionTypeComponent *>(component);
        for (ManagedObject *object : context->objectsOfEntity(typed->conclusionType()))
            if (auto *type = dynamic_cast<ConclusionType *>(object); type && type->isAlive())
                choices.append({type->localizedTypeNameStringForDisplay(), type->uniqueID(),
                    iconOfSize16(type->platformIcon())});
    }
    // The collator compares by the rules of the user's language rather than by character codes.
    // Objects with equal titles keep the order in which the context returned them.
    QCollator collator;
    std::stable_sort(
        choices.begin(), choices.end(), [&collator](const ObjectChoice &a, const ObjectChoice &b) {
            return collator.compare(a.title, b.title) < 0;
        });
    return choices;
}
} // namespace

ScopeNoFiltersMessageView::ScopeNoFiltersMessageView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("noFiltersMessage"));
    // The painting below needs the text to be lower than the height less 30, so at this minimum
    // height a message under 50 pixels high still shows.
    setMinimumHeight(80);
}

void ScopeNoFiltersMessageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 204));
    // The text is at most 600 wide and otherwise leaves 100 pixels free: a view 500 wide gives
    // 400, and one 800 wide gives 600 with 100 on either side. A view of 100 or less leaves no
    // width, and nothing is drawn.
    const int width = std::min(600, this->width() - 100);
    if (width <= 0)
        return;
    const QString message = scopesText("_Scopes_EditScope_NoFilters_Message");
    // The rectangle is made far taller than needed so that its height does not limit the
    // measurement. The flags must match those of drawText below, or the text would wrap
    // differently from what was measured.
    const QRect measured = painter.fontMetrics().boundingRect(
        QRect(0, 0, width, 10000), Qt::TextWordWrap | Qt::AlignHCenter, message);
    // Too little room: rather nothing than a clipped text.
    if (measured.height() >= height() - 30)
        return;
    const QRect target(
        (this->width() - width) / 2, (height() - measured.height()) / 2, width, measured.height());
    painter.drawText(target, Qt::TextWordWrap | Qt::AlignHCenter, message);
}

// A box that shows the person or place a filter refers to and opens a chooser on a click. It holds
// the filter by shared pointer and looks the component up by its key on each use. Both the small
// button and a press on the box itself lead to selectBaseObject.
ScopeFilterBaseObjectSelectionComponentView::ScopeFilterBaseObjectSelectionComponentView(
    const std::shared_ptr<ScopeBaseFilter> &filter, const QString &componentKey, QWidget *parent)
    : QWidget(parent)
    , m_filter(filter)
    , m_componentKey(componentKey)
{
    setObjectName(QStringLiteral("objectChooser_") + componentKey);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(22);
    setMinimumWidth(150);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 4, 0);
    layout->setSpacing(6);
    m_textField = new QLabel(this);
    m_textField->setObjectName(QStringLiteral("objectName"));
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::WindowText, QColor(64, 64, 64));
    m_textField->setPalette(palette);
    layout->addWidget(m_textField, 1);
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("chooseButton"));
    button->setAutoRaise(true);
    button->setIcon(iconNamed(QStringLiteral("SectionedListSearchIcon"), 14));
    button->setIconSize(QSize(14, 14));
    button->setFixedSize(14, 14);
    layout->addWidget(button);
    connect(
        button, &QToolButton::clicked, this, &ScopeFilterBaseObjectSelectionComponentView::selectBaseObject);
    updateText();
}

void ScopeFilterBaseObjectSelectionComponentView::updateText()
{
    const QString name = ScopeFilterBaseObjectSelectionComponent::displayNameForSelectedObjectInFilter(
        m_filter.get(), m_componentKey);
    if (!name.isEmpty()) {
        m_textField->setText(name);
        m_textField->setEnabled(true);
        return;
    }
    // Nothing is chosen yet, so a text that depends on the component's entity stands in, greyed by
    // disabling the label. The cast relies on makeControl creating this view only for components
    // of the kind BaseObjectSelection.
    const auto *component = static_cast<ScopeFilterBaseObjectSelectionComponent *>(
        m_filter->filterComponentForComponentKey(m_componentKey));
    m_textField->setText(component
            ? ScopeFilterBaseObjectSelectionComponent::displayNameForNoSelectedObjectForEntityName(
                component->entityName())
            : QString());
    m_textField->setEnabled(false);
}

void ScopeFilterBaseObjectSelectionComponentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixels put the one pixel wide outline on whole pixels instead of smearing it over
    // two. A box of 150 by 22 is outlined from 0.5, 1.5 to 149.5, 21.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 1.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 13));
    painter.drawRoundedRect(box.translated(0, 1), 4, 4);
    painter.setBrush(Qt::white);
    painter.setPen(QColor(181, 181, 181));
    painter.drawRoundedRect(box, 4, 4);
}

void ScopeFilterBaseObjectSelectionComponentView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        selectBaseObject();
}

// Opens the chooser that fits the component's entity, with the scope's context as its source.
// Nothing happens while an earlier chooser is still open, when the scope is gone, or for an entity
// other than Person and Place. The choice comes back later through widgetDidCommit.
void ScopeFilterBaseObjectSelectionComponentView::selectBaseObject()
{
    const auto *component = static_cast<ScopeFilterBaseObjectSelectionComponent *>(
        m_filter->filterComponentForComponentKey(m_componentKey));
    Scope *scope = m_filter->scope();
    if (!component || !scope || !scope->isAlive() || (m_widget && m_widget->isOpen()))
        return;
    ManagedObjectContext *context = scope->managedObjectContext();
    BaseFloatingWidget *widget = nullptr;
    if (component->entityName() == Person::entityNameOfClass())
        widget = new PersonSelectionWidget(context);
    else if (component->entityName() == Place::entityNameOfClass())
        widget = new PlaceSelectionWidget(context);
    if (!widget)
        return;
    // The target is set before the chooser is shown, so no commit can be missed.
    widget->setCommitTargetAndAction(this, &ScopeFilterBaseObjectSelectionComponentView::widgetDidCommit);
    m_widget = widget;
    widget->showAttachedToView(this, QSizeF(), 1);
}

// Takes the choice from whichever chooser committed; of several places only the first counts.
// Without a living object the earlier choice stays as it was.
void ScopeFilterBaseObjectSelectionComponentView::widgetDidCommit(BaseFloatingWidget *widget)
{
    ManagedObject *chosen = nullptr;
    if (auto *persons = qobject_cast<PersonSelectionWidget *>(widget))
        chosen = persons->selectedPerson();
    else if (auto *places = qobject_cast<PlaceSelectionWidget *>(widget)) {
        const QVariantList selected = places->selectedPlaces();
        chosen = selected.isEmpty() ? nullptr : kvcObjectAs<Place>(selected.first());
    }
    if (!chosen || !chosen->isAlive())
        return;
    // The filter stores the object's unique ID, not a pointer, so the stored choice does not
    // depend on the object staying in memory.
    m_filter->selectionDictionary().insert(m_componentKey, chosen->uniqueID());
    updateText();
}

// One row of the column: the filter's title, one control for each component key in the filter's
// order, and the delete button at the end. Keys for which makeControl returns null are left out.
// The title is measured against all filters the scope offers, not just those in use, so adding a
// filter does not shift the other rows.
ScopeFilterStackView::ScopeFilterStackView(
    ScopeStackView *column, const ScopeFilterPointer &filter, QWidget *parent)
    : QWidget(parent)
    , m_filter(filter)
    , m_column(column)
{
    setObjectName(QStringLiteral("filterRow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *title =
        new QLabel(L(QStringLiteral("CoreScopes"), QStringLiteral("_Scopes_Filter_") + filter->type()), this);
    title->setObjectName(QStringLiteral("filterTitle"));
    // As wide as the widest title a filter of this scope can have, so the controls line up.
    if (Scope *scope = filter->scope()) {
        int widest = 0;
        for (const ScopeAvailableFilter &offer : scope->availableFilters())
            widest = std::max(widest,
                title->fontMetrics().horizontalAdvance(
                    L(QStringLiteral("CoreScopes"), QStringLiteral("_Scopes_Filter_") + offer.type)));
        title->setMinimumWidth(widest);
    }
    layout->addWidget(title);
    for (const QString &key : filter->filterComponentKeys())
        if (QWidget *control = makeControl(key)) {
            control->setObjectName(QStringLiteral("component_") + key);
            layout->addWidget(control, control->sizePolicy().horizontalStretch());
            // The date field's calendar button stands in the row right after it: room for it.
            if (qobject_cast<DateCheckTextField *>(control))
                layout->addSpacing(control->sizeHint().height());
        }
    // This takes the spare width only when no control has a stretch factor. Text and number fields
    // have a factor of 1 and grow instead, and the delete button ends up at the right edge either
    // way.
    layout->addStretch(0);
    // A little more room before the delete button than between the controls.
    layout->addSpacing(10);
    auto *deleteButton = new QToolButton(this);
    deleteButton->setObjectName(QStringLiteral("deleteFilterButton"));
    deleteButton->setAutoRaise(true);
    deleteButton->setIcon(iconNamed(QStringLiteral("RemoveFilter"), 20));
    deleteButton->setIconSize(QSize(20, 20));
    deleteButton->setFixedSize(20, 20);
    layout->addWidget(deleteButton);
    connect(deleteButton, &QToolButton::clicked, this, &ScopeFilterStackView::deleteFilter);
}

// Creates the control for one component, shows the stored value in it and connects it so that
// edits go back under the same key. For labels, types and dates without a usable value it also
// writes a default into the filter, so merely building a row can change the filter.
QWidget *ScopeFilterStackView::makeControl(const QString &key)
{
    ScopeFilterComponent *component = m_filter->filterComponentForComponentKey(key);
    if (!component)
        return nullptr;
    // This has to be a reference, or the defaults inserted below would land in a copy and never
    // reach the filter.
    QVariantMap &selection = m_filter->selectionDictionary();
    const QVariant stored = selection.value(key);
    using Kind = ScopeFilterComponent::Kind;
    switch (component->kind()) {
    case Kind::Selection: {
        const auto *choices = static_cast<ScopeFilterSelectionComponent *>(component);
        auto *popUp = new QComboBox(this);
        popUp->setMinimumWidth(150);
        for (const QString &entry : choices->keys())
            popUp->addItem(choices->localizedNameForKey(entry), entry);
        // A stored value that matches no entry gives index -1, which leaves the pop-up without a
        // selection. Unlike the label pop-up below, no default is written here.
        popUp->setCurrentIndex(popUp->findData(stored.toString()));
        // The activated signal comes only from the user's choice, so setting the index above does
        // not write anything back.
        connect(popUp, &QComboBox::activated, this, [this, popUp, key](int index) {
            m_filter->selectionDictionary().insert(key, popUp->itemData(index).toString());
        });
        return popUp;
    }
    case Kind::Label:
    case Kind::ConclusionType: {
        auto *popUp = new QComboBox(this);
        popUp->setMaximumWidth(component->kind() == Kind::Label ? 160 : 220);
        Scope *scope = m_filter->scope();
        for (const ObjectChoice &choice :
            choicesForComponent(component, scope ? scope->managedObjectContext() : nullptr))
            popUp->addItem(choice.icon, choice.title, choice.uniqueID);
        // If the stored label has been deleted, findData gives -1 and the first entry by title is
        // both shown and stored. With no entries at all the index stays -1 and the stored value is
        // left alone.
        int index = popUp->findData(stored.toString());
        // A filter must name a label to select anything: the shown first one is the stored one.
        if (index < 0 && popUp->count() > 0) {
            index = 0;
            selection.insert(key, popUp->itemData(0).toString());
        }
        popUp->setCurrentIndex(index);
        connect(popUp, &QComboBox::activated, this, [this, popUp, key](int row) {
            m_filter->selectionDictionary().insert(key, popUp->itemData(row).toString());
        });
        return popUp;
    }
    case Kind::Text:
    case Kind::Number: {
        const auto *textComponent = static_cast<ScopeFilterTextComponent *>(component);
        auto *field = new QLineEdit(this);
        field->setMinimumWidth(100);
        field->setPlaceholderText(
            L(QStringLiteral("CoreScopes"), textComponent->placeholderLocalizationKey()));
        QSizePolicy policy = field->sizePolicy();
        policy.setHorizontalStretch(1);
        field->setSizePolicy(policy);
        if (component->kind() == Kind::Number) {
            field->setValidator(new QIntValidator(field));
            // Without this check an unset number would show as 0 and hide the placeholder.
            if (stored.isValid() && !stored.toString().isEmpty())
                field->setText(QString::number(stored.toLongLong()));
        } else {
            field->setText(stored.toString());
        }
        // The textEdited signal is not sent for setText, so filling in the stored value does not
        // count as an edit.
        connect(field, &QLineEdit::textEdited, this,
            [this, key](const QString &text) { textChanged(key, text); });
        m_componentKeyToView.insert(key, field);
        return field;
    }
    case Kind::Date: {
        auto *field = new DateCheckTextField(this, true);
        field->setMinimumWidth(100);
        QString text = stored.toString();
        if (text.isEmpty()) {
            // The row shows today and filters by what it shows.
            text = DateParser::stringFromDateInDefaultFormat(QDate::currentDate());
            selection.insert(key, text);
        }
        field->setText(text);
        connect(field, &QLineEdit::textEdited, this,
            [this, key](const QString &value) { textChanged(key, value); });
        // textChanged finds the field again through this map, as it needs the field's own verdict
        // on the date.
        m_componentKeyToView.insert(key, field);
        return field;
    }
    case Kind::BaseObjectSelection:
        return new ScopeFilterBaseObjectSelectionComponentView(m_filter, key, this);
    }
    return nullptr;
}

// Writes what the user typed into the filter, in the form its kind needs: texts and dates as
// strings, numbers as integers. It runs on each keystroke, so it also meets half-typed input.
void ScopeFilterStackView::textChanged(const QString &key, const QString &text)
{
    ScopeFilterComponent *component = m_filter->filterComponentForComponentKey(key);
    if (!component)
        return;
    QVariantMap &selection = m_filter->selectionDictionary();
    using Kind = ScopeFilterComponent::Kind;
    switch (component->kind()) {
    case Kind::Text:
        selection.insert(key, text);
        break;
    case Kind::Number:
        // Text that is not a number gives 0, for instance an emptied field or a lone minus sign,
        // while "-12" gives -12.
        selection.insert(key, text.toLongLong());
        break;
    case Kind::Date: {
        auto *field = qobject_cast<DateCheckTextField *>(m_componentKeyToView.value(key));
        if (!field)
            return;
        // checkDate has to run first, as dateIsValid is asked for its result right after. While a
        // date is half typed the filter keeps the last valid one. An emptied field is stored as
        // empty, and makeControl turns that into today when a row is next built for the filter.
        field->checkDate();
        if (text.isEmpty() || field->dateIsValid())
            selection.insert(key, text);
        break;
    }
    default:
        break;
    }
}

void ScopeFilterStackView::showEvent(QShowEvent *event)
{
    // Qt shows the children before it sends this event to their parent, so the fields below have
    // already been shown.
    QWidget::showEvent(event);
    // The calendar buttons exist once their fields are shown; in a filter row they are always at hand.
    for (DateCheckTextField *field : findChildren<DateCheckTextField *>())
        field->setAlphaValueOfPickerButtonUnanimated(1.0);
}

// The column removes the row along with the filter, so this object may already be hidden and
// waiting for deletion when the call returns.
void ScopeFilterStackView::deleteFilter()
{
    if (m_column)
        m_column->deleteFilter(m_filter);
}

ScopeStackView::ScopeStackView(Scope *scope, QWidget *parent)
    : QWidget(parent)
    , m_scope(scope)
{
    setObjectName(QStringLiteral("scopeStackView"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(12);
    // This stretch stays the last item of the layout, and addRow and updateMessage reach it as
    // count() - 1. It must exist before updateView runs.
    m_layout->addStretch(1);
    updateView();
}

// Rebuilds all rows from the scope's filter list without animation; a missing or deleted scope
// leaves just the message. The rows are deleted at once, so this must not be called from a signal
// that one of their controls is still sending.
void ScopeStackView::updateView()
{
    for (ScopeFilterStackView *row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    if (m_scope && m_scope->isAlive()) {
        const QList<ScopeFilterPointer> filters = m_scope->scopeFilters();
        for (int i = 0; i < filters.size(); ++i)
            addRow(filters.at(i), i, false);
    }
    updateMessage(false);
}

void ScopeStackView::addRow(const ScopeFilterPointer &filter, int index, bool animated)
{
    // The message goes before the row is inserted, as it would otherwise take up a place in the
    // layout and the row's index would no longer fit. The stretch at the end gets its factor back,
    // so the rows stand at the top.
    if (m_messageView) {
        delete m_messageView;
        m_messageView = nullptr;
        m_layout->setStretch(m_layout->count() - 1, 1);
    }
    auto *row = new ScopeFilterStackView(this, filter, this);
    m_layout->insertWidget(index, row);
    m_rows.insert(index, row);
    if (!animated)
        return;
    // The rows below make room first, then the new one fades in.
    setTransparent(row);
    const int height = row->sizeHint().height();
    row->setMaximumHeight(0);
    slideHeight(row, 0, height, [row] {
        // The slide leaves the row limited to the height measured above; lifting the limit lets it
        // follow its contents again.
        row->setMaximumHeight(QWIDGETSIZE_MAX);
        fadeIn(row);
    });
}

// Brings the message in line with m_rows: shown when there are no rows, removed otherwise. It
// changes nothing when they already agree, so it may be called repeatedly.
void ScopeStackView::updateMessage(bool animated)
{
    if (m_rows.isEmpty() && !m_messageView) {
        m_messageView = new ScopeNoFiltersMessageView(this);
        m_layout->insertWidget(0, m_messageView, 1);
        // The message takes the whole column, so that it stands in its middle.
        m_layout->setStretch(m_layout->count() - 1, 0);
        if (animated) {
            setTransparent(m_messageView);
            fadeIn(m_messageView);
        }
    } else if (!m_rows.isEmpty() && m_messageView) {
        delete m_messageView;
        m_messageView = nullptr;
    }
    if (!m_messageView)
        m_layout->setStretch(m_layout->count() - 1, 1);
}

void ScopeStackView::addFilter(const ScopeFilterPointer &filter)
{
    if (!filter || !m_scope || !m_scope->isAlive())
        return;
    // The filter goes to the front of both the scope's list and the rows, so a later updateView
    // shows the same order. Nothing is saved at this point.
    m_scope->scopeFilters().insert(0, filter);
    addRow(filter, 0, animates(this));
}

// Removes every row whose filter equals the given one, and then the equal filters from the scope's
// list. Both steps use isEqual, so if the scope holds two equal filters, both go along with their
// rows. Nothing is saved here.
void ScopeStackView::deleteFilter(const ScopeFilterPointer &rowFilter)
{
    // The caller's reference usually lives in the row that goes: hold the filter while it does.
    const ScopeFilterPointer filter = rowFilter;
    if (!filter || !m_scope)
        return;
    const bool animated = animates(this);
    // The loop takes rows out of m_rows, so it walks over a copy.
    const QList<ScopeFilterStackView *> rows = m_rows;
    for (ScopeFilterStackView *row : rows) {
        if (!row->filter()->isEqual(*filter))
            continue;
        m_rows.removeOne(row);
        if (!animated) {
            // The row's own button is still delivering its click.
            row->hide();
            // Without a parent the row leaves the layout at once, and only the deferred deletion
            // still frees it.
            row->setParent(nullptr);
            row->deleteLater();
            continue;
        }
        // The row goes at once; the rows below close the gap, then the message may show.
        row->setEnabled(false);
        setTransparent(row);
        // The column may be destroyed before the slide ends. The row needs no such guard, as it is
        // the context of the connection in slideHeight.
        QPointer<ScopeStackView> self(this);
        slideHeight(row, row->height(), 0, [self, row] {
            row->deleteLater();
            if (self)
                self->updateMessage(true);
        });
    }
    m_scope->scopeFilters().removeIf([&filter](const ScopeFilterPointer &f) { return f->isEqual(*filter); });
    // In the animated case the end of each slide calls updateMessage. It looks at m_rows at that
    // moment, so a filter added meanwhile keeps the message away.
    if (!animated)
        updateMessage(false);
}

void ScopeStackView::saveChanges()
{
    if (m_scope && m_scope->isAlive())
        m_scope->saveChanges();
}

// Lays out the name row and the filter column between two lines and listens for changes to the
// scope. The scope may be null: the name field then shows the display form of an empty name and no
// changes are observed.
ScopeEditView::ScopeEditView(Scope *scope, QWidget *parent)
    : QWidget(parent)
    , m_scope(scope)
{
    setObjectName(QStringLiteral("scopeEditView"));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(20, 20, 20, 20);
    main->setSpacing(0);

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(new QLabel(scopesText("_Scopes_EditScope_ScopeName"), this));
    m_scopeNameTextField = new QLineEdit(this);
    m_scopeNameTextField->setObjectName(QStringLiteral("scopeNameTextField"));
    m_scopeNameTextField->setText(Scope::scopeNameToDisplayForName(scope ? scope->scopeName() : QString()));
    nameRow->addWidget(m_scopeNameTextField, 1);
    main->addLayout(nameRow);
    main->addSpacing(20);
    // Only typing reports to the delegate; a name set by the code does not.
    connect(m_scopeNameTextField, &QLineEdit::textEdited, this, [this] {
        if (m_delegate)
            m_delegate->settingsChangedInScopeEditView(this);
    });

    auto separator = [this] {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    main->addWidget(separator());
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("filtersScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // The column is stretched to fill the visible area, which gives the message room to stand in
    // the middle and lets the stretch below the rows work.
    m_scrollView->setWidgetResizable(true);
    m_scopeStackView = new ScopeStackView(scope, m_scrollView);
    m_scrollView->setWidget(m_scopeStackView);
    main->addWidget(m_scrollView, 1);
    main->addWidget(separator());

    if (scope && scope->managedObjectContext())
        connect(scope->managedObjectContext(), &ManagedObjectContext::objectsDidChange, this,
            [this](const ObjectsChange &change) {
                if (!m_scope || !m_scope->isAlive())
                    return;
                // A scope renamed elsewhere shows its new name here. If the field already holds
                // the stored name, as after saving from this view, it is left alone and the cursor
                // does not jump.
                if (change.changedKey(m_scope, QStringLiteral("scopeName"))
                    && m_scopeNameTextField->text() != m_scope->scopeName())
                    m_scopeNameTextField->setText(Scope::scopeNameToDisplayForName(m_scope->scopeName()));
            });
}

ScopeEditView::~ScopeEditView() = default;

// Adds one menu item for each filter the scope offers. The actions belong to the menu, and
// triggering one adds the filter through addScopeFilter.
void ScopeEditView::addMenuItemsForAddFilter(QMenu *menu)
{
    if (!m_scope || !m_scope->isAlive())
        return;
    for (const ScopeAvailableFilter &offer : m_scope->availableFilters()) {
        if (offer.prependSeparator)
            menu->addSeparator();
        QAction *item = menu->addAction(L(QStringLiteral("CoreScopes"), offer.localizationKey));
        item->setObjectName(QStringLiteral("addFilter_") + offer.type);
        // Class and type are captured as copies, because the action fires long after the loop's
        // reference has ended.
        connect(item, &QAction::triggered, this, [this, filterClass = offer.filterClass, type = offer.type] {
            addScopeFilter(filterClass, type);
        });
    }
}

void ScopeEditView::addScopeFilter(const QString &filterClass, const QString &type)
{
    // The scope is checked again, as it may have been deleted while the menu was open.
    if (!m_scope || !m_scope->isAlive())
        return;
    if (ScopeFilterPointer filter = m_scope->filterOfClass(filterClass, type))
        m_scopeStackView->addFilter(filter);
}

// Only the name is checked: it must not be empty, though a name of spaces passes. The filters play
// no part.
bool ScopeEditView::checkSettings() const
{
    return !m_scopeNameTextField->text().isEmpty();
}

// Saves the filters through the column and then takes over the name. An empty name is skipped and
// the scope keeps its old one; an unchanged name is not set again.
void ScopeEditView::saveChanges()
{
    if (!m_scope || !m_scope->isAlive())
        return;
    m_scopeStackView->saveChanges();
    const QString name = m_scopeNameTextField->text();
    if (!name.isEmpty() && name != m_scope->scopeName())
        m_scope->setScopeName(name);
}

// The controls have already written into the filters, so undoing the edits is the scope's task.
// Neither the rows nor the name field are refreshed here.
void ScopeEditView::discardChanges()
{
    if (m_scope && m_scope->isAlive())
        m_scope->discardUnsavedChanges();
}
