/*
 * Keeps the title menu as plain state, with no drawing and no file access. menu_rows works out the
 * current page's rows from a TitleMenu afresh at each call, move_choice and point_at set the
 * chosen row, and choose either changes the page or returns a MenuChoice for the caller to carry
 * out. Rows are known by position alone, so the order in which menu_rows adds them and the tests
 * in choose must change together. The open landing is likewise a place in listed_landings, so new
 * scores must come in through scores_changed, which finds that place again.
 */
#include "session/title_menu.h"

#include <algorithm>
#include <cstdio>

#include "core/challenges.h"
#include "practice/landing_report.h"

namespace {

constexpr const char* BACK = "Back";

// The main page's rows, in order.
enum MainRow : std::size_t { FLY_ROW, CHALLENGES_ROW, LANDINGS_ROW, SETTINGS_ROW, HELP_ROW, QUIT_ROW, MAIN_ROWS };
// In the order of MainRow, which choose switches on. A row added to the enum without a label here
// would leave a null pointer, which menu_rows would turn into a string.
constexpr const char* MAIN_ITEMS[MAIN_ROWS] = {"Fly", "Challenges", "Kept landings", "Settings", "Help", "Quit"};

// The landing page's rows, and the confirmation's.
enum LandingRow : std::size_t { WATCH_ROW, AGAINST_ROW, DELETE_ROW, LANDING_BACK_ROW };
// Keeping comes first and is the row chosen when the page opens, so pressing the same key twice
// does not delete a landing.
enum ConfirmRow : std::size_t { KEEP_ROW, CONFIRM_ROW };

// A kept landing on one row: challenge, score, grade, date, in columns.
std::string landing_row(const ScoreEntry& e) {
    // Text beyond 159 characters is cut, not overrun. The widths line the rows up: "glide" is
    // padded to 14 characters, and a score of 87 gets one space before it.
    char row[160];
    std::snprintf(row, sizeof row, "%-14s %3d  %-12s %s", e.challenge.c_str(), e.score, grade_of(e.score).c_str(),
                  shown_date(e.date).c_str());
    return row;
}

std::string score_words(const ScoreEntry& e) { return std::to_string(e.score) + ", " + grade_of(e.score); }

// Counted from the rows themselves, so the count cannot differ from what is shown.
std::size_t row_count(const TitleMenu& menu) { return menu_rows(menu).items.size(); }

// The old row goes on the trail before it is overwritten; go_back takes one entry off for each
// page left.
void enter(TitleMenu& menu, MenuPage page, std::size_t chosen = 0) {
    menu.trail.push_back(menu.chosen);
    menu.page = page;
    menu.chosen = chosen;
    menu.status.clear();
}

// The result points into `listed`, which the caller must keep alive and unchanged while using it.
// Null when the place is past the end of the list.
const ScoreEntry* landing_of(const TitleMenu& menu, std::vector<ScoreEntry>& listed) {
    listed = listed_landings(menu.scores);
    return menu.landing < listed.size() ? &listed[menu.landing] : nullptr;
}

}  // namespace

// Going through CHALLENGES leaves out scores whose challenge is not in the table. The sort is
// stable, so equal scores keep their order: 70, 90, 70 gives 90, then the two 70s as they came.
std::vector<ScoreEntry> listed_landings(const std::vector<ScoreEntry>& scores) {
    std::vector<ScoreEntry> listed;
    for (const Challenge& c : CHALLENGES)
        for (const ScoreEntry& e : scores)
            if (e.challenge == c.name) listed.push_back(e);
    // load_scores gives them best first; a table from elsewhere may not.
    std::stable_sort(listed.begin(), listed.end(), [](const ScoreEntry& a, const ScoreEntry& b) {
        // Compares the pointers find_challenge returns, so the order has a meaning only while they
        // point into one table.
        if (a.challenge != b.challenge) return find_challenge(a.challenge) < find_challenge(b.challenge);
        return a.score > b.score;
    });
    return listed;
}

// The result points into `scores`, or is null when the challenge has none. Only a higher score
// replaces the best, so the first of equals wins, as in listed_landings.
const ScoreEntry* best_landing(const std::vector<ScoreEntry>& scores, const std::string& challenge) {
    const ScoreEntry* best = nullptr;
    for (const ScoreEntry& e : scores)
        if (e.challenge == challenge && (!best || e.score > best->score)) best = &e;
    return best;
}

// From YYYY-MM-DDTHH:MM:SS it takes the ten characters of the day and the five from position 11,
// dropping the separator and the seconds. Sixteen characters are the least that hold both; a
// shorter text is shown as it is. No time zone is converted.
std::string shown_date(const std::string& date) {
    if (date.size() < 16) return date;
    return date.substr(0, 10) + " " + date.substr(11, 5) + " UTC";
}

MenuRows menu_rows(const TitleMenu& menu) {
    MenuRows rows;
    // Adds to both lists at once, so details[i] belongs to items[i].
    const auto add = [&rows](std::string item, std::string detail = "") {
        rows.items.push_back(std::move(item));
        rows.details.push_back(std::move(detail));
    };
    // Copied first: the pages below put in their own line only when this is empty, so a message
    // already set is not hidden.
    rows.status = menu.status;
    switch (menu.page) {
        case MenuPage::main:
            rows.title = MENU_TITLE;
            for (const char* item : MAIN_ITEMS) add(item);
            break;
        case MenuPage::challenges:
            rows.title = "Challenges";
            for (const Challenge& c : CHALLENGES) {
                const ScoreEntry* best = best_landing(menu.scores, c.name);
                add(std::string(c.name) + (best ? ": best " + score_words(*best) : ": no landing kept yet"),
                    c.description);
            }
            add(BACK);
            break;
        case MenuPage::challenge: {
            const Challenge& c = CHALLENGES[menu.challenge];
            rows.title = c.name;
            if (rows.status.empty()) rows.status = c.description;
            add("Fly");
            // This row exists only with a kept landing, so row 1 is either the ghost or Back;
            // choose sorts that out by the row count.
            if (const ScoreEntry* best = best_landing(menu.scores, c.name))
                add("Fly with the ghost of your best (" + std::to_string(best->score) + ")");
            add(BACK);
            break;
        }
        case MenuPage::landings: {
            rows.title = "Kept landings";
            const std::vector<ScoreEntry> listed = listed_landings(menu.scores);
            if (listed.empty() && rows.status.empty()) rows.status = "No landing kept yet: fly a challenge";
            for (const ScoreEntry& e : listed) add(landing_row(e));
            add(BACK);
            break;
        }
        case MenuPage::landing:
        case MenuPage::confirm_delete: {
            std::vector<ScoreEntry> listed;
            const ScoreEntry* e = landing_of(menu, listed);
            // The landing is gone: the page has no rows at all, the case move_choice tests for
            // before it divides.
            if (!e) break;
            const bool confirm = menu.page == MenuPage::confirm_delete;
            rows.title = confirm ? "Delete this landing?" : e->challenge + ": " + score_words(*e);
            if (rows.status.empty())
                rows.status = confirm ? e->challenge + ", " + score_words(*e) + ", " + shown_date(e->date)
                                      : "Kept " + shown_date(e->date);
            if (confirm) {
                add("No, keep it");
                add("Yes, delete it");
            } else {
                add("Watch");
                add("Fly against it");
                add("Delete");
                add(BACK);
            }
            break;
        }
        case MenuPage::help:
            rows.title = "Help";
            add(BACK);
            break;
    }
    return rows;
}

void move_choice(TitleMenu& menu, int by) {
    const auto count = static_cast<long>(row_count(menu));
    if (count == 0) return;
    // Wraps at both ends. The second + count is needed because % keeps the sign: from row 0 of 6,
    // one up gives -1, then 5.
    menu.chosen = static_cast<std::size_t>(((static_cast<long>(menu.chosen) + by) % count + count) % count);
}

bool point_at(TitleMenu& menu, std::size_t row) {
    if (row >= row_count(menu)) return false;
    menu.chosen = row;
    return true;
}

void go_back(TitleMenu& menu) {
    menu.status.clear();
    if (menu.page == MenuPage::main) {
        // Going back from the main page does not quit; it only moves to the Quit row, which must
        // still be chosen.
        menu.chosen = QUIT_ROW;
        return;
    }
    // The confirmation goes back to its landing, a landing to the list, a challenge to its list.
    switch (menu.page) {
        case MenuPage::confirm_delete: menu.page = MenuPage::landing; break;
        case MenuPage::landing: menu.page = MenuPage::landings; break;
        case MenuPage::challenge: menu.page = MenuPage::challenges; break;
        default: menu.page = MenuPage::main; break;
    }
    menu.chosen = menu.trail.empty() ? 0 : menu.trail.back();
    if (!menu.trail.empty()) menu.trail.pop_back();
    // The list may have become shorter since the row was stored: row 4 on a page now of 3 rows
    // becomes 2.
    menu.chosen = std::min(menu.chosen, row_count(menu) - 1);
}

MenuChoice choose(TitleMenu& menu) {
    MenuChoice choice;
    const std::size_t rows = row_count(menu);
    // Back is the last row except on the main page and the confirmation, whose last rows are Quit
    // and the deletion. Adding 1 to the choice, not taking 1 from the count, avoids wrapping below
    // zero when there are no rows.
    const bool back = menu.page != MenuPage::main && menu.page != MenuPage::confirm_delete && menu.chosen + 1 == rows;
    if (back || menu.page == MenuPage::help) {
        go_back(menu);
        return choice;
    }
    switch (menu.page) {
        case MenuPage::main:
            switch (menu.chosen) {
                case FLY_ROW: choice.action = MenuAction::fly; break;
                case CHALLENGES_ROW: enter(menu, MenuPage::challenges); break;
                case LANDINGS_ROW: enter(menu, MenuPage::landings); break;
                case SETTINGS_ROW: choice.action = MenuAction::settings; break;
                case HELP_ROW: enter(menu, MenuPage::help); break;
                default: choice.action = MenuAction::quit; break;
            }
            break;
        case MenuPage::challenges:
            // Stored before enter sets the choice to 0. Back was handled above, so the row is a
            // place in CHALLENGES.
            menu.challenge = menu.chosen;
            enter(menu, MenuPage::challenge);
            break;
        case MenuPage::challenge: {
            const Challenge& c = CHALLENGES[menu.challenge];
            choice.action = MenuAction::fly_challenge;
            choice.challenge = &c;
            // Without a kept landing row 1 is Back and has already returned, so best_landing finds
            // one here.
            if (menu.chosen == 1) {
                choice.ghost = true;
                choice.landing = *best_landing(menu.scores, c.name);
            }
            break;
        }
        case MenuPage::landings:
            menu.landing = menu.chosen;
            enter(menu, MenuPage::landing);
            break;
        case MenuPage::landing: {
            std::vector<ScoreEntry> listed;
            const ScoreEntry* e = landing_of(menu, listed);
            if (!e) break;
            if (menu.chosen == DELETE_ROW) {
                enter(menu, MenuPage::confirm_delete, KEEP_ROW);
                break;
            }
            // Copied, because `e` points into a list that ends with this block.
            choice.landing = *e;
            choice.challenge = find_challenge(e->challenge);
            if (menu.chosen == WATCH_ROW) {
                choice.action = MenuAction::watch;
            } else {
                choice.action = MenuAction::fly_challenge;
                choice.ghost = true;
            }
            break;
        }
        case MenuPage::confirm_delete: {
            std::vector<ScoreEntry> listed;
            const ScoreEntry* e = landing_of(menu, listed);
            if (menu.chosen == CONFIRM_ROW && e) {
                // Only asks for the deletion and stays on this page; scores_changed moves the menu
                // on once the landing is gone.
                choice.action = MenuAction::delete_landing;
                choice.landing = *e;
            } else {
                go_back(menu);
            }
            break;
        }
        case MenuPage::help: break;
    }
    return choice;
}

void scores_changed(TitleMenu& menu, std::vector<ScoreEntry> scores) {
    // Taken before the scores are replaced, since menu.landing is a place in the old list.
    const std::vector<ScoreEntry> before = listed_landings(menu.scores);
    menu.scores = std::move(scores);
    // A landing's page names it by its place in the list, which the change
    // may have moved: it follows the landing, or goes back to the list, near
    // where it stood, when the landing is gone.
    if (menu.page == MenuPage::landing || menu.page == MenuPage::confirm_delete) {
        const std::vector<ScoreEntry> listed = listed_landings(menu.scores);
        const auto same = [&](const ScoreEntry& e) {
            const ScoreEntry& shown = before[menu.landing];
            return e.challenge == shown.challenge && e.date == shown.date && e.recording == shown.recording;
        };
        // The range is tested first because `same` reads before[menu.landing].
        const auto at = menu.landing < before.size() ? std::find_if(listed.begin(), listed.end(), same) : listed.end();
        if (at != listed.end()) {
            menu.landing = static_cast<std::size_t>(at - listed.begin());
        } else {
            menu.page = MenuPage::landings;
            // Only the main page's row is kept, the one entry the list page needs to go back.
            menu.trail.resize(std::min<std::size_t>(menu.trail.size(), 1));
            // The next landing moves up into this place: with the second of three deleted, row 1
            // is the former third. After the last one is deleted, the row is Back.
            menu.chosen = menu.landing;
        }
    }
    menu.chosen = std::min(menu.chosen, row_count(menu) - 1);
}
