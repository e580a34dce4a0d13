#pragma once
// The engine's texts in the user's language. The engine, the frop and the
// host layer speak English and know nothing of Qt: their words are what the
// command line prints, what the History stores and what scripts match. The
// window shows them through this catalogue, which lists every text they
// can hand the window, each as a pattern whose variable parts (a path, a
// count, a system's reason, a clause of a longer message) are placeholders.
// A text matched by a pattern comes back translated, its placeholders
// filled with what the English text held there, clauses translated in turn;
// a text no pattern matches, or whose pattern has no translation loaded,
// comes back as it is: English is never worse than half a translation.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string_view>

namespace skarbo {

// The English text `english` of the engine in the language of the loaded
// translation.
QString engineText(std::string_view english);
QString engineText(const QString& english);

// A byte count as host::formatByteCount writes it ("Zero KB", "1 byte",
// "999 bytes", "1.2 MB"), in the user's language and with the decimal
// separator of the user's locale.
QString byteCountText(std::int64_t bytes);

// The English source texts of the catalogue, each as a translation sees
// it: what a test checks the translations against.
QStringList engineTextSources();

}  // namespace skarbo
