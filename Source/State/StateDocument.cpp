#include "State/StateDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tzstate
{
juce::String formatNumber (double value)
{
    // As printf's "%.20g" writes it, but never with a locale's decimal comma: a host may have
    // set one for the whole process.
    char text[64];
    const auto written = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 20);
    return juce::String (text, (size_t) (written.ptr - text));
}

namespace
{
// Whether the text of a positive decimal number that lies beyond double's range is beyond its
// top ("1e400", a 400-digit whole number) rather than below its smallest step ("1e-400").
bool isHuge (std::string_view number)
{
    size_t i = 0;
    long long exponent = -1;
    bool significant = false;

    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
        if (significant || number[i] != '0')
        {
            significant = true;
            ++exponent;
        }

    if (! significant && i < number.size() && number[i] == '.')
        for (++i; i < number.size() && number[i] == '0'; ++i)
            --exponent;

    while (i < number.size() && ((number[i] >= '0' && number[i] <= '9') || number[i] == '.'))
        ++i;

    if (i < number.size() && (number[i] == 'e' || number[i] == 'E'))
    {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+'))
            ++i;

        long long written = 0;
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
            written = std::min (written * 10 + (number[i] - '0'), 1000000000LL);

        exponent += negative ? -written : written;
    }

    return exponent >= 0;
}
} // namespace

double readNormalised (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto utf8 = trimmed.startsWithChar ('+') ? trimmed.substring (1).toStdString() : trimmed.toStdString();

    double value = 0.0;
    const auto read = std::from_chars (utf8.data(), utf8.data() + utf8.size(), value);

    // A number beyond double's range reads as the range end it lies beyond, as a large one does:
    // "1e400" as 1, like "1e308"; "-1e400" and "1e-400" as 0.
    if (read.ec == std::errc::result_out_of_range)
        return utf8[0] != '-' && isHuge (utf8) ? 1.0 : 0.0;

    if (read.ec != std::errc() || std::isnan (value))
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
        if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
        else if (lead == 0xe0)                  { length = 3; low = 0xa0; }
        else if (lead == 0xed)                  { length = 3; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)  length = 3;
        else if (lead == 0xf0)                  { length = 4; low = 0x90; }
        else if (lead == 0xf4)                  { length = 4; high = 0x8f; }
        else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
        else                                    return std::nullopt;

        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return std::nullopt;

        for (size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return std::nullopt;

        i += length;
    }

    return juce::String::fromUTF8 (static_cast<const char*> (data), (int) size);
}

void writeChunk (const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    const auto text = document.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto utf8Length = text.getNumBytesAsUTF8();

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

    const auto available = juce::jmin (sizeInBytes - 8, length);
    if (available > maxDocumentBytes)
        return {};

    // The text ends at a zero byte, as JUCE's own reading of a chunk ends it: a length beyond the
    // chunk takes in the terminating zero.
    const auto* text = bytes + 8;
    const auto textLength = (size_t) (std::find (text, text + available, '\0') - text);
    if (! decodeUtf8 (text, textLength))
        return {};

    return readDocument (std::string_view (text, textLength), stateDocumentShape).document;
}
} // namespace tzstate
