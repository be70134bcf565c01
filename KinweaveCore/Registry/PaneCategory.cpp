/*
 * Holds a category's functions and reads the user's colour, order and disabled list from the
 * settings whenever they are asked for, keeping no copy of them. The setters only write or remove
 * a setting; the settings' valueChanged signal then brings the key to settingChanged, which tells
 * the observers. Categories with the same identifier thus react alike, whichever of them made the
 * change. PaneCategoryFunction passes its enabled state and position on to the private methods
 * here, since both are stored as lists for the whole category.
 */
#include "KinweaveCore/Registry/PaneCategory.h"

#include "KinweaveCore/Registry/PaneCategoryFunction.h"
#include "KinweaveCore/Registry/RegistryLogging.h"
#include "platform/UserDefaults.h"

#include <QDebug>

#include <algorithm>

PaneCategory::PaneCategory(const QString &identifier, const QColor &defaultColor, QObject *parent)
    : QObject(parent)
    , m_identifier(identifier)
    , m_defaultColor(defaultColor)
{
    // The user's choices live in the settings; any copy of the registry may change them.
    connect(UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this,
        [this](const QString &key) { settingChanged(key); });
}

PaneCategory::~PaneCategory() = default;

QString PaneCategory::colorUserDefaultsKey(const QString &identifier)
{
    // The identifier "Persons" gives the key "PaneCategory_Persons_Color". Renaming an identifier
    // leaves the user's choices behind under the old key.
    return QStringLiteral("PaneCategory_%1_Color").arg(identifier);
}

QString PaneCategory::functionOrderUserDefaultsKey(const QString &identifier)
{
    return QStringLiteral("PaneCategory_%1_FunctionOrder").arg(identifier);
}

QString PaneCategory::disabledFunctionsUserDefaultsKey(const QString &identifier)
{
    return QStringLiteral("PaneCategory_%1_DisabledFunctions").arg(identifier);
}

QColor PaneCategory::color() const
{
    const QString stored =
        UserDefaults::standardUserDefaults()->stringForKey(colorUserDefaultsKey(m_identifier));
    // A stored text that does not parse as a colour is passed over, and the default applies as if
    // nothing were stored.
    if (!stored.isEmpty()) {
        const QColor color = QColor::fromString(stored);
        if (color.isValid())
            return color;
    }
    return m_defaultColor;
}

void PaneCategory::setColor(const QColor &color)
{
    // An invalid colour means back to the default. QColor names an invalid colour "#000000", so
    // storing it would turn the category black.
    if (!color.isValid()) {
        resetToDefaultColor();
        return;
    }
    // Alpha is written only when it matters: opaque red becomes "#ff0000", red with alpha 128
    // becomes "#80ff0000". QColor::fromString reads both forms back.
    UserDefaults::standardUserDefaults()->setObjectForKey(
        color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb),
        colorUserDefaultsKey(m_identifier));
}

void PaneCategory::resetToDefaultColor()
{
    UserDefaults::standardUserDefaults()->removeObjectForKey(colorUserDefaultsKey(m_identifier));
}

void PaneCategory::addFunction(PaneCategoryFunction *function)
{
    if (!function)
        return;
    // A function finds its enabled state and position through its own category pointer, so that
    // pointer must agree with the list it stands in.
    if (function->category() != this) {
        qCWarning(lcRegistry).noquote() << "PaneCategory" << m_identifier << "refuses the function"
                                        << function->functionIdentifier() << "made for another category";
        return;
    }
    if (m_functions.contains(function))
        return;
    // As a QObject child the function is deleted together with the category.
    function->setParent(this);
    m_functions.append(function);
    announceFunctionsChange();
}

QList<PaneCategoryFunction *> PaneCategory::orderedFunctions() const
{
    const QStringList stored =
        UserDefaults::standardUserDefaults()->stringArrayForKey(functionOrderUserDefaultsKey(m_identifier));
    if (stored.isEmpty())
        return m_functions;
    // Functions the user has ordered come in that order; functions the stored order does not know
    // (added by a later version) follow in the order added.
    QList<PaneCategoryFunction *> movable;
    for (PaneCategoryFunction *function : m_functions) {
        if (function->canBeReordered())
            movable.append(function);
    }
    // Adding stored.size() ranks every unknown function behind all stored ones. With A, B, C, D
    // added in that order and D, B stored, the ranks are D 0, B 1, A 2 + 0 = 2 and C 2 + 2 = 4,
    // which gives D, B, A, C.
    auto rank = [&](PaneCategoryFunction *function) {
        const qsizetype index = stored.indexOf(function->functionIdentifier());
        return index >= 0 ? index : stored.size() + m_functions.indexOf(function);
    };
    std::stable_sort(movable.begin(), movable.end(),
        [&](PaneCategoryFunction *a, PaneCategoryFunction *b) { return rank(a) < rank(b); });
    // Fixed functions keep their own places.
    QList<PaneCategoryFunction *> result;
    result.reserve(m_functions.size());
    // The sorted functions fill only the places that movable functions had. If A is fixed in the
    // example above, the result is A, D, B, C. Both loops test the same flag, so next cannot run
    // past the end of movable.
    qsizetype next = 0;
    for (PaneCategoryFunction *function : m_functions)
        result.append(function->canBeReordered() ? movable.at(next++) : function);
    return result;
}

PaneCategoryFunction *PaneCategory::functionWithIdentifier(const QString &identifier) const
{
    // If an identifier occurs twice, the function added first is found.
    for (PaneCategoryFunction *function : m_functions) {
        if (function->functionIdentifier() == identifier)
            return function;
    }
    return nullptr;
}

QVariant PaneCategory::valueForKey(const QString &key) const
{
    if (key == QLatin1String("functions") || key == QLatin1String("orderedFunctions")) {
        QVariantList list;
        for (PaneCategoryFunction *function :
            key == QLatin1String("functions") ? m_functions : orderedFunctions())
            list.append(kvcVariant(function));
        return list;
    }
    return KeyValueCoding::valueForKey(key);
}

void PaneCategory::resetOrderAndEnabledFlags()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(functionOrderUserDefaultsKey(m_identifier));
    defaults->removeObjectForKey(disabledFunctionsUserDefaultsKey(m_identifier));
}

bool PaneCategory::isFunctionEnabled(const PaneCategoryFunction *function) const
{
    // The flag outranks the stored list: an identifier still listed there has no effect on a
    // function that cannot be disabled.
    if (!function->canBeDisabled())
        return true;
    return !UserDefaults::standardUserDefaults()
                ->stringArrayForKey(disabledFunctionsUserDefaultsKey(m_identifier))
                .contains(function->functionIdentifier());
}

void PaneCategory::setFunctionEnabled(PaneCategoryFunction *function, bool enabled)
{
    // Leaving when nothing would change also keeps an identifier from being listed twice.
    if (!function->canBeDisabled() || isFunctionEnabled(function) == enabled)
        return;
    const QString key = disabledFunctionsUserDefaultsKey(m_identifier);
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    QStringList disabled = defaults->stringArrayForKey(key);
    if (enabled)
        disabled.removeAll(function->functionIdentifier());
    else
        disabled.append(function->functionIdentifier());
    // An empty list is removed rather than stored, which leaves the same state as
    // resetOrderAndEnabledFlags does for this setting.
    if (disabled.isEmpty())
        defaults->removeObjectForKey(key);
    else
        defaults->setObjectForKey(disabled, key);
}

void PaneCategory::setFunctionOrder(PaneCategoryFunction *function, int order)
{
    if (!function->canBeReordered() || !m_functions.contains(function))
        return;
    QList<PaneCategoryFunction *> ordered = orderedFunctions();
    if (ordered.indexOf(function) == order)
        return;
    ordered.removeOne(function);
    // The position counts in the list without the function: moving A to 1 in A, B, C gives B, A,
    // C. A negative order lands at the front and one that is too large at the end.
    ordered.insert(std::clamp<qsizetype>(order, 0, ordered.size()), function);
    // The identifiers of fixed functions are stored as well, but orderedFunctions ranks only the
    // movable ones.
    QStringList identifiers;
    for (PaneCategoryFunction *f : std::as_const(ordered))
        identifiers.append(f->functionIdentifier());
    UserDefaults::standardUserDefaults()->setObjectForKey(
        identifiers, functionOrderUserDefaultsKey(m_identifier));
}

// Runs for every changed setting of the program; keys that belong to other categories or other
// features match no branch.
void PaneCategory::settingChanged(const QString &key)
{
    if (key == colorUserDefaultsKey(m_identifier)) {
        didChangeValueForKey(QStringLiteral("color"));
        emit colorChanged();
    } else if (key == functionOrderUserDefaultsKey(m_identifier)) {
        announceFunctionsChange();
    } else if (key == disabledFunctionsUserDefaultsKey(m_identifier)) {
        // The setting is one list for the whole category and does not tell which entry changed, so
        // each function announces its state.
        for (PaneCategoryFunction *function : std::as_const(m_functions))
            function->announceEnabledChange();
        announceFunctionsChange();
    }
}

void PaneCategory::announceFunctionsChange()
{
    didChangeValueForKey(QStringLiteral("functions"));
    emit functionsChanged();
}
