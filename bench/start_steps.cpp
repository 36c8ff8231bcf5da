/*
 * Prints the start-up's times as a table, in milliseconds. It measures nothing itself: the caller
 * passes the recorded steps together with the figures it timed around them.
 */
#include "bench/start_steps.h"

#include <cstdio>

#include "app/startup.h"

void print_start_steps(const StartTimes& t, double finish_ms, double first_frame_ms, double age_ms) {
    std::printf("\nstart-up, step by step (ms of wall time):\n");
    std::printf("  graphics layer and display %7.1f\n", t.display);
    std::printf("  window                     %7.1f\n", t.window);
    std::printf("  fonts                      %7.1f\n", t.fonts);
    // The three indented steps ran on another thread alongside the rest, so this wait can be
    // shorter than their sum and they must not be added to it.
    std::printf("  waited for the pictures    %7.1f, which took on their own thread:\n", t.waited);
    std::printf("    landscape and city rows  %7.1f\n", t.rows);
    std::printf("    other pictures           %7.1f\n", t.images);
    std::printf("    cloud stretches          %7.1f\n", t.clouds);
    std::printf("  drawing threads            %7.1f\n", t.threads);
    std::printf("  flight's start, fitted     %7.1f\n", finish_ms);
    std::printf("  first frame                %7.1f\n", first_frame_ms);
    std::printf("  from the program's start to the first frame finished: %.1f ms\n", age_ms);
}
