/*
 * Holds the three navigation trees as static tables and picks one by competition kind. Each table
 * lists nodes depth first, each with a level and a node identifier. A node's parent is the nearest
 * earlier entry one level up. Identifiers are shared across trees where the entry means the same
 * thing, such as 4 for Competition Details and 55 for Reports, so code keyed on an identifier
 * works in every tree. NavTreeOfKind maps a kind to a tree, and NavTreeNodes returns that tree's
 * table by reference.
 */
#include "CRinkscore/shell/rolnavigation.h"

#include "model/records/roltypes.h"

namespace {

// The singles tree covers all three parts and six results per report group. Each entry's level is
// at most one above the entry before it, as the depth-first order requires.
const std::vector<sNavNode> kSingles = {
    {0, 2, "Rinkscore"},
    {1, 3, "Administration"},
    {2, 4, "Competition Details"},
    {2, 5, "Add/Change Competitor"},
    {2, 36, "Competition Components"},
    {2, 43, "Compulsory Figures"},
    {2, 12, "Skating Order"},
    {3, 13, "Compulsory"},
    {3, 14, "Short"},
    {3, 15, "Long"},
    {2, 46, "Add/Change Jury"},
    {1, 47, "Mark Input"},
    {2, 48, "Compulsory"},
    {2, 49, "Short Programme"},
    {2, 50, "Long Programme"},
    {2, 145, "View Marks"},
    {1, 55, "Reports"},
    {2, 56, "Competitors"},
    {2, 57, "Skating Order"},
    {3, 58, "Compulsory"},
    {3, 59, "Short"},
    {3, 60, "Long"},
    {2, 65, "Result"},
    {3, 66, "Compulsory"},
    {3, 67, "Short"},
    {3, 68, "Long"},
    {3, 69, "Compulsory and Short"},
    {3, 70, "Short and Long"},
    {3, 71, "Combined"},
    {2, 81, "Jury"},
    {2, 83, "Placemarks"},
    {3, 84, "Compulsory"},
    {3, 85, "Short"},
    {3, 86, "Long"},
    {3, 87, "Compulsory and Short"},
    {3, 88, "Short and Long"},
    {3, 89, "Combined"},
    {3, 99, "Figure Analysis"},
    {4, 100, "Figure 1"},
    {4, 101, "Figure 2"},
    {4, 102, "Figure 3"},
    {4, 103, "Figure 4"},
    {2, 104, "Points"},
    {3, 105, "Compulsory"},
    {3, 106, "Short"},
    {3, 107, "Long"},
    {3, 108, "Compulsory and Short"},
    {3, 109, "Short and Long"},
    {3, 110, "Combined"},
    {2, 120, "Table of Victories"},
    {3, 121, "Compulsory"},
    {3, 122, "Short"},
    {3, 123, "Long"},
    {3, 124, "Compulsory and Short"},
    {3, 125, "Short and Long"},
    {3, 126, "Combined"},
    {2, 137, "List of Marks"},
    {2, 146, "Awards Ceremony"},
    {3, 147, "Compulsory"},
    {3, 148, "Short"},
    {3, 149, "Long"},
    {3, 150, "Compulsory and Short"},
    {3, 151, "Short and Long"},
    {3, 152, "Combined"},
};

// The pairs tree is the singles tree without the compulsory nodes, the figure names page, the
// figure analysis, and the "Compulsory and Short" and "Combined" results. The nodes that remain
// keep their singles identifiers, e.g. 67 for the Short result.
const std::vector<sNavNode> kPairs = {
    {0, 2, "Rinkscore"},
    {1, 3, "Administration"},
    {2, 4, "Competition Details"},
    {2, 5, "Add/Change Competitor"},
    {2, 36, "Competition Components"},
    {2, 12, "Skating Order"},
    {3, 14, "Short"},
    {3, 15, "Long"},
    {2, 46, "Add/Change Jury"},
    {1, 47, "Mark Input"},
    {2, 49, "Short Programme"},
    {2, 50, "Long Programme"},
    {2, 145, "View Marks"},
    {1, 55, "Reports"},
    {2, 56, "Competitors"},
    {2, 57, "Skating Order"},
    {3, 59, "Short"},
    {3, 60, "Long"},
    {2, 65, "Result"},
    {3, 67, "Short"},
    {3, 68, "Long"},
    {3, 70, "Short and Long"},
    {2, 81, "Jury"},
    {2, 83, "Placemarks"},
    {3, 85, "Short"},
    {3, 86, "Long"},
    {3, 88, "Short and Long"},
    {2, 104, "Points"},
    {3, 106, "Short"},
    {3, 107, "Long"},
    {3, 109, "Short and Long"},
    {2, 120, "Table of Victories"},
    {3, 122, "Short"},
    {3, 123, "Long"},
    {3, 125, "Short and Long"},
    {2, 137, "List of Marks"},
    {2, 146, "Awards Ceremony"},
    {3, 148, "Short"},
    {3, 149, "Long"},
    {3, 151, "Short and Long"},
};

// The dance tree keeps the singles groups but gives the dance parts and results their own
// identifiers, e.g. 20, 21 and 23 for the skating order pages where singles uses 13 to 15. The
// analysis nodes 99 to 103 reuse the singles identifiers with dance captions.
const std::vector<sNavNode> kDance = {
    {0, 2, "Rinkscore"},
    {1, 3, "Administration"},
    {2, 4, "Competition Details"},
    {2, 5, "Add/Change Competitor"},
    {2, 36, "Competition Components"},
    {2, 44, "Compulsory Dances"},
    {2, 12, "Skating Order"},
    {3, 20, "Compulsory Dance"},
    {3, 21, "Original Dance O.D."},
    {3, 23, "Free Dance"},
    {2, 46, "Add/Change Jury"},
    {1, 47, "Mark Input"},
    {2, 51, "Compulsory Dance"},
    {2, 52, "Original Dance (O.D.)"},
    {2, 54, "Free Dance"},
    {2, 145, "View Marks"},
    {1, 55, "Reports"},
    {2, 56, "Competitors"},
    {2, 57, "Skating Order"},
    {3, 61, "Compulsory Dance"},
    {3, 62, "Original Dance (O.D.)"},
    {3, 64, "Free Dance"},
    {2, 65, "Result"},
    {3, 72, "Compulsory Dances (only)"},
    {3, 73, "Original Dance (O.D.)"},
    {3, 75, "Free Dance"},
    {3, 76, "Compulsory Dances (with O.D.)"},
    {3, 78, "O.D. and Free Dance"},
    {3, 80, "Dance Final"},
    {2, 81, "Jury"},
    {2, 83, "Placemarks"},
    {3, 90, "Compulsory Dances (only)"},
    {3, 91, "Original Dance (O.D.)"},
    {3, 93, "Free Dance"},
    {3, 94, "Compulsory Dances (with O.D.)"},
    {3, 96, "O.D. and Free Dance"},
    {3, 98, "Dance Final"},
    {3, 99, "Dance Analysis"},
    {4, 100, "Dance 1"},
    {4, 101, "Dance 2"},
    {4, 102, "Dance 3"},
    {4, 103, "Dance 4"},
    {2, 104, "Points"},
    {3, 111, "Compulsory Dances (only)"},
    {3, 112, "Original Dance (O.D.)"},
    {3, 114, "Free Dance"},
    {3, 115, "Compulsory Dances (with O.D.)"},
    {3, 117, "O.D. and Free Dance"},
    {3, 119, "Dance Final"},
    {2, 120, "Table of Victories"},
    {3, 127, "Compulsory Dances (only)"},
    {3, 128, "Original Dance (O.D.)"},
    {3, 130, "Free Dance"},
    {3, 131, "Compulsory Dances (with O.D.)"},
    {3, 133, "O.D. and Free Dance"},
    {3, 135, "Dance Final"},
    {2, 137, "List of Marks"},
    {2, 146, "Awards Ceremony"},
    {3, 153, "Compulsory Dances (only)"},
    {3, 154, "Original Dance (O.D.)"},
    {3, 156, "Free Dance"},
    {3, 157, "Compulsory Dances (with O.D.)"},
    {3, 151, "O.D. and Free Dance"},
    {3, 152, "Dance Final"},
};

} // namespace

eNavTree NavTreeOfKind(int iKind)
{
    // CK_Single and any kind not listed reach the default and get the singles tree.
    switch (iKind) {
    case CK_Pairs:
    case CK_Quartets:
    case CK_Precision:
    case CK_Show:
        return eNavTree::Pairs;
    case CK_Dance:
    case CK_SoloDance:
        return eNavTree::Dance;
    default:
        return eNavTree::Single;
    }
}

const std::vector<sNavNode> &NavTreeNodes(eNavTree tree)
{
    // Single breaks to the shared return below, so a value outside the enum also gets the singles
    // table, and every path returns.
    switch (tree) {
    case eNavTree::Pairs:
        // The tables are namespace-scope objects, so the returned reference stays valid for the
        // whole run.
        return kPairs;
    case eNavTree::Dance:
        return kDance;
    case eNavTree::Single:
        break;
    }
    return kSingles;
}
