#pragma once

#include <juce_graphics/juce_graphics.h>

// The six colours every panel paints with and hands to its controls. Panels keep a copy so a
// single panel can be re-tinted without touching the others.
struct TzGuiPalette
{
    juce::Colour colourBase      { 0xff0a0a0a }; // panel backgrounds, outlines, dark text on light buttons
    juce::Colour colourPanel     { 0xff2f3337 }; // framed sub-panels (menu bar, sequence-type box, settings boxes)
    juce::Colour colourHexa      { 0xff25b7c0 }; // accent of the hexa sequencer
    juce::Colour colourHexaFaint { 0x2825b7c0 }; // the hexa accent at alpha 40 of 255
    juce::Colour colourSetting   { 0xfff2d58a }; // accent of the global settings
    juce::Colour colourPattern   { 0xfff19ca7 }; // accent of the pattern chainer and MIDI key control
};
