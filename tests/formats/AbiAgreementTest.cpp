// Our VST 2.4 headers against Debian's fst.h: every number both of them establish must match, on
// whatever target this is compiled for (so a 32-bit build checks the 32-bit layout).

#include "AbiTable.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

namespace
{
std::map<std::string, AbiEntry> byKey (const std::vector<AbiEntry>& entries)
{
    std::map<std::string, AbiEntry> result;

    for (const auto& e : entries)
        EXPECT_TRUE (result.emplace (e.key, e).second) << "recorded twice: " << e.key;

    return result;
}
}

TEST (Vst2AbiAgreement, EveryNumberFstEstablishesMatchesOurs)
{
    const auto ours = byKey (recordOurAbi());
    const auto fst = byKey (recordFstAbi());

    // Both tables must name the same things, so nothing slips through uncompared by omission.
    std::set<std::string> ourKeys, fstKeys;
    for (const auto& [key, e] : ours) ourKeys.insert (key);
    for (const auto& [key, e] : fst)  fstKeys.insert (key);
    EXPECT_EQ (ourKeys, fstKeys);

    int compared = 0;
    std::string skipped;

    for (const auto& [key, theirs] : fst)
    {
        const auto it = ours.find (key);
        if (it == ours.end())
            continue;

        if (theirs.fst == AbiEntry::Fst::compared)
        {
            EXPECT_EQ (it->second.value, theirs.value) << key;
            ++compared;
        }
        else
        {
            skipped += key + (theirs.fst == AbiEntry::Fst::absent    ? " (absent)"
                              : theirs.fst == AbiEntry::Fst::unknown ? " (unknown to fst)"
                                                                      : " (fst guesses differently)") + "\n";
        }
    }

    // fst.h knows the core of the interface; if it stopped recognising it, the comparison
    // above would turn vacuous.
    EXPECT_GE (compared, 170);
    RecordProperty ("compared", compared);
    std::cout << compared << " numbers compared; not compared:\n" << skipped;
}
