#pragma once

// Images the game's own code makes, counted where its calls enter SDL.
struct CreationCounts {
    long surfaces = 0;        // new surfaces, loaded, converted or copied images
    long textures = 0;        // renderer textures
    long text_lines = 0;      // lines of text rendered
    long turned_sprites = 0;  // turned copies of the aircraft made by the renderer
};

// The counts since the program started.
CreationCounts creation_counts();

CreationCounts operator+(const CreationCounts& a, const CreationCounts& b);
CreationCounts operator-(const CreationCounts& a, const CreationCounts& b);
