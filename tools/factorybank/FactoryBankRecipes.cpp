/*
 * Builds the factory preset bank as a list of recipes grouped by category, in the order of the
 * blocks below. Each block starts from recipe(), which sets the text and menu rows and leaves
 * every other setting at the Recipe defaults. It then replaces the single default pattern or the
 * whole pattern list, tunes the patterns with velocity() and gate(), and copies the finished
 * recipe into the bank. The enums give menu rows and pitch classes readable names, so their values
 * must match the menus' order.
 */
#include "FactoryBankRecipes.h"

namespace tzbank
{
namespace
{
// Scale rows of the scale menu.
enum Scale
{
    // Values count up from 0 in menu order, with chromatic = 0 as Recipe's default scale expects,
    // so inserting or moving a name shifts the row of every scale named after it.
    chromatic, major, doubleMajor, naturalMinor, harmonicMinor, melodicMinor, dorian, phrygian, lydian,
    mixolydian, majorPentatonic, minorPentatonic, wholetone, altered, blues, flamenco, tritone, gipsy,
    insen, iwato, ryukyu, octatonicWholeHalf, octatonicHalfWhole, ichikosucho
};

// Division rows of the division menu.
enum Division
{
    // Ordered by note length, shortest first: 1/32 triplet = 1/48 of a whole note, 1/64 dotted =
    // 3/128, and so on. That puts d1_16 at 5, the row Recipe uses by default.
    d1_32T, d1_64D, d1_32, d1_16T, d1_32D, d1_16, d1_8T, d1_16D, d1_8, d1_4T, d1_8D, d1_4,
    d1_2T, d1_4D, d1_2, d1_1T, d1_2D, d1_1
};

// Pitch classes C = 0 to B = 11. The C an octave above has no name here, so pitch arrays write it
// as the literal 12.
enum Note { C, Cs, D, Ds, E, F, Fs, G, Gs, A, As, B };

// Only the seven pitches are set; moves, centre, octaves, velocity, gate and probability keep the
// header defaults until a recipe overrides them.
Pattern pattern (std::array<int, 7> pitch)
{
    Pattern p;
    p.pitch = pitch;
    return p;
}

// Moves that only go round the ring, one way.
constexpr std::array<float, 5> clockwiseOnly { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
// From the centre straight onto the ring, never staying.
constexpr std::array<float, 7> leaveTheCentre { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };

// Both ends of a range are set in one call; equal ends, as in Bar Drone, leave no range to draw
// from.
void velocity (Pattern& p, float low, float high)   { p.velocityLow = low;  p.velocityHigh = high; }
void gate (Pattern& p, float low, float high)       { p.gateLow = low;      p.gateHigh = high; }

// Fills only the text and the three menu rows; swing, octave, transpose, MIDI keys, patterns and
// chain keep their Recipe defaults. That is why patterns already holds one default Pattern for the
// caller to replace. The text fields point at string literals, which live for the whole program.
Recipe recipe (const char* category, const char* name, const char* description, int scale, int root, int division)
{
    Recipe r;
    r.category = category;
    r.name = name;
    r.description = description;
    r.scale = scale;
    r.root = root;
    r.division = division;
    return r;
}
} // namespace

std::vector<Recipe> factoryRecipes()
{
    // push_back copies each recipe, so a block's local r can be changed freely until then.
    std::vector<Recipe> bank;
    const char* const scales = "Scales and Modes";
    const char* const time = "Rhythm and Time";
    const char* const chance = "Chance";
    const char* const shapes = "Shapes";
    const char* const chains = "Chains";
    const char* const live = "Live";

    //==========================================================================================
    {
        // D sits at the centre. Clockwise (0.6) outweighs anticlockwise (0.3), and the 0.2
        // back-to-centre weight is what brings the line home to D.
        auto r = recipe (scales, "Morning Dorian", "D dorian sixteenths circling the ring, home to D now and then",
                         dorian, D, d1_16);
        // Index 0 always exists because patterns starts with one default Pattern. Assigning
        // replaces it, and p then edits that copy inside r, which push_back copies into the bank.
        auto& p = r.patterns[0] = pattern ({ D, F, A, G, E, C, 12 });
        p.moves = { 0.6f, 0.3f, 0.1f, 0.1f, 0.2f };
        velocity (p, 0.45f, 0.8f);
        gate (p, 0.3f, 0.7f);
        bank.push_back (r);
    }
    {
        auto r = recipe (scales, "Lydian Glass", "F lydian eighths up high, bright with the raised fourth",
                         lydian, F, d1_8);
        auto& p = r.patterns[0] = pattern ({ F, A, B, 12, E, G, D });
        // Octave weights for −2 to +2; +1 is heaviest and 0 gets half as much, which keeps the
        // line high.
        p.octaves = { 0.0f, 0.0f, 0.5f, 1.0f, 0.3f };
        velocity (p, 0.4f, 0.7f);
        gate (p, 0.6f, 0.9f);
        bank.push_back (r);
    }
    {
        auto r = recipe (scales, "Phrygian Dust", "E phrygian leaning on the half step above its root",
                         phrygian, E, d1_16);
        auto& p = r.patterns[0] = pattern ({ E, F, G, F, E, B, 12 });
        // Anticlockwise weighs twice clockwise, and F appears twice among the ring positions, so
        // the half step above E keeps returning.
        p.moves = { 0.3f, 0.6f, 0.4f, 0.1f, 0.3f };
        velocity (p, 0.5f, 0.9f);
        gate (p, 0.2f, 0.5f);
        bank.push_back (r);
    }
    {
        auto r = recipe (scales, "Pentatonic Rain", "G major pentatonic sixteenths falling unevenly; no note is ever wrong",
                         majorPentatonic, G, d1_16);
        auto& p = r.patterns[0] = pattern ({ G, B, D, E, A, 12, G });
        p.octaves = { 0.0f, 0.0f, 1.0f, 0.6f, 0.0f };
        p.probability = 0.75f;
        velocity (p, 0.3f, 0.8f);
        gate (p, 0.1f, 0.4f);
        bank.push_back (r);
    }
    {
        auto r = recipe (scales, "Whole-Tone Haze", "Whole-tone eighth triplets with long gates: a blur with no home key",
                         wholetone, C, d1_8T);
        auto& p = r.patterns[0] = pattern ({ C, D, E, Fs, Gs, As, 12 });
        // Jump anywhere (1.0) outweighs every other move, so the line has no steady direction.
        p.moves = { 0.2f, 0.2f, 0.2f, 1.0f, 0.1f };
        velocity (p, 0.3f, 0.6f);
        gate (p, 0.8f, 0.99f);
        bank.push_back (r);
    }
    {
        auto r = recipe (scales, "Insen Garden", "A sparse insen scale in eighths, with room between the notes",
                         insen, A, d1_8);
        auto& p = r.patterns[0] = pattern ({ A, As, D, E, G, 12, A });
        p.probability = 0.6f;
        velocity (p, 0.3f, 0.6f);
        gate (p, 0.5f, 0.9f);
        bank.push_back (r);
    }
    {
        auto r = recipe (scales, "Harmonic Pull", "D harmonic minor whose sharp seventh keeps pulling back to D",
                         harmonicMinor, D, d1_16);
        auto& p = r.patterns[0] = pattern ({ D, Cs, F, A, As, E, 12 });
        // Back to the centre (0.6) is the heaviest move, so D at position 0 keeps coming back.
        p.moves = { 0.3f, 0.3f, 0.1f, 0.2f, 0.6f };
        velocity (p, 0.5f, 0.85f);
        gate (p, 0.3f, 0.6f);
        bank.push_back (r);
    }
    {
        auto r = recipe (scales, "Diminished Stairs", "A half-whole diminished scale climbed step by step round the ring",
                         octatonicHalfWhole, C, d1_16);
        // These are the first seven tones of the half-whole scale on C. The moves are almost all
        // clockwise with a little back-to-centre, and leaveTheCentre sends each centre visit
        // straight out to a ring position, so the cursor mostly climbs round in order.
        auto& p = r.patterns[0] = pattern ({ C, Cs, Ds, E, Fs, G, A });
        p.moves = { 1.0f, 0.0f, 0.0f, 0.0f, 0.15f };
        p.centre = leaveTheCentre;
        velocity (p, 0.55f, 0.75f);
        gate (p, 0.4f, 0.5f);
        bank.push_back (r);
    }
    {
        auto r = recipe (scales, "Blue Corner", "A blues in swung eighths, the flat fifth in the mix",
                         blues, A, d1_8);
        // Swing belongs to the recipe, not to a pattern, so it covers every pattern the recipe
        // holds.
        r.swing = 0.55f;
        auto& p = r.patterns[0] = pattern ({ A, 12, D, Ds, E, G, A });
        p.octaves = { 0.0f, 0.5f, 1.0f, 0.0f, 0.0f };
        velocity (p, 0.5f, 1.0f);
        gate (p, 0.3f, 0.6f);
        bank.push_back (r);
    }

    //==========================================================================================
    {
        auto r = recipe (time, "Triplet Stroll", "Eighth triplets with a lazy swing, G mixolydian",
                         mixolydian, G, d1_8T);
        r.swing = 0.4f;
        auto& p = r.patterns[0] = pattern ({ G, B, D, F, E, A, 12 });
        velocity (p, 0.4f, 0.8f);
        gate (p, 0.4f, 0.7f);
        bank.push_back (r);
    }
    {
        auto r = recipe (time, "Dotted Drift", "Dotted eighths drifting across the bar lines in C minor",
                         naturalMinor, C, d1_8D);
        auto& p = r.patterns[0] = pattern ({ C, Ds, G, As, D, F, 12 });
        velocity (p, 0.5f, 0.8f);
        gate (p, 0.5f, 0.7f);
        bank.push_back (r);
    }
    {
        auto r = recipe (time, "Thirty-Second Sparkle", "Thirty-seconds at even odds: a glittering, uneven run up high",
                         major, E, d1_32);
        auto& p = r.patterns[0] = pattern ({ E, Gs, B, Cs, Fs, A, 12 });
        p.octaves = { 0.0f, 0.0f, 0.3f, 1.0f, 0.4f };
        p.probability = 0.5f;
        velocity (p, 0.2f, 0.7f);
        gate (p, 0.1f, 0.3f);
        bank.push_back (r);
    }
    {
        auto r = recipe (time, "Half-Note Pads", "Half notes held almost to the next, low down, for a pad or a bass",
                         major, C, d1_2);
        auto& p = r.patterns[0] = pattern ({ C, F, G, A, E, D, 12 });
        // Octave −1 carries the most weight and 0 half as much, so notes sit low.
        p.octaves = { 0.0f, 1.0f, 0.5f, 0.0f, 0.0f };
        velocity (p, 0.4f, 0.6f);
        gate (p, 0.9f, 0.99f);
        bank.push_back (r);
    }
    {
        auto r = recipe (time, "Shuffle Sixteenths", "E minor pentatonic sixteenths with a heavy shuffle",
                         minorPentatonic, E, d1_16);
        r.swing = 0.7f;
        auto& p = r.patterns[0] = pattern ({ E, G, A, B, D, 12, E });
        velocity (p, 0.45f, 0.95f);
        gate (p, 0.2f, 0.45f);
        bank.push_back (r);
    }
    {
        auto r = recipe (time, "Triplet Rolls", "Sixteenth triplets that often repeat a note, like quick rolls, in the Ryukyu scale",
                         ryukyu, C, d1_16T);
        auto& p = r.patterns[0] = pattern ({ C, E, F, G, B, 12, E });
        // Stay (0.9) is the heaviest move, so the same position often sounds again, which makes
        // the rolls.
        p.moves = { 0.3f, 0.3f, 0.9f, 0.0f, 0.2f };
        velocity (p, 0.35f, 0.9f);
        gate (p, 0.3f, 0.6f);
        bank.push_back (r);
    }
    {
        auto r = recipe (time, "Bar Drone", "One note a bar, held through it: a slowly moving drone",
                         dorian, A, d1_1);
        auto& p = r.patterns[0] = pattern ({ A, E, D, G, C, 12, B });
        p.octaves = { 0.3f, 1.0f, 0.0f, 0.0f, 0.0f };
        // Equal ends fix the velocity at 0.5 and the gate at 0.99 for every step.
        velocity (p, 0.5f, 0.5f);
        gate (p, 0.99f, 0.99f);
        bank.push_back (r);
    }

    //==========================================================================================
    {
        auto r = recipe (chance, "Scattered Drops", "Three steps in ten sound: scattered notes over two octaves",
                         dorian, A, d1_16);
        auto& p = r.patterns[0] = pattern ({ A, C, E, G, B, D, 12 });
        // Weights run from −1 to +2, with 0 heaviest, spreading the notes over the octaves.
        p.octaves = { 0.0f, 0.3f, 1.0f, 0.6f, 0.2f };
        p.probability = 0.3f;
        velocity (p, 0.2f, 0.7f);
        gate (p, 0.3f, 0.8f);
        bank.push_back (r);
    }
    {
        auto r = recipe (chance, "Ghost Notes", "Velocities from a whisper to an accent with short gates: ghost notes between hits",
                         naturalMinor, G, d1_16);
        auto& p = r.patterns[0] = pattern ({ G, As, D, F, C, Ds, 12 });
        p.probability = 0.8f;
        velocity (p, 0.05f, 1.0f);
        gate (p, 0.05f, 0.3f);
        bank.push_back (r);
    }
    {
        auto r = recipe (chance, "Rare Bells", "A rare note at thirty-second resolution, held long: sparse and surprising",
                         iwato, Cs, d1_32);
        auto& p = r.patterns[0] = pattern ({ Cs, D, Fs, G, B, 12, Cs });
        p.octaves = { 0.0f, 0.0f, 1.0f, 1.0f, 0.5f };
        p.probability = 0.12f;
        velocity (p, 0.4f, 0.9f);
        gate (p, 0.9f, 0.99f);
        bank.push_back (r);
    }
    {
        auto r = recipe (chance, "Coin Toss Bass", "Low eighths that sound on half the steps, so every bar is a new bass line",
                         naturalMinor, E, d1_8);
        auto& p = r.patterns[0] = pattern ({ E, G, B, D, A, 12, Fs });
        // Octave −1 is heaviest and −2 next, so the line stays below the middle octave.
        p.octaves = { 0.6f, 1.0f, 0.0f, 0.0f, 0.0f };
        p.probability = 0.5f;
        velocity (p, 0.7f, 0.9f);
        gate (p, 0.5f, 0.8f);
        bank.push_back (r);
    }

    //==========================================================================================
    {
        auto r = recipe (shapes, "Octave Leaper", "Every note draws its octave: leaps over five octaves from a plain C major figure",
                         major, C, d1_8);
        auto& p = r.patterns[0] = pattern ({ C, E, G, 12, D, F, A });
        // Symmetric weights over all five octaves: 0 is drawn most, but any note can land two
        // octaves up or down.
        p.octaves = { 0.3f, 0.6f, 1.0f, 0.6f, 0.3f };
        velocity (p, 0.5f, 0.8f);
        gate (p, 0.4f, 0.6f);
        bank.push_back (r);
    }
    {
        auto r = recipe (shapes, "Accent Groove", "Short notes with widely drawn velocities, so the accents make the groove",
                         minorPentatonic, A, d1_16);
        auto& p = r.patterns[0] = pattern ({ A, 12, D, E, G, A, E });
        // The centre's stay weight of 1.0 against 0.4 for each position keeps A, at position 0,
        // repeating between other notes.
        p.centre = { 1.0f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f };
        velocity (p, 0.25f, 1.0f);
        gate (p, 0.1f, 0.25f);
        bank.push_back (r);
    }
    {
        auto r = recipe (shapes, "Legato Ribbon", "Neighbouring positions only, gates that almost touch: a smooth line",
                         melodicMinor, C, d1_8);
        auto& p = r.patterns[0] = pattern ({ C, D, Ds, F, G, A, B });
        // Only the two neighbour moves carry weight, equally, so each note is next to the last on
        // the ring. leaveTheCentre keeps the cursor from lingering at the centre.
        p.moves = { 1.0f, 1.0f, 0.0f, 0.0f, 0.0f };
        p.centre = leaveTheCentre;
        velocity (p, 0.6f, 0.7f);
        gate (p, 0.97f, 0.99f);
        bank.push_back (r);
    }
    {
        auto r = recipe (shapes, "Staccato Pecks", "Tiny gates and strong velocities: dry, plucked notes in the gipsy scale",
                         gipsy, D, d1_16);
        auto& p = r.patterns[0] = pattern ({ D, E, F, Gs, A, As, 12 });
        velocity (p, 0.7f, 1.0f);
        gate (p, 0.01f, 0.08f);
        bank.push_back (r);
    }
    {
        auto r = recipe (shapes, "Six-Step Wheel", "The cursor only turns clockwise: a six-note loop rolling against the bar",
                         flamenco, E, d1_16);
        auto& p = r.patterns[0] = pattern ({ E, F, Gs, A, B, 12, D });
        // The cursor only turns clockwise. The centre's only weight is on position 1, so a start
        // from the centre goes there, and positions 1 to 6 then loop. Six against a sixteen-step
        // bar lines up again every 48 steps, three bars.
        p.moves = clockwiseOnly;
        p.centre = { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
        velocity (p, 0.6f, 0.85f);
        gate (p, 0.4f, 0.6f);
        bank.push_back (r);
    }
    {
        auto r = recipe (shapes, "Pedal Point", "Every other note returns to the centre: a pedal tone under a changing line",
                         doubleMajor, C, d1_16);
        auto& p = r.patterns[0] = pattern ({ C, E, F, G, B, 12, Cs });
        // The ring's only move is back to the centre, and the centre never stays, so the cursor
        // alternates centre and ring. C at position 0 becomes the pedal.
        p.moves = { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };
        p.centre = leaveTheCentre;
        p.octaves = { 0.0f, 0.0f, 1.0f, 0.4f, 0.0f };
        velocity (p, 0.5f, 0.8f);
        gate (p, 0.3f, 0.5f);
        bank.push_back (r);
    }

    //==========================================================================================
    {
        auto r = recipe (chains, "Four-Chord Song", "Four patterns chained a bar each: A minor, F, C and G chord tones",
                         naturalMinor, A, d1_16);
        // Each row fills all seven positions with chord tones, the root at position 0, and 12
        // stands for the C an octave up.
        const std::array<std::array<int, 7>, 4> chords {{
            { A, C, E, A, 12, E, C },
            { F, A, C, F, 12, A, E },
            { C, E, G, C, 12, G, E },
            { G, B, D, G, D, B, 12 },
        }};
        // Clearing is needed because the default Pattern would otherwise remain as pattern 0. The
        // chain would then start on it, and its last slot would play the F chord instead of G.
        r.patterns.clear();
        for (const auto& chord : chords)
        {
            auto p = pattern (chord);
            p.moves = { 0.5f, 0.5f, 0.2f, 0.2f, 0.3f };
            velocity (p, 0.5f, 0.85f);
            gate (p, 0.4f, 0.8f);
            r.patterns.push_back (p);
        }
        // With the default chainSpeed of 2, each slot lasts 16 steps, one bar of sixteenths per
        // chord.
        r.chain = { 0, 1, 2, 3 };
        bank.push_back (r);
    }
    {
        auto r = recipe (chains, "Call and Answer", "Two patterns trade half bars: a low, short question and a high, long answer",
                         dorian, D, d1_16);
        auto call = pattern ({ D, F, A, C, E, G, D });
        call.octaves = { 0.0f, 1.0f, 0.3f, 0.0f, 0.0f };
        velocity (call, 0.7f, 0.9f);
        gate (call, 0.1f, 0.3f);
        auto answer = pattern ({ A, 12, E, G, D, B, A });
        answer.octaves = { 0.0f, 0.0f, 0.3f, 1.0f, 0.0f };
        velocity (answer, 0.4f, 0.6f);
        gate (answer, 0.7f, 0.95f);
        // Assigning the whole list replaces the default pattern, so no clear is needed.
        r.patterns = { call, answer };
        r.chain = { 0, 1 };
        // Speed 1 gives 8 steps a slot, half a bar of sixteenths each for call and answer.
        r.chainSpeed = 1;
        bank.push_back (r);
    }
    {
        auto r = recipe (chains, "Tide Chain", "Three patterns in an eight-slot chain of eighths, ebbing and returning",
                         lydian, G, d1_8);
        auto low = pattern ({ G, D, A, B, Fs, E, Cs });
        low.octaves = { 0.0f, 1.0f, 0.5f, 0.0f, 0.0f };
        gate (low, 0.6f, 0.9f);
        auto middle = pattern ({ G, B, D, Fs, A, Cs, E });
        gate (middle, 0.4f, 0.7f);
        auto high = pattern ({ D, Fs, A, Cs, 12, E, G });
        high.octaves = { 0.0f, 0.0f, 0.5f, 1.0f, 0.2f };
        high.probability = 0.7f;
        gate (high, 0.2f, 0.5f);
        // Velocity goes on the locals before they are copied into r.patterns below. Changing them
        // after that copy would leave the recipe untouched.
        for (auto* p : { &low, &middle, &high })
            velocity (*p, 0.4f, 0.75f);
        r.patterns = { low, middle, high };
        // Eight slots of eight steps make 64 eighths per pass of the chain. The numbers index the
        // list just assigned: low 0, middle 1, high 2.
        r.chain = { 0, 0, 1, 2, 2, 1, 0, 1 };
        r.chainSpeed = 1;
        bank.push_back (r);
    }

    //==========================================================================================
    {
        auto r = recipe (live, "Pattern Keys", "MIDI key control on: notes 36 to 39 switch between four contrasting patterns live",
                         naturalMinor, C, d1_16);
        r.midiKeys = true;
        auto sparse = pattern ({ C, G, Ds, As, F, D, 12 });
        sparse.probability = 0.4f;
        gate (sparse, 0.5f, 0.9f);
        auto busy = pattern ({ C, D, Ds, F, G, Gs, As });
        busy.moves = clockwiseOnly;
        gate (busy, 0.2f, 0.4f);
        auto high = pattern ({ 12, G, As, Ds, D, F, C });
        high.octaves = { 0.0f, 0.0f, 0.3f, 1.0f, 0.3f };
        gate (high, 0.1f, 0.3f);
        auto low = pattern ({ C, C, G, G, Ds, As, F });
        low.octaves = { 0.5f, 1.0f, 0.0f, 0.0f, 0.0f };
        gate (low, 0.6f, 0.9f);
        r.patterns = { sparse, busy, high, low };
        // The loop takes references into r.patterns, so it changes the stored copies. Looping over
        // the four locals at this point would not change the recipe.
        for (auto& p : r.patterns)
            velocity (p, 0.5f, 0.9f);
        bank.push_back (r);
    }
    {
        auto r = recipe (live, "Transpose Keys", "MIDI key control on: hold a note from 60 to 84 to move this arpeggio to its key",
                         major, C, d1_16);
        r.midiKeys = true;
        // The centre is always left and the moves only go clockwise, so the arpeggio runs one way
        // round E, G, upper C, G, E, B.
        auto& p = r.patterns[0] = pattern ({ C, E, G, 12, G, E, B });
        p.moves = clockwiseOnly;
        p.centre = leaveTheCentre;
        velocity (p, 0.6f, 0.8f);
        gate (p, 0.4f, 0.6f);
        bank.push_back (r);
    }

    return bank;
}
} // namespace tzbank
