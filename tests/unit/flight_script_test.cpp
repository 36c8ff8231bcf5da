#include "script/flight_script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "script/printable.h"

namespace {

FlightScript parse(const std::string& text) {
    std::istringstream in(text);
    return parse_script(in);
}

// "frames/dt/keys" for each run, keys as the letters of the held ones
// (u d l r w s b q a; b for the brakes key d), "-" for none.
std::string runs_of(const FlightScript& script) {
    std::string text;
    for (const FrameRun& run : script.runs) {
        const HeldKeys& k = run.keys;
        std::string keys;
        for (const auto& [held, letter] : {std::pair{k.up, 'u'},
                                           {k.down, 'd'},
                                           {k.left, 'l'},
                                           {k.right, 'r'},
                                           {k.w, 'w'},
                                           {k.s, 's'},
                                           {k.d, 'b'},
                                           {k.q, 'q'},
                                           {k.a, 'a'}})
            if (held) keys += letter;
        if (!text.empty()) text += " ";
        text += std::to_string(run.frames) + "/" + std::to_string(run.dt_ms) + "/" + (keys.empty() ? "-" : keys);
    }
    return text;
}

TEST(FlightScript, FrameLinesBecomeRunsWithIdenticalNeighboursMerged) {
    struct Case {
        const char* script;
        const char* runs;
    } cases[] = {
        {"", ""},
        {"# nothing but a comment\n\n   \t\n", ""},
        {"5 -\n", "5/17/-"},
        {"1 -\n1 -\n1 -", "3/17/-"},      // no newline at the end
        {"2 up q\n3 Q UP\n", "5/17/uq"},  // same keys, any order and case
        {"2 up\n3 up down\n", "2/17/u 3/17/ud"},
        {"2 up\ndt 17\n3 up\n", "5/17/u"},  // same frame time: merged
        {"2 up\ndt 16\n3 up\ndt 17\n1 up\n", "2/17/u 3/16/u 1/17/u"},
        {"dt 1\n1 left right w s d q a\n", "1/1/lrwsbqa"},
        {"4 - # a comment\r\n4\t-\r\n", "8/17/-"},      // CRLF and tabs
        {"10000000 -\n10000000 -\n", "20000000/17/-"},  // a run beyond one line's limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(runs_of(parse(c.script)), c.runs);
    }
}

TEST(FlightScript, SettingsAndResizes) {
    const FlightScript script = parse(
        "seed 18446744073709551615\ntarget 2500\nwindow 800 600\n"
        "3 up\nresize 640 480\n3 up\n2 up\nresize 1 1\nresize 16384 16384\n1 -\nresize 5 5\n");
    EXPECT_EQ(script.seed, 18446744073709551615u);
    EXPECT_EQ(script.target, 2500);
    ASSERT_TRUE(script.window);
    EXPECT_EQ(script.window->w, 800);
    EXPECT_EQ(script.window->h, 600);
    // A resize splits runs that would merge; of resizes in a row only the
    // last reaches its frame; one after the last frame line has no frame to reach.
    EXPECT_EQ(runs_of(script), "3/17/u 5/17/u 1/17/-");
    ASSERT_EQ(script.resizes.size(), 2u);
    EXPECT_EQ(script.resizes[0].run, 1u);
    EXPECT_EQ(script.resizes[0].size.w, 640);
    EXPECT_EQ(script.resizes[0].size.h, 480);
    EXPECT_EQ(script.resizes[1].run, 2u);
    EXPECT_EQ(script.resizes[1].size.w, 16384);
    EXPECT_EQ(script.resizes[1].size.h, 16384);

    const FlightScript plain = parse("1 -\n");
    EXPECT_FALSE(plain.seed);
    EXPECT_FALSE(plain.target);
    EXPECT_FALSE(plain.window);
}

TEST(FlightScript, ErrorsNameTheLineAndWhatIsWrong) {
    struct Case {
        const char* script;
        long line;
        const char* message;
    } cases[] = {
        {"1 -\nfly 3\n", 2, "unknown statement \"fly\""},
        {"1 jump\n", 1, "unknown key \"jump\""},
        {"1\n", 1, "no keys"},
        {"1 up -\n", 1, "\"-\" cannot stand with keys"},
        {"0 -\n", 1, "frame count out of range (1 to 10000000): 0"},
        {"10000001 -\n", 1, "frame count out of range"},
        {"1x -\n", 1, "frame count is not a number: \"1x\""},
        {"dt 0\n", 1, "frame time out of range (1 to 10000)"},
        {"dt 10001\n", 1, "frame time out of range"},
        {"dt\n", 1, "\"dt\" needs a value"},
        {"dt 17 18\n", 1, "unexpected \"18\""},
        {"target 1050\n", 1, "not a multiple of 100"},
        {"target 900\n", 1, "target altitude out of range (1000 to 3000)"},
        {"target 1000\ntarget 1000\n", 2, "\"target\" given twice"},
        {"1 -\ntarget 1000\n", 2, "\"target\" must come before the first frame line"},
        {"seed 18446744073709551616\n", 1, "seed out of range"},
        {"seed -1\n", 1, "seed is not a number"},
        {"1 -\nseed 1\n", 2, "\"seed\" must come before"},
        {"window 800\n", 1, "\"window\" needs a value"},
        {"window 800 600 1\n", 1, "unexpected \"1\""},
        {"window 0 600\n", 1, "window width out of range (1 to 16384)"},
        {"window 800 16385\n", 1, "window height out of range"},
        {"window 800 600\nwindow 800 600\n", 2, "\"window\" given twice"},
        {"1 -\nwindow 800 600\n", 2, "\"window\" must come before the first frame line"},
        {"resize 800 x\n", 1, "window height is not a number"},
        {"1 -\n\n# three\nresize 0 1\n", 4, "window width out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            parse(c.script);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line, c.line);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

std::string error_of(const std::string& script) {
    try {
        parse(script);
    } catch (const ScriptError& error) {
        return std::to_string(error.line) + ": " + error.what();
    }
    return "no error";
}

TEST(FlightScript, LinesAreBoundedAndNeverHeldWhole) {
    const std::string longest(MAX_SCRIPT_LINE - 3, ' ');  // "1 -" and these: the bound exactly
    EXPECT_EQ(runs_of(parse("1 -\n1 -" + longest + "\n1 -")), "3/17/-");
    EXPECT_EQ(runs_of(parse("1 -\n1 -" + longest)), "2/17/-");  // the last line, without its newline
    EXPECT_EQ(error_of("1 -\n1 -" + longest + " \n"), "2: line too long (over 4096 bytes)");
    EXPECT_EQ(error_of("1 -\n# " + std::string(10 * MAX_SCRIPT_LINE, '#')), "2: line too long (over 4096 bytes)");
    EXPECT_EQ(error_of(std::string(3 * MAX_SCRIPT_LINE, '\0')), "1: line too long (over 4096 bytes)");
}

// The input is read in blocks of 64 KiB: lines cut by a block's end come out whole.
TEST(FlightScript, LinesAcrossTheInputsBlocks) {
    std::string text;
    std::int64_t frames = 0;
    const int lines = 40000;  // about 1.2 MB
    for (int i = 0; i < lines; ++i) {
        text += std::to_string(i % 7 + 1) + (i % 2 ? " up" : " -") + " #" +
                std::string(static_cast<std::size_t>(i % 50), 'x') + "\n";
        frames += i % 7 + 1;
    }
    const FlightScript script = parse(text);
    ASSERT_EQ(script.runs.size(), static_cast<std::size_t>(lines));
    std::int64_t total = 0;
    for (std::size_t i = 0; i < script.runs.size(); ++i) {
        ASSERT_EQ(script.runs[i].frames, static_cast<std::int64_t>(i % 7 + 1)) << i;
        ASSERT_EQ(script.runs[i].keys.up, i % 2 == 1) << i;
        total += script.runs[i].frames;
    }
    EXPECT_EQ(total, frames);

    // A line over the bound that starts just before a block's end.
    const std::string filler = "1 -\n";
    std::string late(65000 / filler.size() * filler.size(), ' ');
    for (std::size_t i = 0; i < late.size(); i += filler.size()) late.replace(i, filler.size(), filler);
    EXPECT_EQ(error_of(late + "1 -" + std::string(MAX_SCRIPT_LINE, ' ') + "\n"),
              std::to_string(late.size() / filler.size() + 1) + ": line too long (over 4096 bytes)");
    EXPECT_EQ(runs_of(parse(late + "1 -" + std::string(MAX_SCRIPT_LINE - 3, ' ') + "\n")),
              std::to_string(late.size() / filler.size() + 1) + "/17/-");
}

TEST(FlightScript, LineNumbersPastTwoToTheThirtyOne) {
    std::istringstream in("1 -\n1 -\nbad\n");
    ScriptReader reader(in);
    reader.line = 2147483647;  // as if that many lines had gone before
    FrameRun run;
    try {
        while (read_run(reader, run)) {
        }
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.line, 2147483650);
    }
}

TEST(FlightScript, MessagesShowScriptTextEscapedAndShort) {
    struct Case {
        std::string script;
        std::string message;
    } cases[] = {
        {"bad\x1b]0;title\x07\n", "1: unknown statement \"bad\\x1b]0;title\\x07\""},
        {std::string("1 up\0down\n", 10), "1: unknown key \"up\\x00down\""},
        {"1 \xff\xfe\n", "1: unknown key \"\\xff\\xfe\""},
        {"1 h\xc3\xa9\n", "1: unknown key \"h\xc3\xa9\""},  // a printable character stays as it is
        {"1 -\n\xEF\xBB\xBF"
         "1 -\n",
         "2: unknown statement \"\\u{FEFF}1\""},  // a byte order mark after the start
        {"1 \xe2\x80\xae"
         "abc\n",
         "1: unknown key \"\\u{202E}abc\""},  // a direction override
        {"1 " + std::string(1000000, 'x') + "\n", "1: line too long (over 4096 bytes)"},
        {"1 " + std::string(4000, 'x') + "\n", "1: unknown key \"" + std::string(40, 'x') + "...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(error_of(c.script), c.message);
    }
    // A byte order mark at the very start is skipped.
    EXPECT_EQ(runs_of(parse("\xEF\xBB\xBF"
                            "5 up\n")),
              "5/17/u");
}

TEST(Printable, EscapesWhatATerminalWouldActOnAndCutsLongText) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string shown;
    } cases[] = {
        {"plain text", 40, "plain text"},
        {"tab\there\nnew\r", 40, "tab\\x09here\\x0anew\\x0d"},
        {"del\x7f", 40, "del\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac", 40, "caf\xc3\xa9 \xe2\x82\xac"},
        {"\xc2\x85"
         "c1",
         40, "\\u{0085}c1"},                      // a C1 control, well formed
        {"\xc0\xaf", 40, "\\xc0\\xaf"},           // overlong
        {"\xed\xa0\x80", 40, "\\xed\\xa0\\x80"},  // a surrogate
        {"\xe2\x82", 40, "\\xe2\\x82"},           // cut short
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghijk", 10, "abcdefghij..."},
        {"abcdefghi\xc3\xa9", 10, "abcdefghi..."},  // never halfway into a character
        {"abcdefgh\x01", 10, "abcdefgh..."},        // nor into an escape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(printable(c.text, c.max), c.shown);
    }
}

// The one UTF-8 reader, shared by the escaping above and the text drawing:
// a character's length and code point, only for well-formed bytes.
TEST(Printable, Utf8CharactersAreWellFormedOrNone) {
    struct Case {
        std::string text;
        std::size_t length;
        char32_t code;
    } cases[] = {
        {"a\xc3", 1, U'a'},
        {"\xc3\xa9x", 2, 0xE9},
        {"\xe2\x82\xac", 3, 0x20AC},
        {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
        {"", 0, 0},
        {"\x80", 0, 0},                  // a continuation byte first
        {"\xc0\xaf", 0, 0},              // overlong
        {"\xe0\x80\xaf", 0, 0},          // overlong
        {"\xed\xa0\x80", 0, 0},          // a surrogate
        {"\xf4\x90\x80\x80", 0, 0},      // past U+10FFFF
        {"\xf8\x88\x80\x80\x80", 0, 0},  // no such lead byte
        {"\xe2\x82", 0, 0},              // cut short
        {"\xc3\x28", 0, 0},              // not followed by a continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.text));
        char32_t code = 0;
        EXPECT_EQ(utf8_character(c.text, code), c.length);
        if (c.length) {
            EXPECT_EQ(code, c.code);
        }
    }
}

}  // namespace
