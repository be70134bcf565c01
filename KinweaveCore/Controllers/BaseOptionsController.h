#pragma once

#include "platform/KeyValueCoding.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class BaseOptionsController;
class ManagedObjectContext;

// Where an options controller keeps its values (every operation optional: a missing one answers
// none or does nothing).
class OptionsSavingDelegateProtocol
{
public:
    virtual ~OptionsSavingDelegateProtocol() = default;
    virtual QVariant loadValueForKey(const QString &key) = 0;
    virtual void saveValue(const QVariant &value, const QString &key) = 0;
    virtual void optionsDidChangeForOptionsController(BaseOptionsController *) { }
};

// The base of the views that edit an options controller's values.
class BaseOptionsPresenter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

// The option values of a pane, list, chart, report or book item. Each value is read from and
// written to the saving delegate; the controller keeps one presenter for them.
class BaseOptionsController : public QObject, public KeyValueCoding
{
    Q_OBJECT
public:
    BaseOptionsController(QObject *optionsObject, ManagedObjectContext *context, QObject *parent = nullptr);
    ~BaseOptionsController() override;

    QObject *optionsObject() const { return m_optionsObject; }
    ManagedObjectContext *managedObjectContext() const;
    void setOptionsSavingDelegate(OptionsSavingDelegateProtocol *delegate) { m_delegate = delegate; }
    OptionsSavingDelegateProtocol *optionsSavingDelegate() const { return m_delegate; }

    BaseOptionsPresenter *optionsPresenter() const { return m_presenter.get(); }
    // Keeps the presenter; a former one is destroyed.
    void setOptionsPresenter(std::unique_ptr<BaseOptionsPresenter> presenter);

    // Every option is an undefined key of the controller: it goes to the delegate.
    QVariant valueForUndefinedKey(const QString &key) const override;
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;
    QObject *asQObject() override { return this; }

    // Drops the presenter and the delegate link.
    void teardown();

signals:
    void optionValueDidChange(const QString &key);

private:
    QPointer<QObject> m_optionsObject;
    QPointer<ManagedObjectContext> m_context;
    OptionsSavingDelegateProtocol *m_delegate = nullptr;
    std::unique_ptr<BaseOptionsPresenter> m_presenter;
};
