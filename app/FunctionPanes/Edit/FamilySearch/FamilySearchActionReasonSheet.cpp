/*
 * Asks the user for a reason for a FamilySearch change and shows the related change history below
 * the text field. The content view is built first, then nibDidLoad fills it. Submitting, with or
 * without a reason, goes through answer(), which reports the result and closes the sheet;
 * cancelling only closes it, and sheetWillClose then reports the cancellation. m_answered is
 * shared by both ways and lets just one outcome through.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchActionReasonSheet.h"

#include "app/Controls/InlineHelpWidgetButton.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

} // namespace

FamilySearchActionReasonSheet::FamilySearchActionReasonSheet(const QString &title, const QVariant &userData,
    const QString &familySearchPersonID, const QStringList &changeTypes, const QStringList &changeObjectIDs,
    FamilySearchCoordinator *coordinator, FamilySearchUserReasonCallback *callbackObject,
    FamilySearchActionReasonSheetDelegate *delegate)
    : m_coordinator(coordinator)
    , m_title(title)
    , m_userData(userData)
    , m_callbackObject(callbackObject)
    , m_delegate(delegate)
    , m_familySearchPersonID(familySearchPersonID)
    , m_changeTypes(changeTypes)
    , m_changeObjectIDs(changeObjectIDs)
{
    setObjectName(QStringLiteral("FamilySearchActionReasonSheet"));
    init();
}

FamilySearchActionReasonSheet::~FamilySearchActionReasonSheet() = default;

QString FamilySearchActionReasonSheet::titleForHeader() const
{
    return text("_FamilySearchActionReasonSheet_Title");
}

QWidget *FamilySearchActionReasonSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->resize(460, 420);
    auto *layout = new QVBoxLayout(content);
    m_titleLabel = new QLabel(content);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setWordWrap(true);
    layout->addWidget(m_titleLabel);
    m_textView = new QTextEdit(content);
    m_textView->setObjectName(QStringLiteral("textView"));
    // Pasted text loses its formatting, in line with submit(), which reads plain text.
    m_textView->setAcceptRichText(false);
    layout->addWidget(m_textView, 1);
    m_changeLogContainerView = new QWidget(content);
    m_changeLogContainerView->setObjectName(QStringLiteral("changeLogContainerView"));
    m_changeLogContainerView->setMinimumHeight(140);
    layout->addWidget(m_changeLogContainerView, 1);
    auto *row = new QHBoxLayout;
    m_helpButton = new InlineHelpWidgetButton(content);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    row->addWidget(m_helpButton);
    row->addStretch(1);
    const auto button = [content, row](const char *name, const char *key) {
        auto *made = new QPushButton(text(key), content);
        made->setObjectName(QLatin1String(name));
        // Keeps Return in a dialog from pressing one of these buttons by auto-default.
        made->setAutoDefault(false);
        row->addWidget(made);
        return made;
    };
    m_cancelButton = button("cancelButton", "_CancelButton");
    m_submitWithNoReasonButton = button("submitWithNoReasonButton", "_SubmitWithNoReasonButton");
    m_submitButton = button("submitButton", "_SubmitReasonButton");
    layout->addLayout(row);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_submitWithNoReasonButton, &QPushButton::clicked, this, [this] { submitWithNoReason(); });
    connect(m_submitButton, &QPushButton::clicked, this, [this] { submit(); });
    return content;
}

// Needs the label, container and help button from manuallyCreateContentView, so it must run after
// it.
void FamilySearchActionReasonSheet::nibDidLoad()
{
    m_titleLabel->setText(m_title);
    // The history view is created by its class name, so this sheet does not depend on its header.
    // If nothing is created, the container stays empty and the sheet still works.
    m_changeHistoryView = ClassRegistry::create<QWidget, QWidget *, QString, FamilySearchCoordinator *,
        QStringList, QStringList>(QLatin1String(FamilySearchViewNames::ChangeHistoryViewClassName),
        m_changeLogContainerView.data(), m_familySearchPersonID, m_coordinator.data(), m_changeTypes,
        m_changeObjectIDs);
    if (m_changeHistoryView) {
        auto *layout = new QVBoxLayout(m_changeLogContainerView);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_changeHistoryView);
    }
    m_helpButton->setHelpStringToDisplayInWidget(
        L("InlineHelp", "_FamilySearchActionReasonSheet_HelpString"));
}

// The callback object takes precedence; the delegate hears of the answer only when there is no
// callback object. userData is handed back unchanged so the receiver can tell which request this
// was.
void FamilySearchActionReasonSheet::answer(const std::optional<QString> &reason)
{
    if (m_answered)
        return;
    // Set before the receiver is called and the sheet closed, so a second answer made meanwhile is
    // ignored and sheetWillClose does not report a cancellation as well.
    m_answered = true;
    if (m_callbackObject)
        m_callbackObject->userReasonHasBeenEntered(reason, m_userData);
    else if (m_delegate)
        m_delegate->familySearchActionReasonSheetDidSubmitReason(this, reason, m_userData);
    close(this);
}

void FamilySearchActionReasonSheet::submit()
{
    // An empty text field still gives a reason, an empty string, which differs from the nullopt of
    // submitWithNoReason.
    answer(m_textView->toPlainText());
}

void FamilySearchActionReasonSheet::submitWithNoReason()
{
    answer(std::nullopt);
}

// Leaves m_answered false, which is how sheetWillClose recognises a cancellation.
void FamilySearchActionReasonSheet::cancel()
{
    close(this);
}

void FamilySearchActionReasonSheet::sheetWillClose()
{
    // Closed without an answer (Cancel, a logout): the change the callback object holds back is
    // dropped rather than left waiting.
    if (m_answered)
        return;
    // A repeated call, or an answer that comes after this, then reports nothing more. The delegate
    // is not told of a cancellation.
    m_answered = true;
    if (m_callbackObject)
        m_callbackObject->userReasonEntryWasCancelledWithUserData(m_userData);
}
