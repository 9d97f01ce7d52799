// Helpers shared by the configuration tests.
#pragma once

#include "config/rolstatus.h"
#include "config/roltexts.h"
#include "support/envguard.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace rol::test {

// Runs a test inside its own temporary current directory, with the built-in
// tables freshly loaded, and keeps the status record from leaving RERIZI.STS
// behind when the test program ends.
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_OldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.path());
        RolStatus().SetStatusFileName("");
        RolStatus().SetDefaults();
        LoadBuiltinTables();
        m_Hooks.clear();
    }
    void TearDown() override { std::filesystem::current_path(m_OldCwd); }

    std::string file(const std::string &name) const { return m_Dir.file(name); }

    HookRecorder m_Hooks;
    TempDir m_Dir;

private:
    std::filesystem::path m_OldCwd;
};

} // namespace rol::test
