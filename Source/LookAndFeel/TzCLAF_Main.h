#pragma once

#include "TzCLAF_Base.h"

// The default look of the editor: installed as the desktop's default look-and-feel, it resolves
// every font to the embedded faces and draws what has no look of its own: tooltips, alert windows
// and plain text buttons.
class TzCLAF_Main : public TzCLAF_Base
{
public:
    TzCLAF_Main() = default;

    // Makes the given look (nullptr: JUCE's own) the desktop's default look-and-feel. Fonts are
    // resolved through the default look and JUCE caches each result by typeface name, so the
    // cache is cleared at the same time; otherwise a font resolved before the switch would keep
    // the face it got then.
    static void installAsDefault (TzCLAF_Main* look);

    // Tooltips
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Alert windows
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Text buttons left on the default look (the alert windows' buttons among them)
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Horizontal room the text of an alert gets taken away when the alert shows an icon.
    static constexpr int alertIconSpace = 80;

    // One button of an alert window: its text, the result it closes the alert with, and the keys
    // that press it.
    struct AlertButton
    {
        juce::String text;
        int result = 0;
        juce::KeyPress key1, key2;
    };

    // The buttons an alert with the given texts gets, in order.
    static std::vector<AlertButton> alertButtonsFor (const juce::String& button1, const juce::String& button2,
                                                     const juce::String& button3, int numButtons);

    // What drawAlertBox reads from the window. Split out so an alert's face can be painted into
    // an image without creating a desktop window.
    struct AlertFace
    {
        juce::Rectangle<int> bounds;
        juce::Colour background, text;
        juce::MessageBoxIconType iconType = juce::MessageBoxIconType::NoIcon;
        bool hasExtraContent = false; // extra components or more than two buttons
    };

    void paintAlertFace (juce::Graphics&, const AlertFace&, const juce::Rectangle<int>& textArea, juce::TextLayout&);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_Main)
};
