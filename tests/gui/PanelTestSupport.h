#pragma once

#include "Gui/Common/TzEditorCommands.h"
#include "lookandfeel/LafTestSupport.h"
#include "support/TestHelpers.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <typeinfo>
#include <vector>

// Shared helpers for the panel tests: a processor with its parameter tree, the editor's default
// look installed (so text resolves to the embedded faces), and headless rendering of components.
namespace paneltest
{
    // The panel areas the main frame hands out at the default (900 x 392) and smallest
    // (450 x 196) editor sizes.
    struct FrameSizes
    {
        juce::Rectangle<int> seqArea, modeArea, settingArea;
    };

    inline const FrameSizes defaultFrame { { 7, 25, 882, 230 }, { 16, 260, 864, 15 }, { 7, 282, 882, 98 } };
    inline const FrameSizes smallestFrame { { 4, 13, 438, 114 }, { 8, 129, 430, 8 }, { 4, 140, 438, 49 } };

    class PanelTest : public ::testing::Test
    {
    protected:
        juce::AudioProcessorValueTreeState& parameters()     { return fixture.processor->getModel().getParameterState(); }
        float get (const juce::String& id) const             { return fixture.get (id); }

        // Sets a parameter in its own units the way the host does, and lets the message loop
        // deliver it to the controls.
        void setFromHost (const juce::String& id, float value)
        {
            auto* parameter = fixture.processor->getModel().getParameterState().getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
            tztest::pumpMessages (20);
        }

        // Lets asynchronous updates and the parameter tree's timers run.
        static void settle (int milliseconds = 30)           { tztest::pumpMessages (milliseconds); }

        laftest::DefaultLookScope defaultLook;
        tztest::ProcessorFixture fixture;
    };

    inline juce::Image render (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    // A mouse event on `component` at a local position, with the left button held or not.
    inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, bool buttonDown,
                                        juce::Point<float> downPosition = {}, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now,
                                 downPosition, now, clicks, false);
    }

    // Each visible descendant of `root` with its bounds in its parent and its parent's size, in
    // tree order, so one layout of a tree can be compared with another of the same tree.
    struct Placement
    {
        juce::String description;
        juce::Rectangle<int> bounds;
        int parentWidth = 0, parentHeight = 0;
    };

    inline juce::Array<Placement> placements (juce::Component& root)
    {
        juce::Array<Placement> result;
        std::function<void (juce::Component&)> walk = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (! child->isVisible() || child->getBounds().isEmpty())
                    continue;

                juce::String description (typeid (*child).name());
                if (auto* button = dynamic_cast<juce::Button*> (child))
                    description << " \"" << button->getButtonText() << "\"";
                description << " " << child->getName();

                result.add ({ description, child->getBounds(), parent.getWidth(), parent.getHeight() });
                walk (*child);
            }
        };
        walk (root);
        return result;
    }

    // Lays `root` out at its size and at `factor` times it and checks that every descendant
    // scales with its parent: no child keeps a fixed pixel size or position. The layouts round
    // and truncate at every step, so a size may be off by `tolerance` pixels (scaled) plus a
    // tenth of itself (rows of truncated cells), and a position by `tolerance` plus 2 % of the
    // parent's extent.
    inline ::testing::AssertionResult scalesProportionally (juce::Component& root, int width, int height, int factor,
                                                            int tolerance)
    {
        root.setSize (width, height);
        const auto small = placements (root);
        root.setSize (width * factor, height * factor);
        const auto large = placements (root);

        if (small.size() != large.size() || small.isEmpty())
            return ::testing::AssertionFailure() << "the tree changed between sizes";

        for (int i = 0; i < small.size(); ++i)
        {
            const auto& a = small.getReference (i);
            const auto& b = large.getReference (i);
            const double fx = (double) b.parentWidth / juce::jmax (1, a.parentWidth);
            const double fy = (double) b.parentHeight / juce::jmax (1, a.parentHeight);

            auto near = [] (double actual, double expected, double slack) { return std::abs (actual - expected) <= slack; };

            const bool ok = near (b.bounds.getWidth(), fx * a.bounds.getWidth(), fx * tolerance + 0.1 * fx * a.bounds.getWidth())
                         && near (b.bounds.getHeight(), fy * a.bounds.getHeight(), fy * tolerance + 0.1 * fy * a.bounds.getHeight())
                         && near (b.bounds.getX(), fx * a.bounds.getX(), fx * tolerance + 0.02 * b.parentWidth)
                         && near (b.bounds.getY(), fy * a.bounds.getY(), fy * tolerance + 0.02 * b.parentHeight);

            if (! ok)
                return ::testing::AssertionFailure() << a.description << " is " << a.bounds.toString() << " in "
                                                     << a.parentWidth << " x " << a.parentHeight << " but "
                                                     << b.bounds.toString() << " in " << b.parentWidth << " x "
                                                     << b.parentHeight;
        }

        return ::testing::AssertionSuccess();
    }

    // A command runner that records each command run and the component id of the button that gave it.
    struct CommandRecorder
    {
        TzCommandRunner runner()
        {
            return [this] (TzEditorCommand command, juce::Button& b)
            {
                commands.push_back (command);
                ids.add (b.getComponentID());
            };
        }

        std::vector<TzEditorCommand> commands;
        juce::StringArray ids;
    };
}
