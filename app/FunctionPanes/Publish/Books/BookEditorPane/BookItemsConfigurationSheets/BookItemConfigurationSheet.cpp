/*
 * Runs the common life of a sheet that edits one book item: build, fill, follow the user, then
 * write or roll back. manuallyCreateContentView() makes the name field and leaves further rows to
 * addControls(); sheetWillAppear() takes a snapshot of the options, fills the controls and begins
 * to watch them. done() writes through writeName() and writeItem(), while closing without it puts
 * the snapshot back for sheets that write early. m_didFinishWithDone separates the two endings.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookItemConfigurationSheet.h"

#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookControllerViewDelegateProtocol.h"
#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

#include "platform/Localization.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

BookItemConfigurationSheet::BookItemConfigurationSheet(
    BookBaseItem *item, BookController *controller, QObject *parent)
    : BaseSheet(parent)
    , m_item(item)
    , m_bookController(controller)
{
}

BookItemConfigurationSheet::~BookItemConfigurationSheet() = default;

// Left to the derived constructors, because their overrides are not reachable from this class's
// constructor.
void BookItemConfigurationSheet::buildSheet()
{
    init();
}

QString BookItemConfigurationSheet::nameTextFieldLabel() const
{
    return L(BookTexts::Table, "_BookItemConfigurationSheet_NameLabel");
}

QWidget *BookItemConfigurationSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 12);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight);
    m_nameTextField = new QLineEdit(view);
    m_nameTextField->setObjectName(nameTextFieldObjectName());
    form->addRow(nameTextFieldLabel(), m_nameTextField);
    // Added before addControls() runs, since an override may ask for form->parentWidget(), which
    // is null until the form sits in the view's layout.
    layout->addLayout(form);
    auto *below = new QVBoxLayout;
    below->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(below);
    addControls(form, below);
    layout->addStretch();

    QPushButton *done = nullptr;
    setBottomBarContentView(SheetControls::cancelAndConfirmBar(
        this, L("CoreCommon", "_Common_Done"), QStringLiteral("doneButton"), sheetWidth(), &done));
    m_doneButton = done;
    m_doneButton->setEnabled(true);
    connect(m_doneButton, &QPushButton::clicked, this, &BookItemConfigurationSheet::done);

    // The size hint steps in when the layout gives no positive height for this width.
    view->resize(sheetWidth(),
        layout->totalHeightForWidth(sheetWidth()) > 0 ? layout->totalHeightForWidth(sheetWidth())
                                                      : layout->sizeHint().height());
    return view;
}

void BookItemConfigurationSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    if (!m_item || !m_nameTextField)
        return;
    // Taken before the controls are filled, so it holds the options to return to if the sheet
    // closes without Done.
    m_optionsSnapshot = m_item->generatorOptionsData();
    m_didFinishWithDone = false;
    // The default title is just a hint: text() does not return it, so it is neither taken for an
    // edit nor written as the name.
    m_nameTextField->setPlaceholderText(m_item->defaultTitle());
    if (const QString name = m_item->name(); !name.isEmpty())
        m_nameTextField->setText(name);
    fillControls();
    // Reset after the filling, because on a later appearance the old connections still exist and
    // may have set it.
    m_usedByUser = false;
    followUserChanges();
}

void BookItemConfigurationSheet::followUserChanges()
{
    QWidget *content = contentView();
    if (!content)
        return;
    // Old connections are dropped first, so a sheet shown again does not collect duplicates.
    for (const QMetaObject::Connection &connection : std::as_const(m_userChangeConnections))
        disconnect(connection);
    m_userChangeConnections.clear();
    // Only what the user does counts: the filling above is done before these connections exist.
    const auto used = [this] {
        m_usedByUser = true;
    };
    // textChanged and valueChanged also fire for changes made by code, so a later filling by code
    // would count as use. Widgets created after this loop are not followed.
    for (QWidget *widget : content->findChildren<QWidget *>()) {
        if (widget == m_nameTextField)
            continue; // compared with the item's name instead
        if (auto *field = qobject_cast<QLineEdit *>(widget))
            m_userChangeConnections.append(connect(field, &QLineEdit::textEdited, this, used));
        else if (auto *text = qobject_cast<QTextEdit *>(widget))
            m_userChangeConnections.append(connect(text, &QTextEdit::textChanged, this, used));
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            m_userChangeConnections.append(connect(plain, &QPlainTextEdit::textChanged, this, used));
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            m_userChangeConnections.append(connect(button, &QAbstractButton::clicked, this, used));
        else if (auto *popup = qobject_cast<QComboBox *>(widget))
            m_userChangeConnections.append(connect(popup, &QComboBox::activated, this, used));
        else if (auto *spin = qobject_cast<QSpinBox *>(widget))
            m_userChangeConnections.append(connect(spin, &QSpinBox::valueChanged, this, used));
        else if (auto *doubleSpin = qobject_cast<QDoubleSpinBox *>(widget))
            m_userChangeConnections.append(connect(doubleSpin, &QDoubleSpinBox::valueChanged, this, used));
        else if (auto *slider = qobject_cast<QAbstractSlider *>(widget))
            m_userChangeConnections.append(connect(slider, &QAbstractSlider::actionTriggered, this, used));
    }
}

bool BookItemConfigurationSheet::hasUnsavedEdits() const
{
    if (!isOpen() || m_didFinishWithDone || !m_item || !m_item->isAlive())
        return false;
    // Typing a name and then restoring it leaves nothing unsaved, unlike m_usedByUser, which stays
    // set once a control was used.
    if (m_nameTextField && m_nameTextField->text() != m_item->name())
        return true;
    // Covers sheets that change the options while the user works, before Done.
    if (writesBeforeDone() && m_item->generatorOptionsData() != m_optionsSnapshot)
        return true;
    return m_usedByUser;
}

QString BookItemConfigurationSheet::nameForUnsavedEdits() const
{
    if (!m_item || !m_item->isAlive())
        return BaseSheet::nameForUnsavedEdits();
    return m_item->name().isEmpty() ? m_item->defaultTitle() : m_item->name();
}

// Returns true when the name was written. An equal name is skipped: "Trees" over "Trees" gives
// false, while an empty text over "Trees" is written and gives true.
bool BookItemConfigurationSheet::applyNameRule(BookBaseItem *item, const QString &text)
{
    if (!item || text == item->name())
        return false;
    item->setName(text);
    return true;
}

void BookItemConfigurationSheet::writeName()
{
    applyNameRule(m_item, m_nameTextField ? m_nameTextField->text() : QString());
}

void BookItemConfigurationSheet::done()
{
    // The item may have gone while the sheet was open (undo, another window): nothing to write then.
    if (m_item && m_item->isAlive()) {
        writeName();
        writeItem();
    }
    // Set before close(), so that sheetWillClose() keeps what was written and does not restore the
    // snapshot.
    m_didFinishWithDone = true;
    close(m_doneButton);
}

void BookItemConfigurationSheet::sheetWillClose()
{
    BaseSheet::sheetWillClose();
    if (!writesBeforeDone() || m_didFinishWithDone || !m_item || !m_item->isAlive())
        return;
    if (m_item->generatorOptionsData() != m_optionsSnapshot)
        m_item->setGeneratorOptionsData(m_optionsSnapshot);
}

void BookItemConfigurationSheet::announceBookContentsChange() const
{
    BookControllerViewDelegateProtocol *delegate =
        m_bookController ? m_bookController->bookControllerViewDelegate() : nullptr;
    // No controller or no delegate means there is nobody to tell.
    if (!delegate)
        return;
    delegate->bookContentsWillChange();
    delegate->bookContentsDidChange();
}
