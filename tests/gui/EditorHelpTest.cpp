// The editor explains itself: every control carries a tooltip shown by the editor's own tooltip
// window, and knobs, bars and number boxes show their value in a bubble while they are dragged.

#include "GuiTestSupport.h"

#include "Gui/Hexa/TzHexaSeq_KnobPanel.h"
#include "Gui/Hexa/TzHexaSeq_MultiSlider.h"
#include "Gui/Hexa/TzOrvane_SeqPanel_HexaSeq.h"
#include "Gui/Sequencer/TzOrvane_SeqPanel_Main.h"
#include "Gui/Settings/TzOrvane_SettingPanel_Main.h"
#include "Gui/Settings/TzOrvane_SettingPanel_VariousSetting.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace
{
    class EditorHelp : public guitest::EditorTest
    {
    protected:
        TzOrvane_SeqPanel_HexaSeq& hexa()   { return editor->getGuiMain().getSeqPanelMain().getHexaPanel(); }

        // Whether a click at the component reaches it: it takes clicks and none of its ancestors
        // up to the editor keeps them from its children (JUCE lets an ancestor that takes clicks
        // itself pass them on, whatever its flag for children says).
        bool takesClicks (juce::Component& c)
        {
            bool allowsSelf = false, allowsChildren = false;
            c.getInterceptsMouseClicks (allowsSelf, allowsChildren);
            if (! allowsSelf)
                return false;

            for (auto* p = c.getParentComponent(); p != nullptr && p != editor.get(); p = p->getParentComponent())
            {
                p->getInterceptsMouseClicks (allowsSelf, allowsChildren);
                if (! allowsSelf && ! allowsChildren)
                    return false;
            }
            return true;
        }

        static bool isControl (juce::Component& c)
        {
            return dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<juce::Slider*> (&c) != nullptr
                || dynamic_cast<juce::ComboBox*> (&c) != nullptr || dynamic_cast<TzHexaSeq_MultiSlider*> (&c) != nullptr
                || dynamic_cast<juce::MidiKeyboardComponent*> (&c) != nullptr;
        }
    };
}

TEST_F (EditorHelp, EveryControlTheMouseReachesHasATooltip)
{
    int controls = 0;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (! child->isVisible() || child->getBounds().isEmpty())
                continue;

            if (isControl (*child) && takesClicks (*child))
            {
                ++controls;
                auto* client = dynamic_cast<juce::TooltipClient*> (child);
                const auto description = juce::String (typeid (*child).name()) + " \"" + child->getName() + "\" "
                                         + child->getComponentID() + " " + child->getScreenBounds().toString();
                ASSERT_NE (client, nullptr) << description;
                const auto tip = client->getTooltip();
                EXPECT_TRUE (tip.length() >= 10) << description << ": \"" << tip << "\"";
            }

            // A multi-slider's bars and a combo box's label belong to their control.
            if (! isControl (*child))
                visit (*child);
        }
    };
    visit (editor->getGuiMain());

    // Menu bar 7, knobs 7, bars 6 panels, R/C 2, octave 5, transpose, swing, clock, root, scale,
    // page toggle, and the chainer page: 12 patterns, copy, paste, on/off, size, speed, 16 slots.
    EXPECT_EQ (controls, 7 + 7 + 6 + 2 + 5 + 5 + 1 + 12 + 2 + 3 + 16);

    // The MIDI key page, shown by the page toggle.
    auto& chainerMidiKey = editor->getGuiMain().getSettingPanelMain().getChainerMidiKey();
    chainerMidiKey.getPageToggle().setToggleState (true, juce::sendNotificationSync);
    auto& midiKey = chainerMidiKey.getMidiKeyPanel();
    EXPECT_TRUE (midiKey.getToggle().getTooltip().isNotEmpty());
    EXPECT_TRUE (midiKey.getKeyboard().getTooltip().isNotEmpty());
}

// JUCE's tooltip window with its usual delay, inside the editor, drawn by the editor's look.
TEST_F (EditorHelp, TooltipsAreShownInsideTheEditorInItsLook)
{
    auto& window = editor->getTooltipWindow();
    EXPECT_EQ (window.getParentComponent(), editor.get());
    EXPECT_EQ (&window.getLookAndFeel(), &editor->getMainLookAndFeel());

    auto& knob = hexa().getKnobPanel().getUnit (2).getKnob();
    // Looked at at once: the window's own timer hides a tip the pointer is not over.
    window.displayTip (knob.getScreenBounds().getCentre(), knob.getTooltip());

    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (editor->getLocalBounds().contains (window.getBounds())) << window.getBounds().toString();

    // The look paints it: its pixels are not those of the editor under it.
    const auto withTip = editor->createComponentSnapshot (window.getBounds(), true, 1.0f);
    window.hideTip();
    const auto withoutTip = editor->createComponentSnapshot (window.getBounds(), true, 1.0f);
    EXPECT_GT (laftest::maxChannelDifference (withTip.getPixelAt (withTip.getWidth() / 2, 1),
                                              withoutTip.getPixelAt (withTip.getWidth() / 2, 1)), 10);
}

TEST_F (EditorHelp, DraggingShowsTheValueInABubbleUntilRelease)
{
    // Knob and number box: JUCE's drag bubble, inside the editor.
    auto& knob = hexa().getKnobPanel().getUnit (1).getKnob();
    auto& transpose = editor->getGuiMain().getSettingPanelMain().getVariousSetting().getTranspKnob();

    for (auto* slider : { &knob, &transpose })
    {
        SCOPED_TRACE (slider->getComponentID());
        const auto start = slider->getLocalBounds().getCentre().toFloat();
        slider->mouseDown (paneltest::mouseEvent (*slider, start, true, start));
        slider->mouseDrag (paneltest::mouseEvent (*slider, start.translated (0.0f, -40.0f), true, start));

        auto* bubble = slider->getCurrentPopupDisplay();
        ASSERT_NE (bubble, nullptr);
        EXPECT_EQ (bubble->getParentComponent(), editor.get());
        EXPECT_TRUE (bubble->isVisible());

        slider->mouseUp (paneltest::mouseEvent (*slider, start.translated (0.0f, -40.0f), false, start));
        EXPECT_EQ (slider->getCurrentPopupDisplay(), nullptr);
    }

    // The transpose bubble names its unit; the knob's is a note name.
    EXPECT_EQ (transpose.getTextFromValue (15.0), "+3 st");
    EXPECT_EQ (knob.getTextFromValue (7.0), "G");

    // Bars: the multi-slider's bubble follows the held bar and goes on release.
    auto& multi = hexa().getGatePanel().getMultiSlider();
    auto& bar = multi.getSlider (1);
    const juce::Point<float> at ((float) bar.getBounds().getCentreX(), (float) bar.getY() + 0.25f * (float) bar.getHeight());
    multi.mouseDown (paneltest::mouseEvent (multi, at, true, at));
    tztest::pumpMessages (20);

    auto* bubble = multi.getValueBubble();
    ASSERT_NE (bubble, nullptr);
    EXPECT_EQ (bubble->getParentComponent(), editor.get());
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_EQ (bubble->getText(), "75 %");
    EXPECT_TRUE (editor->getLocalBounds().contains (bubble->getBounds())) << bubble->getBounds().toString();

    multi.mouseUp (paneltest::mouseEvent (multi, at, true, at));
    EXPECT_EQ (multi.getValueBubble(), nullptr);
}
