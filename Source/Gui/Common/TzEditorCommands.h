#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the editor's command buttons ask for. The panel that makes a button gives it its command;
// the editor alone decides what a command does. A button's component id only names it.
enum class TzEditorCommand
{
    undo,
    redo,
    showMainMenu,
    showPresetMenu,
    previousPreset,
    nextPreset,
    randomizeHexaPitch,
    resetHexaPitch,
    copyPattern,
    pastePattern
};

// Runs a command for the button that gave it (the menus open at their button).
using TzCommandRunner = std::function<void (TzEditorCommand, juce::Button&)>;

namespace tzcommands
{
    // A click on `button` runs `command`; without a runner (a panel shown on its own) the click
    // runs nothing.
    inline void wire (juce::Button& button, TzEditorCommand command, const TzCommandRunner& run)
    {
        if (run == nullptr)
            button.onClick = nullptr;
        else
            button.onClick = [run, command, &button] { run (command, button); };
    }
}
