/*
 * Tests the processor's state chunk: the bytes and text it writes, round trips through
 * setStateInformation, and what a restore does with edited, foreign, broken or partial input. The
 * fixtures from StateTestSupport build processors. The helpers below read the text out of a chunk,
 * overwrite its length field, and restore either raw bytes or a document written with
 * tzstate::writeChunk. The first test pins the layout that every hand-built chunk here follows:
 * four magic bytes, a four-byte little-endian text length, the text, then one zero byte. Patterns
 * are checked both in the engine's records and as the parameters shown after switching
 * pattern_snapshot to each one.
 */
#include "StateTestSupport.h"
#include "State/StateDocument.h"

using namespace tzstatetest;

namespace
{
// Returns the document text between the 8-byte header and the trailing zero. A 20-byte chunk gives
// 11 characters. The caller must pass a chunk of at least 9 bytes.
juce::String chunkText (const juce::MemoryBlock& chunk)
{
    return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
}

// Takes the chunk by value, so the caller's copy keeps its real length. Only the length field
// changes; the text stays as written.
juce::MemoryBlock withLength (juce::MemoryBlock chunk, juce::uint32 length)
{
    auto* bytes = static_cast<juce::uint8*> (chunk.getData());
    // Stores the length low byte first in bytes 4 to 7. 900 (0x384) becomes 84 03 00 00, and
    // 0x80000000u sets only the top byte, which is negative when read as a signed 32-bit value.
    for (int b = 0; b < 4; ++b)
        bytes[4 + b] = (juce::uint8) (length >> (8 * b));
    return chunk;
}

void restore (TzorvaneAudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    // Hands the whole block to the processor as a host would, with no check made here.
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

void restore (TzorvaneAudioProcessor& processor, const juce::XmlElement& document)
{
    juce::MemoryBlock chunk;
    // Builds the chunk bytes from the document, so a test can edit the XML and then restore it
    // through the normal entry point.
    tzstate::writeChunk (document, chunk);
    restore (processor, chunk);
}
} // namespace

//==============================================================================================
TEST (StateChunk, IsMagicLengthOneLineDocumentAndZero)
{
    EditedProcessor edited;
    const auto chunk = chunkOf (*edited.processor);
    const auto* bytes = static_cast<const juce::uint8*> (chunk.getData());
    const auto size = chunk.getSize();

    // Asserts that there is room for the header, the terminator and at least one text byte before
    // the checks below index into the chunk.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (0, std::memcmp (bytes, "\x56\x43\x32\x21", 4));
    // The length field counts only the text, excluding the 8 header bytes and the trailing zero.
    EXPECT_EQ (size - 9, (size_t) juce::ByteOrder::littleEndianInt (bytes + 4));
    EXPECT_EQ (0, bytes[size - 1]);

    const auto text = chunkText (chunk);
    EXPECT_TRUE (text.startsWith ("<TZORVANEFREE "));   // no declaration
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.endsWith ("</TZORVANEFREE>"));
    // No zero may appear inside the text, so the only terminator is the final byte.
    EXPECT_FALSE (text.containsChar (0));
}

TEST (StateChunk, NumbersHaveTwentySignificantDigitsWithoutTrailingZeros)
{
    ProcessorFixture f;
    f.set ("global_swing", 1.0f / 3.0f);
    f.set ("global_scale", 23.0f);
    const auto text = chunkText (chunkOf (*f.processor));

    // The version is a float widened to double and printed to 20 significant digits, which shows
    // the float's rounding.
    EXPECT_TRUE (text.contains ("pluginVersion=\"1.1000000238418579102\""));
    EXPECT_TRUE (text.contains ("global_swing=\"0.3333333432674407959\""));   // float 1/3, widened
    // Attributes hold normalised values, so this plain setting is written as 1 with no trailing
    // zeros or decimal point.
    EXPECT_TRUE (text.contains ("global_scale=\"1\""));
    // The leading space keeps the match from landing inside a longer attribute name that ends the
    // same way.
    EXPECT_TRUE (text.contains (" hexa_stepbehave1=\"0.5\""));                // the root attribute
    // The first attribute of the first stored pattern is its step-0 pitch.
    EXPECT_TRUE (text.contains ("<snap1 hexa_pitch_step0=\"0\""));
}

TEST (StateChunk, DocumentHoldsExactlyTheKnownAttributesAndTwelvePatterns)
{
    EditedProcessor edited;
    const auto document = documentOf (*edited.processor);
    const auto& ids = edited.processor->getModel().getParamIds();

    juce::StringArray expected { "pluginVersion", "presetName", "lastPresetFolder" };
    expected.addArray (ids);
    juce::StringArray names;
    for (int a = 0; a < document->getNumAttributes(); ++a)
        names.add (document->getAttributeName (a));
    // Comparing StringArrays checks both the order and the count, so an extra, missing or
    // reordered root attribute fails here.
    EXPECT_EQ (expected, names);
    EXPECT_EQ (juce::String ("Edited"), document->getStringAttribute ("presetName"));
    EXPECT_EQ (juce::String ("/presets/Edited.tzpreset"), document->getStringAttribute ("lastPresetFolder"));

    ASSERT_EQ (1, document->getNumChildElements());
    const auto* store = document->getFirstChildElement();
    EXPECT_EQ (juce::String ("snapshot_hexa"), store->getTagName());
    EXPECT_EQ (0, store->getNumAttributes());
    ASSERT_EQ (12, store->getNumChildElements());

    // The pattern attributes are the 29 ids that follow index 0 in the parameter table. Every snap
    // element must hold exactly these, in this order.
    const juce::StringArray patternIds (ids.begin() + 1, 29);
    for (int p = 0; p < 12; ++p)
    {
        const auto* snap = store->getChildElement (p);
        EXPECT_EQ ("snap" + juce::String (p + 1), snap->getTagName());
        juce::StringArray snapNames;
        for (int a = 0; a < snap->getNumAttributes(); ++a)
            snapNames.add (snap->getAttributeName (a));
        EXPECT_EQ (patternIds, snapNames) << "snap" << p + 1;
    }
}

//==============================================================================================
TEST (StateRoundTrip, EveryParameterAndAllTwelvePatternsSurvive)
{
    EditedProcessor source;
    const auto chunk = chunkOf (*source.processor);

    ProcessorFixture target;
    restore (*target.processor, chunk);

    // Checks the whole-state comparison first, then each normalised parameter, so a failure names
    // the id that differs.
    EXPECT_TRUE (sameState (*source.processor, *target.processor));
    for (int i = 0; i < TzParamTable::numParameters; ++i)
        EXPECT_EQ (source.processor->getModel().getParameterNormalised (i), target.processor->getModel().getParameterNormalised (i))
            << source.processor->getModel().getParamIds()[i];

    // Every pattern, shown by switching to it, holds what the source's pattern held; the played
    // records are the same.
    for (int p = 0; p < 12; ++p)
    {
        // Both processors switch in step, so each one loads its stored copy of pattern p into
        // parameters 1 to 29 before they are compared.
        source.set ("pattern_snapshot", (float) p);
        target.set ("pattern_snapshot", (float) p);
        for (int i = 1; i <= 29; ++i)
            ASSERT_EQ (source.processor->getModel().getParameterNormalised (i), target.processor->getModel().getParameterNormalised (i))
                << "pattern " << p + 1 << ", " << source.processor->getModel().getParamIds()[i];

        const auto& a = source.processor->getEngine()->getUnit().getPattern (p);
        const auto& b = target.processor->getEngine()->getUnit().getPattern (p);
        // Compares the engine's own records as well: all 7 pitches, the probability and gateB.
        // These are what plays, whatever the parameters show.
        for (int k = 0; k < 7; ++k)
            ASSERT_EQ (a.pitch[(size_t) k].load(), b.pitch[(size_t) k].load());
        ASSERT_EQ (a.probability.load(), b.probability.load());
        ASSERT_EQ (a.gateB.load(), b.gateB.load());
    }
}

TEST (StateRoundTrip, LiveEditsAreSavedWithoutAPatternSwitch)
{
    ProcessorFixture source;
    source.set ("seqtype", 4.0f);
    source.set ("hexa_pitch_step3", 9.0f);
    source.set ("hexa_prob1", 0.25f);

    // The document is taken without switching patterns, so the edits made on the shown pattern
    // must already be in snap1.
    const auto document = documentOf (*source.processor);
    const auto* snap1 = document->getChildByName ("snapshot_hexa")->getChildByName ("snap1");
    // Pitch 9 is stored normalised as 9/12, which is 0.75.
    EXPECT_EQ (9.0 / 12.0, snap1->getDoubleAttribute ("hexa_pitch_step3"));
    EXPECT_EQ (0.25, snap1->getDoubleAttribute ("hexa_prob1"));

    ProcessorFixture target;
    restore (*target.processor, chunkOf (*source.processor));
    // Switching away and back reloads pattern 1 from the restored store rather than from the live
    // parameters, so the values checked below came from snap1.
    target.set ("pattern_snapshot", 1.0f);
    target.set ("pattern_snapshot", 0.0f);
    EXPECT_EQ (9.0f, target.get ("hexa_pitch_step3"));
    EXPECT_EQ (0.25f, target.get ("hexa_prob1"));
    EXPECT_EQ (9, target.processor->getEngine()->getUnit().getPattern (0).pitch[3].load());
}

TEST (StateRoundTrip, RestoreEndsByPlayingTheLiveParametersOfTheSelectedPattern)
{
    // The root attributes and the stored copy of the selected pattern disagree; what the editor
    // shows (the parameters) is what plays, whatever "seqtype" says.
    ProcessorFixture source;
    // Selects the third pattern (snap3) and edits it live, so its root attribute holds 5.
    source.set ("pattern_snapshot", 2.0f);
    source.set ("hexa_pitch_step0", 5.0f);
    auto document = documentOf (*source.processor);
    // Changes snap3's stored step-0 pitch to 2, so that it disagrees with the root attribute.
    document->getChildByName ("snapshot_hexa")->getChildByName ("snap3")->setAttribute ("hexa_pitch_step0", 2.0 / 12.0);

    ProcessorFixture target;
    restore (*target.processor, *document);
    EXPECT_EQ (5.0f, target.get ("hexa_pitch_step0"));
    // Both the parameter and the engine's pattern 2 must follow the root attribute's 5, not the
    // stored 2.
    EXPECT_EQ (5, target.processor->getEngine()->getUnit().getPattern (2).pitch[0].load());
}

//==============================================================================================
TEST (StateRestore, DocumentsOfLaterVersionsRestoreWhatThisVersionKnows)
{
    EditedProcessor source;
    const auto plain = documentOf (*source.processor);

    // Adds everything this version does not know: another version string, an unknown root
    // attribute, an attribute on the store, an extra attribute on a snap, a thirteenth snap and a
    // new section.
    auto later = std::make_unique<juce::XmlElement> (*plain);
    later->setAttribute ("pluginVersion", "2.0 beta");
    later->setAttribute ("future_knob", 0.75);
    auto* store = later->getChildByName ("snapshot_hexa");
    store->setAttribute ("layout", "wide");
    store->getChildByName ("snap4")->setAttribute ("hexa_future_step", 0.5);
    store->createNewChildElement ("snap13")->setAttribute ("hexa_pitch_step0", 1.0);
    later->createNewChildElement ("future_section")->setAttribute ("mode", 3);

    auto withoutVersion = std::make_unique<juce::XmlElement> (*plain);
    withoutVersion->removeAttribute ("pluginVersion");

    // The reference is a restore of the unaltered document rather than the source itself, so only
    // the additions or the missing version can cause a difference.
    ProcessorFixture expected;
    restore (*expected.processor, *plain);

    for (const auto* document : { later.get(), withoutVersion.get() })
    {
        ProcessorFixture target;
        restore (*target.processor, *document);
        EXPECT_TRUE (sameState (*expected.processor, *target.processor));
    }
}

TEST (StateRestore, ChunksThatHoldNoDocumentOfOursChangeNothing)
{
    EditedProcessor source;
    const auto good = chunkOf (*source.processor);
    const auto* goodBytes = static_cast<const char*> (good.getData());

    juce::MemoryBlock wrongMagic (good);
    // Alters only the last magic byte.
    static_cast<char*> (wrongMagic.getData())[3] = '?';

    juce::MemoryBlock otherRoot;
    // A well-formed chunk whose root tag is not this plug-in's.
    tzstate::writeChunk (juce::XmlElement ("SOMEONE_ELSE"), otherRoot);

    juce::MemoryBlock notXml;
    notXml.append ("VC2!", 4);
    // Ten bytes: a length of 5, five '<' characters and the zero.
    notXml.append ("\x05\x00\x00\x00<<<<<\0", 10);

    // Documents whose text is no valid UTF-8; the first ends inside a sequence, with no zero.
    auto textChunk = [] (const std::string& text, bool terminated)
    {
        // Builds a chunk by hand, with a length field taken from the text and an optional
        // terminating zero.
        juce::MemoryBlock chunk ("VC2!", 4);
        const auto length = (juce::uint32) text.size();
        const juce::uint8 lengthBytes[] { (juce::uint8) length, (juce::uint8) (length >> 8), 0, 0 };
        chunk.append (lengthBytes, 4);
        chunk.append (text.data(), text.size());
        if (terminated)
            chunk.append ("", 1);
        return chunk;
    };
    // Leaves an attribute value open so that each malformed byte sequence lands inside it.
    const std::string named = "<TZORVANEFREE presetName=\"";

    const struct { const char* name; juce::MemoryBlock chunk; } cases[] {
        { "wrong magic", wrongMagic },
        { "eight bytes", juce::MemoryBlock (goodBytes, 8) },
        { "empty", juce::MemoryBlock() },
        { "length zero", withLength (good, 0) },
        { "negative length", withLength (good, 0x80000000u) },
        { "text that is no XML", notXml },
        { "another root tag", otherRoot },
        { "cut in the middle", juce::MemoryBlock (goodBytes, good.getSize() / 2) },
        { "UTF-8 cut at the end", textChunk (named + "\xe2\x82", false) },
        { "UTF-8 bad continuation", textChunk (named + "\xe2\x22/>\"/>", true) },
        { "UTF-8 overlong", textChunk (named + "\xc0\xaf\"/>", true) },
        { "UTF-8 surrogate", textChunk (named + "\xed\xa0\x80\"/>", true) },
        { "instruction inside an element", textChunk ("<TZORVANEFREE><snapshot_hexa><?p?>text</snapshot_hexa></TZORVANEFREE>", true) },
        { "cut inside the root's start tag", textChunk (chunkText (good).toStdString().substr (0, 900), true) },
        { "length cuts the root's start tag", withLength (good, 900) },
        { "self-closed root", textChunk ("<TZORVANEFREE presetName=\"x\" global_transp=\"1\"/>", true) },
        { "entity nobody declared", textChunk ("<TZORVANEFREE presetName=\"&a;\"></TZORVANEFREE>", true) },
        { "a level deeper than the format", textChunk ("<TZORVANEFREE><snapshot_hexa><snap1><x/></snap1></snapshot_hexa></TZORVANEFREE>", true) },
        { "text after the root", textChunk ("<TZORVANEFREE></TZORVANEFREE><TZORVANEFREE>", true) },
        { "end tags out of order", textChunk ("<TZORVANEFREE><snapshot_hexa></TZORVANEFREE></snapshot_hexa>", true) },
        { "a name given twice", textChunk ("<TZORVANEFREE presetName=\"a\" presetName=\"b\"></TZORVANEFREE>", true) },
        { "text over 4 MB", textChunk ("<TZORVANEFREE presetName=\"" + std::string (4 * 1024 * 1024, 'x') + "\"></TZORVANEFREE>", true) },
    };

    ProcessorFixture target;
    // Gives the target distinctive values, so any partial restore would show in the fingerprint.
    target.set ("hexa_pitch_step2", 7.0f);
    target.set ("global_transp", 3.0f);
    target.processor->getSettings().setPresetName ("Kept");
    const auto before = fingerprint (*target.processor);

    // Every case runs against the same target in turn, so each one must leave the state exactly as
    // it was before any case.
    for (const auto& c : cases)
    {
        restore (*target.processor, c.chunk);
        EXPECT_EQ (before, fingerprint (*target.processor)) << c.name;
    }
    // A null pointer with a nonzero size must also change nothing.
    target.processor->setStateInformation (nullptr, 100);
    EXPECT_EQ (before, fingerprint (*target.processor)) << "no data";
}

TEST (StateRestore, AcceptsTheDeclarationAndALengthBeyondTheChunk)
{
    EditedProcessor source;
    const auto document = documentOf (*source.processor);

    juce::MemoryBlock withDeclaration;
    // JUCE's own writer, whose output differs from chunkOf's, for example by including an XML
    // declaration.
    juce::AudioProcessor::copyXmlToBinary (*document, withDeclaration);
    const auto own = chunkOf (*source.processor);

    // The second chunk's length field claims four times the bytes it has, so the reader has to
    // stop at the real end of the data.
    for (const auto& chunk : { withDeclaration, withLength (own, (juce::uint32) own.getSize() * 4) })
    {
        ProcessorFixture target;
        restore (*target.processor, chunk);
        EXPECT_TRUE (sameState (*source.processor, *target.processor));
    }
}

TEST (StateRestore, ReadsUtf8TextAsWritten)
{
    const std::string text = "<TZORVANEFREE presetName=\"B\xc3\xa4ss \xe2\x82\xac \xf0\x9d\x84\x9e\"></TZORVANEFREE>";
    juce::MemoryBlock chunk ("VC2!", 4);
    // The text is under 256 bytes, so one length byte is enough.
    const juce::uint8 length[] { (juce::uint8) text.size(), 0, 0, 0 };
    chunk.append (length, 4);
    // Appends size() + 1 bytes to include the zero that std::string keeps after its data.
    chunk.append (text.data(), text.size() + 1);

    ProcessorFixture target;
    restore (*target.processor, chunk);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("B\xc3\xa4ss \xe2\x82\xac \xf0\x9d\x84\x9e")), target.processor->getSettings().getPresetName());
}

// The reader takes back whatever JUCE's writer escapes, and the rest of XML the format can hold:
// comments, single quotes, character references.
TEST (StateRestore, ReadsEscapedTextCommentsAndReferences)
{
    // Holds every character that JUCE's writer escapes, plus a line break, a tab and a multi-byte
    // character.
    const juce::String name ("a \"quoted\" <tag> & 'apostrophe'\nnew line\ttab \xe2\x82\xac");
    ProcessorFixture source;
    source.processor->getSettings().setPresetName (juce::CharPointer_UTF8 (name.toRawUTF8()));
    ProcessorFixture target;
    restore (*target.processor, chunkOf (*source.processor));
    EXPECT_EQ (source.processor->getSettings().getPresetName(), target.processor->getSettings().getPresetName());

    // Adds comments around and inside the document, a single-quoted value with decimal and hex
    // character references and &lt;, spaces before '>', and a self-closed store.
    const std::string text = "<!-- saved by hand --><TZORVANEFREE presetName='x&#65;&#x42;&lt;' >\n"
                             "  <!-- store --><snapshot_hexa/>\n</TZORVANEFREE >\n<!-- end -->\n";
    juce::MemoryBlock chunk ("VC2!", 4);
    const juce::uint8 length[] { (juce::uint8) text.size(), 0, 0, 0 };
    chunk.append (length, 4);
    chunk.append (text.data(), text.size() + 1);
    restore (*target.processor, chunk);
    // The references resolve into the name; an empty store leaves no error that would undo the
    // restore.
    EXPECT_EQ (juce::String ("xAB<"), target.processor->getSettings().getPresetName());
}

// Numbers are held to the range whatever their size: beyond double's range as much as inside it.
TEST (StateRestore, NumbersBeyondTheRangeAreHeldToItsEnds)
{
    // Values are clamped to [0, 1]. Overflow goes to the matching end, underflow to 0, and NaN,
    // text that is not a number and the empty string all read as 0.
    const struct { const char* text; double normalised; } cases[] {
        { "0.25", 0.25 }, { "1e308", 1.0 }, { "1e400", 1.0 }, { "inf", 1.0 }, { "+1e999999999999", 1.0 },
        { "-1e308", 0.0 }, { "-1e400", 0.0 }, { "-inf", 0.0 }, { "1e-400", 0.0 }, { "-1e-400", 0.0 },
        { "nan", 0.0 }, { "abc", 0.0 }, { "", 0.0 },
        { "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001", 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.normalised, tzstate::readNormalised (c.text)) << c.text;

    // 1e400 written out in full, so no exponent is involved in the overflow.
    const auto huge = "1" + juce::String::repeatedString ("0", 400);
    EXPECT_EQ (1.0, tzstate::readNormalised (huge));

    // Through a restore, parameters and stored patterns alike.
    EditedProcessor source;
    auto document = documentOf (*source.processor);
    document->setAttribute ("global_transp", "1e400");
    document->setAttribute ("global_swing", "-1e400");
    // A value too large for a stored pattern must also be clamped, not only a live parameter.
    document->getChildByName ("snapshot_hexa")->getChildByName ("snap2")->setAttribute ("hexa_pitch_step0", "1e400");

    ProcessorFixture target;
    restore (*target.processor, *document);
    // Reads global_transp by its table index, as a normalised value.
    EXPECT_EQ (1.0f, target.processor->getModel().getParameterNormalised (target.processor->getModel().getParamTable().indexOf ("global_transp")));
    EXPECT_EQ (0.0f, target.get ("global_swing"));
    // Normalised 1 is pitch 12 in the engine's pattern 2 record.
    EXPECT_EQ (12, target.processor->getEngine()->getUnit().getPattern (1).pitch[0].load());
}

TEST (StateRestore, MissingParameterAttributesSetTheBottomOfTheRange)
{
    EditedProcessor source;
    auto document = documentOf (*source.processor);
    // A missing attribute reads as normalised 0, not as the parameter's default.
    document->removeAttribute ("global_transp");
    document->removeAttribute ("chainer_size");

    ProcessorFixture target;
    restore (*target.processor, *document);
    EXPECT_EQ (0.0f, target.get ("global_transp"));   // not the default 12
    EXPECT_EQ (0.0f, target.get ("chainer_size"));
    // The attributes that remain still restore as usual.
    EXPECT_EQ (source.get ("global_swing"), target.get ("global_swing"));
}

// A document without the pattern store, or with some patterns missing from it, restores what it
// has: the patterns it does not carry keep what this instance held, in the store and in play.
TEST (StateRestore, PatternsTheDocumentDoesNotCarryAreKept)
{
    EditedProcessor source;
    const auto full = documentOf (*source.processor);

    auto noStore = std::make_unique<juce::XmlElement> (*full);
    // Drops the whole pattern store; the second case drops only snap3.
    noStore->deleteAllChildElementsWithTagName ("snapshot_hexa");

    auto noSnap3 = std::make_unique<juce::XmlElement> (*full);
    noSnap3->getChildByName ("snapshot_hexa")->deleteAllChildElementsWithTagName ("snap3");

    // The pattern shown before the restore keeps its edits, also those made since it was last
    // left or saved.
    auto noSnap1 = std::make_unique<juce::XmlElement> (*full);
    noSnap1->getChildByName ("snapshot_hexa")->deleteAllChildElementsWithTagName ("snap1");

    const struct { const char* name; const juce::XmlElement* document; std::vector<int> keptPatterns; } cases[] {
        { "no pattern store", noStore.get(), { 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11 } },
        { "snap3 missing", noSnap3.get(), { 2 } },
        { "snap1 missing", noSnap1.get(), { 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorFixture target;
        // Edits pattern 3 after switching to it, then edits pattern 1 without leaving it, so
        // pattern 1's edit has never been stored by a switch.
        target.set ("seqtype", 4.0f);
        target.set ("pattern_snapshot", 2.0f);
        target.set ("hexa_pitch_step1", 11.0f);   // pattern 3 of this instance
        target.set ("pattern_snapshot", 0.0f);
        target.set ("hexa_pitch_step1", 7.0f);    // pattern 1, shown and never left

        restore (*target.processor, *c.document);

        for (int p = 0; p < 12; ++p)
        {
            // Skips the document's selected pattern, whose values come from the root attributes
            // and not from the store.
            if (p == EditedProcessor::selectedPattern)
                continue;   // the live pattern comes from the root attributes

            const bool kept = std::find (c.keptPatterns.begin(), c.keptPatterns.end(), p) != c.keptPatterns.end();
            // Kept patterns hold this target's own pitches (11 on index 2, 7 on index 0, 0
            // elsewhere); every other pattern takes the source's value.
            const int expectedPitch = kept ? (p == 2 ? 11 : p == 0 ? 7 : 0) : source.processor->getEngine()->getUnit().getPattern (p).pitch[1].load();
            EXPECT_EQ (expectedPitch, target.processor->getEngine()->getUnit().getPattern (p).pitch[1].load()) << "pattern " << p + 1;

            // Switching to each pattern checks that the store agrees with the engine record
            // checked above.
            target.set ("pattern_snapshot", (float) p);
            EXPECT_EQ ((float) expectedPitch, target.get ("hexa_pitch_step1")) << "pattern " << p + 1;
        }
    }
}
