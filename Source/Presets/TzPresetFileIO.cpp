#include "Presets/TzPresetFileIO.h"
#include "State/StateDocument.h"

#include <filesystem>
#include <system_error>

namespace tzfiles
{
bool isRegularFile (const juce::File& file)
{
    if (file == juce::File())
        return false;

    std::error_code error;
    const auto status = std::filesystem::status (std::filesystem::u8path (file.getFullPathName().toStdString()), error);
    return ! error && std::filesystem::is_regular_file (status);
}

juce::File fileFromPath (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    return juce::File (path);
}

juce::Result readTextFile (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    const auto quoted = "'" + file.getFullPathName() + "'";
    if (! file.exists())
        return juce::Result::fail (quoted + " does not exist");

    if (! isRegularFile (file))
        return juce::Result::fail (quoted + " is not a file");

    const auto tooLarge = juce::Result::fail (quoted + " is too large");
    if (file.getSize() > maxBytes)
        return tooLarge;

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return juce::Result::fail (quoted + " cannot be read (" + in.getStatus().getErrorMessage() + ")");

    // Read through the bound, not the size seen above: the file may grow meanwhile.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, maxBytes + 1);
    if ((juce::int64) bytes.getSize() > maxBytes)
        return tooLarge;

    // Text with a UTF-16 byte order mark is read as UTF-16; anything else must be valid UTF-8
    // (after an optional byte order mark), which JUCE's parsers rely on.
    const auto* data = static_cast<const char*> (bytes.getData());
    auto size = bytes.getSize();
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                      || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data)))
    {
        text = juce::String::createStringFromData (data, (int) size);
        return juce::Result::ok();
    }

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
    {
        data += 3;
        size -= 3;
    }

    const auto decoded = tzstate::decodeUtf8 (data, size);
    if (! decoded)
        return juce::Result::fail (quoted + " is not UTF-8 text");

    text = *decoded;
    return juce::Result::ok();
}

namespace
{
// A name the preset list never shows (hidden where a leading point hides, and not ending in the
// preset extension), unique in the target's folder, and short whatever the target's name: a
// preset name of the longest length a file name allows still has to save.
juce::File newSiblingFor (const juce::File& target)
{
    auto& random = juce::Random::getSystemRandom();
    for (;;)
    {
        const auto candidate = target.getSiblingFile (".tzsaving-" + juce::String::toHexString (random.nextInt64()));
        if (! candidate.exists())
            return candidate;
    }
}
} // namespace

juce::Result writeReplacing (const juce::File& target, const juce::MemoryBlock& data)
{
    if (target.isDirectory())
        return juce::Result::fail ("a folder has that name: " + target.getFullPathName());

    const auto parent = target.getParentDirectory();
    if (! parent.isDirectory())
    {
        const auto created = parent.createDirectory();
        if (created.failed())
            return juce::Result::fail ("cannot create the folder " + parent.getFullPathName() + " ("
                                       + created.getErrorMessage() + ")");
    }

    const auto temporary = newSiblingFor (target);
    juce::Result written = juce::Result::ok();

    {
        juce::FileOutputStream out (temporary);
        if (out.failedToOpen())
            return juce::Result::fail (out.getStatus().getErrorMessage());

        out.write (data.getData(), data.getSize());
        out.flush();
        written = out.getStatus();
    }

    // The stream does not report a short write (a full disk, a file size limit), so the file
    // itself is the proof.
    if (written.wasOk() && temporary.getSize() != (juce::int64) data.getSize())
        written = juce::Result::fail ("only " + juce::String (temporary.getSize()) + " of "
                                      + juce::String ((juce::int64) data.getSize()) + " bytes could be written");

    if (written.wasOk() && ! temporary.replaceFileIn (target))
        written = juce::Result::fail ("cannot replace " + target.getFullPathName());

    if (written.failed())
        temporary.deleteFile();

    return written;
}
} // namespace tzfiles
