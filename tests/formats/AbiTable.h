#pragma once

#include <string>
#include <vector>

// One number of the VST 2.4 binary interface (a constant, a struct size or a member offset) as one
// header declares it. The two headers are recorded in separate translation units because they
// declare the same names, then compared in AbiAgreementTest.cpp.
struct AbiEntry
{
    enum class Fst
    {
        compared,    // fst.h gives a definite value: it must equal ours
        unknown,     // fst.h declares the name but marks the value as not yet known
        absent,      // fst.h does not declare it at all
        disagrees    // fst.h knowingly differs (its guess); the reason is in AbiFst.cpp
    };

    std::string key;
    long long value = 0;
    Fst fst = Fst::compared;
};

// Our pluginterfaces/vst2.x headers (AbiOurs.cpp).
std::vector<AbiEntry> recordOurAbi();

// Debian's fst.h, keyed with our names (AbiFst.cpp).
std::vector<AbiEntry> recordFstAbi();
