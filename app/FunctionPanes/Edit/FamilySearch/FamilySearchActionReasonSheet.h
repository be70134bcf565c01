/*
 * Declares a sheet that collects an optional reason for a change, and the delegate interface that
 * can receive it. The title, user data, person ID, change types and object IDs come in through the
 * constructor, while the widgets are reached through getters. An answer travels as a
 * std::optional<QString>, so giving no reason stays distinct from giving an empty text.
 */
#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchUserReasonCallback.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <optional>

class FamilySearchActionReasonSheet;
class FamilySearchCoordinator;
class InlineHelpWidgetButton;
class QLabel;
class QPushButton;
class QTextEdit;

class FamilySearchActionReasonSheetDelegate
{
public:
    virtual ~FamilySearchActionReasonSheetDelegate() = default;
    // Pure virtual, so a delegate must implement it. Test the reason before reading it:
    // std::nullopt and an empty string are different values here.
    virtual void familySearchActionReasonSheetDidSubmitReason(FamilySearchActionReasonSheet *sheet,
        const std::optional<QString> &reason, const QVariant &userData) = 0;
};

// Asks why a change is sent to FamilySearch, above the person's change log filtered to the objects
// concerned. The answer goes to the callback object when there is one, else to the delegate. A
// callback object also hears when the user gives up (Cancel, or a logout closing the sheet).
class FamilySearchActionReasonSheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    FamilySearchActionReasonSheet(const QString &title, const QVariant &userData,
        const QString &familySearchPersonID, const QStringList &changeTypes,
        const QStringList &changeObjectIDs, FamilySearchCoordinator *coordinator,
        FamilySearchUserReasonCallback *callbackObject = nullptr,
        FamilySearchActionReasonSheetDelegate *delegate = nullptr);
    ~FamilySearchActionReasonSheet() override;

    QLabel *titleLabel() const { return m_titleLabel; }
    QTextEdit *textView() const { return m_textView; }
    QWidget *changeLogContainerView() const { return m_changeLogContainerView; }
    QWidget *familySearchChangeHistoryView() const { return m_changeHistoryView; }
    QPushButton *submitButton() const { return m_submitButton; }
    QPushButton *submitWithNoReasonButton() const { return m_submitWithNoReasonButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    void submit();
    void submitWithNoReason();
    void cancel();

    QString titleForHeader() const override;
    QSize minSheetSize() const override { return QSize(300, 300); }
    void nibDidLoad() override;
    void sheetWillClose() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void answer(const std::optional<QString> &reason);

    QPointer<FamilySearchCoordinator> m_coordinator;
    QString m_title;
    QVariant m_userData;
    // Unlike the QPointer members, these two plain pointers do not turn null when their object is
    // destroyed, so whoever passes them in must keep them alive as long as the sheet may use them.
    FamilySearchUserReasonCallback *m_callbackObject;
    FamilySearchActionReasonSheetDelegate *m_delegate;
    QString m_familySearchPersonID;
    QStringList m_changeTypes;
    QStringList m_changeObjectIDs;
    bool m_answered = false;
    // The widget pointers are null until a widget is assigned and turn null again when Qt deletes
    // it, so the getters above can return null.
    QPointer<QLabel> m_titleLabel;
    QPointer<QTextEdit> m_textView;
    QPointer<QWidget> m_changeLogContainerView;
    QPointer<QWidget> m_changeHistoryView;
    QPointer<InlineHelpWidgetButton> m_helpButton;
    QPointer<QPushButton> m_submitButton;
    QPointer<QPushButton> m_submitWithNoReasonButton;
    QPointer<QPushButton> m_cancelButton;
};
