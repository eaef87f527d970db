#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "TzTypefaces.h"

// Root of the plug-in's look-and-feel family. Every widget look derives from this class directly
// and overrides only what its widget needs, so the embedded-font mapping, the square-cornered
// value bubble and the border-less popup menus hold for every control whichever look it uses.
class TzCLAF_Base : public juce::LookAndFeel_V4
{
public:
    TzCLAF_Base() = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;

    juce::Font getSliderPopupFont (juce::Slider&) override;

    int getPopupMenuBorderSize() override;

    void drawLasso (juce::Graphics&, juce::Component& lasso) override;

    // The shared embedded typefaces; exposed so code that measures text outside a paint call
    // resolves the same faces.
    const TzTypefaceSet& getTypefaces() const noexcept   { return *typefaces; }

private:
    juce::SharedResourcePointer<TzTypefaceSet> typefaces;

    // Rebuilt on every bubble; kept as a member so dragging a slider does not allocate a new path
    // per repaint.
    juce::Path bubblePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_Base)
};
