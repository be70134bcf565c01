#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

// A section made by one report generator, with options of its own.
class BookBaseReportGeneratorSection : public BookBaseItem
{
public:
    KW_ENTITY(BookBaseReportGeneratorSection)

    // The section's own generator (its options are the section's).
    BaseReportGenerator *reportGenerator() const { return ownReportGenerator(); }

    QString defaultTitle() const override;
    QImage bookContentsListIconForSize(const QSize &size) const override;
    QList<BookItemWarning> warnings() const override;
    BaseReportGenerator *configuredReportGenerator() const override;
    BaseReportGenerator *ownReportGenerator() const override { return configuredReportGenerator(); }
    bool showConfiguration() const override { return true; }
    bool showOptions() const override { return true; }
    bool isEditable() const override { return true; }

    static void registerDerivedKeys();

protected:
    // The generator's class name as the registry knows it.
    virtual QString generatorClassName() const { return reportGeneratorClassName(); }
    // Options the section always gives its generator, over the stored ones.
    virtual QVariantMap fixedGeneratorOptions() const { return {}; }
};
