/*
 * Passes reads and writes of option keys on to a saving delegate, keeping no values itself, and
 * owns the presenter that edits them.
 */
#include "KinweaveCore/Controllers/BaseOptionsController.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

BaseOptionsController::BaseOptionsController(
    QObject *optionsObject, ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_optionsObject(optionsObject)
    , m_context(context)
{
}

BaseOptionsController::~BaseOptionsController()
{
    teardown();
}

void BaseOptionsController::setOptionsPresenter(std::unique_ptr<BaseOptionsPresenter> presenter)
{
    if (presenter.get() != m_presenter.get())
        m_presenter = std::move(presenter);
}

QVariant BaseOptionsController::valueForUndefinedKey(const QString &key) const
{
    return m_delegate ? m_delegate->loadValueForKey(key) : QVariant();
}

void BaseOptionsController::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    // Without a delegate the write is dropped and nobody is notified.
    if (!m_delegate)
        return;
    // Saved before any notice, so a listener that reads the key back already gets the new value
    // from the delegate.
    m_delegate->saveValue(value, key);
    // Every control bound to the option shows the new value, not only the one that wrote it.
    didChangeValueForKey(key);
    m_delegate->optionsDidChangeForOptionsController(this);
    emit optionValueDidChange(key);
}

void BaseOptionsController::teardown()
{
    // Can run twice, as it does when the destructor follows an explicit call.
    m_presenter.reset();
    m_delegate = nullptr;
}

ManagedObjectContext *BaseOptionsController::managedObjectContext() const
{
    return m_context;
}
