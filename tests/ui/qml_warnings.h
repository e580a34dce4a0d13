#pragma once
// A window test fails on whatever the QML engine reports, from a binding
// loop or a type error to an image provider that is missing: each of those
// names the file it comes from. Called from a suite's init().
#include <QRegularExpression>
#include <QTest>

namespace skarbo::testing {

inline void failOnQmlWarnings() { QTest::failOnWarning(QRegularExpression(QStringLiteral(R"(qrc:/|\.qml\b|\bQML\b)"))); }

}  // namespace skarbo::testing
