/*
 * Lists the ordinances of one FamilySearch person and lets the user reserve, share, print or
 * unreserve them. The controller owns the list, the selection and the state, and the sheet mirrors
 * them. State changes go through controllerStateDidChange(), which fills the table and switches
 * the buttons. A tick travels from the cell through the sheet to the controller and comes back as
 * selectedOrdinancesChanged, which refreshes boxes and buttons. A card to print arrives as a state
 * too and is opened after a short delay. The controller is created with the sheet, started when it
 * appears and dropped when it closes, so later callbacks must expect null.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageEntryOrdinancesSheet.h"

#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchOrdinancesPolicySheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"
#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidget.h"
#include "app/MainWindow/WindowDocumentController.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

// The types after the base class repeat the constructor's parameters in their order, so a change
// to the constructor has to be made here too.
KW_REGISTER_CLASS(FamilySearchManageEntryOrdinancesSheet, QObject, FamilySearchCoordinator *, QString, bool)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

QString coreText(const char *key)
{
    return L("CoreFamilySearch", key);
}

// A gender that is neither male nor female gets a dot, so the names keep their distance from the
// left edge.
QString genderSign(const PersonFamilySearchEntry &entry)
{
    return entry.gender == PersonFamilySearchEntry::Male  ? QStringLiteral("♂")
        : entry.gender == PersonFamilySearchEntry::Female ? QStringLiteral("♀")
                                                          : QStringLiteral("•");
}

} // namespace

// MARK: Further persons

FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView::
    FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView(QWidget *parent)
    : QWidget(parent)
{
    // Two rows need 34 pixels: paintEvent() lets them reach from 17 above the middle to 17 below
    // it. At a height of 36 they cover 1 to 17 and 19 to 35.
    setMinimumSize(180, 36);
}

// Type and persons are set one after the other. If they do not fit together in between, nothing is
// drawn, so the order of the two setters does not matter.
void FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView::setType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    update();
}

void FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView::setPersonFamilySearchEntries(
    const QList<PersonFamilySearchEntry> &entries)
{
    if (entries == m_entries)
        return;
    m_entries = entries;
    update();
}

// Uses the same conditions as paintEvent() so that it names what is really on screen; a change to
// one has to be made to the other. An incomplete set of persons gives an empty list.
QStringList FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView::drawnNames() const
{
    QStringList names;
    if ((m_type == TwoParents && m_entries.size() == 2) || (m_type == OneSpouse && m_entries.size() == 1)) {
        for (const PersonFamilySearchEntry &entry : m_entries)
            names.append(entry.displayFullName());
    }
    return names;
}

// Takes the type from the ordinance and looks up the persons by the IDs in its additional
// information. The type is returned even if persons are missing; the view then sees that type and
// count do not match and stays empty.
std::pair<int, QList<PersonFamilySearchEntry>>
FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView::furtherPersonsForOrdinance(
    const FamilySearchOrdinance &ordinance,
    const std::function<const PersonFamilySearchEntry *(const QString &)> &entryForID)
{
    QStringList ids;
    int type = Nothing;
    if (ordinance.type == FamilySearchOrdinance::SealingToSpouse) {
        type = OneSpouse;
        ids = {ordinance.additionalInformation.value(QStringLiteral("spouseID")).toString()};
    } else if (ordinance.type == FamilySearchOrdinance::SealingToParents) {
        type = TwoParents;
        // Father before mother: the order of the IDs decides who is drawn in the upper row.
        ids = {ordinance.additionalInformation.value(QStringLiteral("fatherID")).toString(),
            ordinance.additionalInformation.value(QStringLiteral("motherID")).toString()};
    }
    QList<PersonFamilySearchEntry> entries;
    for (const QString &id : ids) {
        // An absent ID reads as an empty string and is not looked up. The first person not found
        // ends the loop: with a known father and an unknown mother the result is TwoParents with
        // one entry, and since two are needed, the father is not drawn alone.
        const PersonFamilySearchEntry *entry = id.isEmpty() ? nullptr : entryForID(id);
        if (!entry)
            break;
        entries.append(*entry);
    }
    return {type, entries};
}

void FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    const qreal midY = bounds.top() + bounds.height() / 2;
    // Rows are laid out only when type and number of persons match. Their number then equals the
    // number of entries, which keeps the index in the loop below within the list; otherwise there
    // are no rows and nothing is drawn.
    QList<QRectF> rows;
    if (m_type == TwoParents && m_entries.size() == 2)
        rows = {QRectF(bounds.left(), midY - 17, bounds.width(), 16),
            QRectF(bounds.left(), midY + 1, bounds.width(), 16)};
    else if (m_type == OneSpouse && m_entries.size() == 1)
        rows = {QRectF(bounds.left(), midY - 8, bounds.width(), 16)};
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    painter.setFont(font);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QRectF row = rows.at(i);
        const PersonFamilySearchEntry &entry = m_entries.at(i);
        painter.drawText(QRectF(row.left(), row.top(), 24, row.height()), Qt::AlignCenter, genderSign(entry));
        // The first 24 pixels of a row belong to the sign. The name gets the rest, 156 pixels at a
        // width of 180, and is cut with an ellipsis to exactly that. Its 14 pixels of height start
        // 1 pixel below the top of the 16-pixel row, which centres them.
        painter.drawText(QRectF(row.left() + 24, row.top() + row.height() / 2 - 7, row.width() - 24, 14),
            Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(entry.displayFullName(), Qt::ElideRight, int(row.width() - 24)));
    }
}

// MARK: Cell

FamilySearchManageEntryOrdinancesSheetTableViewCell::FamilySearchManageEntryOrdinancesSheetTableViewCell(
    FamilySearchManageEntryOrdinancesSheet *sheet, const FamilySearchOrdinance &ordinance, QWidget *parent)
    : QWidget(parent)
    , m_ordinancesSheet(sheet)
    , m_ordinance(ordinance)
{
    setObjectName(QStringLiteral("ordinanceCell"));
    FamilySearchManageEntryOrdinancesController *controller = sheet->manageEntryOrdinancesController();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    m_checkBox = new QCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    // The space of a hidden box stays, so the names line up.
    QSizePolicy keep = m_checkBox->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_checkBox->setSizePolicy(keep);
    // The box gets its state before toggled is connected, so building a row never reports a
    // selection.
    updateCheckBox();
    layout->addWidget(m_checkBox);
    auto *texts = new QVBoxLayout;
    m_ordinanceNameTextField = new QLabel(
        FamilySearchOrdinanceTexts::localizedOrdinanceTypeStringForType(ordinance.type, true), this);
    m_ordinanceNameTextField->setObjectName(QStringLiteral("ordinanceNameTextField"));
    QFont bold = m_ordinanceNameTextField->font();
    bold.setBold(true);
    m_ordinanceNameTextField->setFont(bold);
    m_ordinanceNameTextField->setToolTip(FamilySearchOrdinanceTexts::tooltipForOrdinanceType(
        ordinance.type, ordinance.status, ordinance.assignee));
    m_ordinanceStateTextField =
        new QLabel(FamilySearchOrdinanceTexts::localizedHumanReadableLDSOrdinanceStatusForStatus(
                       ordinance.status, ordinance.assignee),
            this);
    m_ordinanceStateTextField->setObjectName(QStringLiteral("ordinanceStateTextField"));
    QString templeAndDate = ordinance.date;
    // The separator appears only between two texts: a date "1 May 2000" with a temple "X" gives "1
    // May 2000 - X", a temple without a date gives "X", and a date without a temple stays as it
    // is.
    const QString temple = FamilySearchOrdinanceTexts::locationStringForTempleCode(ordinance.templeCode);
    if (!temple.isEmpty())
        templeAndDate += (templeAndDate.isEmpty() ? QString() : QStringLiteral(" - ")) + temple;
    m_ordinanceTempleAndDateTextField = new QLabel(templeAndDate, this);
    m_ordinanceTempleAndDateTextField->setObjectName(QStringLiteral("ordinanceTempleAndDateTextField"));
    texts->addWidget(m_ordinanceNameTextField);
    texts->addWidget(m_ordinanceStateTextField);
    layout->addLayout(texts, 2);
    layout->addWidget(m_ordinanceTempleAndDateTextField, 2);
    m_furtherPersonsView = new FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView(this);
    m_furtherPersonsView->setObjectName(QStringLiteral("furtherPersonsView"));
    if (controller) {
        const auto [type, entries] =
            FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView::furtherPersonsForOrdinance(
                ordinance, [controller](const QString &id) {
                    // The lookup runs only while furtherPersonsForOrdinance() is working and is
                    // not kept, so capturing the plain pointer is enough.
                    return controller->personFamilySearchEntryForFamilySearchID(id);
                });
        m_furtherPersonsView->setType(type);
        m_furtherPersonsView->setPersonFamilySearchEntries(entries);
    }
    layout->addWidget(m_furtherPersonsView, 2);
    // The cell keeps no selection of its own. It reports the click, the controller changes the
    // selection, and the resulting signal comes back to updateCheckBox().
    connect(m_checkBox, &QCheckBox::toggled, this, [this](bool checked) {
        if (!m_ordinancesSheet)
            return;
        if (checked)
            m_ordinancesSheet->ordinanceHasBeenChecked(m_ordinance);
        else
            m_ordinancesSheet->ordinanceHasBeenUnchecked(m_ordinance);
    });
}

// Takes tick and visibility from the controller. Without a controller, as after the sheet has
// closed, the box is cleared and hidden.
void FamilySearchManageEntryOrdinancesSheetTableViewCell::updateCheckBox()
{
    FamilySearchManageEntryOrdinancesController *controller =
        m_ordinancesSheet ? m_ordinancesSheet->manageEntryOrdinancesController() : nullptr;
    // Without the blocker setChecked() would emit toggled and send the controller's own change
    // back to it as if the user had clicked.
    const QSignalBlocker quiet(m_checkBox);
    m_checkBox->setChecked(controller && controller->isOrdinanceSelected(m_ordinance));
    m_checkBox->setVisible(controller && controller->isOrdinanceSelectable(m_ordinance));
}

// MARK: Sheet

FamilySearchManageEntryOrdinancesSheet::FamilySearchManageEntryOrdinancesSheet(
    FamilySearchCoordinator *coordinator, const QString &personID,
    bool allowsOpeningOfFamilySearchCompareSheet)
    : m_coordinator(coordinator)
    , m_personID(personID)
    , m_allowsCompare(allowsOpeningOfFamilySearchCompareSheet)
{
    setObjectName(QStringLiteral("FamilySearchManageEntryOrdinancesSheet"));
    // Each start() begins the 100 ms anew, so a card is opened only once no further report has
    // come for that long.
    m_consumePDF.setSingleShot(true);
    m_consumePDF.setInterval(100);
    connect(
        &m_consumePDF, &QTimer::timeout, this, &FamilySearchManageEntryOrdinancesSheet::delayedConsumePDF);
    // The flag is kept first: building the content hides the compare button by it.
    init();
    // Created after the content, so code that builds the content must not use m_controller.
    // Nothing is loaded yet; sheetWillAppear() starts it.
    m_controller = new FamilySearchManageEntryOrdinancesController(coordinator, personID, this);
}

// Covers a sheet that is destroyed without having been closed. After sheetWillClose() both steps
// have nothing left to do.
FamilySearchManageEntryOrdinancesSheet::~FamilySearchManageEntryOrdinancesSheet()
{
    m_consumePDF.stop();
    stopController();
}

void FamilySearchManageEntryOrdinancesSheet::openAsSheetModalForWindow(QWidget *window)
{
    BaseFamilySearchSheet::openAsSheetModalForWindow(window);
    release();
}

QString FamilySearchManageEntryOrdinancesSheet::titleForHeader() const
{
    return text("_FamilySearchManageEntryOrdinancesSheet_Title");
}

QWidget *FamilySearchManageEntryOrdinancesSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchManageEntryOrdinancesSheetContent"));
    content->resize(820, 360);
    auto *layout = new QVBoxLayout(content);
    // Buttons start disabled because nothing is loaded yet; the state of the controller enables
    // them. Without autoDefault, pressing Return in the sheet does not trigger one of them, which
    // matters for actions that reserve or delete.
    const auto button = [content](const char *name, const char *key) {
        auto *made = new QPushButton(text(key), content);
        made->setObjectName(QLatin1String(name));
        made->setAutoDefault(false);
        made->setEnabled(false);
        return made;
    };
    auto *top = new QHBoxLayout;
    m_personNameTextField = new QLabel(content);
    m_personNameTextField->setObjectName(QStringLiteral("personNameTextField"));
    QFont large = m_personNameTextField->font();
    large.setPointSizeF(large.pointSizeF() * 1.2);
    large.setBold(true);
    m_personNameTextField->setFont(large);
    top->addWidget(m_personNameTextField, 1);
    m_showPersonContextButton =
        button("showPersonContextButton", "_FamilySearchManageEntryOrdinancesSheet_PersonContextButton");
    m_showFamilySearchCompareSheetButton =
        button("showFamilySearchCompareSheetButton", "_FamilySearchManageEntryOrdinancesSheet_CompareButton");
    // Unlike its neighbours this button does not depend on the loading state, only on whether a
    // compare sheet can be created with these argument types. They must match the arguments passed
    // in showFamilySearchCompareSheet().
    m_showFamilySearchCompareSheetButton->setEnabled(
        ClassRegistry::canCreate<QObject, Person *, QString, FamilySearchCoordinator *, bool>(
            QLatin1String(FamilySearchViewNames::PersonCompareViewSheetClassName)));
    // Opened from the compare sheet, the sheet offers no compare sheet of its own.
    m_showFamilySearchCompareSheetButton->setVisible(m_allowsCompare);
    top->addWidget(m_showPersonContextButton);
    top->addWidget(m_showFamilySearchCompareSheetButton);
    layout->addLayout(top);

    m_progressIndicator = new QProgressBar(content);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // A range from 0 to 0 makes Qt show a busy bar without a percentage, as the amount of work is
    // not known.
    m_progressIndicator->setRange(0, 0);
    layout->addWidget(m_progressIndicator);
    m_outerContentView = new QWidget(content);
    m_outerContentView->setObjectName(QStringLiteral("outerContentView"));
    // While hidden (loading) the lists keep their room, so the buttons stay at the bottom.
    QSizePolicy keepRoom = m_outerContentView->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_outerContentView->setSizePolicy(keepRoom);
    auto *outer = new QVBoxLayout(m_outerContentView);
    outer->setContentsMargins(0, 0, 0, 0);
    // One column is enough: each row holds a single cell widget that lays out its own texts, box
    // and persons.
    m_ordinancesTableView = new QTableWidget(0, 1, m_outerContentView);
    m_ordinancesTableView->setObjectName(QStringLiteral("ordinancesTableView"));
    m_ordinancesTableView->horizontalHeader()->hide();
    m_ordinancesTableView->verticalHeader()->hide();
    m_ordinancesTableView->horizontalHeader()->setStretchLastSection(true);
    m_ordinancesTableView->verticalHeader()->setDefaultSectionSize(52);
    // Choosing rows is done with the check boxes alone; a table selection beside them would look
    // like a second, meaningless choice.
    m_ordinancesTableView->setSelectionMode(QAbstractItemView::NoSelection);
    outer->addWidget(m_ordinancesTableView);
    layout->addWidget(m_outerContentView, 1);
    m_outerContentView->hide();

    m_messageLabel = new QLabel(content);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->hide();
    layout->addWidget(m_messageLabel);

    auto *buttons = new QHBoxLayout;
    m_deleteAllReservationsButton =
        button("deleteAllReservationsButton", "_FamilySearchManageEntryOrdinancesSheet_DeleteAllButton");
    m_printButton = button("printButton", "_FamilySearchManageEntryOrdinancesSheet_PrintButton");
    m_shareWithTempleButton =
        button("shareWithTempleButton", "_FamilySearchManageEntryOrdinancesSheet_ShareWithTempleButton");
    m_reserveButton = button("reserveButton", "_FamilySearchManageEntryOrdinancesSheet_ReserveButton");
    auto *closeButton = new QPushButton(L("CoreCommon", "_Common_CloseButton"), content);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAutoDefault(false);
    buttons->addWidget(m_deleteAllReservationsButton);
    buttons->addWidget(m_printButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    buttons->addWidget(m_shareWithTempleButton);
    buttons->addWidget(m_reserveButton);
    layout->addLayout(buttons);

    connect(m_reserveButton, &QPushButton::clicked, this, [this] { reserveOrdinance(); });
    connect(m_shareWithTempleButton, &QPushButton::clicked, this, [this] { reserveOrdinanceToChurch(); });
    connect(m_deleteAllReservationsButton, &QPushButton::clicked, this, [this] { deleteAllReservations(); });
    connect(m_printButton, &QPushButton::clicked, this, [this] { printOrdinance(); });
    connect(m_showPersonContextButton, &QPushButton::clicked, this,
        [this] { showPersonContext(m_showPersonContextButton); });
    connect(m_showFamilySearchCompareSheetButton, &QPushButton::clicked, this,
        [this] { showFamilySearchCompareSheet(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(this); });
    // The shortcut belongs to the content, so it works anywhere in the sheet's window and not just
    // with the focus in the table.
    auto *selectAllShortcut = new QShortcut(QKeySequence::SelectAll, content);
    connect(selectAllShortcut, &QShortcut::activated, this, [this] { selectAll(); });
    return content;
}

void FamilySearchManageEntryOrdinancesSheet::sheetWillAppear()
{
    if (!m_controller)
        return;
    // Started before the signals are connected: a state reached within start() is handled once, by
    // the direct call at the end, and not a second time through the signal. That call also brings
    // the view in line with a controller that has not changed state yet.
    m_controller->start();
    connect(m_controller, &FamilySearchManageEntryOrdinancesController::stateChanged, this,
        &FamilySearchManageEntryOrdinancesSheet::controllerStateDidChange);
    // Comes after clicks as well as after selectAll(), so the boxes and buttons follow the
    // controller whatever changed the selection.
    connect(
        m_controller, &FamilySearchManageEntryOrdinancesController::selectedOrdinancesChanged, this, [this] {
            updateButtonsForChangedCheckboxes();
            reloadTable();
        });
    controllerStateDidChange(m_controller->state());
}

void FamilySearchManageEntryOrdinancesSheet::sheetDidAppear()
{
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchManageEntryOrdinancesSheet"));
}

void FamilySearchManageEntryOrdinancesSheet::sheetWillClose()
{
    // A card still waiting for its delay is not opened after the sheet has closed.
    m_consumePDF.stop();
    stopController();
}

// Can be called repeatedly; from the second time on the pointer is null and nothing happens.
void FamilySearchManageEntryOrdinancesSheet::stopController()
{
    if (!m_controller)
        return;
    // Disconnected first so that stop() can no longer call back into a sheet that is closing.
    m_controller->disconnect(this);
    m_controller->stop();
    // Deleted later and not at once, because closing can be triggered from within one of the
    // controller's own signals, for instance when a failed load ends the sheet.
    m_controller->deleteLater();
    m_controller = nullptr;
}

// Gives null for a missing table, a row out of range or a row without a cell, so callers can use
// it to test whether a row is filled.
FamilySearchManageEntryOrdinancesSheetTableViewCell *FamilySearchManageEntryOrdinancesSheet::cellForRow(
    int row) const
{
    return m_ordinancesTableView ? qobject_cast<FamilySearchManageEntryOrdinancesSheetTableViewCell *>(
               m_ordinancesTableView->cellWidget(row, 0))
                                 : nullptr;
}

// Decides between refreshing the ticks and rebuilding the rows. It also runs while a check box is
// still delivering its click, and replacing the cells then would remove the very widget that is
// sending the signal.
void FamilySearchManageEntryOrdinancesSheet::reloadTable()
{
    if (!m_ordinancesTableView || !m_controller)
        return;
    const QList<FamilySearchOrdinance> &ordinances = m_controller->ordinances();
    // A different number of rows settles it without comparing; otherwise the loop stops at the
    // first ordinance that differs. With three rows of which one has a new status, same becomes
    // false and all three are rebuilt, because a cell takes its texts only in its constructor.
    bool same = m_ordinancesTableView->rowCount() == int(ordinances.size());
    for (int row = 0; same && row < int(ordinances.size()); ++row)
        same = cellForRow(row) && cellForRow(row)->ordinance() == ordinances.at(row);
    if (same) {
        // Only the ticks changed: the cells stay (the one clicked among them).
        for (int row = 0; row < int(ordinances.size()); ++row)
            cellForRow(row)->updateCheckBox();
        return;
    }
    for (int row = 0; row < m_ordinancesTableView->rowCount(); ++row) {
        if (QWidget *old = m_ordinancesTableView->cellWidget(row, 0))
            old->hide(); // deleted later by the table; hidden now so that it never shows
    }
    // The table takes ownership of each widget given to setCellWidget(), which is why the cells
    // are created without a parent.
    m_ordinancesTableView->setRowCount(int(ordinances.size()));
    for (int row = 0; row < int(ordinances.size()); ++row)
        m_ordinancesTableView->setCellWidget(row, 0,
            new FamilySearchManageEntryOrdinancesSheetTableViewCell(this, ordinances.at(row), nullptr));
}

// Brings the sheet in line with a state of the controller. The buttons are updated at the end for
// every state, including those the switch does not handle.
void FamilySearchManageEntryOrdinancesSheet::controllerStateDidChange(int state)
{
    using C = FamilySearchManageEntryOrdinancesController;
    switch (state) {
    case C::Failed: {
        m_showPersonContextButton->setEnabled(false);
        // The user can close the sheet while the alert is still open, so the continuation has to
        // check that it still exists.
        QPointer<FamilySearchManageEntryOrdinancesSheet> self = this;
        // A copy, since the continuation may clear the controller's error.
        const Message error = m_controller->encounteredError();
        m_messageLabel->setText(error.text());
        m_messageLabel->show();
        const auto done = [self] {
            // A refused step leaves the list as it was; a list that could not be read ends the sheet.
            if (self && self->m_controller && !self->m_controller->clearErrorIfRecoverable())
                self->close(self);
        };
        if (m_coordinator)
            m_coordinator->presentErrorSheetForError(error, nullptr, nullptr, false, done);
        else
            done();
        break;
    }
    // A finished card keeps the list hidden and the bar running, just like work in progress, until
    // delayedConsumePDF() has told the controller that the card was taken.
    case C::Working:
    case C::CardReady:
        m_showPersonContextButton->setEnabled(false);
        m_outerContentView->hide();
        m_progressIndicator->show();
        if (state == C::CardReady)
            m_consumePDF.start(); // restarting coalesces reports within 0.1 s into one opening
        break;
    case C::Loaded: {
        m_outerContentView->show();
        m_progressIndicator->hide();
        reloadTable();
        // The name comes from the loaded entries. As long as the person is not among them, the
        // name stays empty and the context button disabled.
        if (const PersonFamilySearchEntry *entry =
                m_controller->personFamilySearchEntryForFamilySearchID(m_personID)) {
            m_personNameTextField->setText(entry->displayFullName());
            m_showPersonContextButton->setEnabled(true);
        }
        break;
    }
    default:
        break;
    }
    // The Failed case may already have closed the sheet and dropped the controller, so this call
    // must cope with null, and does so by reading the pointer afresh.
    updateButtonsForChangedCheckboxes();
}

// All four actions need the Loaded state, so none can be started while another one is running.
// Reserving, printing and sharing also depend on what is ticked; deleting does not, as it concerns
// all reservations of the person.
void FamilySearchManageEntryOrdinancesSheet::updateButtonsForChangedCheckboxes()
{
    FamilySearchManageEntryOrdinancesController *controller = m_controller;
    const bool loaded =
        controller && controller->state() == FamilySearchManageEntryOrdinancesController::Loaded;
    const QList<FamilySearchOrdinance> selected =
        controller ? controller->selectedOrdinances() : QList<FamilySearchOrdinance>();
    m_reserveButton->setEnabled(loaded && controller->canReserveOrdinances(selected));
    m_deleteAllReservationsButton->setEnabled(loaded && controller->canDeleteReservations());
    m_printButton->setEnabled(loaded && controller->canPrintOrdinances(selected));
    m_shareWithTempleButton->setEnabled(loaded && controller->canReserveOrdinancesToChurch(selected));
}

// Only passes the tick on. Buttons and boxes change when the controller reports its new selection,
// not here.
void FamilySearchManageEntryOrdinancesSheet::ordinanceHasBeenChecked(const FamilySearchOrdinance &ordinance)
{
    if (m_controller)
        m_controller->selectOrdinance(ordinance);
}

void FamilySearchManageEntryOrdinancesSheet::ordinanceHasBeenUnchecked(const FamilySearchOrdinance &ordinance)
{
    if (m_controller)
        m_controller->unselectOrdinance(ordinance);
}

// The boxes are not touched here; the controller decides which ordinances are selected and the
// signal updates the cells.
void FamilySearchManageEntryOrdinancesSheet::selectAll()
{
    if (m_controller)
        m_controller->selectAll();
}

// Shows the policy first and reserves from its closing callback. This method returns while the
// policy is still open, so nothing may be assumed to be reserved after it.
void FamilySearchManageEntryOrdinancesSheet::reserveOrdinance()
{
    if (!m_controller)
        return;
    auto *policy = new FamilySearchOrdinancesPolicySheet(m_controller->familySearchCoordinator(), 0);
    QPointer<FamilySearchOrdinancesPolicySheet> policyGuard = policy;
    QPointer<FamilySearchManageEntryOrdinancesSheet> self = this;
    // The result code is ignored; the policy sheet itself is asked whether it was accepted. Sheet,
    // controller and policy are all checked, since each may be gone by the time the callback runs.
    policy->openAsSheetModalForWindow(sheet(), [self, policyGuard](int) {
        // Exactly what is ticked when the policy ends is reserved, and only once it was accepted.
        if (self && self->m_controller && policyGuard && policyGuard->hasBeenAccepted())
            self->m_controller->reserveOrdinances(self->m_controller->selectedOrdinances(), false);
    });
    policy->release();
}

// The second argument is what sets this apart from reserveOrdinance(): true requests the
// ordinances for the church, where the other method passes false.
void FamilySearchManageEntryOrdinancesSheet::reserveOrdinanceToChurch()
{
    if (m_controller)
        m_controller->reserveOrdinances(m_controller->selectedOrdinances(), true);
}

// Asks first, and the answer arrives later through buttonClicked. The ticks play no part:
// deleteReservations() is given no list.
void FamilySearchManageEntryOrdinancesSheet::deleteAllReservations()
{
    auto *alert = new QMessageBox(QMessageBox::Warning, titleForHeader(),
        coreText("_FamilySearchReservations_DeleteAllMessage"), QMessageBox::NoButton, sheet());
    alert->setObjectName(QStringLiteral("FamilySearchReservationsDeleteAllQuestion"));
    alert->setInformativeText(coreText("_FamilySearchReservations_DeleteAllInformative"));
    alert->addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    QPushButton *unreserve =
        alert->addButton(coreText("_FamilySearchReservations_UnreserveButton"), QMessageBox::DestructiveRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FamilySearchManageEntryOrdinancesSheet> self = this;
    // The button pointer serves only for comparison, so Cancel, being a different button, ends the
    // question without any change.
    connect(alert, &QMessageBox::buttonClicked, this, [self, unreserve](QAbstractButton *clicked) {
        if (clicked == unreserve && self && self->m_controller)
            self->m_controller->deleteReservations();
    });
    alert->open();
}

void FamilySearchManageEntryOrdinancesSheet::printOrdinance()
{
    if (m_controller)
        m_controller->printOrdinances(m_controller->selectedOrdinances());
}

// Called by the timer. The sheet may have closed or another step may have begun meanwhile, so the
// controller and the data are both checked.
void FamilySearchManageEntryOrdinancesSheet::delayedConsumePDF()
{
    if (!m_controller)
        return;
    const QByteArray pdf = m_controller->pdfDataToDisplay();
    // Reported before the data is examined, so the controller hears of it even if the card is
    // empty or cannot be written. The bytes were copied out before, so they remain valid whatever
    // the controller does with its own.
    m_controller->didConsumePDFDataToDisplay();
    if (pdf.isEmpty())
        return;
    WindowDocumentController *documents = WindowDocumentController::shared();
    // Without a document controller the path stays empty, which leads to the same message as a
    // file that could not be written.
    const QString path =
        documents ? documents->createTemporaryFileForData(pdf, QStringLiteral("pdf")) : QString();
    // Only a card that was written is handed to the viewer.
    if (path.isEmpty()) {
        m_messageLabel->setText(text("_FamilySearchManageEntryOrdinancesSheet_CardNotWritten"));
        m_messageLabel->show();
        return;
    }
    m_messageLabel->hide();
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void FamilySearchManageEntryOrdinancesSheet::showPersonContext(QWidget *sender)
{
    // Closes a floating widget that is still open, so repeated clicks do not pile up several of
    // them.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    ManagedObjectContext *context = m_controller ? m_controller->managedObjectContext() : nullptr;
    // A person who is in the user's tree is shown from there. Without a context, or when no person
    // in the tree has this ID, the widget is made from the FamilySearch ID alone.
    Person *person = context ? context->personForFamilySearchID(m_personID) : nullptr;
    PersonContextWidget *widget = person ? new PersonContextWidget(person, m_coordinator)
                                         : PersonContextWidget::withFamilySearchID(m_personID, m_coordinator);
    widget->showAttachedToView(sender, QSizeF(), BaseFloatingWidget::MaxYEdge);
}

// The person may be null when the tree has nobody with this ID, so the ID is always passed along
// with it. The arguments after sheet() keep the order and types that manuallyCreateContentView()
// tests before enabling the button.
void FamilySearchManageEntryOrdinancesSheet::showFamilySearchCompareSheet()
{
    ManagedObjectContext *context = m_coordinator ? m_coordinator->context() : nullptr;
    Person *person = context ? context->personForFamilySearchID(m_personID) : nullptr;
    FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName, sheet(), person,
        m_personID, m_coordinator.data(), false);
}
