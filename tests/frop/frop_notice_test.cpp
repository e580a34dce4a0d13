/*
 * Pins the wording shown after a run that moves files to the Trash. Helpers build a TrashResult
 * from three counts and an optional history error, and a table pairs such results with the exact
 * notice expected, or with nullopt for no notice. Both partialFropNotice and isCompleteFrop are
 * asked about the same row and must agree: a run is complete exactly when it has no notice. The
 * last test covers the short texts made from a count or an application name.
 */
#include "frop/frop_notice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using skarbo::ReviewItem;
using skarbo::TrashResult;

ReviewItem item(const std::string& name) {
    ReviewItem result;
    result.url = "/home/ada/Library/Caches/" + name;
    result.kind = ReviewItem::Kind::caches;
    return result;
}

std::vector<ReviewItem> items(int count, const std::string& prefix) {
    std::vector<ReviewItem> result;
    for (int i = 0; i < count; ++i) result.push_back(item(prefix + std::to_string(i)));
    return result;
}

// The prefixes keep the three lists apart: result(1, 1, 1) holds moved0, failed0 and skipped0,
// with the failure wrapped together with an error text.
TrashResult result(int moved, int failed, int skipped, std::optional<std::string> historyError = std::nullopt) {
    TrashResult r;
    r.moved = items(moved, "moved");
    for (const auto& failure : items(failed, "failed")) r.failures.push_back({failure, "Input/output error"});
    r.skipped = items(skipped, "skipped");
    r.historyError = std::move(historyError);
    return r;
}

const std::string kWriteError = "Could not create the folder “/home/ada/Library/x”: Not a directory";

TEST(FropNoticeTest, EachRowOfTheNoticeTable) {
    struct Case {
        const char* name;
        TrashResult result;
        std::optional<std::string> notice;
    };
    // The rows fix which condition wins when several hold. A history error comes first, even over
    // a failed item. Then skipped items decide, so result(1, 1, 1) says nothing of its one move.
    // Only with nothing skipped do the counts of moved and failed items choose the text.
    const std::vector<Case> cases = {
        {"history failed at once", result(0, 0, 3, kWriteError),
         "Skarbo could not write the history. No files were moved. " + kWriteError},
        {"history failed after a refusal", result(0, 1, 2, kWriteError),
         "Skarbo could not write the history. No files were moved. " + kWriteError},
        {"history failed after one move", result(1, 0, 2, kWriteError),
         "Skarbo moved 1 item before it stopped writing history. " + kWriteError},
        {"history failed after two moves, nothing left", result(2, 0, 0, kWriteError),
         "Skarbo moved 2 items before it stopped writing history. " + kWriteError},
        {"bundle failed, the rest skipped", result(0, 1, 2),
         "The application could not be moved. Its related files are still in place."},
        {"something skipped after a move", result(1, 1, 1),
         "The application could not be moved. Its related files are still in place."},
        {"nothing moved, nothing skipped", result(0, 2, 0),
         "The selected files could not be moved. See the details below."},
        {"one moved", result(1, 1, 0), "1 item moved to the Trash. See the remaining errors below."},
        {"two moved", result(2, 1, 0), "2 items moved to the Trash. See the remaining errors below."},
        {"everything moved", result(3, 0, 0), std::nullopt},
        {"nothing selected", result(0, 0, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skarbo::partialFropNotice(c.result), c.notice) << c.name;
        EXPECT_EQ(skarbo::isCompleteFrop(c.result), !c.notice.has_value()) << c.name;
    }
    // A terminal prints each failure as it happens, before the notice.
    using skarbo::DetailsPlace;
    // The place changes only the closing pointer to the details. The third case has no such
    // pointer, so its text is the same as in the table.
    EXPECT_EQ(skarbo::partialFropNotice(result(0, 2, 0), DetailsPlace::above),
              "The selected files could not be moved. See the details above.");
    EXPECT_EQ(skarbo::partialFropNotice(result(2, 1, 0), DetailsPlace::above),
              "2 items moved to the Trash. See the remaining errors above.");
    EXPECT_EQ(skarbo::partialFropNotice(result(0, 1, 2), DetailsPlace::above),
              "The application could not be moved. Its related files are still in place.");
}

TEST(FropNoticeTest, CompletionAndRunningApplicationTexts) {
    // Only a count of 1 takes the singular; 0 reads as "0 items".
    EXPECT_EQ(skarbo::completionDescription(0, "Example"), "0 items from Example");
    EXPECT_EQ(skarbo::completionDescription(1, "Example"), "1 item from Example");
    EXPECT_EQ(skarbo::completionDescription(2, "Example"), "2 items from Example");
    EXPECT_EQ(skarbo::completionDescription(12, "Café Nöir"), "12 items from Café Nöir");
    EXPECT_EQ(skarbo::runningApplicationNotice("Café Nöir"), "Quit Café Nöir before fropping its files.");
}

}  // namespace
