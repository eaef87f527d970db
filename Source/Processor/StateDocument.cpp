/*
 * Converts the plug-in's state document to a host chunk and back, and reads its stored numbers.
 * writeChunk puts the one-line document behind the "VC2!" marker and a length. readChunk checks
 * both, and then decodeUtf8 validates the bytes before JUCE decodes them. parseDocument refuses
 * processing instructions before JUCE parses the text. Numbers go through std::to_chars and
 * std::from_chars, which ignore the locale.
 */
#include "Processor/StateDocument.h"

#include <charconv>
#include <cmath>

namespace tzstate
{
juce::String formatNumber (double value)
{
    // As printf's "%.20g" writes it, but never with a locale's decimal comma: a host may have
    // set one for the whole process.
    char text[64];
    // to_chars writes no terminating zero, so the length comes from the returned end pointer; 64
    // bytes hold 20 digits with sign, point and exponent.
    const auto written = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 20);
    return juce::String (text, (size_t) (written.ptr - text));
}

double readNormalised (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto utf8 = trimmed.startsWithChar ('+') ? trimmed.substring (1).toStdString() : trimmed.toStdString();

    double value = 0.0;
    // from_chars takes no leading '+', hence the strip above. "nan" and "inf" parse but are not
    // finite, so they read 0; 1.5 is held to 1 and -0.2 to 0.
    if (std::from_chars (utf8.data(), utf8.data() + utf8.size(), value).ec != std::errc() || ! std::isfinite (value))
        return 0.0;

    return juce::jlimit (0.0, 1.0, value);
}

std::optional<juce::String> decodeUtf8 (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    size_t i = 0;

    while (i < size)
    {
        const auto lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The length of the sequence and the range its second byte must lie in (which rules out
        // overlong forms, surrogates and code points beyond U+10FFFF).
        size_t length = 0;
        juce::uint8 low = 0x80, high = 0xbf;
        // Example: E0 80 80 is refused because after E0 the second byte must be A0..BF. ED allows
        // at most 9F, which excludes surrogates, and F4 at most 8F, which stops at U+10FFFF. Leads
        // C0, C1, F5 and up, and stray continuation bytes, reach the last branch.
        if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
        else if (lead == 0xe0)                  { length = 3; low = 0xa0; }
        else if (lead == 0xed)                  { length = 3; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)  length = 3;
        else if (lead == 0xf0)                  { length = 4; low = 0x90; }
        else if (lead == 0xf4)                  { length = 4; high = 0x8f; }
        else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
        else                                    return std::nullopt;

        // The remaining length is checked before any byte after the lead is read, so a sequence
        // cut off at the end is refused without reading past `size`.
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return std::nullopt;

        for (size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return std::nullopt;

        i += length;
    }

    return juce::String::fromUTF8 (static_cast<const char*> (data), (int) size);
}

std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text)
{
    int afterDeclaration = 0;
    const auto start = text.indexOfChar ('<');
    // A leading declaration is skipped up to its "?>"; one with no end refuses the text.
    if (start >= 0 && text.substring (start, start + 5) == "<?xml")
    {
        const auto end = text.indexOf (start, "?>");
        if (end < 0)
            return {};
        afterDeclaration = end + 2;
    }

    if (text.indexOf (afterDeclaration, "<?") >= 0)
        return {};

    return juce::XmlDocument::parse (text);
}

void writeChunk (const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    const auto text = document.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto utf8Length = text.getNumBytesAsUTF8();

    // The chunk is the marker, 4 length bytes, the text and a zero byte: "<a/>" gives 13 bytes
    // with length 4. copyToUTF8 writes the zero.
    destination.setSize (utf8Length + 9, true);
    auto* bytes = static_cast<char*> (destination.getData());
    bytes[0] = 'V'; bytes[1] = 'C'; bytes[2] = '2'; bytes[3] = '!';
    const auto length = (juce::uint32) utf8Length;
    bytes[4] = (char) (length & 0xff);
    bytes[5] = (char) ((length >> 8) & 0xff);
    bytes[6] = (char) ((length >> 16) & 0xff);
    bytes[7] = (char) ((length >> 24) & 0xff);
    text.copyToUTF8 (bytes + 8, utf8Length + 1);
}

std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (bytes[0] != 'V' || bytes[1] != 'C' || bytes[2] != '2' || bytes[3] != '!')
        return {};

    // The length is read as a signed number: 0 or less carries no document, and a length beyond
    // the chunk is cut to what the chunk holds.
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return {};

    // The stored length excludes the terminating zero. A length of 100 in a 20-byte chunk decodes
    // only the 12 bytes after the header.
    const auto text = decodeUtf8 (bytes + 8, (size_t) juce::jmin (sizeInBytes - 8, length));
    if (! text)
        return {};

    return parseDocument (*text);
}
} // namespace tzstate
