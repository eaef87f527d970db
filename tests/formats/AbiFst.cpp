// Records the same numbers from Debian's fst.h, an independent reverse-engineered VST 2.x header,
// under our names. fst.h marks what its authors have not established: such enumerators get a
// placeholder value (100000 + line number) and unknown flags are 0. Those are recorded as
// `unknown` and only compared once fst.h gives them a real value.

#include "AbiTable.h"

#include <cstddef>

// Defined before the include so that fst.h sees it while its declarations are read; a definition
// placed after the include would come too late to affect them.
#define FST_DONT_DEPRECATE_UNKNOWN 1
#include <fst/aeffectx.h>

namespace
{
// Sorts an enumerator read from fst.h into a real value or a placeholder, so that the test only
// compares numbers fst.h has actually established. It is constexpr and depends only on the value,
// so each entry's status is fixed by the header it was compiled against.
constexpr AbiEntry::Fst enumStatus (long long value)
{
    return (value >= 100000 && value < 101000) ? AbiEntry::Fst::unknown : AbiEntry::Fst::compared;
}

// Flags use a separate test because an ordinary enumerator can legitimately be zero; applying this
// rule to FST_VALUE entries would wrongly skip such values. For a flag, fst.h's 0 stands for "not
// established".
constexpr AbiEntry::Fst flagStatus (long long value)
{
    // A zero flag becomes unknown and any nonzero flag is compared. So once fst.h gives
    // kVstPinIsStereo, for instance, a nonzero bit, that entry joins the comparison without any
    // edit here.
    return value == 0 ? AbiEntry::Fst::unknown : AbiEntry::Fst::compared;
}
}

// Same name in both headers.
#define FST_VALUE(name)             AbiEntry { #name, (long long) (name), enumStatus ((long long) (name)) }
// The same as FST_VALUE except that the status comes from flagStatus. It is used only for the
// automation and pin flags below.
#define FST_FLAG_VALUE(name)        AbiEntry { #name, (long long) (name), flagStatus ((long long) (name)) }
// The key is "sizeof " followed by our name, while the size is taken from fst.h's type; for
// example, FST_SIZE (VstIntPtr, t_fstPtrInt) records sizeof (t_fstPtrInt) under "sizeof
// VstIntPtr". No status is passed, so the entry takes whatever AbiEntry initialises that member
// to. The size is that of the target being compiled, so a 32-bit build records the 32-bit width.
#define FST_SIZE(ours, fst)         AbiEntry { "sizeof " #ours, (long long) sizeof (fst) }
// Builds the key from our type and member by stringizing and literal concatenation, but measures
// the offset of fst.h's member with offsetof from <cstddef>. For example, FST_OFFSET (AEffect,
// ioRatio, AEffect, float1) records offsetof (AEffect, float1) under "AEffect.ioRatio", so a
// renamed member still lines up with ours.
#define FST_OFFSET(ours, member, fst, fstMember) \
    AbiEntry { #ours "." #member, (long long) offsetof (fst, fstMember) }
// Covers the common case where fst.h uses both our type name and our member name. The key comes
// out as "type.member".
#define FST_SAME_OFFSET(type, member) FST_OFFSET (type, member, type, member)

// fst.h declares its own guess, which is knowingly not the 2.4 value (reason next to each use).
#define FST_DISAGREES(key, expr)    AbiEntry { key, (long long) (expr), AbiEntry::Fst::disagrees }

// Not in fst.h at all.
#define FST_ABSENT(key)             AbiEntry { key, 0, AbiEntry::Fst::absent }

// Returns one entry per key that recordOurAbi also names. The test maps both lists by key, reports
// any key recorded twice, and requires the two key sets to be equal, so adding or removing an
// entry here needs the same change on our side. Entries marked absent or disagrees are listed as
// skipped rather than compared. An absent entry's value of 0 is never read.
std::vector<AbiEntry> recordFstAbi()
{
    // Order does not matter, because the test looks entries up by key. The first entry and the
    // program-name length are built by hand: the first has no status helper, and the program-name
    // length subtracts one so that fst.h's buffer size, which counts the terminating zero, lines
    // up with our string length.
    return {
        AbiEntry { "kVstVersion", (long long) kVstVersion },
        FST_VALUE (kEffectMagic),

        FST_ABSENT ("sizeof VstInt16"),
        FST_SIZE (VstInt32, t_fstInt32),
        FST_ABSENT ("sizeof VstInt64"),
        FST_SIZE (VstIntPtr, t_fstPtrInt),

        // fst.h's AEffect stops after processDoubleReplacing (no trailing reserved bytes).
        FST_DISAGREES ("sizeof AEffect", sizeof (AEffect)),
        FST_SAME_OFFSET (AEffect, magic), FST_SAME_OFFSET (AEffect, dispatcher), FST_SAME_OFFSET (AEffect, process),
        FST_SAME_OFFSET (AEffect, setParameter), FST_SAME_OFFSET (AEffect, getParameter),
        FST_SAME_OFFSET (AEffect, numPrograms), FST_SAME_OFFSET (AEffect, numParams),
        FST_SAME_OFFSET (AEffect, numInputs), FST_SAME_OFFSET (AEffect, numOutputs),
        FST_SAME_OFFSET (AEffect, flags), FST_SAME_OFFSET (AEffect, resvd1), FST_SAME_OFFSET (AEffect, resvd2),
        FST_SAME_OFFSET (AEffect, initialDelay),
        FST_ABSENT ("AEffect.realQualities"),        // inside fst.h's anonymous _pad2
        FST_ABSENT ("AEffect.offQualities"),
        FST_OFFSET (AEffect, ioRatio, AEffect, float1),
        FST_SAME_OFFSET (AEffect, object), FST_SAME_OFFSET (AEffect, user), FST_SAME_OFFSET (AEffect, uniqueID),
        FST_SAME_OFFSET (AEffect, version), FST_SAME_OFFSET (AEffect, processReplacing),
        FST_SAME_OFFSET (AEffect, processDoubleReplacing),
        FST_ABSENT ("AEffect.future"),

        FST_VALUE (effFlagsHasEditor), FST_VALUE (effFlagsCanReplacing), FST_VALUE (effFlagsProgramChunks),
        FST_VALUE (effFlagsIsSynth), FST_VALUE (effFlagsNoSoundInStop), FST_VALUE (effFlagsCanDoubleReplacing),

        FST_VALUE (effOpen), FST_VALUE (effClose), FST_VALUE (effSetProgram), FST_VALUE (effGetProgram),
        FST_VALUE (effSetProgramName), FST_VALUE (effGetProgramName), FST_VALUE (effGetParamLabel),
        FST_VALUE (effGetParamDisplay), FST_VALUE (effGetParamName), FST_VALUE (effSetSampleRate),
        FST_VALUE (effSetBlockSize), FST_VALUE (effMainsChanged), FST_VALUE (effEditGetRect),
        FST_VALUE (effEditOpen), FST_VALUE (effEditClose), FST_VALUE (effEditIdle), FST_VALUE (effIdentify),
        FST_VALUE (effGetChunk), FST_VALUE (effSetChunk),
        FST_ABSENT ("effNumOpcodes"),
        FST_VALUE (effProcessEvents), FST_VALUE (effCanBeAutomated), FST_VALUE (effString2Parameter),
        FST_VALUE (effGetProgramNameIndexed), FST_VALUE (effGetInputProperties),
        FST_VALUE (effGetOutputProperties), FST_VALUE (effGetPlugCategory),
        FST_VALUE (effSetSpeakerArrangement), FST_VALUE (effSetBypass), FST_VALUE (effGetEffectName),
        FST_VALUE (effGetVendorString), FST_VALUE (effGetProductString), FST_VALUE (effGetVendorVersion),
        FST_VALUE (effVendorSpecific), FST_VALUE (effCanDo), FST_VALUE (effGetTailSize),
        FST_VALUE (effKeysRequired), FST_VALUE (effGetVstVersion), FST_VALUE (effGetCurrentMidiProgram),
        FST_VALUE (effGetSpeakerArrangement), FST_VALUE (effSetTotalSampleToProcess),
        FST_VALUE (effSetProcessPrecision), FST_VALUE (effGetNumMidiInputChannels),
        FST_VALUE (effGetNumMidiOutputChannels),

        FST_VALUE (audioMasterAutomate), FST_VALUE (audioMasterVersion), FST_VALUE (audioMasterWantMidi),
        FST_VALUE (audioMasterGetTime), FST_VALUE (audioMasterProcessEvents), FST_VALUE (audioMasterIOChanged),
        FST_VALUE (audioMasterSizeWindow), FST_VALUE (audioMasterGetCurrentProcessLevel),
        FST_VALUE (audioMasterVendorSpecific), FST_VALUE (audioMasterCanDo),
        FST_VALUE (audioMasterUpdateDisplay), FST_VALUE (audioMasterBeginEdit), FST_VALUE (audioMasterEndEdit),

        // fst.h's program-name length is the buffer size, terminating zero included.
        AbiEntry { "kVstMaxProgNameLen", (long long) kVstMaxProgNameLen - 1 },
        FST_VALUE (kVstMaxParamStrLen),
        // fst.h sizes these as a generous 128 (marked experimental); hosts and JUCE use 64.
        FST_DISAGREES ("kVstMaxVendorStrLen", kVstMaxVendorStrLen),
        FST_DISAGREES ("kVstMaxProductStrLen", kVstMaxProductStrLen),
        FST_ABSENT ("kVstMaxEffectNameLen"),
        FST_ABSENT ("kVstMaxNameLen"),
        FST_VALUE (kVstMaxLabelLen), FST_VALUE (kVstMaxShortLabelLen),

        FST_VALUE (kVstMidiType), FST_VALUE (kVstSysExType),
        // fst.h's generic event has no payload bytes, so it is shorter.
        FST_DISAGREES ("sizeof VstEvent", sizeof (VstEvent)),
        FST_SAME_OFFSET (VstEvent, type), FST_SAME_OFFSET (VstEvent, byteSize),
        FST_SAME_OFFSET (VstEvent, deltaFrames), FST_SAME_OFFSET (VstEvent, flags),
        FST_ABSENT ("VstEvent.data"),
        // fst.h declares the pointer list as a flexible array, so its sizeof leaves it out.
        FST_DISAGREES ("sizeof VstEvents", sizeof (VstEvents)),
        FST_SAME_OFFSET (VstEvents, numEvents),
        FST_OFFSET (VstEvents, reserved, VstEvents, _pad),
        FST_SAME_OFFSET (VstEvents, events),
        FST_SIZE (VstMidiEvent, VstMidiEvent),
        FST_SAME_OFFSET (VstMidiEvent, type), FST_SAME_OFFSET (VstMidiEvent, byteSize),
        FST_SAME_OFFSET (VstMidiEvent, deltaFrames), FST_SAME_OFFSET (VstMidiEvent, flags),
        FST_SAME_OFFSET (VstMidiEvent, noteLength),
        // fst.h marks the members between flags and midiData as unknown and guesses 16-bit fields.
        FST_DISAGREES ("VstMidiEvent.noteOffset", offsetof (VstMidiEvent, noteOffset)),
        FST_SAME_OFFSET (VstMidiEvent, midiData),
        FST_DISAGREES ("VstMidiEvent.detune", offsetof (VstMidiEvent, detune)),
        FST_DISAGREES ("VstMidiEvent.noteOffVelocity", offsetof (VstMidiEvent, noteOffVelocity)),
        FST_DISAGREES ("VstMidiEvent.reserved1", offsetof (VstMidiEvent, reserved1)),
        FST_DISAGREES ("VstMidiEvent.reserved2", offsetof (VstMidiEvent, reserved2)),
        FST_SIZE (VstMidiSysexEvent, VstMidiSysexEvent),
        FST_SAME_OFFSET (VstMidiSysexEvent, type), FST_SAME_OFFSET (VstMidiSysexEvent, byteSize),
        FST_SAME_OFFSET (VstMidiSysexEvent, deltaFrames), FST_SAME_OFFSET (VstMidiSysexEvent, flags),
        FST_SAME_OFFSET (VstMidiSysexEvent, dumpBytes), FST_SAME_OFFSET (VstMidiSysexEvent, resvd1),
        FST_SAME_OFFSET (VstMidiSysexEvent, sysexDump), FST_SAME_OFFSET (VstMidiSysexEvent, resvd2),

        // fst.h does not know where the SMPTE fields live: it invents two fields in their place
        // and appends them at the end, which also makes its struct 8 bytes longer.
        FST_DISAGREES ("sizeof VstTimeInfo", sizeof (VstTimeInfo)),
        FST_SAME_OFFSET (VstTimeInfo, samplePos), FST_SAME_OFFSET (VstTimeInfo, sampleRate),
        FST_SAME_OFFSET (VstTimeInfo, nanoSeconds), FST_SAME_OFFSET (VstTimeInfo, ppqPos),
        FST_SAME_OFFSET (VstTimeInfo, tempo), FST_SAME_OFFSET (VstTimeInfo, barStartPos),
        FST_SAME_OFFSET (VstTimeInfo, cycleStartPos), FST_SAME_OFFSET (VstTimeInfo, cycleEndPos),
        FST_SAME_OFFSET (VstTimeInfo, timeSigNumerator), FST_SAME_OFFSET (VstTimeInfo, timeSigDenominator),
        FST_DISAGREES ("VstTimeInfo.smpteOffset", offsetof (VstTimeInfo, smpteOffset)),
        FST_DISAGREES ("VstTimeInfo.smpteFrameRate", offsetof (VstTimeInfo, smpteFrameRate)),
        FST_SAME_OFFSET (VstTimeInfo, samplesToNextClock), FST_SAME_OFFSET (VstTimeInfo, flags),
        FST_VALUE (kVstTransportChanged), FST_VALUE (kVstTransportPlaying), FST_VALUE (kVstTransportCycleActive),
        FST_VALUE (kVstTransportRecording),
        FST_FLAG_VALUE (kVstAutomationWriting), FST_FLAG_VALUE (kVstAutomationReading),
        FST_VALUE (kVstNanosValid), FST_VALUE (kVstPpqPosValid), FST_VALUE (kVstTempoValid),
        FST_VALUE (kVstBarsValid), FST_VALUE (kVstCyclePosValid), FST_VALUE (kVstTimeSigValid),
        FST_VALUE (kVstSmpteValid), FST_VALUE (kVstClockValid),
        FST_VALUE (kVstSmpte24fps), FST_VALUE (kVstSmpte25fps), FST_VALUE (kVstSmpte2997fps),
        FST_VALUE (kVstSmpte30fps), FST_VALUE (kVstSmpte2997dfps), FST_VALUE (kVstSmpte30dfps),
        FST_VALUE (kVstSmpteFilm16mm), FST_VALUE (kVstSmpteFilm35mm), FST_VALUE (kVstSmpte239fps),
        FST_VALUE (kVstSmpte249fps), FST_VALUE (kVstSmpte599fps), FST_VALUE (kVstSmpte60fps),

        FST_VALUE (kVstProcessLevelUnknown), FST_VALUE (kVstProcessLevelUser),
        FST_VALUE (kVstProcessLevelRealtime),
        FST_ABSENT ("kVstProcessLevelPrefetch"),
        FST_VALUE (kVstProcessLevelOffline),
        FST_VALUE (kVstProcessPrecision32), FST_VALUE (kVstProcessPrecision64),

        FST_VALUE (kPlugCategUnknown), FST_VALUE (kPlugCategEffect), FST_VALUE (kPlugCategSynth),
        FST_VALUE (kPlugCategAnalysis), FST_VALUE (kPlugCategMastering), FST_VALUE (kPlugCategSpacializer),
        FST_VALUE (kPlugCategRoomFx), FST_VALUE (kPlugSurroundFx), FST_VALUE (kPlugCategRestoration),
        FST_VALUE (kPlugCategOfflineProcess), FST_VALUE (kPlugCategShell), FST_VALUE (kPlugCategGenerator),
        FST_VALUE (kPlugCategMaxCount),

        FST_SIZE (ERect, ERect),
        FST_SAME_OFFSET (ERect, top), FST_SAME_OFFSET (ERect, left), FST_SAME_OFFSET (ERect, bottom),
        FST_SAME_OFFSET (ERect, right),

        // fst.h's pin description stops after shortLabel (no trailing reserved bytes).
        FST_DISAGREES ("sizeof VstPinProperties", sizeof (VstPinProperties)),
        FST_SAME_OFFSET (VstPinProperties, label), FST_SAME_OFFSET (VstPinProperties, flags),
        FST_SAME_OFFSET (VstPinProperties, arrangementType), FST_SAME_OFFSET (VstPinProperties, shortLabel),
        FST_ABSENT ("VstPinProperties.future"),
        FST_FLAG_VALUE (kVstPinIsActive), FST_FLAG_VALUE (kVstPinIsStereo), FST_FLAG_VALUE (kVstPinUseSpeaker),

        FST_SIZE (VstSpeakerProperties, VstSpeakerProperties),
        FST_SAME_OFFSET (VstSpeakerProperties, azimuth), FST_SAME_OFFSET (VstSpeakerProperties, elevation),
        FST_SAME_OFFSET (VstSpeakerProperties, radius), FST_SAME_OFFSET (VstSpeakerProperties, reserved),
        FST_SAME_OFFSET (VstSpeakerProperties, name), FST_SAME_OFFSET (VstSpeakerProperties, type),
        FST_OFFSET (VstSpeakerProperties, future, VstSpeakerProperties, _padding2),
        // Flexible array in fst.h, eight declared entries in ours.
        FST_DISAGREES ("sizeof VstSpeakerArrangement", sizeof (VstSpeakerArrangement)),
        FST_SAME_OFFSET (VstSpeakerArrangement, type), FST_SAME_OFFSET (VstSpeakerArrangement, numChannels),
        FST_SAME_OFFSET (VstSpeakerArrangement, speakers),
        FST_VALUE (kSpeakerM), FST_VALUE (kSpeakerL), FST_VALUE (kSpeakerR), FST_VALUE (kSpeakerC),
        FST_VALUE (kSpeakerLfe), FST_VALUE (kSpeakerLs), FST_VALUE (kSpeakerRs), FST_VALUE (kSpeakerLc),
        FST_VALUE (kSpeakerRc), FST_VALUE (kSpeakerS), FST_VALUE (kSpeakerSl), FST_VALUE (kSpeakerSr),
        FST_VALUE (kSpeakerTm), FST_VALUE (kSpeakerTfl), FST_VALUE (kSpeakerTfc), FST_VALUE (kSpeakerTfr),
        FST_VALUE (kSpeakerTrl), FST_VALUE (kSpeakerTrc), FST_VALUE (kSpeakerTrr), FST_VALUE (kSpeakerLfe2),
        FST_VALUE (kSpeakerArrUserDefined), FST_VALUE (kSpeakerArrEmpty), FST_VALUE (kSpeakerArrMono),
        FST_VALUE (kSpeakerArrStereo), FST_VALUE (kSpeakerArrStereoSurround), FST_VALUE (kSpeakerArrStereoCenter),
        FST_VALUE (kSpeakerArrStereoSide), FST_VALUE (kSpeakerArrStereoCLfe), FST_VALUE (kSpeakerArr30Cine),
        FST_VALUE (kSpeakerArr30Music), FST_VALUE (kSpeakerArr31Cine), FST_VALUE (kSpeakerArr31Music),
        FST_VALUE (kSpeakerArr40Cine), FST_VALUE (kSpeakerArr40Music), FST_VALUE (kSpeakerArr41Cine),
        FST_VALUE (kSpeakerArr41Music), FST_VALUE (kSpeakerArr50), FST_VALUE (kSpeakerArr51),
        FST_VALUE (kSpeakerArr60Cine), FST_VALUE (kSpeakerArr60Music), FST_VALUE (kSpeakerArr61Cine),
        FST_VALUE (kSpeakerArr61Music), FST_VALUE (kSpeakerArr70Cine), FST_VALUE (kSpeakerArr70Music),
        FST_VALUE (kSpeakerArr71Cine), FST_VALUE (kSpeakerArr71Music), FST_VALUE (kSpeakerArr80Cine),
        FST_VALUE (kSpeakerArr80Music), FST_VALUE (kSpeakerArr81Cine), FST_VALUE (kSpeakerArr81Music),
        FST_VALUE (kSpeakerArr102),
    };
}
