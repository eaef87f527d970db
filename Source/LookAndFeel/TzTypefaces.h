#pragma once

#include <juce_graphics/juce_graphics.h>

// The fonts the editor draws with are compiled into the plug-in. Code asks for them by these
// short names (deliberately not the family names, so a system-installed Roboto is never picked
// up by accident); every other name, including JUCE's default sans-serif, gets Roboto Medium.
namespace TzFontNames
{
    inline constexpr const char* robotBold         = "Robot Bold";
    inline constexpr const char* robotBlack        = "Robot Black";
    inline constexpr const char* robotMedium       = "Robot Medium";
    inline constexpr const char* robotMediumItalic = "Robot Medium Italic";
    inline constexpr const char* robotRegular      = "Robot Regular";
    inline constexpr const char* robotBoldItalic   = "Robot Bold Italic";
    inline constexpr const char* gloria            = "Gloria";
}

// Holds one typeface per embedded font file, parsed once from the compiled-in bytes. Shared by all
// look-and-feel objects through a juce::SharedResourcePointer, so the faces are made once per
// process however often JUCE's small typeface cache evicts them, and released with the last
// look-and-feel. Built completely in the constructor and read-only afterwards, so lookups are safe
// from any thread that happens to resolve a font.
class TzTypefaceSet
{
public:
    TzTypefaceSet();

    // Exact, case-sensitive match on the typeface name; style and height play no part.
    juce::Typeface::Ptr forName (const juce::String& typefaceName) const;

    // The name-to-typeface mapping for a font, as the look-and-feel hands it to JUCE.
    juce::Typeface::Ptr forFont (const juce::Font& font) const   { return forName (font.getTypefaceName()); }

    juce::Typeface::Ptr fallback() const                         { return faces[fallbackIndex].typeface; }

private:
    struct Face
    {
        juce::String name;
        juce::Typeface::Ptr typeface;
    };

    static constexpr int numFaces = 7;
    static constexpr int fallbackIndex = 2; // Roboto Medium
    Face faces[numFaces];

    JUCE_DECLARE_NON_COPYABLE (TzTypefaceSet)
};

// The font at the largest height, not above its own, at which `text` is no wider than `width`: a
// small box gets smaller letters rather than letters squeezed sideways.
juce::Font fontFittingWidth (const juce::Font& font, const juce::String& text, float width);
