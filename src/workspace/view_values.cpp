/*
 * Copies the engine's records into the Qt values the views bind to, reading text as UTF-8 and
 * keeping lists in order. Conversions nest: a review builds its application and its items, and
 * each item builds the applications that share it.
 */
#include "workspace/view_values.h"

#include "translation/engine_text.h"

namespace skarbo {

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// An absent string gives an invalid QVariant; one that is present but empty still gives a valid
// one.
QVariant optionalText(const std::optional<std::string>& s) { return s ? QVariant(text(*s)) : QVariant(); }

}  // namespace

InstalledAppValue InstalledAppValue::from(const InstalledApp& app) {
    // Filled by position, so the order must follow the field declarations; two swapped strings
    // would still compile.
    return {text(app.url), text(app.name), optionalText(app.bundleIdentifier), optionalText(app.version),
            text(storedString(app.format))};
}

AppReferenceValue AppReferenceValue::from(const AppReference& app) { return {text(app.name), text(app.url)}; }

ReviewItemValue ReviewItemValue::from(const ReviewItem& item) {
    // Qualified because the bare name would find the member matchNote, not the function.
    const auto note = skarbo::matchNote(item.match);
    QList<AppReferenceValue> sharedWith;
    for (const auto& other : item.sharedWith) sharedWith.append(AppReferenceValue::from(other));
    // The kind and the note as the window shows them, in the user's language.
    return {text(item.url),   engineText(storedString(item.kind)), text(storedString(item.match)),
            note ? engineText(*note) : QString(), item.bytes, item.sizeIsPartial, sharedWith};
}

ReviewValue ReviewValue::from(const UninstallReview& review) {
    return {InstalledAppValue::from(review.app), reviewItemList(review.items)};
}

CompletionValue CompletionValue::from(const WorkspaceCompletion& completion) {
    // Undo needs a history entry with something left to put back: 1 of 3 put back allows it, 3 of
    // 3 does not.
    return {text(completion.appName), completion.count,
            completion.historyId.has_value() && completion.putBackCount < completion.count, completion.putBackCount};
}

QList<InstalledAppValue> installedAppList(const std::vector<InstalledApp>& apps) {
    QList<InstalledAppValue> list;
    list.reserve(static_cast<qsizetype>(apps.size()));
    for (const auto& app : apps) list.append(InstalledAppValue::from(app));
    return list;
}

QList<ReviewItemValue> reviewItemList(const std::vector<ReviewItem>& items) {
    QList<ReviewItemValue> list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items) list.append(ReviewItemValue::from(item));
    return list;
}

}  // namespace skarbo
