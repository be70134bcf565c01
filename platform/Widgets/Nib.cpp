#include "platform/Widgets/Nib.h"

#include "platform/ClassRegistry.h"
#include "platform/Logging.h"
#include "platform/Widgets/Binding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <QUiLoader>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

class RegistryUiLoader : public QUiLoader
{
public:
    RegistryUiLoader()
    {
        // Our custom classes come from the class registry, never from designer plugins.
        clearPluginPaths();
    }

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (ClassRegistry::canCreate<QWidget, QWidget *>(className)) {
            if (QWidget *widget = ClassRegistry::create<QWidget, QWidget *>(className, parent)) {
                widget->setObjectName(name);
                return widget;
            }
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

// Loaders are reused (making one is slow), but a custom widget may instantiate its own interface
// file while an outer one is being built, so each build takes a loader no other build is using.
std::vector<std::unique_ptr<RegistryUiLoader>> &idleLoaders()
{
    static std::vector<std::unique_ptr<RegistryUiLoader>> loaders;
    return loaders;
}

// A loader looks for designer plugins where it is made, and loading one maps its libraries for the
// rest of the run (the web view's brings the whole web engine and the scene graph): the loader is
// made while no library folder is known, so it finds none.
std::unique_ptr<RegistryUiLoader> makeLoader()
{
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto loader = std::make_unique<RegistryUiLoader>();
    QCoreApplication::setLibraryPaths(libraryPaths);
    return loader;
}

std::unique_ptr<RegistryUiLoader> takeLoader()
{
    auto &idle = idleLoaders();
    if (idle.empty())
        return makeLoader();
    std::unique_ptr<RegistryUiLoader> loader = std::move(idle.back());
    idle.pop_back();
    return loader;
}

void returnLoader(std::unique_ptr<RegistryUiLoader> loader)
{
    auto &idle = idleLoaders();
    if (idle.size() < 4)
        idle.push_back(std::move(loader));
}

// The objects of one interface file under root, breadth first; another file placed inside has its own.
QList<QObject *> objectsOfFile(QWidget *root)
{
    QList<QObject *> objects;
    QList<QObject *> pending {root};
    while (!pending.isEmpty()) {
        QObject *object = pending.takeFirst();
        objects.append(object);
        for (QObject *child : object->children()) {
            if (!child->isWidgetType() || !child->property(PlatformKeys::InterfaceNamePropertyName).isValid())
                pending.append(child);
        }
    }
    return objects;
}

bool answersAwakeFromNib(const QObject *object)
{
    return object->metaObject()->indexOfMethod("awakeFromNib()") >= 0;
}

} // namespace

Nib::Nib(const QString &name, const QString &path, const QByteArray &data)
    : m_name(name)
    , m_path(path)
    , m_data(data)
{
}

QWidget *Nib::instantiate(QObject *owner, QWidget *parent, WakeUp wakeUp) const
{
    QByteArray bytes = m_data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<RegistryUiLoader> loader = takeLoader();
    QWidget *root = loader->load(&buffer, parent);
    if (!root) {
        qCWarning(lcPlatform).noquote()
            << "Interface file" << m_name << "could not be built:" << loader->errorString();
        returnLoader(std::move(loader));
        return nullptr;
    }
    returnLoader(std::move(loader));
    // Marks where this file's widgets begin, so binding an outer interface stops here.
    root->setProperty(PlatformKeys::InterfaceNamePropertyName, m_name);
    if (owner)
        connectOutlets(owner, root);
    if (wakeUp == SendAwakeFromNib)
        sendAwakeFromNib(owner, root);
    return root;
}

int Nib::sendAwakeFromNib(QObject *owner, QWidget *root)
{
    if (!root)
        return 0;
    // Collected first: a view that builds its own file in its wake-up adds objects that are not ours.
    QList<QPointer<QObject>> receivers;
    for (QObject *object : objectsOfFile(root)) {
        if (answersAwakeFromNib(object))
            receivers.append(object);
    }
    if (owner && answersAwakeFromNib(owner) && !receivers.contains(owner))
        receivers.append(owner);
    int sent = 0;
    for (const QPointer<QObject> &receiver : std::as_const(receivers)) {
        if (receiver && QMetaObject::invokeMethod(receiver, "awakeFromNib", Qt::DirectConnection))
            ++sent;
    }
    return sent;
}

int Nib::connectOutlets(QObject *owner, QWidget *root)
{
    if (!owner || !root)
        return 0;
    const QMetaObject *meta = owner->metaObject();
    // This file's objects only: another interface file instantiated inside has its own owner.
    const QList<QObject *> objects = objectsOfFile(root);
    QSet<int> filled;
    for (QObject *object : std::as_const(objects)) {
        const QString name = object->objectName();
        if (name.isEmpty())
            continue;
        const int index = meta->indexOfProperty(name.toUtf8().constData());
        if (index < 0 || filled.contains(index))
            continue;
        const QMetaProperty property = meta->property(index);
        const QMetaType type = property.metaType();
        if (!property.isWritable() || !(type.flags() & QMetaType::PointerToQObject))
            continue;
        if (const QMetaObject *wanted = type.metaObject(); wanted && !object->metaObject()->inherits(wanted))
            continue;
        if (property.write(owner, QVariant::fromValue(object)))
            filled.insert(index);
    }
    return int(filled.size());
}
