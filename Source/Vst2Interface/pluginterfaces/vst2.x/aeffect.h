// TZ-Orvane_free's own declaration of the VST 2.4 binary interface, core part.
//
// JUCE's VST2 client wrapper includes this file (and aeffectx.h) from inside `namespace Vst2 { }`,
// so nothing here may include a system header: every type is built from the fundamental types.
// The wrapper also puts a global `struct AEffect;` in scope before us, which is why AEffect is
// forward-declared below before anything refers to it (otherwise the global one would be found).
//
// Only what the wrapper uses is declared, but every struct is declared in full because hosts read
// the memory: field order, sizes and offsets are the real ABI and are checked below for 32- and
// 64-bit targets. C++ only.

#ifndef TZ_VST2_INTERFACE_AEFFECT_H
#define TZ_VST2_INTERFACE_AEFFECT_H

//==============================================================================
// Calling convention of every function crossing the host/plug-in boundary: cdecl. It is only a
// distinct convention on 32-bit x86 Windows; everywhere else there is a single one. The attribute
// form is used where available because JUCE's wrapper redefines `__cdecl` to nothing on
// compilers other than MSVC before including this file.
#if defined (_WIN32) && (defined (__i386__) || defined (_M_IX86))
 #if defined (__GNUC__) || defined (__clang__)
  #define VSTCALLBACK __attribute__ ((__cdecl__))
 #else
  #define VSTCALLBACK __cdecl
 #endif
#else
 #define VSTCALLBACK
#endif

// Structures are laid out with 8-byte packing on every platform. On 64-bit targets and on 32-bit
// Windows that is the compiler's default, so this only guards against a project-wide /Zp or
// -fpack-struct; on 32-bit Linux it changes nothing because no member needs more than 4 there.
#pragma pack(push, 8)

//==============================================================================
typedef short VstInt16;
typedef int   VstInt32;
typedef long long VstInt64;

// Pointer-sized integer used for dispatcher values and results (hosts pass pointers through it).
#if defined (_WIN64) || defined (__LP64__) || defined (_LP64)
typedef VstInt64 VstIntPtr;
#else
typedef VstInt32 VstIntPtr;
#endif

static_assert (sizeof (VstInt16) == 2, "VstInt16 must be 16 bits");
static_assert (sizeof (VstInt32) == 4, "VstInt32 must be 32 bits");
static_assert (sizeof (VstInt64) == 8, "VstInt64 must be 64 bits");
static_assert (sizeof (VstIntPtr) == sizeof (void*), "VstIntPtr must hold a pointer");

// Version of the interface answered to effGetVstVersion. The wrapper names it outside the Vst2
// namespace, so it has to be a macro.
#define kVstVersion 2400

//==============================================================================
struct AEffect;

typedef VstIntPtr (VSTCALLBACK* audioMasterCallback) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                        VstIntPtr value, void* ptr, float opt);
typedef void  (VSTCALLBACK* AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
typedef void  (VSTCALLBACK* AEffectProcessDoubleProc) (AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames);
typedef void  (VSTCALLBACK* AEffectSetParameterProc) (AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

// 'VstP', stored in AEffect::magic so a host can recognise a valid effect.
enum { kEffectMagic = 0x56737450 };

//==============================================================================
// The block a plug-in hands to the host from its entry point.
struct AEffect
{
    VstInt32 magic;                                  // kEffectMagic
    AEffectDispatcherProc dispatcher;                // host -> plug-in opcodes
    AEffectProcessProc process;                      // accumulating process, unused since 2.4
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;

    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;                              // audio inputs
    VstInt32 numOutputs;                             // audio outputs
    VstInt32 flags;                                  // VstAEffectFlags

    VstIntPtr resvd1;                                // reserved for the host, must be 0
    VstIntPtr resvd2;                                // reserved for the host, must be 0

    VstInt32 initialDelay;                           // latency in samples
    VstInt32 realQualities;                          // unused
    VstInt32 offQualities;                           // unused
    float ioRatio;                                   // unused

    void* object;                                    // the plug-in's own object
    void* user;                                      // free for the host

    VstInt32 uniqueID;                               // four-character plug-in id
    VstInt32 version;                                // plug-in version

    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;

    char future[56];                                 // reserved, zero
};

//==============================================================================
// AEffect::flags
enum VstAEffectFlags
{
    effFlagsHasEditor          = 1 << 0,
    effFlagsCanReplacing       = 1 << 4,
    effFlagsProgramChunks      = 1 << 5,             // state travels as an opaque chunk
    effFlagsIsSynth            = 1 << 8,
    effFlagsNoSoundInStop      = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

//==============================================================================
// Host -> plug-in opcodes of the 1.0 core (AEffect::dispatcher).
enum AEffectOpcodes
{
    effOpen           = 0,
    effClose          = 1,
    effSetProgram     = 2,
    effGetProgram     = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel  = 6,
    effGetParamDisplay = 7,
    effGetParamName   = 8,
    effSetSampleRate  = 10,                          // value in opt
    effSetBlockSize   = 11,                          // value in value
    effMainsChanged   = 12,                          // value: 0 suspend, 1 resume
    effEditGetRect    = 13,
    effEditOpen       = 14,
    effEditClose      = 15,
    effEditIdle       = 19,
    effIdentify       = 22,
    effGetChunk       = 23,                          // index 0 bank, 1 program; ptr receives void*
    effSetChunk       = 24,                          // value: byte size; ptr: data

    effNumOpcodes     = 25                           // first opcode of the 2.x extensions
};

// Plug-in -> host opcodes of the 1.0 core (audioMasterCallback).
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,                         // index: parameter, opt: new value
    audioMasterVersion  = 1                          // host answers its interface version
};

//==============================================================================
// String buffer sizes (without the terminating zero) that hosts allocate.
enum VstStringConstants
{
    kVstMaxProgNameLen   = 24,
    kVstMaxParamStrLen   = 8,
    kVstMaxVendorStrLen  = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

//==============================================================================
// Layout checks: these offsets are what hosts compiled against the original interface read.
// (No <cstddef> here, see the top of the file, so offsetof comes from the compiler directly.)
#if defined (__GNUC__) || defined (__clang__)
 #define TZ_VST2_OFFSETOF(type, member) __builtin_offsetof (type, member)
#else
 #define TZ_VST2_OFFSETOF(type, member) offsetof (type, member)
#endif

#define TZ_VST2_CHECK_OFFSET(type, member, off32, off64) \
    static_assert (TZ_VST2_OFFSETOF (type, member) == (sizeof (void*) == 8 ? (off64) : (off32)), \
                   #type "::" #member " is not at its ABI offset")
#define TZ_VST2_CHECK_SIZE(type, size32, size64) \
    static_assert (sizeof (type) == (sizeof (void*) == 8 ? (size64) : (size32)), #type " size")

static_assert (sizeof (void*) == 4 || sizeof (void*) == 8, "unsupported pointer size");
TZ_VST2_CHECK_SIZE (AEffect, 144, 192);
TZ_VST2_CHECK_OFFSET (AEffect, magic,                   0,   0);
TZ_VST2_CHECK_OFFSET (AEffect, dispatcher,              4,   8);
TZ_VST2_CHECK_OFFSET (AEffect, process,                 8,  16);
TZ_VST2_CHECK_OFFSET (AEffect, setParameter,           12,  24);
TZ_VST2_CHECK_OFFSET (AEffect, getParameter,           16,  32);
TZ_VST2_CHECK_OFFSET (AEffect, numPrograms,            20,  40);
TZ_VST2_CHECK_OFFSET (AEffect, numParams,              24,  44);
TZ_VST2_CHECK_OFFSET (AEffect, numInputs,              28,  48);
TZ_VST2_CHECK_OFFSET (AEffect, numOutputs,             32,  52);
TZ_VST2_CHECK_OFFSET (AEffect, flags,                  36,  56);
TZ_VST2_CHECK_OFFSET (AEffect, resvd1,                 40,  64);
TZ_VST2_CHECK_OFFSET (AEffect, resvd2,                 44,  72);
TZ_VST2_CHECK_OFFSET (AEffect, initialDelay,           48,  80);
TZ_VST2_CHECK_OFFSET (AEffect, realQualities,          52,  84);
TZ_VST2_CHECK_OFFSET (AEffect, offQualities,           56,  88);
TZ_VST2_CHECK_OFFSET (AEffect, ioRatio,                60,  92);
TZ_VST2_CHECK_OFFSET (AEffect, object,                 64,  96);
TZ_VST2_CHECK_OFFSET (AEffect, user,                   68, 104);
TZ_VST2_CHECK_OFFSET (AEffect, uniqueID,               72, 112);
TZ_VST2_CHECK_OFFSET (AEffect, version,                76, 116);
TZ_VST2_CHECK_OFFSET (AEffect, processReplacing,       80, 120);
TZ_VST2_CHECK_OFFSET (AEffect, processDoubleReplacing, 84, 128);
TZ_VST2_CHECK_OFFSET (AEffect, future,                 88, 136);

#pragma pack(pop)

#endif // TZ_VST2_INTERFACE_AEFFECT_H
