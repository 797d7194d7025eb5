// The main of every test program: GoogleTest's, plus a registry put back after each test, so a component
// class one test registers is not there for the next (tests then pass or fail the same run alone or together).

#include <gtest/gtest.h>

#include "platform/scene/TypeInfo.h"

namespace {

class RegistryReset final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_before = sky::TypeRegistry::Instance().Save(); }
    void OnTestEnd(const ::testing::TestInfo&) override { sky::TypeRegistry::Instance().Restore(m_before); }

private:
    sky::TypeRegistry::Snapshot m_before;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RegistryReset);
    return RUN_ALL_TESTS();
}
