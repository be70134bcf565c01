#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidgetDelegate.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewDelegate.h"

#include <QPointer>

class FamilySearchCoordinator;
class InteractiveTreeView;
class Person;

// A popover with a small interactive tree around one person, or around a person that exists only
// on FamilySearch. Three generations of ancestors and of descendants unless the opener sets another
// number before showing it; the tree gets its root only when the popover opens.
class PersonContextWidget : public BaseFloatingWidget, public InteractiveTreeViewDelegate
{
    Q_OBJECT
public:
    explicit PersonContextWidget(Person *person);
    PersonContextWidget(Person *person, FamilySearchCoordinator *coordinator, QObject *parent = nullptr);
    // For a person that exists only on FamilySearch.
    static PersonContextWidget *withFamilySearchID(
        const QString &familySearchID, FamilySearchCoordinator *coordinator, QObject *parent = nullptr);
    ~PersonContextWidget() override;

    Person *person() const { return m_person; }
    QString familySearchID() const { return m_familySearchID; }
    FamilySearchCoordinator *familySearchCoordinator() const { return m_familySearchCoordinator; }
    InteractiveTreeView *interactiveTreeView() const;

    int generationsInInteractiveTreeView() const { return m_generationsInInteractiveTreeView; }
    void setGenerationsInInteractiveTreeView(int generations);

    // Not owned; a QObject that is a PersonContextWidgetDelegate.
    Q_INVOKABLE void setPersonContextWidgetDelegate(QObject *delegate)
    {
        m_personContextWidgetDelegate = delegate;
    }
    QObject *personContextWidgetDelegate() const { return m_personContextWidgetDelegate; }

    QString nibName() const override;
    void nibDidLoad() override;
    void widgetDidOpen() override;
    void widgetDidClose() override;

    // InteractiveTreeViewDelegate.
    void interactiveTreeViewDidClickOnInfo(InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info,
        int clickCount, const QPointF &pointInView) override;

private:
    void releaseTree();

    Person *m_person = nullptr;
    QString m_familySearchID;
    FamilySearchCoordinator *m_familySearchCoordinator =
        nullptr; // the document's, which outlives the popover
    QPointer<InteractiveTreeView> m_interactiveTreeView;
    int m_generationsInInteractiveTreeView = 3;
    QPointer<QObject> m_personContextWidgetDelegate;
    QMetaObject::Connection m_fitFamilyOnFirstBuild;
};
