// The plug-in menu bar: control layout, texts, ids and looks, the preset name it shows, and the
// "Midi Mute" switch bound to its parameter in both directions.

#include "GuiTestSupport.h"

using guitest::EditorTest;
using Rect = juce::Rectangle<int>;

class PluginMenuPanel : public EditorTest
{
protected:
    // Reads the text on the preset button, which is where the panel shows the current preset name.
    juce::String presetText()   { return menuPanel().getPresetButton().getButtonText(); }
};

TEST_F (PluginMenuPanel, ControlLayoutAtTheDefaultAndSmallestSizes)
{
    // Each case gives an editor size and the bounds every control should have inside the menu
    // panel at that size; the smallest size is half the default, yet the bounds are not exact
    // halves (the menu button sits at 136 but at 66, not 68), so the layout rounds its terms at
    // each size.
    const struct
    {
        int editorWidth, editorHeight;
        Rect version, menu, preset, previous, next, undo, redo, midiMute;
    } cases[] = {
        { 900, 392, { 0, 1, 63, 17 }, { 136, 1, 49, 17 }, { 190, 1, 161, 17 }, { 354, 1, 13, 17 },
                    { 370, 1, 13, 17 }, { 413, 1, 30, 17 }, { 448, 1, 30, 17 }, { 515, 1, 57, 17 } },
        { 450, 196, { 0, 1, 31, 8 },   { 66, 1, 24, 8 },   { 92, 1, 80, 8 },    { 173, 1, 7, 8 },
                    { 181, 1, 7, 8 },   { 203, 1, 15, 8 },  { 220, 1, 15, 8 },  { 255, 1, 29, 8 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.editorWidth) + " x " + juce::String (c.editorHeight));
        // Resizing the editor lays the panel out again, and the panel reference is fetched after
        // the resize for each case.
        editor->setSize (c.editorWidth, c.editorHeight);
        auto& p = menuPanel();

        EXPECT_EQ (p.getVersionLabel().getBounds(), c.version);
        EXPECT_EQ (p.getMenuButton().getBounds(), c.menu);
        EXPECT_EQ (p.getPresetButton().getBounds(), c.preset);
        EXPECT_EQ (p.getPreviousButton().getBounds(), c.previous);
        EXPECT_EQ (p.getNextButton().getBounds(), c.next);
        EXPECT_EQ (p.getUndoButton().getBounds(), c.undo);
        EXPECT_EQ (p.getRedoButton().getBounds(), c.redo);
        EXPECT_EQ (p.getMidiMuteButton().getBounds(), c.midiMute);
    }
}

TEST_F (PluginMenuPanel, ControlsScaleWithThePanel)
{
    // At twice the width every control is twice as far in and twice as wide, to within the
    // rounding of the few terms that make up each edge.
    const auto small = TzPluginMenuPanel::calculateLayout (574, 19);
    // Four times the width and four times the height of the small layout, so the checks below
    // scale each x and width by 4.
    const auto large = TzPluginMenuPanel::calculateLayout (2296, 76);

    const std::pair<Rect, Rect> pairs[] = {
        { small.version, large.version }, { small.menu, large.menu }, { small.preset, large.preset },
        { small.previous, large.previous }, { small.next, large.next }, { small.undo, large.undo },
        { small.redo, large.redo }, { small.midiMute, large.midiMute },
    };

    for (const auto& [s, l] : pairs)
    {
        // An x may drift up to 8 pixels and a width up to 4 from four times the small value,
        // because each edge sums several rounded terms.
        EXPECT_NEAR (l.getX(), 4 * s.getX(), 8) << s.toString() << " / " << l.toString();
        EXPECT_NEAR (l.getWidth(), 4 * s.getWidth(), 4) << s.toString() << " / " << l.toString();
        // The height is checked exactly as 74 in a 76-pixel panel rather than as four times the
        // small height.
        EXPECT_EQ (l.getHeight(), 74);
    }
}

TEST_F (PluginMenuPanel, TextsIdsAndLooks)
{
    auto& p = menuPanel();

    const struct
    {
        juce::TextButton& button;
        const char* text;
        const char* id;
        // Compared with typeid, so the look must be exactly this class; a subclass of it fails the
        // check.
        const std::type_info& look;
    } controls[] = {
        { p.getVersionLabel(),  "ver 1.1.5", "",             typeid (TzCLAF_MenuButton2) },
        { p.getMenuButton(),    "Menu",      "menu",         typeid (TzCLAF_MenuButton2) },
        { p.getPresetButton(),  "Preset",    "preset",       typeid (TzCLAF_MenuButton2) },
        { p.getPreviousButton(), "<",        "preset_left",  typeid (TzCLAF_MenuButton2) },
        { p.getNextButton(),    ">",         "preset_right", typeid (TzCLAF_MenuButton2) },
        { p.getUndoButton(),    "Undo",      "undo",         typeid (TzCLAF_UndoRedoButton) },
        { p.getRedoButton(),    "Redo",      "redo",         typeid (TzCLAF_UndoRedoButton) },
        { p.getMidiMuteButton(), "Midi Mute", "",            typeid (TzCLAF_MidiMuteLearnButton) },
    };

    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (c.button.getButtonText(), c.text);
        EXPECT_EQ (c.button.getComponentID(), c.id);
        auto& look = c.button.getLookAndFeel();
        // typeid on a reference to a polymorphic object yields its dynamic type, not the declared
        // LookAndFeel type.
        EXPECT_TRUE (typeid (look) == c.look);
        EXPECT_EQ (c.button.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xddffffff));
        EXPECT_EQ (c.button.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff0a0a0a));
        EXPECT_EQ (c.button.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff121212));
        EXPECT_EQ (c.button.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffdddddd));
        EXPECT_TRUE (c.button.isVisible());
    }

    // Both flags start true, so a false result shows the call wrote them.
    bool clicks = true, childClicks = true;
    p.getVersionLabel().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    // The Midi Mute button flips its own toggle state when clicked, which is what drives the
    // parameter in the last test.
    EXPECT_TRUE (p.getMidiMuteButton().getClickingTogglesState());
}

TEST_F (PluginMenuPanel, PaintsItsBarInThePanelColour)
{
    editor->setSize (900, 392);
    // The snapshot uses the panel's own coordinates at the default editor size, so the sampled
    // points fall in fixed places.
    const auto image = paneltest::render (menuPanel());

    // The gap between the version label and the menu button, and the bar's rim.
    EXPECT_TRUE (laftest::pixelIs (image, 100, 9, juce::Colour (0xff2f3337), 0));
    EXPECT_TRUE (laftest::pixelIs (image, 300, 0, juce::Colour (0xff2f3337), 0));
    // An opaque panel must paint its whole area, and the rim pixel above confirms this along the
    // top row.
    EXPECT_TRUE (menuPanel().isOpaque());
}

//==============================================================================
TEST_F (PluginMenuPanel, ShowsThePresetNameAndKeepsItWhenTheNameIsEmptied)
{
    EXPECT_EQ (presetText(), "Preset");

    // The name reaches the button only after the message loop runs, hence the pump before each
    // check.
    processor().getSettings().setPresetName ("Dark Arp");
    tztest::pumpMessages (20);
    EXPECT_EQ (presetText(), "Dark Arp");

    // An empty name leaves the last shown name in place rather than going back to the default
    // text.
    processor().getSettings().setPresetName ({});
    tztest::pumpMessages (20);
    EXPECT_EQ (presetText(), "Dark Arp");
}

TEST_F (PluginMenuPanel, OpensWithTheCurrentPresetName)
{
    // The editor is closed first so the new one must pick up the name when it is built, not
    // through a later update.
    closeEditor();
    processor().getSettings().setPresetName ("Lead 2");
    openEditor();
    EXPECT_EQ (presetText(), "Lead 2");

    // An empty name (a state without one) leaves the button's own text.
    closeEditor();
    processor().getSettings().setPresetName ({});
    openEditor();
    EXPECT_EQ (presetText(), "Preset");
}

TEST_F (PluginMenuPanel, MidiMuteSwitchAndParameterMoveEachOther)
{
    auto& mute = menuPanel().getMidiMuteButton();
    auto* parameter = processor().getModel().getParameterState().getParameter ("midi_mute");

    // Presets and undo write through the parameter tree, and move the switch.
    fixture.set ("midi_mute", 1.0f);
    // The longer pump gives the parameter tree time to deliver the change to the switch before it
    // is checked.
    tztest::pumpMessages (80);
    EXPECT_TRUE (mute.getToggleState());
    // Undo reverts the set above, so both the switch and the stored value return to off.
    clickCommand ("undo");
    EXPECT_FALSE (mute.getToggleState());
    EXPECT_EQ (fixture.get ("midi_mute"), 0.0f);

    // Clicking toggles the parameter.
    click (mute);
    EXPECT_EQ (fixture.get ("midi_mute"), 1.0f);
    EXPECT_TRUE (mute.getToggleState());
    // A second click undoes the first, showing the switch toggles rather than only turning on.
    click (mute);
    EXPECT_EQ (fixture.get ("midi_mute"), 0.0f);
    EXPECT_FALSE (mute.getToggleState());

    // Host automation moves the switch.
    parameter->setValueNotifyingHost (1.0f);
    tztest::pumpMessages (30);
    EXPECT_TRUE (mute.getToggleState());
    parameter->setValueNotifyingHost (0.0f);
    tztest::pumpMessages (30);
    EXPECT_FALSE (mute.getToggleState());
}
