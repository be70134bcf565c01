#pragma once

#include "platform/ClassRegistry.h"

#include <QString>
#include <QStringList>

#include <memory>

class BaseDiagramGenerator;
class ManagedObjectContext;

// The class of a chart generator, as the program knows it by name: it makes generators and answers
// what is asked of a generator class before any generator of it exists (the pane's bottom bar, the
// book editor's list of charts). Register a generator class with KW_REGISTER_DIAGRAM_GENERATOR(Class)
// in its .cpp file; the class declares the static members its answers come from.
class DiagramGeneratorClass
{
public:
    virtual ~DiagramGeneratorClass();

    virtual QString className() const = 0;
    // A new generator working on the context; the caller owns it.
    virtual BaseDiagramGenerator *createGenerator(ManagedObjectContext *context) const = 0;
    virtual bool supportsBackdrop() const = 0;
    virtual bool supportsLocalization() const = 0;
    // The chart's name in the default output language, and its icon's name.
    virtual QString diagramName() const = 0;
    virtual QString diagramMaskIconName() const = 0;

    // The class registered under that name; none when there is none.
    static std::unique_ptr<DiagramGeneratorClass> generatorClassNamed(const QString &name);

protected:
    static QString textInDefaultLanguage(const char *key);
};

template<class Generator>
class DiagramGeneratorClassOf final : public DiagramGeneratorClass
{
public:
    QString className() const override
    {
        return QString::fromLatin1(Generator::staticMetaObject.className());
    }
    BaseDiagramGenerator *createGenerator(ManagedObjectContext *context) const override
    {
        return new Generator(context);
    }
    bool supportsBackdrop() const override { return Generator::supportsBackdrop(); }
    bool supportsLocalization() const override { return Generator::supportsLocalization(); }
    QString diagramName() const override { return diagramNameInDefaultLanguage(Generator::diagramNameKey); }
    QString diagramMaskIconName() const override
    {
        return QString::fromLatin1(Generator::diagramMaskIconName);
    }

private:
    // The text of a key of the output texts in the default output language.
    static QString diagramNameInDefaultLanguage(const char *key)
    {
        return DiagramGeneratorClass::textInDefaultLanguage(key);
    }
};

#define KW_REGISTER_DIAGRAM_GENERATOR(GeneratorClass)                                                        \
    KW_REGISTER_CLASS_NAMED(#GeneratorClass, DiagramGeneratorClassOf<GeneratorClass>, DiagramGeneratorClass)
