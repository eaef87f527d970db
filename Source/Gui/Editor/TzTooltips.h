#pragma once

class TzOrvane_GuiMain;

// What each control of the editor does and its range, in a few words. JUCE's tooltip window,
// owned by the editor, shows them with its usual delay in the look's tooltip style.
namespace tztooltips
{
    void apply (TzOrvane_GuiMain& frame);
}
