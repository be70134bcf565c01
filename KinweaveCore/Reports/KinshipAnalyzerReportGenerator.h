#pragma once

#include "KinweaveCore/Reports/PersonRecordReportGenerator.h"

#include <QList>

#include <functional>

namespace KinshipAnalyzerReportKeys {
inline constexpr char ShowPartnersOption[] = "showPartners";
inline constexpr char ShowParentsOption[] = "showParents";
inline constexpr char ShowParentsInLawOption[] = "showParentsInLaw";
inline constexpr char ShowChildrenOption[] = "showChildren";
inline constexpr char ShowChildrenInLawOption[] = "showChildrenInLaw";
inline constexpr char ShowBrothersAndSistersOption[] = "showBrothersAndSisters";
inline constexpr char ShowBrothersAndSistersInLawOption[] = "showBrothersAndSistersInLaw";
inline constexpr char ShowUnclesAndAuntsInLawOption[] = "showUnclesAndAuntsInLaw";
inline constexpr char GrandparentsDepthOption[] = "grandparentsDepth";
inline constexpr char GrandparentsInLawDepthOption[] = "grandparentsInLawDepth";
inline constexpr char GrandchildrenDepthOption[] = "grandchildrenDepth";
inline constexpr char GrandchildrenInLawDepthOption[] = "grandchildrenInLawDepth";
inline constexpr char NephewsAndNeicesInLawDepthOption[] = "nephewsAndNeicesInLawDepth";
inline constexpr char NephewsAndNeicesDepthOption[] = "nephewsAndNeicesDepth";
inline constexpr char UnclesAndAuntsDepthOption[] = "unclesAndAuntsDepth";
inline constexpr char SiblingsOfUnclesAndAuntsDepthOption[] = "siblingsOfUnclesAndAuntsDepth";
} // namespace KinshipAnalyzerReportKeys

// The relatives of a person along the kinds of kinship chosen: partners, parents and their
// ancestors, children and their descendants, brothers and sisters with their descendants, uncles and
// aunts with theirs, and the in-laws of each, every kind as deep as asked. Each kind is one group of
// the report with every relative's relationship (named by the one kinship calculation of the
// program), generation and life dates.
class KinshipAnalyzerReportGenerator : public PersonRecordReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(bool showPartners READ showPartners WRITE setShowPartners)
    Q_PROPERTY(bool showParents READ showParents WRITE setShowParents)
    Q_PROPERTY(bool showParentsInLaw READ showParentsInLaw WRITE setShowParentsInLaw)
    Q_PROPERTY(bool showChildren READ showChildren WRITE setShowChildren)
    Q_PROPERTY(bool showChildrenInLaw READ showChildrenInLaw WRITE setShowChildrenInLaw)
    Q_PROPERTY(bool showBrothersAndSisters READ showBrothersAndSisters WRITE setShowBrothersAndSisters)
    Q_PROPERTY(bool showBrothersAndSistersInLaw READ showBrothersAndSistersInLaw WRITE
            setShowBrothersAndSistersInLaw)
    Q_PROPERTY(bool showUnclesAndAuntsInLaw READ showUnclesAndAuntsInLaw WRITE setShowUnclesAndAuntsInLaw)
    Q_PROPERTY(int grandparentsDepth READ grandparentsDepth WRITE setGrandparentsDepth)
    Q_PROPERTY(int grandparentsInLawDepth READ grandparentsInLawDepth WRITE setGrandparentsInLawDepth)
    Q_PROPERTY(int grandchildrenDepth READ grandchildrenDepth WRITE setGrandchildrenDepth)
    Q_PROPERTY(int grandchildrenInLawDepth READ grandchildrenInLawDepth WRITE setGrandchildrenInLawDepth)
    Q_PROPERTY(
        int nephewsAndNeicesInLawDepth READ nephewsAndNeicesInLawDepth WRITE setNephewsAndNeicesInLawDepth)
    Q_PROPERTY(int nephewsAndNeicesDepth READ nephewsAndNeicesDepth WRITE setNephewsAndNeicesDepth)
    Q_PROPERTY(int unclesAndAuntsDepth READ unclesAndAuntsDepth WRITE setUnclesAndAuntsDepth)
    Q_PROPERTY(int siblingsOfUnclesAndAuntsDepth READ siblingsOfUnclesAndAuntsDepth WRITE
            setSiblingsOfUnclesAndAuntsDepth)
public:
    static constexpr char reportNameKey[] = "_Output_KinshipAnalyzerReport_Name";
    static constexpr char reportMaskIconName[] = "KinshipReportMaskIcon";

    // The kinds of relative, in the order of the path diagram; the root is the person.
    enum class Path {
        RootPerson,
        Partner,
        Parents,
        Grandparents,
        ParentsInLaw,
        GrandparentsInLaw,
        Children,
        Grandchildren,
        ChildrenInLaw,
        GrandchildrenInLaw,
        BrothersAndSisters,
        BrothersAndSistersInLaw,
        NephewsAndNeicesInLaw,
        NephewsAndNeices,
        UnclesAndAunts,
        UnclesAndAuntsInLaw,
        SiblingsOfUnclesAndAunts,
    };
    static constexpr int pathCount = int(Path::SiblingsOfUnclesAndAunts) + 1;

    // The sixteen options: which kinds are followed and how many generations deep.
    struct PathOptions
    {
        bool showPartners = true;
        bool showParents = true;
        bool showParentsInLaw = false;
        bool showChildren = true;
        bool showChildrenInLaw = false;
        bool showBrothersAndSisters = true;
        bool showBrothersAndSistersInLaw = false;
        bool showUnclesAndAuntsInLaw = false;
        int grandparentsDepth = 2;
        int grandparentsInLawDepth = 0;
        int grandchildrenDepth = 2;
        int grandchildrenInLawDepth = 0;
        int nephewsAndNeicesInLawDepth = 0;
        int nephewsAndNeicesDepth = 1;
        int unclesAndAuntsDepth = 1;
        int siblingsOfUnclesAndAuntsDepth = 1;

        // The options as a reader of option values answers them (a value it does not have keeps the
        // default).
        static PathOptions fromValues(const std::function<QVariant(const QString &key)> &value);
        bool operator==(const PathOptions &) const = default;
    };
    // Whether a kind of relative is followed: it is switched on together with every kind it is
    // reached through.
    static bool isPathEnabled(Path path, const PathOptions &options);
    // The option that switches a kind on or sets its depth; none for the root.
    static const char *optionOfPath(Path path);
    // The deepest a depth may be set.
    static int maximumDepthOfPath(Path path);

    explicit KinshipAnalyzerReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    void setPerson(Person *person) override { m_person = person; }
    Person *person() const { return m_person; }
    bool canGenerate(Message *error) const override;

    const PathOptions &pathOptions() const { return m_options; }
    void setPathOptions(const PathOptions &options);

    bool showPartners() const { return m_options.showPartners; }
    void setShowPartners(bool show) { m_options.showPartners = show; }
    bool showParents() const { return m_options.showParents; }
    void setShowParents(bool show) { m_options.showParents = show; }
    bool showParentsInLaw() const { return m_options.showParentsInLaw; }
    void setShowParentsInLaw(bool show) { m_options.showParentsInLaw = show; }
    bool showChildren() const { return m_options.showChildren; }
    void setShowChildren(bool show) { m_options.showChildren = show; }
    bool showChildrenInLaw() const { return m_options.showChildrenInLaw; }
    void setShowChildrenInLaw(bool show) { m_options.showChildrenInLaw = show; }
    bool showBrothersAndSisters() const { return m_options.showBrothersAndSisters; }
    void setShowBrothersAndSisters(bool show) { m_options.showBrothersAndSisters = show; }
    bool showBrothersAndSistersInLaw() const { return m_options.showBrothersAndSistersInLaw; }
    void setShowBrothersAndSistersInLaw(bool show) { m_options.showBrothersAndSistersInLaw = show; }
    bool showUnclesAndAuntsInLaw() const { return m_options.showUnclesAndAuntsInLaw; }
    void setShowUnclesAndAuntsInLaw(bool show) { m_options.showUnclesAndAuntsInLaw = show; }
    // Depths are kept within 0 and the kind's maximum.
    void setDepthOfPath(Path path, int depth);
    int grandparentsDepth() const { return m_options.grandparentsDepth; }
    void setGrandparentsDepth(int depth) { setDepthOfPath(Path::Grandparents, depth); }
    int grandparentsInLawDepth() const { return m_options.grandparentsInLawDepth; }
    void setGrandparentsInLawDepth(int depth) { setDepthOfPath(Path::GrandparentsInLaw, depth); }
    int grandchildrenDepth() const { return m_options.grandchildrenDepth; }
    void setGrandchildrenDepth(int depth) { setDepthOfPath(Path::Grandchildren, depth); }
    int grandchildrenInLawDepth() const { return m_options.grandchildrenInLawDepth; }
    void setGrandchildrenInLawDepth(int depth) { setDepthOfPath(Path::GrandchildrenInLaw, depth); }
    int nephewsAndNeicesInLawDepth() const { return m_options.nephewsAndNeicesInLawDepth; }
    void setNephewsAndNeicesInLawDepth(int depth) { setDepthOfPath(Path::NephewsAndNeicesInLaw, depth); }
    int nephewsAndNeicesDepth() const { return m_options.nephewsAndNeicesDepth; }
    void setNephewsAndNeicesDepth(int depth) { setDepthOfPath(Path::NephewsAndNeices, depth); }
    int unclesAndAuntsDepth() const { return m_options.unclesAndAuntsDepth; }
    void setUnclesAndAuntsDepth(int depth) { setDepthOfPath(Path::UnclesAndAunts, depth); }
    int siblingsOfUnclesAndAuntsDepth() const { return m_options.siblingsOfUnclesAndAuntsDepth; }
    void setSiblingsOfUnclesAndAuntsDepth(int depth)
    {
        setDepthOfPath(Path::SiblingsOfUnclesAndAunts, depth);
    }

    // One relative found: the person and how many generations along its kind it stands (1 for a
    // parent, 2 for a grandparent, 1 for a partner).
    struct Relative
    {
        Person *person = nullptr;
        int depth = 1;
    };
    struct RelativesGroup
    {
        Path path = Path::RootPerson;
        QList<Relative> relatives;
    };
    // The relatives of the person along the kinds followed, each person once (in the first kind that
    // reaches it), blood relatives before in-laws; kinds without relatives are left out.
    QList<RelativesGroup> relativeGroups() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    Person *m_person = nullptr;
    PathOptions m_options;
};
