/*
 * Lists persons with their placed events beside the globe and keeps list and globe in step. A
 * search text and the pane's time frame pass through setupDataSource and buildLists into records,
 * which the tree model shows and the pin controller draws. A row selection is first narrowed by
 * selectionChanged, then applied to the globe by applySelectionRule; a pick on the globe comes
 * back through selectEvent as a row selection. The expensive listing is kept between searches and
 * dropped when the model's objects change. Setup has to run before the tree has rows, and the
 * globe is optional throughout.
 */
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_PersonSelection.h"

#include "app/Controls/ValueTransformers/PersonGenderIcons.h"
#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_MainView.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChange.h"
#include "KinweaveCore/Support/Parallel.h"

#include "platform/ClassRegistry.h"
#include "platform/Deferred.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

KW_REGISTER_SUBVIEW_CONTROLLER(VirtualGlobePane_PersonSelection)

namespace {
constexpr double pi = 3.14159265358979323846;
const QString rebuildCall = QStringLiteral("performDelayedRebuild");

// Sizes are in pixels because the cells place their text by fixed pixel offsets.
QFont systemFont(int pixelSize, bool bold = false)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The rectangle is made practically endless in height, so only the width decides where lines
// break. An empty text takes no height, which lets the description of an undated event start at
// the top of its cell.
qreal textHeight(const QString &text, const QFont &font, qreal width)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
}

// Gives null both for an empty wrapper and for a wrapped object that is not an Event, so callers
// need a single check.
Event *eventOf(const OSMObjectPtr &wrapper)
{
    return wrapper ? dynamic_cast<Event *>(wrapper->managedObject()) : nullptr;
}

// Cocoa's order of dates: none before any.
} // namespace

// MARK: model

OSMPersonSelectionModel::OSMPersonSelectionModel(VirtualGlobePane_PersonSelection *owner)
    : QAbstractItemModel(owner)
    , m_owner(owner)
{
}

// Row 0 is the record that gathers the events of everyone listed, and person records follow it:
// row 3 is personDicts at 2. A row beyond the end gives a null record, since value() returns a
// default there.
PersonEventsDictPtr OSMPersonSelectionModel::recordOfRow(int row) const
{
    if (row == 0)
        return m_owner->allEventObjectsDict();
    return m_owner->personDicts().value(row - 1);
}

// Record rows carry 0 as internal id, event rows their record's row + 1.
QModelIndex OSMPersonSelectionModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
}

// The internal id alone names the parent. An event row with id 3 belongs to the record in row 2,
// which is personDicts at 1; id 0 marks a record, which has no parent.
QModelIndex OSMPersonSelectionModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

// With three persons the top level has four rows, the extra one being the record of all events.
// That row is there even when no person matches, but before the first setup the record is null and
// the tree is empty. Event rows have no children.
int OSMPersonSelectionModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_owner->allEventObjectsDict() ? int(m_owner->personDicts().size()) + 1 : 0;
    if (parent.internalId() != 0)
        return 0;
    const PersonEventsDictPtr record = recordOfRow(parent.row());
    return record ? int(record->events.size()) : 0;
}

bool OSMPersonSelectionModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

PersonEventsDictPtr OSMPersonSelectionModel::recordAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() != 0)
        return {};
    return recordOfRow(index.row());
}

// The record is found from the internal id and the event from the row, so an index is only good
// for the lists it was made from. Indexes held across a reload would point at other events.
OSMObjectPtr OSMPersonSelectionModel::eventAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == 0)
        return {};
    const PersonEventsDictPtr record = recordOfRow(int(index.internalId() - 1));
    return record ? record->events.value(index.row()) : OSMObjectPtr();
}

// The inverse of recordOfRow. The record of all events is checked first because it is not in
// personDicts; a null or unlisted record gives an invalid index.
QModelIndex OSMPersonSelectionModel::indexForRecord(const PersonEventsDictPtr &record) const
{
    if (record && record == m_owner->allEventObjectsDict())
        return index(0, 0);
    const qsizetype row = m_owner->personDicts().indexOf(record);
    return row < 0 ? QModelIndex() : index(int(row) + 1, 0);
}

// The event is looked up by its wrapper within this record. The wrapper has to come from the same
// set of records, so selectEvent first asks dictionaryForPerson which record to search.
QModelIndex OSMPersonSelectionModel::indexForEvent(
    const PersonEventsDictPtr &record, const OSMObjectPtr &event) const
{
    const QModelIndex parent = indexForRecord(record);
    const qsizetype row = parent.isValid() ? record->events.indexOf(event) : -1;
    return row < 0 ? QModelIndex() : index(int(row), 0, parent);
}

QVariant OSMPersonSelectionModel::data(const QModelIndex &index, int role) const
{
    if (const PersonEventsDictPtr record = recordAt(index)) {
        auto *person = record->person ? dynamic_cast<Person *>(record->person->managedObject()) : nullptr;
        if (role == Qt::DisplayRole)
            return OSMPersonCell::nameOf(*record);
        if (role == Qt::ToolTipRole && person)
            return QStringLiteral("%1 %2").arg(person->firstName(), person->lastName());
        // The role hands out a bare pointer that owns nothing. It is valid only while a list still
        // holds the record, so it must not be kept across a setup.
        if (role == RecordRole)
            return QVariant::fromValue(static_cast<void *>(record.get()));
        return {};
    }
    if (Event *event = eventOf(eventAt(index))) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return event->objectDescription();
        if (role == EventRole)
            return QVariant::fromValue(static_cast<void *>(event));
    }
    return {};
}

Qt::ItemFlags OSMPersonSelectionModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// MARK: cells

QString OSMPersonCell::nameOf(const PersonEventsDict &record)
{
    auto *person = record.person ? dynamic_cast<Person *>(record.person->managedObject()) : nullptr;
    // A record without a person is the one of all events and takes the localized name for all
    // persons.
    return person ? person->fullName() : L("VirtualGlobePane", "_VirtualGlobePane_AllPersons");
}

void OSMPersonCell::draw(
    QPainter *painter, const QRectF &frame, const PersonEventsDict &record, bool highlighted)
{
    auto *person = record.person ? dynamic_cast<Person *>(record.person->managedObject()) : nullptr;
    const QString badge = QString::number(record.events.size());
    const QImage icon = person ? PersonGenderIcons::genderIcon(person->gender()) : QImage();
    const QColor nameColor = highlighted ? Qt::white : Qt::black;
    const QColor badgeText = highlighted ? Qt::white : QColor::fromRgbF(0, 0, 0, 0.5f);
    const QColor badgeFill = highlighted ? QColor::fromRgbF(1, 1, 1, 0.3f) : QColor::fromRgbF(0, 0, 0, 0.1f);
    const qreal x = frame.x(), y = frame.y(), W = frame.width(), H = frame.height();
    const QFont badgeFont = systemFont(11);
    // The badge grows with its number but is at least 16 wide, which with the corner radius of 8
    // makes the smallest one a circle.
    const qreal w = std::max<qreal>(16, QFontMetricsF(badgeFont).horizontalAdvance(badge) + 8);
    const QRectF badgeRect(x + W - 4 - w, y + std::floor((H - 16) * 0.5), w, 16);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(badgeRect, 8, 8);
    painter->fillPath(path, badgeFill);
    painter->setFont(badgeFont);
    painter->setPen(badgeText);
    painter->drawText(badgeRect.translated(0, 1), Qt::AlignCenter, badge);
    const qreal i = icon.isNull() ? 0 : 24;
    // The name ends 12 pixels before the badge whether or not there is an icon. In a frame 200
    // wide at x 0 with a badge 16 wide, the badge starts at 180; the name runs from 29 to 168 with
    // an icon and from 5 to 168 without.
    const QRectF nameRect(x + 5 + i, y + 5, W - 21 - w - i, H - 10);
    const QFont nameFont = systemFont(13);
    painter->setFont(nameFont);
    painter->setPen(nameColor);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(nameFont).elidedText(nameOf(record), Qt::ElideMiddle, nameRect.width()));
    if (!icon.isNull())
        painter->drawImage(QRectF(x + 5, y + 6, 16, 16), icon);
    painter->restore();
}

QFont OSMEventCell::dateFont()
{
    return systemFont(11, true);
}

QFont OSMEventCell::eventDescriptionFont()
{
    return systemFont(11);
}

// The 42 is the strip at the left that draw keeps for the icon, so a cell 242 wide wraps its text
// at 200. Fonts and text width here have to match those in draw, or the text is cut off or leaves
// a gap. The minimum of 16 holds for an event with neither date nor description.
qreal OSMEventCell::heightOfCellForDate(const QString &date, const QString &eventDescription, qreal width)
{
    return std::max<qreal>(16,
        textHeight(date, dateFont(), width - 42)
            + textHeight(eventDescription, eventDescriptionFont(), width - 42));
}

void OSMEventCell::draw(QPainter *painter, const QRectF &frame, ManagedObject *object, bool highlighted)
{
    auto *event = dynamic_cast<Event *>(object);
    if (!event)
        return;
    painter->save();
    if (ConclusionType *type = event->conclusionType()) {
        const QImage icon = type->platformIcon();
        if (!icon.isNull())
            painter->drawImage(iconRectForCellFrame(frame), icon);
    }
    painter->setPen(highlighted ? Qt::white : Qt::black);
    const qreal left = frame.x() + 42, width = frame.width() - 42;
    const QString date = event->dateStringForSearching();
    // Measured again with the width used for the row height, because the description starts where
    // the wrapped date ends.
    const qreal dateHeight = textHeight(date, dateFont(), width);
    painter->setFont(dateFont());
    painter->drawText(QRectF(left, frame.y(), width, dateHeight), Qt::TextWordWrap, date);
    painter->setFont(eventDescriptionFont());
    painter->drawText(QRectF(left, frame.y() + dateHeight, width, frame.height() - dateHeight),
        Qt::TextWordWrap, event->objectDescription());
    painter->restore();
}

void OSMPersonSelectionDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *model = qobject_cast<const OSMPersonSelectionModel *>(index.model());
    if (!model)
        return;
    const bool highlighted = option.state & QStyle::State_Selected;
    if (const PersonEventsDictPtr record = model->recordAt(index)) {
        OSMPersonCell::draw(painter, QRectF(option.rect), *record, highlighted);
        return;
    }
    if (const OSMObjectPtr event = model->eventAt(index)) {
        // Event rows span the column from its left edge, not indented under their person.
        const QRectF frame(0, option.rect.y(), option.rect.right() + 1, option.rect.height());
        OSMEventCell::draw(painter, frame, event->managedObject(), highlighted);
    }
}

QSize OSMPersonSelectionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *model = qobject_cast<const OSMPersonSelectionModel *>(index.model());
    if (!model)
        return {};
    if (model->recordAt(index))
        return QSize(option.rect.width(), 30);
    Event *event = eventOf(model->eventAt(index));
    if (!event)
        return QSize(0, 0);
    // The whole column width is used, not the option's rectangle, because paint lets event rows
    // start at the left edge. Measuring the indented width would wrap the text earlier than it is
    // drawn and make rows too tall.
    auto *view = qobject_cast<const QTreeView *>(option.widget);
    const qreal width = view ? view->columnWidth(0) : option.rect.width();
    return QSize(int(width),
        int(std::ceil(OSMEventCell::heightOfCellForDate(
            event->dateStringForSearching(), event->objectDescription(), width))));
}

// MARK: outline

OSMPersonSelectionOutlineView::OSMPersonSelectionOutlineView(QWidget *parent)
    : AquaSelectionOutlineView(parent)
{
    setObjectName(QStringLiteral("personOutlineView"));
    setHeaderHidden(true);
    setIndentation(triangleIndentation);
    // Several persons can be selected together; the narrower rules, such as a single event at a
    // time, are enforced afterwards by selectionChanged.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Event rows differ in height with their wrapped text, so the view has to ask the delegate for
    // each row's size and not reuse the first one.
    setUniformRowHeights(false);
    // A view does not take ownership of its delegate, so the parent given here is what deletes it.
    setItemDelegate(new OSMPersonSelectionDelegate(this));
    setFrameShape(QFrame::NoFrame);
}

void OSMPersonSelectionOutlineView::drawRow(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    AquaSelectionOutlineView::drawRow(painter, option, index);
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    if (!selected && !index.parent().isValid()) {
        const QRect row(0, option.rect.y(), viewport()->width(), option.rect.height());
        // A pen of width 0 is one device pixel wide at any scale, and the half pixel in y puts the
        // line on a pixel centre. Selected rows go without the line.
        painter->setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.1f), 0));
        painter->drawLine(QPointF(row.x() + 15, row.y() + 0.5), QPointF(row.right(), row.y() + 0.5));
    }
}

void OSMPersonSelectionOutlineView::drawBranches(
    QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // Event rows draw over their indentation; only records, which have events, show a triangle.
    if (index.parent().isValid() || !model() || !model()->hasChildren(index))
        return;
    const QImage picture = BRDrawing_ImagesHelper::imageNamed(
        isExpanded(index) ? QStringLiteral("OSMTriangleOn") : QStringLiteral("OSMTriangleOff"));
    if (picture.isNull())
        return;
    const QSizeF size = picture.deviceIndependentSize();
    const QRectF area(rect.right() + 1 - indentation(), rect.top(), indentation(), rect.height());
    painter->drawImage(QRectF(area.center() - QPointF(size.width(), size.height()) / 2, size), picture);
}

// MARK: controller

VirtualGlobePane_PersonSelection::VirtualGlobePane_PersonSelection(FunctionPaneContainerView *container)
    : BaseFunctionPaneContainerSubViewController(container)
    , m_model(new OSMPersonSelectionModel(this))
{
}

VirtualGlobePane_PersonSelection::~VirtualGlobePane_PersonSelection()
{
    teardown();
}

// Everything that could call back into this object is cut before the base class tears down: the
// pending rebuild, the context's change signal and the pin controller's handler. The destructor
// calls it as well, so each step has to bear being run again.
void VirtualGlobePane_PersonSelection::teardown()
{
    Deferred::cancel(this, rebuildCall);
    disconnect(m_contextConnection);
    if (OSMPinController *pins = pinController())
        pins->setSelectionHandler({});
    BaseFunctionPaneContainerSubViewController::teardown();
}

QString VirtualGlobePane_PersonSelection::subViewDisplayName() const
{
    return L("VirtualGlobePane", "_VirtualGlobePane_Persons");
}

bool VirtualGlobePane_PersonSelection::manuallyCreateContentView()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 0, 0);
    layout->setSpacing(4);
    m_searchField = new QLineEdit(content);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setPlaceholderText(L("VirtualGlobePane", "_VirtualGlobePane_Search"));
    m_outline = new OSMPersonSelectionOutlineView(content);
    // The model is set before the connections below because setModel gives the view a new
    // selection model; a connection made to an earlier one would no longer report selections.
    m_outline->setModel(m_model);
    layout->addWidget(m_searchField);
    layout->addWidget(m_outline, 1);
    connect(
        m_searchField, &QLineEdit::textChanged, this, &VirtualGlobePane_PersonSelection::searchStringChanged);
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &VirtualGlobePane_PersonSelection::selectionChanged);
    connect(
        m_outline, &QAbstractItemView::doubleClicked, this, &VirtualGlobePane_PersonSelection::doubleClicked);
    setContentView(content);
    return true;
}

void VirtualGlobePane_PersonSelection::subViewDidAddToContainerView()
{
    BaseFunctionPaneContainerSubViewController::subViewDidAddToContainerView();
    if (OSMPinController *pins = pinController()) {
        // The handler is stored in the pin controller, which belongs to another view, so it holds
        // a guarded pointer and does nothing once this controller is gone.
        QPointer<VirtualGlobePane_PersonSelection> self(this);
        pins->setSelectionHandler([self](const OSMObjectPtr &event, const OSMObjectPtr &person) {
            if (self)
                self->selectEvent(event, person);
        });
    }
    setup();
    if (ManagedObjectContext *context = managedObjectContext())
        m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this,
            &VirtualGlobePane_PersonSelection::objectsDidChange);
}

// The globe lives in a sibling sub view that is looked up by name on each call and not cached,
// since it can be absent or replaced. Null is an ordinary answer, for instance where there is no
// OpenGL, and callers have to check for it.
OSMOpenGLView *VirtualGlobePane_PersonSelection::openGLView() const
{
    FunctionPaneContainerView *container = functionPaneContainerView();
    auto *main = container
        ? qobject_cast<VirtualGlobePane_MainView *>(container->functionPaneSubViewControllerWithName(
            QString::fromLatin1(VirtualGlobePaneKeys::MainViewName)))
        : nullptr;
    return main ? main->openGLView() : nullptr;
}

OSMPinController *VirtualGlobePane_PersonSelection::pinController() const
{
    OSMOpenGLView *view = openGLView();
    return view ? view->pinController() : nullptr;
}

// Puts setup off by a short delay. The call is filed under rebuildCall, the name by which setup
// and teardown cancel it, so a search typed in the meantime does the work at once and the delayed
// run falls away.
void VirtualGlobePane_PersonSelection::rebuild()
{
    QPointer<VirtualGlobePane_PersonSelection> self(this);
    Deferred::call(this, rebuildCall, rebuildDelayMs, [self] {
        if (self)
            self->setup();
    });
}

void VirtualGlobePane_PersonSelection::searchStringChanged()
{
    setup();
}

void VirtualGlobePane_PersonSelection::objectsDidChange(const ObjectsChange &change)
{
    // Any change may touch what the kept listing holds (a family's events, a date): the next
    // search lists anew.
    m_listing.reset();
    for (const char *entity : {"Coordinate", "Person", "Place", "Event"})
        if (change.containsEntity(QString::fromLatin1(entity))) {
            // One matching entity is enough, and returning here asks for a single rebuild per
            // change. A change that touches none of the four leaves the lists on screen as they
            // are until the next setup.
            rebuild();
            return;
        }
}

// Splits at spaces, drops repeats and puts longer words first: "T New Town New" gives "Town",
// "New", "T". Long words tend to match fewer persons, and personsMatching builds its full set from
// the first term only. Repeats are compared with case, so "new" and "New" both stay.
QStringList VirtualGlobePane_PersonSelection::searchTerms(const QString &text)
{
    QStringList terms;
    for (const QString &term : text.split(QLatin1Char(' ')))
        if (!term.isEmpty() && !terms.contains(term))
            terms.append(term);
    std::stable_sort(
        terms.begin(), terms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return terms;
}

QList<VirtualGlobePane_PersonSelection::SearchTerm>
VirtualGlobePane_PersonSelection::compoundSearchFetchPredicates(const QString &text)
{
    QList<SearchTerm> terms;
    // The typed text is only ever an argument of the format, never part of it.
    static const QString byPlace = QStringLiteral("place CONTAINS[cd] %@");
    for (const QString &term : searchTerms(text))
        terms.append({term, Predicate::predicateWithFormat(byPlace, {term})});
    return terms;
}

// Without terms the fetch itself sorts by name. With terms the persons come out of a set, which
// has no order, so they are sorted here by the same descriptors to give both ways the same order.
QList<ManagedObject *> VirtualGlobePane_PersonSelection::searchPersons(
    ManagedObjectContext *context, const QString &text)
{
    FetchRequest request(QStringLiteral("Person"));
    request.sortDescriptors = {SortDescriptor(
        QStringLiteral("cached_fullNameForSorting"), true, SortDescriptor::Comparison::LocalizedCompare)};
    const QList<SearchTerm> terms = compoundSearchFetchPredicates(text);
    // Spaces alone give no term and so list everyone.
    if (terms.isEmpty())
        return context->executeFetchRequest(request);
    const QSet<ManagedObject *> kept = personsMatching(context, terms);
    QList<Person *> persons;
    persons.reserve(kept.size());
    for (ManagedObject *person : kept)
        persons.append(static_cast<Person *>(person));
    SortDescriptor::sortObjects(persons, request.sortDescriptors);
    return {persons.cbegin(), persons.cend()};
}

// Each term has to match, but each may match in its own way, by name or by the place of one of the
// person's own events. For "Ann York" a person named Ann with an event in York is kept. Events of
// a family do not count here. An empty list of terms gives an empty set, not everyone, so callers
// handle that case first.
QSet<ManagedObject *> VirtualGlobePane_PersonSelection::personsMatching(
    ManagedObjectContext *context, const QList<SearchTerm> &terms)
{
    QSet<ManagedObject *> kept;
    bool first = true;
    for (const SearchTerm &term : terms) {
        // Names through the context's folded name column (each distinct name folded once), places
        // by their own fetch: there are few of them.
        QList<ManagedObject *> named;
        context->objectsWhoseTextContainsAllWords(
            QStringLiteral("Person"), QStringLiteral("cached_fullName"), {term.term}, &named);
        FetchRequest places(QStringLiteral("Place"));
        places.predicate = term.byPlace;
        const QList<ManagedObject *> placesFound = context->executeFetchRequest(places);
        if (first) {
            kept = QSet<ManagedObject *>(named.cbegin(), named.cend());
            for (ManagedObject *place : placesFound)
                for (Event *event : static_cast<Place *>(place)->events())
                    if (auto *own = dynamic_cast<PersonEvent *>(event); own && own->person())
                        kept.insert(own->person());
        } else {
            // A later, shorter term often matches nearly every place ("T" of "Town"): only the
            // persons still kept are looked at.
            const QSet<ManagedObject *> byName(named.cbegin(), named.cend());
            const QSet<ManagedObject *> at(placesFound.cbegin(), placesFound.cend());
            kept.removeIf([&](ManagedObject *person) {
                if (byName.contains(person))
                    return false;
                const QList<PersonEvent *> events = static_cast<Person *>(person)->events();
                return std::none_of(events.cbegin(), events.cend(),
                    [&](PersonEvent *event) { return at.contains(event->assignedPlace()); });
            });
        }
        first = false;
        // A further term can only remove persons, so an empty set is final and the remaining
        // fetches are spared.
        if (kept.isEmpty())
            return {};
    }
    return kept;
}

// Reads the search text and the pane's time frame and replaces the three lists together. Without a
// search field the text is empty, and without a pane the options read as off and 0. The kept
// listing is passed by address so that buildLists can reuse or replace it.
void VirtualGlobePane_PersonSelection::setupDataSource()
{
    BaseFunctionPaneController *pane = functionPane();
    const auto option = [pane](const char *key) {
        return pane ? pane->valueForKey(QString::fromLatin1(key)) : QVariant();
    };
    Lists lists = buildLists(managedObjectContext(), m_searchField ? m_searchField->text() : QString(),
        option("onlyShowEventsInTimeFrame").toInt() != 0 || option("onlyShowEventsInTimeFrame").toBool(),
        option("minYearString").toString().toInt(), option("maxYearString").toString().toInt(), &m_listing);
    m_personDicts = std::move(lists.personDicts);
    m_allPersonDicts = std::move(lists.allPersonDicts);
    m_allEventObjectsDict = std::move(lists.allEventObjectsDict);
}

namespace {
using Listing = VirtualGlobePane_PersonSelection::Listing;

// Builds the unfiltered listing: persons in name order, each with the events that have a location,
// in date order. It works in two stages. Threads first collect and sort plain pointers and dates,
// then the calling thread makes the wrapper objects and the records, so no worker creates shared
// objects.
std::shared_ptr<Listing> makeListing(
    ManagedObjectContext *context, bool onlyInTimeFrame, int minYear, int maxYear)
{
    auto listing = std::make_shared<Listing>();
    listing->context = context;
    listing->onlyInTimeFrame = onlyInTimeFrame;
    listing->minYear = minYear;
    listing->maxYear = maxYear;
    const QDate start(minYear, 1, 1);
    const QDate end(maxYear, 1, 1);
    const QList<ManagedObject *> persons =
        VirtualGlobePane_PersonSelection::searchPersons(context, QString());
    // Each placed event's day is parsed once, on several threads: parsing the dates is what a
    // build of a large tree spends its time on. The workers only read the model.
    struct Dated
    {
        QDate date;
        Event *event;
    };
    // Cocoa's order of dates: none before any.
    const auto byDate = [](const Dated &a, const Dated &b) {
        return a.date.isValid() && b.date.isValid() ? a.date < b.date : !a.date.isValid() && b.date.isValid();
    };
    struct Listed
    {
        Person *person;
        std::vector<Dated> events;
    };
    constexpr qsizetype personsPerPiece = 2000;
    // Rounds up: 4500 persons make three pieces, of 2000, 2000 and 500, and no persons make none.
    const int pieces = int((persons.size() + personsPerPiece - 1) / personsPerPiece);
    std::vector<std::vector<Listed>> listed(size_t(std::max(pieces, 0)));
    // Has to come before the workers start, since they call the date parser at the same time.
    DateParser::prepareForConcurrentUse();
    Parallel::forEach(pieces, [&](int piece) {
        // A worker writes only to the slot of its own piece, so no lock is needed. Reading the
        // slots in order later restores the name order whichever piece finishes first.
        std::vector<Listed> &out = listed[size_t(piece)];
        std::vector<Dated> events;
        const auto keep = [&](Event *event) {
            float longitude, latitude;
            // An event without a location has no spot on the globe and is left out of the tree
            // too; the coordinates themselves are not used here.
            if (!OSMEventLocation(event, &longitude, &latitude))
                return;
            // The day the event's "dateAsDate" stands for, without making the date-time.
            const QString date = event->date();
            // An empty date stays an invalid day. Such an event is kept, and sorted first, when no
            // time frame is set, but dropped when one is, as it cannot be placed in it.
            const QDate day = date.isEmpty() ? QDate() : DateParser::dateFromString(date);
            if (onlyInTimeFrame && (!day.isValid() || day < start || day > end))
                return;
            events.push_back({day, event});
        };
        const qsizetype last = std::min(persons.size(), (piece + 1) * personsPerPiece);
        for (qsizetype i = piece * personsPerPiece; i < last; ++i) {
            auto *person = static_cast<Person *>(persons.at(i));
            events.clear();
            for (PersonEvent *event : person->events())
                keep(event);
            // Events of a family are added to the person's own. A family with two listed parents
            // therefore has its events under both, and they also appear once per parent in the
            // list of all events.
            for (Family *family : person->familiesWithPersonAsParent())
                for (FamilyEvent *event : family->events())
                    keep(event);
            // A person without a single remaining event gets no row, even if the name matches a
            // search.
            if (events.empty())
                continue;
            // Stable, so events of the same day or without a day keep the order in which they were
            // collected, own events before those of families.
            std::stable_sort(events.begin(), events.end(), byDate);
            out.push_back({person, events});
        }
    });
    struct DatedWrapper
    {
        QDate date;
        qsizetype person;
        OSMObjectPtr event;
    };
    std::vector<DatedWrapper> allEvents;
    for (const std::vector<Listed> &piece : listed)
        for (const Listed &entry : piece) {
            // Each person gets two records with the same events. This one backs the person's row
            // in the tree; the second goes to the globe while everyone is shown, and its event
            // wrappers also fill the list of all events. A pin picked in that state can so be
            // found under the first row.
            auto own = std::make_shared<PersonEventsDict>(
                PersonEventsDict {OSMCoreDataObject::objectWithManagedObject(entry.person), {}});
            auto all = std::make_shared<PersonEventsDict>(
                PersonEventsDict {OSMCoreDataObject::objectWithManagedObject(entry.person), {}});
            own->events.reserve(qsizetype(entry.events.size()));
            all->events.reserve(qsizetype(entry.events.size()));
            for (const Dated &dated : entry.events) {
                own->events.append(OSMCoreDataObject::objectWithManagedObject(dated.event));
                all->events.append(OSMCoreDataObject::objectWithManagedObject(dated.event));
                // The size is read before the record is appended below, so it is the index this
                // person is about to get: 0 for the first. buildLists uses it to tell whose event
                // an entry is.
                allEvents.push_back({dated.date, listing->personDicts.size(), all->events.last()});
            }
            listing->personDicts.append(own);
            listing->allPersonDicts.append(all);
        }
    // Merges the persons' events into one order by date. Being stable, it leaves events of one day
    // in name order of their persons.
    std::stable_sort(allEvents.begin(), allEvents.end(), [](const DatedWrapper &a, const DatedWrapper &b) {
        return a.date.isValid() && b.date.isValid() ? a.date < b.date : !a.date.isValid() && b.date.isValid();
    });
    listing->allEvents.reserve(allEvents.size());
    for (DatedWrapper &dated : allEvents)
        listing->allEvents.emplace_back(dated.person, std::move(dated.event));
    return listing;
}
} // namespace

// Gives the lists for a search by narrowing the listing in kept, which is made anew only if the
// context or a time frame setting differs, so typing does not parse dates again. Records are
// shared with the listing, not copied, and must not be changed through the result. A null kept
// means no reuse; a null context gives empty lists, though the record of all events still exists.
VirtualGlobePane_PersonSelection::Lists VirtualGlobePane_PersonSelection::buildLists(
    ManagedObjectContext *context, const QString &text, bool onlyInTimeFrame, int minYear, int maxYear,
    ListingPtr *kept)
{
    Lists lists;
    lists.allEventObjectsDict = std::make_shared<PersonEventsDict>();
    if (!context)
        return lists;
    ListingPtr listing = kept ? *kept : ListingPtr();
    if (!listing || listing->context != context || listing->onlyInTimeFrame != onlyInTimeFrame
        || listing->minYear != minYear || listing->maxYear != maxYear)
        listing = makeListing(context, onlyInTimeFrame, minYear, maxYear);
    if (kept)
        *kept = listing;
    const QList<SearchTerm> terms = compoundSearchFetchPredicates(text);
    QList<OSMObjectPtr> allWrappers;
    if (terms.isEmpty()) {
        lists.personDicts = listing->personDicts;
        lists.allPersonDicts = listing->allPersonDicts;
        allWrappers.reserve(qsizetype(listing->allEvents.size()));
        for (const auto &dated : listing->allEvents)
            allWrappers.append(dated.second);
        lists.allEventObjectsDict->events = std::move(allWrappers);
        return lists;
    }
    // The listing is in name order and its events in date order: narrowing keeps both.
    const QSet<ManagedObject *> matching = personsMatching(context, terms);
    // One mark per listed person, by index. If only the second of three persons matches, the marks
    // are 0, 1, 0, and the loop over all events keeps just the entries whose index is 1.
    std::vector<char> listed(size_t(listing->personDicts.size()), 0);
    // Matching persons may have no placed event and so be missing from the listing; the smaller of
    // the two counts bounds the result.
    lists.personDicts.reserve(std::min(listing->personDicts.size(), qsizetype(matching.size())));
    lists.allPersonDicts.reserve(lists.personDicts.capacity());
    for (qsizetype i = 0; i < listing->personDicts.size(); ++i)
        if (matching.contains(listing->personDicts.at(i)->person->managedObject())) {
            listed[size_t(i)] = 1;
            lists.personDicts.append(listing->personDicts.at(i));
            lists.allPersonDicts.append(listing->allPersonDicts.at(i));
        }
    allWrappers.reserve(qsizetype(listing->allEvents.size()));
    for (const auto &dated : listing->allEvents)
        if (listed[size_t(dated.first)])
            allWrappers.append(dated.second);
    lists.allEventObjectsDict->events = std::move(allWrappers);
    return lists;
}

// Rebuilds the lists and starts again with the first row selected and everyone on the globe. The
// old indexes and the last shown record belong to the old lists, so both are cleared before a new
// selection is made; otherwise the selection rule could take the globe for up to date and send
// nothing.
void VirtualGlobePane_PersonSelection::setup()
{
    Deferred::cancel(this, rebuildCall);
    setupDataSource();
    m_allPersonDictsList = std::make_shared<const QList<PersonEventsDictPtr>>(m_allPersonDicts);
    m_lastSelectedPersonDict.reset();
    m_currentSelection.clear();
    {
        // Keeps selectionChanged from running while the model reloads. Without an outline the
        // blocker gets null and does nothing.
        const QSignalBlocker quiet(m_outline ? m_outline->selectionModel() : nullptr);
        m_model->reload();
    }
    if (m_outline) {
        // Done after the block, so that this selection does reach selectionChanged and through it
        // the globe.
        m_outline->selectionModel()->select(m_model->index(0, 0), QItemSelectionModel::ClearAndSelect);
        m_outline->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    }
    // The list is handed over here as well because the selection rule does not run when there is
    // no outline.
    if (OSMPinController *pins = pinController())
        pins->setPersonDicts(m_allPersonDictsList);
}

// Turns what was clicked into an allowed selection, by what is new since the last one. New person
// rows push out events and the row of all persons; that row, newly chosen, stands alone; a new
// event stands alone too. With the row of all persons selected, adding row 2 leaves just row 2.
void VirtualGlobePane_PersonSelection::selectionChanged(const QItemSelection &, const QItemSelection &)
{
    if (m_adjustingSelection || !m_outline)
        return;
    QItemSelectionModel *selection = m_outline->selectionModel();
    QModelIndexList proposed = selection->selectedIndexes();
    const auto byRow = [this](const QModelIndex &a, const QModelIndex &b) {
        return m_outline->visualRect(a).y() < m_outline->visualRect(b).y();
    };
    // The selection model gives no order, so the indexes are sorted by their position on screen.
    // When a range brings in several events, the topmost one is then taken.
    std::sort(proposed.begin(), proposed.end(), byRow);
    QModelIndexList newRecords, newEvents;
    for (const QModelIndex &index : std::as_const(proposed)) {
        if (m_currentSelection.contains(index))
            continue;
        (m_model->recordAt(index) ? newRecords : newEvents).append(index);
    }
    const QModelIndex allRow = m_model->index(0, 0);
    QModelIndexList answer;
    if (!newRecords.isEmpty()) {
        if (newRecords.contains(allRow)) {
            answer = {allRow};
        } else {
            for (const QModelIndex &index : std::as_const(proposed))
                if (m_model->recordAt(index) && !(index == allRow && m_currentSelection.contains(allRow)))
                    answer.append(index);
        }
    } else if (!newEvents.isEmpty()) {
        answer = {newEvents.first()};
    } else {
        // Nothing new: a narrowing of the selection stands, an empty one is not allowed.
        answer = proposed.isEmpty() ? m_currentSelection : proposed;
    }
    if (answer != proposed) {
        // The select call below emits selectionChanged before it returns; the flag makes that
        // nested call leave at once, so the correction is not itself corrected.
        m_adjustingSelection = true;
        QItemSelection wanted;
        for (const QModelIndex &index : std::as_const(answer))
            wanted.select(index, index);
        selection->select(wanted, QItemSelectionModel::ClearAndSelect);
        m_adjustingSelection = false;
    }
    m_currentSelection = answer;
    applySelectionRule();
}

void VirtualGlobePane_PersonSelection::showOnGlobe(const QList<PersonEventsDictPtr> &records)
{
    if (OSMPinController *pins = pinController())
        pins->setPersonDicts(std::make_shared<const QList<PersonEventsDictPtr>>(records));
}

// Brings the globe in line with the rows. m_lastSelectedPersonDict remembers the record whose pins
// are shown, so moving between events of one person only moves the camera and does not send the
// pins again. The record of all events stands there for everyone.
void VirtualGlobePane_PersonSelection::applySelectionRule()
{
    const QModelIndex allRow = m_model->index(0, 0);
    bool allSelected = false, eventUnderAll = false;
    QList<PersonEventsDictPtr> records;
    QList<OSMObjectPtr> events;
    PersonEventsDictPtr eventParent;
    for (const QModelIndex &index : std::as_const(m_currentSelection)) {
        if (index == allRow)
            allSelected = true;
        if (const PersonEventsDictPtr record = m_model->recordAt(index)) {
            records.append(record);
        } else if (const OSMObjectPtr event = m_model->eventAt(index)) {
            events.append(event);
            // The parent record decides which pins surround the event: everyone's for an event
            // under the first row, otherwise only those of its person.
            eventParent = m_model->recordAt(index.parent());
            if (eventParent == m_allEventObjectsDict)
                eventUnderAll = true;
        }
    }
    OSMPinController *pins = pinController();
    if (allSelected || eventUnderAll) {
        if (m_lastSelectedPersonDict != m_allEventObjectsDict) {
            if (pins)
                pins->setPersonDicts(m_allPersonDictsList);
            m_lastSelectedPersonDict = m_allEventObjectsDict;
        }
        handleSingleEventSelectionForEventObject(events.size() == 1 ? events.first() : OSMObjectPtr());
        return;
    }
    if (events.size() == 1 && records.isEmpty() && eventParent) {
        if (eventParent != m_lastSelectedPersonDict) {
            showOnGlobe({eventParent});
            m_lastSelectedPersonDict = eventParent;
        }
        handleSingleEventSelectionForEventObject(events.first());
        return;
    }
    // A mix of persons and events, or several events, leaves the globe as it is.
    if (!events.isEmpty() || records.isEmpty())
        return;
    handleSingleEventSelectionForEventObject({});
    if (records.size() == 1) {
        if (records.first() != m_lastSelectedPersonDict) {
            showOnGlobe(records);
            m_lastSelectedPersonDict = records.first();
        }
    } else {
        showOnGlobe(records);
        // Several persons have no single record to remember. With null here, the next choice of
        // one person or of everyone differs from it and is sent.
        m_lastSelectedPersonDict.reset();
    }
    handleMultiplePersonSelection();
}

// Null clears the marked event but leaves the camera where it is. An event without a location
// changes neither the mark nor the camera.
void VirtualGlobePane_PersonSelection::handleSingleEventSelectionForEventObject(const OSMObjectPtr &event)
{
    OSMPinController *pins = pinController();
    if (!pins)
        return;
    if (!event) {
        pins->setSelectedEventObject({});
        return;
    }
    float longitude, latitude;
    if (!OSMEventLocation(event->managedObject(), &longitude, &latitude))
        return;
    pins->setSelectedEventObject(event);
    if (OSMOpenGLView *view = openGLView())
        view->moveToLocation({view->earthRadius(), longitude, latitude});
}

// Centres the camera on the box around the shown persons' events and zooms out if the box does not
// fit; it does not zoom in. Despite its name it also serves a single person. The pins have to be
// set beforehand, as the box is taken from them.
void VirtualGlobePane_PersonSelection::handleMultiplePersonSelection()
{
    OSMPinController *pins = pinController();
    OSMOpenGLView *view = openGLView();
    if (!pins || !view || !pins->personDicts())
        return;
    const OSMAngularBounds box = OSMPinController::boxForPersons(*pins->personDicts());
    const float w = box.west, e = box.east, s = box.south, n = box.north;
    float centre;
    if (e >= w) {
        centre = w + (e - w) * 0.5f;
    } else {
        // Across the date line.
        centre = w + 0.5f * OSMLongitudeSpan(w, e);
        // Brings the centre back into the range up to pi. With a west edge of 2.9, an east edge of
        // -2.7 and a span of 0.68, the centre comes to 3.24 and becomes -3.04.
        if (centre > float(pi))
            centre -= float(2 * pi);
    }
    if (view->intersects()) {
        const float longitudeRatio =
            OSMEastwardAngleSpan(w, e) / OSMEastwardAngleSpan(view->phiMin(), view->phiMax());
        const float latitudeRatio = (n - s) / (view->thetaMax() - view->thetaMin());
        // The larger ratio tells how far the box exceeds the view. A longitude ratio that is not a
        // number, as from 0 divided by 0, has to be sorted out first: std::max would return it,
        // and the test below would then fail even for a box that is too tall.
        const float r = std::isnan(longitudeRatio) ? latitudeRatio : std::max(longitudeRatio, latitudeRatio);
        if (r > 1)
            view->setScaleT(std::max(1.0f, view->scale() / (2 * r)), 1.0);
    }
    view->moveToLocation({view->earthRadius(), centre, s + (n - s) * 0.5f});
}

// Tells which row a picked pin belongs to. A person wrapper from the tree's own records gives that
// person's record; one from the records shown for everyone gives the record of all events.
// Wrappers are compared, not the persons in them, and null means the pin's person is not listed
// now.
PersonEventsDictPtr VirtualGlobePane_PersonSelection::dictionaryForPerson(const OSMObjectPtr &person) const
{
    for (const PersonEventsDictPtr &record : m_personDicts)
        if (record->person == person)
            return record;
    for (const PersonEventsDictPtr &record : m_allPersonDicts)
        if (record->person == person)
            return m_allEventObjectsDict;
    return {};
}

// Answers a pick on the globe by selecting the event's row, which then runs through
// selectionChanged like a click and marks the event and moves the camera. A pin whose person or
// event is no longer listed is ignored.
void VirtualGlobePane_PersonSelection::selectEvent(const OSMObjectPtr &event, const OSMObjectPtr &person)
{
    if (!event || !person || !m_outline)
        return;
    const PersonEventsDictPtr record = dictionaryForPerson(person);
    if (!record)
        return;
    const QModelIndex parent = m_model->indexForRecord(record);
    m_outline->expand(parent);
    const QModelIndex row = m_model->indexForEvent(record, event);
    if (!row.isValid())
        return;
    m_outline->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves only the keyboard position, so the selection made just before is not touched.
    m_outline->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    m_outline->scrollTo(row);
}

// Only a person's row opens anything: an event row gives no record, and the row of all persons has
// a record without a person.
void VirtualGlobePane_PersonSelection::doubleClicked(const QModelIndex &index)
{
    const PersonEventsDictPtr record = m_model->recordAt(index);
    if (!record || !record->person || index.column() != 0)
        return;
    if (auto *pane = qobject_cast<VirtualGlobePane *>(functionPane()))
        pane->personSelectionDoubleClickedPerson(dynamic_cast<Person *>(record->person->managedObject()));
}
