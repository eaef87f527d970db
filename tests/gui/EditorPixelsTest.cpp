// The whole editor at its smallest, default and double size, rendered with the software renderer
// and judged by its pixels: legible captions, knob markers clear of the note names, bars that end
// where the pointer is, and the transpose box's unit.

#include "GuiTestSupport.h"

#include "Gui/Hexa/TzOrvane_SeqPanel_HexaSeq.h"
#include "Gui/Sequencer/TzOrvane_SeqPanel_SeqModeButton.h"
#include "Gui/Sequencer/TzOrvane_SeqPanel_Main.h"
#include "Gui/Settings/TzOrvane_SettingPanel_Main.h"
#include "Gui/Settings/TzOrvane_SettingPanel_PatternChainnerMidiKey.h"
#include "Gui/Settings/TzOrvane_SettingPanel_VariousSetting.h"
#include "Gui/Chainer/TzPatternChainnerPanel.h"
#include "Gui/Chainer/TzPatternChainnerUnit.h"
#include "LookAndFeel/TzCLAF_PatternMidiButton.h"
#include "LookAndFeel/TzTypefaces.h"

#include <cmath>
#include <functional>
#include <map>

namespace
{
    const juce::Point<int> editorSizes[] { { 450, 196 }, { 900, 392 }, { 1800, 784 } };

    // WCAG 2 relative luminance and contrast ratio of opaque colours.
    double luminance (juce::Colour c)
    {
        auto channel = [] (juce::uint8 v)
        {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
    }

    double contrast (juce::Colour a, juce::Colour b)
    {
        const auto la = luminance (a), lb = luminance (b);
        return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
    }

    // The colour most pixels of the area have: the fill behind a caption.
    juce::Colour dominantColour (const juce::Image& image, juce::Rectangle<int> area)
    {
        std::map<juce::uint32, int> counts;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];

        auto best = counts.begin();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it->second > best->second)
                best = it;

        return juce::Colour (best->first);
    }

    // How well a caption stands out from its fill: the best contrast any of its rendered pixels
    // reaches against the fill. Anti-aliased glyphs of small captions never reach their full
    // colour, so this is what a reader actually gets.
    double captionContrast (const juce::Image& image, juce::Rectangle<int> area)
    {
        const auto fill = dominantColour (image, area);
        double best = 1.0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = juce::jmax (best, contrast (image.getPixelAt (x, y), fill));
        return best;
    }

    int difference (juce::Colour a, juce::Colour b)   { return laftest::maxChannelDifference (a, b); }

    class EditorPixels : public guitest::EditorTest
    {
    protected:
        void resizeTo (juce::Point<int> size)
        {
            editor->setSize (size.x, size.y);
            tztest::pumpMessages (40);
            ASSERT_EQ (editor->getWidth(), size.x);
            ASSERT_EQ (editor->getHeight(), size.y);
        }

        void setParameter (const juce::String& id, float value)
        {
            auto* parameter = processor().getModel().getParameterState().getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
            tztest::pumpMessages (30);
        }

        // The editor's pixels of one component, as they are on screen.
        juce::Image renderOf (juce::Component& c)
        {
            const auto whole = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            return whole.getClippedImage (editor->getLocalArea (&c, c.getLocalBounds()));
        }

        TzOrvane_SettingPanel_Main& settings()   { return editor->getGuiMain().getSettingPanelMain(); }
        TzOrvane_SeqPanel_HexaSeq& hexa()         { return editor->getGuiMain().getSeqPanelMain().getHexaPanel(); }
    };
}

//==============================================================================
TEST_F (EditorPixels, PageToggleCaptionsStandOutFromBothHalves)
{
    for (const auto size : editorSizes)
    {
        resizeTo (size);
        auto& toggle = settings().getChainerMidiKey().getPageToggle();

        for (const bool midiPage : { false, true })
        {
            toggle.setToggleState (midiPage, juce::sendNotificationSync);
            const auto image = renderOf (toggle);

            // Inside each half, clear of its rounded corners, where only fill and caption show.
            const auto bounds = toggle.getLocalBounds();
            for (const auto half : { TzCLAF_PatternMidiButton::upperHalf (bounds), TzCLAF_PatternMidiButton::lowerHalf (bounds) })
            {
                const auto inside = half.reduced (2, 1);
                SCOPED_TRACE (size.toString() + (midiPage ? " MIDI page, " : " pattern page, ") + "half " + half.toString());
                ASSERT_FALSE (inside.isEmpty());
                EXPECT_GE (captionContrast (image, inside), 4.5);
            }
        }

        toggle.setToggleState (false, juce::sendNotificationSync);
    }
}

//==============================================================================
// Each pitch knob at several values: the marker (arc and dot) is what disappears when the knob is
// hidden, the note name what disappears when its label is hidden. The marker must be there and
// must leave the box of the note name's pixels untouched.
TEST_F (EditorPixels, PitchKnobMarkersShowAtEverySizeAndClearTheNoteName)
{
    for (const auto size : editorSizes)
    {
        resizeTo (size);

        for (const int position : { 0, 3, 6 })
        {
            auto& unit = hexa().getKnobPanel().getUnit (position);
            auto& knob = unit.getKnob();
            auto& note = unit.getNoteLabel();
            const auto dotColour = knob.findColour (juce::Slider::rotarySliderFillColourId);

            for (const float pitch : { 0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f, 12.0f })
            {
                setParameter ("hexa_pitch_step" + juce::String (position), pitch);
                SCOPED_TRACE (size.toString() + ", knob " + juce::String (position) + " at " + juce::String (pitch)
                              + ", unit " + unit.getBounds().toString());

                const auto shown = renderOf (unit);
                knob.setVisible (false);
                const auto withoutKnob = renderOf (unit);
                knob.setVisible (true);
                note.setVisible (false);
                const auto withoutNote = renderOf (unit);
                note.setVisible (true);

                juce::Rectangle<int> noteBox;
                int markerPixels = 0, dotPixels = 0, markerInNoteBox = 0;

                for (int y = 0; y < shown.getHeight(); ++y)
                    for (int x = 0; x < shown.getWidth(); ++x)
                        if (difference (shown.getPixelAt (x, y), withoutNote.getPixelAt (x, y)) > 40)
                            noteBox = noteBox.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                        : noteBox.getUnion ({ x, y, 1, 1 });

                ASSERT_FALSE (noteBox.isEmpty()) << "no note name drawn";

                for (int y = 0; y < shown.getHeight(); ++y)
                    for (int x = 0; x < shown.getWidth(); ++x)
                    {
                        if (difference (shown.getPixelAt (x, y), withoutKnob.getPixelAt (x, y)) <= 6)
                            continue;

                        ++markerPixels;
                        if (difference (shown.getPixelAt (x, y), dotColour) <= 24)
                            ++dotPixels;
                        if (noteBox.contains (x, y))
                            ++markerInNoteBox;
                    }

                EXPECT_GE (dotPixels, 2) << "the dot is missing";
                EXPECT_GE (markerPixels, dotPixels + unit.getWidth()) << "the arc is missing";
                EXPECT_EQ (markerInNoteBox, 0) << "the marker covers the note name " << noteBox.toString();
            }
        }
    }
}

//==============================================================================
// Pressing and dragging a bar with synthetic mouse events on the real multi-slider: the top of the
// drawn bar is the row under the pointer, over the whole height, and the handle is drawn at full
// strength while the button is held.
TEST_F (EditorPixels, BarTopFollowsThePointerOverTheWholeHeight)
{
    for (const auto size : editorSizes)
    {
        resizeTo (size);
        auto& multi = hexa().getStepPanel().getMultiSlider();
        const int column = 2;
        auto& bar = multi.getSlider (column);
        const auto handleColour = bar.findColour (juce::Slider::thumbColourId);
        const int x = bar.getBounds().getCentreX();
        const int top = bar.getY(), height = bar.getHeight();

        for (const int offset : { 1, 3, 8, height / 4, height / 2, height - height / 4, height - 9, height - 4 })
        {
            const juce::Point<float> at ((float) x, (float) (top + offset));
            const juce::Point<float> start ((float) x, (float) (top + height / 2));
            SCOPED_TRACE (size.toString() + ", bar " + bar.getBounds().toString() + ", pointer at row " + juce::String (top + offset));

            multi.mouseDown (paneltest::mouseEvent (multi, start, true, start));
            multi.mouseDrag (paneltest::mouseEvent (multi, at, true, start));
            tztest::pumpMessages (30);

            // Held: the handle is at full strength, its top on the pointer's row.
            const auto held = renderOf (multi);
            int heldTop = -1;
            for (int y = 0; y < held.getHeight() && heldTop < 0; ++y)
                if (difference (held.getPixelAt (x, y), handleColour) <= 8)
                    heldTop = y;

            multi.mouseUp (paneltest::mouseEvent (multi, at, true, start));
            tztest::pumpMessages (30);

            const auto released = renderOf (multi);
            bool fullStrengthAfterRelease = false;
            for (int y = 0; y < released.getHeight(); ++y)
                fullStrengthAfterRelease |= difference (released.getPixelAt (x, y), handleColour) <= 8;

            const int handleHeight = (int) ((float) height * 0.035f);
            const int expectedTop = juce::jmin (top + offset, top + height - juce::jmax (1, handleHeight));
            EXPECT_NEAR (heldTop, expectedTop, 1) << "the held handle's top";
            EXPECT_FALSE (fullStrengthAfterRelease) << "the handle stays at full strength after release";

            const auto value = bar.getValue();
            EXPECT_NEAR ((1.0 - value) * height, (double) offset, 1.0) << "the value under the pointer";
        }
    }
}

//==============================================================================
// The transpose box shows semitones: its pixels are those of "+3 st" drawn as the number-box look
// draws its text, and far from those of the old "+3 cent".
TEST_F (EditorPixels, TransposeBoxShowsSemitones)
{
    setParameter ("global_transp", 15.0f);

    for (const auto size : editorSizes)
    {
        resizeTo (size);
        auto& box = settings().getVariousSetting().getTranspKnob();
        const auto image = renderOf (box);
        const auto background = box.findColour (juce::Slider::backgroundColourId);
        const auto textColour = box.findColour (juce::Slider::textBoxTextColourId);
        SCOPED_TRACE (size.toString() + ", box " + box.getBounds().toString());

        auto reference = [&] (const juce::String& text)
        {
            auto ref = laftest::makeCanvas (image.getWidth(), image.getHeight(), background);
            juce::Graphics g (ref);
            g.setColour (textColour);
            g.setFont (juce::Font (TzFontNames::robotMedium, (float) (int) ((float) image.getHeight() * 0.93f), juce::Font::bold));
            g.drawFittedText (text, ref.getBounds(), juce::Justification::centred, 1, 0.3f);
            return ref;
        };

        auto distance = [&] (const juce::Image& other)
        {
            double d = 0.0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    d += difference (image.getPixelAt (x, y), other.getPixelAt (x, y)) / 255.0;
            return d;
        };

        const auto semitones = distance (reference ("+3 st"));
        const auto cents = distance (reference ("+3 cent"));
        EXPECT_LT (semitones, 0.01 * image.getWidth() * image.getHeight());
        EXPECT_GT (cents, 10.0 * juce::jmax (1.0, semitones));
    }
}

//==============================================================================
// The four empty slots beside HEXA: dimmed but legible at every size, and the strip says what
// each slot is where the pointer rests.
TEST_F (EditorPixels, EmptySequencerSlotsAreLegibleAndSayWhatTheyAre)
{
    auto& strip = editor->getGuiMain().getSeqModeSelector();
    for (const auto size : editorSizes)
    {
        resizeTo (size);
        for (int i = 0; i < TzOrvane_SeqPanel_SeqModeButton::numSlots; ++i)
        {
            auto& slot = strip.getSlot (i);
            SCOPED_TRACE (size.toString() + " slot " + juce::String (i));
            EXPECT_GE (captionContrast (renderOf (slot), slot.getLocalBounds().reduced (2, 1)), 3.0);
            EXPECT_EQ (juce::String (i == TzOrvane_SeqPanel_SeqModeButton::hexaSeqType ? TzOrvane_SeqPanel_SeqModeButton::hexaSlotTooltip
                                                                                          : TzOrvane_SeqPanel_SeqModeButton::emptySlotTooltip),
                       strip.tooltipAt (slot.getBounds().getCentre()));
        }
    }
}

//==============================================================================
// The chain slots beyond the chain's size are dimmed but legible: their numbers and their menus
// reach 3:1 on the panel as drawn, at every size.
TEST_F (EditorPixels, DimmedChainSlotsStayLegible)
{
    auto& chainer = settings().getChainerMidiKey().getChainerPanel();
    chainer.getSizeMenu().setSelectedId (4, juce::sendNotificationSync);
    auto& unit = chainer.getChainUnit();
    for (const auto size : editorSizes)
    {
        resizeTo (size);
        for (int i = 4; i < TzPatternChainnerUnit::numSlots; i += 5)
        {
            SCOPED_TRACE (size.toString() + " slot " + juce::String (i + 1));
            auto& label = unit.getSlotLabel (i);
            auto& menu = unit.getSlotMenu (i);
            EXPECT_GE (captionContrast (renderOf (label), label.getLocalBounds()), 3.0);
            EXPECT_GE (captionContrast (renderOf (menu), menu.getLocalBounds().reduced (1)), 3.0);
        }
    }
}

//==============================================================================
// Texts in small boxes: the chain slot numbers (two digits from 10 on), Copy/Paste and the
// "Pattern" caption beside them. Their ink, found as what disappears with the text, stays inside
// the box at every size and inside its frame from the default size up, where it is also not
// squeezed sideways (its proportions are those of the same text drawn freely), is tall enough to
// read and carries the contrast of text that informs.
namespace
{
    // The bounding box of the pixels that differ between two renders of the same component.
    juce::Rectangle<int> inkBox (const juce::Image& with, const juce::Image& without)
    {
        juce::Rectangle<int> box;
        for (int y = 0; y < with.getHeight(); ++y)
            for (int x = 0; x < with.getWidth(); ++x)
                if (difference (with.getPixelAt (x, y), without.getPixelAt (x, y)) > 24)
                    box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
        return box;
    }

    // Width over height of the text's ink when drawn large and unsqueezed.
    double freeProportions (const juce::String& text)
    {
        auto image = laftest::makeCanvas (600, 200, juce::Colours::black);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font (TzFontNames::robotMedium, 120.0f, juce::Font::bold));
            g.drawText (text, image.getBounds(), juce::Justification::centred, false);
        }
        const auto box = inkBox (image, laftest::makeCanvas (600, 200, juce::Colours::black));
        return (double) box.getWidth() / (double) box.getHeight();
    }
}

TEST_F (EditorPixels, SmallBoxTextsFitTheirBoxesUnsqueezed)
{
    auto& chainer = settings().getChainerMidiKey().getChainerPanel();
    chainer.getSizeMenu().setSelectedId (16, juce::sendNotificationSync);
    auto& unit = chainer.getChainUnit();

    struct Text { juce::Component* box; juce::String text; std::function<void (const juce::String&)> set; int frameInset; };
    std::vector<Text> texts;
    for (const int n : { 1, 9, 10, 16 })
    {
        auto& label = unit.getSlotLabel (n - 1);
        texts.push_back ({ &label, label.getText(), [&label] (const juce::String& t) { label.setText (t, juce::dontSendNotification); }, 2 });  // inside the frame
    }
    auto& patternLabel = chainer.getPatternLabel();
    texts.push_back ({ &patternLabel, patternLabel.getText(), [&patternLabel] (const juce::String& t) { patternLabel.setText (t, juce::dontSendNotification); }, 1 });
    for (auto* button : { &chainer.getCopyButton(), &chainer.getPasteButton() })
        texts.push_back ({ button, button->getButtonText(), [button] (const juce::String& t) { button->setButtonText (t); }, 1 });

    for (const auto size : editorSizes)
    {
        resizeTo (size);
        for (auto& t : texts)
        {
            const auto shown = renderOf (*t.box);
            t.set ({});
            const auto blank = renderOf (*t.box);
            t.set (t.text);

            const auto ink = inkBox (shown, blank);
            const auto room = t.box->getLocalBounds().reduced (size.x < 900 ? 0 : t.frameInset);
            SCOPED_TRACE (size.toString() + " \"" + t.text + "\" in " + t.box->getLocalBounds().toString() + ", ink " + ink.toString());
            ASSERT_FALSE (ink.isEmpty());
            EXPECT_TRUE (room.contains (ink)) << "the text crosses its box or frame";

            // At the smallest size glyphs are a few pixels: too coarse to judge their shape.
            if (size.x < 900)
                continue;

            const double proportions = (double) ink.getWidth() / (double) ink.getHeight();
            EXPECT_GE (proportions, 0.85 * freeProportions (t.text)) << "squeezed sideways";
            EXPECT_GE (captionContrast (shown, ink), 4.5);
            EXPECT_GE (ink.getHeight(), size.x / 150) << "too small to read";
        }
    }
}
