// TZ-Orvane_free's own declaration of the VST 2.4 binary interface, 2.x extensions: events, time
// info, the extended opcodes, pin and speaker descriptions. Same rules as aeffect.h (included from
// inside `namespace Vst2 { }`, no system headers, full struct layouts checked for 32/64-bit).

#ifndef TZ_VST2_INTERFACE_AEFFECTX_H
#define TZ_VST2_INTERFACE_AEFFECTX_H

#include "aeffect.h"

#pragma pack(push, 8)

//==============================================================================
// Plug-in -> host opcodes added by 2.x (continue the numbering of AudioMasterOpcodes).
enum AudioMasterOpcodesX
{
    audioMasterWantMidi               = 6,           // old hosts only route MIDI after this
    audioMasterGetTime                = 7,           // value: wanted VstTimeInfoFlags; returns VstTimeInfo*
    audioMasterProcessEvents          = 8,           // ptr: VstEvents* sent by the plug-in
    audioMasterIOChanged              = 13,          // numInputs/numOutputs/initialDelay changed
    audioMasterSizeWindow             = 15,          // index: width, value: height
    audioMasterGetCurrentProcessLevel = 23,          // returns VstProcessLevels
    audioMasterVendorSpecific         = 35,
    audioMasterCanDo                  = 37,          // ptr: host capability string
    audioMasterUpdateDisplay          = 42,
    audioMasterBeginEdit              = 43,          // index: parameter
    audioMasterEndEdit                = 44           // index: parameter
};

// Host -> plug-in opcodes added by 2.x (continue the numbering of AEffectOpcodes).
enum AEffectXOpcodes
{
    effProcessEvents            = effNumOpcodes,     // 25, ptr: VstEvents* for the next block
    effCanBeAutomated           = 26,
    effString2Parameter         = 27,
    effGetProgramNameIndexed    = 29,
    effGetInputProperties       = 33,                // ptr: VstPinProperties*
    effGetOutputProperties      = 34,
    effGetPlugCategory          = 35,                // returns VstPlugCategory
    effSetSpeakerArrangement    = 42,                // value: input, ptr: output VstSpeakerArrangement*
    effSetBypass                = 44,                // value: 1 bypass, 0 process
    effGetEffectName            = 45,                // ptr: char[kVstMaxEffectNameLen + 1]
    effGetVendorString          = 47,                // ptr: char[kVstMaxVendorStrLen + 1]
    effGetProductString         = 48,                // ptr: char[kVstMaxProductStrLen + 1]
    effGetVendorVersion         = 49,
    effVendorSpecific           = 50,
    effCanDo                    = 51,                // ptr: capability string; returns 1 yes, -1 no, 0 unknown
    effGetTailSize              = 52,                // samples; 0 = host's default, 1 = no tail
    effKeysRequired             = 57,
    effGetVstVersion            = 58,                // returns kVstVersion
    effGetCurrentMidiProgram    = 63,
    effGetSpeakerArrangement    = 69,                // value: VstSpeakerArrangement**, ptr: same for output
    effSetTotalSampleToProcess  = 73,
    effSetProcessPrecision      = 77,                // value: VstProcessPrecision
    effGetNumMidiInputChannels  = 78,                // MIDI channels used, 0..16
    effGetNumMidiOutputChannels = 79
};

//==============================================================================
// Events passed both ways with effProcessEvents / audioMasterProcessEvents.
enum VstEventTypes
{
    kVstMidiType  = 1,
    kVstSysExType = 6
};

// Common head of every event; hosts look at `type` and then read the concrete struct.
struct VstEvent
{
    VstInt32 type;                                   // VstEventTypes
    VstInt32 byteSize;                               // size of the concrete event
    VstInt32 deltaFrames;                            // sample offset inside the current block
    VstInt32 flags;
    char data[16];
};

// A list of events; `events` really holds numEvents pointers (2 is only the declared size).
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;                              // zero
    VstEvent* events[2];
};

struct VstMidiEvent
{
    VstInt32 type;                                   // kVstMidiType
    VstInt32 byteSize;                               // sizeof (VstMidiEvent)
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;                             // in samples, 0 when unknown
    VstInt32 noteOffset;
    char midiData[4];                                // 1 to 3 MIDI bytes, the 4th is zero
    char detune;                                     // cents, -64..63
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

struct VstMidiSysexEvent
{
    VstInt32 type;                                   // kVstSysExType
    VstInt32 byteSize;                               // sizeof (VstMidiSysexEvent)
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes;                              // bytes in sysexDump
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

//==============================================================================
// What audioMasterGetTime returns. Positions are in samples and quarter notes.
struct VstTimeInfo
{
    double samplePos;                                // always valid
    double sampleRate;                               // always valid
    double nanoSeconds;                              // kVstNanosValid
    double ppqPos;                                   // kVstPpqPosValid
    double tempo;                                    // kVstTempoValid, BPM
    double barStartPos;                              // kVstBarsValid, ppq of the last bar start
    double cycleStartPos;                            // kVstCyclePosValid
    double cycleEndPos;                              // kVstCyclePosValid
    VstInt32 timeSigNumerator;                       // kVstTimeSigValid
    VstInt32 timeSigDenominator;                     // kVstTimeSigValid
    VstInt32 smpteOffset;                            // kVstSmpteValid, in 1/80 frames
    VstInt32 smpteFrameRate;                         // kVstSmpteValid, VstSmpteFrameRate
    VstInt32 samplesToNextClock;                     // kVstClockValid, to the next 24-ppq MIDI clock
    VstInt32 flags;                                  // VstTimeInfoFlags
};

// VstTimeInfo::flags, and the request mask passed as `value` of audioMasterGetTime.
enum VstTimeInfoFlags
{
    kVstTransportChanged     = 1 << 0,               // play/record/cycle state changed
    kVstTransportPlaying     = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording   = 1 << 3,
    kVstAutomationWriting    = 1 << 6,
    kVstAutomationReading    = 1 << 7,
    kVstNanosValid           = 1 << 8,
    kVstPpqPosValid          = 1 << 9,
    kVstTempoValid           = 1 << 10,
    kVstBarsValid            = 1 << 11,
    kVstCyclePosValid        = 1 << 12,
    kVstTimeSigValid         = 1 << 13,
    kVstSmpteValid           = 1 << 14,
    kVstClockValid           = 1 << 15
};

// VstTimeInfo::smpteFrameRate. The numbering is historical, not ordered by rate.
enum VstSmpteFrameRate
{
    kVstSmpte24fps    = 0,
    kVstSmpte25fps    = 1,
    kVstSmpte2997fps  = 2,
    kVstSmpte30fps    = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps   = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps   = 10,
    kVstSmpte249fps   = 11,
    kVstSmpte599fps   = 12,
    kVstSmpte60fps    = 13
};

// Answers to audioMasterGetCurrentProcessLevel; JUCE treats 4 (offline) as non-realtime rendering.
enum VstProcessLevels
{
    kVstProcessLevelUnknown  = 0,
    kVstProcessLevelUser     = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline  = 4
};

// effSetProcessPrecision
enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1
};

//==============================================================================
// effGetPlugCategory
enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,
    kPlugCategGenerator,

    kPlugCategMaxCount
};

//==============================================================================
// Sizes of the 2.x string fields.
enum VstStringConstantsX
{
    kVstMaxNameLen       = 64,
    kVstMaxLabelLen      = 64,
    kVstMaxShortLabelLen = 8
};

// Editor rectangle returned through effEditGetRect.
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

//==============================================================================
// One audio input or output, answered to effGetInputProperties / effGetOutputProperties.
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;                                  // VstPinPropertiesFlags
    VstInt32 arrangementType;                        // VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

enum VstPinPropertiesFlags
{
    kVstPinIsActive   = 1 << 0,
    kVstPinIsStereo   = 1 << 1,                      // first of a stereo pair
    kVstPinUseSpeaker = 1 << 2                       // arrangementType is meaningful
};

//==============================================================================
// Speaker layouts (effGetSpeakerArrangement / effSetSpeakerArrangement).
struct VstSpeakerProperties
{
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type;                                   // VstSpeakerType
    char future[28];
};

// `speakers` really holds numChannels entries; 8 is the declared minimum.
struct VstSpeakerArrangement
{
    VstInt32 type;                                   // VstSpeakerArrangementType
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

enum VstSpeakerType
{
    kSpeakerM    = 0,
    kSpeakerL    = 1,
    kSpeakerR    = 2,
    kSpeakerC    = 3,
    kSpeakerLfe  = 4,
    kSpeakerLs   = 5,
    kSpeakerRs   = 6,
    kSpeakerLc   = 7,
    kSpeakerRc   = 8,
    kSpeakerS    = 9,
    kSpeakerSl   = 10,
    kSpeakerSr   = 11,
    kSpeakerTm   = 12,
    kSpeakerTfl  = 13,
    kSpeakerTfc  = 14,
    kSpeakerTfr  = 15,
    kSpeakerTrl  = 16,
    kSpeakerTrc  = 17,
    kSpeakerTrr  = 18,
    kSpeakerLfe2 = 19
};

enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined     = -2,
    kSpeakerArrEmpty           = -1,
    kSpeakerArrMono            = 0,
    kSpeakerArrStereo          = 1,
    kSpeakerArrStereoSurround  = 2,
    kSpeakerArrStereoCenter    = 3,
    kSpeakerArrStereoSide      = 4,
    kSpeakerArrStereoCLfe      = 5,
    kSpeakerArr30Cine          = 6,
    kSpeakerArr30Music         = 7,
    kSpeakerArr31Cine          = 8,
    kSpeakerArr31Music         = 9,
    kSpeakerArr40Cine          = 10,
    kSpeakerArr40Music         = 11,
    kSpeakerArr41Cine          = 12,
    kSpeakerArr41Music         = 13,
    kSpeakerArr50              = 14,
    kSpeakerArr51              = 15,
    kSpeakerArr60Cine          = 16,
    kSpeakerArr60Music         = 17,
    kSpeakerArr61Cine          = 18,
    kSpeakerArr61Music         = 19,
    kSpeakerArr70Cine          = 20,
    kSpeakerArr70Music         = 21,
    kSpeakerArr71Cine          = 22,
    kSpeakerArr71Music         = 23,
    kSpeakerArr80Cine          = 24,
    kSpeakerArr80Music         = 25,
    kSpeakerArr81Cine          = 26,
    kSpeakerArr81Music         = 27,
    kSpeakerArr102             = 28
};

//==============================================================================
// Layout checks (32-bit, 64-bit).
TZ_VST2_CHECK_SIZE (VstEvent, 32, 32);
TZ_VST2_CHECK_OFFSET (VstEvent, deltaFrames, 8, 8);
TZ_VST2_CHECK_OFFSET (VstEvent, data, 16, 16);

TZ_VST2_CHECK_SIZE (VstEvents, 16, 32);
TZ_VST2_CHECK_OFFSET (VstEvents, reserved, 4, 8);
TZ_VST2_CHECK_OFFSET (VstEvents, events, 8, 16);

TZ_VST2_CHECK_SIZE (VstMidiEvent, 32, 32);
TZ_VST2_CHECK_OFFSET (VstMidiEvent, noteLength, 16, 16);
TZ_VST2_CHECK_OFFSET (VstMidiEvent, noteOffset, 20, 20);
TZ_VST2_CHECK_OFFSET (VstMidiEvent, midiData, 24, 24);
TZ_VST2_CHECK_OFFSET (VstMidiEvent, detune, 28, 28);
TZ_VST2_CHECK_OFFSET (VstMidiEvent, noteOffVelocity, 29, 29);

TZ_VST2_CHECK_SIZE (VstMidiSysexEvent, 32, 48);
TZ_VST2_CHECK_OFFSET (VstMidiSysexEvent, dumpBytes, 16, 16);
TZ_VST2_CHECK_OFFSET (VstMidiSysexEvent, resvd1, 20, 24);
TZ_VST2_CHECK_OFFSET (VstMidiSysexEvent, sysexDump, 24, 32);
TZ_VST2_CHECK_OFFSET (VstMidiSysexEvent, resvd2, 28, 40);

TZ_VST2_CHECK_SIZE (VstTimeInfo, 88, 88);
TZ_VST2_CHECK_OFFSET (VstTimeInfo, ppqPos, 24, 24);
TZ_VST2_CHECK_OFFSET (VstTimeInfo, tempo, 32, 32);
TZ_VST2_CHECK_OFFSET (VstTimeInfo, barStartPos, 40, 40);
TZ_VST2_CHECK_OFFSET (VstTimeInfo, cycleStartPos, 48, 48);
TZ_VST2_CHECK_OFFSET (VstTimeInfo, timeSigNumerator, 64, 64);
TZ_VST2_CHECK_OFFSET (VstTimeInfo, smpteOffset, 72, 72);
TZ_VST2_CHECK_OFFSET (VstTimeInfo, samplesToNextClock, 80, 80);
TZ_VST2_CHECK_OFFSET (VstTimeInfo, flags, 84, 84);

TZ_VST2_CHECK_SIZE (ERect, 8, 8);

TZ_VST2_CHECK_SIZE (VstPinProperties, 128, 128);
TZ_VST2_CHECK_OFFSET (VstPinProperties, flags, 64, 64);
TZ_VST2_CHECK_OFFSET (VstPinProperties, arrangementType, 68, 68);
TZ_VST2_CHECK_OFFSET (VstPinProperties, shortLabel, 72, 72);

TZ_VST2_CHECK_SIZE (VstSpeakerProperties, 112, 112);
TZ_VST2_CHECK_OFFSET (VstSpeakerProperties, name, 16, 16);
TZ_VST2_CHECK_OFFSET (VstSpeakerProperties, type, 80, 80);

TZ_VST2_CHECK_SIZE (VstSpeakerArrangement, 904, 904);
TZ_VST2_CHECK_OFFSET (VstSpeakerArrangement, speakers, 8, 8);

#pragma pack(pop)

#endif // TZ_VST2_INTERFACE_AEFFECTX_H
