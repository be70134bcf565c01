/*
 * Declares a floating widget that is the delegate of both its read job and its embedded tree, so
 * the two call back into one object. Its pointers to other objects are QPointers, which turn null
 * when their target is deleted.
 */
#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include "KinweaveCore/FamilySearch/FamilySearchJob.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewDelegate.h"

#include <QPointer>

class FamilySearchCoordinator;
class FamilySearchPersonsReadJob;
class InteractiveTreeView;
class QLabel;

// The details of one person of the FamilySearch tree, read from the service, over a small tree of
// the person's parents, partners and children. A read that fails is shown and closes the popover.
class FamilySearchPersonDetailsWidget : public BaseFloatingWidget,
                                        public FamilySearchJobDelegate,
                                        public InteractiveTreeViewDelegate
{
    Q_OBJECT
public:
    FamilySearchPersonDetailsWidget(const QString &familySearchID, FamilySearchCoordinator *coordinator);
    ~FamilySearchPersonDetailsWidget() override;

    QString familySearchID() const { return m_familySearchID; }
    FamilySearchCoordinator *familySearchCoordinator() const { return m_coordinator; }
    InteractiveTreeView *interactiveTreeView() const { return m_interactiveTreeView; }
    QLabel *nameTextField() const { return m_nameTextField; }
    QLabel *birthTextField() const { return m_birthTextField; }
    QLabel *deathTextField() const { return m_deathTextField; }

    void nibDidLoad() override;
    void widgetDidOpen() override;
    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    void releaseJob();

    QString m_familySearchID;
    // Not owned and may be null, so it is tested before each call on it.
    QPointer<FamilySearchCoordinator> m_coordinator;
    // Set only while a read is pending; it also tells the current job's reports from those of a
    // released one.
    QPointer<FamilySearchPersonsReadJob> m_readJob;
    QPointer<QWidget> m_interactiveTreeViewContainerView;
    // Created once in nibDidLoad, and null before that.
    QPointer<InteractiveTreeView> m_interactiveTreeView;
    QPointer<QLabel> m_nameTextField;
    QPointer<QLabel> m_idTextField;
    QPointer<QLabel> m_birthTextField;
    QPointer<QLabel> m_deathTextField;
};
