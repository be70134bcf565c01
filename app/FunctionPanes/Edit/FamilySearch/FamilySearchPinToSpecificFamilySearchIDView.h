#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QPointer>
#include <QWidget>

class FamilySearchCoordinator;
class FamilySearchPinPersonJob;
class ManagedObjectContext;
class Person;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Links a local person to a FamilySearch person whose identifier the user types. An identifier
// another local person already has is refused, naming that person; one the service does not know
// is reported and may be corrected. A second lookup cancels the first.
class FamilySearchPinToSpecificFamilySearchIDView : public QWidget, public FamilySearchJobDelegate
{
    Q_OBJECT
public:
    FamilySearchPinToSpecificFamilySearchIDView(const QRect &frame, FamilySearchCoordinator *coordinator,
        Person *localPerson, QWidget *parent = nullptr);
    ~FamilySearchPinToSpecificFamilySearchIDView() override;

    QLabel *messageTextField() const { return m_messageTextField; }
    QLineEdit *familySearchIDTextField() const { return m_familySearchIDTextField; }
    QPushButton *lookupButton() const { return m_lookupButton; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    FamilySearchPinPersonJob *pinPersonJob() const;

    void lookup();

private:
    void pinJobDidComplete(FamilySearchJob *job);
    void pinJobDidFail(FamilySearchJob *job, const Message &error);
    void stopProgress();
    Person *localPerson() const;

    QPointer<FamilySearchCoordinator> m_coordinator;
    Person *m_localPerson;
    QPointer<ManagedObjectContext> m_context;
    QPointer<FamilySearchJob> m_pinPersonJob;
    QLabel *m_messageTextField;
    QLabel *m_familySearchIDLabel;
    QLineEdit *m_familySearchIDTextField;
    QPushButton *m_lookupButton;
    QProgressBar *m_progressIndicator;
};

class FamilySearchPinToSpecificFamilySearchIDViewWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    FamilySearchPinToSpecificFamilySearchIDViewWidget(
        FamilySearchCoordinator *coordinator, Person *localPerson, QObject *parent = nullptr);

    FamilySearchPinToSpecificFamilySearchIDView *pinToIDView() const { return m_pinToIDView; }

private:
    QPointer<FamilySearchPinToSpecificFamilySearchIDView> m_pinToIDView;
};
