#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"
#include "KinweaveCore/Support/Message.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class BaseObject;
class BaseOptionsController;
class BaseReportGeneratorBaseStyle;
class Event;
class Family;
class LocalizationManager;
class ManagedObjectContext;
class Person;

namespace ReportGeneratorKeys {
// Options every report reads from its options controller.
inline constexpr char EnabledEventIdentifiersOption[] = "enabledEventIdentifiers";
inline constexpr char UseTextualStyleOption[] = "useTextualStyle";
// The user information of a generation error, and the table of the generators' messages.
inline constexpr char GenerateErrorKey[] = "GenerateErrorKey";
inline constexpr char ResolveActionKey[] = "ResolveAction";
inline constexpr char TextTable[] = "CoreReports";
} // namespace ReportGeneratorKeys

// The base of every report generator: it is the options object of its report pane, reads its
// options from an options controller and makes the report's elements from the database, at once,
// in its style and language.
//
// A generator class answers as static members what is asked before a generator exists (see
// ReportGeneratorClass): supportsTextualStyle, supportsGraphicalStyle, reportNameKey (the key of its
// name in the output texts) and reportMaskIconName.
class BaseReportGenerator : public QObject
{
    Q_OBJECT
public:
    explicit BaseReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);
    ~BaseReportGenerator() override;

    static bool supportsTextualStyle() { return true; }
    static bool supportsGraphicalStyle() { return false; }

    ManagedObjectContext *context() const;
    // The report's name in its language.
    virtual QString reportName() const = 0;

    // Reads the options; every option without a value keeps the generator's default.
    virtual void configureWithOptionsController(BaseOptionsController *controller);

    // The light style until another is given.
    std::shared_ptr<BaseReportGeneratorBaseStyle> style() const { return m_style; }
    void setStyle(std::shared_ptr<BaseReportGeneratorBaseStyle> style);
    QString localizationIdentifier() const;
    void setLocalizationIdentifier(const QString &identifier);
    std::shared_ptr<const LocalizationManager> localizationManager() const { return m_localizationManager; }
    bool shouldReformatAllDatesToLocalized() const { return m_reformatDates; }
    void setShouldReformatAllDatesToLocalized(bool reformat) { m_reformatDates = reformat; }
    bool includeCitations() const { return m_includeCitations; }
    void setIncludeCitations(bool include) { m_includeCitations = include; }
    // The pictures beside the report's title, left and right.
    QImage titleFirstImage() const { return m_titleFirstImage; }
    void setTitleFirstImage(const QImage &image) { m_titleFirstImage = image; }
    QImage titleSecondImage() const { return m_titleSecondImage; }
    void setTitleSecondImage(const QImage &image) { m_titleSecondImage = image; }
    bool useTextualStyle() const { return m_useTextualStyle; }
    void setUseTextualStyle(bool textual) { m_useTextualStyle = textual; }
    // The event and fact types shown; none chosen yet: all of them.
    QStringList enabledEventIdentifiers() const { return m_enabledEventIdentifiers; }
    bool hasEnabledEventIdentifiers() const { return m_hasEnabledEventIdentifiers; }
    void setEnabledEventIdentifiers(const QStringList &identifiers);
    bool isEventTypeEnabled(const QString &identifier) const;

    // What the report is about; a generator takes what it reports on and ignores the rest.
    virtual void setPerson(Person *) { }
    // The second person of a report or chart between two persons.
    virtual void setTargetPerson(Person *) { }
    virtual void setFamily(Family *) { }
    virtual void setBaseObjects(const QList<BaseObject *> &) { }

    // Whether the report can be made now; otherwise why not.
    virtual bool canGenerate(Message *error) const;
    // The report's elements; none and the reason when it cannot be made.
    ReportElementList generateReportElementsWithError(Message *error);

protected:
    virtual ReportElementList buildReportElements(Message *error) = 0;
    // A text of the output tables in the report's language.
    QString localizedText(const char *key) const;
    // A date as the report writes it: as typed, or in the report's language when asked.
    QString dateString(const QString &date) const;
    // What a report about one person asks before it is made: a database and a person not deleted.
    bool canGenerateAboutPerson(const Person *person, Message *error) const;
    // "1850, Leeds": an event's date as the report writes it and, when asked, its place; empty
    // without an event.
    QString dateAndPlaceOfEvent(const Event *event, bool withPlace = true) const;
    // The person's full name, or the report's word for a person without one.
    QString nameOf(const Person *person) const;
    // The name of an event's type in the report's language.
    QString typeNameOfEvent(const Event *event) const;
    // Reads the options named from the controller into the properties of the same names.
    void readOptionProperties(BaseOptionsController *controller, const QList<const char *> &names);

private:
    QPointer<ManagedObjectContext> m_context;
    std::shared_ptr<BaseReportGeneratorBaseStyle> m_style;
    std::shared_ptr<const LocalizationManager> m_localizationManager;
    bool m_reformatDates = false;
    bool m_includeCitations = true;
    bool m_useTextualStyle = false;
    QImage m_titleFirstImage;
    QImage m_titleSecondImage;
    QStringList m_enabledEventIdentifiers;
    bool m_hasEnabledEventIdentifiers = false;
};
