// Records every number our VST 2.4 headers define. They are included the way JUCE's wrapper does
// it: inside a namespace, after a global `struct AEffect;` declaration.

#include "AbiTable.h"

#include <cstddef>

// Declares a global AEffect before the headers are included, so they are recorded in the same
// setting JUCE's wrapper gives them. This global type is never defined here. It is a different
// type from tzvst::AEffect, and nothing below refers to it.
struct AEffect;

namespace tzvst
{
// Introduces tzvst::AEffect before the headers are read. Inside the namespace, an unqualified
// AEffect used before its definition then means the namespaced struct and not the incomplete
// global one from above. TZ_SIZE (AEffect) and the AEffect offsets need the namespaced struct to
// be the complete one.
struct AEffect;
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
}

// Records a constant. The key is the argument spelled exactly as written, for example "effOpen",
// and the value is cast to long long so that enumerators and integer constants share one column.
// The tzvst:: qualification only works for names declared inside the namespace. An entry for a
// name outside it is written as a plain AbiEntry, as kVstVersion is.
#define TZ_VALUE(name)          AbiEntry { #name, (long long) tzvst::name }
// String literal concatenation builds the key, so TZ_SIZE (VstInt32) gives "sizeof VstInt32" and
// the size is cast to long long. Sizes of pointer-holding types such as VstIntPtr and AEffect
// follow the pointer width of the build. Both sides are recorded in the same build, so they are
// always measured on the same target.
#define TZ_SIZE(type)           AbiEntry { "sizeof " #type, (long long) sizeof (tzvst::type) }
// The key joins type and member with a dot, so TZ_OFFSET (ERect, left) gives "ERect.left" and its
// byte offset. offsetof is only guaranteed for standard-layout types, which the plain C structs of
// these headers are. A member renamed or removed in the headers makes this file fail to compile
// rather than record a wrong entry.
#define TZ_OFFSET(type, member) AbiEntry { #type "." #member, (long long) offsetof (tzvst::type, member) }

// Builds a new table on every call from what the headers declare at compile time, so nothing is
// shared between calls. Every entry keeps the default Fst::compared, because that field describes
// fst.h's side and is only set by recordFstAbi. The keys must be spelled the way recordFstAbi keys
// its entries, since the two tables are matched by these names.
std::vector<AbiEntry> recordOurAbi()
{
    // Each entry is brace-initialised with its key and value and the fst field is left at its
    // default. The comma after the last entry is allowed in a braced list, so entries can be added
    // or reordered without editing their neighbours. The group comments only organise the list;
    // entry order carries no meaning shown in this file.
    return {
        AbiEntry { "kVstVersion", (long long) kVstVersion },
        TZ_VALUE (kEffectMagic),

        // Fundamental types
        TZ_SIZE (VstInt16), TZ_SIZE (VstInt32), TZ_SIZE (VstInt64), TZ_SIZE (VstIntPtr),

        // AEffect
        TZ_SIZE (AEffect),
        TZ_OFFSET (AEffect, magic), TZ_OFFSET (AEffect, dispatcher), TZ_OFFSET (AEffect, process),
        TZ_OFFSET (AEffect, setParameter), TZ_OFFSET (AEffect, getParameter),
        TZ_OFFSET (AEffect, numPrograms), TZ_OFFSET (AEffect, numParams),
        TZ_OFFSET (AEffect, numInputs), TZ_OFFSET (AEffect, numOutputs), TZ_OFFSET (AEffect, flags),
        TZ_OFFSET (AEffect, resvd1), TZ_OFFSET (AEffect, resvd2), TZ_OFFSET (AEffect, initialDelay),
        TZ_OFFSET (AEffect, realQualities), TZ_OFFSET (AEffect, offQualities), TZ_OFFSET (AEffect, ioRatio),
        TZ_OFFSET (AEffect, object), TZ_OFFSET (AEffect, user), TZ_OFFSET (AEffect, uniqueID),
        TZ_OFFSET (AEffect, version), TZ_OFFSET (AEffect, processReplacing),
        TZ_OFFSET (AEffect, processDoubleReplacing), TZ_OFFSET (AEffect, future),

        // AEffect flags
        TZ_VALUE (effFlagsHasEditor), TZ_VALUE (effFlagsCanReplacing), TZ_VALUE (effFlagsProgramChunks),
        TZ_VALUE (effFlagsIsSynth), TZ_VALUE (effFlagsNoSoundInStop), TZ_VALUE (effFlagsCanDoubleReplacing),

        // Host -> plug-in opcodes
        TZ_VALUE (effOpen), TZ_VALUE (effClose), TZ_VALUE (effSetProgram), TZ_VALUE (effGetProgram),
        TZ_VALUE (effSetProgramName), TZ_VALUE (effGetProgramName), TZ_VALUE (effGetParamLabel),
        TZ_VALUE (effGetParamDisplay), TZ_VALUE (effGetParamName), TZ_VALUE (effSetSampleRate),
        TZ_VALUE (effSetBlockSize), TZ_VALUE (effMainsChanged), TZ_VALUE (effEditGetRect),
        TZ_VALUE (effEditOpen), TZ_VALUE (effEditClose), TZ_VALUE (effEditIdle), TZ_VALUE (effIdentify),
        TZ_VALUE (effGetChunk), TZ_VALUE (effSetChunk), TZ_VALUE (effNumOpcodes),
        TZ_VALUE (effProcessEvents), TZ_VALUE (effCanBeAutomated), TZ_VALUE (effString2Parameter),
        TZ_VALUE (effGetProgramNameIndexed), TZ_VALUE (effGetInputProperties),
        TZ_VALUE (effGetOutputProperties), TZ_VALUE (effGetPlugCategory),
        TZ_VALUE (effSetSpeakerArrangement), TZ_VALUE (effSetBypass), TZ_VALUE (effGetEffectName),
        TZ_VALUE (effGetVendorString), TZ_VALUE (effGetProductString), TZ_VALUE (effGetVendorVersion),
        TZ_VALUE (effVendorSpecific), TZ_VALUE (effCanDo), TZ_VALUE (effGetTailSize),
        TZ_VALUE (effKeysRequired), TZ_VALUE (effGetVstVersion), TZ_VALUE (effGetCurrentMidiProgram),
        TZ_VALUE (effGetSpeakerArrangement), TZ_VALUE (effSetTotalSampleToProcess),
        TZ_VALUE (effSetProcessPrecision), TZ_VALUE (effGetNumMidiInputChannels),
        TZ_VALUE (effGetNumMidiOutputChannels),

        // Plug-in -> host opcodes
        TZ_VALUE (audioMasterAutomate), TZ_VALUE (audioMasterVersion), TZ_VALUE (audioMasterWantMidi),
        TZ_VALUE (audioMasterGetTime), TZ_VALUE (audioMasterProcessEvents), TZ_VALUE (audioMasterIOChanged),
        TZ_VALUE (audioMasterSizeWindow), TZ_VALUE (audioMasterGetCurrentProcessLevel),
        TZ_VALUE (audioMasterVendorSpecific), TZ_VALUE (audioMasterCanDo),
        TZ_VALUE (audioMasterUpdateDisplay), TZ_VALUE (audioMasterBeginEdit), TZ_VALUE (audioMasterEndEdit),

        // String lengths
        TZ_VALUE (kVstMaxProgNameLen), TZ_VALUE (kVstMaxParamStrLen), TZ_VALUE (kVstMaxVendorStrLen),
        TZ_VALUE (kVstMaxProductStrLen), TZ_VALUE (kVstMaxEffectNameLen), TZ_VALUE (kVstMaxNameLen),
        TZ_VALUE (kVstMaxLabelLen), TZ_VALUE (kVstMaxShortLabelLen),

        // Events
        TZ_VALUE (kVstMidiType), TZ_VALUE (kVstSysExType),
        TZ_SIZE (VstEvent),
        TZ_OFFSET (VstEvent, type), TZ_OFFSET (VstEvent, byteSize), TZ_OFFSET (VstEvent, deltaFrames),
        TZ_OFFSET (VstEvent, flags), TZ_OFFSET (VstEvent, data),
        TZ_SIZE (VstEvents),
        TZ_OFFSET (VstEvents, numEvents), TZ_OFFSET (VstEvents, reserved), TZ_OFFSET (VstEvents, events),
        TZ_SIZE (VstMidiEvent),
        TZ_OFFSET (VstMidiEvent, type), TZ_OFFSET (VstMidiEvent, byteSize), TZ_OFFSET (VstMidiEvent, deltaFrames),
        TZ_OFFSET (VstMidiEvent, flags), TZ_OFFSET (VstMidiEvent, noteLength), TZ_OFFSET (VstMidiEvent, noteOffset),
        TZ_OFFSET (VstMidiEvent, midiData), TZ_OFFSET (VstMidiEvent, detune),
        TZ_OFFSET (VstMidiEvent, noteOffVelocity), TZ_OFFSET (VstMidiEvent, reserved1),
        TZ_OFFSET (VstMidiEvent, reserved2),
        TZ_SIZE (VstMidiSysexEvent),
        TZ_OFFSET (VstMidiSysexEvent, type), TZ_OFFSET (VstMidiSysexEvent, byteSize),
        TZ_OFFSET (VstMidiSysexEvent, deltaFrames), TZ_OFFSET (VstMidiSysexEvent, flags),
        TZ_OFFSET (VstMidiSysexEvent, dumpBytes), TZ_OFFSET (VstMidiSysexEvent, resvd1),
        TZ_OFFSET (VstMidiSysexEvent, sysexDump), TZ_OFFSET (VstMidiSysexEvent, resvd2),

        // Time info
        TZ_SIZE (VstTimeInfo),
        TZ_OFFSET (VstTimeInfo, samplePos), TZ_OFFSET (VstTimeInfo, sampleRate),
        TZ_OFFSET (VstTimeInfo, nanoSeconds), TZ_OFFSET (VstTimeInfo, ppqPos), TZ_OFFSET (VstTimeInfo, tempo),
        TZ_OFFSET (VstTimeInfo, barStartPos), TZ_OFFSET (VstTimeInfo, cycleStartPos),
        TZ_OFFSET (VstTimeInfo, cycleEndPos), TZ_OFFSET (VstTimeInfo, timeSigNumerator),
        TZ_OFFSET (VstTimeInfo, timeSigDenominator), TZ_OFFSET (VstTimeInfo, smpteOffset),
        TZ_OFFSET (VstTimeInfo, smpteFrameRate), TZ_OFFSET (VstTimeInfo, samplesToNextClock),
        TZ_OFFSET (VstTimeInfo, flags),
        TZ_VALUE (kVstTransportChanged), TZ_VALUE (kVstTransportPlaying), TZ_VALUE (kVstTransportCycleActive),
        TZ_VALUE (kVstTransportRecording), TZ_VALUE (kVstAutomationWriting), TZ_VALUE (kVstAutomationReading),
        TZ_VALUE (kVstNanosValid), TZ_VALUE (kVstPpqPosValid), TZ_VALUE (kVstTempoValid),
        TZ_VALUE (kVstBarsValid), TZ_VALUE (kVstCyclePosValid), TZ_VALUE (kVstTimeSigValid),
        TZ_VALUE (kVstSmpteValid), TZ_VALUE (kVstClockValid),
        TZ_VALUE (kVstSmpte24fps), TZ_VALUE (kVstSmpte25fps), TZ_VALUE (kVstSmpte2997fps),
        TZ_VALUE (kVstSmpte30fps), TZ_VALUE (kVstSmpte2997dfps), TZ_VALUE (kVstSmpte30dfps),
        TZ_VALUE (kVstSmpteFilm16mm), TZ_VALUE (kVstSmpteFilm35mm), TZ_VALUE (kVstSmpte239fps),
        TZ_VALUE (kVstSmpte249fps), TZ_VALUE (kVstSmpte599fps), TZ_VALUE (kVstSmpte60fps),

        // Process levels and precision
        TZ_VALUE (kVstProcessLevelUnknown), TZ_VALUE (kVstProcessLevelUser),
        TZ_VALUE (kVstProcessLevelRealtime), TZ_VALUE (kVstProcessLevelPrefetch),
        TZ_VALUE (kVstProcessLevelOffline),
        TZ_VALUE (kVstProcessPrecision32), TZ_VALUE (kVstProcessPrecision64),

        // Categories
        TZ_VALUE (kPlugCategUnknown), TZ_VALUE (kPlugCategEffect), TZ_VALUE (kPlugCategSynth),
        TZ_VALUE (kPlugCategAnalysis), TZ_VALUE (kPlugCategMastering), TZ_VALUE (kPlugCategSpacializer),
        TZ_VALUE (kPlugCategRoomFx), TZ_VALUE (kPlugSurroundFx), TZ_VALUE (kPlugCategRestoration),
        TZ_VALUE (kPlugCategOfflineProcess), TZ_VALUE (kPlugCategShell), TZ_VALUE (kPlugCategGenerator),
        TZ_VALUE (kPlugCategMaxCount),

        // Editor rectangle
        TZ_SIZE (ERect),
        TZ_OFFSET (ERect, top), TZ_OFFSET (ERect, left), TZ_OFFSET (ERect, bottom), TZ_OFFSET (ERect, right),

        // Pins
        TZ_SIZE (VstPinProperties),
        TZ_OFFSET (VstPinProperties, label), TZ_OFFSET (VstPinProperties, flags),
        TZ_OFFSET (VstPinProperties, arrangementType), TZ_OFFSET (VstPinProperties, shortLabel),
        TZ_OFFSET (VstPinProperties, future),
        TZ_VALUE (kVstPinIsActive), TZ_VALUE (kVstPinIsStereo), TZ_VALUE (kVstPinUseSpeaker),

        // Speakers
        TZ_SIZE (VstSpeakerProperties),
        TZ_OFFSET (VstSpeakerProperties, azimuth), TZ_OFFSET (VstSpeakerProperties, elevation),
        TZ_OFFSET (VstSpeakerProperties, radius), TZ_OFFSET (VstSpeakerProperties, reserved),
        TZ_OFFSET (VstSpeakerProperties, name), TZ_OFFSET (VstSpeakerProperties, type),
        TZ_OFFSET (VstSpeakerProperties, future),
        TZ_SIZE (VstSpeakerArrangement),
        TZ_OFFSET (VstSpeakerArrangement, type), TZ_OFFSET (VstSpeakerArrangement, numChannels),
        TZ_OFFSET (VstSpeakerArrangement, speakers),
        TZ_VALUE (kSpeakerM), TZ_VALUE (kSpeakerL), TZ_VALUE (kSpeakerR), TZ_VALUE (kSpeakerC),
        TZ_VALUE (kSpeakerLfe), TZ_VALUE (kSpeakerLs), TZ_VALUE (kSpeakerRs), TZ_VALUE (kSpeakerLc),
        TZ_VALUE (kSpeakerRc), TZ_VALUE (kSpeakerS), TZ_VALUE (kSpeakerSl), TZ_VALUE (kSpeakerSr),
        TZ_VALUE (kSpeakerTm), TZ_VALUE (kSpeakerTfl), TZ_VALUE (kSpeakerTfc), TZ_VALUE (kSpeakerTfr),
        TZ_VALUE (kSpeakerTrl), TZ_VALUE (kSpeakerTrc), TZ_VALUE (kSpeakerTrr), TZ_VALUE (kSpeakerLfe2),
        TZ_VALUE (kSpeakerArrUserDefined), TZ_VALUE (kSpeakerArrEmpty), TZ_VALUE (kSpeakerArrMono),
        TZ_VALUE (kSpeakerArrStereo), TZ_VALUE (kSpeakerArrStereoSurround), TZ_VALUE (kSpeakerArrStereoCenter),
        TZ_VALUE (kSpeakerArrStereoSide), TZ_VALUE (kSpeakerArrStereoCLfe), TZ_VALUE (kSpeakerArr30Cine),
        TZ_VALUE (kSpeakerArr30Music), TZ_VALUE (kSpeakerArr31Cine), TZ_VALUE (kSpeakerArr31Music),
        TZ_VALUE (kSpeakerArr40Cine), TZ_VALUE (kSpeakerArr40Music), TZ_VALUE (kSpeakerArr41Cine),
        TZ_VALUE (kSpeakerArr41Music), TZ_VALUE (kSpeakerArr50), TZ_VALUE (kSpeakerArr51),
        TZ_VALUE (kSpeakerArr60Cine), TZ_VALUE (kSpeakerArr60Music), TZ_VALUE (kSpeakerArr61Cine),
        TZ_VALUE (kSpeakerArr61Music), TZ_VALUE (kSpeakerArr70Cine), TZ_VALUE (kSpeakerArr70Music),
        TZ_VALUE (kSpeakerArr71Cine), TZ_VALUE (kSpeakerArr71Music), TZ_VALUE (kSpeakerArr80Cine),
        TZ_VALUE (kSpeakerArr80Music), TZ_VALUE (kSpeakerArr81Cine), TZ_VALUE (kSpeakerArr81Music),
        TZ_VALUE (kSpeakerArr102),
    };
}
