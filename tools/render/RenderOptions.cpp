/*
 * Turns the tool's argument list into RenderOptions fields. parse() walks the arguments left to
 * right; each option except --help and -h takes the next argument as its value, numbers are
 * checked by the two helpers below, and the first problem comes back as a message for the user.
 * Options not given keep their defaults. A repeated option overwrites its earlier value, except
 * --set, whose pairs accumulate. File names are resolved against the working directory at parse
 * time, but nothing on disk is opened or checked here.
 */
#include "RenderOptions.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
bool parseInt (const juce::String& text, juce::int64 low, juce::int64 high, juce::int64& result)
{
    const auto trimmed = text.trim();
    // Accepts plain digits, or one leading minus followed by at least one digit; a plus sign,
    // inner spaces, decimals and exponents are all rejected.
    if (trimmed.isEmpty() || ! (trimmed.containsOnly ("0123456789") || (trimmed[0] == '-' && trimmed.substring (1).containsOnly ("0123456789") && trimmed.length() > 1)))
        return false;
    // At most 18 characters, sign included, so the value stays below 10^18 and getLargeIntValue
    // cannot leave the int64 range before the check against low and high.
    if (trimmed.length() > 18)
        return false;
    result = trimmed.getLargeIntValue();
    return result >= low && result <= high;
}

bool parseNumber (const juce::String& text, double low, double high, double& result)
{
    const auto trimmed = text.trim();
    // The character filter rules out words such as inf or nan and hex forms. strtod must then
    // consume the whole text, so '1e3' passes as 1000 but '1.2.3' or '--5' fails.
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.-+eE"))
        return false;
    char* end = nullptr;
    const auto utf8 = trimmed.toStdString();
    result = std::strtod (utf8.c_str(), &end);
    return end != nullptr && *end == 0 && std::isfinite (result) && result >= low && result <= high;
}
} // namespace

juce::String RenderOptions::usage()
{
    return "usage: tzorvane-render [--bars N] [--tempo BPM] [--rate HZ] [--block N] [--seed N]\n"
           "                       [--set id=value]... [--preset FILE.tzpreset | --preset factory:NAME]\n"
           "                       [--capture N] [--out FILE] [--picture FILE.png]\n"
           "Plays the sequencer under a simulated host and writes what it plays as a Standard MIDI File.\n"
           "  --bars N        bars of four beats to play, 1 to 10000 (default 4); the file ends on\n"
           "                  the last bar line, as a capture does\n"
           "  --tempo BPM     host tempo (default 120)\n"
           "  --rate HZ       sample rate (default 44100)\n"
           "  --block N       host block size in samples (default 512)\n"
           "  --seed N        fixed random seed; without it every run differs\n"
           "  --set id=value  a parameter in its own units, e.g. --set global_clock=8 (repeatable)\n"
           "  --preset FILE   restore the state from a .tzpreset file first; factory:NAME restores\n"
           "                  the factory preset of that name\n"
           "  --capture N     write only the last N bars (1, 2, 4, 8 or 16) as the plug-in captured them\n"
           "  --out FILE      output file (default hexa.mid)\n"
           "  --picture FILE  also draw what was written as a piano roll into a PNG file\n";
}

juce::String RenderOptions::parse (const juce::StringArray& arguments)
{
    // Set first so this default holds when --out is never given; a later --out replaces it.
    outputFile = juce::File::getCurrentWorkingDirectory().getChildFile ("hexa.mid");

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& option = arguments[i];

        if (option == "--help" || option == "-h")
        {
            showHelp = true;
            continue;
        }

        // Every option except --help and -h takes a value; any other text in an option's place,
        // including a stray value, is an error.
        static const juce::StringArray withValue { "--bars", "--tempo", "--rate", "--block", "--seed", "--set", "--preset", "--capture", "--out", "--picture" };
        if (! withValue.contains (option))
            return "unknown option '" + option + "'";

        if (i + 1 >= arguments.size())
            return "option " + option + " needs a value";

        // The next argument is taken as the value whatever it looks like, so '--out --bars' writes
        // to a file named --bars.
        const auto value = arguments[++i];
        juce::int64 integer = 0;
        double number = 0.0;

        if (option == "--bars")
        {
            if (! parseInt (value, 1, 10000, integer))
                return "--bars needs a whole number from 1 to 10000, not '" + value + "'";
            bars = (int) integer;
        }
        else if (option == "--tempo")
        {
            if (! parseNumber (value, 1.0, 999.0, number))
                return "--tempo needs a number from 1 to 999, not '" + value + "'";
            tempo = number;
        }
        else if (option == "--rate")
        {
            if (! parseNumber (value, 8000.0, 384000.0, number))
                return "--rate needs a sample rate from 8000 to 384000, not '" + value + "'";
            sampleRate = number;
        }
        else if (option == "--block")
        {
            if (! parseInt (value, 1, 8192, integer))
                return "--block needs a whole number from 1 to 8192, not '" + value + "'";
            blockSize = (int) integer;
        }
        else if (option == "--seed")
        {
            // The seed may be any whole number within a tenth of the int64 limits, about plus or
            // minus 9.2e17; parseInt's 18-character limit narrows negative seeds further, to 17
            // digits.
            if (! parseInt (value, std::numeric_limits<juce::int64>::min() / 10, std::numeric_limits<juce::int64>::max() / 10, integer))
                return "--seed needs a whole number, not '" + value + "'";
            seed = integer;
        }
        else if (option == "--set")
        {
            if (! value.containsChar ('='))
                return "--set needs id=value, not '" + value + "'";
            // Split at the first '=' only, so the value text may itself contain '='. Both sides
            // are trimmed here and checked only later, by applySetting.
            settings.emplace_back (value.upToFirstOccurrenceOf ("=", false, false).trim(),
                                   value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (option == "--preset")
        {
            // A factory: value is kept as written; any other text is resolved against the working
            // directory into a full path.
            preset = value.startsWith ("factory:") ? value : juce::File::getCurrentWorkingDirectory().getChildFile (value).getFullPathName();
        }
        else if (option == "--capture")
        {
            // Among 1 to 16, the power-of-two test leaves exactly 1, 2, 4, 8 and 16.
            if (! parseInt (value, 1, 16, integer) || ! juce::isPowerOfTwo (integer))
                return "--capture needs 1, 2, 4, 8 or 16, not '" + value + "'";
            captureBars = (int) integer;
        }
        else if (option == "--picture")
        {
            // An empty argument, such as an empty quoted string, is refused rather than resolved
            // to the working directory itself.
            if (value.isEmpty())
                return "--picture needs a file name";
            pictureFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (option == "--out")
        {
            if (value.isEmpty())
                return "--out needs a file name";
            outputFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
    }

    return {};
}
