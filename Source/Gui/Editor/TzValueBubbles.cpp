/*
 * Walks the component tree depth-first from root and sets up value bubbles. A multi-slider gets
 * unit suffixes on its columns and a bubble parent, and its children are not visited. A plain
 * slider gets a suffix and a popup only if its look is the hexa-knob or number-box look. Any other
 * component is searched through its children.
 */
#include "Gui/Editor/TzValueBubbles.h"
#include "Gui/Hexa/TzHexaSeq_MultiSlider.h"
#include "LookAndFeel/TzCLAF_HexaKnob.h"
#include "LookAndFeel/TzCLAF_NumbBoxSlider.h"

void tzvaluebubbles::enable (juce::Component& root, juce::AudioProcessorValueTreeState& parameters, juce::Component& parent)
{
    // The suffix is a space plus the parameter's label, or empty when no parameter matches the
    // component id or the label is empty.
    auto unitSuffix = [&parameters] (const juce::Component& c) -> juce::String
    {
        if (auto* parameter = parameters.getParameter (c.getComponentID()))
            if (const auto unit = parameter->getLabel(); unit.isNotEmpty())
                return " " + unit;

        return {};
    };

    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        // The multi-slider case comes before the plain slider case, so its column sliders get
        // their bubble through the multi-slider rather than as plain popups.
        if (auto* multi = dynamic_cast<TzHexaSeq_MultiSlider*> (&c))
        {
            for (int i = 0; i < multi->getNumColumns(); ++i)
                multi->getSlider (i).setTextValueSuffix (unitSuffix (multi->getSlider (i)));

            multi->setValueBubbleParent (&parent);
            return;
        }

        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        {
            auto& look = slider->getLookAndFeel();
            if (dynamic_cast<TzCLAF_HexaKnob*> (&look) != nullptr || dynamic_cast<TzCLAF_NumbBoxSlider*> (&look) != nullptr)
            {
                slider->setTextValueSuffix (unitSuffix (*slider));
                // The popup appears while dragging but not on hover, and it is drawn inside
                // parent.
                slider->setPopupDisplayEnabled (true, false, &parent);
            }
            // A slider with any other look is left unchanged, and its children are not visited.
            return;
        }

        for (auto* child : c.getChildren())
            visit (*child);
    };

    visit (root);
}
