/*
 * Builds the typeface set from the font bytes compiled into the binary and looks faces up by their
 * short name, falling back to a fixed face. It also shrinks a font's height until a string fits a
 * width. The constructor parses every face before any lookup is possible. forName then scans the
 * seven entries in order.
 */
#include "TzTypefaces.h"

#include "TzFontData.h"

TzTypefaceSet::TzTypefaceSet()
{
    struct Source
    {
        const char* name;
        const char* data;
        int size;
    };

    // Order matters only for the fallback index; the names are unique.
    const Source sources[numFaces] = {
        { TzFontNames::robotBold,         TzFontData::RobotoBold_ttf,                  TzFontData::RobotoBold_ttfSize },
        { TzFontNames::robotBlack,        TzFontData::RobotoBlack_ttf,                 TzFontData::RobotoBlack_ttfSize },
        { TzFontNames::robotMedium,       TzFontData::RobotoMedium_ttf,                TzFontData::RobotoMedium_ttfSize },
        { TzFontNames::robotMediumItalic, TzFontData::RobotoMediumItalic_ttf,          TzFontData::RobotoMediumItalic_ttfSize },
        { TzFontNames::robotRegular,      TzFontData::RobotoRegular_ttf,               TzFontData::RobotoRegular_ttfSize },
        { TzFontNames::robotBoldItalic,   TzFontData::RobotoBoldItalic_ttf,            TzFontData::RobotoBoldItalic_ttfSize },
        { TzFontNames::gloria,            TzFontData::GloriaHallelujah_400Regular_ttf, TzFontData::GloriaHallelujah_400Regular_ttfSize },
    };

    for (int i = 0; i < numFaces; ++i)
    {
        faces[i].name = sources[i].name;
        // Each face is parsed from memory; the stored byte size is cast to the size_t the call
        // expects.
        faces[i].typeface = juce::Typeface::createSystemTypefaceFor (sources[i].data, (size_t) sources[i].size);
    }
}

juce::Typeface::Ptr TzTypefaceSet::forName (const juce::String& typefaceName) const
{
    // The first entry whose name matches wins. juce::String equality is case-sensitive.
    for (auto& face : faces)
        if (face.name == typefaceName)
            return face.typeface;

    return fallback();
}

juce::Font fontFittingWidth (const juce::Font& font, const juce::String& text, float width)
{
    const float natural = font.getStringWidthFloat (text);
    // Zero natural width, as with empty text, returns the font unchanged and also keeps the
    // division below from dividing by zero.
    if (natural <= width || natural <= 0.0f)
        return font;

    // Widths grow with the height; whole pixels keep the glyphs on the same grid as the rest.
    auto fitted = font.withHeight (std::floor (font.getHeight() * juce::jmax (0.0f, width) / natural));
    // Steps down one pixel at a time, stopping at 1 pixel even if the text is still too wide.
    while (fitted.getHeight() > 1.0f && fitted.getStringWidthFloat (text) > width)
        fitted = fitted.withHeight (fitted.getHeight() - 1.0f);
    return fitted;
}
