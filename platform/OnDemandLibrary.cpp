/*
 * Loads companion libraries by short name on the first request and looks up functions in them. One
 * table, guarded by one mutex, maps each requested name to its QLibrary object; resolve fills it
 * and isLoaded only reads it.
 */
#include "platform/OnDemandLibrary.h"

#include "platform/Logging.h"

#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>

namespace {
// Beside this library: the build's library folder, or the installed one.
QString libraryFolder()
{
    // dladdr finds the file that contains the address of resolve itself, so the folder follows the
    // library wherever it is installed.
    Dl_info info {};
    if (dladdr(reinterpret_cast<const void *>(&OnDemandLibrary::resolve), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

QMutex &librariesMutex()
{
    // Allocated and not deleted, so calls made during program exit still find a live mutex.
    static auto *mutex = new QMutex;
    return *mutex;
}

// Never unloaded: objects made by their code may live until the program ends.
QHash<QByteArray, QLibrary *> &libraries()
{
    static auto *loaded = new QHash<QByteArray, QLibrary *>;
    return *loaded;
}
} // namespace

QFunctionPointer OnDemandLibrary::resolve(const char *name, const char *symbol)
{
    QMutexLocker locker(&librariesMutex());
    // A new name starts as a null entry. A failed load keeps its entry too, so later calls return
    // null without trying or warning again.
    QLibrary *&library = libraries()[QByteArray(name)];
    if (!library) {
        library = new QLibrary(
            libraryFolder() + QStringLiteral("/lib") + QString::fromUtf8(name) + QStringLiteral(".so"));
        if (!library->load())
            qCWarning(lcPlatform).noquote()
                << "A part of the program cannot be loaded:" << library->errorString();
    }
    if (!library->isLoaded())
        return nullptr;
    const QFunctionPointer function = library->resolve(symbol);
    if (!function)
        qCWarning(lcPlatform).noquote()
            << "A part of the program lacks" << symbol << ":" << library->fileName();
    return function;
}

bool OnDemandLibrary::isLoaded(const char *name)
{
    QMutexLocker locker(&librariesMutex());
    const QLibrary *library = libraries().value(QByteArray(name));
    return library && library->isLoaded();
}
