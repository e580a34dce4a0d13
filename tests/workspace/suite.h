#pragma once
// One executable runs every QtTest class of the workspace suite; each class
// registers itself here with SKARBO_WORKSPACE_TEST.
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace skarbo::testing {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

std::vector<TestFactory>& registeredTests();

inline bool registerTest(TestFactory factory) {
    registeredTests().push_back(std::move(factory));
    return true;
}

}  // namespace skarbo::testing

#define SKARBO_WORKSPACE_TEST(Class)                   \
    [[maybe_unused]] static const bool registered##Class = \
        ::skarbo::testing::registerTest([] { return std::unique_ptr<QObject>(new Class); });
