/*
 * Builds the table of widget renderers that the snapshot tool picks from by name. Each entry pairs
 * a name, a description and a default size with a function that turns a SnapshotRequest into an
 * image. Every renderer makes its own look and a throwaway component on the stack, applies the
 * request's text, value and interaction flags, and paints into a software ARGB image of the
 * request's size, mostly over the palette's base colour. A component is painted either through its
 * own paint path via paintWithLook, or by calling one drawing method of the look directly. The
 * table is built on first use, and findWidgetSnapshot searches it by name.
 */
#include "WidgetSnapshots.h"

#include "Gui/Editor/TzClipDragHandle.h"
#include "Gui/Settings/TzOrvane_SettingPanel_PatternChainnerMidiKey.h"

#include "LookAndFeel/TzCLAF_CircleLed.h"
#include "LookAndFeel/TzCLAF_CtrlSlider.h"
#include "LookAndFeel/TzCLAF_FlatButton.h"
#include "LookAndFeel/TzCLAF_FlatButtonMenu.h"
#include "LookAndFeel/TzCLAF_FlatMenu.h"
#include "LookAndFeel/TzCLAF_FlatPushButton.h"
#include "LookAndFeel/TzCLAF_HexaKnob.h"
#include "LookAndFeel/TzCLAF_HexaSlider.h"
#include "LookAndFeel/TzCLAF_Main.h"
#include "LookAndFeel/TzCLAF_MenuButton2.h"
#include "LookAndFeel/TzCLAF_MidiMuteLearnButton.h"
#include "LookAndFeel/TzCLAF_NoteDispLabel2.h"
#include "LookAndFeel/TzCLAF_NumbBoxSlider.h"
#include "LookAndFeel/TzCLAF_OutlinedParamLabel.h"
#include "LookAndFeel/TzCLAF_PatternMidiButton.h"
#include "LookAndFeel/TzCLAF_PowerButton.h"
#include "LookAndFeel/TzCLAF_RndRstButton.h"
#include "LookAndFeel/TzCLAF_StepNumbLabel.h"
#include "LookAndFeel/TzCLAF_UndoRedoButton.h"
#include "LookAndFeel/TzGuiPalette.h"
#include "LookAndFeel/TzOrvane_CLAF_SeqModeButton.h"

namespace
{
    // One palette shared by all renderers; the table's lambdas either use it directly or use a
    // copy taken in getWidgetSnapshots.
    const TzGuiPalette palette;

    // Width and height are taken straight from the request. The Graphics object is gone before the
    // image is returned, so the fill is complete.
    juce::Image makeCanvas (const SnapshotRequest& r)
    {
        juce::Image image (juce::Image::ARGB, r.width, r.height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (palette.colourBase);
        return image;
    }

    // Paints a component with the given look through its own paint path; the look is detached
    // again before either goes away.
    juce::Image paintWithLook (juce::Component& c, juce::LookAndFeel& look, const SnapshotRequest& r)
    {
        c.setLookAndFeel (&look);
        c.setSize (r.width, r.height);
        // Only the disabled flag is applied here; each caller sets hover, down and on in its own
        // way.
        c.setEnabled (! r.disabled);

        auto image = makeCanvas (r);
        {
            juce::Graphics g (image);
            c.paintEntireComponent (g, false);
        }

        c.setLookAndFeel (nullptr);
        return image;
    }

    //==============================================================================
    // Buttons: colours as the owning panels set them.
    struct ButtonColours
    {
        // The four TextButton colour slots, in order: body off, body on, text off, text on.
        juce::Colour off, on, textOff, textOn;
    };

    juce::Image paintButton (juce::LookAndFeel& look, const SnapshotRequest& r, const juce::String& defaultText,
                             ButtonColours colours, const juce::String& componentId = {}, int connectedEdges = 0)
    {
        juce::TextButton button (r.text.value_or (defaultText));
        // The component ID and the name are set for looks that choose their drawing by them; both
        // stay empty when not given.
        button.setComponentID (componentId);
        button.setName (r.name.value_or (juce::String()));
        // These are JUCE's connected-edge flags; 0 joins no edge.
        button.setConnectedEdges (connectedEdges);
        button.setColour (juce::TextButton::buttonColourId, colours.off);
        button.setColour (juce::TextButton::buttonOnColourId, colours.on);
        button.setColour (juce::TextButton::textColourOffId, colours.textOff);
        button.setColour (juce::TextButton::textColourOnId, colours.textOn);
        button.setToggleState (r.on, juce::dontSendNotification);
        // Down takes precedence over hover; with neither flag the button is drawn in its normal
        // state.
        button.setState (r.down ? juce::Button::buttonDown : r.hover ? juce::Button::buttonOver : juce::Button::buttonNormal);
        return paintWithLook (button, look, r);
    }

    template <typename Look>
    std::function<juce::Image (const SnapshotRequest&)> button (juce::String defaultText, ButtonColours colours,
                                                                 juce::String componentId = {}, int connectedEdges = 0)
    {
        // Captures its arguments by value and builds a fresh look on each call. The look is
        // declared before the button inside paintButton, so the button is destroyed first and
        // never outlives its look.
        return [=] (const SnapshotRequest& r)
        {
            Look look;
            return paintButton (look, r, defaultText, colours, componentId, connectedEdges);
        };
    }

    //==============================================================================
    template <typename Look>
    std::function<juce::Image (const SnapshotRequest&)> label (juce::String defaultText, juce::Colour background,
                                                                juce::Colour text)
    {
        // The background and text colours are fixed per table entry; only the text comes from the
        // request.
        return [=] (const SnapshotRequest& r)
        {
            Look look;
            juce::Label l;
            l.setText (r.text.value_or (defaultText), juce::dontSendNotification);
            l.setColour (juce::Label::backgroundColourId, background);
            l.setColour (juce::Label::textColourId, text);
            return paintWithLook (l, look, r);
        };
    }

    juce::Image paintCircleLed (const SnapshotRequest& r)
    {
        TzCLAF_CircleLed look;
        juce::Label led;
        // The number shown defaults to 1.
        led.setText (r.text.value_or ("1"), juce::dontSendNotification);
        // The hexa panel lights the LED of the current position by its background colour.
        led.setColour (juce::Label::backgroundColourId, r.on ? palette.colourHexa : palette.colourHexaFaint);
        led.setColour (juce::Label::textColourId, palette.colourHexa);
        return paintWithLook (led, look, r);
    }

    //==============================================================================
    juce::Image paintKnob (const SnapshotRequest& r)
    {
        // The knob is drawn by calling drawKnob directly rather than through the slider's value.
        TzCLAF_HexaKnob look;
        juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, palette.colourHexa);
        knob.setColour (juce::Slider::rotarySliderFillColourId, palette.colourHexa.brighter (0.5f));
        knob.setSize (r.width, r.height);

        const auto params = knob.getRotaryParameters();
        auto image = makeCanvas (r);
        juce::Graphics g (image);
        // The request's value is held to 0..1 with a default of 0.5, so 1.7 draws as 1.0. The
        // start and end angles are those of a freshly made rotary slider, and hover or down both
        // select the hovered drawing.
        look.drawKnob (g, 0, 0, r.width, r.height, (float) juce::jlimit (0.0, 1.0, r.value.value_or (0.5)),
                       params.startAngleRadians, params.endAngleRadians, knob, r.hover || r.down);
        return image;
    }

    juce::Image paintHexaBar (const SnapshotRequest& r)
    {
        TzCLAF_HexaSlider look;
        juce::Slider bar (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
        bar.setRange (0.0, 1.0);
        // The value comes from the request, default 0.6, on a 0..1 range; only the down flag
        // reaches drawBar.
        bar.setValue (r.value.value_or (0.6), juce::dontSendNotification);
        bar.setColour (juce::Slider::trackColourId, palette.colourHexa.withAlpha (0.5f));
        bar.setColour (juce::Slider::thumbColourId, palette.colourHexa.brighter (0.3f));
        bar.setSize (r.width, r.height);

        auto image = makeCanvas (r);
        juce::Graphics g (image);
        look.drawBar (g, r.width, r.height, bar, r.down);
        return image;
    }

    juce::Image paintNumberBox (const SnapshotRequest& r)
    {
        const auto name = r.name.value_or ("transp");
        // The range end follows the name: 24 for transp, 15 for step, 1 for velo, gate, acclev and
        // swing, and 100 for any other name.
        const auto max = name == "transp" ? 24.0 : name == "step" ? 15.0
                       : (name == "velo" || name == "gate" || name == "acclev" || name == "swing") ? 1.0 : 100.0;

        TzCLAF_NumbBoxSlider look;
        juce::Slider box (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        box.setName (name);
        box.setRange (0.0, max);
        // The default is 17 for transp and 35 percent of the range end otherwise, so 5.25 for step
        // and 35 for an unknown name; the slider holds a given value outside the range to it.
        box.setValue (r.value.value_or (name == "transp" ? 17.0 : max * 0.35), juce::dontSendNotification);
        box.setColour (juce::Slider::backgroundColourId, palette.colourBase);
        box.setColour (juce::Slider::textBoxTextColourId, palette.colourSetting);
        box.setColour (juce::Slider::textBoxOutlineColourId, palette.colourSetting);
        box.setSize (r.width, r.height);

        auto image = makeCanvas (r);
        juce::Graphics g (image);
        // Hover or down select the hovered drawing.
        look.drawNumberBox (g, r.width, r.height, box, r.hover || r.down);
        return image;
    }

    juce::Image paintCtrlSlider (const SnapshotRequest& r)
    {
        TzCLAF_CtrlSlider look;
        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        // Only the request's value is set; the slider keeps JUCE's default range.
        slider.setValue (r.value.value_or (0.0), juce::dontSendNotification);
        return paintWithLook (slider, look, r);
    }

    //==============================================================================
    template <typename Look>
    juce::Image paintComboBox (const SnapshotRequest& r, const juce::String& defaultText,
                               juce::Colour background, juce::Colour outline, juce::Colour text)
    {
        Look look;
        juce::ComboBox box;
        // A single item with ID 1 is added and selected so the closed box shows the request's
        // text; the arrow takes the text colour.
        box.addItem (r.text.value_or (defaultText), 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setColour (juce::ComboBox::backgroundColourId, background);
        box.setColour (juce::ComboBox::outlineColourId, outline);
        box.setColour (juce::ComboBox::arrowColourId, text);
        box.setColour (juce::ComboBox::textColourId, text);
        return paintWithLook (box, look, r);
    }

    // A popup menu as the drop-down boxes open it: every kind of item, stacked over the
    // requested height, drawn by the look that draws the real popups.
    juce::Image paintPopupMenu (const SnapshotRequest& r)
    {
        TzCLAF_FlatMenu look;

        struct Item { juce::String text; bool separator, active, ticked, subMenu; juce::String shortcut; };
        const Item items[] = {
            { "Major",          false, true,  true,  false, {} },
            { "Natural Minor",  false, true,  false, false, {} },
            { {},               true,  true,  false, false, {} },
            { "Dorian",         false, true,  false, false, "D" },
            { "Lydian",         false, false, false, false, {} },
            { "More scales",    false, true,  false, true,  {} },
        };

        // Item rows share the height; the separator gets a quarter row.
        const auto rows = (float) juce::numElementsInArray (items) - 0.75f;
        // At the default 130-pixel height, 5.25 rows give item rows of about 24.76 pixels and a
        // separator of about 6.19, which together fill the height exactly.
        const auto rowHeight = (float) r.height / rows;

        auto image = makeCanvas (r);
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, r.width, r.height);

        float y = 0.0f;
        int index = 0;
        for (auto& item : items)
        {
            const auto h = item.separator ? rowHeight * 0.25f : rowHeight;
            // Each edge is rounded on its own and the height is their difference, so neighbouring
            // rows meet without gap or overlap: with 24.76-pixel rows, the first spans 0 to 25 and
            // the second 25 to 50. The two null pointers in the call pass no icon and leave the
            // text colour to the look.
            const juce::Rectangle<int> area (0, juce::roundToInt (y), r.width, juce::roundToInt (y + h) - juce::roundToInt (y));
            // The second item shows the pointer's highlight.
            look.drawPopupMenuItem (g, area, item.separator, item.active, index == 1, item.ticked, item.subMenu,
                                    item.text, item.shortcut, nullptr, nullptr);
            // y stays fractional, so rounding error does not build up down the rows.
            y += h;
            ++index;
        }

        return image;
    }

    //==============================================================================
    // On the menu bar's colour, where it sits.
    juce::Image paintClipHandle (const SnapshotRequest& r)
    {
        TzClipDragHandle handle (palette);
        handle.setSize (r.width, r.height);
        // Without a value the handle gets -1.0; a given value is passed on unclamped.
        handle.setProgress (r.value ? (float) *r.value : -1.0f);

        // makeCanvas is not used, because this canvas takes the panel colour.
        juce::Image image (juce::Image::ARGB, r.width, r.height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (palette.colourPanel);
        handle.paintEntireComponent (g, false);
        return image;
    }

    juce::Image paintTooltip (const SnapshotRequest& r)
    {
        TzCLAF_Main look;
        auto image = makeCanvas (r);
        juce::Graphics g (image);
        // The look draws the tooltip body straight onto the canvas at the request's size; no
        // tooltip window is created.
        look.drawTooltip (g, r.text.value_or ("Randomise the pitches of all positions"), r.width, r.height);
        return image;
    }

    juce::Image paintBubble (const SnapshotRequest& r)
    {
        // BubbleComponent's content methods must be overridden before it can be created; this one
        // has no content, since only the look's bubble shape and colours are wanted.
        struct Bubble : public juce::BubbleComponent
        {
            void getContentSize (int& w, int& h) override   { w = h = 0; }
            void paintContent (juce::Graphics&, int, int) override {}
        };

        TzCLAF_Main look;
        Bubble bubble;
        // The look is attached so findColour below resolves the tooltip text colour through it; it
        // is detached again before the bubble is destroyed.
        bubble.setLookAndFeel (&look);

        // The body over the top two thirds, the arrow pointing down at the slider below.
        const auto body = juce::Rectangle<float> ((float) r.width, (float) r.height * 0.66f).reduced (2.0f);
        // At the default 60 x 40, the body is 56 x 22.4 at (2, 2), and the tip sits at (30, 39),
        // one pixel above the bottom edge.
        const juce::Point<float> tip ((float) r.width * 0.5f, (float) r.height - 1.0f);

        juce::Slider slider;
        slider.setSize (100, 40);   // the drag-bubble font follows the slider's height

        auto image = makeCanvas (r);
        {
            juce::Graphics g (image);
            look.drawBubble (g, bubble, tip, body);
            // The value text is centred in the body, not in the whole bubble.
            g.setColour (bubble.findColour (juce::TooltipWindow::textColourId));
            g.setFont (look.getSliderPopupFont (slider));
            g.drawText (r.text.value_or ("64"), body, juce::Justification::centred, false);
        }

        bubble.setLookAndFeel (nullptr);
        return image;
    }

    // The face of an alert window and its buttons, laid out as JUCE lays out a real alert, with
    // the editor's alert colours. Real alert windows are desktop windows, which need a display.
    juce::Image paintAlert (const SnapshotRequest& r, juce::MessageBoxIconType iconType)
    {
        TzCLAF_Main look;
        // The alert colours are set on the look itself, so the face, the text and the buttons
        // attached to the look all read them from it.
        look.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0x90006a6c));
        look.setColour (juce::AlertWindow::textColourId, juce::Colour (0xbbffffff));
        look.setColour (juce::TextButton::buttonColourId, juce::Colour (0x0035e3c3));
        look.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x0035e3c3));
        look.setColour (juce::TextButton::textColourOffId, juce::Colour (0xbbffffff));
        look.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00e9fcf8));

        const auto hasIcon = iconType != juce::MessageBoxIconType::NoIcon;
        // Icon space is reserved only when there is an icon; without one, the text is centred
        // rather than aligned left.
        const int edgeGap = 10, iconSpace = hasIcon ? TzCLAF_Main::alertIconSpace : 0;

        juce::AttributedString text;
        text.append (r.name.value_or ("Save preset"), look.getAlertWindowTitleFont());
        text.append ("\n\n" + r.text.value_or ("Overwrite existing file?"), look.getAlertWindowMessageFont());
        text.setColour (look.findColour (juce::AlertWindow::textColourId));
        text.setJustification (hasIcon ? juce::Justification::topLeft : juce::Justification::centredTop);

        juce::TextLayout layout;
        // Lines are balanced over the width left after the icon space and four edge gaps: 420 - 0
        // - 40 = 380 pixels at the default size without an icon.
        layout.createLayoutWithBalancedLineLengths (text, (float) (r.width - iconSpace - edgeGap * 4));

        // Inset by one edge gap on the left, top and right, and running down to the bottom edge.
        const juce::Rectangle<int> textArea (edgeGap, edgeGap, r.width - edgeGap * 2, r.height - edgeGap);

        TzCLAF_Main::AlertFace face;
        face.bounds = { r.width, r.height };
        face.background = look.findColour (juce::AlertWindow::backgroundColourId);
        face.text = look.findColour (juce::AlertWindow::textColourId);
        face.iconType = iconType;

        auto image = makeCanvas (r);
        juce::Graphics g (image);
        look.paintAlertFace (g, face, textArea, layout);

        // Buttons along the bottom, centred, as the alert window places them.
        const auto buttons = TzCLAF_Main::alertButtonsFor ("OK", "Cancel", {}, 2);
        const auto buttonHeight = look.getAlertWindowButtonHeight();
        juce::OwnedArray<juce::TextButton> shown;
        int totalWidth = 0;

        for (auto& b : buttons)
        {
            auto* tb = shown.add (new juce::TextButton (b.text));
            tb->setLookAndFeel (&look);
            tb->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
            tb->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
            // Each button is at least 80 pixels wide, and each adds a 16-pixel gap to the total,
            // one gap more than lies between them.
            tb->setSize (juce::jmax (80, tb->getBestWidthForHeight (buttonHeight)), buttonHeight);
            totalWidth += tb->getWidth() + 16;
        }

        // Adding back the surplus gap centres the row: two 80-pixel buttons at the default 420
        // width give a total of 192 and x = (420 - 192 + 16) / 2 = 122, so the buttons span 122 to
        // 298 with 122 pixels on each side.
        auto x = (r.width - totalWidth + 16) / 2;
        for (auto* tb : shown)
        {
            // Every button's top sits one button height plus 20 pixels above the bottom edge.
            tb->setTopLeftPosition (x, r.height - buttonHeight - 20);
            x += tb->getWidth() + 16;

            // The saved state restores the origin after each button, so successive setOrigin calls
            // do not add up.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (tb->getPosition());
            tb->paintEntireComponent (g, false);
            // Detached after painting while the look still exists; the OwnedArray, declared after
            // the look, deletes the buttons on return before the look goes.
            tb->setLookAndFeel (nullptr);
        }

        return image;
    }

    juce::Image paintTextButton (const SnapshotRequest& r)
    {
        TzCLAF_Main look;
        // The text colours come from the look, while the body colours are set on the button, whose
        // own colours are found before the look's.
        look.setColour (juce::TextButton::textColourOffId, juce::Colour (0xbbffffff));
        look.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe9fcf8));

        juce::TextButton b (r.text.value_or ("OK"));
        b.setColour (juce::TextButton::buttonColourId, palette.colourPanel);
        b.setColour (juce::TextButton::buttonOnColourId, palette.colourHexa.withAlpha (0.5f));
        b.setToggleState (r.on, juce::dontSendNotification);
        b.setState (r.down ? juce::Button::buttonDown : r.hover ? juce::Button::buttonOver : juce::Button::buttonNormal);
        return paintWithLook (b, look, r);
    }
}

//==============================================================================
const std::vector<WidgetSnapshot>& getWidgetSnapshots()
{
    // The lambdas that list [p] capture this copy; the others reach the namespace palette
    // directly.
    const auto p = palette;

    // A function-local static: the table is built on the first call, and every later call returns
    // the same vector, so pointers into it stay valid for the rest of the program.
    static const std::vector<WidgetSnapshot> snapshots {
        { "circle-led", "position LED ring behind a pitch knob (on: lit); text = position number", 100, 100, paintCircleLed },
        { "step-number", "framed step number of the chainer", 20, 24,
          label<TzCLAF_StepNumbLabel> ("12", juce::Colours::transparentBlack, p.colourPattern) },
        { "hexa-knob", "pitch knob; value = position 0..1; hover brightens the arc", 60, 60, paintKnob },
        { "hexa-slider", "bar of a hexa multi-slider; value 0..1; down firms up the handle", 30, 120, paintHexaBar },
        { "number-box", "number box; name = transp|step|velo|gate|acclev|swing|...; hover shows brackets", 90, 30, paintNumberBox },
        { "ctrl-slider", "value-only slider: draws nothing", 100, 20, paintCtrlSlider },
        { "flat-button", "flat settings button; name goct|knobrange change the text size", 60, 24,
          button<TzCLAF_FlatButton> ("Sync", { p.colourPanel, p.colourSetting, p.colourSetting, p.colourBase }) },
        { "flat-push-button", "flat chainer push button (down: on colours)", 70, 24,
          button<TzCLAF_FlatPushButton> ("ReStart", { p.colourPanel, p.colourPattern, p.colourPattern, p.colourBase }) },
        { "menu-button", "shaded menu-bar button; text \"<\" or \">\" draws an arrow", 80, 26,
          button<TzCLAF_MenuButton2> ("Menu", { juce::Colour (0xff3a3f44), juce::Colour (0xff3a3f44),
                                                juce::Colour (0xffdddddd), p.colourHexa }) },
        { "undo-button", "shaded undo button (mirrored arrow)", 40, 26,
          button<TzCLAF_UndoRedoButton> ({}, { juce::Colour (0xff3a3f44), juce::Colour (0xff3a3f44),
                                               juce::Colour (0xffdddddd), p.colourHexa }, "undo") },
        { "redo-button", "shaded redo button", 40, 26,
          button<TzCLAF_UndoRedoButton> ({}, { juce::Colour (0xff3a3f44), juce::Colour (0xff3a3f44),
                                               juce::Colour (0xffdddddd), p.colourHexa }, "redo") },
        { "midi-mute-button", "shaded MIDI toggle of the menu bar", 90, 26,
          button<TzCLAF_MidiMuteLearnButton> ("MIDI Mute", { juce::Colour (0xff3a3f44), juce::Colour (0xffc04040),
                                                             juce::Colour (0xffdddddd), juce::Colours::white }) },
        { "pattern-midi-button", "PTTRN / MIDI mode toggle (on: MIDI), in the settings panel's colours", 50, 40,
          [] (const SnapshotRequest& r)
          {
              TzCLAF_PatternMidiButton look;
              juce::TextButton toggle;
              // Styled by the settings panel's own function, so its colours and text match those
              // of the plug-in.
              TzOrvane_SettingPanel_PatternChainnerMidiKey::stylePageToggle (toggle, palette);
              toggle.setToggleState (r.on, juce::dontSendNotification);
              toggle.setState (r.down ? juce::Button::buttonDown : r.hover ? juce::Button::buttonOver : juce::Button::buttonNormal);
              return paintWithLook (toggle, look, r);
          } },
        { "power-button", "on/off power symbol", 40, 40,
          button<TzCLAF_PowerButton> ({}, { p.colourPanel.brighter (0.4f), p.colourPattern, {}, {} }) },
        { "rnd-rst-button", "small randomise/reset button of the hexa panel", 20, 20,
          button<TzCLAF_RndRstButton> ("R", { p.colourHexaFaint, p.colourHexa, p.colourHexa.withAlpha (0.7f), p.colourBase }) },
        { "seq-mode-button", "slot of the sequence-type strip (on: lit HEXA)", 95, 40,
          [p] (const SnapshotRequest& r)
          {
              TzOrvane_CLAF_SeqModeButton look;
              // The text follows the state, HEXA when on and dashes when off. Edge flags 15 join
              // all four edges in JUCE's flag values, and the off body is the hexa colour made
              // fully transparent.
              return paintButton (look, r, r.on ? "HEXA" : "----",
                                  { p.colourHexa.withAlpha (0.0f), p.colourHexa.withAlpha (0.5f),
                                    juce::Colour (0xff363636), p.colourHexa.brighter (0.15f) }, {}, 15);
          } },
        { "flat-button-menu", "narrow drop-down without arrow (chainer slot)", 20, 40,
          [p] (const SnapshotRequest& r)
          { return paintComboBox<TzCLAF_FlatButtonMenu> (r, "7", p.colourPattern.withAlpha (0.25f), p.colourPattern, p.colourPattern); } },
        { "flat-menu", "drop-down box with arrows", 120, 26,
          [p] (const SnapshotRequest& r)
          { return paintComboBox<TzCLAF_FlatMenu> (r, "Major", p.colourPanel, p.colourSetting.withAlpha (0.5f), p.colourSetting); } },
        { "popup-menu", "popup of a drop-down box: ticked, highlighted, separator, shortcut, inactive, sub-menu", 200, 130,
          paintPopupMenu },
        { "outlined-label", "parameter caption in a rounded outline", 90, 22,
          label<TzCLAF_OutlinedParamLabel> ("Swing", p.colourSetting.withAlpha (0.6f), p.colourSetting) },
        { "note-label", "note name on a pitch knob", 40, 16,
          label<TzCLAF_NoteDispLabel2> ("C#3", juce::Colours::transparentBlack, juce::Colours::white) },
        { "tooltip", "tooltip box; text = tip", 300, 24, paintTooltip },
        { "clip-handle", "clip grip of the menu bar; value = share of a running render, 0..1", 27, 17, paintClipHandle },
        { "bubble", "value bubble shown while dragging a slider; text = value", 60, 40, paintBubble },
        { "text-button", "text button on the default look (alert buttons)", 90, 28, paintTextButton },
        { "alert", "alert without icon; name = title, text = message", 420, 170,
          [] (const SnapshotRequest& r) { return paintAlert (r, juce::MessageBoxIconType::NoIcon); } },
        { "alert-warning", "warning alert", 420, 170,
          [] (const SnapshotRequest& r) { return paintAlert (r, juce::MessageBoxIconType::WarningIcon); } },
        { "alert-info", "information alert", 420, 170,
          [] (const SnapshotRequest& r) { return paintAlert (r, juce::MessageBoxIconType::InfoIcon); } },
        { "alert-question", "question alert", 420, 170,
          [] (const SnapshotRequest& r) { return paintAlert (r, juce::MessageBoxIconType::QuestionIcon); } },
    };

    return snapshots;
}

const WidgetSnapshot* findWidgetSnapshot (const juce::String& name)
{
    // A linear search in table order: the first entry with the name wins, and an unknown name
    // gives nullptr.
    for (auto& s : getWidgetSnapshots())
        if (s.name == name)
            return &s;

    return nullptr;
}
