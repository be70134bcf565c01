#pragma once

#include "platform/ClassRegistry.h"

#include <QString>
#include <QStringList>

#include <memory>

class BaseReportGenerator;
class ManagedObjectContext;

// The class of a report generator, as the program knows it by name: it makes generators and answers
// what is asked of a generator class before any generator of it exists (the style popover, the book
// editor's list of reports). Register a generator class with KW_REGISTER_REPORT_GENERATOR(Class) in
// its .cpp file; the class declares the static members its answers come from (supportsTextualStyle,
// supportsGraphicalStyle, reportNameKey, reportMaskIconName).
class ReportGeneratorClass
{
public:
    virtual ~ReportGeneratorClass();

    virtual QString className() const = 0;
    // A new generator working on the context; the caller owns it.
    virtual BaseReportGenerator *createGenerator(ManagedObjectContext *context) const = 0;
    virtual bool supportsTextualStyle() const = 0;
    virtual bool supportsGraphicalStyle() const = 0;
    // The report's name in the default output language, and its icon's name.
    virtual QString reportName() const = 0;
    virtual QString reportMaskIcon() const = 0;
    // The entities ("Person", "Family") whose objects a report over a chosen set of objects covers;
    // none for every other report.
    virtual QStringList entityNamesOfSupportedBaseObjects() const { return {}; }

    // The class registered under that name; none when there is none.
    static std::unique_ptr<ReportGeneratorClass> generatorClassNamed(const QString &name);

protected:
    static QString textInDefaultLanguage(const char *key);
};

template<class Generator>
class ReportGeneratorClassOf final : public ReportGeneratorClass
{
public:
    QString className() const override
    {
        return QString::fromLatin1(Generator::staticMetaObject.className());
    }
    BaseReportGenerator *createGenerator(ManagedObjectContext *context) const override
    {
        return new Generator(context);
    }
    bool supportsTextualStyle() const override { return Generator::supportsTextualStyle(); }
    bool supportsGraphicalStyle() const override { return Generator::supportsGraphicalStyle(); }
    QString reportName() const override { return textInDefaultLanguage(Generator::reportNameKey); }
    QString reportMaskIcon() const override { return QString::fromLatin1(Generator::reportMaskIconName); }
    QStringList entityNamesOfSupportedBaseObjects() const override
    {
        if constexpr (requires { Generator::entityNamesOfSupportedBaseObjects(); })
            return Generator::entityNamesOfSupportedBaseObjects();
        else
            return {};
    }
};

#define KW_REGISTER_REPORT_GENERATOR(GeneratorClass)                                                         \
    KW_REGISTER_CLASS_NAMED(#GeneratorClass, ReportGeneratorClassOf<GeneratorClass>, ReportGeneratorClass)
