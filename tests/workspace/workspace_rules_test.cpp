// The pure rules behind the workspace: the selection after a scan, the
// derived values, and what a frop's result does to the state.
#include <QTest>

#include "workspace/suite.h"
#include "workspace/workspace_rules.h"

namespace skarbo::testing {

namespace {

using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;

// With the defaults this builds a support item matched by the bundle identifier, so a call names
// only what differs. Each item gets the same stamp and the same 10, which leaves the URL, kind and
// match as the only things that can tell two items apart in these tests.
ReviewItem item(const std::string& url, Kind kind = Kind::support, Match match = Match::bundle) {
    return {url, kind, FileStamp{1, 2, 040000, 0}, match, 10, false};
}

// Bundle first, then a support folder and a cache found through the
// identifier, a folder found by name and a shared group container.
UninstallReview exampleReview() {
    // The tests below pick items by index, so this order is part of the fixture: 0 bundle, 1
    // support, 2 caches, 3 name match, 4 shared group. A new item belongs at the end, and the
    // expected URLs and counts must then follow. The application's URL equals that of item 0,
    // which is how a moved item can be recognised as the bundle.
    UninstallReview review;
    review.app = {"/A/Example.app", "Example", "com.example.Example", "1.0", FileStamp{1, 1, 040000, 0}};
    review.items = {item("/A/Example.app", Kind::application), item("/L/Support/com.example.Example"),
                    item("/L/Caches/com.example.Example", Kind::caches),
                    item("/L/Support/Example", Kind::support, Match::name),
                    item("/L/Group Containers/GROUP.example", Kind::sharedContainer, Match::sharedGroup)};
    return review;
}

TrashResult::Failure failure(const ReviewItem& failed, const std::string& reason) { return {failed, reason}; }

}  // namespace

class WorkspaceRulesTest : public QObject {
    Q_OBJECT

private slots:
    void onlyIdentifierMatchesStartSelected() {
        const auto review = exampleReview();
        // Three of the five items are expected: the name match and the shared group container stay
        // out although they are in the review.
        const std::set<std::string> expected{"/A/Example.app", "/L/Support/com.example.Example",
                                             "/L/Caches/com.example.Example"};
        QVERIFY(initialSelection(review) == expected);
    }

    void itemsAnotherApplicationUsesNeverStartSelected() {
        auto review = exampleReview();
        // Starting at 1 leaves the bundle unshared. Items 1 and 2 would otherwise start selected,
        // so they are the ones that show the effect of sharedWith; 3 and 4 are left out by their
        // match already.
        for (std::size_t i = 1; i < review.items.size(); ++i)
            review.items[i].sharedWith = {{"Example Beta", "/A/Example Beta.app"}};
        QVERIFY(initialSelection(review) == std::set<std::string>{"/A/Example.app"});
    }

    void selectedItemsFollowReviewOrderAndIgnoreStrayUrls() {
        const auto review = exampleReview();
        // Three URLs go in and two items come out, because the stray one has no item in the
        // review. Without a review the same selection yields nothing.
        const std::set<std::string> selection{"/L/Support/Example", "/elsewhere/Stray.app", "/A/Example.app"};
        const auto items = selectedItems(review, selection);
        QCOMPARE(items.size(), std::size_t{2});
        QCOMPARE(items[0].url, std::string("/A/Example.app"));
        QCOMPARE(items[1].url, std::string("/L/Support/Example"));
        QVERIFY(selectedItems(std::nullopt, selection).empty());
    }

    void activeUrlPrefersTheScan() {
        const auto review = exampleReview();
        QCOMPARE(activeUrl(std::string("/A/Other.app"), review), std::optional<std::string>("/A/Other.app"));
        QCOMPARE(activeUrl(std::nullopt, review), std::optional<std::string>("/A/Example.app"));
        QCOMPARE(activeUrl(std::nullopt, std::nullopt), std::optional<std::string>());
    }

    void completeFropRecordsCountAndName() {
        const auto review = exampleReview();
        TrashResult result;
        // No failure, skip or history error is set, and that makes the frop complete even though
        // three of the five review items did not move. Items left behind unselected do not count
        // against it.
        result.moved = {review.items[1], review.items[2]};
        result.historyId = host::Uuid::fromString("6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B");
        QVERIFY(result.historyId);
        const auto outcome = fropOutcome(result, review);
        QVERIFY(outcome.pulse);
        QVERIFY(outcome.complete);
        // The extra parentheses keep the commas of the braced value from being read as separate
        // macro arguments.
        QVERIFY(outcome.completion == (WorkspaceCompletion{"Example", 2, result.historyId, review.app.url, 0}));
        QVERIFY(!outcome.notice);
        QVERIFY(!outcome.removesApplication);  // the bundle stayed where it was
    }

    void partialFropNarrowsTheCapturedReview_data() {
        QTest::addColumn<int>("scenario");
        QTest::newRow("related file fails after the bundle moved") << 0;
        QTest::newRow("bundle fails, related files skipped") << 1;
        QTest::newRow("history fails after everything moved") << 2;
    }

    void partialFropNarrowsTheCapturedReview() {
        QFETCH(int, scenario);
        const auto review = exampleReview();
        const auto& bundle = review.items[0];
        const auto& support = review.items[1];
        const auto& caches = review.items[2];
        TrashResult result;
        std::vector<std::string> remaining;
        switch (scenario) {
        // Items 0 and 1 leave the review. The failed item 2 stays, together with 3 and 4, which
        // the result does not mention.
        case 0:
            result.moved = {bundle, support};
            result.failures = {failure(caches, "changed")};
            remaining = {caches.url, review.items[3].url, review.items[4].url};
            break;
        // Nothing moved, so all five items stay. The skipped ones appear in neither the failures
        // nor the deselected URLs.
        case 1:
            result.failures = {failure(bundle, "busy")};
            result.skipped = {support, caches};
            for (const auto& i : review.items) remaining.push_back(i.url);
            break;
        // A history error alone is enough to make the frop incomplete, even with all five items
        // moved. Remaining stays empty, so no review is expected.
        default:
            result.moved = review.items;
            result.historyError = "The disk is full.";
            break;
        }

        const auto outcome = fropOutcome(result, review);
        QVERIFY(!outcome.complete);
        QVERIFY(!outcome.completion);
        QCOMPARE(outcome.pulse, !result.moved.empty());
        // The application goes only when its bundle is among the moved items, as in scenarios 0
        // and 2.
        QCOMPARE(outcome.removesApplication, scenario != 1);
        QVERIFY(outcome.notice.has_value());
        // The rest keeps review order; with nothing left there is no review.
        std::vector<std::string> narrowed;
        if (outcome.review)
            for (const auto& i : outcome.review->items) narrowed.push_back(i.url);
        QVERIFY(narrowed == remaining);
        QCOMPARE(outcome.review.has_value(), !remaining.empty());
        // The expected sizes are 2, 0 and 5 for the three scenarios: only moved URLs leave the
        // selection, so a failed item can stay selected.
        QCOMPARE(outcome.deselected.size(), result.moved.size());
        QCOMPARE(outcome.failures.size(), result.failures.size());
        for (const auto& f : result.failures) QCOMPARE(outcome.failures.at(f.item.url), f.reason);
    }

    // What Undo says: nothing when all went back; otherwise the count, the
    // first refusal by name, a failed save; or that nothing was left.
    void undoNoticeSaysWhatStayed() {
        using Failure = PutBackResult::Failure;
        struct Case {
            PutBackResult result;
            std::optional<std::string> notice;
        };
        // Each result lists the URLs put back, then the refusals, then the save error. The total
        // in the notice is the first two added together, so one of each gives "1 of 2 items",
        // while a single refusal gives "0 of 1 item" in the singular. The refused item is named by
        // the last part of its path.
        const std::vector<Case> cases = {
            {{{"/a/One", "/a/Two"}, {}, std::nullopt}, std::nullopt},
            {{{"/a/One"}, {Failure{"/a/b/Two", "It is in the way."}}, std::nullopt},
             "Skarbo put back 1 of 2 items. Two: It is in the way."},
            {{{}, {Failure{"/Two", "Gone."}}, std::nullopt}, "Skarbo put back 0 of 1 item. Two: Gone."},
            {{{"/a/One"}, {}, "The disk is full."}, "The disk is full."},
            {{}, "Nothing was put back: none of the items is in the Trash any more."},
        };
        for (const auto& [result, notice] : cases) QCOMPARE(undoNotice(result), notice);
    }

    void removingAnApplicationKeepsTheOthersInOrder() {
        // The application to remove sits in the middle, so the result shows that both neighbours
        // survive and keep their order.
        const std::vector<InstalledApp> apps = {
            {"/A/B.app", "B", {}, {}, {}}, {"/A/Example.app", "Example", {}, {}, {}}, {"/A/C.app", "C", {}, {}, {}}};
        const auto rest = withoutApplication(apps, "/A/Example.app");
        QCOMPARE(rest.size(), std::size_t{2});
        QCOMPARE(rest[0].url, std::string("/A/B.app"));
        QCOMPARE(rest[1].url, std::string("/A/C.app"));
        // Paths compare as exact text.
        QCOMPARE(withoutApplication(apps, "/A/example.app").size(), std::size_t{3});
    }
};

SKARBO_WORKSPACE_TEST(WorkspaceRulesTest)

}  // namespace skarbo::testing

#include "workspace_rules_test.moc"
