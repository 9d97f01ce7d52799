// Proposals for a part's skating order that the order page puts into its
// grid: a draw by lot and the reverse of an earlier result. Both return the
// competitor numbers in skating order (element p skates (p+1)-th).
#pragma once

#include "model/records/roltypes.h"

#include <cstdint>
#include <string>
#include <vector>

class _Competition;

namespace rol {

// Competitors 1..cntSkater in an order drawn by lot. The same seed gives the
// same order on every machine: the generator is the 32-bit Mersenne Twister
// and each pick is taken by rejection, so every order is equally likely.
std::vector<int> DrawSkatingOrder(int cntSkater, uint32_t uSeed);

// A seed for a new draw from the system's random source.
uint32_t NewDrawSeed();

// The competitors ranked in erg (its rated lines), the last placed first.
// Competitors without a rated line are left out: they get no start number.
std::vector<int> ReverseOfResult(const Erg &erg, int cntSkater);

// A result an order can be taken from.
struct sReverseChoice {
    int iResult;
    std::string name; // Windows-1252
};

// The calculated results of the parts skated before part iPart (1..3):
// results 1 and 2, and for the long part also the compulsory-and-short
// result, each only when its ranking is stored.
std::vector<sReverseChoice> ReverseResultChoices(_Competition *pComp, int iPart);

// The order of ReverseOfResult for result iResult of the competition; empty
// when the result holds no ranking.
std::vector<int> ReverseOfStoredResult(_Competition *pComp, int iResult);

} // namespace rol
