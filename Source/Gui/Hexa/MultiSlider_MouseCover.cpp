/*
 * Routes all six mouse callbacks into handleMouse, so a subclass sees moves, enters, exits,
 * presses, drags and releases through one override; the base handleMouse does nothing.
 */
#include "Gui/Hexa/MultiSlider_MouseCover.h"

void MultiSlider_MouseCover::mouseMove (const juce::MouseEvent& e)   { handleMouse (e); }
void MultiSlider_MouseCover::mouseEnter (const juce::MouseEvent& e)  { handleMouse (e); }
void MultiSlider_MouseCover::mouseExit (const juce::MouseEvent& e)   { handleMouse (e); }
void MultiSlider_MouseCover::mouseDown (const juce::MouseEvent& e)   { handleMouse (e); }
void MultiSlider_MouseCover::mouseDrag (const juce::MouseEvent& e)   { handleMouse (e); }
void MultiSlider_MouseCover::mouseUp (const juce::MouseEvent& e)     { handleMouse (e); }
