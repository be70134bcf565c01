/*
 * Shows one partner of a family as a grid of name fields bound to the person, or a placeholder
 * with two add buttons when the place is empty. A key supplied by the subclass, "man" or "woman",
 * decides which partner is read, watched and set. The first matrix build looks up the partner and
 * starts observing it. Adding or removing a partner just changes the model; the observer then
 * queues an update that swaps the person and rebuilds the rows, buttons, title and height.
 * Teardown ends the observations and closes a pending delete question.
 */
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_PartnerContentView.h"

#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/RelativeCreation.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditFamilySheetPane_ManContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditFamilySheetPane_WomanContentView)

namespace {
constexpr char textTable[] = "EditFamilySheetPane";

QString text(const char *key)
{
    return L(textTable, key);
}

// The rows of the grid: label, the key the field completes from, the key it edits.
const struct
{
    const char *label;
    const char *completionKey;
    // The completion key and the bound key differ for the married name: it offers known last
    // names, but what is typed goes into marriedName.
    const char *boundKey;
} nameRows[] = {
    {"_FirstNameTextField", "firstName", "firstName"},
    {"_LastNameTextField", "lastName", "lastName"},
    {"_NameMiddleTextField", "nameMiddle", "nameMiddle"},
    {"_NamePrefixTextField", "namePrefix", "namePrefix"},
    {"_NameSuffixTextField", "nameSuffix", "nameSuffix"},
    {nullptr, nullptr, nullptr},
    {"_MarriedNameTextField", "lastName", "marriedName"},
};
// This counts seven rows, the null entry at index 5 included. That entry has to sit at spacerRow,
// because the control methods skip that index and would otherwise use its null strings.
constexpr qint64 rowCount = qint64(sizeof(nameRows) / sizeof(nameRows[0]));

bool isAlive(const ManagedObject *object)
{
    return object && object->isAlive();
}
} // namespace

// The cast gives null when the sheet's root object is not a Family, and the block then stays
// without a partner. The person is not looked up here, since the subclass's key cannot be reached
// from a base constructor.
EditFamilySheetPane_ParentContentView::EditFamilySheetPane_ParentContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetControlMatrixContentSubView(sheet, contentView)
    , m_family(contentView ? dynamic_cast<Family *>(contentView->rootObject()) : nullptr)
{
}

EditFamilySheetPane_ParentContentView::~EditFamilySheetPane_ParentContentView()
{
    teardown();
}

bool EditFamilySheetPane_ParentContentView::isSheetReadOnly() const
{
    EditSheetViewContentView *contentView = editSheetViewContentView();
    // Without a content view the block counts as read-only, so the editing actions refuse to run.
    return !contentView || contentView->isInReadOnlyMode();
}

void EditFamilySheetPane_ParentContentView::willStartRebuildingControlMatrix()
{
    // The first build runs once the subclass is complete, so the key is known here.
    if (m_family && !m_partnerObservation && !personKeyInFamily().isEmpty()) {
        // The partner is read in the same step that registers the observer, so no change can fall
        // between the two. Later rebuilds skip this block and keep the person that
        // updateWithPerson has set.
        m_person = partnerOfFamily();
        // After the change has run its course: it may come from this block's own pop-up, whose button
        // the rebuild replaces.
        m_partnerObservation = m_family->addObserver(personKeyInFamily(), this,
            [this] { QTimer::singleShot(0, this, [this] { familyPartnerDidChange(); }); });
    }
    // This method runs before every rebuild of the matrix. The flag keeps the connection single,
    // as each further one would refresh the title once more per change.
    if (!m_userDefaultsObserverAdded) {
        m_defaultsConnection = connect(UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged,
            this, [this](const QString &key) {
                if (key == QLatin1String(ListsKeys::familyMemberLabelDisplayStyle))
                    refreshTitle();
            });
        m_userDefaultsObserverAdded = true;
    }
    // The placeholder is hidden rather than deleted, so it can be shown again when the partner is
    // removed.
    if (isAlive(m_person)) {
        if (m_placeholderView)
            m_placeholderView->hide();
        return;
    }
    placeholderContentView()->show();
}

// A key other than "man" or "woman" gives null, the same as an empty place.
Person *EditFamilySheetPane_ParentContentView::partnerOfFamily() const
{
    if (!isAlive(m_family))
        return nullptr;
    const QString key = personKeyInFamily();
    if (key == QLatin1String("man"))
        return m_family->man();
    return key == QLatin1String("woman") ? m_family->woman() : nullptr;
}

// The family is not checked here, so callers must make sure it is alive. The block is not
// refreshed either: setting the role fires the partner observation, which does that.
void EditFamilySheetPane_ParentContentView::setPartnerOfFamily(Person *person)
{
    const QString key = personKeyInFamily();
    if (key == QLatin1String("man"))
        m_family->setMan(person);
    else if (key == QLatin1String("woman"))
        m_family->setWoman(person);
}

void EditFamilySheetPane_ParentContentView::familyPartnerDidChange()
{
    // This runs from a zero timer, after the change that caused it. By then the block may have
    // been torn down or the family deleted, so everything is checked again.
    if (!isAlive(m_family) || !m_family->managedObjectContext() || personKeyInFamily().isEmpty())
        return;
    updateWithPerson(partnerOfFamily());
}

void EditFamilySheetPane_ParentContentView::updateWithPerson(Person *person)
{
    // Several changes in one go can queue several updates, and the later ones stop here. The same
    // person alone is not enough: the rows, or the placeholder when nobody is there, must also
    // have been built.
    if (person == m_person && (m_person ? storedNumberOfRows() > 0 : m_placeholderView != nullptr))
        return;
    // The person is set before the rebuild because the row count, the bindings, the buttons, the
    // title and the height all depend on m_person.
    m_person = person;
    rebuildControls();
    buildButtons();
    layoutButtons();
    refreshTitle();
    requiredHeightDidChange();
}

void EditFamilySheetPane_ParentContentView::refreshTitle()
{
    if (BaseEditSheetTitledContentSubViewTitleView *view = titleView())
        view->setTitle(title());
}

// Style 1 numbers the partners by role, style 0 names them by gender and any other style gives an
// empty title.
QString EditFamilySheetPane_ParentContentView::title() const
{
    const QString key = personKeyInFamily();
    if (key.isEmpty())
        return QString();
    const bool isMan = key == QLatin1String("man");
    const qint64 style = UserDefaults::standardUserDefaults()->integerForKey(
        QString::fromLatin1(ListsKeys::familyMemberLabelDisplayStyle));
    if (style == 1)
        return L("CoreCommon", isMan ? "_Common_Partner1" : "_Common_Partner2");
    if (style != 0)
        return QString();
    // The person's own gender comes before the role. With style 0, a person of gender 1 in the
    // "man" place is titled with _Common_Woman.
    if (isAlive(m_person)) {
        switch (m_person->gender()) {
        case 0:
            return L("CoreCommon", "_Common_Man");
        case 1:
            return L("CoreCommon", "_Common_Woman");
        case 2:
            return L("CoreCommon", "_Common_UnknownGender");
        default:
            break;
        }
    }
    // Reached when nobody is there or the gender is none of the three values, so the role decides.
    return L("CoreCommon", isMan ? "_Common_Man" : "_Common_Woman");
}

qint64 EditFamilySheetPane_ParentContentView::requiredHeightForWidth(qint64 width)
{
    // Without a person the matrix has no rows to measure, so the placeholder's fixed height is
    // used.
    if (!isAlive(m_person))
        return placeholderHeight;
    return BaseEditSheetControlMatrixContentSubView::requiredHeightForWidth(width);
}

qint64 EditFamilySheetPane_ParentContentView::numberOfControlRows()
{
    return isAlive(m_person) ? rowCount : 0;
}

qint64 EditFamilySheetPane_ParentContentView::heightOfRow(qint64 row)
{
    return row == spacerRow ? 6 : BaseEditSheetControlMatrixContentSubView::heightOfRow(row);
}

float EditFamilySheetPane_ParentContentView::percentageWidthOfColumn(qint64 column, qint64 width)
{
    return labelColumnPercentageWidthOfColumn(column, width);
}

QRectF EditFamilySheetPane_ParentContentView::controlFrameOfControl(
    QWidget *control, const QRectF &bounds, qint64, qint64 column)
{
    return labelColumnControlFrame(control, bounds, column);
}

QWidget *EditFamilySheetPane_ParentContentView::controlForRow(qint64 row, qint64 column)
{
    // Column 0 holds the label and column 1 the field. The spacer row gets no control, as its
    // table entry has no strings.
    if (row < 0 || row >= rowCount || row == spacerRow || column < 0 || column > 1)
        return nullptr;
    if (column == 0)
        return standardLabelTextFieldWithLabel(text(nameRows[row].label));
    LightBorderedAutoCompletitionComboBox *box = standardAutoCompletitionComboBox();
    // The object name comes from the bound key, because the last name and married name rows share
    // a completion key and could not be told apart by it.
    box->setObjectName(QString::fromLatin1(nameRows[row].boundKey));
    box->setName(QStringLiteral("Person"), QString::fromLatin1(nameRows[row].completionKey),
        m_family ? m_family->managedObjectContext() : managedObjectContext());
    return box;
}

void EditFamilySheetPane_ParentContentView::bindControl(QWidget *control, qint64 row, qint64 column)
{
    // The limits match those of controlForRow, with one addition: binding needs a living person as
    // its target.
    if (!control || column != 1 || !isAlive(m_person) || row < 0 || row >= rowCount || row == spacerRow)
        return;
    Binding::bind(control, QStringLiteral("value"), m_person, QString::fromLatin1(nameRows[row].boundKey));
}

void EditFamilySheetPane_ParentContentView::unbindControl(QWidget *control, qint64 row, qint64 column)
{
    // The person is deliberately not tested. During an update m_person already points to the new
    // partner, or to null, while the old fields still have to be released.
    if (control && column == 1 && row >= 0 && row < rowCount && row != spacerRow)
        Binding::unbind(control, QStringLiteral("value"));
}

QWidget *EditFamilySheetPane_ParentContentView::placeholderContentView()
{
    if (m_placeholderView)
        return m_placeholderView;
    // Role and read-only state are read when the view is built; later calls return the existing
    // view with its texts and button states unchanged.
    const bool readOnly = isSheetReadOnly();
    const bool isMan = personKeyInFamily() == QLatin1String("man");
    m_placeholderView = new QWidget(this);
    m_placeholderView->setObjectName(QStringLiteral("partnerPlaceholderView"));
    m_placeholderView->setGeometry(rectForContent());

    m_parentPlaceholderImageView = new QLabel(m_placeholderView);
    m_parentPlaceholderImageView->setObjectName(QStringLiteral("parentPlaceholderImageView"));
    m_parentPlaceholderImageView->setAlignment(Qt::AlignCenter);
    // This size and those of the buttons are just starting values, replaced by
    // layoutPlaceholderContentView.
    m_parentPlaceholderImageView->setGeometry(0, 0, 100, 100);

    m_addParentButton =
        new QPushButton(text(isMan ? "_AddNewManButton" : "_AddNewWomanButton"), m_placeholderView);
    m_addParentButton->setObjectName(QStringLiteral("addParentButton"));
    QFont bold = QApplication::font();
    bold.setBold(true);
    m_addParentButton->setFont(bold);
    m_addParentButton->resize(100, 20);
    m_addParentButton->setEnabled(!readOnly);
    connect(m_addParentButton, &QPushButton::clicked, this, [this] { addParent(); });

    m_addExistingParentButton =
        new QPushButton(text(isMan ? "_AddExistingManButton" : "_AddExistingWomanButton"), m_placeholderView);
    m_addExistingParentButton->setObjectName(QStringLiteral("addExistingParentButton"));
    QFont mini = QApplication::font();
    // The font is 2 points smaller than the application's but at least 7: a size of 10 gives 8,
    // and a size of 8 gives 7 instead of 6.
    mini.setPointSizeF(std::max(7.0, mini.pointSizeF() - 2));
    m_addExistingParentButton->setFont(mini);
    m_addExistingParentButton->resize(100, 20);
    m_addExistingParentButton->setEnabled(!readOnly);
    connect(m_addExistingParentButton, &QPushButton::clicked, this, [this] { addExistingParent(); });
    return m_placeholderView;
}

void EditFamilySheetPane_ParentContentView::layoutPlaceholderContentView()
{
    if (!m_placeholderView)
        return;
    const QRect bounds = m_placeholderView->rect();
    m_addParentButton->resize(m_addParentButton->sizeHint());
    m_addExistingParentButton->resize(m_addExistingParentButton->sizeHint());
    const QSize add = m_addParentButton->size();
    const QSize existing = m_addExistingParentButton->size();
    // The buttons are stacked up from the bottom edge. With a height of 160 and buttons of 24 and
    // 20, the first starts at 108 and the second at 140, ending at 160. The image gets the 100
    // above them, after a gap of 8.
    const int addY = bounds.y() + bounds.height() - add.height() - existing.height() - 8;
    m_addParentButton->move(bounds.x() + bounds.width() / 2 - add.width() / 2, addY);
    m_addExistingParentButton->move(
        bounds.x() + bounds.width() / 2 - existing.width() / 2, addY + add.height() + 8);
    // In a view too short for the buttons addY can be small or negative, so the image height is
    // held at zero.
    const int imageHeight = std::max(0, addY - 8);
    m_parentPlaceholderImageView->setGeometry(bounds.x(), bounds.y(), bounds.width(), imageHeight);
    const QImage image =
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditFamilyPane_NoParentPresent.png"));
    // The image is fitted into a square of at most 100, reduced to the width or height that is
    // left. With a side of zero nothing is scaled.
    const int side = std::min({100, bounds.width(), imageHeight});
    if (!image.isNull() && side > 0)
        m_parentPlaceholderImageView->setPixmap(
            QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void EditFamilySheetPane_ParentContentView::layoutContentViews()
{
    BaseEditSheetControlMatrixContentSubView::layoutContentViews();
    // isHidden is true only when the view itself was hidden. isVisible would also be false while
    // the window is not yet on screen, and the first layout would then be skipped.
    if (m_placeholderView && !m_placeholderView->isHidden()) {
        m_placeholderView->setGeometry(rectForContent());
        layoutPlaceholderContentView();
    }
}

void EditFamilySheetPane_ParentContentView::buildButtons()
{
    BaseEditSheetControlMatrixContentSubView::buildButtons();
    // Both pointers are cleared before the early return, so that without a person they do not keep
    // pointing to buttons of the previous one.
    m_optionsPopUpButton = nullptr;
    m_editPersonButton = nullptr;
    if (!isAlive(m_person))
        return;
    if (!isSheetReadOnly()) {
        QPushButton *popUp = standardPopUpButton();
        popUp->setObjectName(QStringLiteral("personOptionsPopUpButton"));
        popUp->setText(text("_PersonOptionsMenuTitle"));
        QMenu *menu = popUp->menu();
        QAction *remove = menu->addAction(text("_DeletePersonFromFamilyMenuItem"));
        remove->setObjectName(QStringLiteral("deletePersonFromFamily"));
        connect(remove, &QAction::triggered, this, [this] { deletePersonFromFamily(); });
        QAction *remove2 = menu->addAction(text("_DeletePersonMenuItem"));
        remove2->setObjectName(QStringLiteral("deletePerson"));
        connect(remove2, &QAction::triggered, this, [this] { deletePerson(); });
        addButton(popUp);
        m_optionsPopUpButton = popUp;
    }
    // Editing the person is offered in read-only mode too, since the button only asks the sheet's
    // delegate to open that person.
    QPushButton *edit = standardButton();
    edit->setObjectName(QStringLiteral("editPersonButton"));
    edit->setText(text("_EditPersonButton"));
    connect(edit, &QPushButton::clicked, this, [this] { editPerson(); });
    addButton(edit);
    m_editPersonButton = edit;
}

void EditFamilySheetPane_ParentContentView::editPerson()
{
    EditSheetView *sheet = editSheetView();
    if (isAlive(m_person) && sheet && sheet->editSheetViewDelegate())
        sheet->editSheetViewDelegate()->editSheetViewRequestsEditForObject(sheet, m_person);
}

void EditFamilySheetPane_ParentContentView::deletePersonFromFamily()
{
    // Only the link is cut and the person stays in the database. The observer then brings up the
    // placeholder.
    if (isAlive(m_family) && !isSheetReadOnly() && !personKeyInFamily().isEmpty())
        setPartnerOfFamily(nullptr);
}

void EditFamilySheetPane_ParentContentView::deletePerson()
{
    if (!isAlive(m_person) || isSheetReadOnly())
        return;
    // Deleting a person from the whole database is asked like everywhere else; the question names
    // the person it was asked about, whatever the block shows by the time it is answered.
    Person *person = m_person;
    // The answer comes later, so the callback keeps a weak pointer to the context and the person's
    // id instead of a pointer to the person, who may be gone by then.
    QPointer<ManagedObjectContext> context = person->managedObjectContext();
    const QString identifier = context ? context->idForObject(person) : QString();
    // The question is remembered so that teardown can close it if it is still open.
    m_deleteQuestion = askBeforeDeleting(window(),
        LF("EditPersonSheetPane", "_DeletePersonAlertMessage", person->fullNameWithBirthDateIfAvailable()),
        QString::fromLatin1(ApplicationKeys::SuppressDeletePersonAlertKey), [context, identifier] {
            // The lookup by id gives null when the person no longer exists, and the answer then
            // has no effect.
            auto *target = context ? dynamic_cast<Person *>(context->objectForID(identifier)) : nullptr;
            if (isAlive(target))
                context->removePerson(target);
        });
}

void EditFamilySheetPane_ParentContentView::addParent()
{
    if (!isAlive(m_family) || !m_family->managedObjectContext() || isSheetReadOnly())
        return;
    // The new partner is not handed back to the block; it arrives through the observation of the
    // role, as it would after a change made elsewhere.
    RelativeCreation::createPartnerInFamily(m_family, personKeyInFamily() == QLatin1String("woman"));
}

void EditFamilySheetPane_ParentContentView::addExistingParent()
{
    ManagedObjectContext *context = isAlive(m_family) ? m_family->managedObjectContext() : nullptr;
    if (!context || isSheetReadOnly())
        return;
    auto *widget = new PersonSelectionWidget(context);
    // People who already belong to the family are filtered out of the choice.
    widget->setFilteredPersons(m_family->allPersonsInFamily());
    // The selection widget stays open after this method returns, so the callback holds the block
    // weakly and ignores a choice made after it is gone.
    QPointer<EditFamilySheetPane_ParentContentView> self(this);
    widget->setCommitTargetAndAction(this, [self](BaseFloatingWidget *committed) {
        if (self)
            self->addExistingParentWidgetDidSelectPerson(
                static_cast<PersonSelectionWidget *>(committed)->selectedPerson());
    });
    QWidget *anchor = m_addExistingParentButton ? static_cast<QWidget *>(m_addExistingParentButton) : this;
    widget->showAttachedToView(anchor, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void EditFamilySheetPane_ParentContentView::addExistingParentWidgetDidSelectPerson(Person *person)
{
    // Time has passed since the widget opened, so person and family are checked anew. A person
    // from a different context is not accepted, because both sides of the relation must belong to
    // the same one.
    if (isAlive(person) && isAlive(m_family) && !personKeyInFamily().isEmpty()
        && person->managedObjectContext() == m_family->managedObjectContext())
        setPartnerOfFamily(person);
}

void EditFamilySheetPane_ParentContentView::teardown()
{
    if (m_partnerObservation) {
        // The id is set to zero afterwards, so a second teardown, such as the one from the
        // destructor, does not remove the observation twice.
        KeyValueCoding::removeObserver(m_partnerObservation);
        m_partnerObservation = 0;
    }
    if (m_userDefaultsObserverAdded) {
        disconnect(m_defaultsConnection);
        m_userDefaultsObserverAdded = false;
    }
    if (m_deleteQuestion)
        m_deleteQuestion->close();
    // The image label and both add buttons are children of this view, so Qt deletes them along
    // with it.
    delete m_placeholderView;
    // Both pointers are null before the base class is taken down, so hooks it may still call find
    // no person and no family.
    m_family = nullptr;
    m_person = nullptr;
    BaseEditSheetControlMatrixContentSubView::teardown();
}
