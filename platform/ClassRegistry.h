#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

// Classes created by name.
//
// A class is registered under an exact name with the base it is created as and the argument types of
// the constructor used:
//
//     ClassRegistry::registerClass<ChangeLogPane, BaseFunctionPaneController,
//                                  const FunctionPaneDescription &>("ChangeLogPane");
//     auto *pane = ClassRegistry::create<BaseFunctionPaneController, const FunctionPaneDescription &>(
//         "ChangeLogPane", description);
//
// create() answers null for an unknown name and for a name registered under another base or other
// argument types (which is logged, being a programming error). The argument types are matched
// exactly, apart from references and const, so when deducing them from the call would give other
// types (nullptr, a subclass pointer), name them: create<QWidget, QWidget *>("Name", nullptr).
// Constructors take their arguments as values or const references. The caller owns the new object.
//
// From a .cpp file, in a shared library or the program, register statically with
//     KW_REGISTER_CLASS(Derived, Base, ArgumentTypes...)           // under the name "Derived"
//     KW_REGISTER_CLASS_NAMED("Name", Derived, Base, ArgumentTypes...)
// Registrations run when the library is loaded. Registering a name again replaces the class (logged).
class ClassRegistry
{
public:
    template<class Derived, class Base, class... Args>
    static void registerClass(const QString &name)
    {
        static_assert(std::is_base_of_v<Base, Derived>, "Derived must derive from Base");
        static_assert(((!std::is_reference_v<Args> || std::is_const_v<std::remove_reference_t<Args>>)&&...),
            "constructor arguments are passed as values or const references");
        static_assert(
            std::is_constructible_v<Derived, Args...>, "Derived has no constructor taking these arguments");
        auto factory = std::make_shared<Factory<Base, Args...>>(
            [](const std::remove_cvref_t<Args> &...args) -> Base * { return new Derived(args...); });
        Entry entry;
        entry.base = std::type_index(typeid(Base));
        entry.signature = std::type_index(typeid(Signature<Base, Args...>));
        entry.factory = std::move(factory);
        registerEntry(name, std::move(entry));
    }

    template<class Base, class... Args>
    static Base *create(const QString &name, const Args &...args)
    {
        const std::shared_ptr<void> factory =
            findFactory(name, typeid(Base), typeid(Signature<Base, Args...>));
        if (!factory)
            return nullptr;
        return (*static_cast<const Factory<Base, Args...> *>(factory.get()))(args...);
    }

    // True when create<Base, Args...>(name, …) would create an object.
    template<class Base, class... Args>
    static bool canCreate(const QString &name)
    {
        return findFactory(name, typeid(Base), typeid(Signature<Base, Args...>), false) != nullptr;
    }

    static bool isRegistered(const QString &name);
    static void unregisterClass(const QString &name);

    // What is registered under a name (nothing, or a class), so that a stand-in registered for a
    // while can give way to it again: restoreRegistration puts it back exactly, or unregisters.
    struct SavedRegistration
    {
        QString name;
        std::shared_ptr<const void> entry;
    };
    static SavedRegistration savedRegistration(const QString &name);
    static void restoreRegistration(const SavedRegistration &saved);
    static QStringList registeredNames();

    // Every name create() or canCreate() was asked for so far, once per base and constructor, and
    // whether the registry answers it (so that a test can find classes made by name that nothing
    // registers).
    struct Request
    {
        QString name;
        QString base; // the base's type name, as the compiler gives it
        bool answered = false;
    };
    static QList<Request> requests();
    // The names registered with base Base, sorted.
    template<class Base>
    static QStringList registeredNames()
    {
        return registeredNamesForBase(typeid(Base));
    }

    // Support of KW_REGISTER_CLASS.
    template<class Derived, class Base, class... Args>
    struct StaticRegistration
    {
        explicit StaticRegistration(const char *name)
        {
            ClassRegistry::registerClass<Derived, Base, Args...>(QString::fromUtf8(name));
        }
    };

private:
    // Argument types are compared without references and const, so a constructor taking
    // "const Description &" is found from a call passing a Description.
    template<class Base, class... Args>
    using Signature = Base *(std::remove_cvref_t<Args>...);
    template<class Base, class... Args>
    using Factory = std::function<Base *(const std::remove_cvref_t<Args> &...)>;

    struct Entry
    {
        std::type_index base = typeid(void);
        std::type_index signature = typeid(void);
        std::shared_ptr<void> factory; // a Factory<Base, Args...>
    };

    static void registerEntry(const QString &name, Entry entry);
    static std::shared_ptr<void> findFactory(
        const QString &name, const std::type_info &base, const std::type_info &signature, bool warn = true);
    static QStringList registeredNamesForBase(const std::type_info &base);
};

#define KW_CLASS_REGISTRY_CONCAT_INNER(a, b) a##b
#define KW_CLASS_REGISTRY_CONCAT(a, b) KW_CLASS_REGISTRY_CONCAT_INNER(a, b)

#define KW_REGISTER_CLASS_NAMED(name, Derived, Base, ...)                                                    \
    namespace {                                                                                              \
    const ClassRegistry::StaticRegistration<Derived, Base __VA_OPT__(, ) __VA_ARGS__>                        \
        KW_CLASS_REGISTRY_CONCAT(kwClassRegistration_, __LINE__)(name);                                      \
    }

#define KW_REGISTER_CLASS(Derived, Base, ...) KW_REGISTER_CLASS_NAMED(#Derived, Derived, Base, __VA_ARGS__)
