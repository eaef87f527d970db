#pragma once

#include <vector>

// Notes laid out in quarter notes from the clip's start, with the tempo and metre they were
// played in: what a MIDI file of the plug-in's output holds, whoever made it (a capture of what
// played, or an offline render).
struct TzMidiClip
{
    struct Note
    {
        double start = 0.0;    // quarter notes from the clip's start
        double length = 0.0;
        int channel = 1;       // 1 to 16
        int note = 60;
        int velocity = 100;    // 1 to 127
    };

    double tempo = 120.0;      // beats per minute
    int numerator = 4, denominator = 4;
    double lengthInQuarters = 0.0;
    std::vector<Note> notes;   // by start
};
