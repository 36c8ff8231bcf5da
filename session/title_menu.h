#pragma once

// The title menu (flightsim --menu) as a record and its operations, without
// drawing: its pages and their rows, the choice moved and made, and what a
// choice leads to. The shell (app/title_menu.cpp) draws the rows, turns keys,
// the mouse and gamepads into these calls and does what a choice asks.

#include <cstddef>
#include <string>
#include <vector>

#include "practice/score_table.h"

struct Challenge;

enum class MenuPage {
    main,            // Fly, Challenges, Kept landings, Settings, Help, Quit
    challenges,      // one row per challenge, its best and its description
    challenge,       // one challenge: fly it, or with the ghost of its best
    landings,        // the kept landings by challenge
    landing,         // one kept landing: watch it, fly against it, delete it
    confirm_delete,  // "Delete this landing?"
    help,            // the controls and the limits, as F1 shows them
};

// What a choice asks the shell to do.
enum class MenuAction {
    none,            // the menu moved to another page, or nothing was chosen
    fly,             // the free flight
    fly_challenge,   // `challenge`, with the ghost of `landing` when `ghost`
    watch,           // `landing`'s recording, as --play
    delete_landing,  // `landing`, confirmed
    settings,        // the settings screen
    quit,
};

struct MenuChoice {
    MenuAction action = MenuAction::none;
    const Challenge* challenge = nullptr;
    bool ghost = false;
    ScoreEntry landing;
};

struct TitleMenu {
    MenuPage page = MenuPage::main;
    std::size_t chosen = 0;
    std::vector<std::size_t> trail;  // the chosen row of each page on the way here
    std::vector<ScoreEntry> scores;  // the kept landings, as load_scores gives them
    std::size_t challenge = 0;       // the challenge page's, in CHALLENGES
    std::size_t landing = 0;         // the landing page's, in `landings`
    std::string status;              // a line under the title (what was just done)
};

inline constexpr const char* MENU_TITLE = "2D Flight simulator";

// A page as drawn: its title, a line under it, its rows, and under each row
// (when not empty) a smaller line that says more.
struct MenuRows {
    std::string title;
    std::string status;
    std::vector<std::string> items;
    std::vector<std::string> details;  // one per item, may be empty
};
MenuRows menu_rows(const TitleMenu& menu);

// The kept landings in the order the landings page lists them: by challenge,
// in the challenges' order, best first within each.
std::vector<ScoreEntry> listed_landings(const std::vector<ScoreEntry>& scores);

// The best kept landing of a challenge; null for none.
const ScoreEntry* best_landing(const std::vector<ScoreEntry>& scores, const std::string& challenge);

// Up (-1) or down (1), round the ends.
void move_choice(TitleMenu& menu, int by);

// The row under the pointer becomes the chosen one; false when it is not a row.
bool point_at(TitleMenu& menu, std::size_t row);

// Enter, A or a click on the chosen row: another page, or an action.
MenuChoice choose(TitleMenu& menu);

// Esc or B: the page before, with its row chosen as it was. On the main page
// the choice goes to Quit (a second Esc does not quit: Enter does).
void go_back(TitleMenu& menu);

// The table as it stands after a landing was deleted (or a flight kept one):
// the page and its choice stay where they can; a landing's page follows its
// landing, and goes back to the list when it is gone.
void scores_changed(TitleMenu& menu, std::vector<ScoreEntry> scores);

// "2026-12-14 16:50 UTC" from an entry's date, "2026-12-14T16:50:02Z".
std::string shown_date(const std::string& date);
