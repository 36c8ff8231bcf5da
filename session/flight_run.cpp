/*
 * Keeps up to two recordings of a flight in step: the one the options ask for, and one for a
 * challenge landing that may join the scores. open_run decides which are wanted, begin_flight
 * writes their opening lines, and record_inputs and record_outcome then feed each frame to both.
 * keep_landing closes the landing's recording and enters its score, while end_flight closes the
 * asked-for one. Failures around a kept landing are reported and the flight goes on; those of the
 * asked-for recording mostly reach the caller.
 */
#include "session/flight_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "core/challenges.h"
#include "script/script_source.h"
#include "script/printable.h"
#include "session/retry_path.h"

namespace {

void say(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// Starts a recording to `path`, saying where the unfinished ones that killed games left are kept.
void begin_recording(FlightRecorder& recorder, const std::string& path) {
    for (const std::string& kept : start_recording(recorder, path))
        say("flightsim: an unfinished recording to \"" + printable(path) + "\" is kept as \"" + printable(kept) +
            "\"");
}

void record_start_of(FlightRecorder& recorder, const Flight& flight, const std::optional<WeatherSettings>& weather) {
    // The window's sides are cut to whole pixels, and a flight without a challenge passes a null
    // start.
    record_start(recorder, flight.random.seed, flight.objectives.target_altitude, static_cast<int>(flight.W),
                 static_cast<int>(flight.H), flight.challenge ? flight.challenge->name : nullptr);
    if (weather) record_weather(recorder, *weather);
    // Taken from the flight itself and not from `weather`, so the closing state has the weather
    // columns whenever the flight has weather, even if no option set it.
    recorder.weather_columns = flight.weather.has_value();
}

// Where the landing would place among the kept ones, for the report.
std::string placement_line(const std::string& folder, const std::vector<ScoreEntry>& entries,
                           const Challenge& challenge, int score) {
    const int place = placement(entries, challenge.name, score);
    if (place != 0 && !scores_writable(folder)) return "Not kept: scores folder read-only";
    if (place == 0) return "Not among the best " + std::to_string(KEPT_LANDINGS);
    const auto kept = std::count_if(entries.begin(), entries.end(),
                                    [&](const ScoreEntry& e) { return e.challenge == challenge.name; });
    // `entries` was loaded before this landing was added, hence the + 1: with 2 landings of the
    // challenge kept, a new one is placed "of 3", unless KEPT_LANDINGS is lower.
    const long of = std::min<long>(static_cast<long>(kept) + 1, static_cast<long>(KEPT_LANDINGS));
    return "Placed " + ordinal(place) + " of " + std::to_string(of);
}

}  // namespace

FlightRun open_run(const GameOptions& options, const Challenge* challenge) {
    FlightRun run;
    run.record = options.record;
    run.challenge = challenge;
    run.weather = options.weather.settings;
    // A landing flown in another weather than its challenge's is not kept among its scores.
    run.keep_landings = challenge && !options.no_save && !run.weather;
    if (run.record) begin_recording(*run.recorder, *run.record);
    return run;
}

void begin_flight(FlightRun& run, const Flight& flight) {
    if (run.record) record_start_of(*run.recorder, flight, run.weather);
    // Drops the previous flight's landing; if its recording was never finished, the recorder's
    // destructor leaves no file of it.
    run.kept.reset();
    if (!run.keep_landings) return;
    // Built aside and moved into run.kept only once every step has succeeded, so after a failure
    // run.kept stays null and the other functions skip it.
    auto kept = std::make_unique<KeptLanding>();
    try {
        kept->folder = scores_folder();
        std::filesystem::create_directories(kept->folder + "/" + RECORDINGS_FOLDER);
        kept->entry = {run.challenge->name, 0, utc_now(), ""};
        kept->entry.recording = recording_name(run.challenge->name, kept->entry.date);
        start_recording(kept->recorder, kept->folder + "/" + RECORDINGS_FOLDER + "/" + kept->entry.recording);
        record_start_of(kept->recorder, flight, run.weather);
        run.kept = std::move(kept);
    } catch (const std::exception& error) {
        say(std::string("flightsim: landings are not kept: ") + error.what());
    }
}

void record_inputs(FlightRun& run, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events) {
    if (run.record) record_game_frame(*run.recorder, dt_ms, keys, events);
    // Once the landing is kept its recording is closed, so later frames go to the asked-for
    // recording alone.
    if (run.kept && !run.kept->kept) record_game_frame(run.kept->recorder, dt_ms, keys, events);
}

void record_outcome(FlightRun& run, const Flight& flight) {
    const Plane& plane = *flight.plane;
    if (run.record) keep_recording_safe(*run.recorder, plane, flight.objectives, flight.end);
    if (run.kept && !run.kept->kept) keep_recording_safe(run.kept->recorder, plane, flight.objectives, flight.end);
}

void keep_no_landing(FlightRun& run, const std::string& why) {
    run.kept.reset();
    run.not_kept = why;
}

// Returns the line for the report, empty when there is nothing to say. A score of 0 leaves the
// recording running, so a later call can still keep the landing.
std::string keep_landing(FlightRun& run, const Flight& flight, int score) {
    if (!run.not_kept.empty()) return run.not_kept;
    // A crash, or a flight that never stopped on a runway, is no landing to keep.
    if (!run.kept || run.kept->kept || score == 0) return "";
    KeptLanding& kept = *run.kept;
    // Set before anything can throw: after a failure the landing is not tried again and its
    // recorder gets no more frames.
    kept.kept = true;
    try {
        std::string warning;
        const std::vector<ScoreEntry> entries = load_scores(kept.folder, warning);
        if (!warning.empty()) say(warning);
        const std::string line = placement_line(kept.folder, entries, *run.challenge, score);
        // Finished before add_score, so a recording that cannot be written throws here and no
        // score entry names it.
        finish_recording(kept.recorder, final_state(kept.recorder, *flight.plane, flight.objectives, flight.end));
        kept.entry.score = score;
        warning.clear();
        add_score(kept.folder, kept.entry, warning);
        if (!warning.empty()) say(warning);
        return line;
    } catch (const std::exception& error) {
        say(std::string("flightsim: ") + error.what());
        return "";
    }
}

void end_flight(FlightRun& run, const Flight& flight) {
    if (run.record)
        finish_recording(*run.recorder, final_state(*run.recorder, *flight.plane, flight.objectives, flight.end));
}

void next_flight(FlightRun& run) {
    ++run.flight;
    run.not_kept.clear();
    if (!run.record) return;
    // A fresh recorder starts with no frames or pending run; begin_flight must follow to write its
    // start.
    run.recorder = std::make_unique<FlightRecorder>();
    begin_recording(*run.recorder, free_retry_path(*run.record, run.flight));
}

void keep_flown_frames(FlightRun& run) {
    FlightRecorder& recorder = *run.recorder;
    // Without frames nothing is finished, and the recorder's destructor removes the file.
    if (!recorder.file || recorder.frames == 0) return;
    try {
        finish_recording(recorder, std::nullopt);
    } catch (const std::exception& error) {
        say(std::string("flightsim: ") + error.what());
    }
}

std::string ghost_path(const std::string& asked, const std::optional<std::string>& challenge) {
    if (asked != "best") return asked;
    std::string warning;
    try {
        const std::string folder = scores_folder();
        const std::vector<ScoreEntry> entries = load_scores(folder, warning);
        if (!warning.empty()) say(warning);
        // The first entry of the challenge is taken, so "best" rests on the order load_scores
        // gives. `challenge` must be set when "best" is asked.
        for (const ScoreEntry& e : entries)
            if (e.challenge == *challenge) return folder + "/" + RECORDINGS_FOLDER + "/" + e.recording;
    } catch (const std::exception& error) {
        throw UnreadableScript(std::string("flightsim: --ghost best: ") + error.what());
    }
    throw UnreadableScript("flightsim: --ghost best: no landing of the challenge " + *challenge + " is kept yet");
}
