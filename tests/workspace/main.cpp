/*
 * Runs the registered test classes one after another under a single GUI application and exits with
 * 1 if any of their tests failed.
 */
#include <QGuiApplication>
#include <QTest>

#include "workspace/suite.h"

namespace skarbo::testing {

// A function-local static exists from its first use, so registrations made during static
// initialization in other files find the list ready.
std::vector<TestFactory>& registeredTests() {
    static std::vector<TestFactory> tests;
    return tests;
}

}  // namespace skarbo::testing

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int failed = 0;
    for (const auto& factory : skarbo::testing::registeredTests()) {
        const auto test = factory();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
