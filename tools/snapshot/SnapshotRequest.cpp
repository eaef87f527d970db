/*
 * Sets a request's interaction flags from a list of state words, applying the words left to right
 * on top of what the fields already hold.
 */
#include "SnapshotRequest.h"

juce::String SnapshotRequest::parseState (const juce::String& stateList)
{
    // Commas, plus signs and spaces all separate words, so 'on+hover' and 'on, hover' read alike.
    auto words = juce::StringArray::fromTokens (stateList, ",+ ", {});
    words.removeEmptyStrings();

    for (auto& word : words)
    {
        // Later words win, so 'on,off' ends off; an unknown word returns at once, after the
        // earlier words have been applied.
        if      (word == "normal")    {}
        else if (word == "hover")     hover = true;
        else if (word == "down")      { down = true; hover = true; }   // a pressed control is under the pointer
        else if (word == "on")        on = true;
        else if (word == "off")       on = false;
        else if (word == "disabled")  disabled = true;
        else
            return "unknown state \"" + word + "\" (known: " + stateWords().joinIntoString (", ") + ")";
    }

    return {};
}
