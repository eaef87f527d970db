// The editor's fonts: names resolve to the compiled-in faces through the default look-and-feel,
// whatever look a control uses, and unknown names fall back to Roboto Medium.

#include "LafTestSupport.h"

#include "LookAndFeel/TzCLAF_CircleLed.h"
#include "LookAndFeel/TzCLAF_CtrlSlider.h"
#include "LookAndFeel/TzCLAF_FlatButton.h"
#include "LookAndFeel/TzCLAF_FlatButtonMenu.h"
#include "LookAndFeel/TzCLAF_FlatMenu.h"
#include "LookAndFeel/TzCLAF_FlatPushButton.h"
#include "LookAndFeel/TzCLAF_HexaKnob.h"
#include "LookAndFeel/TzCLAF_HexaSlider.h"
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
#include "LookAndFeel/TzOrvane_CLAF_SeqModeButton.h"

namespace
{
    // One row of the parameterised font test: the name and style flags asked for, and the family
    // and style that the resolved typeface must report.
    struct FaceCase
    {
        const char* requestedName;
        int styleFlags;
        const char* family;
        const char* style;
    };

    // GoogleTest finds this overload by argument-dependent lookup and uses it to print a failing
    // case in readable form.
    void PrintTo (const FaceCase& c, std::ostream* os)
    {
        *os << "\"" << c.requestedName << "\" style " << c.styleFlags << " -> " << c.family << " " << c.style;
    }

    // Each row becomes one instance of FontNameResolvesToEmbeddedFace through
    // INSTANTIATE_TEST_SUITE_P below.
    const FaceCase faceCases[] = {
        { "Robot Bold",          juce::Font::bold,   "Roboto",            "Bold" },
        { "Robot Black",         juce::Font::bold,   "Roboto",            "Black" },
        { "Robot Medium",        juce::Font::bold,   "Roboto",            "Medium" },
        { "Robot Medium Italic", juce::Font::bold,   "Roboto",            "Medium Italic" },
        { "Robot Regular",       juce::Font::bold,   "Roboto",            "Regular" },
        { "Robot Bold Italic",   juce::Font::bold,   "Roboto",            "Bold Italic" },
        { "Gloria",              juce::Font::bold,   "Gloria Hallelujah", "Regular" },
        // The style flags play no part in the choice.
        { "Robot Black",         juce::Font::plain,  "Roboto",            "Black" },
        { "Robot Regular",       juce::Font::italic, "Roboto",            "Regular" },
        // Anything else is Roboto Medium: the family spelled in full, other case, the default
        // sans-serif of tooltips and default fonts, and a face that exists on the system.
        { "Roboto Black",        juce::Font::bold,   "Roboto",            "Medium" },
        { "robot bold",          juce::Font::bold,   "Roboto",            "Medium" },
        { "<Sans-Serif>",        juce::Font::plain,  "Roboto",            "Medium" },
        { "DejaVu Sans",         juce::Font::plain,  "Roboto",            "Medium" },
    };

    // Takes its setup from laftest::LookTest and one FaceCase per instance as its parameter.
    class TypefaceMapping : public laftest::LookTest,
                            public ::testing::WithParamInterface<FaceCase> {};

    class FontResolution : public laftest::LookTest {};
}

TEST_P (TypefaceMapping, FontNameResolvesToEmbeddedFace)
{
    const auto& c = GetParam();
    // A 20-point font asking for the case's name and flags; the flags are varied only to show that
    // they do not change the face.
    const juce::Font font (c.requestedName, 20.0f, c.styleFlags);

    auto face = font.getTypefacePtr();
    // ASSERT rather than EXPECT, since the next lines dereference face.
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), juce::String (c.family)) << c.requestedName;
    EXPECT_EQ (face->getStyle(), juce::String (c.style)) << c.requestedName;
}

INSTANTIATE_TEST_SUITE_P (AllNames, TypefaceMapping, ::testing::ValuesIn (faceCases));

TEST_F (FontResolution, DefaultFontOfPlainControlsIsRobotoMedium)
{
    // A font built from a height alone carries no requested name; the test expects it to resolve
    // to Roboto Medium.
    auto face = juce::Font (15.0f).getTypefacePtr();
    EXPECT_EQ (face->getName(), "Roboto");
    EXPECT_EQ (face->getStyle(), "Medium");
}

TEST_F (FontResolution, LabelWithRobotBlackRendersHeavierThanFullFamilyName)
{
    // Same text, height and colour: only the resolved face differs, so Black must lay down
    // clearly more ink than the Medium fallback that the spelled-out family name gets.
    const auto background = juce::Colours::black;
    // Paints a fresh label off-screen and returns laftest::ink for the image against the
    // background, so the two fonts differ only in the face they resolve to.
    auto renderLabel = [&] (const char* fontName)
    {
        juce::Label label;
        label.setSize (200, 40);
        label.setText ("Hexa 1234", juce::dontSendNotification);
        label.setFont (juce::Font (fontName, 30.0f, juce::Font::bold));
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setColour (juce::Label::backgroundColourId, background);

        auto image = laftest::makeCanvas (200, 40, background);
        juce::Graphics g (image);
        label.paintEntireComponent (g, false);
        return laftest::ink (image, background);
    };

    const auto black = renderLabel ("Robot Black");
    const auto fallback = renderLabel ("Roboto Black");
    // Black must lay down over 15% more ink: with a fallback of 1000, black has to exceed 1150.
    EXPECT_GT (black, fallback * 1.15);
    // "Robot Medium" resolves to the same face as the fallback, so their ink must agree within
    // 0.1%, ±1 on 1000.
    EXPECT_NEAR (fallback, renderLabel ("Robot Medium"), fallback * 0.001);
}

// Builds each look directly, with no fixture, so every one is checked on its own
// getTypefaceForFont rather than through a default look.
TEST (TypefaceFamily, EveryLookResolvesTheSameFacesAndHasNoPopupBorder)
{
    std::vector<std::unique_ptr<juce::LookAndFeel>> looks;
    looks.push_back (std::make_unique<TzCLAF_Main>());
    looks.push_back (std::make_unique<TzCLAF_RndRstButton>());
    looks.push_back (std::make_unique<TzCLAF_OutlinedParamLabel>());
    looks.push_back (std::make_unique<TzCLAF_CtrlSlider>());
    looks.push_back (std::make_unique<TzCLAF_FlatButton>());
    looks.push_back (std::make_unique<TzCLAF_NumbBoxSlider>());
    looks.push_back (std::make_unique<TzCLAF_FlatMenu>());
    looks.push_back (std::make_unique<TzOrvane_CLAF_SeqModeButton>());
    looks.push_back (std::make_unique<TzCLAF_FlatPushButton>());
    looks.push_back (std::make_unique<TzCLAF_StepNumbLabel>());
    looks.push_back (std::make_unique<TzCLAF_FlatButtonMenu>());
    looks.push_back (std::make_unique<TzCLAF_PowerButton>());
    looks.push_back (std::make_unique<TzCLAF_NoteDispLabel2>());
    looks.push_back (std::make_unique<TzCLAF_CircleLed>());
    looks.push_back (std::make_unique<TzCLAF_HexaKnob>());
    looks.push_back (std::make_unique<TzCLAF_HexaSlider>());
    looks.push_back (std::make_unique<TzCLAF_MidiMuteLearnButton>());
    looks.push_back (std::make_unique<TzCLAF_UndoRedoButton>());
    looks.push_back (std::make_unique<TzCLAF_MenuButton2>());
    looks.push_back (std::make_unique<TzCLAF_PatternMidiButton>());

    // For each look, "Gloria" must map to Gloria Hallelujah, a name that is not mapped must fall
    // back to Medium, and the popup menu border must be 0.
    for (auto& look : looks)
    {
        auto gloria = look->getTypefaceForFont (juce::Font ("Gloria", 12.0f, juce::Font::plain));
        auto unknown = look->getTypefaceForFont (juce::Font ("Arial", 12.0f, juce::Font::plain));

        EXPECT_EQ (gloria->getName(), "Gloria Hallelujah");
        EXPECT_EQ (unknown->getStyle(), "Medium");
        EXPECT_EQ (look->getPopupMenuBorderSize(), 0);
    }
}

TEST (DefaultLookInstall, FontsResolvedBeforeTheLookIsInstalledSwitchToTheEmbeddedFaces)
{
    // A host may have drawn text with JUCE's own look before the editor installs its look; those
    // cached resolutions must not survive the switch.
    TzCLAF_Main::installAsDefault (nullptr);
    // With the cache cleared, the next line resolves "Robot Black" under JUCE's own look and
    // caches that result.
    juce::Typeface::clearTypefaceCache(); // as in a fresh process
    juce::Font ("Robot Black", 20.0f, juce::Font::bold).getTypefacePtr();

    TzCLAF_Main look;
    TzCLAF_Main::installAsDefault (&look);
    auto face = juce::Font ("Robot Black", 20.0f, juce::Font::bold).getTypefacePtr();
    // Removes the default before the local look is destroyed at the end of scope, so the default
    // does not point at a destroyed object.
    TzCLAF_Main::installAsDefault (nullptr);

    EXPECT_EQ (face->getName(), "Roboto");
    EXPECT_EQ (face->getStyle(), "Black");
}
