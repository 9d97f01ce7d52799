// A competition file whose stored result cannot be read: one byte of the
// result's block is changed, as a torn write or a bad sector would leave it.
#pragma once

#include "model/file/rolfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace rol::test {

inline void damageStoredResult(const std::string &path, int iResult)
{
    tsToc toc{};
    ASSERT_EQ(LoadCompetition(path.c_str(), &toc, nullptr, nullptr), RFC_OK) << path;
    const uint32_t at = toc.ResultToc[iResult - 1].Start + 40;
    ASSERT_GT(at, 40u) << "result " << iResult << " is not stored in " << path;
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(at);
    f.put('\x7f');
}

} // namespace rol::test
