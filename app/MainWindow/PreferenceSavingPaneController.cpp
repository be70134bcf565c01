/*
 * Backs the keys a pane does not implement with a key-value store and a per-object cache. A read
 * asks the store for a key only until a value for it is cached; a write updates the store first,
 * then the cache, then tells observers. The read and write paths reach the store, the key prefix
 * and the defaults through virtual methods, which is where a subclass steps in. The interface half
 * has an order: bindInterface makes or reuses the bindings controller, then enableUIBindings gives
 * it this object as content, and disableUIBindings ends that.
 */
#include "app/MainWindow/PreferenceSavingPaneController.h"

#include "platform/ObjectController.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"

#include <QWidget>

namespace {
// True when a widget under root (not inside another interface file placed there) declares bindings.
bool declaresBindings(QWidget *root)
{
    // Breadth-first: a child that carries an interface name is not queued, so its whole subtree is
    // skipped. Root itself is not tested for one.
    QList<QWidget *> pending {root};
    while (!pending.isEmpty()) {
        QWidget *widget = pending.takeFirst();
        if (widget->property(PlatformKeys::BindingsPropertyName).isValid())
            return true;
        for (QObject *child : widget->children()) {
            auto *childWidget = qobject_cast<QWidget *>(child);
            if (childWidget && !childWidget->property(PlatformKeys::InterfaceNamePropertyName).isValid())
                pending.append(childWidget);
        }
    }
    return false;
}
} // namespace

PreferenceSavingPaneController::PreferenceSavingPaneController(QObject *parent)
    : QObject(parent)
{
}

PreferenceSavingPaneController::~PreferenceSavingPaneController() = default;

QString PreferenceSavingPaneController::globalKeyForKey(const QString &key) const
{
    // Asked on first use, not in the constructor, where virtual calls such as metaObject() would
    // still answer for the base class. With the name "SomePane", key "width" becomes
    // "SomePane_width".
    if (m_cachedNameForSavingPreferences.isEmpty())
        m_cachedNameForSavingPreferences = nameForSavingPreferences();
    return m_cachedNameForSavingPreferences + QLatin1Char('_') + key;
}

QString PreferenceSavingPaneController::nameForSavingPreferences() const
{
    return QString::fromLatin1(metaObject()->className());
}

KeyValueCoding *PreferenceSavingPaneController::dictionaryForKey(const QString &) const
{
    return UserDefaults::standardUserDefaults();
}

QVariant PreferenceSavingPaneController::defaultValueForKey(const QString &) const
{
    return QVariant();
}

QVariant PreferenceSavingPaneController::classDefaultValueForKey(const QString &) const
{
    return QVariant();
}

void PreferenceSavingPaneController::preferenceValueForKeyHasBeenChanged(const QString &) { }

QVariant PreferenceSavingPaneController::valueForUndefinedKey(const QString &key) const
{
    if (key.isEmpty())
        return QVariant();
    if (const auto cached = m_localPreferencesCache.constFind(key); cached != m_localPreferencesCache.cend())
        return cached.value();
    QVariant value;
    if (KeyValueCoding *store = dictionaryForKey(key))
        value = store->valueForKey(globalKeyForKey(key));
    if (kvcIsNil(value))
        value = defaultValueForKey(key);
    if (kvcIsNil(value))
        value = classDefaultValueForKey(key);
    if (kvcIsNil(value))
        return QVariant();
    // Defaults are cached like stored values. A key without any value is not, so it goes through
    // the store and both defaults on each read.
    m_localPreferencesCache.insert(key, value);
    return value;
}

void PreferenceSavingPaneController::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    if (key.isEmpty())
        return;
    KeyValueCoding *store = dictionaryForKey(key);
    const bool nil = kvcIsNil(value);
    if (store)
        store->setValueForKey(nil ? QVariant() : value, globalKeyForKey(key));
    // None leaves no entry, so the next read goes back to the store and the defaults.
    if (nil)
        m_localPreferencesCache.remove(key);
    else
        m_localPreferencesCache.insert(key, value);
    // Store and cache are settled by now, so an observer that reads the key gets the new value, or
    // the default after a removal.
    didChangeValueForKey(key);
    preferenceValueForKeyHasBeenChanged(key);
}

void PreferenceSavingPaneController::setUIBindingsController(ObjectController *controller)
{
    m_UIBindingsController = controller;
}

void PreferenceSavingPaneController::bindInterface(QWidget *root)
{
    if (!root || !declaresBindings(root))
        return;
    if (!m_UIBindingsController)
        m_UIBindingsController = new ObjectController(this);
    Binding::bindAll(root, m_UIBindingsController);
}

void PreferenceSavingPaneController::enableUIBindings()
{
    if (m_UIBindingsController)
        m_UIBindingsController->setContent(this);
}

void PreferenceSavingPaneController::disableUIBindings()
{
    if (!m_UIBindingsController)
        return;
    // The content goes first, because the controller cannot be reached from here once the pointer
    // is cleared.
    m_UIBindingsController->setContent(nullptr);
    m_UIBindingsController = nullptr;
}

void PreferenceSavingPaneController::awakeFromNib() { }
