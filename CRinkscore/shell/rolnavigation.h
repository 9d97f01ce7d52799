// The navigation trees of the main window: one per family of competition
// kinds, with the captions and node identifiers, and the one table that says
// which page each node shows. Every node exists whatever parts and data the
// competition has; whether a node shows its page is decided when it is
// selected.
#pragma once

#include <vector>

// Node identifiers run from 0 to NAV_NODE_COUNT - 1.
constexpr int NAV_NODE_COUNT = 192;
// The lone root shown while no competition is active; bound to nothing.
constexpr int NAV_NODE_EMPTY_ROOT = 1;
// The root of a competition's tree.
constexpr int NAV_NODE_ROOT = 2;
// The three top-level groups.
constexpr int NAV_NODE_ADMINISTRATION = 3;
constexpr int NAV_NODE_MARK_INPUT = 47;
constexpr int NAV_NODE_REPORTS = 55;
// "Competition Details", where a new competition opens.
constexpr int NAV_NODE_COMPETITION_DETAILS = 4;

struct sNavNode {
    int iLevel; // 0 for the root, 1 for its children, ...
    int iNode;
    const char *pszCaption;
};

enum class eNavTree { Single, Pairs, Dance };

// The tree a competition kind (CK_Single..CK_SoloDance) uses: Single the
// singles tree; Pairs, Quartets, Precision and Show the pairs tree; Dance and
// Solo Dance the dance tree. Unknown kinds get the singles tree.
eNavTree NavTreeOfKind(int iKind);

// The nodes of a tree in display order (depth first), the root first.
const std::vector<sNavNode> &NavTreeNodes(eNavTree tree);

// What a node shows in the data pane.
enum class eNavPage {
    Information,        // the competition's information page (the root)
    CompetitionDetails, // administration pages
    Competitors,
    Components,
    FigureNames,
    Jury,
    SkatingOrder,        // argument: the part 1..3
    MarkInputCompulsory, // mark input of a part
    MarkInputShort,
    MarkInputLong,
    ViewMarks,
    ReportCompetitors, // report pages
    ReportOrder,       // argument: the part 1..3
    ReportResult,      // argument: the result 1..6
    ReportPlacemarks,  // argument: the result 1..6, or 6 + the figure 1..4
    ReportPoints,      // argument: the result 1..6
    ReportVictories,   // argument: the result 1..6
    ReportCeremony,    // argument: the result 1..6
    ReportJury,
    ReportMarkList,
};

struct sNavBinding {
    int iNode;
    eNavPage page;
    int iArg; // 0 where the page takes none
};

// Every bound node once; a node not listed shows the placeholder page.
const std::vector<sNavBinding> &NavBindings();
