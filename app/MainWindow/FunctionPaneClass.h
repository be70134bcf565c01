#pragma once

#include "KinweaveCore/Registry/FunctionPaneDescription.h"
#include "platform/ClassRegistry.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <memory>

class FunctionPaneDescriptionsContainer;
class BaseFunctionPaneController;
class WindowDocument;

// The class of a pane, as the program knows it by name: it makes panes from descriptions and answers
// the questions asked of a pane class before any pane of it exists.
//
// A pane class registers itself under its exact name with KW_REGISTER_FUNCTION_PANE(PaneClass) in its
// .cpp file. The pane class has a constructor taking a const FunctionPaneDescription & and derives
// from BaseFunctionPaneController; a class operation it declares as a static member of the same name
// and form (for example "static QString displayNameWithDescription(const FunctionPaneDescription &)")
// replaces the answer given here, and so does one it inherits from a base pane class.
class FunctionPaneClass
{
public:
    virtual ~FunctionPaneClass();

    virtual QString className() const = 0;
    // A new pane for the description; the caller owns it.
    virtual BaseFunctionPaneController *createPane(const FunctionPaneDescription &description) const = 0;

    // The class operations with their answers for a class that gives none.
    virtual QString displayNameWithDescription(const FunctionPaneDescription &description) const;
    virtual QImage displayIconWithDescription(const FunctionPaneDescription &description) const;
    virtual bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description) const;
    virtual void modifyFunctionPaneDescriptionContainerPriorToRebuilding(
        FunctionPaneDescriptionsContainer *container) const;
    virtual bool canBeDeferedFromMainWindow() const;
    virtual bool displayLoadingScreenPriorToOpen() const;
    virtual bool supportsHandoff() const;
    virtual QString handoffFunctionPaneIdentifier() const;
    virtual bool canUpdateWithHandoffUserInformation(
        const QVariantMap &userInfo, WindowDocument *inDocument) const;

    // The class registered under the description's pane name; when no such class is registered
    // (logged "No Function Pane for Pane Name …"), the class of the page saying the function is not
    // available yet. None for a description without a name.
    static std::unique_ptr<FunctionPaneClass> functionPaneClassForDescription(
        const FunctionPaneDescription &description);
    static std::unique_ptr<FunctionPaneClass> functionPaneClassNamed(const QString &name);
    // A new pane of that class made with the description, or none.
    static BaseFunctionPaneController *functionPaneForDescription(const FunctionPaneDescription &description);
    // The class's display name and icon for the description.
    static QString displayTitle(const FunctionPaneDescription &description);
    static QImage displayIcon(const FunctionPaneDescription &description);
};

namespace MainWindowKeys {
inline constexpr char NoDisplayNameHasBeenSetText[] = "No Display Name has been set";
} // namespace MainWindowKeys

// The class object of one pane class.
template<class Pane>
class FunctionPaneClassOf final : public FunctionPaneClass
{
public:
    QString className() const override { return QString::fromLatin1(Pane::staticMetaObject.className()); }

    BaseFunctionPaneController *createPane(const FunctionPaneDescription &description) const override
    {
        return new Pane(description);
    }

    QString displayNameWithDescription(const FunctionPaneDescription &description) const override
    {
        if constexpr (requires { Pane::displayNameWithDescription(description); })
            return Pane::displayNameWithDescription(description);
        else
            return FunctionPaneClass::displayNameWithDescription(description);
    }

    QImage displayIconWithDescription(const FunctionPaneDescription &description) const override
    {
        if constexpr (requires { Pane::displayIconWithDescription(description); })
            return Pane::displayIconWithDescription(description);
        else
            return FunctionPaneClass::displayIconWithDescription(description);
    }

    bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description) const override
    {
        if constexpr (requires { Pane::isPaneValidForFunctionPaneDescription(description); })
            return Pane::isPaneValidForFunctionPaneDescription(description);
        else
            return FunctionPaneClass::isPaneValidForFunctionPaneDescription(description);
    }

    void modifyFunctionPaneDescriptionContainerPriorToRebuilding(
        FunctionPaneDescriptionsContainer *container) const override
    {
        if constexpr (requires { Pane::modifyFunctionPaneDescriptionContainerPriorToRebuilding(container); })
            Pane::modifyFunctionPaneDescriptionContainerPriorToRebuilding(container);
        else
            FunctionPaneClass::modifyFunctionPaneDescriptionContainerPriorToRebuilding(container);
    }

    bool canBeDeferedFromMainWindow() const override
    {
        if constexpr (requires { Pane::canBeDeferedFromMainWindow(); })
            return Pane::canBeDeferedFromMainWindow();
        else
            return FunctionPaneClass::canBeDeferedFromMainWindow();
    }

    bool displayLoadingScreenPriorToOpen() const override
    {
        if constexpr (requires { Pane::displayLoadingScreenPriorToOpen(); })
            return Pane::displayLoadingScreenPriorToOpen();
        else
            return FunctionPaneClass::displayLoadingScreenPriorToOpen();
    }

    bool supportsHandoff() const override
    {
        if constexpr (requires { Pane::supportsHandoff(); })
            return Pane::supportsHandoff();
        else
            return FunctionPaneClass::supportsHandoff();
    }

    QString handoffFunctionPaneIdentifier() const override
    {
        if constexpr (requires { Pane::handoffFunctionPaneIdentifier(); })
            return Pane::handoffFunctionPaneIdentifier();
        else
            return FunctionPaneClass::handoffFunctionPaneIdentifier();
    }

    bool canUpdateWithHandoffUserInformation(
        const QVariantMap &userInfo, WindowDocument *inDocument) const override
    {
        // A hook declared with another document type would be passed over without a word.
        if constexpr (requires { &Pane::canUpdateWithHandoffUserInformation; })
            static_assert(
                requires { Pane::canUpdateWithHandoffUserInformation(userInfo, inDocument); },
                "canUpdateWithHandoffUserInformation takes (const QVariantMap &, WindowDocument *)");
        if constexpr (requires { Pane::canUpdateWithHandoffUserInformation(userInfo, inDocument); })
            return Pane::canUpdateWithHandoffUserInformation(userInfo, inDocument);
        else
            return FunctionPaneClass::canUpdateWithHandoffUserInformation(userInfo, inDocument);
    }
};

// Registers PaneClass under its own name (use once, in its .cpp file).
#define KW_REGISTER_FUNCTION_PANE(PaneClass)                                                                 \
    KW_REGISTER_CLASS_NAMED(#PaneClass, FunctionPaneClassOf<PaneClass>, FunctionPaneClass)
