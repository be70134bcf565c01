#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookItemConfigurationSheet.h"

#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookControllerViewDelegateProtocol.h"
#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

#include "platform/Localization.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BookItemConfigurationSheet::BookItemConfigurationSheet(
    BookBaseItem *item, BookController *controller, QObject *parent)
    : BaseSheet(parent)
    , m_item(item)
    , m_bookController(controller)
{
}

BookItemConfigurationSheet::~BookItemConfigurationSheet() = default;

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
    m_optionsSnapshot = m_item->generatorOptionsData();
    m_didFinishWithDone = false;
    m_nameTextField->setPlaceholderText(m_item->defaultTitle());
    if (const QString name = m_item->name(); !name.isEmpty())
        m_nameTextField->setText(name);
    fillControls();
}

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
    if (!delegate)
        return;
    delegate->bookContentsWillChange();
    delegate->bookContentsDidChange();
}
