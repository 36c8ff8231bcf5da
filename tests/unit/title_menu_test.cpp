// The title menu without a window: its pages' rows, the choice moved round
// the ends, where each choice leads, and back again.
#include "session/title_menu.h"

#include <gtest/gtest.h>

#include "core/challenges.h"

namespace {

// Drives the title menu through its functions alone and checks the page, the chosen row and the
// action handed back. Text comes from menu_rows; point_at and move_choice set the row, choose acts
// on it and go_back leaves the page. The menu doesn't fly, watch or delete anything itself: it
// returns a MenuChoice for its caller, which passes in a changed table with scores_changed. The
// entries made here name their recording after challenge and score, as in glide-90.flight, so give
// the landings of one challenge different scores in a test.
ScoreEntry kept(const std::string& challenge, int score, const std::string& date = "2026-12-14T16:50:02Z") {
    return {challenge, score, date, challenge + "-" + std::to_string(score) + ".flight"};
}

// Presses Enter on the row whose text starts with `words`.
MenuChoice choose_row(TitleMenu& menu, const std::string& words) {
    // The first row that matches wins, so "Fly" finds the plain Fly even where "Fly with the
    // ghost" follows it.
    const MenuRows rows = menu_rows(menu);
    for (std::size_t n = 0; n < rows.items.size(); ++n)
        if (rows.items[n].starts_with(words)) {
            EXPECT_TRUE(point_at(menu, n));
            return choose(menu);
        }
    // Not a fatal failure: the test goes on with an empty choice, and the page's title in the
    // message shows where the menu really stood.
    ADD_FAILURE() << "no row " << words << " on page " << rows.title;
    return {};
}

TEST(TitleMenu, TheMainPageAndItsChoices) {
    TitleMenu menu;
    const MenuRows rows = menu_rows(menu);
    EXPECT_EQ(rows.title, "2D Flight simulator");
    EXPECT_EQ(rows.items, (std::vector<std::string>{"Fly", "Challenges", "Kept landings", "Settings", "Help", "Quit"}));
    // Round the ends both ways.
    move_choice(menu, -1);
    EXPECT_EQ(menu.chosen, 5u);
    move_choice(menu, 1);
    EXPECT_EQ(menu.chosen, 0u);
    // The six rows are 0 to 5, so 6 is the first number refused; unlike move_choice, pointing
    // doesn't wrap.
    EXPECT_FALSE(point_at(menu, 6)) << "below the last row";

    // The page is the one the menu stands on after the choice: fly, settings and quit leave it on
    // the main page, for the caller to act on.
    const struct {
        const char* row;
        MenuAction action;
        MenuPage page;
    } cases[] = {
        {"Fly", MenuAction::fly, MenuPage::main},
        {"Challenges", MenuAction::none, MenuPage::challenges},
        {"Kept landings", MenuAction::none, MenuPage::landings},
        {"Settings", MenuAction::settings, MenuPage::main},
        {"Help", MenuAction::none, MenuPage::help},
        {"Quit", MenuAction::quit, MenuPage::main},
    };
    for (const auto& c : cases) {
        // A new menu for each case, as a choice may have left the last one on another page.
        TitleMenu fresh;
        EXPECT_EQ(choose_row(fresh, c.row).action, c.action) << c.row;
        EXPECT_EQ(fresh.page, c.page) << c.row;
    }
}

TEST(TitleMenu, EscGoesBackToTheRowItCameFromAndOnTheMainPageToQuit) {
    TitleMenu menu;
    choose_row(menu, "Challenges");
    // A page opens on its first row, so three steps down reach row 3, the fourth challenge.
    move_choice(menu, 3);
    choose(menu);  // the fourth challenge's page
    EXPECT_EQ(menu.page, MenuPage::challenge);
    EXPECT_EQ(menu.challenge, 3u);
    go_back(menu);
    EXPECT_EQ(menu.page, MenuPage::challenges);
    EXPECT_EQ(menu.chosen, 3u);
    go_back(menu);
    EXPECT_EQ(menu.page, MenuPage::main);
    EXPECT_EQ(menu.chosen, 1u) << "Challenges, as it was chosen";
    // With no page left to go back to, it moves the choice to Quit; only the Enter after it
    // returns the quit action.
    go_back(menu);
    EXPECT_EQ(menu.chosen, 5u) << "on Quit, not quitting";
    EXPECT_EQ(choose(menu).action, MenuAction::quit);
}

TEST(TitleMenu, EveryChallengeWithItsDescriptionAndBest) {
    TitleMenu menu;
    // The glide's 40 stands before its 87, so the best has to be the highest score and not the
    // first one found.
    menu.scores = {kept("glide", 40), kept("glide", 87), kept("approach", 95)};
    choose_row(menu, "Challenges");
    const MenuRows rows = menu_rows(menu);
    // One row for each challenge, in the order of CHALLENGES, and Back after them. The details run
    // beside the rows by the same number.
    ASSERT_EQ(rows.items.size(), CHALLENGES.size() + 1);
    EXPECT_EQ(rows.items.back(), "Back");
    for (std::size_t n = 0; n < CHALLENGES.size(); ++n) EXPECT_EQ(rows.details[n], CHALLENGES[n].description);
    // The colon ends the name, so a name that begins another can't match it. With no such row the
    // empty string fails the comparison.
    const auto row_of = [&](const std::string& name) {
        for (const std::string& item : rows.items)
            if (item.starts_with(name + ":")) return item;
        return std::string();
    };
    EXPECT_EQ(row_of("glide"), "glide: best 87, B, good");
    EXPECT_EQ(row_of("approach"), "approach: best 95, A, excellent");
    EXPECT_EQ(row_of("circuit"), "circuit: no landing kept yet");
}

TEST(TitleMenu, AChallengeFlownAloneOrWithTheGhostOfItsBest) {
    TitleMenu menu;
    menu.scores = {kept("glide", 40), kept("glide", 87)};
    choose_row(menu, "Challenges");
    choose_row(menu, "glide");
    EXPECT_EQ(menu_rows(menu).status, find_challenge("glide")->description);
    // Choosing to fly leaves the menu on the challenge's page, so the ghost row can be chosen next
    // without finding the way again.
    MenuChoice alone = choose_row(menu, "Fly");
    EXPECT_EQ(alone.action, MenuAction::fly_challenge);
    EXPECT_EQ(alone.challenge, find_challenge("glide"));
    EXPECT_FALSE(alone.ghost);
    // The row names the best score, 87 and not 40, and the choice carries that landing along for
    // the ghost.
    const MenuChoice ghost = choose_row(menu, "Fly with the ghost of your best (87)");
    EXPECT_EQ(ghost.action, MenuAction::fly_challenge);
    EXPECT_TRUE(ghost.ghost);
    EXPECT_EQ(ghost.landing.score, 87);

    // With none kept there is no ghost to fly with: Fly and Back.
    TitleMenu none;
    choose_row(none, "Challenges");
    choose_row(none, "circuit");
    EXPECT_EQ(menu_rows(none).items, (std::vector<std::string>{"Fly", "Back"}));
}

TEST(TitleMenu, KeptLandingsByChallengeAndWhatEachLeadsTo) {
    TitleMenu menu;
    // In the table's order: by name. The list goes in the challenges' order, best first.
    menu.scores = {kept("glide", 60, "2026-12-14T16:50:02Z"), kept("short-final", 45, "2026-12-15T09:05:00Z"),
                   kept("approach", 80, "2027-01-02T08:00:59Z"), kept("glide", 90, "2026-12-20T10:00:00Z")};
    choose_row(menu, "Kept landings");
    const MenuRows rows = menu_rows(menu);
    // Four landings and Back.
    ASSERT_EQ(rows.items.size(), 5u);
    // Name, score and grade are padded to fixed widths so that the dates line up. The seconds are
    // dropped, not rounded: 08:00:59 shows as 08:00.
    EXPECT_EQ(rows.items[0], "approach        80  B, good      2027-01-02 08:00 UTC");
    EXPECT_EQ(rows.items[1], "short-final     45  D, poor      2026-12-15 09:05 UTC");
    EXPECT_EQ(rows.items[2], "glide           90  A, excellent 2026-12-20 10:00 UTC");
    EXPECT_EQ(rows.items[3], "glide           60  C, fair      2026-12-14 16:50 UTC");

    // Row 2 is the glide's 90, which is the last entry of the table: a row's number is its place
    // in the sorted list, not in scores.
    point_at(menu, 2);
    choose(menu);
    EXPECT_EQ(menu.page, MenuPage::landing);
    EXPECT_EQ(menu_rows(menu).title, "glide: 90, A, excellent");
    const MenuChoice watch = choose_row(menu, "Watch");
    EXPECT_EQ(watch.action, MenuAction::watch);
    EXPECT_EQ(watch.landing.score, 90);
    const MenuChoice against = choose_row(menu, "Fly against it");
    EXPECT_EQ(against.action, MenuAction::fly_challenge);
    EXPECT_EQ(against.challenge, find_challenge("glide"));
    EXPECT_TRUE(against.ghost);
    // The recording must belong to the landing on the page, since that is the flight to be flown
    // against.
    EXPECT_EQ(against.landing.recording, "glide-90.flight");
}

TEST(TitleMenu, ADeletionIsAskedFirstAndNoIsTheChoiceOffered) {
    TitleMenu menu;
    menu.scores = {kept("glide", 60), kept("glide", 90)};
    choose_row(menu, "Kept landings");
    // Best first puts the 90 on row 0 and the 60 on row 1, though the table has them the other way
    // round.
    point_at(menu, 1);  // the 60
    choose(menu);
    EXPECT_EQ(choose_row(menu, "Delete").action, MenuAction::none);
    EXPECT_EQ(menu.page, MenuPage::confirm_delete);
    EXPECT_EQ(menu_rows(menu).title, "Delete this landing?");
    EXPECT_EQ(menu.chosen, 0u) << "No is chosen first";
    // Enter straight away keeps it.
    EXPECT_EQ(choose(menu).action, MenuAction::none);
    // No goes back one page only, to the landing, where Delete can be chosen again.
    EXPECT_EQ(menu.page, MenuPage::landing);

    choose_row(menu, "Delete");
    const MenuChoice yes = choose_row(menu, "Yes, delete it");
    // The choice names the landing to delete; the menu learns of the deletion only from the table
    // passed in afterwards.
    EXPECT_EQ(yes.action, MenuAction::delete_landing);
    EXPECT_EQ(yes.landing.score, 60);
    // The table without it: the list again, near where it stood.
    scores_changed(menu, {kept("glide", 90)});
    // The deleted landing's own page can't stay open. The choice keeps its row number, 1, which
    // was the 60 and is now Back.
    EXPECT_EQ(menu.page, MenuPage::landings);
    EXPECT_EQ(menu.chosen, 1u) << "Back, the row after the last landing";
    go_back(menu);
    EXPECT_EQ(menu.page, MenuPage::main);
    EXPECT_EQ(menu.chosen, 2u) << "Kept landings";
}

TEST(TitleMenu, ALandingsPageFollowsItsLandingWhenTheTableChanges) {
    TitleMenu menu;
    menu.scores = {kept("glide", 60)};
    choose_row(menu, "Kept landings");
    // Row 0 is the only landing, so Enter opens it without pointing first.
    choose(menu);
    choose_row(menu, "Fly against it");
    // The flight against it kept a better one, listed before it.
    scores_changed(menu, {kept("glide", 60), kept("glide", 75)});
    EXPECT_EQ(menu.page, MenuPage::landing);
    // The place counts in the list's order, best first: the 75 takes place 0 and the 60 moves from
    // 0 to 1. Keeping the old number would have shown the 75 and offered it for deletion.
    EXPECT_EQ(menu.landing, 1u);
    EXPECT_EQ(menu_rows(menu).title, "glide: 60, C, fair");
    EXPECT_EQ(menu.chosen, 1u) << "Fly against it, as it was";
}

TEST(TitleMenu, NoLandingKeptSaysSo) {
    TitleMenu menu;
    choose_row(menu, "Kept landings");
    const MenuRows rows = menu_rows(menu);
    EXPECT_EQ(rows.items, std::vector<std::string>{"Back"});
    EXPECT_EQ(rows.status, "No landing kept yet: fly a challenge");
    // Back is the only row and so the chosen one; Enter on it does what Esc would.
    choose(menu);
    EXPECT_EQ(menu.page, MenuPage::main);
}

TEST(TitleMenu, HelpGoesBackOnAnyChoice) {
    TitleMenu menu;
    choose_row(menu, "Help");
    EXPECT_EQ(menu.page, MenuPage::help);
    // Leaving help is no action for the caller: the menu just returns to the main page, with Help,
    // row 4, still chosen.
    EXPECT_EQ(choose(menu).action, MenuAction::none);
    EXPECT_EQ(menu.page, MenuPage::main);
    EXPECT_EQ(menu.chosen, 4u);
}

}  // namespace
